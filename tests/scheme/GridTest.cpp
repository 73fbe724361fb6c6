/*
 * Exercises Scheme's grid of cell codes together with its list of block objects: placing,
 * replacing and erasing elements, block numbering, refusals at the grid edge and at capacity,
 * anchors, Clear, the error list and change notices. Most tests edit through PlaceBlock, Put or
 * PlaceElement and then call ExpectConsistent, which checks that the grid and the block list still
 * describe the same blocks. Codes above 16 are treated as block codes. Codes from 22 up are blocks
 * three cells square, and lower block codes take one cell.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "blocks/BlockFactory.h"
#include "scheme/Scheme.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

// Grid and list agree: blocks sorted by (Column, Row) and numbered 1..N, each block's cells hold
// its code, and every cell holding a block code belongs to a block.
void ExpectConsistent(const Scheme& scheme) {
  // Walks the list in stored order; the number and position checks below together require the list
  // to be sorted and numbered the same way.
  const auto& list = scheme.BlockList();
  int blockCells = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const BlockObject& block = *list[i];
    // Numbers are 1-based positions in the list, so removing a block must renumber every block
    // after it.
    EXPECT_EQ(block.Number, i + 1);
    if (i > 0) {
      // Strict comparison of (Column, Row) pairs orders by column first and also forbids two
      // blocks sharing an anchor; for instance (10, 50) must come before (20, 30).
      EXPECT_LT(std::make_pair(list[i - 1]->Column, list[i - 1]->Row),
                std::make_pair(block.Column, block.Row));
    }
    // Codes from 22 up cover three by three cells from the top-left anchor, and codes 17 to 21
    // cover one cell. So code 22 at (5, 7) adds 9 to blockCells and code 17 adds 1.
    const int size = block.Code >= 22 ? 3 : 1;
    for (int c = block.Column; c < block.Column + size; ++c)
      for (int r = block.Row; r < block.Row + size; ++r)
        EXPECT_EQ(scheme.Cell(c, r), block.Code) << "block " << int{block.Number};
    blockCells += size * size;
  }
  // The second pass counts every grid cell holding a block code. Matching blockCells catches block
  // cells left behind by an erase, and it catches cells claimed by two overlapping blocks, which
  // the first pass counts twice.
  int cellsWithBlockCodes = 0;
  for (int c = 0; c < kGridSize; ++c)
    for (int r = 0; r < kGridSize; ++r)
      if (scheme.Cell(c, r) > 16) {
        ++cellsWithBlockCodes;
        EXPECT_NE(scheme.BlockAt(c, r), nullptr) << "(" << c << ", " << r << ")";
      }
  EXPECT_EQ(cellsWithBlockCodes, blockCells);
}

// Counts every non-empty cell, line pieces and arrows included, so tests can show that an edit
// left nothing behind.
int NonEmptyCells(const Scheme& scheme) {
  int n = 0;
  for (int c = 0; c < kGridSize; ++c)
    for (int r = 0; r < kGridSize; ++r) n += scheme.Cell(c, r) != 0;
  return n;
}

TEST(GridTest, ElementsOccupyTheirCellsAndBlocksGetObjects) {
  Scheme scheme{BlockFamilies()};
  BlockObject* link = PlaceBlock(scheme, 5, 7, 22);
  BlockObject* sum = PlaceBlock(scheme, 12, 3, 17);
  Put(scheme, 20, 20, kHorizontal);
  Put(scheme, 21, 20, kArrowRight);
  ASSERT_EQ(scheme.BlockCount(), 2);
  EXPECT_EQ(link->Column, 5);
  EXPECT_EQ(link->Row, 7);
  EXPECT_EQ(sum->Code, 17);
  for (int c = 5; c <= 7; ++c)
    for (int r = 7; r <= 9; ++r) EXPECT_EQ(scheme.SchemeGrid[c][r], 22);
  EXPECT_EQ(scheme.SchemeGrid[12][3], 17);
  EXPECT_EQ(scheme.SchemeGrid[20][20], kHorizontal);
  // Nine cells for the three by three block, one for the one-cell element and two for the line
  // piece and arrow.
  EXPECT_EQ(NonEmptyCells(scheme), 9 + 1 + 2);
  ExpectConsistent(scheme);
}

TEST(GridTest, BlocksAreNumberedByColumnThenRowWhateverTheOrderOfPlacing) {
  Scheme scheme{BlockFamilies()};
  // (column, row) in placing order; numbers follow column first, then row.
  const std::vector<std::pair<int, int>> placed{{30, 40}, {10, 50}, {30, 2}, {10, 10},
                                                {50, 1},  {20, 30}, {10, 30}};
  // Code 30 is a three by three block, and the anchors lie far enough apart that no placement
  // erases an earlier one.
  for (auto [c, r] : placed) PlaceBlock(scheme, c, r, 30);
  const std::vector<std::pair<int, int>> byNumber{{10, 10}, {10, 30}, {10, 50}, {20, 30},
                                                  {30, 2},  {30, 40}, {50, 1}};
  ASSERT_EQ(scheme.BlockCount(), 7);
  for (int n = 1; n <= 7; ++n) {
    EXPECT_EQ(scheme.Block(n)->Column, byNumber[n - 1].first);
    EXPECT_EQ(scheme.Block(n)->Row, byNumber[n - 1].second);
    // Asking at an inner cell, two columns right and one row down from the anchor, must give the
    // same number as the anchor.
    EXPECT_EQ(scheme.BlockNumberAt(byNumber[n - 1].first + 2, byNumber[n - 1].second + 1), n);
  }
  // Removing one renumbers the rest.
  Put(scheme, 11, 31, 0);
  // Erasing inner cell (11, 31) removed block 2 at (10, 30), so (10, 50) moves from 3 to 2 and
  // (50, 1) moves from 7 to 6.
  EXPECT_EQ(scheme.BlockCount(), 6);
  EXPECT_EQ(scheme.BlockNumberAt(10, 50), 2);
  EXPECT_EQ(scheme.BlockNumberAt(50, 1), 6);
  ExpectConsistent(scheme);
}

// The existing block covers columns and rows 10 to 12. A new element erases it when any of its
// cells touches or overlaps those, diagonally included. A block at (13, 10) touches column 12 and
// erases it, while one at (14, 10) leaves column 13 free and both stay.
TEST(GridTest, PlacingNearABlockErasesItWithinTheNeighbourhood) {
  struct Case {
    int column, row, code;
    bool erasesOld;
  } cases[] = {
      {13, 10, 22, true}, {14, 10, 22, false},  // touching on the right / one column apart
      {7, 10, 22, true},  {6, 10, 22, false},   // touching on the left / one column apart
      {13, 13, 22, true}, {14, 14, 22, false},  // diagonally touching / apart
      {10, 7, 22, true},  {10, 6, 22, false},   // above
      {8, 8, 22, true},                         // overlapping
      {9, 10, 17, true},  {8, 10, 17, false},   // one-cell element beside it / one apart
      {13, 13, 18, true}, {14, 13, 21, false},  // diagonal corner / one apart
      {11, 11, 17, true},                       // on top of it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " at (" << c.column << ", " << c.row << ")");
    Scheme scheme{BlockFamilies()};
    PlaceBlock(scheme, 10, 10, 30);
    PlaceBlock(scheme, c.column, c.row, static_cast<std::uint8_t>(c.code));
    EXPECT_EQ(scheme.BlockCount(), c.erasesOld ? 1 : 2);
    // The new element is placed in every case; only the old block may go.
    EXPECT_EQ(scheme.BlockAt(c.column, c.row)->Code, c.code);
    if (!c.erasesOld) {
      EXPECT_EQ(scheme.BlockAt(10, 10)->Code, 30);
    }
    ExpectConsistent(scheme);
  }
}

TEST(GridTest, ALinePieceOnABlockCellErasesTheWholeBlock) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 10, 10, 22);
  // Cell (11, 12) is an inner cell of the block at (10, 10); all nine of its cells are cleared and
  // only the line piece remains.
  Put(scheme, 11, 12, kVertical);
  EXPECT_EQ(scheme.BlockCount(), 0);
  EXPECT_EQ(scheme.Cell(11, 12), kVertical);
  EXPECT_EQ(NonEmptyCells(scheme), 1);
  ExpectConsistent(scheme);
}

TEST(GridTest, ErasingAnyCellOfABlockClearsAllNine) {
  for (int dc = 0; dc < 3; ++dc)
    for (int dr = 0; dr < 3; ++dr) {
      Scheme scheme{BlockFamilies()};
      PlaceBlock(scheme, 10, 10, 22);
      PlaceBlock(scheme, 20, 10, 22);
      // Each of the nine offsets erases the whole first block. The second block keeps its nine
      // cells and becomes number 1.
      Put(scheme, 10 + dc, 10 + dr, 0);
      EXPECT_EQ(scheme.BlockCount(), 1);
      EXPECT_EQ(NonEmptyCells(scheme), 9) << dc << "," << dr;
      EXPECT_EQ(scheme.Block(1)->Column, 20);
      ExpectConsistent(scheme);
    }
  Scheme scheme{BlockFamilies()};
  // A one-cell element and a line piece beside it, erased one at a time, must leave the grid
  // empty.
  PlaceBlock(scheme, 10, 10, 19);
  Put(scheme, 11, 10, kHorizontal);
  Put(scheme, 10, 10, 0);
  Put(scheme, 11, 10, 0);
  Put(scheme, 40, 40, 0);  // erasing an empty cell is harmless
  EXPECT_EQ(scheme.BlockCount(), 0);
  EXPECT_EQ(NonEmptyCells(scheme), 0);
}

// Refusals report why and leave the scheme untouched. A three by three block at column or row 89
// would need cells up to 91, while one at 88 fits, so 90 is the last usable column and row. Column
// 0 is refused for every code, but row 0 is allowed.
TEST(GridTest, RefusesPlacementsThatCannotBeKept) {
  struct Case {
    int column, row, code;
    PlaceResult result;
  } cases[] = {
      {0, 5, 17, PlaceResult::OutsideGrid},  // a column byte 0 ends a file's cell records
      {0, 5, 22, PlaceResult::OutsideGrid},  {0, 5, kHorizontal, PlaceResult::OutsideGrid},
      {89, 5, 22, PlaceResult::OutsideGrid},  // would leave the grid
      {5, 89, 22, PlaceResult::OutsideGrid}, {91, 5, kHorizontal, PlaceResult::OutsideGrid},
      {5, -1, 17, PlaceResult::OutsideGrid}, {5, 5, 148, PlaceResult::InvalidCode},
      {5, 5, 255, PlaceResult::InvalidCode},
  };
  for (const auto& c : cases) {
    Scheme scheme{BlockFamilies()};
    // A block is placed first so each case can show that the refusal changed neither the list nor
    // its nine cells.
    PlaceBlock(scheme, 1, 1, 22);
    EXPECT_EQ(scheme.PlaceElement(c.column, c.row, static_cast<std::uint8_t>(c.code)), c.result)
        << c.code << " at (" << c.column << ", " << c.row << ")";
    EXPECT_EQ(scheme.BlockCount(), 1);
    EXPECT_EQ(NonEmptyCells(scheme), 9);
  }
  // The far edges themselves are usable.
  Scheme scheme{BlockFamilies()};
  // Anchor (88, 88) reaches cells at 90, the far corner.
  PlaceBlock(scheme, 88, 88, 22);
  Put(scheme, 90, 0, kHorizontal);
  // Column 1 and row 0 are the near edges that are still allowed.
  PlaceBlock(scheme, 1, 0, 17);
  EXPECT_EQ(scheme.BlockCount(), 2);
  ExpectConsistent(scheme);
}

TEST(GridTest, The256thBlockIsRefusedAndLeavesNoCells) {
  Scheme scheme{BlockFamilies()};
  // One-cell elements two cells apart do not disturb each other.
  int placed = 0;
  // Columns 1, 3, 5 and so on, with rows 0 to 28 in steps of two, give fifteen elements per column
  // until kMaxBlocks are placed.
  for (int c = 1; c < kGridSize && placed < kMaxBlocks; c += 2)
    for (int r = 0; r < 30 && placed < kMaxBlocks; r += 2, ++placed) PlaceBlock(scheme, c, r, 17);
  ASSERT_EQ(scheme.BlockCount(), kMaxBlocks);
  const int cells = NonEmptyCells(scheme);

  // Both a three by three code and a one-cell code are refused once the list is full, and the
  // target cell stays empty.
  EXPECT_EQ(scheme.PlaceElement(60, 60, 22), PlaceResult::TooManyBlocks);
  EXPECT_EQ(scheme.PlaceElement(60, 60, 21), PlaceResult::TooManyBlocks);
  EXPECT_EQ(scheme.BlockCount(), kMaxBlocks);
  EXPECT_EQ(NonEmptyCells(scheme), cells);
  EXPECT_EQ(scheme.Cell(60, 60), 0);
  // InsertBlock is capped as well and returns nullptr.
  EXPECT_EQ(scheme.InsertBlock(60, 60, 17), nullptr);

  // Replacing an element is still possible: the old one goes first.
  EXPECT_EQ(scheme.PlaceElement(1, 0, 21), PlaceResult::Placed);
  EXPECT_EQ(scheme.BlockAt(1, 0)->Code, 21);
  // Line pieces need no object.
  EXPECT_EQ(scheme.PlaceElement(60, 60, kHorizontal), PlaceResult::Placed);
  // Erasing one makes room for one.
  Put(scheme, 3, 0, 0);
  // Erasing the element at (3, 0) frees one slot, so the three by three block is accepted and the
  // count is back at kMaxBlocks.
  EXPECT_EQ(scheme.PlaceElement(70, 70, 22), PlaceResult::Placed);
  EXPECT_EQ(scheme.BlockCount(), kMaxBlocks);
  ExpectConsistent(scheme);
}

// Thousands of random placements and erasures within columns and rows 0 to 30 are checked every
// 500 steps.
TEST(GridTest, AnySequenceOfEditsKeepsGridAndListInAgreement) {
  Scheme scheme{BlockFamilies()};
  std::mt19937 random(20240613);
  std::uniform_int_distribution<int> position(0, 30), code(0, 40);
  for (int step = 1; step <= 3000; ++step) {
    int element = code(random);
    // Draws above 21 are spread over block codes in steps of six: 23 becomes 28 and 40 becomes
    // 130.
    if (element > 21) element = 22 + (element - 22) * 6;  // a few block codes across the range
    scheme.PlaceElement(position(random), position(random), static_cast<std::uint8_t>(element));
    if (step % 500 == 0) {
      SCOPED_TRACE(step);
      ExpectConsistent(scheme);
      // Only three by three blocks have an anchor; one-cell elements report none.
      for (const auto& block : scheme.BlockList())
        EXPECT_EQ(scheme.IsBlockAnchor(block->Column, block->Row), block->Code >= 22);
    }
  }
}

// IsBlockAnchor is true only at the top-left cell of a three by three block. Inner cells, the cell
// diagonally outside, a one-cell element, a line piece and an empty cell all answer false.
TEST(GridTest, AnchorsAndBlockNumbersAtCells) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 10, 10, 22);
  PlaceBlock(scheme, 20, 10, 18);
  Put(scheme, 15, 11, kHorizontal);
  EXPECT_TRUE(scheme.IsBlockAnchor(10, 10));
  for (auto [c, r] : {std::pair{11, 10}, {10, 11}, {12, 12}, {9, 9}, {20, 10}, {15, 11}, {0, 0}})
    EXPECT_FALSE(scheme.IsBlockAnchor(c, r)) << c << "," << r;
  // Every one of the nine cells maps to block 1. Line pieces, empty cells and coordinates outside
  // the grid give 0.
  for (int c = 10; c <= 12; ++c)
    for (int r = 10; r <= 12; ++r) EXPECT_EQ(scheme.BlockNumberAt(c, r), 1);
  EXPECT_EQ(scheme.BlockNumberAt(20, 10), 2);
  EXPECT_EQ(scheme.BlockNumberAt(15, 11), 0);
  EXPECT_EQ(scheme.BlockNumberAt(13, 10), 0);
  EXPECT_EQ(scheme.BlockNumberAt(-1, 200), 0);
}

// Clear must also empty the text, the descriptions and the error list, not only the grid and the
// blocks.
TEST(GridTest, ClearForgetsEverything) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 10, 10, 22);
  Put(scheme, 13, 11, kArrowRight);
  scheme.Text = "text";
  scheme.Descriptions[0] = "first";
  scheme.AddError({3, 4});
  scheme.Clear();
  EXPECT_EQ(scheme.BlockCount(), 0);
  EXPECT_EQ(NonEmptyCells(scheme), 0);
  EXPECT_TRUE(scheme.Text.empty());
  EXPECT_TRUE(scheme.Descriptions[0].empty());
  EXPECT_TRUE(scheme.ErrorList.empty());
}

// AddError keeps each cell once: 150 additions over 90 columns in row 1 leave 90 entries, and
// repeating (0, 1) adds nothing. A second round in row 2 offers 90 more distinct cells, and the
// list stops at kMaxErrors.
TEST(GridTest, ErrorListKeepsDistinctCellsUpToItsCapacity) {
  Scheme scheme{BlockFamilies()};
  for (int i = 0; i < 150; ++i) scheme.AddError({static_cast<std::uint8_t>(i % 90), 1});
  scheme.AddError({0, 1});
  EXPECT_EQ(scheme.ErrorList.size(), 90u);
  for (int i = 0; i < 150; ++i) scheme.AddError({static_cast<std::uint8_t>(i % 90), 2});
  EXPECT_EQ(scheme.ErrorList.size(), static_cast<size_t>(kMaxErrors));
}

// A view redraws the changed cells from the grid and the block list at the moment it is told:
// every notice must find each block cell's object already there.
TEST(GridTest, ChangedCellsAreReportedOnlyOnceTheirBlocksExist) {
  // The watcher reads the scheme during each notice, as a view would, and records any block-code
  // cell whose object is not yet in the list.
  struct Watcher : SchemeListener {
    const Scheme* scheme = nullptr;
    int notices = 0;
    std::vector<std::pair<int, int>> orphans;  // block cells reported without their object
    void CellsChanged(int left, int top, int right, int bottom) override {
      ++notices;
      // Bounds are inclusive on both sides.
      for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
          if (scheme->Cell(c, r) > 16 && !scheme->BlockAt(c, r)) orphans.emplace_back(c, r);
    }
  } watcher;
  Scheme scheme{BlockFamilies()};
  watcher.scheme = &scheme;
  scheme.SetListener(&watcher);
  const struct {
    int column, row, code;
  } placements[] = {{5, 5, 22}, {12, 6, 17}, {6, 6, 62}, {20, 20, 21}, {20, 20, 18}};
  for (const auto& p : placements) {
    const int before = watcher.notices;
    ASSERT_EQ(scheme.PlaceElement(p.column, p.row, static_cast<std::uint8_t>(p.code)),
              PlaceResult::Placed);
    // Each placement must produce at least one notice.
    EXPECT_GT(watcher.notices, before) << p.code;
  }
  // The file readers store the cells first and create the object after.
  scheme.StoreCells(40, 40, 33);
  // The orphan list can stay empty only if the cells written by StoreCells are not reported before
  // InsertBlock gives them their object.
  scheme.InsertBlock(40, 40, 33);
  EXPECT_TRUE(watcher.orphans.empty())
      << watcher.orphans.size() << " cells, first at (" << watcher.orphans.front().first << ", "
      << watcher.orphans.front().second << ")";
  // The inner cell (41, 41) resolves to the inserted object.
  EXPECT_NE(scheme.BlockAt(41, 41), nullptr);
}

}  // namespace
}  // namespace veltan
