// Tuning for an oscillation index: the gain against the closed loop's own resonance peak, the
// choice of Ti, and the routines as the Methods window runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "methods/AnalysisSession.h"
#include "nonlinear/NonlinearSchemes.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/CellCodes.h"
#include "shell/Workbench.h"
#include "support/Polynomials.h"
#include "methods/SynthesisMethods.h"

namespace veltan {
namespace {

std::complex<double> Eval(const Polynomial& p, std::complex<double> s) {
  std::complex<double> acc = 0;
  for (int i = p.degree; i >= 0; --i) acc = acc * s + p.coef[i].ToDouble();
  return acc;
}

// The peak of |K W / (1 + K W)| over a fine logarithmic grid.
double ResonancePeak(const Polynomial& n, const Polynomial& d, double K) {
  double peak = 0;
  for (int i = 0; i <= 200000; ++i) {
    const double w = std::pow(10.0, -3 + 5.0 * i / 200000);
    const std::complex<double> W = K * Eval(n, {0, w}) / Eval(d, {0, w});
    peak = std::max(peak, std::abs(W / (1.0 + W)));
  }
  return peak;
}

std::vector<Extended> Grid(Extended begin, Extended end, Extended step) {
  return FrequencyGrid(FrequencyRange{begin, end, step, 0});
}

TEST(RegulatorTuningTest, TheGainOfASecondOrderLoopForItsResonancePeak) {
  // K / (s^2 + s + K) peaks at 1/(2 z sqrt(1 - z^2)) with z = 1/(2 sqrt K): M = 1.5 needs
  // z^2 = (1 - sqrt(5)/3)/2.
  const double z2 = (1 - std::sqrt(5.0) / 3) / 2;
  const MCircleFit fit = FitMCircle(P({1}), P({0, 1, 1}), 1.5L, Grid(0, 5, 0.001L));
  ASSERT_TRUE(fit.error.empty()) << fit.error;
  ASSERT_TRUE(fit.limited);
  EXPECT_NEAR(1 / (4 * z2), double(fit.kr), 1e-7);
  EXPECT_NEAR(double(fit.L) / 1.5, double(fit.radius), 1e-12);
  EXPECT_NEAR(1.5 * 1.5 / ((1.5 * 1.5 - 1) * double(fit.L)), double(fit.kr), 1e-12);
}

// The largest gain keeps the peak at M and a little more exceeds it, whichever side of the
// admissible gains it lies on: below the crossing of -1 for a lag, above the low gains of a
// double integration, whose crossover falls where the phase is near -pi.
TEST(RegulatorTuningTest, TheGainKeepsThePeakAtM) {
  const struct {
    const char* what;
    Polynomial n, d;
    Extended M;
  } cases[] = {
      {"third-order lag", P({1}), P({1, 3, 3, 1}), 1.41L},
      {"third-order lag, M 1.1", P({1}), P({1, 3, 3, 1}), 1.1L},
      {"integrator and lag", P({1}), P({0, 1, 1}), 1.3L},
      {"PI on integrator and lag, Ti 20", P({1, 20}), P({0, 0, 20, 20}), 1.41L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MCircleFit fit = FitMCircle(c.n, c.d, c.M, Grid(0, 20, 0.001L));
    ASSERT_TRUE(fit.error.empty()) << fit.error;
    ASSERT_TRUE(fit.limited);
    const double K = double(fit.kr);
    EXPECT_NEAR(double(c.M), ResonancePeak(c.n, c.d, K), 2e-4);
    EXPECT_GT(ResonancePeak(c.n, c.d, 1.02 * K), double(c.M) + 1e-3);
  }
}

TEST(RegulatorTuningTest, ACharacteristicOutsideTheRaysLimitsNoGain) {
  const MCircleFit fit = FitMCircle(P({1}), P({1, 1}), 1.3L, Grid(0, 50, 0.01L));
  EXPECT_TRUE(fit.error.empty());
  EXPECT_FALSE(fit.limited);
  const MethodResult result = PRegulatorTuning(P({1}), P({1, 1}), 1.3L, Grid(0, 50, 0.01L));
  EXPECT_EQ("Kr is not limited by M: the characteristic keeps out of every M-circle",
            result.memo[0]);
}

TEST(RegulatorTuningTest, ThePRegulatorsMemoAndConstruction) {
  const MethodResult result = PRegulatorTuning(P({1}), P({1, 3, 3, 1}), 1.41L, Grid(0, 5, 0.01L));
  ASSERT_EQ(4u, result.memo.size());
  EXPECT_EQ(0u, result.memo[0].find("Radius="));
  EXPECT_EQ(0u, result.memo[1].find("L     ="));
  EXPECT_EQ("Результат настройки п-регулятора", result.memo[2]);
  EXPECT_EQ(0u, result.memo[3].find("Kr ="));
  ASSERT_EQ(1u, result.plots.size());
  const GraphRequest& plot = result.plots[0];
  ASSERT_EQ(3u, plot.curves.size());
  EXPECT_EQ("Godograf", plot.curves[0].caption);
  EXPECT_EQ("Line m", plot.curves[1].caption);
  EXPECT_EQ("Okrujnosti", plot.curves[2].caption);
  EXPECT_EQ(75u, plot.curves[1].x.size());
  EXPECT_EQ(151u, plot.curves[2].x.size());
  // The ray leaves the origin at psi below the negative real axis, sin psi = 1/M.
  const GraphCurve& ray = plot.curves[1];
  EXPECT_NEAR(1 / 1.41, -ray.y.back() / std::hypot(ray.x.back(), ray.y.back()), 1e-9);
}

TEST(RegulatorTuningTest, IntegralTimesAndTheirRefusals) {
  EXPECT_EQ((std::vector<Extended>{1, 1.5L, 2}), IntegralTimes(1, 2, 0.5L));
  const struct {
    Extended begin, end, step;
    std::string error;
  } cases[] = {
      {0, 1, 0.1L, "Ti must be greater than 0"},
      {-1, 1, 0.1L, "Ti must be greater than 0"},
      {1, 2, 0, "The Ti step must be greater than 0"},
      {1, 2, -0.5L, "The Ti step must be greater than 0"},
      {2, 1, 0.5L, "Ti end must not be less than Ti beg"},
      {1, 1000, 0.1L, "Too many Ti values: at most 1000; choose a larger step"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error, IntegralTimesError(c.begin, c.end, c.step));
    EXPECT_TRUE(IntegralTimes(c.begin, c.end, c.step).empty());
  }
}

TEST(RegulatorTuningTest, TheTangentFromTheOriginToKrOfTi) {
  const struct {
    std::vector<Extended> ti, kr;
    std::vector<bool> limited;
    std::optional<size_t> column;
  } cases[] = {
      {{1, 2, 3}, {3, 4, 4.5L}, {true, true, true}, 0},  // Kr/Ti largest at the first column
      {{1, 2, 3}, {1, 4, 4.5L}, {true, true, true}, 1},
      {{1, 2, 3}, {1, 4, 4}, {true, false, true}, 2},  // an unlimited point is passed over
      {{1, 2}, {2, 4}, {true, true}, 0},               // equal ratios: the first
      {{1, 2}, {0, 0}, {false, false}, std::nullopt},
  };
  for (const auto& c : cases) {
    TuningTable table;
    table.ti = c.ti;
    table.kr = c.kr;
    table.limited = c.limited;
    EXPECT_EQ(c.column, TangentColumn(table));
  }
}

TEST(RegulatorTuningTest, TheChoiceOfTiWritesTheRegulatorAndDrawsTheTangent) {
  TuningTable table;
  table.type = RegulatorType::PID;
  table.alpha = 0.25L;
  table.ti = {1, 2, 4};
  table.kr = {1, 3, 4};
  table.limited = {true, true, true};
  const MethodResult result = IntegralTimeChoice(table);
  EXPECT_EQ((std::vector<std::string>{"Результат настройки ПИ-регулятора ", "Кр=3", "Ti=2",
                                      "Ki=1/Ti=" + TuningNumber(1 / (2 + 1e-8L)),
                                      "В случии б если вы выбрали ПИД-регулиатор то ",
                                      "Тд=альфа*Ти", "Тд=0.5"}),
            result.memo);
  ASSERT_EQ(1u, result.plots.size());
  const auto& curves = result.plots[0].curves;
  ASSERT_EQ(2u, curves.size());
  EXPECT_EQ("Grafic Kr(Ti) ", curves[0].caption);
  EXPECT_EQ("Kassatelinaia", curves[1].caption);
  // From the origin through (2, 3) to the height of the last point, 4.
  ASSERT_EQ(2u, curves[1].x.size());
  EXPECT_EQ(0, curves[1].x[0]);
  EXPECT_NEAR(8.0 / 3, curves[1].x[1], 1e-9);
  EXPECT_EQ((std::vector<double>{0, 4}), curves[1].y);
  EXPECT_EQ("No Ti table has been made", IntegralTimeChoice({}).error);
}

// The routines on a typed plant W = 1/(s (1 + s)) ("Oth&er" with Entry 0).
class TuningRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench_.scheme().PlaceElement(1, 1, kFrequencyProbe);
    ASSERT_TRUE(bench_.RunCommand());
    host_.QueueAnswer({"0"});
    host_.QueueAnswer({"0", "2"});
    host_.QueueAnswer({"1", "0"});
    for (const char* c : {"0", "1", "1"}) host_.QueueAnswer({c, "0"});
    bench_.AnalysisCommand(AnalysisMode::Other);
    ASSERT_EQ(MethodList::RegulatorType, host_.Methods().ListShown());
  }
  void Choose(int row) {
    bench_.analysis().ChooseMethod(MethodItems(MethodList::RegulatorType)[row]);
  }
  testing::ProgramFolder folder_;
  ScriptedHost host_{folder_.path()};
  Workbench bench_{host_};
};

TEST_F(TuningRoutineTest, ThePRegulatorAsksMAgainBelow1009) {
  host_.QueueAnswer({"0", "5", "0.001"});
  host_.QueueAnswer({"1.0"});
  host_.QueueAnswer({"1.009"});
  Choose(0);
  EXPECT_EQ((std::vector<std::string>{"error: Error!!! Please insert M>1,01"}),
            host_.Lines("error: "));
  const auto& memo = host_.Methods().Results();
  ASSERT_EQ(4u, memo.size());
  // M = 1.009 is close to 1: the gain is small but exists.
  EXPECT_EQ(0u, memo[3].find("Kr ="));
  EXPECT_EQ(1u, host_.Graphs().size());
}

TEST_F(TuningRoutineTest, ThePIRegulatorTabulatesKrOverTiAndChoosesTi) {
  // Up to Ti = 5 the regulator's phase lead stays below psi = 45 degrees: no gain keeps M.
  host_.QueueAnswer({"5", "25", "5"});
  host_.QueueAnswer({"0", "10", "0.001"});
  host_.QueueAnswer({"1.41"});
  Choose(1);
  const TuningTable& table = bench_.analysis().state().tuning.table;
  ASSERT_EQ(5u, table.ti.size());
  EXPECT_EQ(1, bench_.analysis().state().tuning.revision);
  // Each Kr keeps the closed loop's peak at M.
  for (size_t i = 0; i < table.ti.size(); ++i) {
    if (!table.limited[i]) continue;
    const double ti = double(table.ti[i]);
    EXPECT_NEAR(1.41, ResonancePeak(P({1, ti}), P({0, 0, ti, ti}), double(table.kr[i])), 3e-4);
  }
  EXPECT_EQ((std::vector<bool>{false, true, true, true, true}), table.limited);
  EXPECT_EQ("ti     =5", host_.Methods().Results()[0]);
  EXPECT_EQ("No gain gives a stable closed loop within the oscillation index",
            host_.Methods().Results()[1]);
  RunIntegralTimeChoice(bench_.analysis());
  const auto chosen = TangentColumn(table);
  ASSERT_TRUE(chosen);
  // The choice follows the table in the memo.
  const auto& memo = host_.Methods().Results();
  ASSERT_GE(memo.size(), 6u);
  EXPECT_EQ("Ti=" + TuningNumber(table.ti[*chosen]), memo[memo.size() - 4]);
}

TEST_F(TuningRoutineTest, AnImpossibleTiRangeIsAskedAgain) {
  host_.QueueAnswer({"0", "5", "1"});
  host_.QueueAnswer({"1", "5", "0"});
  host_.QueueCancel();
  Choose(1);
  EXPECT_EQ((std::vector<std::string>{"error: Ti must be greater than 0",
                                      "error: The Ti step must be greater than 0"}),
            host_.Lines("error: "));
}

// The typed tuning of 1/(s (1 + s)): for P the gain that keeps the peak at M, 1/(4 z^2) with
// z^2 = (1 - sqrt(5)/3)/2 for M = 1.5; for PI the tangent's Ti among 5..25; refusals as values.
TEST(RegulatorTuningTest, TheTypedTuningReturnsTheRegulator) {
  const Polynomial n = Polynomial::FromCoefficients({1}), d = Polynomial::FromCoefficients({0, 1, 1});
  TuningOptions p;
  p.M = 1.5;
  p.range = FrequencyRange{0, 5, 0.001, 0};
  const TuningReport gain = TuneRegulator(n, d, p);
  ASSERT_EQ("", gain.error);
  ASSERT_TRUE(gain.found);
  EXPECT_NEAR(1 / (2 * (1 - std::sqrt(5.0) / 3)), double(gain.kr), 1e-7);

  TuningOptions pi;
  pi.type = RegulatorType::PI;
  pi.M = 1.3;
  pi.range = FrequencyRange{0, 10, 0.001, 0};
  pi.tiBegin = 5;
  pi.tiEnd = 25;
  pi.tiStep = 5;
  const TuningReport series = TuneRegulator(n, d, pi);
  ASSERT_TRUE(series.found);
  EXPECT_EQ(5u, series.table.ti.size());
  EXPECT_EQ(10, double(series.ti));
  EXPECT_EQ(series.table.kr[1], series.kr);
  EXPECT_EQ("Результат настройки ПИ-регулятора ", series.choice.memo.at(0));

  p.M = 1.0;
  EXPECT_EQ(kOscillationIndexError, TuneRegulator(n, d, p).error);
  pi.tiStep = 0;
  EXPECT_EQ("The Ti step must be greater than 0", TuneRegulator(n, d, pi).error);
}

}  // namespace
}  // namespace veltan
