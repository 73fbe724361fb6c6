// The optimization session: the Optimization window's behaviour, and the searches over the
// marked parameters (the objective, the simulated and analytic criteria, "Optim Max A(w)", how
// a search ends).
#include "optimization/OptimizationSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "analysis/Composition.h"
#include "analysis/FrequencyCharacteristics.h"
#include "blocks/RecordingBlocks.h"
#include "optimization/IntegralCriteria.h"
#include "scheme/CellCodes.h"
#include "simulation/Simulation.h"
#include "simulation/TransientRun.h"

namespace veltan {

// Maps a code of the main window's criterion pop-up to a criterion index. Code 43 and any other
// code give nothing, so the user criterion (5) and the largest A(w) (6) can't be reached through a
// code.
std::optional<int> CriterionForCode(int code) {
  switch (code) {
    case 40:
      return kIntegralE2;
    case 41:
      return kIntegralE2Derivative;
    case 42:
      return kMaximum;
    case 44:
      return kT1max;
    case 45:
      return kIntegralX2;
    default:
      return std::nullopt;
  }
}

// Keeps references to the host, dialog, registry, run settings and run state, so each must outlive
// the session. The two accessors are moved in and called later, once per search.
OptimizationSession::OptimizationSession(Host& host, ParameterDialog& dialog,
                                         ParameterRegistry& registry, RunSettings& runSettings,
                                         RunState& runState, LastProbeAccess lastProbe,
                                         CompiledSchemeAccess compiledScheme)
    : host_(host),
      dialog_(dialog),
      registry_(registry),
      runSettings_(runSettings),
      runState_(runState),
      lastProbe_(std::move(lastProbe)),
      compiledScheme_(std::move(compiledScheme)) {
  // Parses the default formula with no variables, so the status has text before any grid exists.
  // RefillGrid and EditFormula parse it again with the real letter count.
  formula_.Parse(settings_.formula, 0);
}

// --- the window ---------------------------------------------------------------------------------

void OptimizationSession::OpenCriterionBlock(BlockObject& block) {
  // Keeps the block's number, not a pointer. FindCriterionBlock looks the number up again in
  // whatever scheme a search gets.
  criterionBlock_ = block.Number;
  // Resets the page and re-applies the kept criterion, which refills the grid when criterion 5 is
  // chosen.
  Activate();
  if (showWindow) showWindow();
}

void OptimizationSession::Activate() {
  page_ = kCriteriaPage;
  ChooseCriterion(settings_.criterion);
}

void OptimizationSession::ChooseCriterion(int index) {
  // The clamp to 0..5 means 6 (the largest A(w)) never becomes the window's criterion; Optimize
  // handles 6 on its own branch before reaching this.
  settings_.criterion = std::clamp(index, 0, kWindowCriteria - 1);
  if (UserPageVisible()) RefillGrid();
  // When another criterion hides the user page while it is shown, the window falls back to the
  // Criteria page.
  if (!UserPageVisible() && page_ == kUserPage) page_ = kCriteriaPage;
}

void OptimizationSession::ChooseMethod(int index) {
  // While criterion 0 or 1 disables the group, a choice is ignored, so settings_.method keeps the
  // earlier choice for when a simulated criterion returns.
  if (!MethodsEnabled()) return;
  settings_.method = std::clamp(index, 0, kWindowMethods - 1);
}

void OptimizationSession::ShowPage(Page page) {
  // Asking for the user page while the criterion is not 5 shows the Criteria page instead.
  page_ = page == kUserPage && !UserPageVisible() ? kCriteriaPage : page;
}

void OptimizationSession::EditFormula(const std::string& text) {
  settings_.formula = text;
  // The parser gets the number of grid rows as the number of letters it may use.
  formula_.Parse(text, static_cast<int>(grid_.size()));
}

SearchMethod OptimizationSession::MethodToRun() const {
  // The analytic criteria always search with Poisk 2. For example, method 3 kept under criterion 0
  // still runs Poisk 2.
  if (!MethodsEnabled()) return SearchMethod::Poisk2;
  return static_cast<SearchMethod>(std::clamp(settings_.method, 0, kWindowMethods - 1));
}

void OptimizationSession::RefillGrid() {
  // The grid is emptied first, so with no compiled scheme it stays empty and the formula is parsed
  // against zero variables.
  grid_.clear();
  if (Scheme* scheme = compiledScheme_()) {
    // The shared registry is rebuilt from every block in list order, and row i gets letter i.
    registry_.Clear();
    for (const auto& block : scheme->BlockList()) block->RegisterParameters(registry_);
    for (int i = 0; i < registry_.Count(); ++i)
      grid_.emplace_back(std::string(1, CriterionFormula::kLetters[i]), registry_.Entry(i).name);
  }
  formula_.Parse(settings_.formula, static_cast<int>(grid_.size()));
}

// --- plain runs ---------------------------------------------------------------------------------

void OptimizationSession::ArmRun(Scheme& scheme, RunContext& run) {
  // The criterion index (0..5) is stored in a byte of the run context.
  run.criterion = static_cast<std::uint8_t>(settings_.criterion);
  // Cleared first, so a run with another criterion never reads a formula left from an earlier run.
  run.userCriterion = nullptr;
  if (settings_.criterion != kUserCriterion) return;
  // A local registry, so the session's registry and grid are left untouched. Its entries hold the
  // marked parameters' present values, and these become the formula's letters.
  ParameterRegistry marked;
  for (const auto& block : scheme.BlockList()) block->RegisterParameters(marked);
  formula_.Parse(settings_.formula, marked.Count());
  for (int i = 0; i < marked.Count(); ++i) formula_.SetVariable(i, marked.Entry(i).value);
  // An invalid formula leaves userCriterion null while the run still carries criterion 5.
  if (formula_.Valid()) run.userCriterion = &formula_;
}

// --- the search's graph
// ---------------------------------------------------------------------------

GraphRequest OptimizationSession::HistoryGraph() const {
  GraphRequest request;
  request.plotKind = 0;
  GraphCurve curve;
  curve.caption = "Criterion";
  // Each history entry is an evaluation count and the best value at that count. For example, (1,
  // 5) then (7, 3) gives x = 1, 7, 7 and y = 5, 5, 3.
  for (const auto& [evaluations, value] : outcome_.history) {
    if (!curve.x.empty()) {
      // A step: the best value holds until the next improvement.
      curve.x.push_back(evaluations);
      curve.y.push_back(curve.y.back());
    }
    curve.x.push_back(evaluations);
    curve.y.push_back(static_cast<double>(value));
  }
  // Extends the last best value to the total count; with 20 evaluations, the example above ends
  // with (20, 3). No point is added when the last improvement was the last evaluation.
  if (!curve.x.empty() && outcome_.evaluations > curve.x.back()) {
    curve.x.push_back(outcome_.evaluations);
    curve.y.push_back(curve.y.back());
  }
  request.curves.push_back(std::move(curve));
  return request;
}

BlockObject* OptimizationSession::FindCriterionBlock(Scheme& scheme) {
  // The remembered number is checked to still name a code-47 block, because the scheme may have
  // changed since it was chosen.
  if (BlockObject* block = scheme.Block(criterionBlock_);
      block && block->Code == kOptimizationCriterion)
    return block;
  for (const auto& block : scheme.BlockList())
    if (block->Code == kOptimizationCriterion) {
      // The block found in list order is remembered, so later searches find it directly.
      criterionBlock_ = block->Number;
      return block.get();
    }
  return nullptr;
}

FrequencyBlock* OptimizationSession::FindProbe(Scheme& scheme) {
  // The last opened probe is tried first; without an accessor, block 0 is looked up. A null or
  // non-frequency block gives null from the dynamic_cast, and the list is searched in order.
  if (auto* probe = dynamic_cast<FrequencyBlock*>(scheme.Block(lastProbe_ ? lastProbe_() : 0)))
    return probe;
  for (const auto& block : scheme.BlockList())
    if (auto* probe = dynamic_cast<FrequencyBlock*>(block.get())) return probe;
  return nullptr;
}

// --- searches ------------------------------------------------------------------------------------

namespace {

// Why a trial of the user criterion failed when its formula gave no number somewhere in the run.
constexpr const char* kCriterionNotFinite = "the criterion's value is not a finite number";

// The factor of the start steps: one third of each start value.
constexpr Extended kStartStepFactor = 0.33333333333333333334L;

using Criterion = std::function<Extended(std::string& failure, bool& fatal)>;

std::string Value(Extended value) { return FormatGeneral(value, 10, 2); }

// A trial value as a parameter holds it (beyond the 6-byte range it stays as it is: such a
// trial never became a parameter's value).
Extended AsParameter(Extended x) {
  // Converting to a 6-byte real rounds x to what a parameter can hold. Beyond that range
  // ArithmeticOverflow is thrown and x is returned unrounded.
  try {
    return Real48(x);
  } catch (const ArithmeticOverflow&) {
    return x;
  }
}

// F over the marked parameters: stores each trial into them (and into the formula's letters),
// evaluates the criterion, applies the penalties, counts the failures by their reason, shows
// the progress, and watches for Esc between evaluations.
class ParameterObjective final : public Objective {
 public:
  // Every member refers to the session's state or to the caller's criterion and callback, so the
  // objective must not outlive the Search call that builds it.
  ParameterObjective(OptimizationOutcome& outcome, Host& host, const OptimizationSettings& settings,
                     CriterionFormula* formula, const Criterion& criterion, bool& stopRequested,
                     const std::function<void(int, Extended, std::span<const Extended>)>& improved)
      : outcome_(outcome),
        host_(host),
        settings_(settings),
        formula_(formula),
        criterion_(criterion),
        stopRequested_(stopRequested),
        improved_(improved) {}

  Extended Evaluate(std::span<const Extended> x) override {
    // The trial runs before the count rises, so the panel shows the evaluation just done. For
    // example, "12: 0.034" shows the best value so far, or "-" before any improvement.
    const Extended value = Trial(x);
    ++evaluations_;
    char progress[96];
    std::snprintf(progress, sizeof progress, "%d: %s", evaluations_,
                  outcome_.history.empty() ? "-" : Value(outcome_.history.back().second).c_str());
    host_.ShowCount(progress);
    // Events are pumped after each evaluation, so Esc takes effect only between evaluations. It
    // sets the flag that StopRequested reports to the search method.
    host_.ProcessEvents();
    if (host_.EscapePressed()) stopRequested_ = true;
    return value;
  }

  // A fatal failure also stops the search, because the criterion has reported that no other trial
  // can fare better.
  bool StopRequested() override { return stopRequested_ || fatal_; }
  bool Fatal() const { return fatal_; }

  // The point as the parameters held it: each trial value was stored as a 6-byte real, so that
  // is the point the criterion belongs to, and the one the scheme keeps.
  void Improved(int evaluations, Extended value, std::span<const Extended> x) override {
    // The history keeps the value as reported. The callback sees each coordinate rounded as the
    // parameters held it.
    outcome_.history.emplace_back(evaluations, value);
    SearchPoint held{};
    for (size_t i = 0; i < x.size() && i < held.size(); ++i) held[i] = AsParameter(x[i]);
    if (improved_) improved_(evaluations, value, std::span<const Extended>(held.data(), x.size()));
  }

 private:
  Extended Trial(std::span<const Extended> x) {
    // A negative coordinate gives the penalty before any parameter is touched. It counts in
    // negativeTrials, not in failedTrials or the reasons.
    for (const Extended v : x)
      if (v < 0) {
        ++outcome_.negativeTrials;
        return kPenalty;
      }
    // Values go to the parameter records in the order CollectVariables gathered them, and to
    // formula letter i when a formula is given.
    for (size_t i = 0; i < x.size(); ++i) {
      try {
        outcome_.records[i]->value = Real48(x[i]);
      } catch (const ArithmeticOverflow&) {
        // An overflow at coordinate i leaves the earlier coordinates stored; the next trial
        // overwrites them.
        return Fail("a trial value beyond the range of numbers");
      }
      if (formula_) formula_->SetVariable(static_cast<int>(i), outcome_.records[i]->value);
    }
    std::string failure;
    // fatal_ is passed by reference, so the criterion can mark a failure that ends the search.
    const Extended q = criterion_(failure, fatal_);
    if (!failure.empty()) return Fail(failure);
    // Written as a negated comparison, so a NaN counts as a failure. A value equal to Limitation
    // fails too; with Limitation 0, a criterion of 0 is the penalty. The check applies to every
    // criterion, the analytic ones included.
    if (!(q > Extended(settings_.Limitation))) return Fail("the criterion not above Limitation");
    return q;
  }

  // Counts the failure and groups it by exact message text, in order of first appearance. For
  // example, two incomplete runs and one overflow give ("the run did not complete", 2) then the
  // overflow's message with 1.
  Extended Fail(const std::string& why) {
    ++outcome_.failedTrials;
    auto& failures = outcome_.failures;
    const auto found = std::find_if(failures.begin(), failures.end(),
                                    [&](const auto& entry) { return entry.first == why; });
    if (found == failures.end())
      failures.emplace_back(why, 1);
    else
      ++found->second;
    return kPenalty;
  }

  OptimizationOutcome& outcome_;
  Host& host_;
  const OptimizationSettings& settings_;
  CriterionFormula* formula_;
  const Criterion& criterion_;
  bool& stopRequested_;
  const std::function<void(int, Extended, std::span<const Extended>)>& improved_;
  bool fatal_ = false;
  int evaluations_ = 0;
};

// Stores values into the records as 6-byte reals, stopping at the shorter of the two lists.
void Apply(const OptimizationOutcome& outcome, const std::vector<Extended>& values) {
  for (size_t i = 0; i < outcome.records.size() && i < values.size(); ++i)
    outcome.records[i]->value = Real48(values[i]);
}

// N and D from the entry block to the probe with the parameters as they stand; a refusal of
// the composition is fatal (the structure does not change between trials), an overflow is not.
bool ComposeAtProbe(Scheme& scheme, FrequencyBlock& probe, int entry, Polynomial& n, Polynomial& d,
                    std::string& failure, bool& fatal) {
  // Entry 0 uses the probe's own transfer function without composing, so no failure can arise.
  if (entry == 0) {
    n = probe.OwnNumerator;
    d = probe.OwnDenominator;
    return true;
  }
  // N and D start as constant 1 and receive the composition's result.
  n = Polynomial::Constant(1);
  d = Polynomial::Constant(1);
  CompositionResult result;
  try {
    result = ComposeTransferFunction(scheme.Compiled->BlocksByNumber, scheme.Compiled->Connections,
                                     entry, probe.Number, n, d);
  } catch (const ArithmeticOverflow& overflow) {
    failure = overflow.what();
    return false;
  } catch (const std::exception& error) {
    // Any other exception becomes a refusal, which is fatal below like a refusal returned by the
    // composition.
    result = {false, error.what()};
  }
  if (!result.ok) {
    failure = result.message;
    fatal = true;
  }
  return result.ok;
}

}  // namespace

// Marks are counted over every block's records apart from the registry, so the notice can say how
// many exceed `most`. For example, 12 marked with `most` 10 shows "12 parameters are marked: the
// first 10 take part".
bool OptimizationSession::CollectVariables(Scheme& scheme, int most) {
  registry_.Clear();
  for (const auto& block : scheme.BlockList()) block->RegisterParameters(registry_);
  int marked = 0;
  for (const auto& block : scheme.BlockList())
    for (const auto& record : block->Parameters()) marked += record.mark != 0;
  if (registry_.Count() == 0) {
    host_.ShowError(" Какой параметр? ");
    return false;
  }
  const int n = std::min(registry_.Count(), most);
  if (marked > n)
    host_.ShowNotice(std::to_string(marked) + " parameters are marked: the first " +
                     std::to_string(n) + " take part");
  for (int i = 0; i < n; ++i) {
    ParameterRecord& record = registry_.Entry(i);
    if (record.value < 0) {
      // Every trial with a negative value counts as the penalty, so such a start can only stay.
      host_.ShowError("The parameter " + record.name + " starts below 0 (" + Value(record.value) +
                      "): a parameter to optimize must start at 0 or above");
      return false;
    }
    // Names, records and start values grow together, so index i in each is the same parameter and
    // formula letter i.
    outcome_.names.push_back(record.name);
    outcome_.records.push_back(&record);
    outcome_.start.push_back(record.value);
  }
  return true;
}

void OptimizationSession::Search(SearchMethod method, const Criterion& criterion,
                                 CriterionFormula* formula) {
  // Set before searching, so Report and Accept treat this as a search even when it stops at once.
  outcome_.searched = true;
  outcome_.method = method;
  std::vector<Extended> steps;
  // Each start step is a third of the start value: 6 gives 2, and 0 gives 0.
  for (const Extended x : outcome_.start) steps.push_back(x * kStartStepFactor);
  stopRequested_ = false;
  searching_ = true;
  ParameterObjective objective(outcome_, host_, settings_, formula, criterion, stopRequested_,
                               onImprovement);
  // A positive evaluationBudget caps the method's own budget; for example, 500 against 2000 gives
  // 500. Zero is passed as is.
  const SearchResult result =
      veltan::Search(method, objective, outcome_.start, steps,
                     evaluationBudget > 0 ? std::min(evaluationBudget, SearchBudget(method)) : 0);
  searching_ = false;
  outcome_.evaluations = result.evaluations;
  outcome_.end = result.end;
  outcome_.stoppedByError = objective.Fatal();
  outcome_.bestValue = result.bestValue;
  outcome_.best.clear();
  // The best point is rounded as the parameters hold it, one value per collected variable.
  for (size_t i = 0; i < outcome_.start.size(); ++i)
    outcome_.best.push_back(AsParameter(result.best[i]));
  // The parameters end at the best point; the start when no trial bettered it.
  Apply(outcome_, outcome_.best);
  // The formula's letters are set again to the values the parameters end with.
  if (formula)
    for (size_t i = 0; i < outcome_.records.size(); ++i)
      formula->SetVariable(static_cast<int>(i), outcome_.records[i]->value);
}

void OptimizationSession::Report() {
  // The reasons are left out when a fatal error ended the search, because that error was shown at
  // once. For example: "3 of 40 trials failed: the run did not complete (2); …".
  if (outcome_.failedTrials > 0 && !outcome_.stoppedByError) {
    std::string reasons;
    for (const auto& [why, count] : outcome_.failures)
      reasons += (reasons.empty() ? "" : "; ") + why + " (" + std::to_string(count) + ")";
    host_.ShowNotice(std::to_string(outcome_.failedTrials) + " of " +
                     std::to_string(outcome_.evaluations) + " trials failed: " + reasons);
  }
  if (outcome_.end == SearchEnd::Budget)
    host_.ShowNotice("The search used its whole budget of " + std::to_string(outcome_.evaluations) +
                     " evaluations");
  else if (outcome_.end == SearchEnd::Stopped && stopRequested_)
    host_.ShowStatus("The search was stopped after " + std::to_string(outcome_.evaluations) +
                     " evaluations");
  // A best value still at the penalty means every trial failed, so Search applied the start
  // values.
  if (outcome_.searched && !(outcome_.bestValue < kPenalty) && !outcome_.stoppedByError)
    host_.ShowNotice("No trial gave a criterion: the parameters keep their values");
  // The count panel goes back to "Run" after the progress lines.
  host_.ShowCount("Run");
  host_.ShowNotice(" Optimization is finished ");
}

void OptimizationSession::Accept() {
  // accepted starts as searched, so with no callback, or with the best point equal to the start,
  // the point Search applied stands.
  outcome_.accepted = outcome_.searched;
  if (!outcome_.searched || outcome_.best == outcome_.start || !acceptValues) return;
  // The start values are restored before asking, so the callback sees the scheme as it was and can
  // snapshot it for undo; its answer then picks the point applied.
  Apply(outcome_, outcome_.start);
  outcome_.accepted = acceptValues(outcome_);
  Apply(outcome_, outcome_.accepted ? outcome_.best : outcome_.start);
}

const OptimizationOutcome& OptimizationSession::Optimize() { return Run(nullptr); }

const OptimizationOutcome& OptimizationSession::Optimize(const OptimizationOptions& options) {
  // Handled apart because ChooseCriterion would clamp 6 to 5; the window's criterion stays as it
  // is, and only the method is taken.
  if (options.criterion == kMaxAmplitude) {
    outcome_ = {};
    outcome_.criterion = kMaxAmplitude;
    Scheme* scheme = compiledScheme_();
    if (!scheme || !scheme->Compiled) return outcome_;
    FrequencyBlock* probe = FindProbe(*scheme);
    if (!probe) {
      host_.ShowError("The scheme has no frequency-characteristics block (code 60)");
      return outcome_;
    }
    settings_.method = std::clamp(options.method, 0, kWindowMethods - 1);
    return OptimizeMaxAmplitude(*probe, options);
  }
  ChooseCriterion(options.criterion);
  settings_.method = std::clamp(options.method, 0, kWindowMethods - 1);
  // Only for the user criterion does the options' formula replace the window's.
  if (settings_.criterion == kUserCriterion) EditFormula(options.formula);
  return Run(&options);
}

const OptimizationOutcome& OptimizationSession::Run(const OptimizationOptions* options) {
  // Reset first, so every early return gives an outcome with searched false and the penalty as its
  // best value.
  outcome_ = {};
  Scheme* scheme = compiledScheme_();
  if (!scheme || !scheme->Compiled) return outcome_;
  const int criterion = settings_.criterion;
  outcome_.criterion = criterion;
  BlockObject* criterionBlock = nullptr;
  FrequencyBlock* probe = nullptr;
  // A simulated criterion reads the code-47 block's output; the analytic ones compose up to a
  // probe.
  if (SimulatedCriterion(criterion)) {
    criterionBlock = FindCriterionBlock(*scheme);
    if (!criterionBlock) {
      host_.ShowError("The scheme has no optimization block (code 47)");
      return outcome_;
    }
  } else {
    probe = FindProbe(*scheme);
    if (!probe) {
      host_.ShowError("The scheme has no frequency-characteristics block (code 60)");
      return outcome_;
    }
  }
  if (!CollectVariables(*scheme, kMaxSearchVariables)) return outcome_;
  if (criterion == kUserCriterion) {
    // Parsed again with the collected count, so the letters match exactly the parameters the
    // search moves.
    formula_.Parse(settings_.formula, static_cast<int>(outcome_.records.size()));
    if (!formula_.Valid()) {
      host_.ShowError("User Criterion: " + formula_.Status());
      return outcome_;
    }
  }
  // tau comes from the options, or is reset to 1 and offered in the dialog for criterion 1.
  // Cancelling that dialog ends the call without a search.
  settings_.tau = options ? options->tau : Real48(1);
  if (criterion == kIntegralE2Derivative && !options &&
      !dialog_.EditValues({{"tau", &settings_.tau, nullptr}}))
    return outcome_;

  if (!SimulatedCriterion(criterion)) {
    // With options, entry 0 takes the probe's Entry without asking. Otherwise 0 asks, offering the
    // probe's Entry; the answer is truncated and clamped to 0..255, so 3.7 gives 3 and -2 gives 0.
    int entryBlock = options ? options->entry : entry;
    if (options && entryBlock == 0) {
      entryBlock = probe->Entry;
    } else if (entryBlock == 0) {
      Real48 asked = probe->Entry;
      if (!dialog_.EditValues({{"Entry", &asked, nullptr}})) return outcome_;
      entryBlock = static_cast<int>(std::clamp<Extended>(std::trunc(Extended(asked)), 0, 255));
    }
    const bool withDerivative = criterion == kIntegralE2Derivative;
    const Extended tau = settings_.tau;
    // Captures the scheme, probe and host by reference, so it is valid only during the Search call
    // below. N and D are composed again at each trial because the parameters change.
    Criterion integral = [&, entryBlock](std::string& failure, bool& fatal) -> Extended {
      Polynomial n, d;
      if (!ComposeAtProbe(*scheme, *probe, entryBlock, n, d, failure, fatal)) {
        if (fatal) host_.ShowError(failure);
        return kPenalty;
      }
      const ErrorIntegral q = ErrorIntegralCriterion(n, d, withDerivative, tau);
      if (!q.error.empty()) {
        // The error's form does not depend on the values: no trial can give the criterion.
        host_.ShowError(q.error);
        failure = q.error;
        fatal = true;
        return kPenalty;
      }
      // A value at or above the penalty counts the trial as failed but not fatal, because other
      // values may make D stable.
      if (!(q.value < kPenalty)) failure = "the integral rule failed (the loop is not stable)";
      return q.value;
    };
    Search(MethodToRun(), integral, nullptr);
    Report();
    Accept();
    return outcome_;
  }

  // Limitation comes from the options, or is asked; cancelling ends without a search.
  if (options) {
    settings_.Limitation = options->Limitation;
  } else if (!dialog_.EditValues({{"Limitation", &settings_.Limitation, nullptr}})) {
    return outcome_;
  }
  // Searches run with a constant step. A given step or time overwrites the run settings, and the
  // overwrite remains after the search.
  runSettings_.VariableStep = false;
  if (options) {
    if (options->step) runSettings_.StepSize = *options->step;
    if (options->time) runSettings_.EndTime = *options->time;
    if (!PrepareGivenRun(*scheme)) return outcome_;
  } else if (!PrepareRun(*scheme->Compiled, runSettings_, runState_, host_, dialog_)) {
    return outcome_;
  }
  // The context carries the criterion, so the run integrates it into the criterion block's output.
  runState_.context.criterion = static_cast<std::uint8_t>(criterion);
  runState_.context.userCriterion = criterion == kUserCriterion ? &formula_ : nullptr;
  // One run, prepared above, is repeated for every trial.
  TransientRun run(*scheme, runSettings_, runState_, host_);
  const CriterionFormula* userFormula = criterion == kUserCriterion ? &formula_ : nullptr;
  Criterion simulated = [&](std::string& failure, bool&) -> Extended {
    // The not-finite flag is taken before each run, so a flag left by an earlier run can't fail
    // this trial.
    if (userFormula) userFormula->TakeNotFinite();
    const RunReport report = run.Run({.interactive = false, .stop = stop});
    // A formula that gives no number (1/0, sqrt(-1)) ends the run as an unstable process would:
    // the cause is the formula, not the loop.
    if (userFormula && userFormula->TakeNotFinite()) {
      failure = kCriterionNotFinite;
      return kPenalty;
    }
    if (report.outcome != RunOutcome::Completed) {
      failure = report.message.empty() ? "the run did not complete" : report.message;
      return kPenalty;
    }
    // After a completed run, the criterion block's output is the criterion's value.
    return criterionBlock->Output;
  };
  Search(MethodToRun(), simulated, criterion == kUserCriterion ? &formula_ : nullptr);
  // One watched run at the point the parameters hold: the recorders show its process.
  if (outcome_.bestValue < kPenalty && !(stop && stop->load())) run.Run();
  Report();
  Accept();
  return outcome_;
}

const OptimizationOutcome& OptimizationSession::OptimizeMaxAmplitude(
    FrequencyBlock& probe, const OptimizationOptions& options) {
  outcome_ = {};
  outcome_.criterion = kMaxAmplitude;
  Scheme* scheme = compiledScheme_();
  if (!scheme || !scheme->Compiled) return outcome_;
  // The range is checked before parameters are collected, so a bad range shows its error without
  // touching them.
  if (const auto error = FrequencyRangeError(options.range)) {
    host_.ShowError(*error);
    return outcome_;
  }
  if (!CollectVariables(*scheme, kMaxAmplitudeVariables)) return outcome_;
  // Built once and shared by every trial.
  const std::vector<Extended> frequencies = FrequencyGrid(options.range);
  // Unlike Run, entry 0 takes the probe's Entry without asking.
  const int entryBlock = options.entry != 0 ? options.entry : probe.Entry;
  Criterion amplitude = [&](std::string& failure, bool& fatal) -> Extended {
    Polynomial n, d;
    if (!ComposeAtProbe(*scheme, probe, entryBlock, n, d, failure, fatal)) {
      if (fatal) host_.ShowError(failure);
      return kPenalty;
    }
    const auto q = MaximumAmplitude(n, d, frequencies);
    if (!q) failure = "the loop is not stable";
    return q ? *q : kPenalty;
  };
  Search(static_cast<SearchMethod>(std::clamp(options.method, 0, kWindowMethods - 1)), amplitude,
         nullptr);
  // The values found and A(w) of the probe's transfer function there.
  if (outcome_.bestValue < kPenalty) {
    Polynomial n, d;
    std::string failure;
    bool fatal = false;
    if (ComposeAtProbe(*scheme, probe, entryBlock, n, d, failure, fatal)) {
      MethodResult& result = outcome_.result;
      for (size_t i = 0; i < outcome_.names.size(); ++i)
        result.memo.push_back(outcome_.names[i] + " = " + Value(outcome_.best[i]));
      result.memo.push_back("max A(w) = " + Value(outcome_.bestValue));
      result.plots = FrequencyCharacteristic(n, d, 52, options.range).plots;
      // The result is shown before Report and Accept, so it is shown even when the values are then
      // declined.
      if (onResult) onResult(result);
    } else {
      host_.ShowError(failure);
    }
  }
  Report();
  Accept();
  return outcome_;
}

bool OptimizationSession::PrepareGivenRun(Scheme& scheme) {
  // A count of 0 means the step and time give no run.
  const std::int64_t steps = ConstantStepCount(runSettings_.StepSize, runSettings_.EndTime);
  if (steps == 0) {
    host_.ShowError("Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to "
                    "2147483647");
    return false;
  }
  const CompiledScheme& compiled = *scheme.Compiled;
  // A prepared run's storage is freed before the new allocation, so its size follows the new N and
  // h.
  if (runState_.RunPrepared) FreeRunStorage(compiled, runState_);
  runState_.context.hasResults = false;
  // The error above bounds the step count to 2147483647, so it fits the 32-bit field.
  runState_.context.N = static_cast<std::int32_t>(steps);
  runState_.context.h = runSettings_.StepSize;
  if (AllocateRunStorage(compiled, runState_)) return true;
  host_.ShowError(" Not enough memory");
  return false;
}

}  // namespace veltan
