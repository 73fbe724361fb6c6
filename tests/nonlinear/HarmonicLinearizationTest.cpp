// Harmonic balance of a loop with one relay or saturation, against the describing functions
// written out here, and the command as a person sees it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "blocks/Relays.h"
#include "methods/NonlinearMethods.h"
#include "nonlinear/NonlinearLoop.h"
#include "nonlinear/NonlinearSchemes.h"
#include "nonlinear/RealRoots.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

using testing::DrawNonlinearLoop;
using testing::Integrator;
using testing::Lag;

constexpr double kPi = 3.14159265358979323846;

// G(jw) of the chain K/(1 + s)^3 at w, written out.
std::complex<double> ThirdOrderLag(double K, double w) {
  const std::complex<double> s(0, w);
  return K / ((1.0 + s) * (1.0 + s) * (1.0 + s));
}

// The describing function of a saturation of slope a/b and level a, written out.
double SaturationGain(double a, double b, double A) {
  if (A <= b) return a / b;
  const double r = b / A;
  return 2 * a / (kPi * b) * (std::asin(r) + r * std::sqrt(1 - r * r));
}

class HarmonicTest : public ::testing::Test {
 protected:
  Workbench& Bench() { return bench_; }
  Scheme& Drawing() { return bench_.scheme(); }
  void Run() { RunHarmonicLinearization(bench_.analysis()); }
  // The linear part around the nonlinear block.
  void Compose(const BlockObject& nonlinear, Polynomial& n, Polynomial& d) {
    ASSERT_TRUE(bench_.RunCommand());
    const auto error = ComposeAroundBlock(bench_.scheme(), nonlinear.Number, n, d);
    ASSERT_FALSE(error) << *error;
  }

  testing::ProgramFolder folder_;
  ScriptedHost host_{folder_.path()};
  Workbench bench_{host_};
};

TEST(RealRootsTest, RootsOfPolynomialsWithKnownRoots) {
  const struct {
    std::vector<Extended> c;
    std::vector<double> roots;
  } cases[] = {
      {{-2, 1}, {2}},
      {{2, -3, 1}, {1, 2}},
      {{1, 0, 1}, {}},
      {{-6, 11, -6, 1}, {1, 2, 3}},
      {{0, -1, 0, 1}, {-1, 0, 1}},
      {{24, -50, 35, -10, 1}, {1, 2, 3, 4}},
      // Wide apart: 1e-3 (x - r) (x - 1001 + r).
      {{1e-6, -1.001, 1e-3}, {9.99000999998e-7, 1001 - 9.99000999998e-7}},
      {{5}, {}},
      {{3, 1, 0, 0}, {-3}},  // zero leading coefficients
  };
  for (const auto& c : cases) {
    const auto roots = RealRoots(c.c);
    ASSERT_EQ(roots.size(), c.roots.size());
    for (size_t i = 0; i < roots.size(); ++i)
      EXPECT_NEAR(double(roots[i]), c.roots[i], 1e-9 * std::max(1.0, std::fabs(c.roots[i])));
  }
}

TEST(RealRootsTest, AnIdenticallyZeroCrossoverHasNoFrequencies) {
  // W = 2 (constant): Im(N conj D) = 0 for every w.
  EXPECT_TRUE(CrossoverFrequencies(P({2}), P({1})).empty());
  EXPECT_TRUE(PolynomialInSquares(P({0, 0, 0})).empty());
  // (1 + s)^3: one crossover at sqrt(3).
  const auto w = CrossoverFrequencies(P({1}), P({1, 3, 3, 1}));
  ASSERT_EQ(1u, w.size());
  EXPECT_NEAR(std::sqrt(3.0), double(w[0]), 1e-12);
}

// Ideal relay (levels +b, -b) or saturation (level a, slope a/b) in a loop of K/(1 + s)^3: the
// frequency is where G has the phase -pi, sqrt(3); the amplitude makes q(A) |G(jw)| = 1.
TEST_F(HarmonicTest, RelayAndSaturationInAThirdOrderLoop) {
  const struct {
    int code;
    std::vector<Extended> parameters;
    double K;
  } cases[] = {
      {66, {0, 1, -1}, 2},
      {66, {0, 2.5, -2.5}, 8},
      {67, {1, 1, -1, -1}, 16},
      {67, {2, 0.5, -2, -0.5}, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + ", K " + std::to_string(c.K));
    Bench().NewScheme();
    const auto loop =
        DrawNonlinearLoop(Drawing(), c.code, c.parameters, {Lag(c.K, 1), Lag(1, 1), Lag(1, 1)});
    Polynomial n, d;
    Compose(*loop.nonlinear, n, d);
    const HarmonicSolution solution = SolveHarmonicBalance(n, d, *loop.nonlinear);
    ASSERT_TRUE(solution.error.empty()) << solution.error;
    const double w = double(solution.frequency), A = double(solution.amplitude);
    EXPECT_NEAR(std::arg(ThirdOrderLag(c.K, w)), -kPi, 1e-9);
    const double gain = std::abs(ThirdOrderLag(c.K, w));
    if (c.code == 66)
      EXPECT_NEAR(4 * double(c.parameters[1]) / (kPi * A), 1 / gain, 1e-9);
    else
      EXPECT_NEAR(SaturationGain(double(c.parameters[0]), double(c.parameters[1]), A), 1 / gain,
                  1e-4);
    // The command says the same in its box.
    Run();
    EXPECT_EQ(HarmonicResultText(solution.frequency, solution.amplitude),
              host_.Transcript().back().substr(8));
  }
}

TEST_F(HarmonicTest, AnIntegratorInTheLoopBalancesThroughTheRealParts) {
  // G = 1 / (s (1 + s)(1 + 0.5 s)): V_N = 0 and V_D = 0 at the crossover sqrt(2), where
  // |G| = 1/3 (the ratio of the imaginary parts is 0/0 there).
  const auto loop =
      DrawNonlinearLoop(Drawing(), 66, {0, 1, -1}, {Integrator(1), Lag(1, 1), Lag(1, 0.5L)});
  Polynomial n, d;
  Compose(*loop.nonlinear, n, d);
  const HarmonicSolution solution = SolveHarmonicBalance(n, d, *loop.nonlinear);
  ASSERT_TRUE(solution.error.empty()) << solution.error;
  EXPECT_NEAR(std::sqrt(2.0), double(solution.frequency), 1e-9);
  EXPECT_NEAR(4 / kPi / 3, double(solution.amplitude), 1e-9);
}

TEST_F(HarmonicTest, TheCommandRefusesWhatItCannotSolve) {
  const struct {
    const char* what;
    int code;
    std::vector<BlockSpec> links;
    bool closed;
    std::string error;
  } cases[] = {
      {"first order: no crossover", 66, {Lag(1, 1)}, true, kCannotSolve},
      {"a constant linear part: W real at every frequency", 66, {{30, {2}}}, true, kCannotSolve},
      {"an unstable linear part", 67, {Lag(1, -1), Lag(1, 1), Lag(1, 1)}, true, kNotStable},
      {"no loop",
       66,
       {Lag(1, 1), Lag(1, 1), Lag(1, 1)},
       false,
       "Block 3 is not in a loop: its output does not come back to its input"},
      {"no nonlinear block",
       71,
       {Lag(1, 1), Lag(1, 1), Lag(1, 1)},
       true,
       std::string(kHarmonicImpossible) + "\n"},
      {"a second nonlinear block in the loop",
       66,
       {Lag(1, 1), {45, {}}, Lag(1, 1)},
       true,
       "Nedopustimyi block : 5\nBlock 5 is not a linear link: the loop of block 3 may hold no "
       "other nonlinear block"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bench().NewScheme();
    DrawNonlinearLoop(Drawing(), c.code, {}, c.links, c.closed);
    const size_t before = host_.Lines("error: ").size();
    Run();
    const auto errors = host_.Lines("error: ");
    ASSERT_EQ(before + 1, errors.size());
    EXPECT_EQ(0u, errors.back().find("error: " + c.error)) << errors.back();
  }
}

TEST_F(HarmonicTest, AnAsymmetricRelayIsToldAndHasNoAmplitude) {
  DrawNonlinearLoop(Drawing(), 66, {0.5L, 1, -1}, {Lag(2, 1), Lag(1, 1), Lag(1, 1)});
  Run();
  EXPECT_EQ((std::vector<std::string>{"error: " + std::string(kAsymmetricRelayMessage)}),
            host_.Lines("error: "));
  EXPECT_EQ("notice: " + HarmonicResultText(std::sqrt(3.0L), 0), host_.Transcript().back());
}

// The study over the gain K of the first link: A(K) = (4/pi) K/8 with the relay, at sqrt(3).
class HarmonicStudyTest : public HarmonicTest {
 protected:
  void SetUp() override {
    loop_ = DrawNonlinearLoop(Drawing(), 66, {0, 1, -1}, {Lag(2, 1), Lag(1, 1), Lag(1, 1)});
    loop_.links[0]->Parameters()[0].mark = 1;
  }
  testing::NonlinearLoop loop_;
};

TEST_F(HarmonicStudyTest, FrequencyAndAmplitudeOverTheMarkedParameter) {
  host_.QueueAnswer({"1", "3", "0.5"});
  Run();
  EXPECT_EQ(1, host_.PromptCount());
  const HarmonicStudy& study = Bench().analysis().state().harmonicStudy;
  ASSERT_EQ(5u, study.values.size());
  EXPECT_EQ("K4", study.parameter);
  for (size_t i = 0; i < 5; ++i) {
    const double K = 1 + 0.5 * i;
    EXPECT_DOUBLE_EQ(K, double(study.values[i]));
    EXPECT_NEAR(std::sqrt(3.0), double(study.frequencies[i]), 1e-9);
    EXPECT_NEAR(4 / kPi * K / 8, double(study.amplitudes[i]), 1e-9);
  }
  // The scheme keeps its own gain.
  EXPECT_EQ(2, loop_.links[0]->Parameters()[0].value.ToDouble());
  // The Harmonic list names the parameter; its items plot the study.
  ScriptedMethodsWindow& window = host_.Methods();
  EXPECT_EQ(MethodList::Harmonic, window.ListShown());
  EXPECT_EQ((std::vector<std::string>{"W( K4 )", " A( K4 )"}),
            window.ListCaptions(MethodList::Harmonic));
  ASSERT_EQ(5u, window.Results().size());
  for (int row = 0; row < 2; ++row)
    Bench().analysis().ChooseMethod(MethodItems(MethodList::Harmonic)[row]);
  ASSERT_EQ(2u, host_.Graphs().size());
  EXPECT_EQ(11, host_.Graphs()[0].plotKind);
  EXPECT_EQ("Frecuency", host_.Graphs()[0].curves[0].caption);
  EXPECT_EQ("Amlitude", host_.Graphs()[1].curves[0].caption);
  EXPECT_NEAR(4 / kPi * 3 / 8, host_.Graphs()[1].curves[0].y.back(), 1e-9);
  EXPECT_DOUBLE_EQ(3, host_.Graphs()[1].curves[0].x.back());
}

TEST_F(HarmonicStudyTest, ARangeThatMakesNoStudyIsAskedAgain) {
  host_.QueueAnswer({"1", "3", "0"});
  host_.QueueAnswer({"1", "3", "-1"});
  host_.QueueAnswer({"1", "2", "0.5"});
  Run();
  EXPECT_EQ((std::vector<std::string>{"error: The step must not be 0",
                                      "error: The step leads away from the end of the range"}),
            host_.Lines("error: "));
  EXPECT_EQ(3u, Bench().analysis().state().harmonicStudy.values.size());
}

TEST_F(HarmonicStudyTest, AStudyEndsAtAnUnstableLinearPartAndOnEscape) {
  // The lag's time constant through 0 makes the linear part unstable.
  loop_.links[0]->Parameters()[0].mark = 0;
  loop_.links[1]->Parameters()[1].mark = 1;
  host_.QueueAnswer({"1", "-1", "-0.5"});
  Run();
  EXPECT_EQ((std::vector<std::string>{"error:  System not stabil ",
                                      "error: I am can't solve this problem"}),
            host_.Lines("error: "));
  EXPECT_EQ(3u, Bench().analysis().state().harmonicStudy.values.size());  // 1, 0.5, 0

  host_.escapeAfterChecks = 1;
  host_.QueueAnswer({"1", "3", "0.5"});
  Run();
  EXPECT_EQ(2u, Bench().analysis().state().harmonicStudy.values.size());
}

TEST_F(HarmonicStudyTest, MoreThanOneMarkedParameterOfOneBlockIsRefused) {
  loop_.links[0]->Parameters()[1].mark = 1;
  Run();
  EXPECT_EQ((std::vector<std::string>{"notice:  Too many variable parameters "}),
            host_.Lines("notice: "));
  EXPECT_EQ(0, host_.PromptCount());
}

// The typed study takes its range from the options: whatever a dialog would answer (here a
// reordered one, step first) is never asked, and the result is the range's.
TEST_F(HarmonicStudyTest, TheTypedStudyAsksNothingWhateverADialogWouldAnswer) {
  host_.QueueAnswer({"0.5", "3", "1"});
  ASSERT_TRUE(Bench().RunCommand());
  HarmonicOptions options;
  options.range = HarmonicStudyRange{"", 1, 3, 0.5};
  long calls = 0;
  options.progress = [&](long, long count) {
    EXPECT_EQ(4, count);
    return ++calls < 5;
  };
  ParameterRegistry registry;
  const HarmonicReport report = HarmonicLinearization(Drawing(), registry, options);
  EXPECT_EQ(0, host_.PromptCount());
  EXPECT_TRUE(host_.Transcript().empty());
  ASSERT_TRUE(report.isStudy);
  ASSERT_EQ(5u, report.study.values.size());
  EXPECT_EQ(5, calls);
  EXPECT_NEAR(4 / kPi * 3 / 8, double(report.study.amplitudes.back()), 1e-9);
  EXPECT_EQ(5u, report.table.size());
  // Solved once whatever is marked, and a bad range is refused, not asked again.
  options.once = true;
  const HarmonicReport once = HarmonicLinearization(Drawing(), registry, options);
  ASSERT_TRUE(once.solved);
  EXPECT_NEAR(4 / kPi * 2 / 8, double(once.solution.amplitude), 1e-9);
  options.once = false;
  options.range = HarmonicStudyRange{"", 1, 3, 0};
  const HarmonicReport refused = HarmonicLinearization(Drawing(), registry, options);
  EXPECT_TRUE(refused.refused);
  EXPECT_EQ((std::vector<std::string>{"The step must not be 0"}), refused.errors);
  EXPECT_EQ(2, loop_.links[0]->Parameters()[0].value.ToDouble());
}

}  // namespace
}  // namespace veltan
