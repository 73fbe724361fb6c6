/*
 * Checks the block factory and the shared BlockObject behaviour. It covers which codes CreateBlock
 * builds and how a new block starts out, the type code a block reports, and the unity-gain
 * fallback of a type that overrides nothing. It also checks the saving, loading and listing of
 * declared parameters, and how LinkInputs fills the seven input slots from a connection matrix.
 * The LinkInputs fixture makes eight source blocks and one block under test, numbered 1 to 9, and
 * finds them through a vector indexed by number minus one.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "blocks/PendingBlocks.h"
#include "blocks/BlockFactory.h"
#include "scheme/BlockObject.h"
#include "scheme/Catalogue.h"

namespace veltan {
namespace {

TEST(BlockFactoryTest, CreatesEveryBlockCodeAndNothingElse) {
  // Each of these codes, including negatives and values past a byte, must give no block and no
  // built model.
  for (int code : {-1, 0, 1, 5, 16, 148, 255, 256}) {
    EXPECT_EQ(CreateBlock(code), nullptr) << code;
    EXPECT_FALSE(IsBlockModelBuilt(code)) << code;
  }
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code) {
    const auto block = CreateBlock(code);
    ASSERT_NE(block, nullptr) << code;
    EXPECT_EQ(block->Code, code);
    EXPECT_EQ(block->Output.ToDouble(), 0.0);
    EXPECT_EQ(block->Number, 0);
    // Nothing is linked until LinkInputs runs, so every one of the seven pointer slots starts
    // null.
    for (const BlockObject* input : block->Inputs) EXPECT_EQ(input, nullptr) << code;
    // SetDefaults ran: every declared parameter holds its default and name, unmarked.
    const auto specs = block->ParameterDeclarations();
    ASSERT_EQ(block->Parameters().size(), specs.size()) << code;
    for (size_t i = 0; i < specs.size(); ++i) {
      // The default goes through Real48 before the comparison, so both sides carry the same
      // rounding as the stored parameter.
      EXPECT_EQ(block->Parameters()[i].value.ToDouble(), Real48(specs[i].defaultValue).ToDouble());
      EXPECT_EQ(block->Parameters()[i].name, specs[i].name);
      EXPECT_EQ(block->Parameters()[i].mark, 0);
    }
  }
}

TEST(BlockFactoryTest, TheTypeReportsItsCodeAndTheCorrectionLinkReportsTheArbitraryOnes) {
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code)
    EXPECT_EQ(CreateBlock(code)->TypeCode(), code == 46 ? 28 : code) << code;
  EXPECT_EQ(CreateBlock(46)->Code, 46) << "the field keeps the placed code";
}

TEST(BlockFactoryTest, SomeModelsAreBuiltAndPendingOnesAreKnown) {
  for (int code : {17, 18, 19, 20, 21, 22, 27, 30, 31, 33, 34, 38, 45, 60, 62, 63, 66})
    EXPECT_TRUE(IsBlockModelBuilt(code)) << code;
  // A code not built yet gets the placeholder type.
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code)
    EXPECT_EQ(IsBlockModelBuilt(code),
              dynamic_cast<PendingBlock*>(CreateBlock(code).get()) == nullptr)
        << code;
}

// A type that overrides nothing: unity transfer function, zero output after a reset.
TEST(BlockObjectTest, ABlockWithoutOverridesIsAUnityGain) {
  // A PendingBlock made directly, with Code set by hand before SetDefaults, exercises only the
  // base-class behaviour.
  std::unique_ptr<BlockObject> block = std::make_unique<PendingBlock>();
  block->Code = 66;
  block->SetDefaults();
  // Both polynomials are the constant 1, with degree 0 and a single coefficient, so the transfer
  // function is 1/1.
  for (const Polynomial& p : {block->Numerator(), block->Denominator()}) {
    EXPECT_EQ(p.degree, 0);
    ASSERT_EQ(p.coef.size(), 1u);
    EXPECT_EQ(p.coef[0].ToDouble(), 1.0);
  }
  block->Output = 5;
  block->ResetState(RunContext{});
  EXPECT_EQ(block->Output.ToDouble(), 0.0);
  ParameterTable table;
  // The table arrives holding a header row for the block, and a type with no parameters must
  // remove that row instead of leaving it empty.
  table.rows.push_back({"1", "Идеальное реле", "", "", 0});
  block->ListParameters(table);
  EXPECT_TRUE(table.rows.empty()) << "a type without parameters removes its row";
}

TEST(BlockObjectTest, DeclaredParametersAreSavedLoadedAndListedInOrder) {
  const auto link = CreateBlock(22);
  link->Parameters()[0].value = 2;
  link->Parameters()[1].value = 0.5L;
  link->Parameters()[2].value = -1;
  BinaryWriter out;
  link->SaveToFile(out);
  // LoadFromFile below must consume exactly these 18 bytes for three parameters, which AtEnd
  // confirms.
  ASSERT_EQ(out.Bytes().size(), 18u);

  const auto copy = CreateBlock(22);
  BinaryReader in(out.Bytes());
  copy->LoadFromFile(in);
  EXPECT_TRUE(in.AtEnd());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(copy->Parameters()[i].value.ToDouble(), link->Parameters()[i].value.ToDouble());

  ParameterTable table;
  table.rows.push_back({"1", "Апериодическое звено", "", "", 0});
  copy->ListParameters(table);
  // The header row becomes the first parameter row, so only it keeps the number "1". Later rows
  // leave the number blank, and values print without trailing zeros, as 0.5 and -1.
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].number, "1");
  EXPECT_EQ(table.rows[0].parameter, "K");
  EXPECT_EQ(table.rows[0].value, "2");
  EXPECT_EQ(table.rows[1].number, "");
  EXPECT_EQ(table.rows[1].parameter, "T");
  EXPECT_EQ(table.rows[1].value, "0.5");
  EXPECT_EQ(table.rows[2].parameter, "Nu");
  EXPECT_EQ(table.rows[2].value, "-1");
}

// Block 9 is linked from sources 2 (+), 4 (-), 5 (+), 7 (-) and 8 (+); the others do not feed it.
class LinkInputsTest : public ::testing::Test {
 protected:
  static constexpr int kCount = 9;
  void SetUp() override {
    for (int i = 0; i < kCount - 1; ++i) {
      sources_.push_back(CreateBlock(30));
      sources_.back()->Number = static_cast<std::uint8_t>(i + 1);
      byNumber_.push_back(sources_.back().get());
    }
    byNumber_.push_back(nullptr);  // the block under test
    matrix_ = ConnectionMatrix(kCount);
    // Cell (source - 1, destination - 1) holds the connection kind, 1 for the plus and 2 for the
    // minus sources named in the class comment.
    for (auto [source, kind] : {std::pair{2, 1}, {4, 2}, {5, 1}, {7, 2}, {8, 1}})
      matrix_.At(source - 1, kCount - 1) = static_cast<std::uint8_t>(kind);
  }
  // The input fields as source numbers, 0 for nil.
  std::array<int, 7> Link(BlockObject& block, const ConnectionMatrix& matrix) {
    // The last slot of byNumber_ is pointed at this block on each call, so LinkInputs can resolve
    // number 9.
    byNumber_.back() = &block;
    block.Number = kCount;
    block.LinkInputs(kCount, matrix, byNumber_);
    std::array<int, 7> numbers{};
    for (int i = 0; i < 7; ++i) numbers[i] = block.Inputs[i] ? block.Inputs[i]->Number : 0;
    return numbers;
  }
  std::vector<std::unique_ptr<BlockObject>> sources_;
  std::vector<BlockObject*> byNumber_;
  ConnectionMatrix matrix_;
};

TEST_F(LinkInputsTest, EachFamilyTakesItsSourcesInItsOwnWay) {
  using Inputs = std::array<int, 7>;
  // The plus sources are 2, 5 and 8 and the minus sources are 4 and 7. MinusFirst puts the last
  // minus source, 7, first and fills the two slots left with the plus sources in order, 2 and 5,
  // so 8 is dropped. PlusFirst does the mirror: 8, then 4 and 7.
  auto expected = [](InputFamily family) -> Inputs {
    switch (family) {
      case InputFamily::Single:
        return {8};  // the highest-numbered source
      case InputFamily::UpToThree:
        return {2, 4, 5};  // in order, the rest dropped
      case InputFamily::UpToSeven:
        return {2, 4, 5, 7, 8};
      case InputFamily::MinusFirst:
        return {7, 2, 5};  // last minus source, then plus ones
      case InputFamily::PlusFirst:
        return {8, 4, 7};  // last plus source, then minus ones
    }
    return {};
  };
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code) {
    const auto block = CreateBlock(code);
    EXPECT_EQ(Link(*block, matrix_), expected(InputFamilyOf(code))) << code;
  }
}

TEST_F(LinkInputsTest, SubtractorWithoutMinusSourceHasNoFirstInput) {
  ConnectionMatrix plusOnly(kCount);
  plusOnly.At(2, kCount - 1) = 1;
  plusOnly.At(5, kCount - 1) = 1;
  for (int code : {18, 19}) {
    const auto block = CreateBlock(code);
    // With plus sources 3 and 6 only, the subtractors leave slot 0 empty for the missing minus
    // input and put the plus sources after it. Code 20 takes just the last plus source, 6.
    EXPECT_EQ(Link(*block, plusOnly), (std::array<int, 7>{0, 3, 6})) << code;
  }
  const auto plusFirst = CreateBlock(20);
  EXPECT_EQ(Link(*plusFirst, plusOnly), (std::array<int, 7>{6})) << "20 with only plus sources";
}

TEST_F(LinkInputsTest, RelinkingForgetsEarlierSources) {
  for (int code : {22, 17, 18, 20, 136}) {
    const auto block = CreateBlock(code);
    Link(*block, matrix_);
    // An all-zero matrix must clear every slot, which shows that linking overwrites the inputs
    // instead of adding to them.
    EXPECT_EQ(Link(*block, ConnectionMatrix(kCount)), (std::array<int, 7>{})) << code;
  }
  // A number outside the matrix links nothing.
  const auto block = CreateBlock(17);
  // Every slot is first filled with a non-null pointer, so the check proves that an out-of-range
  // number clears the slots.
  block->Inputs.fill(block.get());
  block->LinkInputs(kCount + 1, matrix_, byNumber_);
  EXPECT_EQ(block->Inputs, (std::array<BlockObject*, 7>{}));
}

}  // namespace
}  // namespace veltan
