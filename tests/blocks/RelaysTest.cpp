/*
 * Tests the relay-type characteristics, codes 66 to 72, plus code 45 in one harmonic case, each
 * driven through `Driven` with its parameters and sources. Step-by-step cases feed the signal
 * through source 33 and constant shifts through selectors 54 (S1) and 55 (S2). Inputs are read in
 * source order, which decides whether a shift counts in the same step. Further tests cover held
 * hysteresis outputs, outputs without a signal, and harmonic linearization coefficients. Those
 * coefficients are checked both against a numerically taken first harmonic and against closed
 * formulas. The remaining tests cover the amplitude search of the harmonic balance, the ideal
 * relay's refusals, and the parameter names and defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blocks/BlockDriving.h"
#include "blocks/Relays.h"

namespace veltan {
namespace {

// Kept in long double so the numeric harmonic's phases carry more precision than `double` allows.
constexpr Extended kPi = 3.14159265358979323846264338327950288L;

// One member driven by a sequence of signal values, with constant shifts from selectors.
struct StepCase {
  std::string what;
  int code;
  std::vector<Extended> parameters;   // empty: the defaults
  std::vector<std::uint8_t> sources;  // codes of the sources in input order; 33 is the signal
  std::vector<Extended> shifts;       // values of the other sources, in order
  std::vector<Extended> inputs, outputs;
};

TEST(RelaysTest, TheCharacteristicsStepByStep) {
  // Worked case "67 asymmetric": a = 2, b = 1, c = 0 and d = -1 give the line through (-1, 0) and
  // (1, 2), that is y = x + 1, so 0 maps to 1 and -0.5 to 0.5. In "70 with S2 = 0.5 ahead", the
  // levels ±1 become 1.5 and -0.5, and the dead zone gives 0.5.
  const StepCase cases[] = {
      {"66 defaults: +-1 switching at 0", 66, {}, {33}, {}, {0, -0.1L, 3}, {1, -1, 1}},
      {"67 defaults: unit saturation",
       67,
       {},
       {33},
       {},
       {0.5L, 2, -3, -1, 1},
       {0.5L, 1, -1, -1, 1}},
      {"67 asymmetric: the line through (d, c) and (b, a)",
       67,
       {2, 1, 0, -1},
       {33},
       {},
       {0, -0.5L},
       {1, 0.5L}},
      {"67 with equal breakpoints is a relay", 67, {1, 0, -1, 0}, {33}, {}, {0, -1e-9L}, {1, -1}},
      {"68 defaults", 68, {}, {33}, {}, {0, 0.75L, 2, -2, -0.99L, -1.01L}, {0, 0.5L, 1, -1, 0, -1}},
      {"68 symmetric: both ramps",
       68,
       {1, 0.5L, 1, -1, -1, -0.5L},
       {33},
       {},
       {-0.75L, -0.5L, 0.5L, 1},
       {-0.5L, 0, 0, 1}},
      {"69 defaults", 69, {}, {33}, {}, {2, 0.5L, -3, 1, -1}, {1, 0, -2, 0, 0}},
      {"70 defaults", 70, {}, {33}, {}, {2, 0, -2, 1, -1}, {1, 0, -1, 1, -1}},
      {"71 from Nu = 1", 71, {}, {33}, {}, {0, 0.6L, 0, -0.6L, 0, 0.5L}, {1, 1, 1, -1, -1, 1}},
      {"71 where both thresholds hold, d wins", 71, {1, -1, -1, 1, 0}, {33}, {}, {0}, {-1}},
      {"72 defaults",
       72,
       {},
       {33},
       {},
       {0, 0.6L, 0.4L, 0.2L, -0.6L, -0.4L, -0.2L, 0.4L},
       {0, 1, 1, 0, -1, -1, 0, 0}},
      // Shifts: S1 from selector 54 moves the breakpoints, S2 from selector 55 the levels. The
      // inputs are read in order and the shifts start every step at 0, so a shift counts only
      // when its selector comes before the signal; the ideal relay keeps the shifts it received
      // in the step before.
      {"70 with S2 = 0.5 ahead of the signal",
       70,
       {},
       {55, 33},
       {0.5L},
       {2, -2, 0},
       {1.5L, -0.5L, 0.5L}},
      {"70 with S2 = 0.5 after the signal: no shift",
       70,
       {},
       {33, 55},
       {0.5L},
       {2, -2, 0},
       {1, -1, 0}},
      {"66 switching at S1 = 1", 66, {}, {54, 33}, {1}, {0.9L, 1}, {-1, 1}},
      {"66 with its selectors after the signal: the shifts of the step before",
       66,
       {},
       {33, 54, 55},
       {1, 10},
       {1.5L, 0.9L, 1},
       {1, 9, 11}},
      {"67 shifted both ways", 67, {}, {54, 55, 33}, {1, 10}, {1.5L, 3, -1}, {10.5L, 11, 9}},
      {"67 with its selectors after the signal: no shift",
       67,
       {},
       {33, 54, 55},
       {1, 10},
       {0.05L, 3, -1},
       {0.05L, 1, -1}},
      {"69 shifted: u = x - S1 against a and b, S2 on every branch",
       69,
       {},
       {54, 55, 33},
       {-0.5L, 2},
       {0.8L, 0, -2},
       {2.3L, 2, 1.5L}},
      {"69 with S1 = -3: the dead zone moves to (-4, -2)",
       69,
       {},
       {54, 33},
       {-3},
       {0, -3, -5, -1.5L},
       {2, 0, -1, 0.5L}},
      {"68 shifted along the output: continuous at the dead zone",
       68,
       {},
       {55, 33},
       {1},
       {0.5L, 0.75L, 0},
       {1, 1.5L, 1}},
      {"71 switches to its level plus S2",
       71,
       {},
       {55, 33},
       {0.25L},
       {0.6L, 0, -0.6L},
       {1.25L, 1.25L, -0.75L}},
      {"71 with S2 after the signal: neither the start nor a switch is shifted",
       71,
       {},
       {33, 55},
       {0.25L},
       {0, 0.6L, -0.6L},
       {1, 1, -1}},
      {"72 with S1 and S2 ahead of the signal",
       72,
       {},
       {54, 55, 33},
       {1, 0.5L},
       {1.6L, 1.2L, 0.4L},
       {1.5L, 0.5L, -0.5L}},
      {"selectors 56..59 are no signal", 70, {}, {56, 57}, {5, 5}, {5}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Driven d(c.code, c.parameters, c.sources);
    d.Reset();
    for (size_t k = 0; k < c.inputs.size(); ++k) {
      std::vector<Extended> in;
      size_t shift = 0;
      // One input vector per step: the step's signal value at each 33, and the case's fixed
      // shifts, in order, for the other sources.
      for (std::uint8_t code : c.sources)
        in.push_back(code == 33 ? c.inputs[k] : c.shifts[shift++]);
      // The 1e-12 tolerance absorbs long double rounding in shifted breakpoints such as 1.6 - 1.
      ExpectNear(c.outputs[k], d.Step(in), "step " + std::to_string(k), 1e-12);
    }
  }
}

// A hysteresis relay between its thresholds keeps its output as it was, whatever S2 does
// meanwhile; the ideal relay starts every run without shifts.
TEST(RelaysTest, HeldOutputsKeepTheirShiftAndRunsStartUnshifted) {
  Driven hysteresis(71, {}, {55, 33});
  hysteresis.Reset();
  // S2 = 0.25 comes before the signal, so the switch goes to 1 + 0.25.
  EXPECT_EQ(1.25, static_cast<double>(hysteresis.Step({0.25L, 0.6L})));
  // Input 0 lies between the thresholds, so the output stays 1.25 although S2 is now 0.5.
  EXPECT_EQ(1.25, static_cast<double>(hysteresis.Step({0.5L, 0})));
  // Switching down uses the current S2: -1 + 0.5 = -0.5.
  EXPECT_EQ(-0.5, static_cast<double>(hysteresis.Step({0.5L, -0.6L})));

  Driven ideal(66, {}, {33, 55});
  ideal.Reset();
  // S2 follows the signal, so this step uses the previous step's shifts: none after a reset, hence
  // 1.
  EXPECT_EQ(1, static_cast<double>(ideal.Step({1, 0.5L})));
  EXPECT_EQ(1.5, static_cast<double>(ideal.Step({1, 0.5L})));
  ideal.Reset();
  // After a second reset the S2 received earlier is forgotten, so the output is 1 again.
  EXPECT_EQ(1, static_cast<double>(ideal.Step({1, 0.5L})));
}

TEST(RelaysTest, WithoutASignalTheOutputStaysAndOnlyTheHysteresisRelayStartsAtNu) {
  for (int code = 66; code <= 72; ++code) {
    Driven d(code, {}, {});
    d.Reset();
    // Only code 71 starts at its Nu, whose default is 1; the others start at 0.
    EXPECT_EQ(d.block->Output.ToDouble(), code == 71 ? 1.0 : 0.0) << code;
    d.block->Output = 3;
    // With no signal source, the step leaves the output 3 as it was.
    d.block->Step(d.run);
    EXPECT_EQ(d.block->Output.ToDouble(), 3.0) << code;
  }
}

// The first harmonic of the block's own output for x = A sin(theta), computed over one period
// after a settling one: q = (1/(pi A)) integral of y sin, q1 = (1/(pi A)) integral of y cos.
void FirstHarmonic(int code, const std::vector<Extended>& parameters, Extended A, Extended& q,
                   Extended& q1) {
  // 20000 midpoint samples per period. The first period only settles any hysteresis state, and the
  // second one is summed.
  constexpr int kPerPeriod = 20000;
  Driven d(code, parameters, {33});
  d.Reset();
  q = q1 = 0;
  for (int i = 0; i < 2 * kPerPeriod; ++i) {
    // Samples at the middle of each interval of the period.
    const Extended theta = 2 * kPi * (i + 0.5L) / kPerPeriod;
    const Extended y = d.Step(A * std::sin(theta));
    if (i < kPerPeriod) continue;
    q += y * std::sin(theta);
    q1 += y * std::cos(theta);
  }
  // The midpoint rule multiplies each sample by dθ = 2π / 20000, and the result is then divided by
  // πA.
  const Extended scale = 2 * kPi / kPerPeriod / (kPi * A);
  q *= scale;
  q1 *= scale;
}

TEST(RelaysTest, HarmonicCoefficientsAreTheFirstHarmonicOfTheCharacteristic) {
  struct Case {
    int code;
    std::vector<Extended> parameters;
  };
  const Case cases[] = {
      {66, {0, 1, -1}},
      {66, {0.3L, 2, -1}},  // asymmetric: the formula still gives the first harmonic's q
      {67, {2, 0.5L, -2, -0.5L}},
      {68, {1, 0.5L, 1.5L, -1, -1.5L, -0.5L}},
      {68, {1, 0.5L, 0.5L, -1, -0.5L, -0.5L}},  // equal breakpoints: a relay with dead zone
      {69, {1, -1, 2}},
      {70, {1.5L, 0.4L, -1.5L, -0.4L}},
      {71, {1, 0.5L, -1, -0.5L, 1}},
      {71, {2, 0.3L, -1, -0.6L, -1}},  // asymmetric levels and thresholds
      {72, {1, 0.3L, 0.6L, -1, -0.6L, -0.3L}},
      {45, {0.5L, 2, 0}},  // backlash: half-gap 0.5, slope 2 / 0.25 = 8
  };
  for (const auto& c : cases)
    for (Extended A : {0.7L, 1.2L, 3.0L, 9.0L}) {
      auto block = MakeBlock(c.code, c.parameters);
      Extended q, q1, expectedQ, expectedQ1;
      ASSERT_EQ(block->HarmonicCoefficients(A, q, q1), kHarmonicOk);
      FirstHarmonic(c.code, c.parameters, A, expectedQ, expectedQ1);
      const std::string what = "code " + std::to_string(c.code) + " A " + std::to_string(double(A));
      // The relative tolerance is 2e-3, widened to 2e-3 absolute when |q| < 1.
      EXPECT_NEAR(double(expectedQ), double(q), 2e-3 * std::max<double>(1, std::fabs(double(q))))
          << what;
      EXPECT_NEAR(double(expectedQ1), double(q1), 2e-3 * std::max<double>(1, std::fabs(double(q1))))
          << what;
    }
}

TEST(RelaysTest, HarmonicCoefficientsFollowTheTextbookFormulas) {
  Extended q, q1;
  // Ideal relay: 4b / (pi A).
  MakeBlock(66, {0, 2, -2})->HarmonicCoefficients(3, q, q1);
  // b = 2 and A = 3 give 4 * 2 / (3π) = 8 / (3π); a symmetric relay has no phase shift, so q1 = 0.
  ExpectNear(8 / (kPi * 3), q, "ideal relay");
  EXPECT_EQ(q1, 0);
  // Saturation: its slope below the breakpoint.
  MakeBlock(67, {2, 0.5L, -2, -0.5L})->HarmonicCoefficients(0.4L, q, q1);
  // With a = 2 and b = 0.5 the slope is 2 / 0.5 = 4, and A = 0.4 stays below the breakpoint.
  ExpectNear(4, q, "saturation inside its linear part");
  // Relay with hysteresis: q1 = -4 b c / (pi A^2) for levels +-c and thresholds +-b.
  MakeBlock(71, {3, 0.5L, -3, -0.5L, 1})->HarmonicCoefficients(2, q, q1);
  // With c = 3, b = 0.5 and A = 2: q = 4c / (πA) * sqrt(1 - (b / A)^2) = 12 / (2π) * sqrt(1 -
  // 0.0625).
  ExpectNear(12 / (kPi * 2) * std::sqrt(1 - 0.0625L), q, "hysteresis q");
  ExpectNear(-4 * 0.5L * 3 / (kPi * 4), q1, "hysteresis q1");
  // Below the thresholds nothing switches.
  for (int code : {68, 69, 70, 71, 72}) {
    // Default thresholds all lie above A = 0.1, so both coefficients are exactly 0.
    MakeBlock(code)->HarmonicCoefficients(0.1L, q, q1);
    EXPECT_EQ(q, 0) << code;
    EXPECT_EQ(q1, 0) << code;
  }
  // A zero amplitude is refused with its own status instead of dividing by A.
  EXPECT_EQ(MakeBlock(67)->HarmonicCoefficients(0, q, q1), kHarmonicNoAmplitude);
}

TEST(RelaysTest, EqualBreakpointsOfTheSaturationWithDeadZoneGiveTheRelayLimit) {
  Extended equal, nearly, relay, q1;
  for (Extended A : {0.6L, 1.0L, 4.0L}) {
    // Equal breakpoints c = b = 0.5 must give a finite q equal to the relay with dead zone (code
    // 70) with a = 1 and b = 0.5. A gap of 1e-7 must come within 1e-5 of it, so the limit is
    // continuous.
    MakeBlock(68, {1, 0.5L, 0.5L, -1, -0.5L, -0.5L})->HarmonicCoefficients(A, equal, q1);
    MakeBlock(68, {1, 0.5L, 0.5L + 1e-7L, -1, -0.5L, -0.5L})->HarmonicCoefficients(A, nearly, q1);
    MakeBlock(70, {1, 0.5L, -1, -0.5L})->HarmonicCoefficients(A, relay, q1);
    EXPECT_TRUE(std::isfinite(equal));
    ExpectNear(relay, equal, "c = b", 1e-15);
    ExpectNear(relay, nearly, "c = b + 1e-7", 1e-5);
  }
}

TEST(RelaysTest, CharacteristicFindsTheAmplitudeOfTheHarmonicBalance) {
  struct Case {
    std::string what;
    int code;
    std::vector<Extended> parameters;
    Extended vN, vD;
    bool found;
    // Where two amplitudes balance, the larger one must be returned.
    Extended atLeast = 0;  // the amplitude lies on the falling branch beyond this
  };
  const Case cases[] = {
      {"saturation", 67, {}, 1, 0.5L, true},
      {"saturation, gain never that high", 67, {}, 1, 2, false},
      {"dead zone", 69, {}, 2, 1, true},
      {"relay with dead zone: the stable, larger amplitude",
       70,
       {},
       1,
       0.5L,
       true,
       std::sqrt(2.0L)},
      {"saturation with dead zone", 68, {1, 0.5L, 1, -1, -1, -0.5L}, 1, 0.5L, true, 1},
      {"relay with dead zone, gain never that high", 70, {}, 1, 0.7L, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto block = MakeBlock(c.code, c.parameters);
    Extended A = -1, q, q1;
    // The search solves q(A) * vN = vD. When no amplitude exists it still returns OK, with A = 0.
    EXPECT_EQ(block->Characteristic(A, c.vN, c.vD), kHarmonicOk);
    if (!c.found) {
      EXPECT_EQ(A, 0);
      continue;
    }
    block->HarmonicCoefficients(A, q, q1);
    // The 1e-4 residual bounds how precisely the amplitude must be found.
    EXPECT_NEAR(double(q * c.vN - c.vD), 0, 1e-4);
    EXPECT_GT(A, c.atLeast);
  }
}

TEST(RelaysTest, TheIdealRelaysAmplitudeAndItsRefusals) {
  Extended A;
  auto relay = MakeBlock(66, {0, 1.5L, -1.5L});
  EXPECT_EQ(relay->Characteristic(A, 1, 0.5L), kHarmonicOk);
  // b = 1.5, vN = 1 and vD = 0.5 give (4 / π) * 1.5 * 2.
  ExpectNear(4 / kPi * 1.5L * 2, A, "(4/pi) b V_N / V_D");
  EXPECT_EQ(relay->Characteristic(A, -1, 0.5L), kHarmonicOk);
  EXPECT_EQ(A, 0) << "a negative amplitude is no oscillation";
  EXPECT_EQ(relay->Characteristic(A, 0, 0), kHarmonicUndefined);
  // A non-zero Bx, or levels b and c that are not opposite, refuse the relay and leave A = 0.
  EXPECT_EQ(MakeBlock(66, {0.1L, 1, -1})->Characteristic(A, 1, 0.5L), kHarmonicAsymmetricRelay);
  EXPECT_EQ(A, 0);
  EXPECT_EQ(MakeBlock(66, {0, 2, -1})->Characteristic(A, 1, 0.5L), kHarmonicAsymmetricRelay);
  EXPECT_EQ(A, 0);
  EXPECT_STREQ(kAsymmetricRelayMessage, " ( b <> c ) OR ( Vhu <> 0 ) ");
}

TEST(RelaysTest, ParametersInTheirOrderWithTheirDefaults) {
  struct Case {
    int code;
    std::vector<std::string> names;
    std::vector<double> defaults;
  };
  const Case cases[] = {
      {66, {"Bx", "b", "c"}, {0, 1, -1}},
      {67, {"a", "b", "c", "d"}, {1, 1, -1, -1}},
      {68, {"a", "b", "c", "d", "e", "f"}, {1, 0.5, 1, -1, -0.5, -1}},
      {69, {"a", "b", "K"}, {1, -1, 1}},
      {70, {"a", "b", "c", "d"}, {1, 1, -1, -1}},
      {71, {"a", "b", "c", "d", "Nu"}, {1, 0.5, -1, -0.5, 1}},
      {72, {"a", "b", "c", "d", "e", "f"}, {1, 0.3, 0.5, -1, -0.5, -0.3}},
  };
  for (const auto& c : cases) {
    auto block = MakeBlock(c.code);
    std::vector<std::string> names;
    // Defaults are passed through `Real48` so the comparison matches the stored format's rounding,
    // for values such as 0.3.
    std::vector<double> stored = StoredReals(*block), expected;
    for (const auto& p : block->Parameters()) names.push_back(p.name);
    for (double v : c.defaults) expected.push_back(Real48(v).ToDouble());
    EXPECT_EQ(names, c.names) << c.code;
    EXPECT_EQ(stored, expected) << c.code;
  }
}

}  // namespace
}  // namespace veltan
