"""Texts of the linear analysis: the Methods window, the roots and square-functional windows and
the D-decomposition map. The map's captions stay English in the Romanian interface."""

# English source text -> (Russian, Romanian)
TEXTS = {
    "Methods": ("Методы", "Metode"),
    "Transfer function": ("Передаточная функция", "Funcția de transfer"),
    "Roots": ("Корни", "Rădăcini"),
    "Functionals": ("Функционалы", "Funcționale"),
    "Regulators": ("Регуляторы", "Regulatoare"),
    "OK": ("OK", "OK"),
    "&Close": ("&Закрыть", "În&chide"),
    "Confirm": ("Подтверждение", "Confirmare"),
    "D Composition": ("D - разбиение", "D Composition"),
    "5 and more": ("5 и более", "5 and more"),
    "Can't determine": ("Неопределимо", "Can't determine"),
    "Legend": ("Цвета", "Legend"),
    "Number of Right roots:": ("Число правых корней", "Number of Right roots:"),
    "Polynomial roots calculation": ("Вычисление корней полинома", "Calculul rădăcinilor polinomului"),
    "Polynomial order": ("Порядок полинома", "Ordinul polinomului"),
    "Polynomial coefficients": ("Коэффициенты полинома", "Coeficienții polinomului"),
    "Polynomial roots": ("Корни полинома", "Rădăcinile polinomului"),
    "Coefficients": ("Коэффициенты", "Coeficienți"),
    "Square Functional Calculation":
        ("Вычисление квадратичного функционала", "Calculul funcționalei pătratice"),
    "Roots number /  Polinom order":
        ("Число корней / порядок полинома", "Numărul rădăcinilor / ordinul polinomului"),
    "Coeficients": ("Коэффициенты", "Coeficienți"),
    "Caracteristic Polinom Roots/Coeficients":
        ("Корни/коэффициенты характеристического полинома",
         "Rădăcinile/coeficienții polinomului caracteristic"),
    "Square Functional Coeficients":
        ("Коэффициенты квадратичного функционала", "Coeficienții funcționalei pătratice"),
    # The method lists.
    "W(jω): amplitude-phase characteristic":
        ("W(jω): амплитудно-фазовая характеристика", "W(jω): caracteristica amplitudine-fază"),
    "A(ω): amplitude characteristic":
        ("A(ω): амплитудная характеристика", "A(ω): caracteristica de amplitudine"),
    "20 lg A(ω): logarithmic amplitude":
        ("20 lg A(ω): логарифмическая амплитудная", "20 lg A(ω): amplitudine logaritmică"),
    "φ(ω): phase characteristic": ("φ(ω): фазовая характеристика", "φ(ω): caracteristica de fază"),
    "Re W(jω): real part": ("Re W(jω): вещественная часть", "Re W(jω): partea reală"),
    "Im W(jω): imaginary part": ("Im W(jω): мнимая часть", "Im W(jω): partea imaginară"),
    "Routh criterion": ("Критерий Рауса", "Criteriul Routh"),
    "Hurwitz criterion": ("Критерий Гурвица", "Criteriul Hurwitz"),
    "Nyquist criterion": ("Критерий Найквиста", "Criteriul Nyquist"),
    "Mikhailov criterion": ("Критерий Михайлова", "Criteriul Mihailov"),
    "Popov's modified hodograph": ("Модифицированный годограф Попова",
                                   "Hodograful modificat al lui Popov"),
    "D-decomposition": ("D-разбиение", "Descompunerea D"),
    "Error coefficients": ("Коэффициенты ошибок", "Coeficienții de eroare"),
    "P regulator": ("П регулятор", "Regulator P"),
    "PI regulator": ("ПИ регулятор", "Regulator PI"),
    "Coefficients by roots": ("Коэффициенты по корням", "Coeficienți după rădăcini"),
    "Roots animation": ("Анимация корней", "Animația rădăcinilor"),
    "Integral square estimate": ("Интегральная квадратичная оценка",
                                 "Estimarea pătratică integrală"),
    "Synthesis of the regulator": ("Синтез регулятора", "Sinteza regulatorului"),
    "Full page of roots": ("Корни на всю страницу", "Pagină întreagă de rădăcini"),
    "Roots one by one": ("Корни по одному", "Rădăcini una câte una"),
    "Roots overlaid": ("Корни с наложением", "Rădăcini suprapuse"),
    "I → min by the coefficients of D(s)": ("I → min по коэффициентам D(s)",
                                            "I → min după coeficienții lui D(s)"),
    "I → min by the roots of D(s)": ("I → min по корням D(s)", "I → min după rădăcinile lui D(s)"),
    "I → min for the current D(s)": ("I → min для текущего D(s)", "I → min pentru D(s) curent"),
    "Roots of the numerator": ("Корни числителя", "Rădăcinile numărătorului"),
    "Roots of the denominator": ("Корни знаменателя", "Rădăcinile numitorului"),
    "Root field of the numerator": ("Поле корней числителя", "Câmpul rădăcinilor numărătorului"),
    "Root field of the denominator": ("Поле корней знаменателя", "Câmpul rădăcinilor numitorului"),
    "Root field of numerator and denominator":
        ("Поле корней числителя и знаменателя", "Câmpul rădăcinilor numărătorului și numitorului"),
    "Entry:": ("Вход:", "Intrare:"),
    "The number of the block the transfer function starts at; the methods use it until it is "
    "changed here":
        ("Номер блока, с которого начинается передаточная функция; методы берут его, пока он не "
         "изменён здесь",
         "Numărul blocului de la care începe funcția de transfer; metodele îl folosesc până este "
         "schimbat aici"),
}
