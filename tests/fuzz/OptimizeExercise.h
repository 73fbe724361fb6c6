// What the optimization does with hostile choices, from one structured input:
//   - a search method on an objective made from the input (a weighted sum of powers of the
//     distances to a centre, with penalties, NaN and a stop request where the input puts them);
//   - the user criterion's formula parsed over some letters and evaluated;
//   - the "&Optimize" command on a feedback loop whose links, values and marks come from the
//     input, with a criterion, a method, a formula, Limitation, tau and a run of at most 40
//     steps, and a budget of evaluations, so one input takes milliseconds;
//   - "Optim Max A(w)" on the same loop over a short frequency range.
// Shared by the libFuzzer target and the corpus replay test. Any exception escapes to the
// caller; a broken invariant is returned as a failure text.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "methods/AnalysisSession.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSchemes.h"
#include "optimization/CriterionFormula.h"
#include "optimization/OptimizationSession.h"
#include "optimization/SearchMethods.h"
#include "platform/Folders.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"

namespace veltan::fuzzing {

// Evaluations one search on the scheme may take, and checks of Esc before it is pressed.
inline constexpr int kFuzzSearchBudget = 40;
inline constexpr int kFuzzEscapeChecks = 4000;
// The most steps of one run of the simulated criteria.
inline constexpr int kFuzzRunSteps = 40;

struct OptimizeOutcome {
  int evaluations = 0;    // evaluations of the scheme's criteria
  bool searched = false;  // a search ran on the scheme
  std::string failure;
};

namespace detail {

// F(x) = sum w_i |x_i - c_i|^p_i + offset, with the penalty, NaN, infinity or a stop request at
// chosen evaluations.
class FuzzObjective final : public Objective {
 public:
  explicit FuzzObjective(FuzzInput& in) {
    for (int i = 0; i < kMaxSearchVariables; ++i) {
      centre_[i] = in.Real();
      weight_[i] = in.Real();
      power_[i] = in.Int(0, 4);
    }
    offset_ = in.Real();
    oddEvery_ = in.Int(0, 16);
    oddKind_ = in.Int(0, 3);
    stopAt_ = in.Int(0, 200);
  }
  Extended Evaluate(std::span<const Extended> x) override {
    ++evaluations;
    points.emplace_back(x.begin(), x.end());
    if (oddEvery_ && evaluations % oddEvery_ == 0) {
      constexpr Extended kOdd[] = {kPenalty, std::numeric_limits<Extended>::quiet_NaN(),
                                   std::numeric_limits<Extended>::infinity(), -kPenalty};
      return kOdd[oddKind_];
    }
    Extended f = offset_;
    for (size_t i = 0; i < x.size(); ++i)
      f += weight_[i] * std::pow(std::fabs(x[i] - centre_[i]), static_cast<Extended>(power_[i]));
    return f;
  }
  bool StopRequested() override { return stopAt_ && evaluations >= stopAt_; }
  void Improved(int count, Extended value, std::span<const Extended>) override {
    improvements.push_back(value);
    improvedAt.push_back(count);
  }

  int evaluations = 0;
  std::vector<std::vector<Extended>> points;
  std::vector<Extended> improvements;
  std::vector<int> improvedAt;

 private:
  std::array<Extended, kMaxSearchVariables> centre_{}, weight_{};
  std::array<int, kMaxSearchVariables> power_{};
  Extended offset_ = 0;
  int oddEvery_ = 0, oddKind_ = 0, stopAt_ = 0;
};

inline std::string ExerciseSearch(FuzzInput& in) {
  const auto method = static_cast<SearchMethod>(in.Int(0, 5));
  const int n = in.Int(1, kMaxSearchVariables);
  std::vector<Extended> start(n), steps(n);
  for (int i = 0; i < n; ++i) {
    start[i] = in.Real();
    steps[i] = in.Flag() ? 0 : in.Real();
  }
  const int budget = in.Int(0, 300);
  FuzzObjective objective(in);
  const SearchResult result = Search(method, objective, start, steps, budget);
  const int allowed = budget > 0 ? budget : SearchBudget(method);
  if (result.evaluations != objective.evaluations)
    return "the search counted " + std::to_string(result.evaluations) + " evaluations, F saw " +
           std::to_string(objective.evaluations);
  if (result.evaluations > allowed)
    return "the search took " + std::to_string(result.evaluations) + " evaluations, budget " +
           std::to_string(allowed);
  for (const auto& x : objective.points) {
    if (x.size() != static_cast<size_t>(n)) return "F was given the wrong number of variables";
    for (int i = 0; i < n; ++i)
      if (!(std::fabs(steps[i]) > 0 && std::isfinite(steps[i])) &&
          !(x[i] == start[i] || (std::isnan(x[i]) && std::isnan(start[i]))))
        return "a variable with no start step moved";
  }
  for (size_t i = 1; i < objective.improvements.size(); ++i)
    if (!(objective.improvements[i] < objective.improvements[i - 1]))
      return "an improvement was not better than the one before";
  if (!objective.improvements.empty() && result.bestValue != objective.improvements.back())
    return "the best value is not the last improvement";
  if (objective.improvements.empty() && result.bestValue != kPenalty)
    return "a best value without an improvement";
  if (!(result.bestValue <= kPenalty)) return "the best value is above the penalty";
  return {};
}

inline std::string ExerciseFormula(FuzzInput& in) {
  CriterionFormula formula;
  const int letters = in.Int(0, 11);
  const std::string text = in.Text(40);
  const std::string& status = formula.Parse(text, letters);
  if (formula.Valid() != (status == CriterionFormula::kNoError))
    return "the formula's status does not say whether it parsed";
  for (int i = 0; i < 11; ++i) formula.SetVariable(i - (i == 10), in.Real());
  const Extended value = formula.Value(in.Real());
  if (!formula.Valid() && !std::isnan(value)) return "a formula that did not parse has a value";
  // Parsing again replaces what was parsed before.
  formula.Parse("a^2", 0);
  if (formula.Valid()) return "a letter beyond the variables parsed";
  formula.Parse("e^2", 0);
  formula.SetVariable(0, 7);
  if (!formula.Valid() || formula.Value(3) != 9) return "e^2 at 3 is not 9";
  return {};
}

inline std::string ExerciseSession(FuzzInput& in, OptimizeOutcome& outcome) {
  ScriptedHost host(InstanceTempFolder());
  host.escapeAfterChecks = kFuzzEscapeChecks;
  Workbench bench(host);
  auto scheme = std::make_unique<Scheme>(BlockFamilies());
  const std::vector<LinkSpec> links = ReadLinks(in, kLinearLinks);
  if (!DrawLoop(*scheme, links)) return "the loop could not be drawn";
  bench.AdoptScheme(std::move(scheme));
  if (!bench.RunCommand()) return {};
  OptimizationSession& session = bench.optimization();
  session.evaluationBudget = kFuzzSearchBudget;
  int evaluations = 0;
  session.onImprovement = [&](int count, Extended, std::span<const Extended>) {
    evaluations = count;
  };
  const int criterion = in.Int(0, kMaxAmplitude);
  const int method = in.Int(0, kWindowMethods - 1);
  const std::string formula = in.Text(24);
  const Extended limitation = in.Real(), tau = in.Real(), endTime = in.Real();
  const int steps = in.Int(1, kFuzzRunSteps);
  const bool asked = in.Flag();  // the entry asked by its dialog, or set beforehand
  const Extended w0 = in.Real(), w1 = in.Real();
  const int points = in.Int(1, 60);
  const std::string stepText = FormatParameter(
      std::isfinite(endTime) && std::fabs(endTime) < 1e6 ? endTime / steps : 0.01L);
  if (criterion == kMaxAmplitude) {
    session.ChooseMethod(method);
    host.QueueAnswer({asked ? "1" : ""});
    const Extended step = (w1 - w0) / points;
    host.QueueAnswer({FormatParameter(w0), FormatParameter(w1), FormatParameter(step)});
    // The range as typed: a step that gives more points than asked is replaced.
    if (!(std::isfinite(step) && step != 0 && std::fabs((w1 - w0) / step) <= 60)) return {};
    bench.AnalysisCommand(AnalysisMode::OptMaxAw);
  } else {
    session.ChooseCriterion(criterion);
    session.ChooseMethod(method);
    if (criterion == kUserCriterion) session.EditFormula(formula);
    if (criterion == kIntegralE2Derivative) host.QueueAnswer({FormatParameter(tau)});
    if (SimulatedCriterion(criterion)) {
      host.QueueAnswer({FormatParameter(limitation)});
      host.QueueAnswer({stepText, FormatParameter(endTime)});
      // Runs of more steps than the bound are not tried.
      if (!(std::isfinite(endTime) && endTime > 0 && endTime / steps >= 1e-12 &&
            endTime / (endTime / steps) <= kFuzzRunSteps + 1))
        return {};
    } else if (asked) {
      host.QueueAnswer({"1"});
    } else {
      session.entry = kLoopSource;
    }
    session.Optimize();
  }
  const OptimizationOutcome& result = session.LastOutcome();
  outcome.searched = result.searched;
  outcome.evaluations = result.evaluations;
  if (result.evaluations > kFuzzSearchBudget)
    return "the search took " + std::to_string(result.evaluations) + " evaluations";
  if (evaluations > result.evaluations) return "an improvement after the last evaluation";
  if (result.searched && result.accepted && result.bestValue < kPenalty)
    for (size_t i = 0; i < result.records.size() && i < result.best.size(); ++i)
      if (Extended(result.records[i]->value) != Extended(Real48(result.best[i])))
        return "an accepted parameter does not hold the best point";
  return {};
}

}  // namespace detail

inline OptimizeOutcome ExerciseOptimize(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  OptimizeOutcome outcome;
  // The first byte chooses what the input is for, so each part has corpus files of its own.
  switch (in.Byte() % 3) {
    case 0:
      outcome.failure = detail::ExerciseSearch(in);
      break;
    case 1:
      outcome.failure = detail::ExerciseFormula(in);
      break;
    default:
      outcome.failure = detail::ExerciseSession(in, outcome);
      break;
  }
  return outcome;
}

}  // namespace veltan::fuzzing
