#!/usr/bin/env python3
"""Fills the Russian and Romanian translation files from the tables below.

Run after `lupdate` has added new source texts:
  lupdate -no-obsolete -locations none src -ts data/translations/veltan_ru.ts data/translations/veltan_ro.ts
  scripts/translations.py
"""
import html
import re
import sys
from pathlib import Path

# English source text -> (Russian, Romanian)
TEXTS = {
    "Graph viewer": ("Просмотр графиков", "Vizualizarea graficelor"),
    "< Back": ("< Назад", "< Înapoi"),
    "Forward >": ("Вперёд >", "Înainte >"),
    "Help": ("Справка", "Ajutor"),
    "Search": ("Поиск", "Căutare"),
    "Contents": ("Содержание", "Cuprins"),
    "Nothing found": ("Ничего не найдено", "Nimic găsit"),
    "About VELTAN": ("О программе VELTAN", "Despre VELTAN"),
    "VELTAN — a workbench for the study and design of automatic control systems.":
        ("VELTAN — среда для исследования и проектирования систем автоматического управления.",
         "VELTAN — mediu pentru studiul și proiectarea sistemelor de reglare automată."),
    "Real time": ("Реальное время", "Timp real"),
    "&File": ("&Файл", "&Fișier"),
    "&Edit": ("&Редактирование", "&Editare"),
    "&Run": ("&Запуск", "&Lansare"),
    "&Options": ("&Опции", "&Opțiuni"),
    "&Tools": ("&Сервис", "&Instrumente"),
    "&Help": ("&Помощь", "&Ajutor"),
    "&Language": ("&Язык", "&Limba"),
    "Step: Variable": ("Шаг: Переменный", "Pas: Variabil"),
    "Step: Constant": ("Шаг: Постоянный", "Pas: Constant"),
    "&New": ("&Новый", "&Nou"),
    "&Open...": ("&Открыть...", "&Deschide..."),
    "&Save": ("&Сохранить", "&Salvează"),
    "Save &As...": ("Сохранить &как...", "Salvează &ca..."),
    "Print Preview": ("Предварительный просмотр", "Previzualizare"),
    "Printer Setup": ("Настройка принтера", "Configurare imprimantă"),
    "&Print...": ("&Печать...", "&Tipărește..."),
    "E&xit": ("В&ыход", "I&eșire"),
    "&Bank of Blocks": ("&Банк блоков", "&Banca de blocuri"),
    "Scheme editor": ("Редактор схем", "Editorul schemelor"),
    "&Undo": ("&Отменить", "&Anulează"),
    "&Redo": ("&Вернуть", "&Refă"),
    "Refresh screen": ("Обновить экран", "Reîmprospătează ecranul"),
    "Labels and text comments": ("Надписи и текстовые комментарии", "Etichete și comentarii"),
    "&Solve": ("&Решение", "&Rezolvare"),
    "&Change Parameters": ("&Изменить параметры", "&Modifică parametrii"),
    "C&haracteristics": ("&Характеристики", "&Caracteristici"),
    "S&tability": ("&Устойчивость", "S&tabilitate"),
    "&Quality": ("&Качество", "Ca&litate"),
    "R&oots": ("&Корни", "Răd&ăcini"),
    "Optim &Max A(w)": ("Оптим &Max A(w)", "Optim &Max A(w)"),
    "Oth&er": ("&Другие", "A&ltele"),
    "S&ynthesis": ("&Синтез", "S&inteză"),
    "Garmonic &Linearization": ("Гармоническая &линеаризация", "&Linearizare armonică"),
    "&Popov": ("&Попов", "&Popov"),
    "Automatic arrows": ("Автоматическое проставление стрелок", "Săgeți automate"),
    "Element in the centre of the working area":
        ("Элемент в центре рабочей области ", "Elementul în centrul zonei de lucru"),
    "Hints": ("Подсказки", "Indicii"),
    "Block explanations": ("Пояснение к элементам", "Explicațiile elementelor"),
    "Block names": ("Название элементов", "Denumirile elementelor"),
    "Time of &Progress": ("Время &процесса", "Timpul &procesului"),
    "&Constant": ("&Постоянный", "&Constant"),
    "&Variable": ("П&еременный", "&Variabil"),
    "&English": ("&Английский", "&Engleză"),
    "&Russian": ("&Русский", "&Rusă"),
    "R&omanian": ("Р&умынский", "R&omână"),
    "&Path...": ("&Путь...", "&Cale..."),
    "&Calculator": ("&Калькулятор", "&Calculator"),
    "Maximize / restore": ("Развернуть / восстановить", "Maximizează / restabilește"),
    "&Contents": ("&Содержание", "&Cuprins"),
    "&Search for Help On...": ("&Поиск в справке...", "&Căutare în ajutor..."),
    "&How to Use Help": ("&Как пользоваться справкой", "&Cum se folosește ajutorul"),
    "&About...": ("&О программе...", "&Despre..."),
    "New": ("Новый", "Nou"),
    "Create a new file (Ctrl+N)": ("Создать новый файл (Ctrl+N)", "Creează un fișier nou (Ctrl+N)"),
    "Open": ("Открыть", "Deschide"),
    "Open a file (Ctrl+O)": ("Открыть файл (Ctrl+O)", "Deschide un fișier (Ctrl+O)"),
    "Save": ("Сохранить", "Salvează"),
    "Save the scheme (Ctrl+S)": ("Сохранить схему (Ctrl+S)", "Salvează schema (Ctrl+S)"),
    "Edit": ("Правка", "Editare"),
    "Edit regime (Ctrl+E)": ("Режим редактирования (Ctrl+E)", "Regim de editare (Ctrl+E)"),
    "Bank": ("Банк", "Banca"),
    "Bank of blocks (F2)": ("Банк блоков (F2)", "Banca de blocuri (F2)"),
    "Editor": ("Редактор", "Editor"),
    "Scheme editor (Ctrl+A)": ("Редактор схем (Ctrl+A)", "Editorul schemelor (Ctrl+A)"),
    "Undo": ("Отменить", "Anulează"),
    "Undo (Ctrl+Z)": ("Отменить (Ctrl+Z)", "Anulează (Ctrl+Z)"),
    "Redo": ("Вернуть", "Refă"),
    "Redo (Ctrl+Y)": ("Вернуть (Ctrl+Y)", "Refă (Ctrl+Y)"),
    "Run": ("Запуск", "Lansare"),
    "Compile the scheme (Ctrl+R)": ("Компиляция схемы (Ctrl+R)", "Compilează schema (Ctrl+R)"),
    "Solve": ("Решение", "Rezolvare"),
    "Solution (F6)": ("Решение (F6)", "Rezolvare (F6)"),
    "Stop": ("Стоп", "Stop"),
    "Stop the run": ("Остановить процесс", "Oprește procesul"),
    "Pause": ("Пауза", "Pauză"),
    "Pause the run": ("Приостановить процесс", "Suspendă procesul"),
    "Continue": ("Продолжить", "Continuă"),
    "Continue the run": ("Продолжить процесс", "Continuă procesul"),
    "Parameters": ("Параметры", "Parametri"),
    "Table of parameters": ("Таблица параметров", "Tabelul parametrilor"),
    "Calc": ("Кальк", "Calc"),
    "Calculator (F8)": ("Калькулятор (F8)", "Calculator (F8)"),
    "Real": ("Реал", "Real"),
    "Real-time panel": ("Панель реального времени", "Panoul timpului real"),
    "Copy": ("Копировать", "Copiază"),
    "Move": ("Переместить", "Mută"),
    "Cancel": ("Отменить", "Anulează"),
    "Cut": ("Вырезать", "Decupează"),
    "Paste": ("Вставить", "Lipește"),
    "Delete": ("Удалить", "Șterge"),
    "Write to file...": ("Записать в файл...", "Scrie în fișier..."),
    "Read from file...": ("Считать из файла...", "Citește din fișier..."),
    "Clear screen": ("Очистить экран", "Curăță ecranul"),
    "Write Block To...": ("Записать блок в...", "Scrie blocul în..."),
    "Read block from ...": ("Считать блок из ...", "Citește blocul din ..."),
    "scheme (*.shm *.sht);;all files (*)": ("схема (*.shm *.sht);;все файлы (*)",
                                             "schemă (*.shm *.sht);;toate fișierele (*)"),
    "Save As": ("Сохранить как", "Salvează ca"),
    "scheme (*.shm)": ("схема (*.shm)", "schemă (*.shm)"),
    "Transfer function at block": ("Передаточная функция на блоке", "Funcția de transfer la blocul"),
    "The analysis methods are not available in this version.":
        ("Методы анализа в этой версии недоступны.", "Metodele de analiză nu sunt disponibile în această versiune."),
    "not available in this version.": ("недоступно в этой версии.", "nu este disponibil în această versiune."),
    "Input Parameters:": ("Введите значения параметров", "Introduceti valoarea parametrilor"),
    "Mark": ("Маркер", "Flag"),
    "Parameter": ("Параметр", "Parametrul"),
    "Value": ("Значение", "Valoare"),
    "Block No": ("№ Блока", "Nr. blocului"),
    "Name": ("Название", "Denumirea"),
    "&Back to the program": ("&Вернуться в программу", "Înapoi la &program"),
    "Always on &top": ("Всегда &сверху", "Mereu &deasupra"),
    "Row &height": ("Высота &рядов", "Înălțimea &rândurilor"),
    "Path": ("Путь", "Cale"),
    "Browse...": ("Обзор...", "Răsfoiește..."),
    "Choose the working folder": ("Задайте рабочую папку", "Alegeți dosarul de lucru"),
    "Schemes": ("Схемы", "Scheme"),
    "Diagrams": ("Диаграммы", "Diagrame"),
    "Test schemes": ("Тестовые схемы", "Scheme de test"),
    "&Default": ("&По умолчанию", "&Implicit"),
    "&OK": ("&OK", "&OK"),
    "&Cancel": ("&Отмена", "&Anulare"),
    "%n point(s)": (["%n точка", "%n точки", "%n точек"], ["%n punct", "%n puncte", "%n de puncte"]),
    "&Arithmetic": ("&Арифметика", "&Aritmetică"),
    "&Comments": ("&Комментарии", "&Comentarii"),
    "&Delete": ("&Удалить", "Ș&terge"),
    "&Esc": ("&Выход", "&Ieșire"),
    "&Graph viewer window": ("&Окно просмотра графиков", "&Fereastra graficelor"),
    "&Large rows": ("&Большая", "Rânduri &mari"),
    "&Main Comments": ("&Основной текст", "&Comentariul principal"),
    "&Normal rows": ("&Нормальная", "Rânduri &normale"),
    "&Normalis": ("&Нормировать", "&Normare"),
    "&Points": ("&Точки", "&Puncte"),
    "&Title": ("&Заголовок", "&Titlu"),
    "A limit is a number, or Auto to take it from the curves.":
        ("Предел — число или Auto, чтобы взять его по кривым.",
         "Limita este un număr sau Auto pentru a o lua din curbe."),
    "Back to the curve before the last zoom": ("Вернуться к кривой до последнего увеличения",
                                              "Înapoi la curba de dinaintea ultimei măriri"),
    "Base": ("Основание", "Baza"),
    "C&reate": ("&Создать", "C&rează"),
    "Comme&nts": ("&Комментарии", "Come&ntarii"),
    "Comment %1": ("Комментарий %1", "Comentariu %1"),
    "Copy to Clipboard": ("Копировать в буфер обмена", "Copiază în clipboard"),
    "Curve": ("Кривая", "Curba"),
    "Des&troy": ("&Уничтожить", "Dis&truge"),
    "Drag a rectangle over the plot to look at it closer":
        ("Выделите прямоугольник на графике, чтобы рассмотреть его ближе",
         "Trageți un dreptunghi peste grafic pentru a-l mări"),
    "Empty": ("Пусто", "Gol"),
    "Exit": ("Выход", "Ieșire"),
    "Fo&nt": ("&Шрифт", "Fo&nt"),
    "Font": ("Шрифт", "Font"),
    "Logarithmic": ("Логарифмическая", "Logaritmică"),
    "Main Comments": ("Основной текст", "Comentariul principal"),
    "Maximum": ("Максимум", "Maxim"),
    "Minimum": ("Минимум", "Minim"),
    "No program to open pictures was found. The picture is in %1":
        ("Программа для просмотра рисунков не найдена. Рисунок сохранён в %1",
         "Nu s-a găsit un program pentru imagini. Imaginea se află în %1"),
    "Object:": ("Объект:", "Obiect:"),
    "Open picture in the image editor": ("Открыть рисунок в графическом редакторе",
                                         "Deschide imaginea în editorul grafic"),
    "P&rint Setup...": ("&Настройка печати...", "&Configurare imprimare..."),
    "PDF files (*.pdf)": ("Файлы PDF (*.pdf)", "Fișiere PDF (*.pdf)"),
    "Page Width": ("По ширине страницы", "Lățimea paginii"),
    "Page:": ("Страница:", "Pagina:"),
    "Paste from Clipboard": ("Вставить из буфера обмена", "Lipește din clipboard"),
    "Point cursor": ("Курсор точек", "Cursorul punctelor"),
    "Points": ("Точки", "Puncte"),
    "Preview": ("Просмотр", "Previzualizare"),
    "Print": ("Печать", "Tipărește"),
    "Print Pre&view...": ("&Предварительный просмотр...", "&Previzualizare..."),
    "Print to a PDF file": ("Печать в файл PDF", "Tipărire într-un fișier PDF"),
    "Printing...": ("Печать...", "Tipărire..."),
    "Progress": ("Выполнение", "Progres"),
    "Scale": ("Масштаб", "Scara"),
    "The picture could not be saved.": ("Не удалось сохранить рисунок.",
                                        "Imaginea nu a putut fi salvată."),
    "The points could not be written to %1: %2": ("Не удалось записать точки в %1: %2",
                                                  "Punctele nu au putut fi scrise în %1: %2"),
    "The print could not be started: %1": ("Не удалось начать печать: %1",
                                           "Tipărirea nu a putut începe: %1"),
    "The scheme is empty: nothing to print.": ("Схема пуста: печатать нечего.",
                                               "Schema este goală: nimic de tipărit."),
    "Title": ("Заголовок", "Titlu"),
    "Time": ("Время", "Timp"),
    "Top left": ("Вверху слева", "Sus în stânga"),
    "Top right": ("Вверху справа ", "Sus în dreapta"),
    "Type a number, or Auto for a limit.": ("Введите число или Auto для предела.",
                                            "Introduceți un număr sau Auto pentru limită."),
    "Whole Page": ("Вся страница", "Pagina întreagă"),
    "X axis": ("Ось X", "Axa X"),
    "Y axis": ("Ось Y", "Axa Y"),
    "Zoom": ("Увеличить", "Mărire"),
    "Zoom out": ("Уменьшить", "Micșorare"),
    "pnt files (*.pnt);;all files (*.*)": ("файлы точек (*.pnt);;все файлы (*.*)",
                                           "fișiere pnt (*.pnt);;toate fișierele (*.*)"),
}


def fill(path: Path, column: int) -> list:
    text = path.read_text(encoding="utf-8")
    missing = []

    def replace(match):
        source = html.unescape(match.group(1))
        if source not in TEXTS:
            missing.append(source)
            return match.group(0)
        value = TEXTS[source][column]
        if isinstance(value, list):  # plural forms of a "%n" text
            forms = "".join(f"\n            <numerusform>{html.escape(v, quote=False)}</numerusform>"
                            for v in value)
            return (f"<source>{match.group(1)}</source>\n        <translation>{forms}"
                    "\n        </translation>")
        translated = html.escape(value, quote=False)
        return f"<source>{match.group(1)}</source>\n        <translation>{translated}</translation>"

    text = re.sub(r"<source>(.*?)</source>\s*<translation[^>]*>.*?</translation>", replace, text,
                  flags=re.S)
    # The classes live in namespace veltan: their tr() context carries it.
    text = re.sub(r"<name>(?!veltan::)(\w+)</name>", r"<name>veltan::\1</name>", text)
    path.write_text(text, encoding="utf-8")
    return missing


root = Path(__file__).resolve().parent.parent / "data" / "translations"
missing = fill(root / "veltan_ru.ts", 0) + fill(root / "veltan_ro.ts", 1)
if missing:
    print("untranslated:", *sorted(set(missing)), sep="\n  ")
    sys.exit(1)
