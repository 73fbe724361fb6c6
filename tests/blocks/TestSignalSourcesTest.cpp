/*
 * Tests the test signal sources, codes 33 to 37, each created by CreateBlock and run by hand.
 * ResetState sets the initial output, and each Step sets the next one from run.k, or from run.t in
 * a variable-step run. The checks cover a step value held for the whole run, a harmonic that gives
 * exact zeros, a random source quantized to a stored scale, a delta of 1/h on the first step, and
 * a ramp read from the evaluation time. They also cover how parameters are stored, listed, opened
 * and read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "blocks/BlockDriving.h"
#include "blocks/TestSignalSources.h"
#include "platform/scripted/ScriptedHost.h"
#include "blocks/BlockFactory.h"
#include "scheme/Parameters.h"
#include "support/Opening.h"

namespace veltan {
namespace {

constexpr Extended kPi = 3.14159265358979323846L;

TEST(TestSignalSourcesTest, StepHoldsItsValueForTheWholeRun) {
  auto step = CreateBlock(33);
  step->Parameters()[0].value = 2.5;
  RunContext run{0.1L, 0, 10};
  step->ResetState(run);
  EXPECT_EQ(2.5, step->Output.ToDouble());
  for (run.k = 0; run.k < 10; ++run.k) step->Step(run);
  EXPECT_EQ(2.5, step->Output.ToDouble());
}

TEST(TestSignalSourcesTest, HarmonicIsExactlyZeroWhereTheSineVanishes) {
  struct Case {
    Extended amplitude, w, phase, h;
    int k;
    Extended expected;
  };
  // pi is rounded to Real48 as the parameter stores it. For A = 3 at h = 0.5, step k = 2 gives t =
  // 1, so the argument is that stored value, whose exact sine is a tiny residue that the block
  // must give as 0.
  const Real48 pi = kPi;  // the parameter as stored
  const Case cases[] = {
      {1, 1, 0, 0.1L, 0, 0},   // t = 0, Phase = 0
      {3, pi, 0, 0.5L, 2, 0},  // sin(pi) is a rounding residue, not a value
      {3, pi, 0, 0.25L, 8, 0},
      {2, 1, 0.5L, 0.1L, 3, 2 * std::sin(0.8L)},
      {2, 1, 0, 0.1L, 0, 0},
      {1.5L, 2, pi / 2, 0.1L, 0, 1.5L},
      {-1, 1, 0, 0.1L, 5, -std::sin(0.5L)},
  };
  for (const auto& c : cases) {
    auto source = CreateBlock(34);
    auto& p = source->Parameters();
    p[0].value = c.amplitude;
    p[1].value = c.w;
    p[2].value = c.phase;
    RunContext run{c.h, 0, 100};
    source->ResetState(run);
    // After ResetState the output is 0 whatever the phase. For example, {1.5, 2, pi/2} is 0 here
    // and 1.5 only after its step at k = 0.
    EXPECT_EQ(0.0, source->Output.ToDouble());
    run.k = c.k;
    source->Step(run);
    EXPECT_NEAR(static_cast<double>(c.expected), source->Output.ToDouble(), 1e-11)
        << "A=" << static_cast<double>(c.amplitude) << " k=" << c.k;
    // This exact comparison, on top of EXPECT_NEAR, requires a true 0.0 and not a residue within
    // 1e-11.
    if (c.expected == 0) {
      EXPECT_EQ(0.0, source->Output.ToDouble());
    }
  }
}

TEST(TestSignalSourcesTest, HarmonicIsStoredAsWAmplitudePhaseButListedAsDeclared) {
  auto source = CreateBlock(34);
  auto& p = source->Parameters();
  p[0].value = 2;    // Amplitude
  p[1].value = 3;    // w
  p[2].value = 0.5;  // Phase
  EXPECT_EQ((std::vector<double>{3, 2, 0.5}), StoredReals(*source));
  EXPECT_EQ(
      (std::vector<std::pair<std::string, double>>{{"Amplitude", 2}, {"w", 3}, {"Phase", 0.5}}),
      ListedRows(*source));

  BinaryWriter out;
  source->SaveToFile(out);
  auto copy = CreateBlock(34);
  BinaryReader in(out.Bytes());
  copy->LoadFromFile(in);
  // Although the file order is w, Amplitude, Phase, the copy gets each value back in its own slot.
  EXPECT_EQ(2.0, copy->Parameters()[0].value.ToDouble());
  EXPECT_EQ(3.0, copy->Parameters()[1].value.ToDouble());
  EXPECT_EQ(0.5, copy->Parameters()[2].value.ToDouble());

  OpenedBy opened;
  copy->Open(opened.context);
  // Nothing is queued for this Open, so the host records the prompt with the values as formatted
  // and then a cancel.
  EXPECT_EQ("prompt: Input Parameters: | A=2.0 | w=3.0 | Phase=0.50 | (cancelled)",
            opened.host.Transcript().at(0));
}

TEST(TestSignalSourcesTest, RandomStaysBelowItsRangeAndKeepsOnlyTheScale) {
  auto block = CreateBlock(35);
  OpenedBy opened;
  opened.host.QueueAnswer({"2"});
  block->Open(opened.context);
  // The answer 2 is stored as 2/65535 after Real48 rounding. Outputs are whole multiples of it up
  // to 65534 times, so every draw stays below 2.
  const Extended scale = Real48(2 * (1.0L / 65535));
  EXPECT_EQ((std::vector<double>{static_cast<double>(scale)}), StoredReals(*block));
  // The table shows one row "R" holding the scale; nothing is offered for optimization.
  EXPECT_EQ((std::vector<std::pair<std::string, double>>{{"R", static_cast<double>(scale)}}),
            ListedRows(*block));
  ParameterRegistry registry;
  block->RegisterParameters(registry);
  EXPECT_EQ(0, registry.Count());

  std::set<double> seen;
  RunContext run{0.01L, 0, 20000};
  block->ResetState(run);
  for (run.k = 0; run.k < 20000; ++run.k) {
    block->Step(run);
    const double y = block->Output.ToDouble();
    ASSERT_GE(y, 0.0);
    ASSERT_LE(y, static_cast<double>(Real48(65534 * scale)));
    // Every value is a whole multiple of the scale (up to the store's rounding).
    const double multiple = y / static_cast<double>(scale);
    ASSERT_NEAR(std::nearbyint(multiple), multiple, 1e-6);
    seen.insert(y);
  }
  EXPECT_GT(*seen.rbegin(), 1.99);  // the top of the range is reached
  // These thresholds need many draws: 20000 steps must reach above 1.99 and give more than 10000
  // distinct values.
  EXPECT_GT(seen.size(), 10000u);   // and the draws spread over it

  // Read back from a file: the scale survives byte for byte.
  BinaryWriter out;
  block->SaveToFile(out);
  auto copy = CreateBlock(35);
  BinaryReader in(out.Bytes());
  copy->LoadFromFile(in);
  EXPECT_EQ(StoredReals(*block), StoredReals(*copy));
}

TEST(TestSignalSourcesTest, DeltaIsOneOverHAtTheFirstStepOnly) {
  auto delta = CreateBlock(36);
  RunContext run{0.01L, 0, 100};
  delta->ResetState(run);
  EXPECT_EQ(0.0, delta->Output.ToDouble());
  std::vector<double> outputs;
  for (run.k = 0; run.k < 4; ++run.k) {
    delta->Step(run);
    outputs.push_back(delta->Output.ToDouble());
  }
  // With h = 0.01 the first step gives 1/h = 100; every later step gives 0.
  EXPECT_NEAR(100, outputs[0], 1e-9);
  EXPECT_EQ((std::vector<double>{0, 0, 0}),
            std::vector<double>(outputs.begin() + 1, outputs.end()));
}

// A variable-step run evaluates the ramp several times per step, at times that may go back: each
// evaluation reads the initial value + K t of its own time, never adding per evaluation.
TEST(TestSignalSourcesTest, RampFollowsTheEvaluationsTimeInAVariableStepRun) {
  auto ramp = CreateBlock(37);
  OpenedBy opened;
  opened.host.QueueAnswer({"2", "1"});
  ramp->Open(opened.context);
  RunContext run{10.0L / 213, 0, 214};
  // run.t is set directly below, including a repeated time and times earlier than the one before.
  run.variableStep = true;
  ramp->ResetState(run);
  for (const Extended t : {0.0L, 0.05L, 0.0375L, 0.376L, 0.376L, 0.2L, 10.0L}) {
    run.t = t;
    ramp->Step(run);
    // With K = 2 and initial value 1, every evaluation must give 1 + 2t, for example 1.752 at t =
    // 0.376 both times.
    EXPECT_NEAR(1 + 2 * static_cast<double>(t), ramp->Output.ToDouble(), 1e-11) << double(t);
  }
}

TEST(TestSignalSourcesTest, RampStartsAtItsInitialValueAndGrowsByHKPerStep) {
  auto ramp = CreateBlock(37);
  OpenedBy opened;
  opened.host.QueueAnswer({"2", "1"});
  ramp->Open(opened.context);
  // The dialog asks for K before H.y., so the answers 2 and 1 give K = 2 and an initial value of
  // 1.
  EXPECT_EQ("prompt: Input Parameters: | K=2 | H.y.=1", opened.host.Transcript().at(0));

  RunContext run{0.1L, 0, 10};
  ramp->ResetState(run);
  // ResetState gives 1 - h K = 1 - 0.1 * 2 = 0.8, so step k = 0 lands on the initial value 1.0 and
  // each step adds 0.2.
  EXPECT_NEAR(0.8, ramp->Output.ToDouble(), 1e-11);
  std::vector<double> outputs;
  for (run.k = 0; run.k < 3; ++run.k) {
    ramp->Step(run);
    outputs.push_back(ramp->Output.ToDouble());
  }
  EXPECT_NEAR(1.0, outputs[0], 1e-11);
  EXPECT_NEAR(1.2, outputs[1], 1e-11);
  EXPECT_NEAR(1.4, outputs[2], 1e-11);

  EXPECT_EQ((std::vector<std::pair<std::string, double>>{{"K", 2}, {"H.y.", 1}}),
            ListedRows(*ramp));
  // Only K is in the file: the initial value returns to 0 when the block is read back.
  EXPECT_EQ((std::vector<double>{2}), StoredReals(*ramp));
  BinaryWriter out;
  ramp->SaveToFile(out);
  auto copy = CreateBlock(37);
  BinaryReader in(out.Bytes());
  copy->LoadFromFile(in);
  EXPECT_EQ((std::vector<std::pair<std::string, double>>{{"K", 2}, {"H.y.", 0}}),
            ListedRows(*copy));
  ParameterRegistry registry;
  copy->RegisterParameters(registry);
  // Neither K nor the initial value is offered for optimization.
  EXPECT_EQ(0, registry.Count());
}

TEST(TestSignalSourcesTest, SourcesHaveUnitTransferFunctionsAndNoStates) {
  for (int code = 33; code <= 37; ++code) {
    auto source = CreateBlock(code);
    EXPECT_EQ(0, source->Denominator().degree) << "code " << code;
    EXPECT_EQ(1.0, source->Numerator().coef.at(0).ToDouble()) << "code " << code;
    EXPECT_EQ(1.0, source->Denominator().coef.at(0).ToDouble()) << "code " << code;
  }
}

}  // namespace
}  // namespace veltan
