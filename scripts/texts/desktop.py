"""Texts of the desktop a newcomer meets: message boxes, the status line, the editor's hints,
zoom, the block descriptions window, the run-time panel, the parameter dialog and table, graphs
and printing."""

# English source text -> (Russian, Romanian)
TEXTS = {
    # Message boxes and questions; the Russian texts are the system's own.
    "Error": ("Ошибка", "Eroare"),
    # The standard buttons of dialogs and message boxes.
    "&Yes": ("&Да", "&Da"),
    "&No": ("&Нет", "&Nu"),
    "Message": ("Сообщение", "Mesaj"),
    "Warning": ("Предупреждение", "Avertisment"),
    "The scheme has not been saved. Save it?":
        ("Схема не была сохранена. Сохранить схему?", "Schema nu a fost salvată. O salvați?"),
    "  Attention! When the test scheme is loaded\nthe current scheme will be lost.   Continue?":
        ("  Внимание! При загрузке тестовой схемы\nтекущая схема будет утеряна.   Продолжить?",
         "  Atenție! La încărcarea schemei de test\nschema curentă va fi pierdută.   Continuați?"),
    "The file %1 ends early: blocks whose parameters it lacks keep their defaults (%2 of them). "
    "Saving the scheme writes these defaults into the file.":
        ("Файл %1 короче, чем нужно: блоки, параметров которых в нём нет, получили значения по "
         "умолчанию (%2). При сохранении схемы эти значения будут записаны в файл.",
         "Fișierul %1 se termină prea devreme: blocurile ai căror parametri lipsesc păstrează "
         "valorile implicite (%2). La salvarea schemei aceste valori sunt scrise în fișier."),
    # The status line.
    "F1-Help F2-Menu Spase-HoldBlock ENTER-PutBlock ESC-MainMenu   Tirvelox-95":
        ("F1-Help F2-Menu Spase-HoldBlock ENTER-PutBlock ESC-MainMenu   Tirvelox-95",
         "F1-Ajutor F2-Meniu Spațiu-Ia blocul ENTER-Pune blocul ESC-Meniul principal   Tirvelox-95"),
    " Block : ": (" Блок : ", " Bloc : "),
    "eraser": ("ластик", "radieră"),
    "Enter puts: %1": ("Enter ставит: %1", "Enter pune: %1"),
    "The element Enter places at the cursor; Space takes the one under the cursor, the bank "
    "another":
        ("Элемент, который Enter ставит под курсор; Пробел берёт элемент под курсором, банк — "
         "другой",
         "Elementul pe care Enter îl pune la cursor; Spațiu îl ia pe cel de sub cursor, banca "
         "altul"),
    "Enter opens the block at the cursor": ("Enter открывает блок под курсором",
                                            "Enter deschide blocul de la cursor"),
    "Enter takes the chosen block": ("Enter берёт выбранный блок", "Enter ia blocul ales"),
    "Erased: %1. Ctrl+Z brings it back.": ("Удалено: %1. Ctrl+Z вернёт.",
                                           "Șters: %1. Ctrl+Z îl readuce."),
    "Run finished: %1 steps, %2 s": ("Расчёт окончен: шагов %1, %2 с",
                                     "Calcul terminat: %1 pași, %2 s"),
    "Calculator not found!": ("Calculator not found!", "Calculatorul nu a fost găsit!"),
    "Unknown error! No calculator!": ("Unknown error! No calculator!",
                                      "Eroare necunoscută! Nu există calculator!"),
    # What is wrong at the first faulty cell.
    "Error at %1: %2. The faulty cells are marked red.":
        ("Ошибка: %1 — %2. Ошибочные клетки отмечены красным.",
         "Eroare la %1: %2. Celulele greșite sunt marcate cu roșu."),
    "block %1 (%2)": ("блок %1 (%2)", "blocul %1 (%2)"),
    "cell %1, %2": ("клетка %1, %2", "celula %1, %2"),
    "a line ends in an empty cell": ("линия обрывается в пустой клетке",
                                     "o linie se termină într-o celulă goală"),
    "a line leaves the grid": ("линия выходит за пределы поля", "o linie iese din rețea"),
    "a line meets a block without an arrow": ("линия подходит к блоку без стрелки",
                                              "o linie ajunge la un bloc fără săgeată"),
    "two line pieces do not join": ("элементы линии не соединяются",
                                    "două bucăți de linie nu se unesc"),
    "an arrow points at no block": ("стрелка не указывает на блок",
                                    "o săgeată nu indică niciun bloc"),
    "two sources on one input: this block takes one input only":
        ("два источника на одном входе: у этого блока только один вход",
         "două surse pe o intrare: acest bloc are o singură intrare"),
    "a source block is fed by another block": ("на вход источника подан сигнал другого блока",
                                               "un bloc sursă primește semnalul altui bloc"),
    "the phase plane needs exactly one input": ("фазовой плоскости нужен ровно один вход",
                                                "planul fazelor are nevoie de exact o intrare"),
    "a feedback loop without a dynamic block to open it":
        ("контур обратной связи без динамического звена, которое его разорвёт",
         "o buclă de reacție fără un element dinamic care s-o deschidă"),
    "this element is wrongly connected": ("этот элемент соединён неверно",
                                          "acest element este conectat greșit"),
    # Time mode and the tool bar's lists.
    "Machine time": ("Машинное время", "Timp de mașină"),
    "In real time": ("В реальном времини", "În timp real"),
    "Machine time or real time": ("Машинное или реальное время", "Timp de mașină sau timp real"),
    "The blocks with parameters: choose one to go to it":
        ("Блоки с параметрами: выберите блок, чтобы перейти к нему",
         "Blocurile cu parametri: alegeți unul pentru a merge la el"),
    # Zoom and the map.
    "Zoom in": ("Крупнее", "Mărește"),
    "Actual size (100 %)": ("Обычный размер (100 %)", "Mărime reală (100 %)"),
    "Want it to scale? Look at the map! ..:_Title":
        ("Хочешь в Масштабе? Смотри карту! ..:_Title", "Vreți la scară? Priviți harta! ..:_Title"),
    # The bank's help menu.
    "&Load the test scheme": ("&Загрузить тестовую схему", "Încarcă schema de &test"),
    "&Description": ("&Описание", "&Descriere"),
    "&About Help": ("&О справке", "&Despre ajutor"),
    # The block descriptions window.
    "Enter the descriptions of the blocks": ("Введите описание блоков",
                                             "Introduceți descrierea blocurilor"),
    "Description": ("Пояснение", "Explicație"),
    "Label below": ("Подпись снизу", "Eticheta dedesubt"),
    "Label above": ("Подпись сверху", "Eticheta deasupra"),
    "6 (recommended)": ("6 (рекомендуется)", "6 (recomandat)"),
    "Apply": ("Применить", "Aplică"),
    "Refresh": ("Обновить", "Reîmprospătează"),
    "Put the descriptions on the scheme": ("Перенести пояснения на схему",
                                           "Pune explicațiile pe schemă"),
    "Put the descriptions on the scheme and close the window":
        ("Перенести пояснения на схему и закрыть окно",
         "Pune explicațiile pe schemă și închide fereastra"),
    "Refresh the list of blocks after the scheme has changed":
        ("Обновить список блоков после изменения схемы",
         "Reîmprospătează lista blocurilor după schimbarea schemei"),
    "To type a blank, press Ctrl+Space": ("Чтобы поставить пробел   нажмите Ctrl+Пробел",
                                          "Pentru un spațiu apăsați Ctrl+Spațiu"),
    "Block No %1": ("Блок №%1", "Blocul nr. %1"),
    # The run-time panel.
    "Param.": ("Парам.", "Param."),
    "Val.": ("Знач.", "Val."),
    # Parameter dialog and table.
    "%1: \"%2\" is not a number. Type a number such as 2.5, 2,5 or -4e-2, with a point or a "
    "comma before the decimals; pi after a number multiplies it by pi (2pi).":
        ("%1: «%2» — не число. Введите число, например 2.5, 2,5 или -4e-2, с точкой или запятой "
         "перед дробной частью; pi после числа умножает его на пи (2pi).",
         "%1: „%2” nu este un număr. Introduceți un număr, de exemplu 2.5, 2,5 sau -4e-2, cu punct "
         "sau virgulă înaintea zecimalelor; pi după un număr îl înmulțește cu pi (2pi)."),
    "%1: \"%2\" cannot be part of a number. A number holds digits, a sign, a point or a comma "
    "before the decimals, e before an exponent, and pi.":
        ("%1: «%2» не может входить в число. Число состоит из цифр, знака, точки или запятой "
         "перед дробной частью, e перед порядком и pi.",
         "%1: „%2” nu poate face parte dintr-un număr. Un număr are cifre, semn, punct sau virgulă "
         "înaintea zecimalelor, e înaintea exponentului și pi."),
    "\"%1\" is not a number: the value stays as it was. Type a number such as 2.5, 2,5 or "
    "-0.04, with a point or a comma before the decimals.":
        ("«%1» — не число: значение осталось прежним. Введите число, например 2.5, 2,5 или "
         "-0.04, с точкой или запятой перед дробной частью.",
         "„%1” nu este un număr: valoarea rămâne aceeași. Introduceți un număr, de exemplu 2.5, "
         "2,5 sau -0.04, cu punct sau virgulă înaintea zecimalelor."),
    "\"%1\" cannot be part of a number. A number holds digits, a sign, a point or a comma before "
    "the decimals, and e before an exponent.":
        ("«%1» не может входить в число. Число состоит из цифр, знака, точки или запятой перед "
         "дробной частью и e перед порядком.",
         "„%1” nu poate face parte dintr-un număr. Un număr are cifre, semn, punct sau virgulă "
         "înaintea zecimalelor și e înaintea exponentului."),
    # Graphs and printing.
    "&View": ("&Вид", "&Vizualizare"),
    "Label axes with &values": ("&Значения на осях", "&Valori pe axe"),
    "Write the values at the ticks instead of multiples of the scale captions":
        ("Писать у делений значения, а не кратные масштаба",
         "Scrie valorile la diviziuni în locul multiplilor scării"),
    "%1 already exists. Replace it?": ("%1 уже существует. Заменить?",
                                       "%1 există deja. Îl înlocuiți?"),
    "Step &characteristics...":
        ("&Показатели переходного процесса...",
         "&Caracteristicile răspunsului..."),
    "Rise and settling time, overshoot and peak of the current curve":
        ("Время нарастания и регулирования, перерегулирование и максимум текущей кривой",
         "Timpul de creștere și de stabilizare, suprareglarea și vârful curbei curente"),
    "Step characteristics":
        ("Показатели переходного процесса",
         "Caracteristicile răspunsului la treaptă"),
    "Settling band, % of the final value:":
        ("Зона установления, % установившегося значения:",
         "Banda de stabilizare, % din valoarea finală:"),
    # Opening a block, an empty recorder, a long run, results on the scheme.
    "Block %1: %2": ("Блок %1: %2", "Blocul %1: %2"),
    "Nothing reached block %1: none of its inputs is connected, so it recorded no curve. Draw a "
    "line into it and solve again.":
        ("До блока %1 ничего не дошло: ни один его вход не подключён, и он не записал ни одной "
         "кривой. Проведите к нему линию и запустите расчёт снова.",
         "Nimic nu a ajuns la blocul %1: nicio intrare a sa nu este conectată, deci nu a "
         "înregistrat nicio curbă. Trageți o linie spre el și rezolvați din nou."),
    "This run takes %1 steps (Time(s) / Step(s)) and may last very long. Start it?":
        ("Этот расчёт займёт %1 шагов (Time(s) / Step(s)) и может длиться очень долго. Начать?",
         "Această rulare are %1 pași (Time(s) / Step(s)) și poate dura foarte mult. O porniți?"),
    "Analysis results on the scheme": ("Результаты анализа на схеме",
                                       "Rezultatele analizei pe schemă"),
    "Save P&icture...": ("Сохранить &рисунок...", "Salvează &imaginea..."),
    "Save Picture": ("Сохранить рисунок", "Salvează imaginea"),
    "PNG pictures (*.png);;SVG drawings (*.svg)":
        ("Рисунки PNG (*.png);;Чертежи SVG (*.svg)", "Imagini PNG (*.png);;Desene SVG (*.svg)"),
    "The picture could not be written to %1: %2": ("Не удалось записать рисунок в %1: %2",
                                                    "Imaginea nu a putut fi scrisă în %1: %2"),
    "The picture could not be written to %1.": ("Не удалось записать рисунок в %1.",
                                                "Imaginea nu a putut fi scrisă în %1."),
    # Labels of the analysis' questions.
    "Entry": ("Вход", "Intrare"),
    "w(begin)": ("w(нач.)", "w(început)"),
    "w(end)": ("w(кон.)", "w(sfârșit)"),
    "step": ("шаг", "pas"),
    "log points (0: step)": ("точек по логарифму (0: шаг)", "puncte logaritmice (0: pas)"),
    # Regime words of the status panel not shared with a command.
    "ToEdit": ("К правке", "Spre editare"),
    "File": ("Файл", "Fișier"),
    "Tool bar": ("Панель инструментов", "Bara de instrumente"),
    "Time of work (Ctrl+T: the time of day)": ("Время работы (Ctrl+T: время суток)",
                                               "Timpul de lucru (Ctrl+T: ora zilei)"),
    "Time of day (Ctrl+T: the time of work)": ("Время суток (Ctrl+T: время работы)",
                                               "Ora zilei (Ctrl+T: timpul de lucru)"),
    "Recorder %1: block %2, %3": ("Регистратор %1: блок %2, %3", "Înregistratorul %1: blocul %2, %3"),
    "Recorder %1: %2": ("Регистратор %1: %2", "Înregistratorul %1: %2"),
    "&Phase in degrees": ("&Фаза в градусах", "&Faza în grade"),
}
