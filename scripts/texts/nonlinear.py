"""Texts of the regulator synthesis windows ("System Parameters", "Regulators Main Calculating")
and of the tuning windows (the Kr(Ti) table, the Ti values). The tuning windows' Russian texts
are the ones these windows have always shown."""

# English source text -> (Russian, Romanian)
TEXTS = {
    "System Parameters": ("Параметры системы", "Parametrii sistemului"),
    "W1": ("W1", "W1"),
    "W3": ("W3", "W3"),
    "M1(s) order": ("Порядок M1(s)", "Ordinul M1(s)"),
    "N1(s) order": ("Порядок N1(s)", "Ordinul N1(s)"),
    "M3(s) order": ("Порядок M3(s)", "Ordinul M3(s)"),
    "N3(s) order": ("Порядок N3(s)", "Ordinul N3(s)"),
    "Next >>": ("Далее >>", "Înainte >>"),
    "<< Back": ("<< Назад", "<< Înapoi"),
    "%1: coefficient C%2 is not a number": ("%1: коэффициент C%2 не число",
                                            "%1: coeficientul C%2 nu este un număr"),
    "Regulators Main Calculating": ("Расчёт регуляторов", "Calculul regulatoarelor"),
    "Regulator 1": ("Регулятор 1", "Regulatorul 1"),
    "Regulator 2": ("Регулятор 2", "Regulatorul 2"),
    "P    regulator": ("П    регулятор", "Regulator P"),
    "PI   regulator": ("ПИ   регулятор", "Regulator PI"),
    "PID regulator": ("ПИД регулятор", "Regulator PID"),
    "&Calculate": ("&Рассчитать", "&Calculează"),
    "Regulator synthesis": ("Синтез регулятора", "Sinteza regulatorului"),
    "Show graph": ("Показать график", "Arată graficul"),
    "Ti values...": ("Значения Ti...", "Valorile Ti..."),
    "%1  Kr is not limited by M (any gain keeps the oscillation index)     "
    "%2  no Kr found for this Ti (the reason is in the results)": (
        "%1  Kr не ограничен M (любой коэффициент сохраняет показатель колебательности)     "
        "%2  Kr для этого Ti не найден (причина в результатах)",
        "%1  Kr nu este limitat de M (orice amplificare păstrează indicele de oscilație)     "
        "%2  niciun Kr găsit pentru acest Ti (motivul este în rezultate)"),
    "No Kr was found for this Ti: see the results": (
        "Kr для этого Ti не найден: см. результаты",
        "Niciun Kr găsit pentru acest Ti: vedeți rezultatele"),
    "Kr is not limited by M for this Ti": ("Kr не ограничен M для этого Ti",
                                           "Kr nu este limitat de M pentru acest Ti"),
    "PI regulator, M = %1": ("ПИ-регулятор, M = %1", "Regulator PI, M = %1"),
    "PID regulator, M = %1, alpha = %2": ("ПИД-регулятор, M = %1, альфа = %2",
                                          "Regulator PID, M = %1, alfa = %2"),
    "Give the number and values of Ti": ("Задайте кол-во и значения  Тi ",
                                         "Dați numărul și valorile Ti"),
    "Number of Ti": ("Кол-во Ti", "Numărul Ti"),
    "Draw the graphs for every Ti": ("Визуализировать графики для каждого значения Тi",
                                     "Desenează graficele pentru fiecare Ti"),
    "Ti%1 is not a number": ("Ti%1 не число", "Ti%1 nu este un număr"),
}
