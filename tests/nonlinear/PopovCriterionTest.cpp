// Popov's critical gain against a direct check of the line on the modified hodograph and a brute
// search over lines, and the command and the Methods window's plot as a person sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "nonlinear/NonlinearLoop.h"
#include "nonlinear/NonlinearSchemes.h"
#include "methods/NonlinearMethods.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

using testing::DrawNonlinearLoop;
using testing::Lag;

constexpr double kPi = 3.14159265358979323846;

struct Hodograph {
  std::vector<double> X, Y;
};

// X = Re W(jw), Y = w Im W(jw) on a logarithmic grid, computed here from N and D.
Hodograph Sample(const Polynomial& n, const Polynomial& d, int points = 20000) {
  Hodograph h;
  auto eval = [](const Polynomial& p, std::complex<double> s) {
    std::complex<double> acc = 0;
    for (int i = p.degree; i >= 0; --i) acc = acc * s + p.coef[i].ToDouble();
    return acc;
  };
  for (int i = 0; i < points; ++i) {
    const double w = std::pow(10.0, -3 + 6.0 * i / (points - 1));
    const std::complex<double> W = eval(n, {0, w}) / eval(d, {0, w});
    h.X.push_back(W.real());
    h.Y.push_back(w * W.imag());
  }
  return h;
}

// max over the samples of q Y - X.
double Sup(const Hodograph& h, double q) {
  double best = -1e300;
  for (size_t i = 0; i < h.X.size(); ++i) best = std::max(best, q * h.Y[i] - h.X[i]);
  return best;
}

// The best K over lines of 4000 angles (q >= 0 only with an integrator).
double BruteKkrit(const Hodograph& h, bool integrator) {
  double least = 1e300;
  for (int i = 1; i < 4000; ++i) {
    const double angle = (integrator ? 0 : -kPi / 2) + (integrator ? kPi / 2 : kPi) * i / 4000;
    least = std::min(least, Sup(h, std::tan(angle)));
  }
  least = std::min(least, Sup(h, 0));
  return 1 / least;
}

TEST(PopovCriterionTest, KkritAgainstADirectCheckOfTheLine) {
  const struct {
    const char* what;
    Polynomial n, d;
    double kkrit;  // known, 0: only against the brute search
  } cases[] = {
      {"1/(1 + s)^3: the Hurwitz sector", P({1}), P({1, 3, 3, 1}), 8},
      {"1/(s (1 + s)(1 + 0.5 s)): an integrator", P({1}), P({0, 1, 1.5, 0.5}), 3},
      {"a zero and four lags", P({1, 0.5}), P({1, 3.2, 3.6, 1.6, 0.2}), 0},
      {"a lightly damped pair", P({1}), P({1, 1.4, 1.4, 1}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PopovLine line = PopovCriticalGain(c.n, c.d);
    ASSERT_TRUE(line.error.empty()) << line.error;
    ASSERT_FALSE(line.unbounded);
    const double K = double(line.kkrit), q = double(line.q);
    if (c.kkrit != 0) {
      EXPECT_NEAR(c.kkrit, K, 1e-6 * c.kkrit);
    }
    const Hodograph h = Sample(c.n, c.d);
    // The hodograph lies right of the line through (-1/K, 0) and touches it.
    double least = 1e300;
    for (size_t i = 0; i < h.X.size(); ++i) least = std::min(least, h.X[i] - q * h.Y[i] + 1 / K);
    EXPECT_GE(least, -1e-9);
    EXPECT_LE(least, 1e-4 / K);
    // No line does better.
    const bool integrator = c.d.coef[0].ToDouble() == 0;
    EXPECT_NEAR(BruteKkrit(h, integrator), K, 2e-3 * K);
  }
}

TEST(PopovCriterionTest, ALinearPartTheCriterionDoesNotTake) {
  const struct {
    const char* what;
    Polynomial n, d;
    std::string error;
  } cases[] = {
      {"second order", P({1}), P({1, 2, 1}), kOnlyForHigherOrder},
      {"first order", P({1}), P({1, 1}), kOnlyForHigherOrder},
      {"unstable", P({1}), P({-1, 3, 3, 1}), " System not stabil "},
      {"two integrators: no line keeps X on its right", P({1}), P({0, 0, 1, 1}),
       "I am can't solve this problem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.error, PopovCriticalGain(c.n, c.d).error);
  }
  // A hodograph that never reaches the left half-plane: every gain is admissible.
  const PopovLine line = PopovCriticalLine(P({1, 3}), P({1, 1.5, 0.5}));
  EXPECT_TRUE(line.unbounded);
  EXPECT_EQ("Kkrit = infinity", KkritText(line));
}

class PopovCommandTest : public ::testing::Test {
 protected:
  void Run() { RunPopov(bench_.analysis()); }
  testing::ProgramFolder folder_;
  ScriptedHost host_{folder_.path()};
  Workbench bench_{host_};
};

TEST_F(PopovCommandTest, SaturationInAThirdOrderLoop) {
  DrawNonlinearLoop(bench_.scheme(), 67, {}, {Lag(0.5L, 1), Lag(1, 1), Lag(2, 1)});
  Run();
  EXPECT_EQ((std::vector<std::string>{"notice: Kkrit =  8.00000E+00"}), host_.Transcript());
}

// (0.5 s + 1)/(s + 1)^3: the line through the origin with q >= 1 keeps the hodograph on its right
// (it reaches the origin only as w -> infinity), so every gain is admissible, as Hurwitz's
// criterion of the closed loop agrees: s^3 + 3s^2 + (3 + 0.5K)s + 1 + K is stable for every K > 0.
TEST_F(PopovCommandTest, EveryGainAdmissible) {
  const PopovLine line = PopovCriticalGain(P({1, 0.5}), P({1, 3, 3, 1}));
  ASSERT_TRUE(line.error.empty()) << line.error;
  EXPECT_TRUE(line.unbounded);
  const Hodograph h = Sample(P({1, 0.5}), P({1, 3, 3, 1}));
  EXPECT_LE(Sup(h, double(line.q)), 1e-12) << line.q;

  DrawNonlinearLoop(bench_.scheme(), 67, {}, {{24, {0.5L, 1}}, Lag(1, 1), Lag(1, 1)});
  Run();
  EXPECT_EQ((std::vector<std::string>{"notice: Kkrit = infinity"}), host_.Transcript());
}

TEST_F(PopovCommandTest, WhatTheCommandRefuses) {
  const struct {
    const char* what;
    int code;
    std::vector<BlockSpec> links;
    std::string error;
  } cases[] = {
      {"an ideal relay is a nonlinear block of a kind the criterion does not treat",
       66,
       {Lag(1, 1), Lag(1, 1), Lag(1, 1)},
       "Block 3 is an ideal relay (code 66): its gain near zero is unbounded"},
      {"no nonlinear block at all",
       30,
       {Lag(1, 1), Lag(1, 1), Lag(1, 1)},
       std::string(kWhereIsNonlinearBlock) + "\n"},
      {"second order", 70, {Lag(1, 1), Lag(1, 1)}, kOnlyForHigherOrder},
      {"hysteresis with a dead zone counts",
       72,
       {Lag(1, 1), Lag(1, -1), Lag(1, 1)},
       " System not stabil "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bench_.NewScheme();
    DrawNonlinearLoop(bench_.scheme(), c.code, {}, c.links);
    Run();
    const auto errors = host_.Lines("error: ");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(0u, errors.back().find("error: " + c.error)) << errors.back();
  }
}

TEST(ModifiedHodographTest, TheHodographWithTheCriticalLine) {
  FrequencyRange range{0, 10, 0.01, 0};
  const MethodResult result = ModifiedHodograph(P({1}), P({1, 3, 3, 1}), range);
  ASSERT_TRUE(result.error.empty());
  EXPECT_EQ((std::vector<std::string>{"Kkrit =  8.00000E+00", result.memo[1]}), result.memo);
  ASSERT_EQ(1u, result.plots.size());
  const GraphRequest& plot = result.plots[0];
  EXPECT_EQ(4, plot.plotKind);
  ASSERT_EQ(2u, plot.curves.size());
  EXPECT_EQ("Godograf", plot.curves[0].caption);
  EXPECT_EQ("Line", plot.curves[1].caption);
  EXPECT_EQ(1000u, plot.curves[0].x.size());
  // The hodograph's first point: W(j 1e-6) = 1, Y ~ 0; the line passes (-1/8, 0).
  EXPECT_NEAR(1, plot.curves[0].x[0], 1e-9);
  const double q = double(PopovCriticalGain(P({1}), P({1, 3, 3, 1})).q);
  const GraphCurve& line = plot.curves[1];
  for (size_t i = 0; i < line.x.size(); ++i) EXPECT_NEAR(-0.125 + q * line.y[i], line.x[i], 1e-9);
}

// The typed criterion on the same loop: Kkrit with the linear part it read, and the hodograph
// when a range is given; nothing is shown.
TEST_F(PopovCommandTest, TheTypedCriterionReturnsItsRecord) {
  DrawNonlinearLoop(bench_.scheme(), 67, {}, {Lag(0.5L, 1), Lag(1, 1), Lag(2, 1)});
  ASSERT_TRUE(bench_.RunCommand());
  PopovOptions options;
  options.hodograph = FrequencyRange{0, 10, 0.01, 0};
  const PopovReport report = PopovCriterion(bench_.scheme(), options);
  ASSERT_EQ("", report.error);
  EXPECT_NEAR(8, double(report.line.kkrit), 1e-6);
  EXPECT_EQ("Kkrit =  8.00000E+00", report.verdict);
  EXPECT_EQ(3, report.d.degree);
  ASSERT_TRUE(report.hodograph);
  EXPECT_EQ("Godograf", report.hodograph->plots.at(0).curves.at(0).caption);
  EXPECT_TRUE(host_.Transcript().empty());
  // The ideal relay is refused by name.
  Workbench other(host_);
  DrawNonlinearLoop(other.scheme(), 66, {0, 1, -1}, {Lag(2, 1), Lag(1, 1), Lag(1, 1)});
  ASSERT_TRUE(other.RunCommand());
  EXPECT_NE(std::string::npos, PopovCriterion(other.scheme(), {}).error.find("ideal relay"));
}

}  // namespace
}  // namespace veltan
