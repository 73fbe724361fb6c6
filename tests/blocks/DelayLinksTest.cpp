#include <gtest/gtest.h>

#include <complex>
#include <random>

#include "blocks/BlockDriving.h"
#include "blocks/DelayLinks.h"

namespace veltan {
namespace {

// The delay as a shift register that moves its whole array each step: what the ring buffer must
// reproduce value for value.
struct ShiftRegister {
  std::vector<Extended> values;
  explicit ShiftRegister(size_t length) : values(length, 0) {}
  Extended Step(size_t n, Extended x) {
    const Extended y = values[n];
    for (size_t i = n; i >= 1; --i) values[i] = values[i - 1];
    values[0] = x;
    return y;
  }
};

TEST(TransportDelayTest, RepeatsTheInputOfNPlusOneStepsBefore) {
  struct Case {
    Extended T, h;
    int zeroSteps;  // steps with output 0 under a unit step: n + 1
  };
  const Case cases[] = {{0, 0.01L, 1}, {1, 0.01L, 101}, {0.05L, 0.01L, 6}, {0.3L, 0.1L, 4}};
  for (const auto& c : cases) {
    Driven d(31, {c.T}, {33}, c.h);
    d.Reset();
    EXPECT_EQ(d.block->Output.ToDouble(), 0.0);
    for (int k = 0; k < c.zeroSteps + 5; ++k)
      ASSERT_EQ(d.Step(1), k < c.zeroSteps ? 0 : 1) << "T " << double(c.T) << " step " << k;
  }
  // T = 0: the previous step's input.
  Driven d(31, {0}, {33});
  d.Reset();
  EXPECT_EQ(d.Step(3), 0);
  EXPECT_EQ(d.Step(5), 3);
  EXPECT_EQ(d.Step(-2), 5);
}

TEST(TransportDelayTest, TheRingGivesWhatAShiftedArrayGivesAlsoWhenTChangesDuringTheRun) {
  Driven d(31, {0.2L}, {33}, 0.01L);
  d.Reset();
  ASSERT_EQ(d.block->Parameters()[0].name, "T");
  ShiftRegister reference(21);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-5, 5);
  for (int k = 0; k < 300; ++k) {
    const Extended x = Real48(value(random));
    ASSERT_EQ(d.Step(x), reference.Step(20, x)) << k;
  }
  // A shorter delay set during the run reads nearer values at once; a longer one is held to the
  // buffer taken at the start.
  d.block->Parameters()[0].value = 0.05L;
  const Extended x = 1.5L;
  const Extended expected = reference.values[5];
  EXPECT_EQ(d.Step(x), expected);
  d.block->Parameters()[0].value = 7;
  reference.Step(20, x);
  EXPECT_EQ(d.Step(2), reference.values[20]);
}

TEST(TransportDelayTest, WithoutAnInputTheOutputStays) {
  auto delay = MakeBlock(31, {0.1L});
  RunContext run{0.01L, 0, 100};
  delay->ResetState(run);
  delay->Output = 4;
  delay->Step(run);
  EXPECT_EQ(delay->Output.ToDouble(), 4.0);
}

TEST(ControlledDelayTest, DelaysTheSignalByTheControlValueWhicheverInputComesFirst) {
  // Sources: the signal (code 33) and the control (a selector) in either order.
  for (const bool controlFirst : {false, true}) {
    SCOPED_TRACE(controlFirst ? "control first" : "signal first");
    Driven d(64, {0.1L},
             controlFirst ? std::vector<std::uint8_t>{54, 33} : std::vector<std::uint8_t>{33, 54});
    const int signal = controlFirst ? 1 : 0, control = 1 - signal;
    auto step = [&](Extended x, Extended u) {
      std::vector<Extended> in(2);
      in[signal] = x;
      in[control] = u;
      return d.Step(in);
    };
    d.Reset();
    // Inputs 1, 2, 3, ... ; the output is the input of n = round(u/h) steps before, 0 before the
    // run, and never more than round(T/h) = 10 steps back.
    struct Row {
      Extended u;
      Extended expected;
    };
    const Row rows[] = {
        {0, 1},      // k = 0: n = 0, the signal itself
        {0.03L, 0},  // k = 1: n = 3 reaches before the run
        {0.01L, 2},  // k = 2: n = 1
        {-1, 4},     // k = 3: a negative delay is 0
        {0.02L, 3},  // k = 4: n = 2
        {5, 0},      // k = 5: held to n = 10, before the run
    };
    for (int k = 0; k < 6; ++k) EXPECT_EQ(step(k + 1, rows[k].u), rows[k].expected) << k;
    for (int k = 6; k < 15; ++k) step(k + 1, 0.1L);
    EXPECT_EQ(step(16, 5), 6) << "n = 10 at k = 15";
  }
}

TEST(ControlledDelayTest, WithoutAControlItPassesTheSignalAndWithoutASignalItStays) {
  Driven alone(64, {1}, {33});
  alone.Reset();
  EXPECT_EQ(alone.Step(2.5L), 2.5L);
  Driven control(64, {1}, {55});
  control.Reset();
  EXPECT_EQ(control.Step(0.5L), 0);
}

TEST(ControlledDelayTest, ItsDialogShowsTheDelayAndAnIgnoredRow) {
  OpenedBy opened;
  auto delay = MakeBlock(64);
  opened.host.QueueAnswer({"0.5", "7"});
  delay->Open(opened.context);
  EXPECT_EQ(
      opened.host.Transcript().back(),
      "prompt: Input Parameters: |    Delay   always   <0  =0.5 |  OperEntr must be down  =7");
  EXPECT_EQ(delay->Parameters()[0].value.ToDouble(), 0.5);
  EXPECT_EQ(StoredReals(*delay), std::vector<double>{0.5});
}

TEST(DelayLinkTest, ThePadeApproximantOfTheDelay) {
  const Polynomial d = MakeBlock(31, {1})->Denominator(), n = MakeBlock(64, {1})->Numerator();
  ASSERT_EQ(d.degree, 10);
  ASSERT_EQ(n.degree, 10);
  EXPECT_EQ(d.coef[0].ToDouble(), 1.0);
  EXPECT_EQ(d.coef[1].ToDouble(), 0.5);
  EXPECT_EQ(n.coef[1].ToDouble(), -0.5);
  ExpectNear(Real48(0.5L * 9 / (2 * 19)), d.coef[2], "a2 = c1 9 / (2 19)");
  for (int b = 0; b <= 10; ++b)
    EXPECT_EQ(n.coef[b].ToDouble(), (b % 2 ? -1 : 1) * d.coef[b].ToDouble()) << b;
  // An all-pass of modulus 1 whose phase follows -wT far into the band.
  const Extended T = 2;
  const Polynomial dT = PadeDelayDenominator(T), nT = PadeDelayNumerator(T);
  for (Extended w : {0.1L, 1.0L, 3.0L}) {
    std::complex<long double> num = 0, den = 0, s(0, w), power = 1;
    for (int b = 0; b <= 10; ++b, power *= s) {
      num += Extended(nT.coef[b]) * power;
      den += Extended(dT.coef[b]) * power;
    }
    const auto W = num / den;
    ExpectNear(1, std::abs(W), "modulus at w " + std::to_string(double(w)), 1e-12);
    ExpectNear(std::arg(std::polar<long double>(1, -w * T)), std::arg(W),
               "phase at w " + std::to_string(double(w)), 1e-6);
  }
}

TEST(DelayLinkTest, ARunIsRefusedForANegativeDelayABufferBeyondReasonOrAVariableStep) {
  struct Case {
    int code;
    Extended T, h;
    std::int32_t N;
    bool variable;
    std::string refusal;
  };
  const Case cases[] = {
      {31, 1, 0.01L, 1000, false, ""},
      {64, 0, 0.01L, 1000, false, ""},
      {31, -0.5L, 0.01L, 1000, false, "T = -0.5 is negative; a delay is 0 or more"},
      {64, -1, 0.01L, 1000, false, "T = -1 is negative; a delay is 0 or more"},
      // A delay longer than the run keeps only the run's steps.
      {31, 1e9L, 1e-3L, 100000, false, ""},
      {31, 1e6L, 1e-3L, 1000000000, false,
       "T = 1000000 with the step 0.001 keeps 1000000001 past values, more than 50000000; "
       "take a larger step or a shorter delay"},
      {31, 1, 0.01L, 214, true, "a delay works with the constant step only"},
  };
  for (const auto& c : cases) {
    auto delay = MakeBlock(c.code, {c.T});
    RunContext run{c.h, 0, c.N};
    run.variableStep = c.variable;
    EXPECT_EQ(delay->RunRefusal(run), c.refusal) << c.code << " T " << double(c.T);
  }
}

TEST(DelayLinkTest, TheBufferHoldsOneValuePerStepOfTheDelayOrOfTheRun) {
  struct Case {
    Extended T, h;
    std::int32_t N;
    std::int64_t length;
  };
  const Case cases[] = {{1, 0.01L, 1000, 101},
                        {0, 0.01L, 1000, 1},
                        {100, 0.01L, 1000, 1001},
                        {10000 * 0.001L, 0.001L, 100000, 10001}};
  for (const auto& c : cases) {
    auto delay = MakeBlock(31, {c.T});
    delay->ResetState(RunContext{c.h, 0, c.N});
    EXPECT_EQ(static_cast<DelayLink&>(*delay).Line().Length(), c.length) << double(c.T);
  }
}

}  // namespace
}  // namespace veltan
