/*
 * Checks the catalogue of block names and the input-family table. BlockName is tested in Russian,
 * Romanian and English: against sample values, against which codes may lack a name, and against
 * the headings of the English help page. InputFamilyOf is compared with a per-code listing, and
 * that listing is checked against a separate list of the single-input codes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "scheme/BlockObject.h"
#include "scheme/Catalogue.h"

namespace veltan {
namespace {

using Lang = BlockNameLanguage;

TEST(CatalogueTest, NamesOfElementsAndSampleBlocks) {
  struct Case {
    int code;
    const char* russian;
    const char* romanian;
  } cases[] = {
      {0, "", ""},
      {1, "Стрелка вправо", "Sageata dreapta"},
      {2, "Стрелка влево", "Sageata stinga"},
      {3, "Cтрелка вверх", "Sageata sus"},  // Latin C
      {4, "Cтрелка вниз", "Sageata jos"},   // Latin C
      {5, "Элемент соединения", "Element de legatura"},
      {15, "Элемент соединения", "Element de legatura"},
      {16, "", ""},
      {17, "Блок суммирования", "Blocul sumarii"},
      {18, "Блок вычитания", "Blocul scadere"},
      {20, "Блок вычитания", "Blocul scadere"},
      {21, "Блок перемножения", "Blocul inmultire"},
      {22, "Апериодическое звено", "Element aperiodic"},
      {28, "Произвольное звено", "Element dinamic al utilizatorului"},
      {46, "Звено коррекции", "Blocul corectie"},
      {60, "Блок частотных характеристик", "Blocul caracteristicilor in frecventa"},
      {62, "Блок временных характеристик", "Blocul vizualizarii Procesului tranzitoriu"},
      {65, "Блок обратной пропоциональности", "Blocul proportionalitatii inverse"},
      {66, "Идеальное реле", "Releu polarizat ideal"},
      {72, "Реле с гистерезисом и зоной нечувств.", "Releu polarizat real"},
      {102, "Цифровой регулятор", "Regulator numeric"},
      {111, "Генератор пилообразного сигнала", "Generator de semnal in dinte de ferestrau 3"},
      {122, "Генератор функции времени", "Generator de functie timp 8"},
      {136, "Селектор-мультиплексор (4 канала на 1) со стробированием",
       "Selector-multiplexor(4 canale in 1)"},
      {143, "Заграждающий фильтр ", "Filtru retine banda"},  // trailing blank kept
      {144, "COM-порт", "COM-port"},
      {147, "Диодный визуализотор", ""},
      {148, "", ""},
      {255, "", ""},
      {-1, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlockName(c.code, Lang::Russian), c.russian) << c.code;
    EXPECT_EQ(BlockName(c.code, Lang::Romanian), c.romanian) << c.code;
  }
  // Code 3 is used because its Russian name begins with a Latin C, while the Romanian ("Sageata
  // sus") and English ("Arrow up") names do not. The first character therefore shows which
  // language the default is.
  EXPECT_EQ(BlockName(3).substr(0, 1), "C") << "the default is the Russian list";
}

TEST(CatalogueTest, EveryBlockHasARussianNameAndOnlySixLackARomanianOne) {
  // These six are the only block codes with an empty Romanian name, and every other block code
  // must have one.
  const std::set<int> withoutRomanian{40, 42, 61, 145, 146, 147};
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code) {
    EXPECT_FALSE(BlockName(code, Lang::Russian).empty()) << code;
    EXPECT_EQ(BlockName(code, Lang::Romanian).empty(), withoutRomanian.count(code) == 1) << code;
  }
}

TEST(CatalogueTest, EveryElementHasAnEnglishNameOfItsOwn) {
  const struct {
    int code;
    const char* english;
  } samples[] = {{1, "Arrow right"},
                 {3, "Arrow up"},
                 {5, "Connecting line"},
                 {17, "Summing element"},
                 {22, "Aperiodic link (first-order lag)"},
                 {62, "Time-characteristics block (recorder)"},
                 {147, "LED indicator"},
                 {0, ""},
                 {148, ""}};
  for (const auto& sample : samples)
    EXPECT_EQ(BlockName(sample.code, Lang::English), sample.english) << sample.code;
  // The loop starts at 1 so that the line and arrow elements are checked as well as the blocks; 16
  // is skipped because it has no element.
  for (int code = 1; code <= kLastBlockCode; ++code) {
    if (code == 16) continue;  // no element
    const std::string english = BlockName(code, Lang::English);
    EXPECT_FALSE(english.empty()) << code;
    // No Russian name slipped into the English list: no Cyrillic letter (UTF-8 lead bytes
    // 0xD0..0xD3).
    for (const unsigned char c : english)
      EXPECT_FALSE(c >= 0xD0 && c <= 0xD3) << code << " " << english;
  }
}

// The English help heads each block's page with the name the interface shows.
TEST(CatalogueTest, TheEnglishHelpNamesEachBlockAsTheInterfaceDoes) {
  // The page is read whole and in binary, so the UTF-8 dash in each heading is compared byte for
  // byte.
  std::ifstream in(std::string(VELTAN_DATA_DIR) + "/help/en/blocks.html", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code) {
    // For code 22 the text searched for is id="code22">22 — Aperiodic link (first-order lag)</h3>,
    // so any help heading that differs from BlockName fails.
    const std::string heading = "id=\"code" + std::to_string(code) + "\">" + std::to_string(code) +
                                " \u2014 " + BlockName(code, Lang::English) + "</h3>";
    EXPECT_NE(page.find(heading), std::string::npos) << heading;
  }
}

// The LinkInputs family of every block code.
InputFamily ExpectedFamily(int code) {
  // The checks run in order, so 18, 19, 20 and 136 are settled before the range lists are tried.
  // Any code in none of the lists falls through to Single.
  auto in = [code](int first, int last) { return code >= first && code <= last; };
  if (code == 18 || code == 19) return InputFamily::MinusFirst;
  if (code == 20) return InputFamily::PlusFirst;
  if (code == 136) return InputFamily::UpToSeven;
  if (code == 17 || code == 21 || in(50, 53) || code == 61 || code == 62 || code == 64 ||
      in(66, 73) || code == 79 || in(82, 84) || in(92, 96) || code == 100 || code == 101 ||
      in(125, 128) || in(130, 135) || code == 147)
    return InputFamily::UpToThree;
  return InputFamily::Single;
}

// This lists the Single codes separately as ranges, so a code left out of ExpectedFamily's lists
// is caught instead of quietly becoming Single.
bool ListedAsSingle(int code) {
  auto in = [code](int first, int last) { return code >= first && code <= last; };
  return in(22, 49) || in(54, 60) || code == 63 || code == 65 || in(74, 78) || code == 80 ||
         code == 81 || in(85, 91) || in(97, 99) || in(102, 124) || code == 129 || in(137, 146);
}

TEST(CatalogueTest, InputFamilyOfEveryBlockCode) {
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code) {
    EXPECT_EQ(InputFamilyOf(code), ExpectedFamily(code)) << code;
    // The two ways of listing the families agree: a code is single-input exactly when listed so.
    EXPECT_EQ(ExpectedFamily(code) == InputFamily::Single, ListedAsSingle(code)) << code;
  }
}

}  // namespace
}  // namespace veltan
