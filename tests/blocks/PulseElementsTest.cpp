/*
 * Tests the pulse element (code 39) and the two modulators (codes 41 and 42). Each block is driven
 * step by step through `Driven`, with a held or scripted input. The pulse element's tests check
 * which steps let a sample through and that tiny samples are dropped. They also check how its
 * period T(s) is entered through the dialog, stored, listed, saved, reloaded and refused when
 * negative. The modulator tests check how samples are stretched over several steps, how a
 * first-kind modulator follows a non-zero input, and the on-windows of the second kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/BlockDriving.h"
#include "blocks/PulseElements.h"

namespace veltan {
namespace {

// The steps at which a block's output is not 0, over `steps` steps with the input held.
std::vector<int> NonZeroSteps(Driven& d, Extended input, int steps) {
  // Reset comes first, so each call starts from a fresh block state whatever an earlier call left
  // behind.
  std::vector<int> at;
  d.Reset();
  for (int k = 0; k < steps; ++k)
    if (d.Step(input) != 0) at.push_back(k);
  return at;
}

// The scripted host answers the dialog's single prompt with `period`, and the last transcript line
// must echo that prompt with the value entered.
void SetPeriod(BlockObject& pulse, const std::string& period) {
  OpenedBy opened;
  opened.host.QueueAnswer({period});
  pulse.Open(opened.context);
  EXPECT_EQ(opened.host.Transcript().back(), "prompt: Input Parameters: | T(s)=" + period);
}

TEST(PulseElementTest, SamplesOneStepEveryPeriod) {
  struct Case {
    std::string period;
    Extended h;
    std::int32_t N;
    int steps;
    std::vector<int> pulses;
  };
  // The gaps between pulses equal trunc(T / h) + 1 in every case: 1 / 0.01 + 1 = 101, 0.05 / 0.01
  // + 1 = 6, and T = 0 gives 1, so every step samples. With T = 1e30 only step 0 fires within 300
  // steps.
  const Case cases[] = {
      {"1", 0.01L, 1000, 400, {0, 101, 202, 303}},  // d = trunc(1 * 1000 / 10 + 1)
      {"0.05", 0.01L, 100, 20, {0, 6, 12, 18}},
      {"0", 0.01L, 100, 4, {0, 1, 2, 3}},
      {"1e30", 0.01L, 1000, 300, {0}},
  };
  for (const auto& c : cases) {
    // A pulse element fed by one signal source (code 33), with the case's step h and step count N.
    Driven d(39, {}, {33}, c.h, c.N);
    SetPeriod(*d.block, c.period);
    // The held input 2.5 is non-zero, so every sampling step shows up as a non-zero output.
    EXPECT_EQ(NonZeroSteps(d, 2.5L, c.steps), c.pulses) << c.period;
  }
}

TEST(PulseElementTest, PassesTheSampleAndDropsTinyOnes) {
  Driven d(39, {}, {33});
  d.Reset();
  // The sampling step passes the input unchanged even when it is negative; the next step, still
  // inside the period, outputs 0.
  EXPECT_EQ(d.Step(-3), -3);
  EXPECT_EQ(d.Step(5), 0);
  Driven tiny(39, {}, {33});
  tiny.Reset();
  // A sample of 1e-10 is treated as zero, so even the sampling step gives 0.
  EXPECT_EQ(tiny.Step(1e-10L), 0);
}

TEST(PulseElementTest, ThePeriodIsAPlainValueStoredListedAndRefusedWhenNegative) {
  auto pulse = MakeBlock(39);
  // The period is not listed among `Parameters()`, yet it is stored as one real, defaulting to 1.
  EXPECT_TRUE(pulse->Parameters().empty());
  EXPECT_EQ(StoredReals(*pulse), std::vector<double>{1});
  SetPeriod(*pulse, "0.25");
  EXPECT_EQ(StoredReals(*pulse), std::vector<double>{0.25});
  EXPECT_EQ(ListedRows(*pulse), (std::vector<std::pair<std::string, double>>{{"T(s)", 0.25}}));
  auto copy = MakeBlock(39);
  BinaryWriter out;
  // Round trip through a file: the reloaded copy must carry the period 0.25 set on the original.
  pulse->SaveToFile(out);
  BinaryReader in(out.Bytes());
  copy->LoadFromFile(in);
  EXPECT_EQ(static_cast<PulseElement&>(*copy).Period(), 0.25L);
  // An empty refusal means the block may run; a negative period yields the message checked below.
  EXPECT_EQ(copy->RunRefusal(RunContext{}), "");
  SetPeriod(*copy, "-1");
  EXPECT_EQ(copy->RunRefusal(RunContext{}), "the period T(s) = -1 is negative");
}

TEST(ModulatorTest, FirstKindStretchesEachSampleToNPlusOneSteps) {
  // Behind a pulse element of period 0.5 s: samples at 0, 51, 102; pulses of round(0.1/0.01) + 1.
  Driven sampler(39, {}, {33}, 0.01L, 1000);
  // The sampler is set up first; the modulator (code 41) then reads it as its only input.
  SetPeriod(*sampler.block, "0.5");
  auto modulator = MakeBlock(41);
  modulator->Inputs[0] = sampler.block.get();
  sampler.Reset();
  modulator->ResetState(sampler.run);
  std::vector<int> on;
  for (int k = 0; k < 120; ++k) {
    // Every height k + 1 is at least 1, so the sampler emits a non-zero sample at each of its
    // sampling steps.
    sampler.sources[0]->Output = k + 1;  // each sample its own height
    // The sampler steps before the modulator within the same k, so the modulator sees this step's
    // sample. `run.k` is advanced by hand because the blocks are stepped directly.
    sampler.block->Step(sampler.run);
    modulator->Step(sampler.run);
    if (modulator->Output != 0) on.push_back(k);
    ++sampler.run.k;
  }
  std::vector<int> expected;
  for (int start : {0, 51, 102})
    for (int k = start; k < start + 11 && k < 120; ++k) expected.push_back(k);
  EXPECT_EQ(on, expected);
}

TEST(ModulatorTest, FirstKindFollowsAnInputThatStaysNonZero) {
  Driven d(41, {0.03L}, {33});
  d.Reset();
  const std::vector<Extended> in{2, 3, 0, 0, 0, 0, 0, -1};
  // Once the input drops to 0, the last non-zero value 3 stays out for steps 2 to 4 and then falls
  // to 0. The new non-zero input -1 passes at once.
  const std::vector<Extended> out{2, 3, 3, 3, 3, 0, 0, -1};
  for (size_t k = 0; k < in.size(); ++k) EXPECT_EQ(d.Step(in[k]), out[k]) << k;
}

TEST(ModulatorTest, SecondKindPassesTheInputAtTheStartOfEachPeriod) {
  // Code 42 with parameters 0.1 and 1, at h = 0.01, over 300 steps.
  Driven d(42, {0.1L, 1}, {33}, 0.01L, 1000);
  std::vector<int> expected;
  // Each 100-step period starts with 11 non-zero steps (offsets 0 to 10), and the rest of the
  // period is 0.
  for (int period = 0; period < 3; ++period)
    for (int k = 0; k <= 10; ++k) expected.push_back(100 * period + k);
  EXPECT_EQ(NonZeroSteps(d, 4, 300), expected);
  d.Reset();
  // Right after a reset, the first step already passes the input 4.
  EXPECT_EQ(d.Step(4), 4);
}

}  // namespace
}  // namespace veltan
