"""Texts of the linear analysis: the Methods window, the roots and square-functional windows and
the D-decomposition map. The map's captions stay English in the Romanian interface."""

# English source text -> (Russian, Romanian)
TEXTS = {
    "Methods": ("Методы", "Metode"),
    "Gear function": ("Передаточная функция", "Funcția de transfer"),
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
    "Polinom roots calculation": ("Вычисление корней полинома", "Calculul rădăcinilor polinomului"),
    "Polinom order": ("Порядок полинома", "Ordinul polinomului"),
    "Polinom Coefificents ": ("Коэффициенты полинома ", "Coeficienții polinomului "),
    "Polinom Roots ": ("Корни полинома ", "Rădăcinile polinomului "),
    "Coeficents": ("Коэффициенты", "Coeficienți"),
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
}
