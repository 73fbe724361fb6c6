#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "blocks/BlockFactory.h"
#include "scheme/Scheme.h"
#include "shell/PrintPicture.h"

namespace veltan {
namespace {

struct Element {
  int column, row, code;
};

struct AreaCase {
  const char* name;
  std::vector<Element> elements;
  int width, height, sourceX, sourceY;
};

class PrintAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PrintAreaTest, CoversEveryElementWithRoomForABlock) {
  const AreaCase& c = GetParam();
  Scheme scheme{BlockFamilies()};
  for (const Element& e : c.elements)
    ASSERT_EQ(scheme.PlaceElement(e.column, e.row, static_cast<std::uint8_t>(e.code)),
              PlaceResult::Placed);
  const PrintArea area = SchemePrintArea(scheme);
  ASSERT_FALSE(area.empty);
  EXPECT_EQ(std::tie(area.width, area.height), std::tie(c.width, c.height));
  EXPECT_EQ(std::tie(area.sourceX, area.sourceY), std::tie(c.sourceX, c.sourceY));
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, PrintAreaTest,
    ::testing::Values(
        // The block's picture starts one cell in from the picture's corner.
        AreaCase{"SingleBlock", {{10, 10, 22}}, 93, 45, 189, 99},
        AreaCase{"SingleLinePiece", {{5, 3, 5}}, 93, 45, 84, 22},
        // A line piece right of and below the block widens the area by whole cells; the block's
        // inner cells (11..12) do not count as anchors.
        AreaCase{"BlockAndLine", {{10, 10, 22}, {20, 15, 6}}, 10 * 21 + 93, 5 * 11 + 45, 189, 99},
        // A summing element is a single-cell element with an object.
        AreaCase{
            "SummingElementFirst", {{4, 8, 17}, {30, 9, 22}}, 26 * 21 + 93, 1 * 11 + 45, 63, 77}),
    [](const auto& info) { return std::string(info.param.name); });

// A scheme file may hold two equal blocks touching corner to corner; both count.
TEST(PrintAreaTest, DiagonalTwinsFromAFile) {
  Scheme scheme{BlockFamilies()};
  for (int at : {10, 13}) {
    scheme.StoreCells(at, at, 22);
    ASSERT_NE(scheme.InsertBlock(at, at, 22), nullptr);
  }
  const PrintArea area = SchemePrintArea(scheme);
  EXPECT_EQ(area.width, 3 * 21 + 93);
  EXPECT_EQ(area.height, 3 * 11 + 45);
}

TEST(PrintAreaTest, EmptySchemeHasNoPicture) {
  Scheme scheme{BlockFamilies()};
  EXPECT_TRUE(SchemePrintArea(scheme).empty);
  scheme.PlaceElement(10, 10, 22);
  scheme.EraseElement(11, 11);
  const PrintArea area = SchemePrintArea(scheme);
  EXPECT_TRUE(area.empty);
  EXPECT_EQ(area.width, 0);
}

}  // namespace
}  // namespace veltan
