#include <gtest/gtest.h>

#include <cmath>

#include "analysis/StabilityMargins.h"

namespace veltan {
namespace {

struct Crossing {
  double w, margin;  // phase crossing: w, gm; gain crossing: w, pm (deg)
};

struct MarginsCase {
  const char* name;
  std::vector<Extended> n, d;  // ascending powers of s
  std::vector<Crossing> phase, gain;
  int gainIndex, phaseIndex;
};

// The reference figures: the crossings of the exact W(jw) bracketed on a fine logarithmic grid
// and refined by scipy.optimize.brentq (xtol = rtol = 1e-15), with W evaluated by numpy.polyval
// at s = jw; pm = (arg W mod 360) - 180. Where a closed form exists it agrees: 2/(s(s+1)(s+2))
// crosses -180 deg at w = sqrt 2 with gm = 6/2; 4/(s+1)^3 at w = sqrt 3 with gm = 8/4;
// (1-s)/(s(s+2)) at w = sqrt 2 with gm = 2; 1000(s+1)^2/(s^3(s+10)^2) where
// w^2 - 9w + 10 = 0, w = (9 -+ sqrt 41)/2. The figures are given to 12 digits or more.
const MarginsCase kCases[] = {
    {"type 1",
     {2},
     {0, 2, 3, 1},
     {{1.4142135623731, 3}},
     {{0.749368275822262, 32.6130970477744}},
     0,
     0},
    {"type 0",
     {4},
     {1, 3, 3, 1},
     {{1.73205080756888, 2}},
     {{1.23281876193938, 27.1416305953763}},
     0,
     0},
    {"type 2, no phase crossing",
     {1, 1},
     {0, 0, 1, 0.1},
     {},
     {{1.26474435113276, 44.4593273421551}},
     -1,
     0},
    {"non-minimum phase",
     {1, -1},
     {0, 2, 1},
     {{1.4142135623731, 2}},
     {{0.550250522700338, 45.7952637738547}},
     0,
     0},
    {"conditionally stable",
     {1000, 2000, 1000},
     {0, 0, 0, 100, 20, 1},
     {{1.29843788128358, 0.0828758481652675}, {7.70156211871643, 1.20662415183473}},
     {{6.91001552596258, 4.24186857729504}},
     1,
     0},
    {"no crossing", {0.5}, {1, 1}, {}, {}, -1, -1},
    // 2 e^-s / (s (s + 1)) with e^-s by its (6, 6) Pade form: unstable, three phase crossings.
    {"sixth-order Pade delay",
     {20790, -20790, 9450, -2520, 420, -42, 2},
     {0, 10395, 20790, 15120, 5985, 1470, 231, 22, 1},
     {{0.538436993156, 0.305763287681}, {3.29064582791, 5.65865516097},
      {7.22512989711, 26.3500650864}},
     {{1.24962106769, -104.52774254}},
     0,
     0},
    {"negative static gain crosses at w = 0",
     {-2},
     {1, 1},
     {{0, 0.5}},
     {{std::sqrt(3.0), -60}},
     0,
     0},
};

void ExpectRelative(double expected, double actual, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-6 * std::max(std::fabs(expected), 1e-12)) << what;
}

TEST(StabilityMargins, AgreeWithTheReferenceFigures) {
  for (const MarginsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const StabilityMargins m = ComputeStabilityMargins(Polynomial::FromCoefficients(c.n),
                                                       Polynomial::FromCoefficients(c.d));
    ASSERT_TRUE(m.error.empty());
    ASSERT_EQ(m.phaseCrossings.size(), c.phase.size());
    ASSERT_EQ(m.gainCrossings.size(), c.gain.size());
    for (size_t i = 0; i < c.phase.size(); ++i) {
      ExpectRelative(c.phase[i].w, m.phaseCrossings[i].frequency, "w_pc");
      ExpectRelative(c.phase[i].margin, m.phaseCrossings[i].gain, "gm");
      ExpectRelative(20 * std::log10(c.phase[i].margin), m.phaseCrossings[i].gainDb, "gm_db");
    }
    for (size_t i = 0; i < c.gain.size(); ++i) {
      ExpectRelative(c.gain[i].w, m.gainCrossings[i].frequency, "w_gc");
      ExpectRelative(c.gain[i].margin, m.gainCrossings[i].phase, "pm");
      ExpectRelative(c.gain[i].margin * M_PI / 180 / c.gain[i].w, m.gainCrossings[i].delay, "dm");
    }
    EXPECT_EQ(m.gainIndex, c.gainIndex);
    EXPECT_EQ(m.phaseIndex, c.phaseIndex);
    if (c.gainIndex < 0) {
      EXPECT_TRUE(std::isinf(m.GainMargin()));
      EXPECT_TRUE(std::isnan(m.PhaseCrossover()));
    }
    if (c.phaseIndex < 0) {
      EXPECT_TRUE(std::isinf(m.PhaseMargin()));
      EXPECT_TRUE(std::isinf(m.DelayMargin()));
    }
  }
}

TEST(StabilityMargins, DegenerateLoops) {
  // No isolated crossing: an all-pass loop has |W| = 1 everywhere, 1/(s^2 + 1) is real
  // everywhere (and its pole on the axis is no crossing), W = 0 has nothing at all.
  const StabilityMargins allPass = ComputeStabilityMargins(Polynomial::FromCoefficients({1, -1}),
                                                           Polynomial::FromCoefficients({1, 1}));
  EXPECT_TRUE(allPass.unitEverywhere);
  EXPECT_TRUE(allPass.gainCrossings.empty());
  EXPECT_TRUE(allPass.phaseCrossings.empty());  // (1 - jw)/(1 + jw) reaches -1 only at infinity
  const StabilityMargins real = ComputeStabilityMargins(Polynomial::FromCoefficients({1}),
                                                        Polynomial::FromCoefficients({1, 0, 1}));
  EXPECT_TRUE(real.realEverywhere);
  EXPECT_TRUE(real.phaseCrossings.empty());
  // |W| = 1 at w = 0, where W = 1 (pm = 180 deg), and at sqrt 2, where W = -1 (pm = 0); the
  // pole at w = 1 is no crossing.
  ASSERT_EQ(real.gainCrossings.size(), 2u);
  EXPECT_EQ(real.gainCrossings[0].frequency, 0);
  EXPECT_NEAR(real.gainCrossings[0].phase, 180, 1e-9);
  EXPECT_TRUE(std::isinf(real.gainCrossings[0].delay));
  EXPECT_NEAR(real.gainCrossings[1].frequency, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(real.gainCrossings[1].phase, 0, 1e-9);
  const StabilityMargins zero = ComputeStabilityMargins(Polynomial::FromCoefficients({0}),
                                                        Polynomial::FromCoefficients({1, 1}));
  EXPECT_TRUE(zero.phaseCrossings.empty());
  EXPECT_TRUE(zero.gainCrossings.empty());
  EXPECT_FALSE(
      ComputeStabilityMargins(Polynomial::FromCoefficients({1}), Polynomial::FromCoefficients({0}))
          .error.empty());
}

TEST(StabilityMargins, MethodWritesTheMemoAndMarksThePlots) {
  const MethodResult r =
      MarginsMethod(Polynomial::FromCoefficients({2}), Polynomial::FromCoefficients({0, 2, 3, 1}));
  ASSERT_TRUE(r.error.empty());
  ASSERT_GE(r.memo.size(), 4u);
  EXPECT_EQ(r.memo[1], "Gain margin: 3 (9.542425094 dB) at w = 1.414213562");
  EXPECT_EQ(r.memo[2], "Phase margin: 32.61309705 deg at w = 0.7493682758");
  ASSERT_EQ(r.plots.size(), 3u);
  const GraphRequest& bode = r.plots[0];
  EXPECT_EQ(bode.plotKind, 6);
  EXPECT_TRUE(bode.logarithmicX);
  // The curve, the 0 dB line, the gain margin from 0 dB down to -gm_db at w_pc.
  ASSERT_GE(bode.curves.size(), 3u);
  EXPECT_EQ(bode.curves[2].x, std::vector<double>(2, std::sqrt(2.0)));
  EXPECT_NEAR(bode.curves[2].y[1], -20 * std::log10(3.0), 1e-9);
  // The grid runs two decades around the crossings.
  EXPECT_NEAR(bode.curves[0].x.front(), 0.749368275822262 / 100, 1e-9);
  EXPECT_NEAR(bode.curves[0].x.back(), std::sqrt(2.0) * 100, 1e-6);
  const GraphRequest& phase = r.plots[1];
  EXPECT_EQ(phase.plotKind, 7);
  // The phase margin rises from the -180 deg line at w_gc.
  ASSERT_GE(phase.curves.size(), 3u);
  EXPECT_EQ(phase.curves[1].y, std::vector<double>(2, -180.0));
  EXPECT_NEAR(phase.curves[2].y[1] - phase.curves[2].y[0], 32.6130970477744, 1e-6);
  const GraphRequest& nyquist = r.plots[2];
  EXPECT_EQ(nyquist.plotKind, 3);
  EXPECT_EQ(nyquist.curves[1].caption, "-1+j0");
  EXPECT_DOUBLE_EQ(nyquist.curves[1].x[2], -1.0);

  // A type 3 loop starts at -270 deg, and its phase is read against -180 deg.
  const MethodResult conditional = MarginsMethod(
      Polynomial::FromCoefficients({1000, 2000, 1000}),
      Polynomial::FromCoefficients({0, 0, 0, 100, 20, 1}));
  ASSERT_EQ(conditional.plots.size(), 3u);
  EXPECT_NEAR(conditional.plots[1].curves[0].y.front(), -270, 5);
  EXPECT_EQ(conditional.plots[1].curves[1].y, std::vector<double>(2, -180.0));
}

TEST(StabilityMargins, NumbersAsWritten) {
  EXPECT_EQ(MarginNumber(INFINITY), "inf");
  EXPECT_EQ(MarginNumber(NAN), "nan");
  EXPECT_EQ(MarginNumber(0.5), "0.5");
}

}  // namespace
}  // namespace veltan
