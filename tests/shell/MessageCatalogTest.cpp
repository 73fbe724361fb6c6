#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/MessageCatalog.h"
#include "shell/MessageTexts.h"

namespace veltan {
namespace {

TEST(MessageCatalogTest, MessagesInEachInterfaceLanguage) {
  const struct {
    const char* text;
    Language language;
    const char* shown;
  } cases[] = {
      // Russian shows the system's own texts exactly, whatever their language.
      {" Внимание! Ошибка в схеме ", Language::Russian, " Внимание! Ошибка в схеме "},
      {"Process is not stable", Language::Russian, "Process is not stable"},
      {" Внимание! Ошибка в схеме ", Language::English, " Attention! Error in the scheme "},
      {" Внимание! Ошибка в схеме ", Language::Romanian, " Atenție! Eroare în schemă "},
      {"Сохранен.", Language::English, "Saved."},
      {"Process is not stable", Language::English, "Process is not stable"},
      {"Process is not stable", Language::Romanian, "Procesul nu este stabil"},
      {"Процесс прерван пользователем", Language::English,
       "The process was interrupted by the user"},
      // Variable parts are kept; a part that is a message itself is translated too.
      {"Ошибка при попытке открыть файл /tmp/a b.shm. Попробуйте снова. Возможно файл поврежден.",
       Language::English,
       "Error while opening the file /tmp/a b.shm. Try again. The file may be damaged."},
      {"cannot read /x/y.shm, try again.", Language::Romanian,
       "nu se poate citi /x/y.shm, încercați din nou."},
      // A Russian block name inside a message takes the interface's list.
      {"Файл s.shm не открыт: блок с кодом 22 (Апериодическое звено) пока не поддерживается.",
       Language::English,
       "The file s.shm was not opened: the block with code 22 (Aperiodic link (first-order lag)) "
       "is not "
       "supported yet."},
      {"Файл s.shm не открыт: блок с кодом 22 (Апериодическое звено) пока не поддерживается.",
       Language::Romanian,
       "Fișierul s.shm nu a fost deschis: blocul cu codul 22 (Element aperiodic) nu este încă "
       "suportat."},
      // Texts the table does not know are shown as they are.
      {"Some new message", Language::English, "Some new message"},
      {"", Language::Romanian, ""},
      {"%1, try again.", Language::Romanian, "%1, încercați din nou."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TranslateMessage(c.text, c.language), c.shown)
        << c.text << " in language " << static_cast<int>(c.language);
}

// Texts of the analysis, synthesis, tuning and optimization engines, as the three interfaces
// show them; numbers and names in a text are kept. A null Russian form: the Russian interface
// shows the system's own text unchanged.
TEST(MessageCatalogTest, EngineTextsInEachInterfaceLanguage) {
  const struct {
    const char* text;
    const char* english;
    const char* romanian;
    const char* russian = nullptr;
  } cases[] = {
      // Linear analysis.
      {"Главная ОС должна быть разомкнута. Продолжить?",
       "The main feedback loop must be open. Continue?",
       "Bucla principală de reacție trebuie să fie deschisă. Continuați?"},
      {"Sistem is unstable", "System is unstable", "Sistemul este instabil"},
      {"Number of right roots:2", "Number of right roots:2",
       "Numărul de rădăcini din semiplanul drept:2"},
      {"Found 3 of 5 roots", "Found 3 of 5 roots", "S-au găsit 3 din 5 rădăcini",
       "Найдено корней: 3 из 5"},
      {"      Error coefficients :     ", "      Error coefficients :     ",
       "      Coeficienții de eroare :     "},
      // Nonlinear analysis.
      {"Где нелинейный блок ?", "Where is the nonlinear block ?", "Unde este blocul neliniar ?"},
      {" System not stabil ", " System not stable ", " Sistemul nu este stabil "},
      // The numbers of a result say what they are; Russian keeps the system's text.
      {"W =  1.7321E+00,A =  3.1831E-01",
       "Self-oscillation: frequency ω =  1.7321E+00 rad/s, amplitude A =  3.1831E-01",
       "Autooscilație: frecvența ω =  1.7321E+00 rad/s, amplitudinea A =  3.1831E-01",
       "W =  1.7321E+00,A =  3.1831E-01"},
      {"Kkrit =  6.63000E+00", "Critical gain by the Popov criterion: Kkrit =  6.63000E+00",
       "Amplificarea critică după criteriul Popov: Kkrit =  6.63000E+00", "Kkrit =  6.63000E+00"},
      {"Kkrit = infinity", "Kkrit = infinity", "Kkrit = infinit", "Kkrit = бесконечность"},
      {"Nedopustimyi block : 4\nBlock 6 is not a linear link: the loop of block 4 may hold no "
       "other nonlinear block",
       "Inadmissible block : 4 (a nonlinear block in a linear composition: a transfer function is "
       "composed of linear blocks only)\nBlock 6 is not a linear link: the loop of block 4 may "
       "hold no "
       "other nonlinear block",
       "Bloc inadmisibil : 4 (un bloc neliniar într-o compunere liniară: o funcție de transfer se "
       "compune numai din blocuri liniare)\nBlocul 6 nu este o verigă liniară: bucla blocului 4 nu "
       "poate conține "
       "alt bloc neliniar",
       "Nedopustimyi block : 4\nБлок 6 не является линейным звеном: контур блока 4 не может "
       "содержать другой нелинейный блок"},
      // Synthesis and tuning.
      {"Результат настройки п-регулятора", "Result of the P-regulator tuning",
       "Rezultatul acordării regulatorului P"},
      {"Кр= 1.2500E+00", "Kr= 1.2500E+00", "Kr= 1.2500E+00"},
      {"Я думаю !!! Iteration", "Computing... Iteration", "Se calculează... Iterația"},
      {"The coefficient of s is 0: the tuning rule cannot be applied (RG2)",
       "The coefficient of s is 0: the tuning rule cannot be applied (RG2)",
       "Coeficientul lui s este 0: regula de acordare nu poate fi aplicată (RG2)",
       "Коэффициент при s равен 0: правило настройки неприменимо (RG2)"},
      // Optimization.
      {" Какой параметр? ", " Which parameter? ", " Care parametru? "},
      {"3 of 40 trials failed: the loop is not stable (3)",
       "3 of 40 trials failed: the loop is not stable (3)",
       "3 din 40 încercări au eșuat: bucla nu este stabilă (3)",
       "Неудачных проб — 3 из 40: замкнутая система неустойчива (3)"},
      {"5 of 40 trials failed: the loop is not stable (3); the criterion not above Limitation (2)",
       "5 of 40 trials failed: the loop is not stable (3); the criterion not above Limitation (2)",
       "5 din 40 încercări au eșuat: bucla nu este stabilă (3); criteriul nu depășește Limitation "
       "(2)",
       "Неудачных проб — 5 из 40: замкнутая система неустойчива (3); критерий не выше значения "
       "«Ограничение» (2)"},
      {" Optimization is finished ", " Optimization is finished ", " Optimizarea s-a încheiat "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslateMessage(c.text, Language::English), c.english) << c.text;
    EXPECT_EQ(TranslateMessage(c.text, Language::Romanian), c.romanian) << c.text;
    EXPECT_EQ(TranslateMessage(c.text, Language::Russian), c.russian ? c.russian : c.text);
  }
}

// The explanations the developers wrote in English alone are shown in Russian in the Russian
// interface, with their filled-in parts (which may be such explanations themselves) in Russian
// too; a system's own text around such a part stays as it is.
TEST(MessageCatalogTest, DevelopersEnglishTextsInRussian) {
  const struct {
    const char* text;
    const char* russian;
  } cases[] = {
      {"No trial gave a criterion: the parameters keep their values",
       "Ни одна проба не дала значения критерия: параметры сохраняют прежние значения"},
      {"No gain gives a stable closed loop within the oscillation index",
       "Ни при каком коэффициенте усиления замкнутая система не устойчива с заданным показателем "
       "колебательности"},
      {"The scheme has no optimization block (code 47)", "В схеме нет блока оптимизации (код 47)"},
      {"Cannot write /tmp/w s.txt", "Не удаётся записать /tmp/w s.txt"},
      {"Cannot write /tmp/w.txt: the transfer function is absent",
       "Не удаётся записать /tmp/w.txt: передаточная функция отсутствует"},
      {"The degree of D(s) is 12; the criteria take at most 10",
       "Степень D(s) равна 12; критерии допускают не более 10"},
      {"Kr is not limited by M: the characteristic keeps out of every M-circle",
       "Kr не ограничен по M: характеристика не заходит ни в одну M-окружность"},
      // A part that is an explanation itself.
      {"User Criterion: Assignment is not allowed at position 3",
       "Критерий пользователя: Присваивание в позиции 3 недопустимо"},
      {"Undo snapshot not saved: cannot write /tmp/~VelTmp1.tmp",
       "Копия для отмены не сохранена: не удаётся записать /tmp/~VelTmp1.tmp"},
      // A block name keeps the Russian list.
      {"block code 22 (Апериодическое звено) is not supported yet",
       "код блока 22 (Апериодическое звено) пока не поддерживается"},
      // The system's own text keeps its words; only the filled-in explanation changes.
      {"cannot read /x/y.shm, try again.", "не удаётся прочитать /x/y.shm, try again."},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateMessage(c.text, Language::Russian), c.russian);
}

// The system's own texts, Russian or English, are shown in the Russian interface exactly as the
// engine writes them, blanks and numbers included.
TEST(MessageCatalogTest, SystemsOwnTextsStayUnchangedInRussian) {
  for (const char* text : {" Optimization is finished ",
                           "Sistem is stable",
                           " Sistem is unstable",
                           "Process is not stable",
                           "Not ensure precision ",
                           "Nedopustimyi block : 7",
                           "Solve in Run Regime only !",
                           "File read error",
                           "Not enough memory",
                           " Not enough memory",
                           "Next :  N 1 =   1.00000",
                           "Number of right roots:2",
                           " System not stabil ",
                           "Error!!! Please insert M>1,01",
                           "No Error",
                           " Внимание! Ошибка в схеме ",
                           "Hет места",
                           "Кр= 1.2500E+00",
                           "Я думаю !!! Iteration",
                           "Процесс прерван пользователем"})
    EXPECT_EQ(TranslateMessage(text, Language::Russian), text);
}

// The marks ("%1".."%9") of a text, each as often as it stands there.
std::multiset<char> Marks(const std::string& text) {
  std::multiset<char> marks;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') marks.insert(text[++i]);
  return marks;
}

// Every form of the table keeps the variable parts and the edge blanks of its text, and the
// Romanian forms use the comma-below letters, never the cedilla or tilde look-alikes. Only a text
// that is English already has a Russian form.
TEST(MessageCatalogTest, EveryFormKeepsMarksBlanksAndRomanianLetters) {
  std::set<std::string> seen;
  for (const MessageText& message : MessageTexts()) {
    const std::string text = message.text;
    EXPECT_TRUE(seen.insert(text).second) << "listed twice: " << text;
    ASSERT_NE(message.romanian, nullptr) << text;
    if (message.russian) {
      EXPECT_EQ(message.english, nullptr) << "a Russian form of a non-English text: " << text;
    }
    for (const char* form : {message.english, message.romanian, message.russian}) {
      if (!form) continue;
      const std::string shown = form;
      EXPECT_EQ(Marks(shown), Marks(text)) << text << " -> " << shown;
      if (text.front() == ' ') {
        EXPECT_EQ(shown.front(), ' ') << text << " -> " << shown;
      }
      if (text.back() == ' ') {
        EXPECT_EQ(shown.back(), ' ') << text << " -> " << shown;
      }
    }
    const std::string romanian = message.romanian;
    for (const char* wrong : {"ş", "ţ", "Ş", "Ţ", "ã"})
      EXPECT_EQ(romanian.find(wrong), std::string::npos) << wrong << " in " << romanian;
  }
}

TEST(MessageCatalogTest, LanguageCodes) {
  Language language = Language::Russian;
  EXPECT_TRUE(LanguageFromCode("EN", language));
  EXPECT_EQ(language, Language::English);
  EXPECT_TRUE(LanguageFromCode("ro", language));
  EXPECT_EQ(language, Language::Romanian);
  EXPECT_TRUE(LanguageFromCode("ru", language));
  EXPECT_EQ(language, Language::Russian);
  for (const char* bad : {"", "de", "english", "r"}) EXPECT_FALSE(LanguageFromCode(bad, language));
}

}  // namespace
}  // namespace veltan
