/*
 * Drives the backlash, signum relay and power-function blocks one step at a time and checks each
 * output against a hand-worked sequence, along with the backlash block's refusal of a zero gap or
 * slope. Each test builds a block by its code through Driven, resets it and then steps it; the
 * starting output is read right after Reset, before any step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/BlockDriving.h"

namespace veltan {
namespace {

// One run of a block: its parameters, the inputs fed one per step, and the output expected after
// each step, the two lists being the same length.
struct SequenceCase {
  std::string what;
  std::vector<Extended> parameters;
  std::vector<Extended> inputs, outputs;
};

TEST(BacklashTest, TheOutputMovesOnlyOnceTheInputPushesAgainstAnEdge) {
  // In the second case the slope is k/a^2 = 2/0.25 = 8; in the third, the output starts at the
  // third parameter, Nu = 2.
  const SequenceCase cases[] = {
      {"a = 1, k = 1", {1, 1, 0}, {0.5L, 2, 1.5L, -1, 0}, {0, 1, 1, 0, 0}},
      {"a = 0.5, k = 2: slope 8", {0.5L, 2, 0}, {0.5L, 1, 0.75L, 0, -0.25L}, {0, 4, 4, 4, 2}},
      {"starting at Nu", {1, 1, 2}, {2.5L, 3.5L, 1}, {2, 2.5L, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Driven d(45, c.parameters, {33});
    d.Reset();
    // After Reset the output sits at the third parameter, before any input has been stepped.
    EXPECT_EQ(d.block->Output.ToDouble(), double(c.parameters[2]));
    for (size_t k = 0; k < c.inputs.size(); ++k)
      ExpectNear(c.outputs[k], d.Step(c.inputs[k]), "step " + std::to_string(k));
  }
}

TEST(BacklashTest, AZeroGapOrSlopeIsRefused) {
  // With its default parameters the block accepts a run.
  EXPECT_EQ(MakeBlock(45)->RunRefusal(RunContext{}), "");
  EXPECT_EQ(MakeBlock(45, {0, 1, 0})->RunRefusal(RunContext{}),
            "a is 0: the slope k/a^2 would divide by zero");
  EXPECT_EQ(MakeBlock(45, {1, 0, 0})->RunRefusal(RunContext{}),
            "k is 0: the edges a^2 y/k would divide by zero");
}

TEST(SignumRelayTest, ReversesWhenTheInputHasFallenByDFromItsPeak) {
  Driven d(80, {1, 1, 0}, {33});
  d.Reset();
  EXPECT_EQ(d.block->Output.ToDouble(), 1.0);
  // The input peaks at 3; the output stays at 1 through 2.5 and flips to -1 only at 2, once the
  // input lies 1 below that peak.
  const std::vector<Extended> in{0, 1, 2, 3, 2.5L, 2, 1.9L};
  const std::vector<Extended> out{1, 1, 1, 1, 1, -1, -1};
  for (size_t k = 0; k < in.size(); ++k) EXPECT_EQ(d.Step(in[k]), out[k]) << k;
  // Starting at Nu = -2 it reverses to +2.
  Driven negative(80, {0.5L, -2, 0}, {33});
  negative.Reset();
  for (Extended x : {1.0L, 1.0L, 0.4L}) negative.Step(x);
  EXPECT_EQ(negative.block->Output.ToDouble(), 2.0);
}

TEST(SignumRelayTest, ReversesEveryTnepSecondsWithAConstantInput) {
  Driven d(80, {1, 1, 0.5L}, {33}, 0.01L);
  d.Reset();
  std::vector<int> reversals;
  Extended last = d.block->Output;
  // With the input held at 3, reversals fall 50 steps apart: 0.5 s at a step of 0.01 s.
  for (int k = 0; k < 200; ++k)
    if (d.Step(3) != last) {
      reversals.push_back(k);
      last = d.block->Output;
    }
  EXPECT_EQ(reversals, (std::vector<int>{49, 99, 149, 199}));
}

TEST(PowerFunctionTest, TheBaseFromTheSignalToTheExponentFromASelector) {
  struct Case {
    std::string what;
    std::vector<std::uint8_t> sources;
    std::vector<Extended> values;
    Extended y;  // the output, which starts at 5 before the step
  };
  // Where the power is undefined or an operand is missing, the output keeps its earlier value of
  // 5.
  const Case cases[] = {
      {"2^3", {33, 54}, {2, 3}, 8},
      {"the exponent first", {57, 33}, {3, 2}, 8},
      {"a negative base with a whole exponent", {33, 55}, {-2, 3}, -8},
      {"a negative base with a broken exponent", {33, 55}, {-2, 0.5L}, 5},
      {"0 to a negative power", {33, 55}, {0, -1}, 5},
      {"0 to a positive power", {33, 55}, {0, 2}, 0},
      {"no exponent", {33}, {2}, 5},
      {"no base", {54}, {2}, 5},
  };
  for (const auto& c : cases) {
    Driven d(73, {}, c.sources);
    d.Reset();
    d.block->Output = 5;
    ExpectNear(c.y, d.Step(c.values), c.what);
  }
}

}  // namespace
}  // namespace veltan
