/*
 * Exercises the scheme compiler on drawings made with the grid helpers. PlaceBlock, Put, RunRight
 * and the line helpers set cells, then CompileScheme traces the lines into a connection matrix and
 * an order list, or marks the faulty cells. After that, LinkScheme or Workbench::RunCommand fills
 * each block's inputs and the run order. Results are read back as Link triples and block numbers,
 * which follow placement order in these drawings. The cases cover chains, branches, crossings,
 * arrow direction into subtractors, drawing and structural faults, loops that can or cannot be
 * cut, random networks, and the Workbench's mode and messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/scripted/ScriptedHost.h"
#include "blocks/BlockFactory.h"
#include "scheme/SchemeCompiler.h"
#include "shell/Workbench.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

// Connections of a compiled scheme as (source, destination, kind) by block number.
struct Link {
  // Block numbers are 1-based, the matrix index plus one, and kind is the raw matrix value.
  int from, to, kind;
  bool operator==(const Link&) const = default;
};

// Scanning by source first and then by destination keeps the list sorted by (from, to), so tests
// can compare it with literal vectors.
std::vector<Link> Links(const Scheme& scheme) {
  std::vector<Link> links;
  const ConnectionMatrix& m = scheme.Compiled->Connections;
  for (int s = 0; s < m.Size(); ++s)
    for (int d = 0; d < m.Size(); ++d)
      if (m.At(s, d) != 0) links.push_back({s + 1, d + 1, m.At(s, d)});
  return links;
}

std::vector<int> Order(const Scheme& scheme) {
  return {scheme.Compiled->OrderList.begin(), scheme.Compiled->OrderList.end()};
}

std::vector<GridCell> Cells(const std::vector<std::pair<int, int>>& cells) {
  std::vector<GridCell> out;
  for (auto [c, r] : cells)
    out.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)});
  return out;
}

// Sorting by column and then by row makes the comparison independent of the order in which faults
// were recorded.
std::vector<GridCell> SortedErrors(const Scheme& scheme) {
  std::vector<GridCell> errors = scheme.ErrorList;
  std::sort(errors.begin(), errors.end(), [](GridCell a, GridCell b) {
    return std::pair(a.column, a.row) < std::pair(b.column, b.row);
  });
  return errors;
}

// step 33 -> aperiodic 22 -> time characteristics 62, along row 3.
void DrawChain(Scheme& scheme) {
  // RunRight ends each run in an arrow, as the arrow-at-nothing case below shows, so each block
  // feeds the next one.
  PlaceBlock(scheme, 2, 2, 33);
  PlaceBlock(scheme, 8, 2, 22);
  PlaceBlock(scheme, 14, 2, 62);
  RunRight(scheme, 3, 5, 7);
  RunRight(scheme, 3, 11, 13);
}

TEST(CompilerTest, AnEmptySchemeCompilesToNothing) {
  Scheme scheme{BlockFamilies()};
  EXPECT_EQ(CompileScheme(scheme), CompileResult::Empty);
  HorizontalLine(scheme, 5, 1, 10);  // lines without blocks are still nothing to compile
  EXPECT_EQ(CompileScheme(scheme), CompileResult::Empty);
  EXPECT_FALSE(scheme.Compiled);

  // Through the Workbench, an empty scheme makes RunCommand return false and stay in Edit mode
  // without writing any message.
  ScriptedHost host;
  Workbench bench(host);
  EXPECT_FALSE(bench.RunCommand());
  EXPECT_EQ(bench.ModeWord, Regime::Edit);
  EXPECT_TRUE(host.Transcript().empty());
}

TEST(CompilerTest, AChainIsTracedOrderedAndLinked) {
  Scheme scheme{BlockFamilies()};
  DrawChain(scheme);
  ASSERT_EQ(CompileScheme(scheme), CompileResult::Ok);
  // Both links have kind 1, because a plain arrow into an aperiodic link or a recorder is a plus
  // input.
  EXPECT_EQ(Links(scheme), (std::vector<Link>{{1, 2, 1}, {2, 3, 1}}));
  EXPECT_EQ(Order(scheme), (std::vector<int>{1, 2, 3}));
  // After linking, BlocksByNumber[n - 1] and RunOrder point at the scheme's own blocks, and input
  // slots that are not used stay null.
  EXPECT_FALSE(LinkScheme(scheme));
  const auto& compiled = *scheme.Compiled;
  ASSERT_EQ(compiled.BlocksByNumber.size(), 3u);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(compiled.BlocksByNumber[n - 1], scheme.Block(n));
  EXPECT_EQ(compiled.RunOrder,
            (std::vector<BlockObject*>{scheme.Block(1), scheme.Block(2), scheme.Block(3)}));
  EXPECT_EQ(scheme.Block(2)->Inputs[0], scheme.Block(1));
  EXPECT_EQ(scheme.Block(3)->Inputs[0], scheme.Block(2));
  EXPECT_EQ(scheme.Block(3)->Inputs[1], nullptr);
  // ReleaseCompiled drops the compiled data, which leaves Compiled empty.
  ReleaseCompiled(scheme);
  EXPECT_FALSE(scheme.Compiled);
}

TEST(CompilerTest, ArrowDirectionDecidesMinusInputs) {
  enum From { kLeftSide, kRightSide, kBelow, kAbove };
  // Kind 2 marks a minus input. Code 18 takes it only from an arrow pointing up from below, code
  // 19 only from an arrow pointing down from above, and code 20 from either vertical arrow. Side
  // arrows, and every arrow into 17 or 21, give kind 1.
  struct Case {
    int code;
    From from;
    int kind;
  } cases[] = {
      {18, kBelow, 2}, {18, kAbove, 1}, {18, kRightSide, 1}, {18, kLeftSide, 1},
      {19, kBelow, 1}, {19, kAbove, 2}, {19, kRightSide, 1}, {19, kLeftSide, 1},
      {20, kBelow, 2}, {20, kAbove, 2}, {20, kRightSide, 1}, {20, kLeftSide, 1},
      {17, kBelow, 1}, {17, kAbove, 1}, {21, kBelow, 1},     {21, kAbove, 1},
  };
  // Each source is offset so that its arrow lands in the cell next to the element on the chosen
  // side.
  constexpr int ex = 20, ey = 20;  // the element
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.from);
    Scheme scheme{BlockFamilies()};
    // The source first: placing it would erase a neighbouring element.
    BlockObject* source = nullptr;
    switch (c.from) {
      case kLeftSide:  // arrow right into the element
        source = PlaceBlock(scheme, ex - 4, ey - 1, 33);
        Put(scheme, ex - 1, ey, kArrowRight);
        break;
      case kRightSide:  // arrow left
        source = PlaceBlock(scheme, ex + 2, ey - 1, 33);
        Put(scheme, ex + 1, ey, kArrowLeft);
        break;
      case kBelow:  // arrow up
        source = PlaceBlock(scheme, ex - 1, ey + 2, 33);
        Put(scheme, ex, ey + 1, kArrowUp);
        break;
      case kAbove:  // arrow down
        source = PlaceBlock(scheme, ex - 1, ey - 4, 33);
        Put(scheme, ex, ey - 1, kArrowDown);
        break;
    }
    BlockObject* element = PlaceBlock(scheme, ex, ey, static_cast<std::uint8_t>(c.code));
    // A count of two proves that neither placement erased the other block.
    ASSERT_EQ(scheme.BlockCount(), 2);
    ASSERT_EQ(CompileScheme(scheme), CompileResult::Ok);
    EXPECT_EQ(Links(scheme), (std::vector<Link>{{source->Number, element->Number, c.kind}}));
  }
}

TEST(CompilerTest, SubtractorTakesItsMinusInputFirst) {
  // Plus input from the left, minus input from below, into 18; then into 62.
  ScriptedHost host;
  Workbench bench(host);
  Scheme& scheme = bench.scheme();
  BlockObject* plus = PlaceBlock(scheme, 2, 9, 33);
  BlockObject* subtract = PlaceBlock(scheme, 6, 10, 18);
  BlockObject* minus = PlaceBlock(scheme, 6, 12, 33);
  BlockObject* recorder = PlaceBlock(scheme, 10, 9, 62);
  Put(scheme, 5, 10, kArrowRight);
  Put(scheme, 6, 11, kArrowUp);
  RunRight(scheme, 10, 7, 9);
  plus->Parameters()[0].value = 1;
  minus->Parameters()[0].value = 3;
  ASSERT_TRUE(bench.RunCommand());
  // The minus source goes to slot 0 and the plus source to slot 1, as in the MinusFirst family.
  EXPECT_EQ(subtract->Inputs[0], minus);
  EXPECT_EQ(subtract->Inputs[1], plus);
  EXPECT_EQ(subtract->Inputs[2], nullptr);
  EXPECT_EQ(recorder->Inputs[0], subtract);
  // Sources come first in the run order.
  const auto& runOrder = scheme.Compiled->RunOrder;
  ASSERT_EQ(runOrder.size(), 4u);
  // Both step sources run before the subtractor and the recorder.
  EXPECT_EQ(std::vector<BlockObject*>(runOrder.begin(), runOrder.begin() + 2),
            (std::vector<BlockObject*>{plus, minus}));
  const RunContext run;
  // Only the subtractor is stepped, so the result -2 = 1 - 3 shows two things: ResetState leaves
  // each step's output at its parameter value, and the slot-0 input is subtracted.
  for (BlockObject* block : runOrder) block->ResetState(run);
  subtract->Step(run);
  EXPECT_EQ(subtract->Output.ToDouble(), -2.0);
}

TEST(CompilerTest, ABranchFeedsBothDestinations) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 2, 2, 33);  // 1
  PlaceBlock(scheme, 8, 2, 22);  // 2
  PlaceBlock(scheme, 8, 7, 30);  // 3
  Put(scheme, 5, 3, kHorizontal);
  // The tee at (6,3) splits the run. One branch goes on right into block 2, the other goes down
  // column 6 and turns right into block 3.
  Put(scheme, 6, 3, kTeeLeftRightDown);
  Put(scheme, 7, 3, kArrowRight);
  VerticalLine(scheme, 6, 4, 7);
  Put(scheme, 6, 8, kCornerUpRight);
  Put(scheme, 7, 8, kArrowRight);
  ASSERT_EQ(CompileScheme(scheme), CompileResult::Ok);
  EXPECT_EQ(Links(scheme), (std::vector<Link>{{1, 2, 1}, {1, 3, 1}}));
}

TEST(CompilerTest, LinesCrossWithoutJoining) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 2, 10, 33);   // 1: A, along row 11 to B
  PlaceBlock(scheme, 6, 2, 37);    // 2: C, down column 7 to D
  PlaceBlock(scheme, 6, 16, 62);   // 3: D
  PlaceBlock(scheme, 11, 10, 62);  // 4: B
  HorizontalLine(scheme, 11, 5, 9);
  VerticalLine(scheme, 7, 5, 14);
  // The crossing carries each line straight through, so the run along row 11 and the run down
  // column 7 stay separate links.
  Put(scheme, 7, 11, kCrossing);
  Put(scheme, 10, 11, kArrowRight);
  Put(scheme, 7, 15, kArrowDown);
  ASSERT_EQ(CompileScheme(scheme), CompileResult::Ok);
  EXPECT_EQ(Links(scheme), (std::vector<Link>{{1, 4, 1}, {2, 3, 1}}));
}

// A line that runs through its own crossing: source at (1,1), loop right of it, arrow into a
// recorder at (8,0).
void DrawLoopedLine(Scheme& scheme, std::uint8_t centre) {
  // The row-2 run enters the centre from the left and loops right, down, left and up through the
  // centre again. It then turns right at (6,1) into the arrow at (7,1).
  PlaceBlock(scheme, 1, 1, 33);
  PlaceBlock(scheme, 8, 0, 62);
  HorizontalLine(scheme, 2, 4, 5);
  Put(scheme, 6, 2, centre);
  Put(scheme, 7, 2, kCornerLeftDown);
  Put(scheme, 7, 3, kCornerLeftUp);
  Put(scheme, 6, 3, kCornerUpRight);
  Put(scheme, 6, 1, kCornerRightDown);
  Put(scheme, 7, 1, kArrowRight);
}

TEST(CompilerTest, ALineMayPassItsOwnCrossingTwice) {
  Scheme scheme{BlockFamilies()};
  DrawLoopedLine(scheme, kCrossing);
  ASSERT_EQ(CompileScheme(scheme), CompileResult::Ok);
  // The crossing lets the line pass its own centre twice, first across and then upward, and the
  // result is one plain link.
  EXPECT_EQ(Links(scheme), (std::vector<Link>{{1, 2, 1}}));
}

TEST(CompilerTest, ALineLoopingThroughAJunctionEndsAndFlagsItsSource) {
  // Through a junction the loop sends the signal back into its own block.
  Scheme scheme{BlockFamilies()};
  DrawLoopedLine(scheme, kJunction);
  ASSERT_EQ(CompileScheme(scheme), CompileResult::Failed);
  // The fault is flagged at the source block's cell, (1,1), not at the junction.
  EXPECT_EQ(SortedErrors(scheme), Cells({{1, 1}}));
  EXPECT_FALSE(scheme.Compiled);
}

TEST(CompilerTest, DrawingFaultsAreFlaggedAtTheirCells) {
  // Each case draws between a step at (2,2) and a recorder at (8,2) along row 3, starting at
  // column 5, using raw piece codes.
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::uint8_t>> row3;  // (column, code) after the source
    std::vector<std::pair<int, int>> flagged;
  } cases[] = {
      // Traced from both ends, the line reaches each block without an arrow.
      {"line between blocks without an arrow", {{5, 5}, {6, 5}, {7, 5}}, {{2, 2}, {8, 2}}},
      {"line ending in an empty cell", {{5, 5}, {6, 5}}, {{7, 3}}},
      {"arrow pointing at an empty cell", {{5, 5}, {6, 1}}, {{6, 3}}},
      {"arrow pointing at a line", {{5, 5}, {6, 1}, {7, 5}}, {{6, 3}}},
      {"arrow pointing back along its line", {{5, 5}, {6, 2}}, {{6, 3}}},
      {"vertical piece entered from the side", {{5, 5}, {6, 6}}, {{6, 3}}},
      {"corner entered through a closed side", {{5, 5}, {6, 8}}, {{6, 3}}},
      {"T-piece entered through its closed side", {{5, 5}, {6, 14}}, {{6, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scheme scheme{BlockFamilies()};
    PlaceBlock(scheme, 2, 2, 33);
    PlaceBlock(scheme, 8, 2, 62);
    for (auto [column, code] : c.row3) Put(scheme, column, 3, code);
    // The grid copied before compiling shows that a failed compile leaves every cell as it was
    // drawn.
    std::uint8_t before[kGridSize][kGridSize];
    std::memcpy(before, scheme.SchemeGrid, sizeof before);
    ASSERT_EQ(CompileScheme(scheme), CompileResult::Failed);
    EXPECT_EQ(SortedErrors(scheme), Cells(c.flagged));
    EXPECT_FALSE(scheme.Compiled);
    EXPECT_EQ(std::memcmp(before, scheme.SchemeGrid, sizeof before), 0) << "scheme unchanged";
  }
}

TEST(CompilerTest, ErrorsStopAtTheListsCapacity) {
  Scheme scheme{BlockFamilies()};
  int placed = 0;
  // Each dangling line is a fault of its own, up to 120 in all, and the error list must stop
  // growing at kMaxErrors.
  for (int c = 1; c + 2 < kGridSize && placed < 120; c += 4)
    for (int r = 0; r < kGridSize && placed < 120; r += 2, ++placed) {
      PlaceBlock(scheme, c, r, 17);
      Put(scheme, c + 1, r, kHorizontal);  // each ends in the empty cell beyond it
    }
  ASSERT_EQ(CompileScheme(scheme), CompileResult::Failed);
  EXPECT_EQ(scheme.ErrorList.size(), static_cast<size_t>(kMaxErrors));
}

TEST(CompilerTest, StructuralChecks) {
  struct Case {
    const char* what;
    int receiver;  // at (8,2), fed from the left by 33 at (2,2)
    int second;    // 0, or a ramp at (8,6) feeding the receiver from below
    int follower;  // 0, or a recorder at (14,2) fed by the receiver
    int upstream;  // 0, or a block at (2,2) instead of the step
    bool ok;
  } cases[] = {
      {"link with two inputs", 22, 37, 0, 0, false},
      {"selector with two inputs", 55, 37, 0, 0, false},
      {"recorder with two inputs", 62, 37, 0, 0, true},
      {"controlled integrator with a second input", 50, 37, 0, 0, true},
      {"relay contact with a second input", 53, 37, 0, 0, true},
      {"relay with two inputs", 66, 37, 0, 0, true},
      {"phase plane with one input", 63, 0, 0, 0, true},
      {"phase plane with two inputs", 63, 37, 0, 0, false},
      {"phase plane with an output", 63, 0, 62, 0, false},
      {"step with an input", 33, 0, 0, 30, false},
      {"harmonic source with an input", 34, 0, 0, 30, false},
      {"ramp with an input", 37, 0, 0, 30, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scheme scheme{BlockFamilies()};
    // When upstream is set, the block at (2,2) feeds the receiver, and in those cases the receiver
    // is itself a source.
    PlaceBlock(scheme, 2, 2, static_cast<std::uint8_t>(c.upstream ? c.upstream : 33));
    PlaceBlock(scheme, 8, 2, static_cast<std::uint8_t>(c.receiver));
    RunRight(scheme, 3, 5, 7);
    if (c.second) {
      PlaceBlock(scheme, 8, 6, static_cast<std::uint8_t>(c.second));
      Put(scheme, 9, 5, kArrowUp);
    }
    if (c.follower) {
      PlaceBlock(scheme, 14, 2, static_cast<std::uint8_t>(c.follower));
      RunRight(scheme, 3, 11, 13);
    }
    const CompileResult result = CompileScheme(scheme);
    if (c.ok) {
      EXPECT_EQ(result, CompileResult::Ok);
    } else {
      EXPECT_EQ(result, CompileResult::Failed);
      // Whatever the fault, the mark lands on the receiver's cell, (8,2).
      EXPECT_EQ(SortedErrors(scheme), Cells({{8, 2}}));
    }
  }
}

// step 33 -> 18 -> <loop block> at (12,2) -> T -> recorder 62, fed back under the loop block
// into the minus input of 18.
void DrawFeedbackLoop(Scheme& scheme, std::uint8_t loopCode) {
  // The blocks are numbered 1 to 4. The tee at (15,3) sends the loop block's output on to the
  // recorder and also down column 15. From there the line runs back left along row 7 and up column
  // 8 into 18 from below, which is its minus side.
  PlaceBlock(scheme, 2, 2, 33);         // 1
  PlaceBlock(scheme, 8, 3, 18);         // 2
  PlaceBlock(scheme, 12, 2, loopCode);  // 3
  PlaceBlock(scheme, 18, 2, 62);        // 4
  RunRight(scheme, 3, 5, 7);
  RunRight(scheme, 3, 9, 11);
  Put(scheme, 15, 3, kTeeLeftRightDown);
  RunRight(scheme, 3, 16, 17);
  VerticalLine(scheme, 15, 4, 6);
  Put(scheme, 15, 7, kCornerLeftUp);
  HorizontalLine(scheme, 7, 9, 14);
  Put(scheme, 8, 7, kCornerUpRight);
  VerticalLine(scheme, 8, 5, 6);
  Put(scheme, 8, 4, kArrowUp);
}

TEST(CompilerTest, AFeedbackLoopIsCutAtALinkNotRejected) {
  for (std::uint8_t loopCode : {27, 22, 30, 66}) {
    SCOPED_TRACE(int{loopCode});
    ScriptedHost host;
    Workbench bench(host);
    Scheme& scheme = bench.scheme();
    DrawFeedbackLoop(scheme, loopCode);
    // A marked region is set before running so the test can see that linking clears it.
    scheme.Marked = {5, 5, 9, 9};
    ASSERT_TRUE(bench.RunCommand());
    EXPECT_EQ(bench.ModeWord, Regime::Run);
    EXPECT_TRUE(host.Transcript().empty());
    // The feedback shows up as link 3 to 2 with kind 2, from the arrow pointing up into 18.
    EXPECT_EQ(Links(scheme), (std::vector<Link>{{1, 2, 1}, {2, 3, 1}, {3, 2, 2}, {3, 4, 1}}));
    // The source first, then the block the loop was cut at, then the rest.
    EXPECT_EQ(Order(scheme), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(scheme.Block(2)->Inputs[0], scheme.Block(3));
    EXPECT_EQ(scheme.Block(2)->Inputs[1], scheme.Block(1));
    EXPECT_TRUE(scheme.Marked.Empty()) << "linking clears the marked region";
  }
}

TEST(CompilerTest, ALoopNoPassCanCutIsAFaultWithItsBlocksMarked) {
  // step -> relay a -> relay b -> back into a: neither relay is in a cut set.
  struct Case {
    std::uint8_t second;
    bool ok;
  } cases[] = {{66, false}, {67, false}, {22, true}, {30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.second});
    ScriptedHost host;
    Workbench bench(host);
    Scheme& scheme = bench.scheme();
    PlaceBlock(scheme, 2, 2, 33);
    PlaceBlock(scheme, 8, 2, 66);
    PlaceBlock(scheme, 16, 2, c.second);
    RunRight(scheme, 3, 5, 7);
    RunRight(scheme, 3, 11, 15);
    VerticalLine(scheme, 17, 5, 5);
    Put(scheme, 17, 6, kCornerLeftUp);
    HorizontalLine(scheme, 6, 10, 16);
    Put(scheme, 9, 6, kCornerUpRight);
    Put(scheme, 9, 5, kArrowUp);
    EXPECT_EQ(bench.RunCommand(), c.ok);
    if (c.ok) continue;
    EXPECT_EQ(bench.ModeWord, Regime::Edit);
    // The error goes out as a single host line carrying the fixed scheme-error text.
    EXPECT_EQ(host.Lines("error: "), std::vector<std::string>{"error:  Внимание! Ошибка в схеме "});
    EXPECT_EQ(SortedErrors(scheme), Cells({{8, 2}, {16, 2}}));
    EXPECT_FALSE(scheme.Compiled);
  }
}

TEST(CompilerTest, AFaultyDrawingReturnsToEditWithTheMessage) {
  ScriptedHost host;
  Workbench bench(host);
  PlaceBlock(bench.scheme(), 2, 2, 33);
  HorizontalLine(bench.scheme(), 3, 5, 6);
  EXPECT_FALSE(bench.RunCommand());
  EXPECT_EQ(bench.ModeWord, Regime::Edit);
  EXPECT_EQ(host.Transcript(), std::vector<std::string>{"error:  Внимание! Ошибка в схеме "});
  // The line along row 3 stops at column 6, so the empty cell after it, (7,3), is flagged.
  EXPECT_EQ(SortedErrors(bench.scheme()), Cells({{7, 3}}));
  // Mended, it compiles and the old errors are gone.
  PlaceBlock(bench.scheme(), 8, 2, 62);
  Put(bench.scheme(), 7, 3, kArrowRight);
  EXPECT_TRUE(bench.RunCommand());
  EXPECT_TRUE(bench.scheme().ErrorList.empty());
}

// Whether block `v` can reach itself along the connections.
bool OnLoop(const std::vector<Link>& links, int count, int v) {
  // seen is indexed by block number, hence count + 1. v itself is never marked, so any edge back
  // to it reports the loop.
  std::vector<bool> seen(count + 1, false);
  std::vector<int> pending{v};
  while (!pending.empty()) {
    const int u = pending.back();
    pending.pop_back();
    for (const Link& l : links) {
      if (l.from != u) continue;
      if (l.to == v) return true;
      if (!seen[l.to]) {
        seen[l.to] = true;
        pending.push_back(l.to);
      }
    }
  }
  return false;
}

TEST(CompilerTest, RandomNetworksAreOrderedSoundlyOrRefused) {
  // A 5 x 5 lattice of blocks with random arrows in the one-cell gaps between neighbours; in
  // even rounds the arrows only point right or down, so the network has no loop.
  const std::uint8_t codes[] = {62, 66, 67, 64, 76, 92, 93, 91, 62, 64, 76, 92, 22, 27, 33};
  // The fixed seed makes all 400 rounds the same on every run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, std::size(codes) - 1), dense(0, 5), sparse(0, 9);
  int acyclic = 0, cyclic = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const bool forwardOnly = round % 2 == 0;
    Scheme scheme{BlockFamilies()};
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) PlaceBlock(scheme, 4 * i + 1, 4 * j + 1, codes[pick(random)]);
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j)
        for (int k = 0; k < 3; ++k) {
          // 0 or 1: an arrow, else nothing; looped networks are drawn sparser to stay valid.
          auto& gap = forwardOnly ? dense : sparse;
          const int g = gap(random), h = gap(random);
          // In even rounds an arrow appears with a chance of 1 in 6, and only pointing right or
          // down. In odd rounds the value 0 gives right or down and 1 gives left or up, each with
          // a chance of 1 in 10, so loops can form.
          if (i < 4 && (g == 0 || (g == 1 && !forwardOnly)))
            Put(scheme, 4 * i + 4, 4 * j + 1 + k, g == 0 ? kArrowRight : kArrowLeft);
          if (j < 4 && (h == 0 || (h == 1 && !forwardOnly)))
            Put(scheme, 4 * i + 1 + k, 4 * j + 4, h == 0 ? kArrowDown : kArrowUp);
        }
    ASSERT_EQ(scheme.BlockCount(), 25);
    const CompileResult result = CompileScheme(scheme);
    // With 25 blocks placed the result is never Empty, and a refusal must still mark cells and
    // leave no compiled data.
    ASSERT_NE(result, CompileResult::Empty);
    if (result == CompileResult::Failed) {
      EXPECT_FALSE(scheme.ErrorList.empty());
      EXPECT_FALSE(scheme.Compiled);
      continue;
    }
    const std::vector<Link> links = Links(scheme);
    bool looped = false;
    // looped records whether any block sits on a cycle, and the counts at the end check that both
    // kinds of network were produced.
    for (int n = 1; n <= 25; ++n) looped = looped || OnLoop(links, 25, n);
    (looped ? cyclic : acyclic) += 1;
    const std::vector<int> order = Order(scheme);
    ASSERT_EQ(order.size(), 25u);
    // position maps a block number to its place in the order; -1 means the block was never
    // ordered.
    std::vector<int> position(26, -1);
    for (int p = 0; p < 25; ++p) position[order[p]] = p;
    for (int n = 1; n <= 25; ++n) EXPECT_GE(position[n], 0) << "block " << n << " never runs";
    // A block runs before one of its inputs only where a loop has to be cut.
    for (const Link& l : links)
      if (position[l.from] > position[l.to]) {
        EXPECT_FALSE(forwardOnly) << l.from << " feeds " << l.to << " but runs after it";
        EXPECT_TRUE(OnLoop(links, 25, l.to)) << l.from << " feeds " << l.to << " but runs after it";
      }
    // After linking, every filled input slot must match a nonzero matrix entry from that source to
    // that block.
    LinkScheme(scheme);
    for (const auto& block : scheme.BlockList())
      for (const BlockObject* input : block->Inputs)
        if (input) {
          EXPECT_NE(scheme.Compiled->Connections.At(input->Number - 1, block->Number - 1), 0);
        }
  }
  // The lattice gives valid networks with and without loops.
  EXPECT_GT(acyclic, 10);
  EXPECT_GT(cyclic, 10);
}

TEST(CompilerTest, ConstantStepBlocksSwitchOffTheVariableStep) {
  struct Case {
    std::uint8_t source;
    bool variableAfter;
  } cases[] = {{33, true}, {34, false}};
  for (const auto& c : cases) {
    ScriptedHost host;
    Workbench bench(host);
    bench.settings().VariableStep = true;
    DrawChain(bench.scheme());
    // The cell at (2,2) is rewritten with the case's source code before the run.
    Put(bench.scheme(), 2, 2, c.source);
    ASSERT_TRUE(bench.RunCommand());
    EXPECT_EQ(bench.settings().VariableStep, c.variableAfter) << int{c.source};
  }
}

TEST(CompilerTest, TheExampleClosedLoopCompiles) {
  ScriptedHost host;
  Workbench bench(host);
  ASSERT_TRUE(bench.OpenScheme(std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm"));
  ASSERT_TRUE(bench.RunCommand());
  const Scheme& scheme = bench.scheme();
  // 1 step, 2 subtractor, 3 aperiodic link, 4 frequency block, 5 recorder.
  EXPECT_EQ(Links(scheme),
            (std::vector<Link>{{1, 2, 1}, {2, 3, 1}, {3, 2, 2}, {3, 4, 1}, {3, 5, 1}}));
  // As in the drawn feedback loop, the link block 3 runs before subtractor 2, which it feeds back
  // into.
  EXPECT_EQ(Order(scheme), (std::vector<int>{1, 3, 2, 4, 5}));
  EXPECT_EQ(scheme.Block(2)->Inputs[0], scheme.Block(3));
  EXPECT_EQ(scheme.Block(2)->Inputs[1], scheme.Block(1));
  EXPECT_EQ(scheme.Block(5)->Inputs[0], scheme.Block(3));
  EXPECT_EQ(scheme.Block(5)->Inputs[1], nullptr);
}

// The compiler says why it marked its first cell, so the editor can tell the user.
TEST(CompilerTest, TheFirstMarkedCellCarriesItsFault) {
  const struct {
    const char* name;
    std::function<void(Scheme&)> draw;
    SchemeFault fault;
  } cases[] = {
      {"line into nothing",
       [](Scheme& s) {
         PlaceBlock(s, 2, 2, 33);
         HorizontalLine(s, 3, 5, 7);
       },
       SchemeFault::LineEndsInEmptyCell},
      {"line into a block without an arrow",
       [](Scheme& s) {
         PlaceBlock(s, 2, 2, 33);
         HorizontalLine(s, 3, 5, 7);
         PlaceBlock(s, 8, 2, 22);
       },
       SchemeFault::LineMeetsBlockWithoutArrow},
      {"pieces that do not join",
       [](Scheme& s) {
         PlaceBlock(s, 2, 2, 33);
         Put(s, 5, 3, kHorizontal);
         Put(s, 6, 3, kVertical);
       },
       SchemeFault::LinesDoNotJoin},
      {"arrow at nothing",
       [](Scheme& s) {
         PlaceBlock(s, 2, 2, 33);
         RunRight(s, 3, 5, 7);
       },
       SchemeFault::ArrowPointsAtNothing},
      {"two sources on one input",
       [](Scheme& s) {
         // Two steps both reach the 22 at (10,2), one from the left and one through an arrow
         // pointing up from below, so the link gets two inputs.
         PlaceBlock(s, 2, 2, 33);
         PlaceBlock(s, 2, 8, 33);
         PlaceBlock(s, 10, 2, 22);
         RunRight(s, 3, 5, 9);
         HorizontalLine(s, 9, 5, 10);
         Put(s, 11, 9, kCornerLeftUp);
         VerticalLine(s, 11, 6, 8);
         Put(s, 11, 5, kArrowUp);
       },
       SchemeFault::SeveralInputs},
      {"a source fed by a block",
       [](Scheme& s) {
         PlaceBlock(s, 2, 2, 33);
         PlaceBlock(s, 8, 2, 34);
         RunRight(s, 3, 5, 7);
       },
       SchemeFault::SourceWithInput},
  };
  for (const auto& c : cases) {
    Scheme scheme{BlockFamilies()};
    c.draw(scheme);
    EXPECT_EQ(CompileScheme(scheme), CompileResult::Failed) << c.name;
    // FirstFault reports the fault that was recorded with the first marked cell.
    EXPECT_EQ(scheme.FirstFault(), c.fault) << c.name;
  }
  // Marks placed by anyone else carry no reason.
  Scheme scheme{BlockFamilies()};
  // A cell added with AddError outside compiling carries no fault, so FirstFault gives Unknown.
  scheme.AddError({4, 4});
  EXPECT_EQ(scheme.FirstFault(), SchemeFault::Unknown);
}

}  // namespace
}  // namespace veltan
