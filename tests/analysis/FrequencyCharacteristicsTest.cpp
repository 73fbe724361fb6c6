/*
 * Checks FrequencyCharacteristic, which samples N(jw) / D(jw) over a FrequencyRange for codes 51
 * to 56 and returns one plot with one curve. Each code is compared point by point with a direct
 * complex evaluation. Further tests cover how the grid starts, which points are dropped where no
 * value exists, which ranges are refused and with what text, and the logarithmic grid. The last
 * test covers AskFrequencyRange, which keeps prompting through a ScriptedHost until a range makes
 * a grid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "methods/AnalysisSession.h"
#include "methods/LinearRoutines.h"
#include "analysis/FrequencyCharacteristics.h"
#include "platform/scripted/ScriptedHost.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

constexpr double kPi = 3.14159265358979323846;

FrequencyRange Range(double begin, double end, double step, int logPoints = 0) {
  return FrequencyRange{begin, end, step, logPoints};
}

const GraphCurve& Curve(const MethodResult& result) { return result.plots.at(0).curves.at(0); }

std::complex<double> W(const Polynomial& n, const Polynomial& d, double w) {
  auto at = [w](const Polynomial& p) {
    std::complex<double> v = 0;
    for (int i = p.degree; i >= 0; --i) v = v * std::complex<double>(0, w) + p.coef[i].ToDouble();
    return v;
  };
  return at(n) / at(d);
}

// Every characteristic against the complex value of N(jw) / D(jw).
TEST(FrequencyCharacteristicsTest, ItemsAgreeWithTheComplexValue) {
  const Polynomial n = P({2, 0.5}), d = P({1, 3, 0.4, 0.05});
  const FrequencyRange range = Range(0.1, 20, 0.37);
  for (int code = 51; code <= 56; ++code) {
    const MethodResult result = FrequencyCharacteristic(n, d, code, range);
    const GraphCurve& curve = Curve(result);
    ASSERT_FALSE(curve.x.empty()) << code;
    for (size_t i = 0; i < curve.x.size(); ++i) {
      // Code 51 plots real part against imaginary part, so its x is not a frequency, and the
      // frequency of point i is rebuilt as begin + i * step. The other codes put w itself on x.
      const double w = code == 51 ? range.begin.ToDouble() + i * range.step.ToDouble() : curve.x[i];
      const std::complex<double> v = W(n, d, w);
      double x = w, y = 0;
      switch (code) {
        case 51:
          x = v.real(), y = v.imag();
          break;
        case 52:
          y = std::abs(v);
          break;
        case 53:
          y = 20 * std::log10(std::abs(v));
          break;
        case 54:
          y = std::arg(v);
          break;
        case 55:
          y = v.real();
          break;
        case 56:
          y = v.imag();
          break;
      }
      // The tolerance is relative, 1e-9, with an absolute floor of 1e-9 near zero.
      EXPECT_NEAR(x, curve.x[i], 1e-9 * (1 + std::fabs(x))) << code << " point " << i;
      EXPECT_NEAR(y, curve.y[i], 1e-9 * (1 + std::fabs(y))) << code << " point " << i;
    }
    // The plot kind each code must carry, indexed by code - 51.
    const int kinds[] = {3, 5, 6, 7, 8, 9};
    EXPECT_EQ(kinds[code - 51], result.plots[0].plotKind);
    EXPECT_EQ("Indicator", curve.caption);
  }
}

TEST(FrequencyCharacteristicsTest, TheGridStartsOffZeroAndOne) {
  // W = 1/(s + 1), A(w) over 0..5 step 0.01: 500 points from w = 1e-6, A(1e-6) close to 1.
  const GraphCurve a = Curve(FrequencyCharacteristic(P({1}), P({1, 1}), 52, Range(0, 5, 0.01)));
  // A begin of 0 is moved to 1e-6, so the first point has a finite value with A close to A(0) = 1;
  // the test expects 500 points.
  ASSERT_EQ(500u, a.x.size());
  EXPECT_NEAR(1e-6, a.x[0], 1e-12);
  EXPECT_NEAR(1, a.y[0], 1e-9);
  // The phase runs from 0 to about -1.37 at w = 5.
  const GraphCurve phase = Curve(FrequencyCharacteristic(P({1}), P({1, 1}), 54, Range(0, 5, 0.01)));
  EXPECT_NEAR(0, phase.y.front(), 1e-5);
  // The tolerance is 0.02 because the last grid point need not fall exactly on w = 5.
  EXPECT_NEAR(-std::atan(5.0), phase.y.back(), 0.02);
  // W = -1: P < 0, Q = 0 gives pi.
  EXPECT_NEAR(kPi, Curve(FrequencyCharacteristic(P({-1}), P({1}), 54, Range(0, 1, 0.5))).y[0],
              1e-9);
  // StartFrequency lifts a begin of 1 to 1.000001 and a begin of -3 to 1e-6. Both sides pass
  // through Real48, so they are compared at its precision.
  EXPECT_EQ(Real48(1.000001L).ToDouble(), Real48(StartFrequency(1)).ToDouble());
  EXPECT_EQ(Real48(1e-6L).ToDouble(), Real48(StartFrequency(-3)).ToDouble());
}

// Where the characteristic does not exist the point is left out, never divided by zero.
TEST(FrequencyCharacteristicsTest, PointsWithoutAValueAreLeftOut) {
  struct Case {
    const char* what;
    Polynomial n, d;
    int code;
    size_t points;  // over w = 0.5, 1, 1.5
  };
  const Case cases[] = {
      {"R(w) = 0 at the pole w = 1 (W(jw))", P({1}), P({1, 0, 1}), 51, 2},
      {"R(w) = 0 at the pole w = 1 (A)", P({1}), P({1, 0, 1}), 52, 2},
      {"A = 0 at the zero w = 1 (20 lg A)", P({1, 0, 1}), P({1, 1}), 53, 2},
      {"no phase where P = Q = 0", P({1, 0, 1}), P({1, 1}), 54, 2},
      {"R(w) = 0 (Im)", P({1}), P({1, 0, 1}), 56, 2},
  };
  // Range(0.5, 2, 0.5) gives points at 0.5, 1 and 1.5. Each case drops only w = 1, where 1 - w^2 =
  // 0 makes the denominator or the numerator vanish.
  for (const auto& c : cases)
    EXPECT_EQ(c.points,
              Curve(FrequencyCharacteristic(c.n, c.d, c.code, Range(0.5, 2, 0.5))).x.size())
        << c.what;
  // On the imaginary axis the phase is +-pi/2: W = s, W = 1/s.
  EXPECT_NEAR(kPi / 2, *Phase(0, 1), 1e-15);
  EXPECT_NEAR(-kPi / 2, *Phase(0, -1), 1e-15);
  EXPECT_FALSE(Phase(0, 0).has_value());
}

TEST(FrequencyCharacteristicsTest, RangesThatMakeNoGridAreRefused) {
  struct Case {
    FrequencyRange range;
    const char* error;
  };
  // Range(0, 5e6, 0.01) would need 5e8 points, and a logPoints of 1 is below the minimum of 2.
  const Case cases[] = {
      {Range(5, 1, 0.1), " w(begin) > w(end) "},
      {Range(0, 5, 0), "The step must be greater than 0"},
      {Range(0, 5, -1), "The step must be greater than 0"},
      {Range(0, 5e6, 0.01), "Too many points: at most 100000; choose a larger step"},
      {Range(0, 10, 0.1, 50), "A logarithmic grid needs w(begin) > 0"},
      {Range(1, 10, 0.1, 1), "A logarithmic grid takes 2 to 100000 points"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.error, FrequencyCharacteristic(P({1}), P({1, 1}), 52, c.range).error);
}

TEST(FrequencyCharacteristicsTest, LogarithmicGridSpansDecades) {
  const MethodResult result =
      FrequencyCharacteristic(P({1}), P({1, 1}), 53, Range(0.01, 100, 0.01, 5));
  const GraphCurve& curve = Curve(result);
  // Five points from 0.01 to 100 fall one decade apart: 0.01, 0.1, 1, 10 and 100.
  ASSERT_EQ(5u, curve.x.size());
  for (size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(std::pow(10.0, -2.0 + i), curve.x[i], 1e-9 * curve.x[i]);
  EXPECT_TRUE(result.plots[0].logarithmicX);
  EXPECT_FALSE(FrequencyCharacteristic(P({1}), P({1, 1}), 51, Range(0.01, 100, 0.01, 5))
                   .plots[0]
                   .logarithmicX);  // W(jw) has no frequency axis
  // Without logPoints the grid stays linear.
  EXPECT_FALSE(
      FrequencyCharacteristic(P({1}), P({1, 1}), 53, Range(0.01, 100, 0.01)).plots[0].logarithmicX);
}

// The form is asked again until the range makes a grid; each refusal says why, except an empty
// range, which is asked again without a word.
TEST(FrequencyCharacteristicsTest, TheRangeFormIsAskedUntilItMakesAGrid) {
  ScriptedHost host;
  ParameterDialog dialog(host);
  ParameterRegistry registry;
  AnalysisSession session(host, dialog, registry, [] { return nullptr; });
  // Four forms in turn: a reversed range (refused with a message), begin equal to end (asked again
  // silently), a negative step (refused with a message), and finally 0 to 2 in steps of 0.5, which
  // is kept.
  host.QueueAnswer({"5", "1", "0.1"});
  host.QueueAnswer({"1", "1", "0.1"});
  host.QueueAnswer({"0", "1", "-0.1"});
  host.QueueAnswer({"0", "2", "0.5"});
  FrequencyRange range;
  ASSERT_TRUE(AskFrequencyRange(session, range, true));
  EXPECT_EQ((std::vector<std::string>{"error:  w(begin) > w(end) ",
                                      "error: The step must be greater than 0"}),
            host.Lines("error: "));
  // All four forms were shown, one per queued answer.
  EXPECT_EQ(4, host.PromptCount());
  EXPECT_EQ(2, range.end.ToDouble());
  EXPECT_EQ(0.5, range.step.ToDouble());
  // A cancelled form makes AskFrequencyRange return false.
  host.QueueCancel();
  EXPECT_FALSE(AskFrequencyRange(session, range, true));
}

}  // namespace
}  // namespace veltan
