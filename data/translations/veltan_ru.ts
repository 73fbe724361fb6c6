<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Да</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Нет</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>veltan::AxesDialog</name>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Минимум</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Максимум</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Основание</translation>
    </message>
    <message>
        <source>X axis</source>
        <translation>Ось X</translation>
    </message>
    <message>
        <source>Y axis</source>
        <translation>Ось Y</translation>
    </message>
    <message>
        <source>Logarithmic</source>
        <translation>Логарифмическая</translation>
    </message>
    <message>
        <source>A limit is a number, or Auto to take it from the curves.</source>
        <translation>Предел — число или Auto, чтобы взять его по кривым.</translation>
    </message>
    <message>
        <source>Type a number, or Auto for a limit.</source>
        <translation>Введите число или Auto для предела.</translation>
    </message>
</context>
<context>
    <name>veltan::HelpViewer</name>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Назад</translation>
    </message>
    <message>
        <source>Forward &gt;</source>
        <translation>Вперёд &gt;</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержание</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Ничего не найдено</translation>
    </message>
</context>
<context>
    <name>veltan::Printing</name>
    <message>
        <source>Print to a PDF file</source>
        <translation>Печать в файл PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>The print could not be started: %1</source>
        <translation>Не удалось начать печать: %1</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 уже существует. Заменить?</translation>
    </message>
</context>
<context>
    <name>veltan::QtHost</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Сообщение</translation>
    </message>
</context>
<context>
    <name>veltan::RS232Page</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>закрыт</translation>
    </message>
    <message>
        <source>Port: %1
Sent: %2 (last %3)
Received: %4 (last %5)</source>
        <translation>Порт: %1
Передано: %2 (последний %3)
Принято: %4 (последний %5)</translation>
    </message>
    <message>
        <source>Set up</source>
        <translation>Уст.</translation>
    </message>
    <message>
        <source>Delays</source>
        <translation>Задержки</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>Open port</source>
        <translation>Открыть порт</translation>
    </message>
</context>
<context>
    <name>veltan::RunTimePanel</name>
    <message>
        <source>Param.</source>
        <translation>Парам.</translation>
    </message>
    <message>
        <source>Val.</source>
        <translation>Знач.</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Пусто</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Изменение</translation>
    </message>
</context>
<context>
    <name>veltan::SchemePrint</name>
    <message>
        <source>The scheme is empty: nothing to print.</source>
        <translation>Схема пуста: печатать нечего.</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Печать...</translation>
    </message>
</context>
<context>
    <name>veltan::TDCompositionForm</name>
    <message>
        <source>D Composition</source>
        <translation>D - разбиение</translation>
    </message>
    <message>
        <source>5 and more</source>
        <translation>5 и более</translation>
    </message>
    <message>
        <source>Can&apos;t determine</source>
        <translation>Неопределимо</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Цвета</translation>
    </message>
    <message>
        <source>Number of Right roots:</source>
        <translation>Число правых корней</translation>
    </message>
</context>
<context>
    <name>veltan::TDiscrip</name>
    <message>
        <source>Enter the descriptions of the blocks</source>
        <translation>Введите описание блоков</translation>
    </message>
    <message>
        <source>Block No</source>
        <translation>№ Блока</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Пояснение</translation>
    </message>
    <message>
        <source>Block explanations</source>
        <translation>Пояснение к элементам</translation>
    </message>
    <message>
        <source>Block names</source>
        <translation>Название элементов</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Label below</source>
        <translation>Подпись снизу</translation>
    </message>
    <message>
        <source>Label above</source>
        <translation>Подпись сверху</translation>
    </message>
    <message>
        <source>6 (recommended)</source>
        <translation>6 (рекомендуется)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Put the descriptions on the scheme</source>
        <translation>Перенести пояснения на схему</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Put the descriptions on the scheme and close the window</source>
        <translation>Перенести пояснения на схему и закрыть окно</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Refresh the list of blocks after the scheme has changed</source>
        <translation>Обновить список блоков после изменения схемы</translation>
    </message>
    <message>
        <source>To type a blank, press Ctrl+Space</source>
        <translation>Чтобы поставить пробел   нажмите Ctrl+Пробел</translation>
    </message>
    <message>
        <source>Block No %1</source>
        <translation>Блок №%1</translation>
    </message>
</context>
<context>
    <name>veltan::TFormGraphPg</name>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>pnt files (*.pnt);;all files (*.*)</source>
        <translation>файлы точек (*.pnt);;все файлы (*.*)</translation>
    </message>
    <message>
        <source>The points could not be written to %1: %2</source>
        <translation>Не удалось записать точки в %1: %2</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Сохранить &amp;как...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>&amp;Предварительный просмотр...</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>&amp;Настройка печати...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Печать...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>C&amp;reate</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>Des&amp;troy</source>
        <translation>&amp;Уничтожить</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Заголовок</translation>
    </message>
    <message>
        <source>&amp;Main Comments</source>
        <translation>&amp;Основной текст</translation>
    </message>
    <message>
        <source>Fo&amp;nt</source>
        <translation>&amp;Шрифт</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Comme&amp;nts</source>
        <translation>&amp;Комментарии</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>&amp;Solve</source>
        <translation>&amp;Решение</translation>
    </message>
    <message>
        <source>&amp;Arithmetic</source>
        <translation>&amp;Арифметика</translation>
    </message>
    <message>
        <source>&amp;Points</source>
        <translation>&amp;Точки</translation>
    </message>
    <message>
        <source>&amp;Comments</source>
        <translation>&amp;Комментарии</translation>
    </message>
    <message>
        <source>&amp;Normalis</source>
        <translation>&amp;Нормировать</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Esc</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>Кривая</translation>
    </message>
    <message>
        <source>Drag a rectangle over the plot to look at it closer</source>
        <translation>Выделите прямоугольник на графике, чтобы рассмотреть его ближе</translation>
    </message>
    <message>
        <source>Back to the curve before the last zoom</source>
        <translation>Вернуться к кривой до последнего увеличения</translation>
    </message>
    <message>
        <source>Point cursor</source>
        <translation>Курсор точек</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Заголовок</translation>
    </message>
    <message>
        <source>Main Comments</source>
        <translation>Основной текст</translation>
    </message>
    <message>
        <source>Graph viewer</source>
        <translation>Просмотр графиков</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Пусто</translation>
    </message>
    <message numerus="yes">
        <source>%n point(s)</source>
        <translation>
            <numerusform>%n точка</numerusform>
            <numerusform>%n точки</numerusform>
            <numerusform>%n точек</numerusform>
        </translation>
    </message>
    <message>
        <source>Comment %1</source>
        <translation>Комментарий %1</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>Step &amp;characteristics...</source>
        <translation>&amp;Показатели переходного процесса...</translation>
    </message>
    <message>
        <source>Rise and settling time, overshoot and peak of the current curve</source>
        <translation>Время нарастания и регулирования, перерегулирование и максимум текущей кривой</translation>
    </message>
    <message>
        <source>Step characteristics</source>
        <translation>Показатели переходного процесса</translation>
    </message>
    <message>
        <source>Settling band, % of the final value:</source>
        <translation>Зона установления, % установившегося значения:</translation>
    </message>
    <message>
        <source>Label axes with &amp;values</source>
        <translation>&amp;Значения на осях</translation>
    </message>
    <message>
        <source>Write the values at the ticks instead of multiples of the scale captions</source>
        <translation>Писать у делений значения, а не кратные масштаба</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>The picture could not be written to %1: %2</source>
        <translation>Не удалось записать рисунок в %1: %2</translation>
    </message>
    <message>
        <source>The picture could not be written to %1.</source>
        <translation>Не удалось записать рисунок в %1.</translation>
    </message>
    <message>
        <source>Save Picture</source>
        <translation>Сохранить рисунок</translation>
    </message>
    <message>
        <source>PNG pictures (*.png);;SVG drawings (*.svg)</source>
        <translation>Рисунки PNG (*.png);;Чертежи SVG (*.svg)</translation>
    </message>
    <message>
        <source>Save P&amp;icture...</source>
        <translation>Сохранить &amp;рисунок...</translation>
    </message>
    <message>
        <source>&amp;Phase in degrees</source>
        <translation>&amp;Фаза в градусах</translation>
    </message>
</context>
<context>
    <name>veltan::TFormMain</name>
    <message>
        <source>About VELTAN</source>
        <translation>О программе VELTAN</translation>
    </message>
    <message>
        <source>VELTAN — a workbench for the study and design of automatic control systems.</source>
        <translation>VELTAN — среда для исследования и проектирования систем автоматического управления.</translation>
    </message>
    <message>
        <source>Real time</source>
        <translation>Реальное время</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Редактирование</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Запуск</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Опции</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Сервис</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Помощь</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Язык</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Step: Variable</source>
        <translation>Шаг: Переменный</translation>
    </message>
    <message>
        <source>Step: Constant</source>
        <translation>Шаг: Постоянный</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Новый</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Сохранить &amp;как...</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Предварительный просмотр</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <translation>Настройка принтера</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Печать...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Bank of Blocks</source>
        <translation>&amp;Банк блоков</translation>
    </message>
    <message>
        <source>Scheme editor</source>
        <translation>Редактор схем</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Вернуть</translation>
    </message>
    <message>
        <source>Refresh screen</source>
        <translation>Обновить экран</translation>
    </message>
    <message>
        <source>Labels and text comments</source>
        <translation>Надписи и текстовые комментарии</translation>
    </message>
    <message>
        <source>&amp;Solve</source>
        <translation>&amp;Решение</translation>
    </message>
    <message>
        <source>&amp;Change Parameters</source>
        <translation>&amp;Изменить параметры</translation>
    </message>
    <message>
        <source>C&amp;haracteristics</source>
        <translation>&amp;Характеристики</translation>
    </message>
    <message>
        <source>S&amp;tability</source>
        <translation>&amp;Устойчивость</translation>
    </message>
    <message>
        <source>&amp;Quality</source>
        <translation>&amp;Качество</translation>
    </message>
    <message>
        <source>R&amp;oots</source>
        <translation>&amp;Корни</translation>
    </message>
    <message>
        <source>Optim &amp;Max A(w)</source>
        <translation>Оптим &amp;Max A(w)</translation>
    </message>
    <message>
        <source>Oth&amp;er</source>
        <translation>&amp;Другие</translation>
    </message>
    <message>
        <source>S&amp;ynthesis</source>
        <translation>&amp;Синтез</translation>
    </message>
    <message>
        <source>&amp;Popov</source>
        <translation>&amp;Попов</translation>
    </message>
    <message>
        <source>Automatic arrows</source>
        <translation>Автоматическое проставление стрелок</translation>
    </message>
    <message>
        <source>Element in the centre of the working area</source>
        <translation>Элемент в центре рабочей области </translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Подсказки</translation>
    </message>
    <message>
        <source>Block explanations</source>
        <translation>Пояснение к элементам</translation>
    </message>
    <message>
        <source>Block names</source>
        <translation>Название элементов</translation>
    </message>
    <message>
        <source>Time of &amp;Progress</source>
        <translation>Время &amp;процесса</translation>
    </message>
    <message>
        <source>&amp;Constant</source>
        <translation>&amp;Постоянный</translation>
    </message>
    <message>
        <source>&amp;Variable</source>
        <translation>П&amp;еременный</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Английский</translation>
    </message>
    <message>
        <source>&amp;Russian</source>
        <translation>&amp;Русский</translation>
    </message>
    <message>
        <source>R&amp;omanian</source>
        <translation>Р&amp;умынский</translation>
    </message>
    <message>
        <source>&amp;Path...</source>
        <translation>&amp;Путь...</translation>
    </message>
    <message>
        <source>&amp;Calculator</source>
        <translation>&amp;Калькулятор</translation>
    </message>
    <message>
        <source>Maximize / restore</source>
        <translation>Развернуть / восстановить</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Содержание</translation>
    </message>
    <message>
        <source>&amp;Search for Help On...</source>
        <translation>&amp;Поиск в справке...</translation>
    </message>
    <message>
        <source>&amp;How to Use Help</source>
        <translation>&amp;Как пользоваться справкой</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;О программе...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Новый</translation>
    </message>
    <message>
        <source>Create a new file (Ctrl+N)</source>
        <translation>Создать новый файл (Ctrl+N)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Open a file (Ctrl+O)</source>
        <translation>Открыть файл (Ctrl+O)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save the scheme (Ctrl+S)</source>
        <translation>Сохранить схему (Ctrl+S)</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>Edit regime (Ctrl+E)</source>
        <translation>Режим редактирования (Ctrl+E)</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>Банк</translation>
    </message>
    <message>
        <source>Bank of blocks (F2)</source>
        <translation>Банк блоков (F2)</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Редактор</translation>
    </message>
    <message>
        <source>Scheme editor (Ctrl+A)</source>
        <translation>Редактор схем (Ctrl+A)</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Undo (Ctrl+Z)</source>
        <translation>Отменить (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Вернуть</translation>
    </message>
    <message>
        <source>Redo (Ctrl+Y)</source>
        <translation>Вернуть (Ctrl+Y)</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>Compile the scheme (Ctrl+R)</source>
        <translation>Компиляция схемы (Ctrl+R)</translation>
    </message>
    <message>
        <source>Solve</source>
        <translation>Решение</translation>
    </message>
    <message>
        <source>Solution (F6)</source>
        <translation>Решение (F6)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Stop the run</source>
        <translation>Остановить процесс</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Pause the run</source>
        <translation>Приостановить процесс</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Continue the run</source>
        <translation>Продолжить процесс</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Table of parameters</source>
        <translation>Таблица параметров</translation>
    </message>
    <message>
        <source>Calc</source>
        <translation>Кальк</translation>
    </message>
    <message>
        <source>Calculator (F8)</source>
        <translation>Калькулятор (F8)</translation>
    </message>
    <message>
        <source>Real</source>
        <translation>Реал</translation>
    </message>
    <message>
        <source>Real-time panel</source>
        <translation>Панель реального времени</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>scheme (*.shm)</source>
        <translation>схема (*.shm)</translation>
    </message>
    <message>
        <source>not available in this version.</source>
        <translation>недоступно в этой версии.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Переместить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Write to file...</source>
        <translation>Записать в файл...</translation>
    </message>
    <message>
        <source>Read from file...</source>
        <translation>Считать из файла...</translation>
    </message>
    <message>
        <source>Clear screen</source>
        <translation>Очистить экран</translation>
    </message>
    <message>
        <source>Write Block To...</source>
        <translation>Записать блок в...</translation>
    </message>
    <message>
        <source>Read block from ...</source>
        <translation>Считать блок из ...</translation>
    </message>
    <message>
        <source>F1-Help F2-Menu Spase-HoldBlock ENTER-PutBlock ESC-MainMenu   Tirvelox-95</source>
        <translation>F1-Help F2-Menu Spase-HoldBlock ENTER-PutBlock ESC-MainMenu   Tirvelox-95</translation>
    </message>
    <message>
        <source>Machine time</source>
        <translation>Машинное время</translation>
    </message>
    <message>
        <source>In real time</source>
        <translation>В реальном времини</translation>
    </message>
    <message>
        <source>Machine time or real time</source>
        <translation>Машинное или реальное время</translation>
    </message>
    <message>
        <source>The blocks with parameters: choose one to go to it</source>
        <translation>Блоки с параметрами: выберите блок, чтобы перейти к нему</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Крупнее</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Actual size (100 %)</source>
        <translation>Обычный размер (100 %)</translation>
    </message>
    <message>
        <source>eraser</source>
        <translation>ластик</translation>
    </message>
    <message>
        <source>Enter puts: %1</source>
        <translation>Enter ставит: %1</translation>
    </message>
    <message>
        <source>The element Enter places at the cursor; Space takes the one under the cursor, the bank another</source>
        <translation>Элемент, который Enter ставит под курсор; Пробел берёт элемент под курсором, банк — другой</translation>
    </message>
    <message>
        <source>Enter opens the block at the cursor</source>
        <translation>Enter открывает блок под курсором</translation>
    </message>
    <message>
        <source>Enter takes the chosen block</source>
        <translation>Enter берёт выбранный блок</translation>
    </message>
    <message>
        <source>Want it to scale? Look at the map! ..:_Title</source>
        <translation>Хочешь в Масштабе? Смотри карту! ..:_Title</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>The scheme has not been saved. Save it?</source>
        <translation>Схема не была сохранена. Сохранить схему?</translation>
    </message>
    <message>
        <source>The file %1 ends early: blocks whose parameters it lacks keep their defaults (%2 of them). Saving the scheme writes these defaults into the file.</source>
        <translation>Файл %1 короче, чем нужно: блоки, параметров которых в нём нет, получили значения по умолчанию (%2). При сохранении схемы эти значения будут записаны в файл.</translation>
    </message>
    <message>
        <source>Run finished: %1 steps, %2 s</source>
        <translation>Расчёт окончен: шагов %1, %2 с</translation>
    </message>
    <message>
        <source>Unknown error! No calculator!</source>
        <translation>Unknown error! No calculator!</translation>
    </message>
    <message>
        <source>Calculator not found!</source>
        <translation>Calculator not found!</translation>
    </message>
    <message>
        <source>  Attention! When the test scheme is loaded
the current scheme will be lost.   Continue?</source>
        <translation>  Внимание! При загрузке тестовой схемы
текущая схема будет утеряна.   Продолжить?</translation>
    </message>
    <message>
        <source>Erased: %1. Ctrl+Z brings it back.</source>
        <translation>Удалено: %1. Ctrl+Z вернёт.</translation>
    </message>
    <message>
        <source>a line ends in an empty cell</source>
        <translation>линия обрывается в пустой клетке</translation>
    </message>
    <message>
        <source>a line leaves the grid</source>
        <translation>линия выходит за пределы поля</translation>
    </message>
    <message>
        <source>a line meets a block without an arrow</source>
        <translation>линия подходит к блоку без стрелки</translation>
    </message>
    <message>
        <source>two line pieces do not join</source>
        <translation>элементы линии не соединяются</translation>
    </message>
    <message>
        <source>an arrow points at no block</source>
        <translation>стрелка не указывает на блок</translation>
    </message>
    <message>
        <source>two sources on one input: this block takes one input only</source>
        <translation>два источника на одном входе: у этого блока только один вход</translation>
    </message>
    <message>
        <source>a source block is fed by another block</source>
        <translation>на вход источника подан сигнал другого блока</translation>
    </message>
    <message>
        <source>the phase plane needs exactly one input</source>
        <translation>фазовой плоскости нужен ровно один вход</translation>
    </message>
    <message>
        <source>a feedback loop without a dynamic block to open it</source>
        <translation>контур обратной связи без динамического звена, которое его разорвёт</translation>
    </message>
    <message>
        <source>this element is wrongly connected</source>
        <translation>этот элемент соединён неверно</translation>
    </message>
    <message>
        <source>cell %1, %2</source>
        <translation>клетка %1, %2</translation>
    </message>
    <message>
        <source>block %1 (%2)</source>
        <translation>блок %1 (%2)</translation>
    </message>
    <message>
        <source>Error at %1: %2. The faulty cells are marked red.</source>
        <translation>Ошибка: %1 — %2. Ошибочные клетки отмечены красным.</translation>
    </message>
    <message>
        <source> Block : </source>
        <translation> Блок : </translation>
    </message>
    <message>
        <source>&amp;Load the test scheme</source>
        <translation>&amp;Загрузить тестовую схему</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Описание</translation>
    </message>
    <message>
        <source>&amp;About Help</source>
        <translation>&amp;О справке</translation>
    </message>
    <message>
        <source>Optimization: %1 evaluations, best criterion %2</source>
        <translation>Оптимизация: вычислений %1, лучший критерий %2</translation>
    </message>
    <message>
        <source>Optimization C&amp;riterion</source>
        <translation>&amp;Критерий оптимизации</translation>
    </message>
    <message>
        <source>Optimization criterion: %1</source>
        <translation>Критерий оптимизации: %1</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Оптимизация</translation>
    </message>
    <message>
        <source>The search found better values (criterion %1):
%2

Keep them? Undo brings the old values back.</source>
        <translation>Поиск нашёл лучшие значения (критерий %1):
%2

Сохранить их? Отмена (Undo) вернёт прежние значения.</translation>
    </message>
    <message>
        <source>This run takes %1 steps (Time(s) / Step(s)) and may last very long. Start it?</source>
        <translation>Этот расчёт займёт %1 шагов (Time(s) / Step(s)) и может длиться очень долго. Начать?</translation>
    </message>
    <message>
        <source>Analysis results on the scheme</source>
        <translation>Результаты анализа на схеме</translation>
    </message>
    <message>
        <source>Nothing reached block %1: none of its inputs is connected, so it recorded no curve. Draw a line into it and solve again.</source>
        <translation>До блока %1 ничего не дошло: ни один его вход не подключён, и он не записал ни одной кривой. Проведите к нему линию и запустите расчёт снова.</translation>
    </message>
    <message>
        <source>Block %1: %2</source>
        <translation>Блок %1: %2</translation>
    </message>
    <message>
        <source>ToEdit</source>
        <translation>К правке</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>Time of work (Ctrl+T: the time of day)</source>
        <translation>Время работы (Ctrl+T: время суток)</translation>
    </message>
    <message>
        <source>Time of day (Ctrl+T: the time of work)</source>
        <translation>Время суток (Ctrl+T: время работы)</translation>
    </message>
    <message>
        <source>Harmonic &amp;linearization</source>
        <translation>Гармоническая &amp;линеаризация</translation>
    </message>
    <message>
        <source>Recorder %1: block %2, %3</source>
        <translation>Регистратор %1: блок %2, %3</translation>
    </message>
    <message>
        <source>Recorder %1: %2</source>
        <translation>Регистратор %1: %2</translation>
    </message>
    <message>
        <source>Cannot read the picture %1</source>
        <translation>Не удается прочитать рисунок %1</translation>
    </message>
    <message>
        <source>scheme (*.shm *.sht);;picture (*.bmp *.png *.ico *.svg);;all files (*)</source>
        <translation>схема (*.shm *.sht);;рисунок (*.bmp *.png *.ico *.svg);;все файлы (*)</translation>
    </message>
</context>
<context>
    <name>veltan::TGMenu21Form</name>
    <message>
        <source>Input Parameters:</source>
        <translation>Введите значения параметров</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Маркер</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number. Type a number such as 2.5, 2,5 or -4e-2, with a point or a comma before the decimals; pi after a number multiplies it by pi (2pi).</source>
        <translation>%1: «%2» — не число. Введите число, например 2.5, 2,5 или -4e-2, с точкой или запятой перед дробной частью; pi после числа умножает его на пи (2pi).</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be part of a number. A number holds digits, a sign, a point or a comma before the decimals, e before an exponent, and pi.</source>
        <translation>%1: «%2» не может входить в число. Число состоит из цифр, знака, точки или запятой перед дробной частью, e перед порядком и pi.</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>w(begin)</source>
        <translation>w(нач.)</translation>
    </message>
    <message>
        <source>w(end)</source>
        <translation>w(кон.)</translation>
    </message>
    <message>
        <source>step</source>
        <translation>шаг</translation>
    </message>
    <message>
        <source>log points (0: step)</source>
        <translation>точек по логарифму (0: шаг)</translation>
    </message>
</context>
<context>
    <name>veltan::TGridForm</name>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Block No</source>
        <translation>№ Блока</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>&amp;Back to the program</source>
        <translation>&amp;Вернуться в программу</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Опции</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>Всегда &amp;сверху</translation>
    </message>
    <message>
        <source>Row &amp;height</source>
        <translation>Высота &amp;рядов</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Печать...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number: the value stays as it was. Type a number such as 2.5, 2,5 or -0.04, with a point or a comma before the decimals.</source>
        <translation>«%1» — не число: значение осталось прежним. Введите число, например 2.5, 2,5 или -0.04, с точкой или запятой перед дробной частью.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be part of a number. A number holds digits, a sign, a point or a comma before the decimals, and e before an exponent.</source>
        <translation>«%1» не может входить в число. Число состоит из цифр, знака, точки или запятой перед дробной частью и e перед порядком.</translation>
    </message>
</context>
<context>
    <name>veltan::TMethodForm</name>
    <message>
        <source>Methods</source>
        <translation>Методы</translation>
    </message>
    <message>
        <source>Roots</source>
        <translation>Корни</translation>
    </message>
    <message>
        <source>Functionals</source>
        <translation>Функционалы</translation>
    </message>
    <message>
        <source>Regulators</source>
        <translation>Регуляторы</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Выполнение</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>W(jω): amplitude-phase characteristic</source>
        <translation>W(jω): амплитудно-фазовая характеристика</translation>
    </message>
    <message>
        <source>A(ω): amplitude characteristic</source>
        <translation>A(ω): амплитудная характеристика</translation>
    </message>
    <message>
        <source>20 lg A(ω): logarithmic amplitude</source>
        <translation>20 lg A(ω): логарифмическая амплитудная</translation>
    </message>
    <message>
        <source>φ(ω): phase characteristic</source>
        <translation>φ(ω): фазовая характеристика</translation>
    </message>
    <message>
        <source>Re W(jω): real part</source>
        <translation>Re W(jω): вещественная часть</translation>
    </message>
    <message>
        <source>Im W(jω): imaginary part</source>
        <translation>Im W(jω): мнимая часть</translation>
    </message>
    <message>
        <source>Routh criterion</source>
        <translation>Критерий Рауса</translation>
    </message>
    <message>
        <source>Hurwitz criterion</source>
        <translation>Критерий Гурвица</translation>
    </message>
    <message>
        <source>Nyquist criterion</source>
        <translation>Критерий Найквиста</translation>
    </message>
    <message>
        <source>Mikhailov criterion</source>
        <translation>Критерий Михайлова</translation>
    </message>
    <message>
        <source>Popov&apos;s modified hodograph</source>
        <translation>Модифицированный годограф Попова</translation>
    </message>
    <message>
        <source>D-decomposition</source>
        <translation>D-разбиение</translation>
    </message>
    <message>
        <source>Error coefficients</source>
        <translation>Коэффициенты ошибок</translation>
    </message>
    <message>
        <source>P regulator</source>
        <translation>П регулятор</translation>
    </message>
    <message>
        <source>PI regulator</source>
        <translation>ПИ регулятор</translation>
    </message>
    <message>
        <source>PID regulator</source>
        <translation>ПИД регулятор</translation>
    </message>
    <message>
        <source>Coefficients by roots</source>
        <translation>Коэффициенты по корням</translation>
    </message>
    <message>
        <source>Roots animation</source>
        <translation>Анимация корней</translation>
    </message>
    <message>
        <source>Integral square estimate</source>
        <translation>Интегральная квадратичная оценка</translation>
    </message>
    <message>
        <source>Synthesis of the regulator</source>
        <translation>Синтез регулятора</translation>
    </message>
    <message>
        <source>Full page of roots</source>
        <translation>Корни на всю страницу</translation>
    </message>
    <message>
        <source>Roots one by one</source>
        <translation>Корни по одному</translation>
    </message>
    <message>
        <source>Roots overlaid</source>
        <translation>Корни с наложением</translation>
    </message>
    <message>
        <source>I → min by the coefficients of D(s)</source>
        <translation>I → min по коэффициентам D(s)</translation>
    </message>
    <message>
        <source>I → min by the roots of D(s)</source>
        <translation>I → min по корням D(s)</translation>
    </message>
    <message>
        <source>I → min for the current D(s)</source>
        <translation>I → min для текущего D(s)</translation>
    </message>
    <message>
        <source>Roots of the numerator</source>
        <translation>Корни числителя</translation>
    </message>
    <message>
        <source>Roots of the denominator</source>
        <translation>Корни знаменателя</translation>
    </message>
    <message>
        <source>Root field of the numerator</source>
        <translation>Поле корней числителя</translation>
    </message>
    <message>
        <source>Root field of the denominator</source>
        <translation>Поле корней знаменателя</translation>
    </message>
    <message>
        <source>Root field of numerator and denominator</source>
        <translation>Поле корней числителя и знаменателя</translation>
    </message>
    <message>
        <source>Transfer function</source>
        <translation>Передаточная функция</translation>
    </message>
    <message>
        <source>Entry:</source>
        <translation>Вход:</translation>
    </message>
    <message>
        <source>The number of the block the transfer function starts at; the methods use it until it is changed here</source>
        <translation>Номер блока, с которого начинается передаточная функция; методы берут его, пока он не изменён здесь</translation>
    </message>
</context>
<context>
    <name>veltan::TOptimizationForm</name>
    <message>
        <source>Integral(e^2)</source>
        <translation>Integral(e^2)</translation>
    </message>
    <message>
        <source>Int(e^2+tau^2*(de/dt)^2)</source>
        <translation>Int(e^2+tau^2*(de/dt)^2)</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Максимум</translation>
    </message>
    <message>
        <source>T1max(c)</source>
        <translation>T1max(c)</translation>
    </message>
    <message>
        <source>Integral(x^2)</source>
        <translation>Integral(x^2)</translation>
    </message>
    <message>
        <source>User Criterion</source>
        <translation>Критерий пользователя</translation>
    </message>
    <message>
        <source>Poisk &amp;2</source>
        <translation>Поиск &amp;2</translation>
    </message>
    <message>
        <source>Poisk &amp;4</source>
        <translation>Поиск &amp;4</translation>
    </message>
    <message>
        <source>&amp;Nelder-Mid</source>
        <translation>&amp;Нелдер-Мид</translation>
    </message>
    <message>
        <source>&amp;Huk-Jivs</source>
        <translation>&amp;Хук-Дживс</translation>
    </message>
    <message>
        <source>&amp;Gradient</source>
        <translation>&amp;Градиент</translation>
    </message>
    <message>
        <source>Coordinate &amp;Down</source>
        <translation>&amp;Покоординатный спуск</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Оптимизация</translation>
    </message>
    <message>
        <source>Criteria</source>
        <translation>Критерии</translation>
    </message>
    <message>
        <source>C&amp;riteria</source>
        <translation>К&amp;ритерии</translation>
    </message>
    <message>
        <source>&amp;Method</source>
        <translation>&amp;Метод</translation>
    </message>
    <message>
        <source>&amp;Limitation</source>
        <translation>&amp;Ограничение</translation>
    </message>
    <message>
        <source>A marked parameter must start above 0: the search moves it by a third of its value.</source>
        <translation>Отмеченный параметр должен начинаться с положительного значения: поиск сдвигает его на треть значения.</translation>
    </message>
    <message>
        <source>&amp;Formula</source>
        <translation>&amp;Формула</translation>
    </message>
    <message>
        <source>Var</source>
        <translation>Перем.</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>&amp;Optimize</source>
        <translation>&amp;Оптимизировать</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Отмена</translation>
    </message>
    <message>
        <source>Searching... Esc stops the search.</source>
        <translation>Поиск... Esc останавливает поиск.</translation>
    </message>
    <message>
        <source>Stopping after the evaluation in progress...</source>
        <translation>Остановка после текущего вычисления...</translation>
    </message>
    <message>
        <source>No parameter is marked: mark the parameters to optimise in their blocks&apos; dialogs.</source>
        <translation>Ни один параметр не отмечен: отметьте оптимизируемые параметры в диалогах их блоков.</translation>
    </message>
</context>
<context>
    <name>veltan::TPathForm</name>
    <message>
        <source>Path</source>
        <translation>Путь</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Choose the working folder</source>
        <translation>Задайте рабочую папку</translation>
    </message>
    <message>
        <source>Schemes</source>
        <translation>Схемы</translation>
    </message>
    <message>
        <source>Diagrams</source>
        <translation>Диаграммы</translation>
    </message>
    <message>
        <source>Test schemes</source>
        <translation>Тестовые схемы</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;По умолчанию</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Отмена</translation>
    </message>
</context>
<context>
    <name>veltan::TPntGridForm</name>
    <message>
        <source>Points</source>
        <translation>Точки</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Опции</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>Всегда &amp;сверху</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Вверху справа </translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Вверху слева</translation>
    </message>
    <message>
        <source>&amp;Normal rows</source>
        <translation>&amp;Нормальная</translation>
    </message>
    <message>
        <source>&amp;Large rows</source>
        <translation>&amp;Большая</translation>
    </message>
    <message>
        <source>&amp;Graph viewer window</source>
        <translation>&amp;Окно просмотра графиков</translation>
    </message>
</context>
<context>
    <name>veltan::TPortSettingsForm</name>
    <message>
        <source>Port settings: %1</source>
        <translation>Настройки порта: %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Нечёт</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Чёт</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Маркер</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Пробел</translation>
    </message>
    <message>
        <source>Hardware (RTS/CTS)</source>
        <translation>Аппаратное (RTS/CTS)</translation>
    </message>
    <message>
        <source>Software (XON/XOFF)</source>
        <translation>Программное (XON/XOFF)</translation>
    </message>
    <message>
        <source>Bits per second</source>
        <translation>Бит в секунду</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>Биты данных</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Чётность</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Стоповые биты</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>Управление потоком</translation>
    </message>
    <message>
        <source>The speed must be a whole number of bits per second</source>
        <translation>Скорость должна быть целым числом бит в секунду</translation>
    </message>
</context>
<context>
    <name>veltan::TPrePrnForm</name>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <translation>Настройка принтера</translation>
    </message>
    <message>
        <source>Page Width</source>
        <translation>По ширине страницы</translation>
    </message>
    <message>
        <source>Whole Page</source>
        <translation>Вся страница</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>Страница:</translation>
    </message>
    <message>
        <source>Object:</source>
        <translation>Объект:</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Копировать в буфер обмена</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Вставить из буфера обмена</translation>
    </message>
    <message>
        <source>Open picture in the image editor</source>
        <translation>Открыть рисунок в графическом редакторе</translation>
    </message>
    <message>
        <source>The picture could not be saved.</source>
        <translation>Не удалось сохранить рисунок.</translation>
    </message>
    <message>
        <source>No program to open pictures was found. The picture is in %1</source>
        <translation>Программа для просмотра рисунков не найдена. Рисунок сохранён в %1</translation>
    </message>
</context>
<context>
    <name>veltan::TRegulatorsForm</name>
    <message>
        <source>P    regulator</source>
        <translation>П    регулятор</translation>
    </message>
    <message>
        <source>PI   regulator</source>
        <translation>ПИ   регулятор</translation>
    </message>
    <message>
        <source>PID regulator</source>
        <translation>ПИД регулятор</translation>
    </message>
    <message>
        <source>Regulators Main Calculating</source>
        <translation>Расчёт регуляторов</translation>
    </message>
    <message>
        <source>Regulator 1</source>
        <translation>Регулятор 1</translation>
    </message>
    <message>
        <source>Regulator 2</source>
        <translation>Регулятор 2</translation>
    </message>
    <message>
        <source>&amp;Calculate</source>
        <translation>&amp;Рассчитать</translation>
    </message>
    <message>
        <source>&lt;&lt; Back</source>
        <translation>&lt;&lt; Назад</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
</context>
<context>
    <name>veltan::TRootsForm</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Solve</source>
        <translation>Решение</translation>
    </message>
    <message>
        <source>Polynomial roots calculation</source>
        <translation>Вычисление корней полинома</translation>
    </message>
    <message>
        <source>Polynomial order</source>
        <translation>Порядок полинома</translation>
    </message>
    <message>
        <source>Polynomial coefficients</source>
        <translation>Коэффициенты полинома</translation>
    </message>
    <message>
        <source>Polynomial roots</source>
        <translation>Корни полинома</translation>
    </message>
    <message>
        <source>Coefficients</source>
        <translation>Коэффициенты</translation>
    </message>
</context>
<context>
    <name>veltan::TSquareFunctionalForm</name>
    <message>
        <source>Square Functional Calculation</source>
        <translation>Вычисление квадратичного функционала</translation>
    </message>
    <message>
        <source>Roots number /  Polinom order</source>
        <translation>Число корней / порядок полинома</translation>
    </message>
    <message>
        <source>Coeficients</source>
        <translation>Коэффициенты</translation>
    </message>
    <message>
        <source>Roots</source>
        <translation>Корни</translation>
    </message>
    <message>
        <source>Caracteristic Polinom Roots/Coeficients</source>
        <translation>Корни/коэффициенты характеристического полинома</translation>
    </message>
    <message>
        <source>Square Functional Coeficients</source>
        <translation>Коэффициенты квадратичного функционала</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Solve</source>
        <translation>Решение</translation>
    </message>
</context>
<context>
    <name>veltan::TSystemParametersForm</name>
    <message>
        <source>M1(s) order</source>
        <translation>Порядок M1(s)</translation>
    </message>
    <message>
        <source>N1(s) order</source>
        <translation>Порядок N1(s)</translation>
    </message>
    <message>
        <source>M3(s) order</source>
        <translation>Порядок M3(s)</translation>
    </message>
    <message>
        <source>N3(s) order</source>
        <translation>Порядок N3(s)</translation>
    </message>
    <message>
        <source>System Parameters</source>
        <translation>Параметры системы</translation>
    </message>
    <message>
        <source>W1</source>
        <translation>W1</translation>
    </message>
    <message>
        <source>W3</source>
        <translation>W3</translation>
    </message>
    <message>
        <source>Next &gt;&gt;</source>
        <translation>Далее &gt;&gt;</translation>
    </message>
    <message>
        <source>%1: coefficient C%2 is not a number</source>
        <translation>%1: коэффициент C%2 не число</translation>
    </message>
</context>
<context>
    <name>veltan::TTiCountForm</name>
    <message>
        <source>Give the number and values of Ti</source>
        <translation>Задайте кол-во и значения  Тi </translation>
    </message>
    <message>
        <source>Number of Ti</source>
        <translation>Кол-во Ti</translation>
    </message>
    <message>
        <source>Draw the graphs for every Ti</source>
        <translation>Визуализировать графики для каждого значения Тi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Отмена</translation>
    </message>
    <message>
        <source>Ti%1 is not a number</source>
        <translation>Ti%1 не число</translation>
    </message>
</context>
<context>
    <name>veltan::TTimeOutsForm</name>
    <message>
        <source>Delay settings</source>
        <translation>Настройка задержек</translation>
    </message>
    <message>
        <source>Read delays</source>
        <translation>Чтение задержек</translation>
    </message>
    <message>
        <source>Maximum interval, ms</source>
        <translation>Максимальное время, мс</translation>
    </message>
    <message>
        <source>Multiplier, ms</source>
        <translation>Множитель, мс</translation>
    </message>
    <message>
        <source>Constant, ms</source>
        <translation>Константа, мс</translation>
    </message>
    <message>
        <source>Write delays</source>
        <translation>Запись задержек</translation>
    </message>
    <message>
        <source>Set delays</source>
        <translation>Установить задержеки</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>About the read and write delays</source>
        <translation>Информация о задержках на чтение и запись</translation>
    </message>
    <message>
        <source>The delays are the port&apos;s serial timeouts, in milliseconds.

Maximum interval: the longest pause allowed between two received characters; -1 makes a read return at once with what has arrived.
Read multiplier and constant: a whole read may take multiplier x characters + constant milliseconds.
Write multiplier and constant: the same for a whole write; 0 and 0 set no limit.

The COM-port block sends one character and reads the last one received at every step, so the defaults (-1, 5, 0, 0, 0) suit it.</source>
        <translation>Задержки — это тайм-ауты последовательного порта в миллисекундах.

Максимальное время: наибольшая пауза между двумя принятыми символами; при -1 чтение сразу возвращает то, что пришло.
Множитель и константа чтения: чтение целиком может длиться множитель x число символов + константа миллисекунд.
Множитель и константа записи: то же для записи; 0 и 0 — без ограничения.

Блок COM-порт на каждом шаге передаёт один символ и читает последний принятый, поэтому ему подходят значения по умолчанию (-1, 5, 0, 0, 0).</translation>
    </message>
</context>
<context>
    <name>veltan::TTuningTableForm</name>
    <message>
        <source>Regulator synthesis</source>
        <translation>Синтез регулятора</translation>
    </message>
    <message>
        <source>Show graph</source>
        <translation>Показать график</translation>
    </message>
    <message>
        <source>Ti values...</source>
        <translation>Значения Ti...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>PID regulator, M = %1, alpha = %2</source>
        <translation>ПИД-регулятор, M = %1, альфа = %2</translation>
    </message>
    <message>
        <source>PI regulator, M = %1</source>
        <translation>ПИ-регулятор, M = %1</translation>
    </message>
    <message>
        <source>%1  Kr is not limited by M (any gain keeps the oscillation index)     %2  no Kr found for this Ti (the reason is in the results)</source>
        <translation>%1  Kr не ограничен M (любой коэффициент сохраняет показатель колебательности)     %2  Kr для этого Ti не найден (причина в результатах)</translation>
    </message>
    <message>
        <source>No Kr was found for this Ti: see the results</source>
        <translation>Kr для этого Ti не найден: см. результаты</translation>
    </message>
    <message>
        <source>Kr is not limited by M for this Ti</source>
        <translation>Kr не ограничен M для этого Ti</translation>
    </message>
</context>
</TS>
