#include "scheme/Catalogue.h"

#include <array>

#include "scheme/BlockObject.h"

namespace veltan {

namespace {

struct Entry {
  int code;
  const char* russian;
  const char* romanian;
  InputFamily family;
};

// Codes 1..16: arrows and line pieces of the small bank. The names of the up and down arrows
// begin with a Latin C ("Cтрелка"): schemes and help pages name them so.
const char* const kElementNamesRussian[17] = {"",
                                              "Стрелка вправо",
                                              "Стрелка влево",
                                              "Cтрелка вверх",
                                              "Cтрелка вниз",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              ""};
const char* const kElementNamesRomanian[17] = {"",
                                               "Sageata dreapta",
                                               "Sageata stinga",
                                               "Sageata sus",
                                               "Sageata jos",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               ""};

const char* const kElementNamesEnglish[17] = {"",
                                              "Arrow right",
                                              "Arrow left",
                                              "Arrow up",
                                              "Arrow down",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              ""};

constexpr Entry kBlocks[] = {
    {17, "Блок суммирования", "Blocul sumarii", InputFamily::UpToThree},
    {18, "Блок вычитания", "Blocul scadere", InputFamily::MinusFirst},
    {19, "Блок вычитания", "Blocul scadere", InputFamily::MinusFirst},
    {20, "Блок вычитания", "Blocul scadere", InputFamily::PlusFirst},
    {21, "Блок перемножения", "Blocul inmultire", InputFamily::UpToThree},
    {22, "Апериодическое звено", "Element aperiodic", InputFamily::Single},
    {23, "Реальное дифференцирующее звено", "Element derivativ real", InputFamily::Single},
    {24, "Интегро-дифференцирующее звено", "Element integro-derivativ", InputFamily::Single},
    {25, "ПИ-регулятор", "PI-regulator", InputFamily::Single},
    {26, "Колебательное звено", "Element oscilator", InputFamily::Single},
    {27, "Интегрирующее звено", "Element integrator", InputFamily::Single},
    {28, "Произвольное звено", "Element dinamic al utilizatorului", InputFamily::Single},
    {29, "Идеальное дифференцирующее звено", "Element derivativ ideal", InputFamily::Single},
    {30, "Усилитель", "Amplificator", InputFamily::Single},
    {31, "Звено запаздывания", "Element cu timp mort", InputFamily::Single},
    {32, "Инвертор", "Invertor", InputFamily::Single},
    {33, "Ступенчатое воздействие", "Semnal treapta de amplitudine data", InputFamily::Single},
    {34, "Гармоническое воздействие", "Semnal armonic", InputFamily::Single},
    {35, "Случайное воздействие", "Semnal aleator", InputFamily::Single},
    {36, "Дельта-функция", "Semnal Dirac", InputFamily::Single},
    {37, "Линейно изменяющееся воздействие", "Semnal variind linear", InputFamily::Single},
    {38, "Модуль", "Modulul", InputFamily::Single},
    {39, "Импульсный элемент", "Bloc impulsular", InputFamily::Single},
    {40, "АИ модулятор специальной формы", "", InputFamily::Single},
    {41, "АИ модулятор 1 рода", "Dispozitiv de memorizare", InputFamily::Single},
    {42, "АИ модулятор 2 рода", "", InputFamily::Single},
    {43, "Парабола", "Parabola", InputFamily::Single},
    {44, "Триггер", "Blocul memoriei", InputFamily::Single},
    {45, "Люфт", "Releu cu caracteristica de tip liuft", InputFamily::Single},
    {46, "Звено коррекции", "Blocul corectie", InputFamily::Single},
    {47, "Блок оптимизации", "Blocul optim", InputFamily::Single},
    {48, "Преобразователь аналог-логика", "Convertor analog-logic", InputFamily::Single},
    {49, "Универсальный инвертор", "Invertor universal", InputFamily::Single},
    {50, "Управляемый интегратор", "Integrator comandat 0", InputFamily::UpToThree},
    {51, "Управляемый интегратор", "Integrator comandat 1", InputFamily::UpToThree},
    {52, "Нормально замкнутый контакт реле", "Releu cu contact inchis normal",
     InputFamily::UpToThree},
    {53, "Нормально разомкнутый контакт реле", "Releu cu contact deschis normal",
     InputFamily::UpToThree},
    {54, "Селектор дополнительного входа", "Selectorul intrarii adaugatoare 1",
     InputFamily::Single},
    {55, "Селектор дополнительного входа", "Selectorul intrarii adaugatoare 2",
     InputFamily::Single},
    {56, "Селектор дополнительного входа", "Selectorul intrarii adaugatoare 3",
     InputFamily::Single},
    {57, "Селектор дополнительного входа", "Selectorul intrarii adaugatoare 4",
     InputFamily::Single},
    {58, "Селектор дополнительного входа", "Selectorul intrarii adaugatoare 5",
     InputFamily::Single},
    {59, "Селектор дополнительного входа", "Selectorul intrarii adaugatoare 6",
     InputFamily::Single},
    {60, "Блок частотных характеристик", "Blocul caracteristicilor in frecventa",
     InputFamily::Single},
    {61, "Графопостроитель", "", InputFamily::UpToThree},
    {62, "Блок временных характеристик", "Blocul vizualizarii Procesului tranzitoriu",
     InputFamily::UpToThree},
    {63, "Фазовая плоскость", "Blocul Planul fazelor", InputFamily::Single},
    {64, "Звено с управляемым запаздыванием", "Element cu intirziere comandata",
     InputFamily::UpToThree},
    {65, "Блок обратной пропоциональности", "Blocul proportionalitatii inverse",
     InputFamily::Single},
    {66, "Идеальное реле", "Releu polarizat ideal", InputFamily::UpToThree},
    {67, "Ограничение", "Releu cu zona de saturatie", InputFamily::UpToThree},
    {68, "Ограничение и нечувствительность", "Releu cu limitare si zona de insensibilitate",
     InputFamily::UpToThree},
    {69, "Нечувствительность", "Releu cu zona de insensibilitate", InputFamily::UpToThree},
    {70, "Реле с зоной нечувствительности", "Releu polarizat cu zona de insensibilitate",
     InputFamily::UpToThree},
    {71, "Реле с гистерезисом", "Releu cu histerezis pur", InputFamily::UpToThree},
    {72, "Реле с гистерезисом и зоной нечувств.", "Releu polarizat real", InputFamily::UpToThree},
    {73, "Степенная функция", "Functia polinomiala", InputFamily::UpToThree},
    {74, "Асимметричный усилитель", "Amplificator asimetric", InputFamily::Single},
    {75, "Показательная функция", "Functia exponentiala", InputFamily::Single},
    {76, "Универсальный квантователь", "Cuantificator universal", InputFamily::Single},
    {77, "Двоичный квантователь", "Cuantificator binar", InputFamily::Single},
    {78, "Блок режимных параметров", "Blocul parametrilor de regim", InputFamily::Single},
    {79, "Квадратичная функция", "Functia patratica", InputFamily::UpToThree},
    {80, "Сигнум-реле", "Element de determinare a semnului", InputFamily::Single},
    {81, "Коммутатор", "Comutator", InputFamily::Single},
    {82, "Типовая структура 1 АСМЭ", "Structura tipica a SAMR-I", InputFamily::UpToThree},
    {83, "Типовая структура 2 АСМЭ", "Structura tipica a SAMR-II", InputFamily::UpToThree},
    {84, "Компаратор", "Comparator", InputFamily::UpToThree},
    {85, "Функция синус", "Functia sinus", InputFamily::Single},
    {86, "Функция косинус", "Functia cosinus", InputFamily::Single},
    {87, "Функция тангенс", "Functia tangenta", InputFamily::Single},
    {88, "Функция арктангенс", "Functia arctangenta", InputFamily::Single},
    {89, "Экспоненциальная функция", "Functia EXP X(t)", InputFamily::Single},
    {90, "Логарифмическая функция", "Functia LN X(t)", InputFamily::Single},
    {91, "Логический элемент НЕ", "Elementul logic NU", InputFamily::Single},
    {92, "Логический элемент 3И", "Elementul logic 3-SI", InputFamily::UpToThree},
    {93, "Логический элемент 3ИЛИ", "Elementul logic 3-SAU", InputFamily::UpToThree},
    {94, "Логический элемент 3И-НЕ", "Elementul logic 3-SI-NU", InputFamily::UpToThree},
    {95, "Логический элемент 3ИЛИ-НЕ", "Elementul logic 3-SAU-NU", InputFamily::UpToThree},
    {96, "Логический элемент Исключающее ИЛИ", "Elementul logic SAU exclusiv",
     InputFamily::UpToThree},
    {97, "Случайное двоичное воздействие", "Semnal binar aleator", InputFamily::Single},
    {98, "Ограничение слева", "Releu cu limitare la stinga", InputFamily::Single},
    {99, "Ограничение справа", "Releu cu limitare la dreapta", InputFamily::Single},
    {100, "Блок выбора максимума", "Blocul alegerii maximului", InputFamily::UpToThree},
    {101, "Блок выбора минимума", "Blocul alegerii minimului", InputFamily::UpToThree},
    {102, "Цифровой регулятор", "Regulator numeric", InputFamily::Single},
    {103, "Генератор гармонического сигнала", "Generator de semnal armonic", InputFamily::Single},
    {104, "Генератор гармонического сигнала", "Generator de semnal armonic", InputFamily::Single},
    {105, "Генератор прямоугольного импульса", "Generator de impuls dreptunghiular",
     InputFamily::Single},
    {106, "Генератор прямоугольных импульсов", "Generator de impulsuri dreptunghiulare",
     InputFamily::Single},
    {107, "Генератор треугольного импульса", "Generator de impuls triunghiular",
     InputFamily::Single},
    {108, "Генератор пилообразного сигнала", "Generator de semnal in dinte de ferestrau 1",
     InputFamily::Single},
    {109, "Генератор прямоугольного сигнала", "Generator de semnal dreptunghiular",
     InputFamily::Single},
    {110, "Генератор пилообразного сигнала", "Generator de semnal in dinte de ferestrau 2",
     InputFamily::Single},
    {111, "Генератор пилообразного сигнала", "Generator de semnal in dinte de ferestrau 3",
     InputFamily::Single},
    {112, "Генератор функции времени", "Generator de functie timp 1", InputFamily::Single},
    {113, "Генератор функции времени", "Generator de functie timp 2", InputFamily::Single},
    {114, "Генератор функции времени", "Generator de functie timp 3", InputFamily::Single},
    {115, "Генератор функции времени", "Generator de functie timp 4", InputFamily::Single},
    {116, "Генератор функции времени", "Generator de functie timp 5", InputFamily::Single},
    {117, "Генератор пилообразного сигнала", "Generator de semnal in dinte de ferestrau 4",
     InputFamily::Single},
    {118, "Генератор произвольного сигнала", "Generator de semnal arbitrar", InputFamily::Single},
    {119, "Ждущий генератор (одновибратор)", "Multivibrator monostabil", InputFamily::Single},
    {120, "Генератор функции времени", "Generator de functie timp 6", InputFamily::Single},
    {121, "Генератор функции времени", "Generator de functie timp 7", InputFamily::Single},
    {122, "Генератор функции времени", "Generator de functie timp 8", InputFamily::Single},
    {123, "Блок запоминания максимума", "Blocul memorizarii maximului", InputFamily::Single},
    {124, "Блок запоминания минимума", "Blocul memorizarii minimului", InputFamily::Single},
    {125, "Коммутатор - I", "Comutator - I", InputFamily::UpToThree},
    {126, "Коммутатор - II", "Comutator - II", InputFamily::UpToThree},
    {127, "Асинхронный RS-триггер", "RS-bistabil asincron", InputFamily::UpToThree},
    {128, "Асинхронный JK-триггер", "JK-bistabil asincron", InputFamily::UpToThree},
    {129, "T-триггер", "T-bistabil", InputFamily::Single},
    {130, "RS-триггер, синхронизируемый по уровню", "RS-bistabil sincronizat dupa nivel",
     InputFamily::UpToThree},
    {131, "JK-триггер, синхронизируемый по уровню", "JK-bistabil sincronizat dupa nivel",
     InputFamily::UpToThree},
    {132, "D-триггер, синхронизируемый по уровню", "D-bistabil sincronizat dupa nivel",
     InputFamily::UpToThree},
    {133, "RS-триггер, синхронизируемый по фронту", "RS-bistabil sincronizat dupa front",
     InputFamily::UpToThree},
    {134, "JK-триггер, синхронизируемый по фронту", "JK-bistabil sincronizat dupa front",
     InputFamily::UpToThree},
    {135, "D-триггер, синхронизируемый по фронту", "D-bistabil sincronizat dupa front",
     InputFamily::UpToThree},
    {136, "Селектор-мультиплексор (4 канала на 1) со стробированием",
     "Selector-multiplexor(4 canale in 1)", InputFamily::UpToSeven},
    {137, "Счетчик с произвольным коэффициентом счета",
     "Numarator cu coeficient arbitrar de numarare", InputFamily::Single},
    {138, "Фильтр низких частот I-порядка", "Filtru trece jos de ordinul I", InputFamily::Single},
    {139, "Фильтр низких частот II-порядка", "Filtru trece jos de ordinul II", InputFamily::Single},
    {140, "Фильтр высоких частот I-порядка", "Filtru trece sus de ordinul I", InputFamily::Single},
    {141, "Фильтр высоких частот II-порядка", "Filtru trece sus de ordinul II",
     InputFamily::Single},
    {142, "Полосно-пропускающий фильтр", "Filtru trece banda", InputFamily::Single},
    {143, "Заграждающий фильтр ", "Filtru retine banda", InputFamily::Single},
    {144, "COM-порт", "COM-port", InputFamily::Single},
    {145, "Стрелочный визуализотор", "", InputFamily::Single},
    {146, "Цифровой визуализотор", "", InputFamily::Single},
    {147, "Диодный визуализотор", "", InputFamily::UpToThree},
};

// The English names, by code from kFirstBlockCode; the English help pages head each block with
// its name.
constexpr const char* kEnglishBlockNames[] = {
    "Summing element",                                                // 17
    "Subtracting element (minus input from below)",                   // 18
    "Subtracting element (minus input from above)",                   // 19
    "Subtracting element (two minus inputs)",                         // 20
    "Multiplying element",                                            // 21
    "Aperiodic link (first-order lag)",                               // 22
    "Real differentiating link",                                      // 23
    "Integro-differentiating link (lead–lag)",                        // 24
    "PI regulator",                                                   // 25
    "Oscillatory link (second order)",                                // 26
    "Integrating link",                                               // 27
    "Arbitrary transfer-function link",                               // 28
    "Ideal differentiating link",                                     // 29
    "Amplifier",                                                      // 30
    "Transport delay link",                                           // 31
    "Inverter",                                                       // 32
    "Step signal",                                                    // 33
    "Harmonic signal",                                                // 34
    "Random signal",                                                  // 35
    "Delta function (unit impulse)",                                  // 36
    "Ramp signal",                                                    // 37
    "Absolute value",                                                 // 38
    "Pulse element (sampler)",                                        // 39
    "Pulse-amplitude modulator of special form",                      // 40
    "Pulse-amplitude modulator of the first kind",                    // 41
    "Pulse-amplitude modulator of the second kind",                   // 42
    "Parabola",                                                       // 43
    "Trigger (toggle on level crossing)",                             // 44
    "Backlash",                                                       // 45
    "Correction link",                                                // 46
    "Optimization block",                                             // 47
    "Analog-to-logic converter",                                      // 48
    "Universal inverter",                                             // 49
    "Controlled integrator (integrates while the control is not 0)",  // 50
    "Controlled integrator (integrates while the control is 0)",      // 51
    "Normally closed relay contact",                                  // 52
    "Normally open relay contact",                                    // 53
    "Additional-input selector 1",                                    // 54
    "Additional-input selector 2",                                    // 55
    "Additional-input selector 3",                                    // 56
    "Additional-input selector 4",                                    // 57
    "Additional-input selector 5",                                    // 58
    "Additional-input selector 6",                                    // 59
    "Frequency-characteristics block",                                // 60
    "X–Y plotter",                                                    // 61
    "Time-characteristics block (recorder)",                          // 62
    "Phase plane",                                                    // 63
    "Link with controlled delay",                                     // 64
    "Inverse proportionality (1/x)",                                  // 65
    "Ideal relay",                                                    // 66
    "Saturation (limiter)",                                           // 67
    "Saturation with dead zone",                                      // 68
    "Dead zone",                                                      // 69
    "Relay with dead zone",                                           // 70
    "Relay with hysteresis",                                          // 71
    "Relay with hysteresis and dead zone",                            // 72
    "Power function",                                                 // 73
    "Asymmetric amplifier",                                           // 74
    "Exponential function A^x",                                       // 75
    "Universal quantizer",                                            // 76
    "Binary quantizer",                                               // 77
    "Mode-parameter block (parameter schedule)",                      // 78
    "Quadratic function",                                             // 79
    "Signum relay",                                                   // 80
    "Commutator (square-wave switch)",                                // 81
    "Typical structure 1 (multiplier–integrator)",                    // 82
    "Typical structure 2 (multiplier–integrator)",                    // 83
    "Comparator",                                                     // 84
    "Sine function",                                                  // 85
    "Cosine function",                                                // 86
    "Tangent function",                                               // 87
    "Arctangent function",                                            // 88
    "Exponential function exp(kx)",                                   // 89
    "Logarithmic function",                                           // 90
    "Logic NOT",                                                      // 91
    "Logic AND (3 inputs)",                                           // 92
    "Logic OR (3 inputs)",                                            // 93
    "Logic NAND (3 inputs)",                                          // 94
    "Logic NOR (3 inputs)",                                           // 95
    "Logic exclusive OR",                                             // 96
    "Random binary signal",                                           // 97
    "Left-side limiter",                                              // 98
    "Right-side limiter",                                             // 99
    "Maximum selector",                                               // 100
    "Minimum selector",                                               // 101
    "Digital PID regulator",                                          // 102
    "Harmonic generator with amplitude control",                      // 103
    "Harmonic generator with frequency control",                      // 104
    "Rectangular pulse generator",                                    // 105
    "Rectangular pulse train generator",                              // 106
    "Triangular pulse generator",                                     // 107
    "Sawtooth generator 1",                                           // 108
    "Square-wave generator",                                          // 109
    "Sawtooth generator 2 (alternating sign)",                        // 110
    "Sawtooth generator 3 (every other period)",                      // 111
    "Time-function generator 1: a^t",                                 // 112
    "Time-function generator 2: t^a",                                 // 113
    "Time-function generator 3: exp(−t²)",                            // 114
    "Time-function generator 4: t·exp(−t)",                           // 115
    "Time-function generator 5: A·t²·exp(−kt)",                       // 116
    "Sawtooth generator 4 (alternating rise time)",                   // 117
    "Arbitrary (polynomial) signal generator",                        // 118
    "One-shot (monostable multivibrator)",                            // 119
    "Time-function generator 6: ln(A·t)",                             // 120
    "Time-function generator 7: lg(A·t)",                             // 121
    "Time-function generator 8: exp(k·t)",                            // 122
    "Maximum memory",                                                 // 123
    "Minimum memory",                                                 // 124
    "Commutator I",                                                   // 125
    "Commutator II",                                                  // 126
    "Asynchronous RS flip-flop",                                      // 127
    "Asynchronous JK flip-flop",                                      // 128
    "T flip-flop",                                                    // 129
    "Level-clocked RS flip-flop",                                     // 130
    "Level-clocked JK flip-flop",                                     // 131
    "Level-clocked D flip-flop",                                      // 132
    "Edge-clocked RS flip-flop",                                      // 133
    "Edge-clocked JK flip-flop",                                      // 134
    "Edge-clocked D flip-flop",                                       // 135
    "Multiplexer 4 to 1 with strobe",                                 // 136
    "Counter with arbitrary modulus",                                 // 137
    "Low-pass filter, first order",                                   // 138
    "Low-pass filter, second order",                                  // 139
    "High-pass filter, first order",                                  // 140
    "High-pass filter, second order",                                 // 141
    "Band-pass filter",                                               // 142
    "Band-stop filter",                                               // 143
    "COM port",                                                       // 144
    "Pointer indicator",                                              // 145
    "Digital indicator",                                              // 146
    "LED indicator",                                                  // 147
};
static_assert(std::size(kEnglishBlockNames) == kLastBlockCode - kFirstBlockCode + 1,
              "one English name per block code");

constexpr bool EveryCodeInOrder() {
  if (std::size(kBlocks) != kLastBlockCode - kFirstBlockCode + 1) return false;
  for (size_t i = 0; i < std::size(kBlocks); ++i)
    if (kBlocks[i].code != kFirstBlockCode + static_cast<int>(i)) return false;
  return true;
}
static_assert(EveryCodeInOrder(), "one entry per block code, in code order");

const Entry* Find(int code) {
  if (code < kFirstBlockCode || code > kLastBlockCode) return nullptr;
  return &kBlocks[code - kFirstBlockCode];
}

}  // namespace

std::string BlockName(int code, BlockNameLanguage language) {
  if (code == 0 || IsConnector(code)) {
    switch (language) {
      case BlockNameLanguage::English:
        return kElementNamesEnglish[code];
      case BlockNameLanguage::Romanian:
        return kElementNamesRomanian[code];
      default:
        return kElementNamesRussian[code];
    }
  }
  const Entry* entry = Find(code);
  if (!entry) return "";
  switch (language) {
    case BlockNameLanguage::English:
      return kEnglishBlockNames[code - kFirstBlockCode];
    case BlockNameLanguage::Romanian:
      return entry->romanian;
    default:
      return entry->russian;
  }
}

InputFamily InputFamilyOf(int code) {
  const Entry* entry = Find(code);
  return entry ? entry->family : InputFamily::Single;
}

}  // namespace veltan
