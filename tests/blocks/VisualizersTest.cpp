#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "blocks/BlockFactory.h"
#include "blocks/BlockHarness.h"
#include "blocks/Visualizers.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Parameters.h"
#include "shell/Workbench.h"
#include "support/CanvasCalls.h"
#include "support/Opening.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

using testing::CanvasCalls;
using testing::Harness;
using testing::kPlain;

constexpr double kPi = 3.14159265358979323846;

struct NeedleCase {
  double min, max, v;
  double angle;     // of the needle, 0 on the left
  double minAfter;  // the Min parameter after the step
};

TEST(VisualizersTest, PointerNeedleFollowsTheValueWithinItsScale) {
  const NeedleCase cases[] = {
      {0, 1, 0.5, kPi / 2, 0},    {0, 1, 0, 0, 0},
      {0, 1, 1, kPi, 0},          {0, 1, -3, 0, 0},         // below Min: at the left end
      {0, 1, 7, kPi, 0},                                    // above Max: at the right end
      {-2, 2, 1, 0.75 * kPi, -2}, {5, 5, 4.5, kPi / 2, 4},  // Max = Min: Min becomes Max - 1
  };
  for (const auto& c : cases) {
    Harness pointer(145);
    pointer.Set(0, c.min);
    pointer.Set(1, c.max);
    pointer.Feed(0, kPlain, c.v);
    pointer.Reset();
    EXPECT_EQ(pointer.Step(), c.v) << "the pointer passes its input on";
    EXPECT_EQ(pointer.block->Parameters()[0].value.ToDouble(), c.minAfter);
    const auto& visualizer = static_cast<const PointerVisualizer&>(*pointer.block);
    EXPECT_NEAR(static_cast<double>(visualizer.NeedleAngle(c.v)), c.angle, 1e-12) << "v = " << c.v;
  }
}

// The block at (2, 3): its place is (43, 34) .. (103, 64), the dial centre (73, 64).
TEST(VisualizersTest, PointerDrawsOnlyInDisplayFramesAndInRefresh) {
  Harness pointer(145);
  pointer.block->Column = 2;
  pointer.block->Row = 3;
  RecordingCanvas canvas;
  pointer.run.picture = &canvas;
  pointer.Feed(0, kPlain, 0.5);
  pointer.Reset();
  pointer.Step();
  EXPECT_TRUE(canvas.calls.empty()) << "no drawing between display frames";
  pointer.run.displayFrame = true;
  pointer.Step();
  const CanvasCalls drawn(canvas);
  ASSERT_FALSE(drawn.boxes.empty());
  EXPECT_EQ(drawn.boxes[0].kind, "rect");
  EXPECT_EQ(drawn.boxes[0].left, 43);
  EXPECT_EQ(drawn.boxes[0].top, 34);
  EXPECT_EQ(drawn.boxes[0].right, 103);
  EXPECT_EQ(drawn.boxes[0].bottom, 64);
  ASSERT_EQ(drawn.segments.size(), 11u + 2u) << "eleven ticks and the needle with its base";
  EXPECT_EQ(drawn.segments[0].x1, 73 - 31);  // the first tick on the left
  EXPECT_EQ(drawn.segments[0].x2, 73 - 25);
  const auto& needle = drawn.segments[11];
  EXPECT_EQ(needle.x1, 73);
  EXPECT_EQ(needle.y1, 64);
  EXPECT_EQ(needle.x2, 73);  // upright for the middle of the scale
  EXPECT_EQ(needle.y2, 64 - 26);
  EXPECT_EQ(drawn.segments[12].x2, 72);
  EXPECT_EQ(drawn.segments[12].y2, 64);

  // Refresh shows the last value without reading the input again.
  canvas.Clear();
  pointer.sources.clear();
  pointer.block->Inputs.fill(nullptr);
  pointer.block->Refresh(canvas, pointer.run);
  EXPECT_EQ(CanvasCalls(canvas).segments.size(), 13u);
  // After a reset there is nothing to show.
  canvas.Clear();
  pointer.Reset();
  pointer.block->Refresh(canvas, pointer.run);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST(VisualizersTest, PointerAsksMaxThenMinAndTheTableReachesEach) {
  auto block = CreateBlock(145);
  ScriptedHost host;
  ParameterDialog dialog(host);
  RunContext run;
  Opening opening(host, dialog, run);
  host.QueueAnswer({"10", "-10"});
  block->Open(opening.context);
  EXPECT_EQ(host.Transcript().back(), "prompt: Input Parameters: | Max=10 | Min=-10");
  EXPECT_EQ(block->Parameters()[0].value.ToDouble(), -10);
  EXPECT_EQ(block->Parameters()[1].value.ToDouble(), 10);
  // The table lists Min, Max: its first row is Min.
  ASSERT_EQ(block->NamedParameters().at(0).name, "Min");
  SetParameter(*block, "Min", -5);
  EXPECT_EQ(block->Parameters()[0].value.ToDouble(), -5);
  EXPECT_EQ(block->Parameters()[1].value.ToDouble(), 10);
}

TEST(VisualizersTest, DigitalTextIsRoundedToFiveDecimalsAndSevenCharacters) {
  const std::pair<double, const char*> cases[] = {
      {1.0 / 3, "0.33333"},   {2, "2"},
      {-0.5, "-0.5"},         {12.3456789, "12.3456"},
      {-1.234567, "-1.2345"}, {1234567.891, "1234567"},
      {123456.78, "123456"},  {0.000004, "0"},
      {-0.000004, "0"},       {1e10, "1.0E+10"},
      {-3e12, "-3E+12"},      {99999999, "1.0E+08"},
      {0.0001, "0.0001"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(DigitalVisualizer::DisplayText(v), text) << v;
}

TEST(VisualizersTest, DigitalWritesItsTextInItsPlace) {
  Harness digital(146);
  digital.block->Column = 1;
  digital.block->Row = 2;
  RecordingCanvas canvas;
  digital.run.picture = &canvas;
  digital.run.displayFrame = true;
  digital.Feed(0, kPlain, 1.0 / 3);
  digital.Reset();
  EXPECT_NEAR(digital.Step(), 1.0 / 3, 1e-11);
  const CanvasCalls drawn(canvas);
  ASSERT_EQ(drawn.texts.size(), 1u);
  EXPECT_EQ(drawn.texts[0].x, 24);
  EXPECT_EQ(drawn.texts[0].y, 31);
  EXPECT_EQ(drawn.texts[0].text, "0.33333");
}

struct LampCase {
  int sourceCode;
  double value;
  int lamp;
  DiodeVisualizer::Lamp state;
};

TEST(VisualizersTest, DiodeLampsByTheirSourceAndLevel) {
  const LampCase cases[] = {
      {kPlain, 1, 0, DiodeVisualizer::kLit},  // a plain signal of 1, default levels: red
      {kPlain, 0.99, 0, DiodeVisualizer::kBelow}, {54, 2, 0, DiodeVisualizer::kLit},
      {55, 0.5, 1, DiodeVisualizer::kBelow},      {55, 1, 1, DiodeVisualizer::kLit},
      {56, 3, 2, DiodeVisualizer::kLit},
  };
  for (const auto& c : cases) {
    Harness diode(147);
    diode.Feed(0, c.sourceCode, c.value);
    diode.Reset();
    EXPECT_EQ(diode.Step(), 0) << "the output does not change";
    const auto& visualizer = static_cast<const DiodeVisualizer&>(*diode.block);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(visualizer.LampState(i), i == c.lamp ? c.state : DiodeVisualizer::kDark)
          << "source " << c.sourceCode << " lamp " << i;
  }
  // An input through a selector the diode does not use drives nothing.
  Harness diode(147);
  diode.Feed(0, 57, 5);
  diode.Reset();
  diode.Step();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<const DiodeVisualizer&>(*diode.block).LampState(i),
              DiodeVisualizer::kDark);
}

TEST(VisualizersTest, DiodePaintsItsLampsInTheirColours) {
  Harness diode(147);
  diode.Set(1, 2);  // LevUp 2
  diode.Feed(0, kPlain, 1);
  diode.Feed(1, 55, 1);
  diode.Reset();
  diode.Step();
  RecordingCanvas canvas;
  diode.block->Refresh(canvas, diode.run);
  const CanvasCalls drawn(canvas);
  ASSERT_EQ(drawn.boxes.size(), 2u) << "the third lamp is not driven";
  EXPECT_EQ(drawn.boxes[0].kind, "ellipse");
  EXPECT_EQ(drawn.boxes[0].brush, 0xFF0000u);  // lamp 1 at its level: red
  EXPECT_EQ(drawn.boxes[1].brush, 0x800080u);  // lamp 2 below its level: purple
}

// A run through the workbench ends with the last state on the picture.
TEST(VisualizersTest, TheRunLeavesTheLastStateOnThePicture) {
  ScriptedHost host;
  Workbench bench(host);
  Scheme& scheme = bench.scheme();
  PlaceBlock(scheme, 1, 1, 37);  // ramp, K = 1
  RunRight(scheme, 2, 4, 5);
  PlaceBlock(scheme, 6, 1, 146);
  ASSERT_TRUE(bench.RunCommand());
  host.QueueAnswer({"0.01", "2"});
  bench.SolveCommand();
  EXPECT_TRUE(host.Lines("error: ").empty());
  const CanvasCalls drawn(host.Recorded());
  ASSERT_FALSE(drawn.texts.empty());
  EXPECT_EQ(drawn.texts.back().text, "1.99");  // the ramp at the last step, t = 1.99
}

}  // namespace
}  // namespace veltan
