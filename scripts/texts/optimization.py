"""Texts of the Optimization window and the main window's criterion pop-up. The criteria are
formulas and stay as they are; the method names are transliterations and are kept in every
language, translated only where they name a thing ("Gradient", "Coordinate Down")."""

# English source text -> (Russian, Romanian)
TEXTS = {
    "Optimization": ("Оптимизация", "Optimizare"),
    "Criteria": ("Критерии", "Criterii"),
    "User Criterion": ("Критерий пользователя", "Criteriul utilizatorului"),
    "C&riteria": ("К&ритерии", "C&riterii"),
    "&Method": ("&Метод", "&Metoda"),
    "Integral(e^2)": ("Integral(e^2)", "Integral(e^2)"),
    "Int(e^2+tau^2*(de/dt)^2)": ("Int(e^2+tau^2*(de/dt)^2)", "Int(e^2+tau^2*(de/dt)^2)"),
    "T1max(c)": ("T1max(c)", "T1max(c)"),
    "Integral(x^2)": ("Integral(x^2)", "Integral(x^2)"),
    "Poisk &2": ("Поиск &2", "Căutare &2"),
    "Poisk &4": ("Поиск &4", "Căutare &4"),
    "&Nelder-Mid": ("&Нелдер-Мид", "&Nelder-Mead"),
    "&Huk-Jivs": ("&Хук-Дживс", "&Hooke-Jeeves"),
    "&Gradient": ("&Градиент", "&Gradient"),
    "Coordinate &Down": ("&Покоординатный спуск", "&Coborâre pe coordonate"),
    "&Limitation": ("&Ограничение", "&Limitare"),
    "A marked parameter must start above 0: the search moves it by a third of its value.": (
        "Отмеченный параметр должен начинаться с положительного значения: поиск сдвигает его "
        "на треть значения.",
        "Un parametru marcat trebuie să pornească de la o valoare pozitivă: căutarea îl mută cu "
        "o treime din valoarea sa."),
    "&Formula": ("&Формула", "&Formula"),
    "Var": ("Перем.", "Var"),
    "No parameter is marked: mark the parameters to optimise in their blocks' dialogs.": (
        "Ни один параметр не отмечен: отметьте оптимизируемые параметры в диалогах их блоков.",
        "Niciun parametru nu este marcat: marcați parametrii de optimizat în dialogurile "
        "blocurilor lor."),
    "Status": ("Состояние", "Stare"),
    "&Optimize": ("&Оптимизировать", "&Optimizează"),
    "Searching... Esc stops the search.": ("Поиск... Esc останавливает поиск.",
                                           "Căutare... Esc oprește căutarea."),
    "Stopping after the evaluation in progress...": (
        "Остановка после текущего вычисления...", "Oprire după evaluarea în curs..."),
    "Optimization: %1 evaluations, best criterion %2": (
        "Оптимизация: вычислений %1, лучший критерий %2",
        "Optimizare: %1 evaluări, cel mai bun criteriu %2"),
    "Optimization C&riterion": ("&Критерий оптимизации", "C&riteriul optimizării"),
    "Optimization criterion: %1": ("Критерий оптимизации: %1", "Criteriul optimizării: %1"),
    "The search found better values (criterion %1):\n%2\n\nKeep them? Undo brings the old "
    "values back.": (
        "Поиск нашёл лучшие значения (критерий %1):\n%2\n\nСохранить их? Отмена (Undo) "
        "вернёт прежние значения.",
        "Căutarea a găsit valori mai bune (criteriul %1):\n%2\n\nLe păstrați? Anularea (Undo) "
        "readuce valorile vechi."),
}
