"""Texts of the serial link: the RS232 page, the port settings and the delay dialog."""

# English source text -> (Russian, Romanian)
TEXTS = {
    "Set up": ("Уст.", "Config."),
    "Delays": ("Задержки", "Întârzieri"),
    "Check": ("Проверка", "Verificare"),
    "Open port": ("Открыть порт", "Deschide portul"),
    "Open": ("Открыть", "Deschide"),
    "Close": ("Закрыть", "Închide"),
    "closed": ("закрыт", "închis"),
    "Port: %1\nSent: %2 (last %3)\nReceived: %4 (last %5)":
        ("Порт: %1\nПередано: %2 (последний %3)\nПринято: %4 (последний %5)",
         "Port: %1\nTrimise: %2 (ultimul %3)\nPrimite: %4 (ultimul %5)"),
    "Delay settings": ("Настройка задержек", "Configurarea întârzierilor"),
    "Read delays": ("Чтение задержек", "Întârzieri la citire"),
    "Maximum interval, ms": ("Максимальное время, мс", "Interval maxim, ms"),
    "Multiplier, ms": ("Множитель, мс", "Multiplicator, ms"),
    "Constant, ms": ("Константа, мс", "Constantă, ms"),
    "Write delays": ("Запись задержек", "Întârzieri la scriere"),
    "Set delays": ("Установить задержеки", "Setează întârzierile"),
    "Exit": ("Выход", "Ieșire"),
    "Help": ("Справка", "Ajutor"),
    "About the read and write delays":
        ("Информация о задержках на чтение и запись", "Despre întârzierile la citire și scriere"),
    "The delays are the port's serial timeouts, in milliseconds.\n\n"
    "Maximum interval: the longest pause allowed between two received characters; -1 makes a "
    "read return at once with what has arrived.\n"
    "Read multiplier and constant: a whole read may take multiplier x characters + constant "
    "milliseconds.\n"
    "Write multiplier and constant: the same for a whole write; 0 and 0 set no limit.\n\n"
    "The COM-port block sends one character and reads the last one received at every step, so "
    "the defaults (-1, 5, 0, 0, 0) suit it.":
        ("Задержки — это тайм-ауты последовательного порта в миллисекундах.\n\n"
         "Максимальное время: наибольшая пауза между двумя принятыми символами; при -1 чтение "
         "сразу возвращает то, что пришло.\n"
         "Множитель и константа чтения: чтение целиком может длиться множитель x число символов "
         "+ константа миллисекунд.\n"
         "Множитель и константа записи: то же для записи; 0 и 0 — без ограничения.\n\n"
         "Блок COM-порт на каждом шаге передаёт один символ и читает последний принятый, поэтому "
         "ему подходят значения по умолчанию (-1, 5, 0, 0, 0).",
         "Întârzierile sunt limitele de timp ale portului serial, în milisecunde.\n\n"
         "Interval maxim: cea mai lungă pauză permisă între două caractere primite; -1 face ca o "
         "citire să returneze imediat ce a sosit.\n"
         "Multiplicatorul și constanta la citire: o citire întreagă poate dura multiplicator x "
         "caractere + constantă milisecunde.\n"
         "Multiplicatorul și constanta la scriere: la fel pentru o scriere; 0 și 0 înseamnă fără "
         "limită.\n\n"
         "Blocul COM-port trimite un caracter și citește ultimul caracter primit la fiecare pas, "
         "deci valorile implicite (-1, 5, 0, 0, 0) i se potrivesc."),
    "Port settings: %1": ("Настройки порта: %1", "Setările portului: %1"),
    "None": ("Нет", "Fără"),
    "Odd": ("Нечёт", "Impar"),
    "Even": ("Чёт", "Par"),
    "Mark": ("Маркер", "Flag"),
    "Space": ("Пробел", "Spațiu"),
    "Hardware (RTS/CTS)": ("Аппаратное (RTS/CTS)", "Hardware (RTS/CTS)"),
    "Software (XON/XOFF)": ("Программное (XON/XOFF)", "Software (XON/XOFF)"),
    "Bits per second": ("Бит в секунду", "Biți pe secundă"),
    "Data bits": ("Биты данных", "Biți de date"),
    "Parity": ("Чётность", "Paritate"),
    "Stop bits": ("Стоповые биты", "Biți de stop"),
    "Flow control": ("Управление потоком", "Controlul fluxului"),
    "The speed must be a whole number of bits per second":
        ("Скорость должна быть целым числом бит в секунду",
         "Viteza trebuie să fie un număr întreg de biți pe secundă"),
}
