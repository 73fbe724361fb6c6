// The optimization: the settings kept while the program runs (criterion, method, Limitation,
// tau, the user's formula), the behaviour of the Optimization window (its pages, the criterion
// rule, the user-criterion grid and status), and the searches themselves: up to ten marked
// parameters are moved by a search method until the criterion of the scheme is smallest.
//
// Each evaluation of a simulated criterion is a full transient run prepared once (the run dialog
// and the recordings' storage) and repeated without a dialog, a message box or an allocation. A
// trial with a negative value, a run that does not complete, and a criterion not above
// Limitation count as the penalty; the runs' messages are gathered and shown once at the end,
// with how many trials failed and why. Progress (evaluations, the best criterion) goes to the
// count panel; Esc ends the search after the evaluation in progress. The parameters end at the
// best point found, and the scheme keeps them only when they are accepted.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analysis/FrequencyCharacteristics.h"
#include "analysis/MethodResult.h"
#include "optimization/CriterionFormula.h"
#include "optimization/SearchMethods.h"
#include "platform/Host.h"
#include "scheme/Parameters.h"
#include "scheme/Scheme.h"
#include "simulation/RunSettings.h"

namespace veltan {

class FrequencyBlock;

// The criteria in the order of the window's radio group; 6 is the maximum of A(w) that
// "Optim Max A(w)" searches.
enum OptimizationCriterion : int {
  kIntegralE2 = 0,
  kIntegralE2Derivative = 1,
  kMaximum = 2,
  kT1max = 3,
  kIntegralX2 = 4,
  kUserCriterion = 5,
  kMaxAmplitude = 6,
};
inline constexpr int kWindowCriteria = 6;
inline constexpr int kWindowMethods = 6;
inline constexpr const char* kCriterionCaptions[kWindowCriteria] = {
    "Integral(e^2)", "Int(e^2+tau^2*(de/dt)^2)", "Maximum", "T1max(c)", "Integral(x^2)",
    "User Criterion"};
inline constexpr const char* kMethodCaptions[kWindowMethods] = {
    "Poisk &2", "Poisk &4", "&Nelder-Mid", "&Huk-Jivs", "&Gradient", "Coordinate &Down"};
// The most parameters "Optim Max A(w)" varies.
inline constexpr int kMaxAmplitudeVariables = 3;

// The criterion of a code of the main window's criterion pop-up (40, 41, 42, 44, 45).
std::optional<int> CriterionForCode(int code);
// Whether a criterion is computed by simulation (2..5).
inline bool SimulatedCriterion(int criterion) { return criterion >= 2 && criterion <= 5; }

struct OptimizationSettings {
  int criterion = kIntegralE2;  // 0..5
  int method = 0;               // 0..5, kept while an analytic criterion empties the group
  Real48 Limitation = 0;
  Real48 tau = 1;
  std::string formula = "a^2";
};

// What "&Optimize" and "Optim Max A(w)" ask, as values: the window's choices and the answers
// of its dialogs, with their defaults.
struct OptimizationOptions {
  int criterion = kIntegralE2;  // 0..5 as the window's group, 6 the largest A(w)
  int method = 0;               // 0..5 as the window's group (the analytic criteria use Poisk 2)
  std::string formula = "a^2";  // the user criterion (5)
  Real48 Limitation = 0;        // simulated criteria: a criterion not above it is the penalty
  Real48 tau = 1;               // criterion 1
  // The run of a simulated criterion, "Step(s)" and "Time(s)"; unset: as the run settings stand.
  std::optional<Real48> step, time;
  // The analytic criteria and the largest A(w): the input block of the composition; 0 the
  // probe's own, as its "Entry" stands.
  int entry = 0;
  // The largest A(w): the frequencies it is taken over.
  FrequencyRange range;
};

// What one search did: the result record of a typed optimization.
struct OptimizationOutcome {
  int criterion = kIntegralE2;
  bool searched = false;
  SearchMethod method = SearchMethod::Poisk2;
  std::vector<std::string> names;         // the marked parameters, as registered
  std::vector<ParameterRecord*> records;  // valid until the scheme's blocks change
  std::vector<Extended> start, best;
  Extended bestValue = kPenalty;  // the penalty when no trial gave a criterion
  int evaluations = 0;
  SearchEnd end = SearchEnd::Converged;
  int failedTrials = 0;                               // runs or criteria that failed
  std::vector<std::pair<std::string, int>> failures;  // why they failed, how often
  int negativeTrials = 0;       // trials with a value below 0, counted as the penalty unseen
  bool stoppedByError = false;  // an error (shown at once) left no trial a chance
  std::vector<std::pair<int, Extended>> history;  // each improvement: evaluations, value
  bool accepted = false;                          // the parameters kept the best point
  // The largest A(w): the values found and the probe's A(w) there, for the Methods window.
  MethodResult result;
};

class OptimizationSession final : public OptimizationHost {
 public:
  // Brings the scheme into the Run regime (compiling it when it is not) and returns it, or null.
  using CompiledSchemeAccess = std::function<Scheme*()>;

  // The number of the probe (code-60 block) the analysis opened last, 0 none.
  using LastProbeAccess = std::function<int()>;

  OptimizationSession(Host& host, ParameterDialog& dialog, ParameterRegistry& registry,
                      RunSettings& runSettings, RunState& runState, LastProbeAccess lastProbe,
                      CompiledSchemeAccess compiledScheme);

  OptimizationSettings& settings() { return settings_; }
  const OptimizationSettings& settings() const { return settings_; }

  // --- the Optimization window ----------------------------------------------------------------
  // Opening an optimization block: it becomes the criterion block, and the window is shown.
  void OpenCriterionBlock(BlockObject& block) override;
  // Shows the window (the desktop sets it; without it opening the block only chooses it).
  std::function<void()> showWindow;
  // The number of the criterion block (0: none chosen; the first code-47 block is taken).
  int CriterionBlock() const { return criterionBlock_; }
  void SetCriterionBlock(int number) { criterionBlock_ = number; }

  enum Page { kCriteriaPage, kUserPage };
  // Activation: the "Criteria" page, the criterion rule, the grid of marked parameters.
  void Activate();
  // The criterion rule: 0 and 1 disable and empty the method group (its choice is kept), 2 to 4
  // enable it with the kept choice and hide the user page, 5 also shows and fills that page.
  void ChooseCriterion(int index);
  void ChooseMethod(int index);
  void ShowPage(Page page);
  // The formula edit: the status shows "No Error" or the parser's message with the position.
  void EditFormula(const std::string& text);
  Page page() const { return page_; }
  bool MethodsEnabled() const { return !AnalyticCriterion(settings_.criterion); }
  // The checked method, or -1 while the group is emptied.
  int ShownMethod() const { return MethodsEnabled() ? settings_.method : -1; }
  bool UserPageVisible() const { return settings_.criterion == kUserCriterion; }
  // The user page's grid: a variable letter and the marked parameter under it.
  const std::vector<std::pair<std::string, std::string>>& Grid() const { return grid_; }
  const std::string& FormulaStatus() const { return formula_.Status(); }
  // The method a search with the current choices runs: the analytic criteria, whose group is
  // empty, search with the window's default method, Poisk 2.
  SearchMethod MethodToRun() const;

  // --- searches -------------------------------------------------------------------------------
  // "&Optimize": the chosen criterion and method on the open scheme, the questions asked.
  const OptimizationOutcome& Optimize();
  // The same with every answer given: the options become the window's choices, and no dialog
  // is shown. Criterion 6 is "Optim Max A(w)" on the probe (the last opened, else the first).
  const OptimizationOutcome& Optimize(const OptimizationOptions& options);
  // "Optim Max A(w)" on a probe: the largest |W(jw)| over the options' frequency range, with at
  // most three marked parameters, W composed from the options' entry block (0: the probe's
  // Entry). Asks nothing; the memo and A(w) at the point found go to `onResult` (and the
  // outcome) before the search's report.
  const OptimizationOutcome& OptimizeMaxAmplitude(FrequencyBlock& probe,
                                                  const OptimizationOptions& options);
  const OptimizationOutcome& LastOutcome() const { return outcome_; }
  // The search in progress ends after its current evaluation (Esc in the window).
  void RequestStop() { stopRequested_ = true; }
  bool Searching() const { return searching_; }

  // Shows the largest A(w)'s result in the Methods window.
  std::function<void(const MethodResult&)> onResult;
  // Called with each improvement.
  std::function<void(int evaluations, Extended value, std::span<const Extended> x)> onImprovement;
  // Asked when a search found better values, with the parameters back at their start values:
  // true keeps the best point (the desktop asks the user and keeps an undo snapshot first).
  // Not set: the best point is kept.
  std::function<bool(const OptimizationOutcome&)> acceptValues;
  // The entry block of the analytic criteria's composition (0: ask for it with "Entry").
  int entry = 0;
  // The most evaluations a search may take (0: the method's own budget).
  int evaluationBudget = 0;
  // A stop raised from elsewhere (a signal): the trial run in progress ends within a few
  // thousand steps, the search after it (with Esc as the host reports it), and no watched run
  // follows.
  const std::atomic<bool>* stop = nullptr;

  // A plain run integrates the chosen criterion too: its number and, for the user criterion,
  // the formula over the marked parameters' present values.
  void ArmRun(Scheme& scheme, RunContext& run);

  // The improvements of the last search as a graph: the best criterion against evaluations.
  GraphRequest HistoryGraph() const;

 private:
  static bool AnalyticCriterion(int criterion) { return criterion <= kIntegralE2Derivative; }
  // Registers the marked parameters in list order and keeps the first `most`; shows
  // " Какой параметр? " when there is none and refuses a negative start value.
  bool CollectVariables(Scheme& scheme, int most);
  // The run of a simulated criterion with the step and time as the run settings stand, without
  // the run dialog; false (the error shown) when they give no run or no storage.
  bool PrepareGivenRun(Scheme& scheme);
  // The search with the answers given (`options`) or asked (null).
  const OptimizationOutcome& Run(const OptimizationOptions* options);
  // A criterion of the scheme with the parameters as they stand: its value, or the penalty
  // with why it could not be had in `failure` (and `fatal` when no other trial can fare better).
  using CriterionValue = std::function<Extended(std::string& failure, bool& fatal)>;
  // Runs `method` over the collected variables with `criterion` (the user's formula reading
  // them as its letters when given) and leaves the parameters at the best point found.
  void Search(SearchMethod method, const CriterionValue& criterion, CriterionFormula* formula);
  // The failed trials and how the search ended, then " Optimization is finished ".
  void Report();
  // Keeps the best point when it is accepted (acceptValues), else the start values.
  void Accept();
  void RefillGrid();
  BlockObject* FindCriterionBlock(Scheme& scheme);
  FrequencyBlock* FindProbe(Scheme& scheme);

  Host& host_;
  ParameterDialog& dialog_;
  ParameterRegistry& registry_;
  RunSettings& runSettings_;
  RunState& runState_;
  LastProbeAccess lastProbe_;
  CompiledSchemeAccess compiledScheme_;
  OptimizationSettings settings_;
  CriterionFormula formula_;
  int criterionBlock_ = 0;
  Page page_ = kCriteriaPage;
  std::vector<std::pair<std::string, std::string>> grid_;
  OptimizationOutcome outcome_;
  bool stopRequested_ = false;
  bool searching_ = false;
};

}  // namespace veltan
