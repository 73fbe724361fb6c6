// Every block code against its descriptor: what the factory makes, the names, the sets the
// compiler and the composition read, the picture, the help anchor and the named parameters.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "platform/scripted/RecordingCanvas.h"
#include "blocks/BlockFactory.h"
#include "scheme/Catalogue.h"
#include "scheme/CellCodes.h"
#include "shell/ElementPictures.h"

namespace veltan {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A value other than `current` that the parameter's rule admits, or `current` itself.
Extended AnotherValue(const NamedParameter& p) {
  for (Extended candidate : {p.value + 1, p.value * 2, p.value - 1, p.value / 2})
    if (candidate != p.value && p.rule.Breach(candidate).empty()) return candidate;
  return p.value;
}

TEST(BlockDescriptorsTest, EveryCodeAgreesWithItsDescriptor) {
  const auto descriptors = BlockDescriptors();
  ASSERT_EQ(descriptors.size(), static_cast<size_t>(kLastBlockCode - kFirstBlockCode + 1));
  const std::set<int> withoutRomanian{40, 42, 61, 145, 146, 147};
  std::string helpPages[3];
  int page = 0;
  for (const char* language : {"ru", "en", "ro"})
    helpPages[page++] =
        ReadFile(std::string(VELTAN_DATA_DIR) + "/help/" + language + "/blocks.html");
  RunContext run;  // the default step, constant
  RunContext variable = run;
  variable.variableStep = true;

  for (const BlockDescriptor& d : descriptors) {
    SCOPED_TRACE("code " + std::to_string(d.code));
    ASSERT_EQ(DescribeBlock(d.code), &d);
    auto block = CreateBlock(d.code);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Code, d.code);
    EXPECT_EQ(block->TypeCode(), d.typeCode);

    // Names: Russian and English for every block; Romanian but for six.
    EXPECT_FALSE(std::string(d.russian).empty());
    EXPECT_FALSE(std::string(d.english).empty());
    EXPECT_EQ(std::string(d.romanian).empty(), withoutRomanian.count(d.code) == 1);
    EXPECT_EQ(BlockName(d.code, BlockNameLanguage::Russian), d.russian);
    EXPECT_EQ(BlockName(d.code, BlockNameLanguage::English), d.english);
    EXPECT_EQ(BlockName(d.code, BlockNameLanguage::Romanian), d.romanian);
    EXPECT_EQ(InputFamilyOf(d.code), d.family);
    EXPECT_EQ(IsComposable(d.code), d.composable);
    EXPECT_EQ(IsConstantStepCode(d.code), d.constantStep);

    // A block that cannot take the variable step must force the constant one; none refuses the
    // default run with its defaults.
    EXPECT_EQ(block->RunRefusal(run), "");
    if (!block->RunRefusal(variable).empty()) {
      EXPECT_TRUE(d.constantStep);
    }

    // The picture: a one-cell element is drawn by the painter; every block of 3 x 3 cells has a
    // drawing inside its frame.
    EXPECT_EQ(d.picture == BlockPicture::OneCell, IsOneCellElement(d.code));
    if (IsLargeBlock(d.code)) {
      RecordingCanvas canvas;
      DrawBlockPicture(canvas, d.code, 0, 0, Color{}, Color{});
      EXPECT_GT(canvas.calls.size(), 5u) << "the frame alone";
    }

    // The help anchor is on the blocks page in every language.
    EXPECT_EQ(BlockHelpAnchor(d.code), d.helpAnchor);
    for (const std::string& help : helpPages)
      EXPECT_NE(help.find("id=\"" + std::string(d.helpAnchor) + "\""), std::string::npos);

    // Declared defaults keep their rules.
    for (const ParameterDeclaration& declared : DeclaredParameters(d.code))
      EXPECT_EQ(declared.rule.Breach(declared.defaultValue), "") << declared.name;

    // The named parameters are the table's rows for the block, in order, and each keeps its
    // rule at its default.
    ParameterTable table;
    table.rows.push_back({});
    block->ListParameters(table);
    const auto named = block->NamedParameters();
    ASSERT_EQ(table.rows.size(), named.size());
    for (size_t i = 0; i < named.size(); ++i) {
      EXPECT_EQ(table.rows[i].parameter, named[i].name);
      EXPECT_EQ(named[i].rule.Breach(named[i].value), "") << named[i].name;
    }

    // Set and read back by name; every change is counted.
    for (size_t i = 0; i < named.size(); ++i) {
      const NamedParameter p = block->NamedParameters().at(i);
      const Extended value = AnotherValue(p);
      const auto changes = block->ParameterChanges();
      try {
        SetParameter(*block, p.name, value, run);
      } catch (const ParameterError& refused) {
        // The block's own refusal of the other value: the value stays.
        EXPECT_EQ(GetParameter(*block, p.name), p.value) << refused.what();
        EXPECT_EQ(block->ParameterChanges(), changes);
        continue;
      }
      EXPECT_EQ(GetParameter(*block, p.name), Extended(Real48(value))) << p.name;
      EXPECT_EQ(block->ParameterChanges(), changes + 1);
    }
  }
}

TEST(BlockDescriptorsTest, CodesOutsideTheBlocksHaveNoDescriptor) {
  for (int code : {-1, 0, 1, 16, kLastBlockCode + 1, 255}) {
    EXPECT_EQ(DescribeBlock(code), nullptr) << code;
    EXPECT_EQ(CreateBlock(code), nullptr) << code;
  }
  EXPECT_EQ(BlockHelpAnchor(5), "code5");
  EXPECT_EQ(BlockHelpAnchor(kLastBlockCode + 1), "");
}

// The setter checks the rule, then the block's own refusal, and leaves a refused block as it was.
TEST(BlockDescriptorsTest, SetterRefusesWithTheBlocksMessage) {
  struct Case {
    int code;
    const char* name;
    Extended value;
    const char* message;  // empty: accepted
  } cases[] = {
      {22, "K", 2.5L, ""},
      {22, "Q", 1, "Block 0 (Апериодическое звено) has no parameter Q (it has K, T, Nu)"},
      {22, "K", std::numeric_limits<double>::infinity(),
       "Block 0 (Апериодическое звено): K must be a finite number"},
      {31, "T", -1, "Block 0 (Звено запаздывания): T must be 0 or more"},
      {76, "Step OY", 0, "Block 0 (Универсальный квантователь): Step OY must be greater than 0"},
      {28, "m", 2.5L, "Block 0 (Произвольное звено): m must be a whole number"},
      {45, "a", 0, "Block 0 (Люфт): a must not be 0"},
      {28, "m", 300, "Block 0 (Произвольное звено): m must be from 0 to 255"},
      {22, "K", -1e300L,
       "Block 0 (Апериодическое звено): K = -1E+300 is beyond the range a parameter holds (1.7E+38 "
       "in size)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.name);
    auto block = CreateBlock(c.code);
    const auto before = block->NamedParameters();
    if (std::string(c.message).empty()) {
      SetParameter(*block, c.name, c.value);
      EXPECT_EQ(GetParameter(*block, c.name), c.value);
      continue;
    }
    try {
      SetParameter(*block, c.name, c.value);
      ADD_FAILURE() << "accepted";
    } catch (const ParameterError& refused) {
      EXPECT_EQ(std::string(refused.what()), c.message);
    }
    const auto after = block->NamedParameters();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].value, before[i].value);
    EXPECT_EQ(block->ParameterChanges(), 0u);
  }
}

// A refusal that depends on the step undoes every value the set touched: a transfer function whose
// denominator degree is lowered to a zero polynomial keeps its old degree and coefficients.
TEST(BlockDescriptorsTest, RefusedDegreeKeepsTheCoefficients) {
  auto block = CreateBlock(28);
  SetParameter(*block, "n", 2);
  SetParameter(*block, "b2", 3);
  SetParameter(*block, "b0", 0);
  EXPECT_THROW(SetParameter(*block, "n", 1), ParameterError);
  EXPECT_EQ(GetParameter(*block, "n"), 2);
  EXPECT_EQ(GetParameter(*block, "b2"), 3);
  EXPECT_THROW(GetParameter(*block, "b3"), ParameterError);
}

}  // namespace
}  // namespace veltan
