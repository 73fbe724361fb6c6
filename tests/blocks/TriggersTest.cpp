#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/BlockHarness.h"
#include "blocks/Triggers.h"

namespace veltan {
namespace {

using testing::Harness;
using testing::kPlain;

// A trigger stepped through its inputs' values, one step per row: first (selector 54), second
// (selector 55), clock (plain); -1 leaves that role unconnected.
struct TriggerCase {
  const char* what;
  int code;
  double nu;
  std::vector<std::vector<double>> steps;  // {first, second, clock} per step
  std::vector<double> expected;            // Q after each step
};

TEST(TriggersTest, TriggersStepByStep) {
  const TriggerCase cases[] = {
      {"RS sets, holds on S = R, resets",
       127,
       0,
       {{1, 0, -1}, {0, 0, -1}, {1, 1, -1}, {0, 1, -1}, {1, 1, -1}},
       {1, 1, 1, 0, 0}},
      {"RS ignores a step with S = 0.5", 127, 0, {{0.5, 0, -1}, {1, 0, -1}}, {0, 1}},
      {"JK held at J = K = 1 toggles once",
       128,
       0,
       {{1, 1, -1}, {1, 1, -1}, {1, 1, -1}, {0, 0, -1}, {1, 1, -1}},
       {1, 1, 1, 1, 0}},
      {"JK sets Q = J on a change with J != K",
       128,
       1,
       {{0, 1, -1}, {0, 1, -1}, {1, 0, -1}},
       {0, 0, 1}},
      {"T toggles where T changes to 1",
       129,
       0,
       {{-1, -1, 1}, {-1, -1, 1}, {-1, -1, 0}, {-1, -1, 1}, {-1, -1, 0.5}, {-1, -1, 1}},
       {1, 1, 1, 0, 0, 0}},
      {"level RS acts only with Clk = 1",
       130,
       0,
       {{1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 1, 1}},
       {0, 1, 1, 0}},
      {"level JK: J != K sets, toggling on a change to J = K = 1",
       131,
       0,
       {{1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 0}, {1, 1, 1}},
       {1, 0, 0, 0, 0}},
      {"level JK notes J and K also while Clk = 0",
       131,
       0,
       {{0, 0, 0}, {1, 1, 0}, {1, 1, 1}},
       {0, 0, 0}},
      {"level D follows D while Clk = 1",
       132,
       0,
       {{1, -1, 0}, {1, -1, 1}, {0, -1, 1}, {1, -1, 0}},
       {0, 1, 0, 0}},
      {"edge D changes only where Clk falls",
       135,
       0,
       {{1, -1, 1}, {1, -1, 1}, {1, -1, 0}, {0, -1, 0}, {0, -1, 1}, {1, -1, 0}},
       {0, 0, 1, 1, 1, 0}},
      {"edge RS: a falling clock alone keeps Q", 133, 1, {{0, 0, 1}, {0, 0, 0}}, {1, 1}},
      {"edge RS sets at the falling clock", 133, 0, {{1, 0, 1}, {0, 0, 1}, {0, 0, 0}}, {0, 0, 1}},
      {"edge JK toggles at the falling clock",
       134,
       0,
       {{1, 1, 1}, {1, 1, 0}, {0, 0, 1}, {1, 1, 1}, {1, 1, 0}},
       {0, 1, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness trigger(c.code);
    trigger.Set(0, c.nu);
    BlockObject* roles[3] = {};
    const int codes[3] = {54, 55, kPlain};
    for (int r = 0, slot = 0; r < 3; ++r)
      if (c.steps[0][r] >= 0) roles[r] = &trigger.Feed(slot++, codes[r]);
    trigger.Reset();
    EXPECT_EQ(trigger.block->Output.ToDouble(), c.nu);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      for (int r = 0; r < 3; ++r)
        if (roles[r]) roles[r]->Output = c.steps[i][r];
      EXPECT_EQ(trigger.Step(), c.expected[i]) << "step " << i;
    }
  }
}

TEST(TriggersTest, ExtremeMemoriesStartFromZero) {
  struct Case {
    int code;
    std::vector<double> inputs, expected;
  } cases[] = {
      {123, {1, 3, 2}, {1, 3, 3}},
      {123, {-1, -3}, {0, 0}},  // the maximum of a negative signal stays at 0
      {124, {-1, -3, 2}, {-1, -3, -3}},
      {124, {2, 1}, {0, 0}},
  };
  for (const auto& c : cases) {
    Harness memory(c.code);
    BlockObject& x = memory.Feed(0);
    memory.Reset();
    for (size_t i = 0; i < c.inputs.size(); ++i) {
      x.Output = c.inputs[i];
      EXPECT_EQ(memory.Step(), c.expected[i]) << c.code << " step " << i;
    }
  }
}

TEST(TriggersTest, SwitchesChooseByTheirControl) {
  struct Case {
    int code;
    double u;
    double expected;  // a = 1 through 54, b = 2 through 55
  } cases[] = {
      {125, 0, 1}, {125, 0.5, 1}, {125, -0.1, 2}, {126, 0, 1}, {126, 3, 2}, {126, -3, 2},
  };
  for (const auto& c : cases) {
    Harness change(c.code);
    change.Feed(0, 54, 1);
    change.Feed(1, 55, 2);
    change.Feed(2, kPlain, c.u);
    change.Reset();
    EXPECT_EQ(change.Step(), c.expected) << c.code << " u = " << c.u;
  }
}

TEST(TriggersTest, MultiplexerPassesTheAddressedChannel) {
  struct Case {
    double a1, a0, strobe;
    double expected;  // Dn = 10 + n; starts from 0
  } cases[] = {
      {0, 0, 1, 10},  {0, 1, 1, 11}, {1, 0, 1, 12}, {1, 1, 1, 13}, {1, 0, 0, 0},  // strobe off
      {1, 0.5, 1, 0},  // an address bit that is no logic value: nothing changes
      {1, 0, 2, 0},    // nor a strobe of 2
  };
  for (const auto& c : cases) {
    Harness mux(136);
    for (int n = 0; n < 4; ++n) mux.Feed(n, 54 + n, 10 + n);
    mux.Feed(4, 58, c.a0);
    mux.Feed(5, 59, c.a1);
    mux.Feed(6, kPlain, c.strobe);
    mux.Reset();
    EXPECT_EQ(mux.Step(), c.expected) << "A1 " << c.a1 << " A0 " << c.a0 << " E " << c.strobe;
  }
  // An unconnected data input counts as 0.
  Harness mux(136);
  mux.Feed(0, 58, 1);
  mux.Feed(1, kPlain, 1);
  mux.Reset();
  mux.block->Output = 5;
  EXPECT_EQ(mux.Step(), 0);
}

// A pulse train of 1s and 0s, one pulse every two steps.
std::vector<double> CountPulses(Harness& counter, int pulses) {
  BlockObject& x = counter.Feed(0);
  counter.Reset();
  std::vector<double> afterPulse;
  for (int p = 0; p < pulses; ++p) {
    x.Output = 1;
    counter.Step();
    x.Output = 0;
    afterPulse.push_back(counter.Step());
  }
  return afterPulse;
}

TEST(TriggersTest, CounterDividesThePulseRate) {
  EXPECT_EQ(PulseCounter::Half(4), 2);
  EXPECT_EQ(PulseCounter::Half(3), 2);
  EXPECT_EQ(PulseCounter::Half(2), 1);
  {
    Harness counter(137);
    counter.Set(0, 4);
    counter.Set(1, 5);
    // A after the second whole pulse, 0 again after the fourth.
    EXPECT_EQ(CountPulses(counter, 8), (std::vector<double>{0, 5, 5, 0, 0, 5, 5, 0}));
  }
  {
    Harness counter(137);
    counter.Set(0, 3);
    EXPECT_EQ(CountPulses(counter, 6), (std::vector<double>{0, 1, 0, 0, 1, 0}));
  }
  {
    // A counter never edited counts with H from its K, not from the first pulse on.
    Harness counter(137);
    EXPECT_EQ(CountPulses(counter, 4), (std::vector<double>{1, 0, 1, 0}));
  }
}

TEST(TriggersTest, CounterHoldsItsOutputDuringAPulse) {
  Harness counter(137);
  counter.Set(0, 2);
  BlockObject& x = counter.Feed(0);
  counter.Reset();
  // Every rise and fall counts, whatever its size; between them the output holds.
  const double inputs[] = {1, 1, 0, 0.5, 0};
  const double expected[] = {0, 0, 1, 1, 0};
  for (int i = 0; i < 5; ++i) {
    x.Output = inputs[i];
    EXPECT_EQ(counter.Step(), expected[i]) << "step " << i;
  }
}

}  // namespace
}  // namespace veltan
