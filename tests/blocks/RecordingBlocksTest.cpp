/*
 * Tests the blocks that record a run and draw or plot it: the record thinning
 * `RecordIndex`/`RecordLength`, time characteristics (code 62), the plotter (61), the phase plane
 * (63), the optimization block (47) and the frequency block (60). Fixed-value `Signal` blocks feed
 * them, and `RunContext` supplies h, the step index and the step count. Each recorder must get
 * `AllocateRunData` before `ResetState` and `Step`. Graphs are only offered once `hasResults` is
 * set. Pictures are drawn onto a `RecordingCanvas` whose text calls are parsed by `CurvePoints`
 * and `PictureAxis`. `OpenGraphs` opens a block as Enter would and collects the graph requests the
 * scripted host received.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Parameters.h"
#include "scheme/Scheme.h"
#include "support/Polynomials.h"
#include "support/Opening.h"

namespace veltan {
namespace {

// A block whose `Output` is set once and then read by the block under test. Its default code is
// 33, which the relay tests use as the signal source code.
struct Signal final : BlockObject {
  explicit Signal(Extended value, int code = 33, int number = 1) {
    Output = value;
    Code = static_cast<std::uint8_t>(code);
    Number = static_cast<std::uint8_t>(number);
  }
};

// The cast is not checked, so `code` must be one that `CreateBlock` turns into a `T`.
template <typename T>
std::unique_ptr<T> Make(int code) {
  auto block = CreateBlock(code);
  return std::unique_ptr<T>(static_cast<T*>(block.release()));
}

// Opens a block the way Enter on it does, with the given run state.
std::vector<GraphRequest> OpenGraphs(BlockObject& block, const RunContext& run) {
  // Host, dialog and opening are built in that order because each later one is constructed from
  // the earlier ones. All of them live until `Open` returns.
  ScriptedHost host;
  ParameterDialog dialog(host);
  Opening opening(host, dialog, run);
  OpenContext& context = opening.context;
  block.Open(context);
  return host.Graphs();
}

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

// The end points of the segments a picture draws after its two axes.
std::vector<Point> CurvePoints(const std::vector<std::string>& calls) {
  std::vector<Point> points;
  int lines = 0;
  for (const auto& call : calls) {
    std::istringstream in(call);
    std::string op;
    Point p{};
    in >> op >> p.x >> p.y;
    if (op != "line" && op != "move") continue;
    if (op == "line") ++lines;
    if (lines > 2 || (op == "move" && lines >= 2)) points.push_back(p);
  }
  return points;
}

std::string PictureAxis(const std::vector<std::string>& calls, int which) {
  int lines = 0;
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].rfind("line", 0) == 0 && ++lines == which) return calls[i - 1] + " " + calls[i];
  return "";
}

TEST(RecordingIndexTest, LongRunsAreThinnedToAtMost5001Entries) {
  struct Case {
    std::int64_t k, N;
    int index;
  };
  // Runs of up to 5001 steps index each step directly, with 5001 / 5001 giving entry 5000. Longer
  // runs follow floor(k * 5000 / N): 6000 / 12000 gives 2500 and 11999 / 12000 gives 4999. The
  // last case needs the 64-bit product 2147483646 * 5000.
  const Case cases[] = {{0, 100, 0},        {99, 100, 99},       {4999, 5000, 4999},
                        {5000, 5000, 5000}, {6000, 12000, 2500}, {11999, 12000, 4999},
                        {2, 12000, 0},      {5001, 5001, 5000},  {2147483646, 2147483647, 4999}};
  for (const auto& c : cases) EXPECT_EQ(c.index, RecordIndex(c.k, c.N)) << c.k << "/" << c.N;
  // The length is N + 1, capped at 5001 entries.
  EXPECT_EQ(101, RecordLength(100));
  EXPECT_EQ(5001, RecordLength(5000));
  EXPECT_EQ(5001, RecordLength(12000));
}

TEST(TimeCharacteristicsTest, RecordsEachConnectedInputAgainstTime) {
  auto recorder = Make<TimeCharacteristics>(62);
  recorder->Number = 9;
  Signal second(4, 33, 5);
  recorder->Inputs[1] = &second;
  // h = 0.001 and 12000 steps, so the recorder keeps 5001 entries per input.
  RunContext run{0.001L, 0, 12000};
  ASSERT_TRUE(recorder->AllocateRunData(run));
  ASSERT_EQ(5001u, recorder->Values(1).size());
  // The reset writes entry 0 with the input's current value 4 at time 0.
  recorder->ResetState(run);
  EXPECT_EQ(4.0, recorder->Values(1)[0].ToDouble());
  EXPECT_EQ(0.0, recorder->Times(1)[0].ToDouble());

  second.Output = 7;
  // k = 6000 maps to entry 6000 * 5000 / 12000 = 2500, with time k * h = 6.
  run.k = 6000;
  recorder->Step(run);
  EXPECT_EQ(7.0, recorder->Values(1)[2500].ToDouble());
  EXPECT_NEAR(6.0, recorder->Times(1)[2500].ToDouble(), 1e-9);
  EXPECT_EQ(7.0, recorder->Output.ToDouble());  // the last recorded input
  // Later steps that map to the same entry overwrite it.
  second.Output = 8;
  // 6002 * 5000 / 12000 = 2500.8, so this step lands on entry 2500 again and replaces both value
  // and time.
  run.k = 6002;
  recorder->Step(run);
  EXPECT_EQ(8.0, recorder->Values(1)[2500].ToDouble());
  EXPECT_NEAR(6.002, recorder->Times(1)[2500].ToDouble(), 1e-9);

  // Only the second input is connected: one curve, the first and third empty.
  run.hasResults = true;
  const auto graphs = OpenGraphs(*recorder, run);
  ASSERT_EQ(1u, graphs.size());
  EXPECT_EQ(1, graphs[0].plotKind);
  EXPECT_EQ(1, graphs[0].drawingMode);
  ASSERT_EQ(3u, graphs[0].curves.size());
  EXPECT_TRUE(graphs[0].curves[0].x.empty());
  EXPECT_TRUE(graphs[0].curves[2].x.empty());
  EXPECT_EQ("Number:5", graphs[0].curves[1].caption);
  // Only the points the steps reached (0 .. 2500) are shown, never the unwritten rest.
  EXPECT_EQ(2501u, graphs[0].curves[1].x.size());
  EXPECT_EQ(8.0, graphs[0].curves[1].y[2500]);
}

TEST(TimeCharacteristicsTest, NothingToShowBeforeARunOrAfterTheStorageIsFreed) {
  auto recorder = Make<TimeCharacteristics>(62);
  Signal input(1);
  recorder->Inputs[0] = &input;
  RunContext run{0.1L, 0, 10};
  // The four states checked in turn are: not allocated, allocated without results, both, and
  // freed.
  EXPECT_TRUE(OpenGraphs(*recorder, run).empty());
  run.hasResults = true;
  EXPECT_TRUE(OpenGraphs(*recorder, run).empty());  // never allocated
  ASSERT_TRUE(recorder->AllocateRunData(run));
  run.hasResults = false;
  EXPECT_TRUE(OpenGraphs(*recorder, run).empty());  // allocated, but no run finished
  run.hasResults = true;
  EXPECT_EQ(1u, OpenGraphs(*recorder, run).size());
  recorder->FreeRunData();
  EXPECT_TRUE(OpenGraphs(*recorder, run).empty());
  // Stepping without storage is harmless.
  recorder->ResetState(run);
  recorder->Step(run);
}

TEST(PlotterTest, InputThroughASelectorIsXAndPlainInputsAreY) {
  auto plotter = Make<Plotter>(61);
  plotter->Number = 4;
  // A selector of code 54 between a source and the plotter makes that input the X value.
  auto selector = CreateBlock(54);  // the additional-input selector
  Signal first(2), second(3);
  plotter->Inputs[0] = &first;
  plotter->Inputs[1] = selector.get();
  plotter->Inputs[2] = &second;
  RunContext run{0.1L, 0, 10};
  ASSERT_TRUE(plotter->AllocateRunData(run));
  ASSERT_EQ(11u, plotter->X().size());
  plotter->ResetState(run);
  // The selector's output changes every step, 10 + k, so the X entries reveal which step wrote
  // them.
  for (run.k = 0; run.k < 10; ++run.k) {
    selector->Output = 10 + run.k;
    plotter->Step(run);
  }
  EXPECT_EQ(15.0, plotter->X()[5].ToDouble());
  EXPECT_EQ(3.0, plotter->Y()[5].ToDouble());   // of two plain inputs the last one wins
  // N = 10 gives 11 entries, and the last one is never stepped, so it keeps the 0 set at
  // allocation.
  EXPECT_EQ(0.0, plotter->X()[10].ToDouble());  // cleared at allocation

  run.hasResults = true;
  const auto graphs = OpenGraphs(*plotter, run);
  ASSERT_EQ(1u, graphs.size());
  EXPECT_EQ(2, graphs[0].plotKind);
  ASSERT_EQ(1u, graphs[0].curves.size());
  EXPECT_EQ("Number : 4", graphs[0].curves[0].caption);
  // The graph shows 9 of the recorded points, starting at entry 0: entry 2 holds X = 12 from step
  // 2.
  EXPECT_EQ(9u, graphs[0].curves[0].x.size());
  EXPECT_EQ(12.0, graphs[0].curves[0].x[2]);
  EXPECT_EQ(3.0, graphs[0].curves[0].y[2]);
}

TEST(PlotterTest, PlainInputsOnlyLeaveXCleared) {
  auto plotter = Make<Plotter>(61);
  Signal input(6);
  plotter->Inputs[0] = &input;
  RunContext run{0.1L, 0, 5};
  ASSERT_TRUE(plotter->AllocateRunData(run));
  // No input goes through a selector, so every X entry stays at its cleared 0 while Y records 6.
  for (run.k = 0; run.k < 5; ++run.k) plotter->Step(run);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(0.0, plotter->X()[i].ToDouble());
    EXPECT_EQ(6.0, plotter->Y()[i].ToDouble());
  }
}

// A variable-step run evaluates the blocks several times between output points (the step index
// counts output points there): the derivative spans the interval from the point before, whatever
// was evaluated in between.
TEST(PhasePlaneTest, TheDerivativeSpansTheOutputIntervalInAVariableStepRun) {
  auto phase = Make<PhasePlane>(63);
  Signal input(0);
  phase->Inputs[0] = &input;
  RunContext run{0.5L, 0, 4};
  run.variableStep = true;
  ASSERT_TRUE(phase->AllocateRunData(run));
  phase->ResetState(run);
  // Output point k is the last evaluation with index k; x = 2 t, evaluated between the points.
  const std::vector<std::vector<double>> evaluations = {{0}, {0.4, 0.9, 0.6, 1}, {1.5, 1.2, 2}};
  for (run.k = 0; run.k < 3; ++run.k)
    for (double x : evaluations[run.k]) {
      input.Output = x;
      phase->Step(run);
    }
  const double derivatives[] = {0, 2, 2}, previous[] = {0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(derivatives[i], phase->Derivatives()[i].ToDouble()) << i;
    EXPECT_EQ(previous[i], phase->InputValues()[i].ToDouble()) << i;
  }
}

TEST(PhasePlaneTest, RecordsTheDerivativeAgainstThePreviousInput) {
  auto phase = Make<PhasePlane>(63);
  phase->Number = 3;
  Signal input(0);
  phase->Inputs[0] = &input;
  RunContext run{0.5L, 0, 4};
  ASSERT_TRUE(phase->AllocateRunData(run));
  phase->ResetState(run);
  const double inputs[] = {1, 3, 2, 2};
  for (run.k = 0; run.k < 4; ++run.k) {
    input.Output = inputs[run.k];
    phase->Step(run);
  }
  // The first derivative is taken against the reset output 0.
  const double derivatives[] = {2, 4, -2, 0};
  const double previous[] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(derivatives[i], phase->Derivatives()[i].ToDouble()) << i;
    EXPECT_EQ(previous[i], phase->InputValues()[i].ToDouble()) << i;
  }
  // The output is the last input read, 2.
  EXPECT_EQ(2.0, phase->Output.ToDouble());

  run.hasResults = true;
  const auto graphs = OpenGraphs(*phase, run);
  ASSERT_EQ(1u, graphs.size());
  EXPECT_EQ(2, graphs[0].plotKind);
  EXPECT_EQ("Number : 3", graphs[0].curves[0].caption);
  // Only points 0 to 2 of the 4 recorded appear in the graph. The previous input is plotted
  // horizontally and the derivative vertically.
  EXPECT_EQ((std::vector<double>{0, 1, 3}), graphs[0].curves[0].x);  // input horizontal
  EXPECT_EQ((std::vector<double>{2, 4, -2}), graphs[0].curves[0].y);

  // Unconnected: nothing recorded, output kept.
  phase->Inputs[0] = nullptr;
  run.k = 3;
  phase->Step(run);
  EXPECT_EQ(2.0, phase->Output.ToDouble());
}

TEST(OptimizationBlockTest, OutputIsTheRunningCriterion) {
  struct Case {
    std::uint8_t criterion;
    double expected;
  };
  // Inputs 1, 3, 2, 5, 4 with h = 0.1 at k = 0..4.
  const Case cases[] = {
      {0, 0},  // computed by the search, not here
      {1, 0},
      {2, 5},                            // maximum
      {3, 0.3},                          // time of the last new maximum (k = 3)
      {4, (1 + 9 + 4 + 25 + 16) * 0.1},  // integral of x^2
      {5, 0},
  };
  for (const auto& c : cases) {
    auto block = CreateBlock(47);
    Signal input(0);
    block->Inputs[0] = &input;
    RunContext run{0.1L, 0, 5};
    run.criterion = c.criterion;
    // The output starts at 99 so the test can show that `ResetState` sets it to 0.
    block->Output = 99;
    block->ResetState(run);
    EXPECT_EQ(0.0, block->Output.ToDouble());
    const double inputs[] = {1, 3, 2, 5, 4};
    for (run.k = 0; run.k < 5; ++run.k) {
      input.Output = inputs[run.k];
      block->Step(run);
    }
    EXPECT_NEAR(c.expected, block->Output.ToDouble(), 1e-11) << "criterion " << int(c.criterion);
  }
}

TEST(OptimizationBlockTest, ResetClearsTheKeptMaximum) {
  auto block = CreateBlock(47);
  Signal input(5);
  block->Inputs[0] = &input;
  // The second field is the starting step index: with k = 2 and h = 0.1, the maximum 5 is found at
  // time 0.2.
  RunContext run{0.1L, 2, 5};
  run.criterion = 3;
  block->ResetState(run);
  block->Step(run);
  EXPECT_NEAR(0.2, block->Output.ToDouble(), 1e-12);
  // A second run whose input stays below the first run's maximum still finds its own.
  block->ResetState(run);
  input.Output = 1;
  run.k = 4;
  block->Step(run);
  EXPECT_NEAR(0.4, block->Output.ToDouble(), 1e-12);
}

// --- pictures ----------------------------------------------------------------------------------

struct PictureCase {
  const char* what;
  std::vector<double> values;
  int axisFromBottom;  // where the time axis (y = 0) lies, pixels above the bottom
};

// The box starts at (21 * Column + 1, 11 * Row + 1) and is 60 wide and 30 high. The sign-change
// case puts the axis 30 * 1 / 3 = 10 pixels above the bottom for the data range -1 to 2.
TEST(RecordingPictureTest, TimeAxisLiesWhereTheDataPutZero) {
  const PictureCase cases[] = {
      {"constant zero: through the middle", {0, 0, 0, 0}, 15},
      {"all positive: at the bottom", {1, 2, 3, 2}, 0},
      {"all negative: at the top", {-1, -2, -3, -2}, 30},
      {"sign change: in proportion", {-1, 2, 1, 0}, 10},  // 30 * 1 / (1 + 2)
      {"symmetric: in the middle", {-2, 2, 1, 0}, 15},
  };
  for (const auto& c : cases) {
    auto recorder = Make<TimeCharacteristics>(62);
    recorder->Column = 2;
    recorder->Row = 3;
    Signal input(0);
    recorder->Inputs[0] = &input;
    const int n = static_cast<int>(c.values.size());
    // h = 1 with n steps, one recorded entry per value.
    RunContext run{1, 0, n};
    ASSERT_TRUE(recorder->AllocateRunData(run));
    for (run.k = 0; run.k < n; ++run.k) {
      input.Output = c.values[run.k];
      recorder->Step(run);
    }
    run.hasResults = true;
    RecordingCanvas canvas;
    recorder->Refresh(canvas, run);
    const int left = 21 * 2 + 1, top = 11 * 3 + 1, bottom = top + 30;
    ASSERT_FALSE(canvas.calls.empty()) << c.what;
    // Call 0 comes before the fill; call 1 fills the box exactly.
    EXPECT_EQ("fill " + std::to_string(left) + " " + std::to_string(top) + " " +
                  std::to_string(left + 60) + " " + std::to_string(bottom),
              canvas.calls[1])
        << c.what;
    const int axisY = bottom - c.axisFromBottom;
    EXPECT_EQ("move " + std::to_string(left) + " " + std::to_string(axisY) + " line " +
                  std::to_string(left + 60) + " " + std::to_string(axisY),
              PictureAxis(canvas.calls, 1))
        << c.what;
    // The time axis of code 62 starts at time 0: the vertical axis at the left edge.
    EXPECT_EQ("move " + std::to_string(left) + " " + std::to_string(top) + " line " +
                  std::to_string(left) + " " + std::to_string(bottom),
              PictureAxis(canvas.calls, 2))
        << c.what;
    const auto points = CurvePoints(canvas.calls);
    // Segments between consecutive points 0 .. N - 1.
    ASSERT_EQ(static_cast<size_t>(2 * (n - 1)), points.size()) << c.what;
    if (c.values == std::vector<double>{0, 0, 0, 0}) {
      // Constant zero data must lie exactly on the time axis.
      for (const auto& p : points) EXPECT_EQ(axisY, p.y) << c.what;
    }
  }
}

TEST(RecordingPictureTest, PictureScalesTheRecordIntoItsBox) {
  auto recorder = Make<TimeCharacteristics>(62);
  recorder->Column = 0;
  recorder->Row = 0;
  Signal input(0);
  recorder->Inputs[0] = &input;
  RunContext run{0.5L, 0, 3};
  ASSERT_TRUE(recorder->AllocateRunData(run));
  const double values[] = {0, 2, 1};
  for (run.k = 0; run.k < 3; ++run.k) {
    input.Output = values[run.k];
    recorder->Step(run);
  }
  run.hasResults = true;
  RecordingCanvas canvas;
  recorder->Refresh(canvas, run);
  // Times 0 .. 1: sx = 58; values 0 .. 2: sy = 15; origin at (1, 31).
  EXPECT_EQ((std::vector<Point>{{1, 31}, {30, 1}, {30, 1}, {59, 16}}), CurvePoints(canvas.calls));
  char pen[32];
  // Call 2 sets the pen: palette color 4 as six hex digits, width 1.
  std::snprintf(pen, sizeof pen, "pen %06X 1", SchemePaletteColor(4));
  EXPECT_EQ(pen, canvas.calls[2]);
}

// The second input alone is recorded, but the picture draws no curve without the first input.
TEST(RecordingPictureTest, TimeCharacteristicsWithoutFirstInputDrawNothing) {
  auto recorder = Make<TimeCharacteristics>(62);
  Signal input(1);
  recorder->Inputs[1] = &input;
  RunContext run{0.1L, 0, 10};
  ASSERT_TRUE(recorder->AllocateRunData(run));
  for (run.k = 0; run.k < 10; ++run.k) recorder->Step(run);
  run.hasResults = true;
  RecordingCanvas canvas;
  recorder->Refresh(canvas, run);
  EXPECT_TRUE(CurvePoints(canvas.calls).empty());
}

// --- frequency block ---------------------------------------------------------------------------

TEST(FrequencyBlockTest, AddsNothingToFilesOrTheParameterTable) {
  // The table is filled with one row beforehand. Since it is empty afterwards, the call changes
  // the table rather than merely adding nothing to it.
  auto block = Make<FrequencyBlock>(60);
  BinaryWriter out;
  block->SaveToFile(out);
  EXPECT_TRUE(out.Bytes().empty());
  ParameterTable table;
  table.rows.push_back({"1", "name", "", "", 0});
  block->ListParameters(table);
  EXPECT_TRUE(table.rows.empty());
}

}  // namespace
}  // namespace veltan
