// The optimization of marked parameters on drawn loops: against brute-force grids of the same
// criterion, the analytic criteria against their formulas, the failures of the search, the
// window's behaviour, and "Optim Max A(w)".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "blocks/RecordingBlocks.h"
#include "optimization/ErrorLoop.h"
#include "optimization/IntegralCriteria.h"
#include "optimization/OptimizationSession.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

using testing::DrawErrorLoop;
using testing::kErrorLoopCriterionBlock;
using testing::kErrorLoopProbe;
using testing::TempFolderTest;

// The gain k of the integrator (block 3) in K / (s (s + 1)), or with a further lag
// 1 / (0.5 s + 1) (block 6) in the third-order loop.
const std::vector<BlockSpec> kSecondOrder = {{27, {1}}, {22, {1, 1}}};
const std::vector<BlockSpec> kThirdOrder = {{27, {1}}, {22, {1, 1}}, {22, {1, 0.5}}};
// Effort-weighted error: integral of e^2 + 0.1 (k e)^2. For the second-order loop it is
// (1 + 0.1 k^2) (1/2 + 1/(2k)), smallest where k^3 + 0.5 k^2 = 5, at k = 1.5585.
constexpr const char* kEffortWeighted = "e^2+0.1*(a*e)^2";

class OptimizationTest : public TempFolderTest {
 protected:
  void Draw(const std::vector<BlockSpec>& links, Extended gain = 1) {
    host_ = std::make_unique<ScriptedHost>(Path("").string());
    bench_ = std::make_unique<Workbench>(*host_);
    DrawErrorLoop(bench_->scheme(), links);
    Gain().value = gain;
    Gain().mark = 1;
    ASSERT_TRUE(bench_->RunCommand());
  }
  ParameterRecord& Gain() { return bench_->scheme().Block(3)->Parameters()[0]; }
  OptimizationSession& Session() { return bench_->optimization(); }
  Extended CriterionOutput() { return bench_->scheme().Block(kErrorLoopCriterionBlock)->Output; }
  // The criterion at gain k by a plain Solve, as the optimization block integrates it.
  Extended Solved(Extended k, const char* step = "0.01", const char* time = "20") {
    Gain().value = k;
    host_->QueueAnswer({step, time});
    bench_->SolveCommand();
    return CriterionOutput();
  }
  void Choose(int criterion, int method, const std::string& formula = "a^2") {
    Session().ChooseCriterion(criterion);
    Session().ChooseMethod(method);
    Session().EditFormula(formula);
  }
  int Count(const std::string& prefix, const std::string& text) {
    int n = 0;
    for (const auto& line : host_->Lines(prefix)) n += line == prefix + text;
    return n;
  }

  std::unique_ptr<ScriptedHost> host_;
  std::unique_ptr<Workbench> bench_;
};

const char* const kMethodNames[] = {"Poisk 2",      "Poisk 4",  "Nelder-Mead",
                                    "Hooke-Jeeves", "Gradient", "Coordinate Down"};

TEST_F(OptimizationTest, GainOfASecondOrderLoopAgainstABruteForceGrid) {
  Draw(kSecondOrder);
  Choose(kUserCriterion, 0, kEffortWeighted);
  // The same criterion, integrated by plain runs over a grid of gains.
  Extended gridGain = 0, gridValue = kPenalty;
  for (int i = 50; i <= 300; ++i) {
    const Extended value = Solved(i / 100.0L);
    if (value < gridValue) gridValue = value, gridGain = i / 100.0L;
  }
  EXPECT_NEAR(1.5585, double(gridGain), 0.03);  // the integral's own minimum
  for (int method = 0; method < kWindowMethods; ++method) {
    Gain().value = 1;
    Session().ChooseMethod(method);
    host_->QueueAnswer({"0"});           // Limitation
    host_->QueueAnswer({"0.01", "20"});  // Step(s), Time(s)
    const OptimizationOutcome& outcome = Session().Optimize();
    ASSERT_TRUE(outcome.searched) << kMethodNames[method];
    EXPECT_NEAR(double(gridGain), double(outcome.best[0]), 0.011) << kMethodNames[method];
    // No worse than the grid, within what the method's stopping rule leaves.
    EXPECT_LE(outcome.bestValue, gridValue * (1 + 1e-6)) << kMethodNames[method];
    // The parameter holds the best point, and the criterion block its run's value.
    EXPECT_EQ(Real48(outcome.best[0]).ToDouble(), Gain().value.ToDouble());
    EXPECT_NEAR(double(outcome.bestValue), double(CriterionOutput()), 1e-12);
    EXPECT_EQ(0, outcome.failedTrials) << kMethodNames[method];
  }
  EXPECT_EQ(kWindowMethods, Count("notice: ", " Optimization is finished "));
  EXPECT_TRUE(host_->Lines("error: ").empty());
}

// The typed search takes every answer from its options: with the dialogs' answers queued in
// another order (time before step, Limitation last), it asks nothing and ends where the search
// answered through the dialogs ends.
TEST_F(OptimizationTest, ATypedSearchAsksNothingAndMatchesTheAnsweredOne) {
  Draw(kSecondOrder);
  Choose(kUserCriterion, 3, kEffortWeighted);
  host_->QueueAnswer({"0"});
  host_->QueueAnswer({"0.01", "20"});
  const OptimizationOutcome asked = Session().Optimize();
  ASSERT_TRUE(asked.searched);

  Gain().value = 1;
  const int prompts = host_->PromptCount();
  host_->QueueAnswer({"20", "0.01"});
  host_->QueueAnswer({"0.5"});
  OptimizationOptions options;
  options.criterion = kUserCriterion;
  options.method = 3;
  options.formula = kEffortWeighted;
  options.step = Real48(0.01);
  options.time = Real48(20);
  const OptimizationOutcome& typed = Session().Optimize(options);
  EXPECT_EQ(prompts, host_->PromptCount());
  ASSERT_TRUE(typed.searched);
  EXPECT_EQ(kUserCriterion, typed.criterion);
  EXPECT_EQ(SearchMethod::HookeJeeves, typed.method);
  EXPECT_EQ(asked.evaluations, typed.evaluations);
  EXPECT_EQ(asked.bestValue, typed.bestValue);
  EXPECT_EQ(asked.best, typed.best);
  EXPECT_NEAR(1.5585, double(typed.best[0]), 0.03);

  // A run the step and time cannot make is refused, not asked again.
  options.time = Real48(0);
  Session().Optimize(options);
  EXPECT_EQ(prompts, host_->PromptCount());
  EXPECT_FALSE(Session().LastOutcome().searched);
  EXPECT_EQ(1u, host_->Lines("error: Step(s) and Time(s) must be positive").size());
}

// Integral(e^2) from the error's transfer function of the third-order loop: E(s) =
// (0.5 s^2 + 1.5 s + 1) / (0.5 s^3 + 1.5 s^2 + s + k); the optimum against a grid of the same
// integral, and the integral against a simulation of the loop.
TEST_F(OptimizationTest, AnalyticIntegralOfTheErrorAgainstItsGridAndASimulation) {
  Draw(kThirdOrder);
  Choose(kIntegralE2, 3);
  EXPECT_EQ(SearchMethod::Poisk2, Session().MethodToRun());
  auto integral = [](Extended k) {
    return *IntegralSquare(Polynomial::FromCoefficients({1, 1.5, 0.5}),
                           Polynomial::FromCoefficients({k, 1, 1.5, 0.5}));
  };
  Extended gridGain = 0, gridValue = kPenalty;
  for (int i = 1; i <= 290; ++i)
    if (const Extended v = integral(i / 100.0L); v < gridValue)
      gridValue = v, gridGain = i / 100.0L;
  host_->QueueAnswer({"1"});  // Entry: the step
  const OptimizationOutcome& outcome = Session().Optimize();
  ASSERT_TRUE(outcome.searched);
  EXPECT_NEAR(double(gridGain), double(outcome.best[0]), 0.011);
  EXPECT_LE(outcome.bestValue, gridValue + 1e-12);
  // The same integral by simulation, at the gain found.
  Session().ChooseCriterion(kIntegralX2);
  const Extended simulated = Solved(outcome.best[0], "0.001", "60");
  EXPECT_NEAR(double(outcome.bestValue), double(simulated), 2e-3 * double(simulated));
}

TEST_F(OptimizationTest, TheSearchEndsCleanlyOnEveryFailure) {
  struct Case {
    const char* what;
    std::vector<BlockSpec> loop;
    Extended gain;
    int criterion;
    std::string formula;
    std::vector<std::vector<std::string>> answers;
    const char* error;   // the error shown, or ""
    const char* notice;  // a notice shown, or ""
    bool searched;
  };
  const Case cases[] = {
      {"a static error",
       {{22, {1, 1}}},
       1,
       kIntegralE2,
       "",
       {{"1"}},
       " Ошибка не стремится к нулю ",
       " Optimization is finished ",
       true},
      {"an astatism of order 1",
       kSecondOrder,
       1,
       kIntegralE2Derivative,
       "",
       {{"1"}, {"1"}},
       "only for astatizm n >=2 ",
       " Optimization is finished ",
       true},
      {"a formula that does not parse",
       kSecondOrder,
       1,
       kUserCriterion,
       "e^2+x",
       {},
       "User Criterion: Unexpected token \"x\" found at position 4.",
       "",
       false},
      {"a criterion never above Limitation",
       kSecondOrder,
       1,
       kIntegralX2,
       "",
       {{"1e6"}, {"0.01", "10"}},
       "",
       "No trial gave a criterion: the parameters keep their values",
       true},
      {"unstable trials only",
       kThirdOrder,
       30,
       kIntegralX2,
       "",
       {{"0"}, {"0.01", "50"}},
       "",
       "No trial gave a criterion: the parameters keep their values",
       true},
      {"a negative start",
       kSecondOrder,
       -1,
       kMaximum,
       "",
       {},
       "The parameter k3 starts below 0 (-1): a parameter to optimize must start at 0 or above",
       "",
       false},
  };
  for (const Case& c : cases) {
    Draw(c.loop, c.gain);
    Choose(c.criterion, 3, c.formula.empty() ? "a^2" : c.formula);
    for (const auto& answer : c.answers) host_->QueueAnswer(answer);
    const OptimizationOutcome& outcome = Session().Optimize();
    EXPECT_EQ(c.searched, outcome.searched) << c.what;
    if (*c.error) {
      EXPECT_EQ(1, Count("error: ", c.error)) << c.what;
    }
    if (*c.notice) {
      EXPECT_EQ(1, Count("notice: ", c.notice)) << c.what;
    }
    // The parameters are where they started: no trial gave anything better.
    EXPECT_EQ(double(c.gain), Gain().value.ToDouble()) << c.what;
  }
}

TEST_F(OptimizationTest, FailedTrialsAreCountedAndShownOnceByTheirReason) {
  // From k = 5, beyond the stability limit k = 3 of the third-order loop but growing slowly
  // enough to stay within the run's bounds for 150 s, the first step up (k = 6.67) grows past
  // them; the search turns down into the stable range.
  Draw(kThirdOrder, 5);
  Choose(kIntegralX2, 3);
  host_->QueueAnswer({"0"});
  host_->QueueAnswer({"0.01", "150"});
  const OptimizationOutcome& outcome = Session().Optimize();
  ASSERT_TRUE(outcome.searched);
  EXPECT_LT(outcome.best[0], 3);
  ASSERT_FALSE(outcome.failures.empty());
  EXPECT_EQ("Process is not stable", outcome.failures[0].first);
  const auto notices = host_->Lines("notice: ");
  int summaries = 0;
  for (const auto& line : notices)
    summaries += line.find(" trials failed: Process is not stable (") != std::string::npos;
  EXPECT_EQ(1, summaries);
  EXPECT_TRUE(host_->Lines("error: ").empty());  // no box per trial
}

// A user criterion that is not a number (everywhere, or wherever the error is not 0) on a stable
// loop: the formula is named as the cause, not the loop's stability.
TEST_F(OptimizationTest, ACriterionThatIsNotANumberIsNamedAsTheCause) {
  for (const char* formula : {"1/0", "sqrt(-1)+e^2", "e^2/(e-e)"}) {
    SCOPED_TRACE(formula);
    Draw(kSecondOrder);
    Choose(kUserCriterion, 3, formula);
    host_->QueueAnswer({"0"});
    host_->QueueAnswer({"0.01", "10"});
    const OptimizationOutcome& outcome = Session().Optimize();
    ASSERT_TRUE(outcome.searched);
    ASSERT_EQ(1u, outcome.failures.size());
    EXPECT_EQ("the criterion's value is not a finite number", outcome.failures[0].first);
    EXPECT_EQ(outcome.evaluations, outcome.failedTrials);
    EXPECT_EQ(1, Count("notice: ", std::to_string(outcome.evaluations) + " of " +
                                       std::to_string(outcome.evaluations) +
                                       " trials failed: the criterion's value is not a finite "
                                       "number (" +
                                       std::to_string(outcome.evaluations) + ")"));
  }
}

// A PI loop, gain k (block 3) and PI (1 + T s)/s (block 6) before the plant
// 1/((s + 1)(2s + 1)(0.5s + 1)), Integral(x^2) over 20 s: every method ends within 0.1 % of the
// criterion's least value, or says that its budget ended the search. The least value, 1.2372969,
// at k = 0.5203, T = 7.287, is where Poisk 4, Hooke-Jeeves and the coordinate descent meet to
// eight digits from several starts.
TEST_F(OptimizationTest, EveryMethodEndsAtTheOptimumOfAPiLoopOrSaysItsBudgetEnded) {
  constexpr double kLeast = 1.2372969;
  for (int method = 0; method < 6; ++method) {
    SCOPED_TRACE(kMethodNames[method]);
    Draw({{30, {0.3L}}, {25, {2}}, {22, {1, 1}}, {22, {1, 2}}, {22, {1, 0.5L}}}, 0.3L);
    bench_->scheme().Block(6)->Parameters()[0].mark = 1;
    Choose(kIntegralX2, method);
    host_->QueueAnswer({"0"});
    host_->QueueAnswer({"0.01", "20"});
    const OptimizationOutcome& outcome = Session().Optimize();
    ASSERT_TRUE(outcome.searched);
    ASSERT_EQ(2u, outcome.best.size());
    const bool budget =
        Count("notice: ", "The search used its whole budget of " +
                              std::to_string(outcome.evaluations) + " evaluations") == 1;
    EXPECT_TRUE(outcome.bestValue <= kLeast * 1.001 || budget)
        << double(outcome.bestValue) << " after " << outcome.evaluations;
    // The gradient follows the valley to the optimum well within its budget.
    if (method == 4) {
      EXPECT_FALSE(budget);
      EXPECT_NEAR(kLeast, double(outcome.bestValue), 1e-6);
    }
  }
}

TEST_F(OptimizationTest, NothingToOptimize) {
  Draw(kSecondOrder);
  Gain().mark = 0;
  Choose(kIntegralX2, 0);
  const int prompts = host_->PromptCount();
  EXPECT_FALSE(Session().Optimize().searched);
  EXPECT_EQ(1, Count("error: ", " Какой параметр? "));
  EXPECT_EQ(prompts, host_->PromptCount());
}

TEST_F(OptimizationTest, EscapeStopsTheSearchAfterTheEvaluationInProgress) {
  Draw(kSecondOrder);
  Choose(kUserCriterion, 3, kEffortWeighted);
  host_->escapeAfterChecks = 4;
  host_->QueueAnswer({"0"});
  host_->QueueAnswer({"0.01", "20"});
  const OptimizationOutcome& outcome = Session().Optimize();
  EXPECT_EQ(SearchEnd::Stopped, outcome.end);
  EXPECT_EQ(5, outcome.evaluations);
  EXPECT_EQ(1, Count("status: ", "The search was stopped after 5 evaluations"));
  EXPECT_EQ(Real48(outcome.best[0]).ToDouble(), Gain().value.ToDouble());
}

TEST_F(OptimizationTest, TheSchemeKeepsTheValuesOnlyWhenTheyAreAccepted) {
  for (const bool accept : {false, true}) {
    Draw(kSecondOrder);
    Choose(kUserCriterion, 3, kEffortWeighted);
    Extended seen = -1;
    Session().acceptValues = [&](const OptimizationOutcome&) {
      seen = Gain().value;
      return accept;
    };
    host_->QueueAnswer({"0"});
    host_->QueueAnswer({"0.01", "20"});
    const OptimizationOutcome& outcome = Session().Optimize();
    EXPECT_EQ(1, seen);  // asked with the values from before the search
    EXPECT_EQ(accept, outcome.accepted);
    EXPECT_EQ(accept ? Real48(outcome.best[0]).ToDouble() : 1.0, Gain().value.ToDouble());
  }
}

// A plain run integrates the chosen criterion, the user's formula over the marked parameters
// included: e^2 gives what Integral(x^2) gives.
TEST_F(OptimizationTest, APlainRunIntegratesTheChosenCriterion) {
  Draw(kSecondOrder, 2);
  Session().ChooseCriterion(kIntegralX2);
  const Extended squares = Solved(2);
  Choose(kUserCriterion, 0, "e^2");
  EXPECT_EQ(squares, Solved(2));
  Choose(kUserCriterion, 0, "a*e^2");
  EXPECT_NEAR(double(2 * squares), double(Solved(2)), 1e-9);
  Choose(kUserCriterion, 0, "e^2+");  // does not parse: nothing is integrated
  EXPECT_EQ(0, Solved(2));
}

TEST_F(OptimizationTest, TheWindowFollowsTheCriterionRule) {
  Draw(kSecondOrder);
  // Six more marked parameters: the grid's letters skip e.
  for (int block : {3, 6})
    for (auto& record : bench_->scheme().Block(block)->Parameters()) record.mark = 1;
  bench_->scheme().Block(1)->Parameters()[0].mark = 1;
  int shown = 0;
  Session().showWindow = [&] { ++shown; };
  Session().ChooseCriterion(kT1max);
  Session().ChooseMethod(2);
  Session().ShowPage(OptimizationSession::kUserPage);
  bench_->OpenBlock(kErrorLoopCriterionBlock);
  EXPECT_EQ(1, shown);
  EXPECT_EQ(kErrorLoopCriterionBlock, Session().CriterionBlock());
  EXPECT_EQ(OptimizationSession::kCriteriaPage, Session().page());
  EXPECT_FALSE(Session().UserPageVisible());
  EXPECT_EQ(2, Session().ShownMethod());
  for (int criterion : {kIntegralE2, kIntegralE2Derivative}) {
    Session().ChooseCriterion(criterion);
    EXPECT_FALSE(Session().MethodsEnabled());
    EXPECT_EQ(-1, Session().ShownMethod());
    Session().ChooseMethod(4);  // a disabled group takes no choice
  }
  Session().ChooseCriterion(kUserCriterion);
  EXPECT_TRUE(Session().MethodsEnabled());
  EXPECT_EQ(2, Session().ShownMethod());  // the choice kept while the group was empty
  EXPECT_TRUE(Session().UserPageVisible());
  const std::vector<std::pair<std::string, std::string>> grid = {
      {"a", "C1"}, {"b", "k3"}, {"c", "Nu3"}, {"d", "K6"}, {"f", "T6"}, {"g", "Nu6"}};
  EXPECT_EQ(grid, Session().Grid());
  EXPECT_EQ("No Error", Session().FormulaStatus());  // "a^2"
  Session().EditFormula("sqrt(e^2+g)*");
  EXPECT_EQ("Unexpected end of expression at position 13", Session().FormulaStatus());
  Session().EditFormula("e^2+h");  // h: a seventh parameter that is not there
  EXPECT_EQ("Unexpected token \"h\" found at position 4.", Session().FormulaStatus());
  Session().EditFormula("max(e, g) + _pi");
  EXPECT_EQ("No Error", Session().FormulaStatus());
  Session().ChooseCriterion(kMaximum);
  EXPECT_FALSE(Session().UserPageVisible());
}

TEST_F(OptimizationTest, TheCriterionPopUpCodes) {
  EXPECT_EQ(kIntegralE2, CriterionForCode(40));
  EXPECT_EQ(kIntegralE2Derivative, CriterionForCode(41));
  EXPECT_EQ(kMaximum, CriterionForCode(42));
  EXPECT_EQ(kT1max, CriterionForCode(44));
  EXPECT_EQ(kIntegralX2, CriterionForCode(45));
  EXPECT_FALSE(CriterionForCode(43));
}

// Optim Max A(w) on the error of the third-order loop: the largest |E(jw)| over 0..5 falls with
// the gain; the search takes at most three marked parameters and ends with A(w) plotted.
TEST_F(OptimizationTest, OptimMaxAwSearchesTheLargestAmplitude) {
  Draw(kThirdOrder, 2);
  for (auto& record : bench_->scheme().Block(6)->Parameters()) record.mark = 1;  // K, T, Nu
  for (auto& record : bench_->scheme().Block(6)->Parameters()) record.value = 1;
  Session().ChooseCriterion(kMaximum);
  Session().ChooseMethod(2);
  host_->QueueAnswer({"1"});               // Entry
  host_->QueueAnswer({"0", "5", "0.01"});  // the frequency range
  bench_->AnalysisCommand(AnalysisMode::OptMaxAw);
  const OptimizationOutcome& outcome = Session().LastOutcome();
  ASSERT_TRUE(outcome.searched);
  EXPECT_EQ(SearchMethod::NelderMead, outcome.method);
  EXPECT_EQ((std::vector<std::string>{"k3", "K6", "T6"}), outcome.names);
  EXPECT_EQ(1, Count("notice: ", "4 parameters are marked: the first 3 take part"));
  EXPECT_LT(outcome.bestValue, outcome.history.front().second);
  ASSERT_FALSE(host_->Graphs().empty());
  EXPECT_EQ(5, host_->Graphs().back().plotKind);
  EXPECT_EQ(1, Count("notice: ", " Optimization is finished "));
  // The value found is max |E(jw)| of the loop as the parameters now stand.
  const Extended k = Gain().value, K = bench_->scheme().Block(6)->Parameters()[0].value,
                 T = bench_->scheme().Block(6)->Parameters()[1].value;
  // E = s (s + 1) (T s + 1) / (s (s + 1) (T s + 1) + k K).
  const Polynomial n = Polynomial::FromCoefficients({0, 1, 1 + T, T});
  const Polynomial d = Polynomial::FromCoefficients({k * K, 1, 1 + T, T});
  const auto expected = MaximumAmplitude(n, d, FrequencyGrid(FrequencyRange{}));
  ASSERT_TRUE(expected.has_value());
  EXPECT_NEAR(double(*expected), double(outcome.bestValue), 1e-5);
  // The grid criterion's own comparison: no gain on a grid with the others as found does better.
  for (int i = 1; i <= 300; ++i) {
    const Polynomial di = Polynomial::FromCoefficients({i / 100.0L * K, 1, 1 + T, T});
    if (const auto a = MaximumAmplitude(n, di, FrequencyGrid(FrequencyRange{}))) {
      EXPECT_GE(*a, outcome.bestValue - 1e-3) << "k = " << i / 100.0;
    }
  }
}

TEST_F(OptimizationTest, OptimMaxAwWithoutMarkedParameters) {
  Draw(kSecondOrder);
  Gain().mark = 0;
  host_->QueueAnswer({"1"});
  host_->QueueAnswer({"0", "5", "0.01"});
  bench_->AnalysisCommand(AnalysisMode::OptMaxAw);
  EXPECT_EQ(1, Count("error: ", " Какой параметр? "));
  EXPECT_FALSE(Session().LastOutcome().searched);
}

}  // namespace
}  // namespace veltan
