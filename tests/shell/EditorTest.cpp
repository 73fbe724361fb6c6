#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/scripted/ScriptedHost.h"
#include "scheme/SchemeFile.h"
#include "shell/Editor.h"
#include "shell/UndoHistory.h"
#include "shell/Workbench.h"
#include "support/PendingCode.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;
using namespace KeyCode;

constexpr KeyFlags kPlain{};
constexpr KeyFlags kShift{true, true, false};

class EditorTest : public ::testing::Test {
 protected:
  EditorTest()
      : folder_(fs::temp_directory_path() /
                ("veltan_editor_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(::getpid()))),
        bench_(host_),
        undo_((fs::create_directories(folder_), folder_.string())),
        editor_(bench_, undo_) {}
  ~EditorTest() override { fs::remove_all(folder_); }

  Scheme& scheme() { return bench_.scheme(); }
  void CursorAt(int column, int row) {
    scheme().Cursor = {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)};
  }
  void Press(int key, KeyFlags flags = kPlain) { editor_.Step(key, flags, view_); }
  void Mark(int left, int top, int right, int bottom) {
    CursorAt(left, top);
    editor_.Command(kMarkBegin);
    CursorAt(right, bottom);
    editor_.Command(kMarkEnd);
  }
  int Code(int column, int row) { return scheme().Cell(column, row); }

  fs::path folder_;
  ScriptedHost host_;
  Workbench bench_;
  UndoHistory undo_;
  Editor editor_;
  VisibleArea view_{0, 0, 40, 20};
};

// ---- The line-joining tables, checked against the openings of the line pieces ----

enum Side { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

int Openings(int code) {
  static const std::set<int> right{5, 8, 9, 11, 12, 13, 14, 16}, left{5, 7, 10, 11, 12, 13, 15, 16},
      down{6, 9, 10, 11, 12, 13, 14, 15}, up{6, 7, 8, 11, 12, 14, 15, 16};
  return (left.count(code) ? kLeft : 0) | (right.count(code) ? kRight : 0) |
         (up.count(code) ? kUp : 0) | (down.count(code) ? kDown : 0);
}

int PieceWith(int openings, bool numLock) {
  if (openings == (kLeft | kRight | kUp | kDown)) return numLock ? 11 : 12;
  for (int code = 5; code <= 16; ++code)
    if (code != 11 && code != 12 && Openings(code) == openings) return code;
  return -1;
}

int SideOf(int key) {
  return key == Left ? kLeft : key == Right ? kRight : key == Up ? kUp : kDown;
}
int Opposite(int side) {
  return side == kLeft ? kRight : side == kRight ? kLeft : side == kUp ? kDown : kUp;
}

const int kDirections[] = {Up, Down, Left, Right};

TEST(LineTablesTest, CellBeingLeftOpensTowardsTheDirectionOfTravel) {
  for (bool numLock : {true, false})
    for (int key : kDirections)
      for (int previous : {0, int{Up}, int{Down}, int{Left}, int{Right}, int{Enter}})
        for (int code = 0; code <= kMaxCode; ++code) {
          int expected = code;
          if (code == 0) {
            // A fresh piece joins the side the line came from when the line turns.
            const bool turns = (previous == Up || previous == Down) != (key == Up || key == Down) &&
                               previous != 0 && previous != Enter;
            const int from = turns ? Opposite(SideOf(previous)) : Opposite(SideOf(key));
            expected = PieceWith(from | SideOf(key), numLock);
          } else if (code >= 5 && code <= 16) {
            const int openings = Openings(code);
            if ((openings & SideOf(key)) == 0)
              expected = PieceWith(openings | SideOf(key), numLock);
          } else if (code == 18 && (key == Up || key == Down)) {
            expected = 20;  // the minus input moves to the side the line leaves by
          }
          EXPECT_EQ(Editor::LeavingCell(code, key, previous, numLock), expected)
              << "code " << code << " key " << key << " after " << previous << " numLock "
              << numLock;
        }
}

TEST(LineTablesTest, CellReachedOpensTowardsTheCellJustLeft) {
  for (bool numLock : {true, false})
    for (int key : kDirections)
      for (int code = 0; code <= kMaxCode; ++code) {
        int expected = code;
        if (code >= 5 && code <= 16) {
          const int back = Opposite(SideOf(key));
          if ((Openings(code) & back) == 0) expected = PieceWith(Openings(code) | back, numLock);
          // A crossing reached sideways becomes the T of a line joining the vertical.
          if ((code == 11 || code == 12) && (key == Left || key == Right))
            expected = PieceWith(kUp | kDown | back, numLock);
        }
        EXPECT_EQ(Editor::ReachedCell(code, key, numLock), expected)
            << "code " << code << " key " << key << " numLock " << numLock;
      }
}

// ---- The editor step ----

TEST_F(EditorTest, ShiftRightFromAnEmptyCellAfterMovingUpDrawsCornerNine) {
  CursorAt(10, 10);
  Press(Up);
  EXPECT_TRUE(editor_.Step(Right, kShift, view_));
  EXPECT_EQ(Code(10, 9), 9);
  EXPECT_EQ(Code(11, 9), 0);
  EXPECT_EQ(scheme().Cursor, (GridCell{11, 9}));
  EXPECT_EQ(editor_.LastKey(), Right);
  EXPECT_EQ(editor_.PreviousKey(), Up);
  EXPECT_FALSE(editor_.Saved);
}

TEST_F(EditorTest, DrawingAnAngledLine) {
  CursorAt(5, 5);
  for (int key : {Right, Right, Right, Down, Down}) Press(key, kShift);
  EXPECT_EQ(Code(5, 5), 5);
  EXPECT_EQ(Code(6, 5), 5);
  EXPECT_EQ(Code(7, 5), 5);
  EXPECT_EQ(Code(8, 5), 10);  // turned down: joins left and down
  EXPECT_EQ(Code(8, 6), 6);
  EXPECT_EQ(Code(8, 7), 0);           // the cursor's cell is drawn only when it is left
  EXPECT_EQ(editor_.HeldElement, 0);  // the code the cell reached received
}

TEST_F(EditorTest, DrawingAcrossALineMakesTheFourWayPieceNumLockChooses) {
  for (bool numLock : {true, false}) {
    bench_.NewScheme();
    HorizontalLine(scheme(), 5, 3, 7);
    CursorAt(5, 3);
    const KeyFlags flags{true, numLock, false};
    editor_.Step(Down, flags, view_);
    editor_.Step(Down, flags, view_);
    EXPECT_EQ(Code(5, 5), 16) << "the line reached joins from above";
    editor_.Step(Down, flags, view_);
    EXPECT_EQ(Code(5, 5), numLock ? 11 : 12);
    EXPECT_EQ(Code(5, 4), 6);
    EXPECT_EQ(Code(4, 5), 5);
    EXPECT_EQ(Code(6, 5), 5);
  }
}

TEST_F(EditorTest, ScrollLockErasesBothCells) {
  HorizontalLine(scheme(), 5, 3, 7);
  CursorAt(4, 5);
  EXPECT_TRUE(editor_.Step(Right, {true, true, true}, view_));
  EXPECT_EQ(Code(4, 5), 0);
  EXPECT_EQ(Code(5, 5), 0);
  EXPECT_EQ(Code(6, 5), 5);
  EXPECT_EQ(editor_.HeldElement, 0);
}

TEST_F(EditorTest, SubtractingElementLeftUpwardsChangesKindWithoutClearingItsNeighbours) {
  // A file may hold a block diagonally next to the element.
  scheme().StoreCells(10, 10, 18);
  scheme().InsertBlock(10, 10, 18);
  scheme().StoreCells(11, 11, 22);
  scheme().InsertBlock(11, 11, 22);
  CursorAt(10, 10);
  EXPECT_TRUE(editor_.Step(Up, kShift, view_));
  EXPECT_EQ(Code(10, 10), 20);
  ASSERT_NE(scheme().BlockAt(10, 10), nullptr);
  EXPECT_EQ(scheme().BlockAt(10, 10)->Code, 20);
  EXPECT_NE(scheme().BlockAt(11, 11), nullptr);
  EXPECT_EQ(scheme().BlockCount(), 2);
}

TEST_F(EditorTest, AutomaticArrowPointsIntoTheBlockReached) {
  struct Case {
    int key, startColumn, startRow, arrowColumn, arrowRow, arrow;
  };
  // Block 22 at (20, 20) covers columns and rows 20..22.
  const Case cases[] = {
      {Right, 18, 21, 19, 21, 1},
      {Left, 24, 21, 23, 21, 2},
      {Up, 21, 24, 21, 23, 3},
      {Down, 21, 18, 21, 19, 4},
  };
  for (const Case& c : cases) {
    for (bool automatic : {true, false}) {
      bench_.NewScheme();
      editor_.AutomaticArrows = automatic;
      PlaceBlock(scheme(), 20, 20, 22);
      CursorAt(c.startColumn, c.startRow);
      Press(Space);  // the line starts straight, whatever the case before turned
      Press(c.key, kShift);
      Press(c.key, kShift);
      const int piece = c.key == Left || c.key == Right ? 5 : 6;
      EXPECT_EQ(Code(c.arrowColumn, c.arrowRow), automatic ? c.arrow : piece)
          << "key " << c.key << " automatic " << automatic;
      EXPECT_EQ(Code(c.startColumn, c.startRow), piece);
      EXPECT_EQ(scheme().BlockCount(), 1);
    }
  }
}

TEST_F(EditorTest, LineDrawnThroughABlockLeavesTheBlockWhole) {
  // Without the guard the cell left would become an arrow and take the block with it.
  BlockObject* block = PlaceBlock(scheme(), 20, 20, 22);
  block->Parameters()[0].value = 7;
  CursorAt(20, 21);
  Press(Right, kShift);
  Press(Right, kShift);
  EXPECT_EQ(scheme().BlockCount(), 1);
  EXPECT_EQ(scheme().BlockAt(21, 21), block);
  EXPECT_EQ(Code(22, 21), 22);
}

TEST_F(EditorTest, NoLineAtTheEdgeOfTheWorkingArea) {
  CursorAt(1, 5);
  EXPECT_FALSE(editor_.Step(Left, kShift, view_));
  EXPECT_EQ(Code(1, 5), 0);
  EXPECT_EQ(Code(0, 5), 0);
  EXPECT_TRUE(editor_.Saved);
}

TEST_F(EditorTest, EnterPlacesTheHeldElementAndSpacePicksIt) {
  CursorAt(10, 10);
  editor_.HeldElement = 22;
  EXPECT_TRUE(editor_.Step(Enter, kPlain, view_));
  EXPECT_EQ(Code(12, 12), 22);
  EXPECT_EQ(scheme().BlockCount(), 1);
  EXPECT_FALSE(editor_.Saved);

  CursorAt(11, 12);
  editor_.HeldElement = 0;
  EXPECT_FALSE(editor_.Step(Space, kPlain, view_));
  EXPECT_EQ(editor_.HeldElement, 22);
}

TEST_F(EditorTest, EditingInRunLeavesRunFirst) {
  PlaceBlock(scheme(), 5, 5, 33);
  ASSERT_TRUE(bench_.RunCommand());
  ASSERT_TRUE(scheme().Compiled.has_value());
  CursorAt(20, 20);
  Press(Down);  // moving the cursor is allowed in Run
  EXPECT_TRUE(scheme().Compiled.has_value());
  editor_.HeldElement = 5;
  Press(Enter);
  EXPECT_FALSE(scheme().Compiled.has_value());
  EXPECT_EQ(bench_.ModeWord, Regime::Edit);
  EXPECT_EQ(Code(20, 21), 5);
}

// ---- Cursor movement and scrolling ----

TEST_F(EditorTest, CursorMovesAndStaysInsideTheWorkingArea) {
  struct Case {
    int column, row, key, wantColumn, wantRow;
  };
  view_ = {30, 50, 40, 20};  // columns 30..69, rows 50..69 visible
  const Case cases[] = {
      {10, 10, Left, 9, 10},     {10, 10, Right, 11, 10},     {10, 10, Up, 10, 9},
      {10, 10, Down, 10, 11},    {1, 1, Left, 1, 1},          {1, 1, Up, 1, 1},
      {88, 88, Right, 88, 88},   {88, 88, Down, 88, 88},      {10, 60, PgUp, 10, 40},
      {10, 10, PgUp, 10, 1},     {10, 60, PgDn, 10, 80},      {10, 80, PgDn, 10, 88},
      {5, 5, Home, 31, 51},      {5, 5, End, 66, 66},         {50, 10, CtrlLeft, 10, 10},
      {20, 10, CtrlLeft, 1, 10}, {20, 10, CtrlRight, 60, 10}, {60, 10, CtrlRight, 88, 10},
      {10, 10, Space, 10, 10},
  };
  for (const Case& c : cases) {
    CursorAt(c.column, c.row);
    editor_.MoveCursor(c.key, view_);
    EXPECT_EQ(scheme().Cursor, (GridCell{static_cast<std::uint8_t>(c.wantColumn),
                                         static_cast<std::uint8_t>(c.wantRow)}))
        << "key " << c.key << " from (" << c.column << ", " << c.row << ")";
  }
}

TEST(ScrollToCursorTest, KeepsTheCursorFrameVisible) {
  struct Case {
    int column, row;
    ScrollOffset current, want;
  };
  // A view of 420 x 220 pixels (20 columns, 20 rows).
  const Case cases[] = {
      {10, 10, {0, 0}, {0, 0}},                   // inside: no scrolling
      {5, 10, {210, 0}, {105, 0}},                // left of the view
      {10, 5, {0, 110}, {0, 55}},                 // above the view
      {18, 10, {0, 0}, {21 * 18 - 420 + 63, 0}},  // frame reaches the right edge
      {17, 10, {0, 0}, {0, 0}},
      {10, 18, {0, 0}, {0, 11 * 18 - 220 + 33}},  // frame reaches the bottom edge
      {88, 88, {0, 0}, {21 * 88 - 420 + 63, 11 * 88 - 220 + 33}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Editor::ScrollToCursor(
                  {static_cast<std::uint8_t>(c.column), static_cast<std::uint8_t>(c.row)},
                  c.current, 420, 220),
              c.want)
        << c.column << ", " << c.row;
}

// ---- Marked region: copy, move, delete ----

TEST_F(EditorTest, CopyPlacesTheRegionAtTheCursorWithItsParameters) {
  BlockObject* block = PlaceBlock(scheme(), 5, 5, 22);
  block->Parameters()[0].value = 2.5;
  Put(scheme(), 8, 6, kArrowRight);
  Put(scheme(), 9, 6, 17);
  Mark(5, 5, 9, 7);
  CursorAt(20, 30);
  EXPECT_TRUE(editor_.Command(kCopyRegion));

  EXPECT_EQ(scheme().BlockCount(), 4);
  BlockObject* copy = scheme().BlockAt(20, 30);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Code, 22);
  EXPECT_EQ(Extended(copy->Parameters()[0].value), 2.5L);
  EXPECT_EQ(Code(23, 31), kArrowRight);
  EXPECT_EQ(Code(24, 31), 17);
  EXPECT_EQ(scheme().BlockAt(5, 5), block);  // the original stays
  const MarkedRegion& marked = scheme().Marked;
  EXPECT_EQ(marked.MarkLeft, 20);
  EXPECT_EQ(marked.MarkTop, 30);
  EXPECT_EQ(marked.MarkRight, 24);
  EXPECT_EQ(marked.MarkBottom, 32);
  EXPECT_FALSE(editor_.Saved);
  EXPECT_TRUE(undo_.CanUndo());
}

TEST_F(EditorTest, MoveTakesOnlyWhatLiesInTheRegion) {
  BlockObject* inside = PlaceBlock(scheme(), 5, 5, 22);
  inside->Parameters()[0].value = 4;
  PlaceBlock(scheme(), 5, 12, 23);  // only its top row is marked
  HorizontalLine(scheme(), 8, 5, 7);
  Mark(5, 5, 8, 12);
  CursorAt(40, 40);
  EXPECT_TRUE(editor_.Command(kMoveRegion));

  EXPECT_EQ(Code(5, 5), 0);
  EXPECT_EQ(Code(5, 8), 0);
  ASSERT_NE(scheme().BlockAt(40, 40), nullptr);
  EXPECT_EQ(Extended(scheme().BlockAt(40, 40)->Parameters()[0].value), 4.0L);
  EXPECT_EQ(Code(40, 43), 5);
  EXPECT_EQ(Code(42, 43), 5);
  // The block cut by the region's edge stays where it was, whole.
  ASSERT_NE(scheme().BlockAt(5, 12), nullptr);
  EXPECT_EQ(scheme().BlockAt(5, 12)->Code, 23);
  EXPECT_EQ(Code(40, 47), 0);
  EXPECT_EQ(scheme().BlockCount(), 2);
}

TEST_F(EditorTest, MoveOntoAnOverlappingPlace) {
  HorizontalLine(scheme(), 5, 5, 9);
  Put(scheme(), 10, 5, kArrowRight);
  Mark(5, 5, 10, 5);
  CursorAt(7, 5);
  editor_.Command(kMoveRegion);
  for (int c = 5; c <= 6; ++c) EXPECT_EQ(Code(c, 5), 0) << c;
  for (int c = 7; c <= 11; ++c) EXPECT_EQ(Code(c, 5), 5) << c;
  EXPECT_EQ(Code(12, 5), kArrowRight);
}

TEST_F(EditorTest, CopyNearTheEdgeDropsWhatFallsBeyondTheWorkingArea) {
  HorizontalLine(scheme(), 5, 5, 10);
  PlaceBlock(scheme(), 5, 7, 22);
  Mark(5, 5, 10, 9);
  CursorAt(85, 86);
  editor_.Command(kCopyRegion);
  EXPECT_EQ(Code(87, 86), 5);
  EXPECT_EQ(Code(88, 86), 0);
  EXPECT_EQ(scheme().BlockAt(85, 88), nullptr);  // its anchor row 88 lies beyond row 87
  EXPECT_EQ(scheme().Marked.MarkRight, GridColumns);
  EXPECT_EQ(scheme().Marked.MarkBottom, GridRows);
}

TEST_F(EditorTest, RegionMarkedBackwardsIsLeftAlone) {
  HorizontalLine(scheme(), 5, 5, 10);
  const auto before = SchemeBytes(scheme());
  for (auto [left, top, right, bottom] : {std::array{10, 5, 5, 5}, std::array{5, 9, 10, 5}}) {
    Mark(left, top, right, bottom);
    CursorAt(30, 30);
    for (int command : {kCopyRegion, kMoveRegion, kDeleteRegion})
      EXPECT_FALSE(editor_.Command(command)) << command;
  }
  EXPECT_EQ(SchemeBytes(scheme()), before);
  EXPECT_FALSE(undo_.CanUndo());
  EXPECT_TRUE(editor_.Saved);
}

TEST_F(EditorTest, DeleteErasesTheRegionAfterASnapshot) {
  PlaceBlock(scheme(), 5, 5, 22);
  HorizontalLine(scheme(), 9, 5, 12);
  const auto before = SchemeBytes(scheme());
  Mark(5, 5, 9, 9);
  EXPECT_TRUE(editor_.Command(kDeleteRegion));
  EXPECT_EQ(scheme().BlockCount(), 0);
  for (int c = 5; c <= 9; ++c) EXPECT_EQ(Code(c, 9), 0);
  EXPECT_EQ(Code(10, 9), 5);
  EXPECT_TRUE(scheme().Marked.Empty());
  EXPECT_FALSE(editor_.Saved);

  ASSERT_TRUE(editor_.Undo());
  EXPECT_EQ(SchemeBytes(scheme()), before);
}

// ---- Mouse ----

// A block whose model is not built yet cannot be taken from the bank: a scheme holding it could
// be saved but never read back.
TEST_F(EditorTest, BankRefusesBlocksNotBuiltYet) {
  editor_.HeldElement = 22;
  if (const int pending = FirstPendingCode()) {
    EXPECT_FALSE(editor_.PickFromBank(pending));
    EXPECT_EQ(editor_.HeldElement, 22);
  }
  EXPECT_TRUE(editor_.PickFromBank(5));
  EXPECT_TRUE(editor_.PickFromBank(62));
}

TEST_F(EditorTest, MouseActions) {
  editor_.PickFromBank(22);
  EXPECT_EQ(editor_.HeldElement, 22);
  EXPECT_FALSE(editor_.Saved);

  editor_.PlaceHeldAt(30, 20);
  EXPECT_EQ(scheme().Cursor, (GridCell{30, 20}));
  EXPECT_EQ(Code(32, 22), 22);
  EXPECT_TRUE(undo_.CanUndo());

  editor_.HeldElement = 0;
  editor_.PickAt(31, 21);
  EXPECT_EQ(editor_.HeldElement, 22);

  editor_.EraseAt(31, 21);
  EXPECT_EQ(scheme().BlockCount(), 0);
  ASSERT_TRUE(editor_.Undo());
  EXPECT_EQ(scheme().BlockCount(), 1);
  ASSERT_TRUE(editor_.Undo());
  EXPECT_EQ(scheme().BlockCount(), 0);
  EXPECT_FALSE(undo_.CanUndo());

  // Erasing an empty cell or a click beside the grid changes nothing and takes no snapshot.
  editor_.EraseAt(50, 50);
  editor_.EraseAt(-3, 200);
  EXPECT_FALSE(undo_.CanUndo());

  editor_.HeldElement = 5;
  editor_.PlaceHeldAt(0, 95);  // the cursor's range holds the click
  EXPECT_EQ(scheme().Cursor, (GridCell{1, 88}));
  EXPECT_EQ(Code(1, 88), 5);
}

// A drag from one block's output to another's input draws what Shift and the cursor keys draw:
// it starts at the edge of the block pressed on, turns where the mouse turns (a corner piece),
// ends in an arrow into the block reached, and is one undo step; a right drag erases the line
// and leaves the blocks.
TEST_F(EditorTest, DraggingWiresBlocksAndRightDraggingErasesTheLine) {
  PlaceBlock(scheme(), 10, 10, 22);  // columns and rows 10..12
  PlaceBlock(scheme(), 20, 14, 22);  // columns 20..22, rows 14..16
  editor_.BeginWire(11, 11);         // pressed on the first block
  editor_.WireTo(16, 11, view_);     // out of it to the right ...
  editor_.WireTo(16, 15, view_);     // ... down ...
  editor_.WireTo(21, 15, view_);     // ... and into the second block
  editor_.WireTo(30, 15, view_);     // beyond it nothing more is drawn
  editor_.EndDrag();
  for (int c = 13; c <= 15; ++c) EXPECT_EQ(Code(c, 11), 5) << c;
  EXPECT_EQ(Code(16, 11), 10);  // the corner from the right turning down
  for (int r = 12; r <= 14; ++r) EXPECT_EQ(Code(16, r), 6) << r;
  EXPECT_EQ(Openings(Code(16, 15)), kUp | kRight);
  EXPECT_EQ(Code(19, 15), 1);  // the arrow into the second block
  EXPECT_EQ(Code(22, 15), 22);
  EXPECT_EQ(scheme().BlockCount(), 2);
  EXPECT_FALSE(editor_.Saved);

  // The whole line is one undo step.
  const auto drawn = SchemeBytes(scheme());
  ASSERT_TRUE(editor_.Undo());
  EXPECT_EQ(Code(14, 11), 0);
  EXPECT_EQ(Code(19, 15), 0);
  ASSERT_TRUE(editor_.Redo());
  EXPECT_EQ(SchemeBytes(scheme()), drawn);

  editor_.BeginErase(14, 11);
  editor_.EraseTo(16, 11);
  editor_.EraseTo(16, 13);
  editor_.EndDrag();
  EXPECT_EQ(Code(14, 11), 0);
  EXPECT_EQ(Code(16, 11), 0);
  EXPECT_EQ(Code(16, 13), 0);
  EXPECT_EQ(Code(13, 11), 5);  // not crossed
  EXPECT_EQ(scheme().BlockCount(), 2);
  editor_.BeginErase(10, 10);  // a right drag over a block leaves it
  editor_.EraseTo(12, 10);
  EXPECT_EQ(scheme().BlockCount(), 2);
}

}  // namespace
}  // namespace veltan
