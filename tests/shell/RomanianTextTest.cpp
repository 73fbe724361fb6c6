/*
 * Tests WithRomanianDiacritics, which rewrites only whole known words of plain Romanian text into
 * their spellings with diacritics. It also tests ShownBlockName, which applies that rewriting only
 * to Romanian block names and otherwise returns BlockName's text unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/RomanianText.h"

namespace veltan {
namespace {

TEST(RomanianText, WritesTheDiacriticsOfWholeWordsOnly) {
  struct Case {
    const char* plain;
    const char* written;
  };
  for (const Case& c : {
           Case{"Sageata stinga", "Săgeată stânga"},
           Case{"Element de legatura", "Element de legătură"},
           Case{"Blocul caracteristicilor in frecventa", "Blocul caracteristicilor în frecvență"},
           Case{"Elementul logic 3-SI-NU", "Elementul logic 3-ȘI-NU"},
           Case{"Selector-multiplexor(4 canale in 1)", "Selector-multiplexor(4 canale în 1)"},
           // Words that only begin like a known one, and words already written, stay.
           Case{"intrarea sinus", "intrarea sinus"},
           Case{"Funcția tangentă", "Funcția tangentă"},
           Case{"", ""},
       })
    EXPECT_EQ(WithRomanianDiacritics(c.plain), c.written) << c.plain;
}

TEST(RomanianText, OnlyRomanianBlockNamesChange) {
  // Code 1 gains its diacritics in Romanian, while the English name and the default Russian name
  // come back exactly as BlockName gives them.
  EXPECT_EQ(ShownBlockName(1, BlockNameLanguage::Romanian), "Săgeată dreapta");
  EXPECT_EQ(ShownBlockName(1, BlockNameLanguage::English),
            BlockName(1, BlockNameLanguage::English));
  EXPECT_EQ(ShownBlockName(22, BlockNameLanguage::Russian), BlockName(22));
  // Every Romanian block name stays a name (no word lost or merged).
  for (int code = 17; code <= 147; ++code) {
    const std::string plain = BlockName(code, BlockNameLanguage::Romanian);
    const std::string shown = ShownBlockName(code, BlockNameLanguage::Romanian);
    // Spaces are compared rather than lengths, because each letter with a diacritic takes more
    // bytes in UTF-8 than the plain letter it replaces.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), ' '),
              std::count(shown.begin(), shown.end(), ' '))
        << code;
  }
}

}  // namespace
}  // namespace veltan
