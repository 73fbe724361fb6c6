// optimize: the parameters marked with --mark moved by a search method until the chosen
// criterion is smallest, the run dialog and the criterion's questions answered from the
// options; each improvement printed as "best: EVALUATIONS VALUE X1 X2 ...", then the final
// point, and the scheme with the values found written with --save.
#include <cmath>
#include <iostream>

#include "app/cli/Cli.h"
#include "app/cli/Progress.h"
#include "optimization/OptimizationSession.h"
#include "scheme/CellCodes.h"
#include "scheme/Parameters.h"

namespace veltan::cli {

namespace {

// veltan-cli's names of the methods, in the window's order.
const char* const kMethodNames[kWindowMethods] = {"poisk2",       "poisk4",   "nelder-mead",
                                                  "hooke-jeeves", "gradient", "coordinate-down"};

// A whole number from `lowest` to `highest`, or nothing.
std::optional<int> WholeNumber(const std::string& text, int lowest, int highest) {
  const auto value = ParseParameterText(text);
  if (!value || *value != std::trunc(*value) || *value < lowest || *value > highest)
    return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<int> MethodNumber(const std::string& text) {
  for (int i = 0; i < kWindowMethods; ++i)
    if (text == kMethodNames[i]) return i;
  return WholeNumber(text, 0, kWindowMethods - 1);
}

std::string Point(int evaluations, Extended value, std::span<const Extended> x) {
  std::string line = std::to_string(evaluations) + " " + Number(value);
  for (const Extended v : x) line += " " + Number(v);
  return line;
}

}  // namespace

int Optimize(const Arguments& args, ScriptedHost& host) {
  // --- the command line ---------------------------------------------------------------------
  if (!args.Has("--criterion")) return Usage("optimize needs --criterion N|FORMULA");
  if (!args.Has("--method")) return Usage("optimize needs --method M");
  const std::string criterionText = args.Option("--criterion");
  // A number names a criterion; anything else is the user criterion's formula. A number that
  // names none is refused rather than integrated as a constant formula, and so is 5 alone,
  // which would leave the user criterion without its formula.
  int criterion = kUserCriterion;
  if (ParseParameterText(criterionText)) {
    const auto number = WholeNumber(criterionText, 0, kMaxAmplitude);
    if (!number || *number == kUserCriterion)
      return Usage("--criterion needs 0..4, 6 or the user criterion's formula, not '" +
                   criterionText + "'");
    criterion = *number;
  }
  const auto method = MethodNumber(args.Option("--method"));
  if (!method)
    return Usage(
        "--method needs 0..5 or poisk2, poisk4, nelder-mead, hooke-jeeves, gradient, "
        "coordinate-down");
  for (const char* option : {"--limitation", "--tau", "--step", "--time"})
    if (args.Has(option) && !ParseParameterText(args.Option(option)))
      return Usage(std::string(option) + " needs a number");
  std::optional<int> entry;
  std::string problem;
  if (int k = 0; !EntryOption(args, k, problem))
    return Usage(problem);
  else if (k > 0)
    entry = k;
  std::vector<std::string> range;
  if (!Triple(args, "--range", range, problem)) return Usage(problem);
  if (args.Has("--range") && criterion != kMaxAmplitude)
    return Usage("--range is for criterion 6, the largest A(w)");

  // --- the scheme -----------------------------------------------------------------------------
  auto bench = OpenBench(host, args.positional[0]);
  if (!bench) return kReportedError;
  for (const std::string& mark : args.All("--mark"))
    if (const std::string bad = MarkParameter(bench->scheme(), mark); !bad.empty())
      return Usage(bad);
  if (!bench->RunCommand()) {
    if (bench->scheme().BlockCount() == 0) host.ShowError("The scheme is empty");
    return kReportedError;
  }
  OptimizationSession& session = bench->optimization();
  ProgressLine progress("optimize", !args.quiet, host, true);
  Extended bestSoFar = kPenalty;
  session.onImprovement = [&](int evaluations, Extended value, std::span<const Extended> x) {
    bestSoFar = value;
    progress.Clear();
    std::cout << "best: " << Point(evaluations, value, x) << '\n';
  };
  auto option = [&](const char* name, Real48 fallback) {
    return args.Has(name) ? args.Option(name) : FormatParameter(fallback);
  };
  // Ctrl+C ends the trial run in progress and the search after it, with the best point so far.
  session.stop = &InterruptFlag();
  if (criterion != kMaxAmplitude) session.ChooseCriterion(criterion);
  session.ChooseMethod(*method);
  const int budget = SearchBudget(session.MethodToRun());
  if (SimulatedCriterion(criterion)) {
    const auto h = ParseParameterText(option("--step", bench->settings().StepSize));
    const auto T = ParseParameterText(option("--time", bench->settings().EndTime));
    if (h && T && *h > 0 && *T > 0) {
      const double steps = std::floor(static_cast<double>(*T / *h));
      const int blocks = bench->scheme().BlockCount();
      SayLargeWork(double(budget) * steps * blocks,
                   "at most " + std::to_string(budget) + " trials of " + Number(steps) +
                       " steps of " + std::to_string(blocks) + " blocks",
                   "stops the search and keeps the best point so far");
    }
  }
  int evaluations = 0;
  host.onProcessEvents = [&] {
    if (!session.Searching()) return;
    ++evaluations;  // the search lets events through once after each evaluation
    progress.Update(double(evaluations) / budget, [&] {
      return std::to_string(evaluations) + " evaluations of at most " + std::to_string(budget) +
             ", best " + (bestSoFar < kPenalty ? Short(double(bestSoFar)) : std::string("-"));
    });
  };

  // --- the search, its questions answered -----------------------------------------------------
  if (criterion == kMaxAmplitude) {
    int probes = 0;
    for (const auto& block : bench->scheme().BlockList()) {
      if (block->Code != kFrequencyProbe) continue;
      ++probes;
      host.QueueAnswer(entry ? std::vector<std::string>{std::to_string(*entry)}
                             : std::vector<std::string>{});
      host.QueueAnswer(range);
    }
    if (probes == 0) {
      host.ShowError("The scheme has no frequency-characteristics block (code 60)");
      return kReportedError;
    }
    bench->AnalysisCommand(AnalysisMode::OptMaxAw);
  } else {
    if (criterion == kUserCriterion) session.EditFormula(criterionText);
    if (criterion == kIntegralE2Derivative) host.QueueAnswer({option("--tau", 1)});
    if (SimulatedCriterion(criterion)) {
      host.QueueAnswer({option("--limitation", session.settings().Limitation)});
      host.QueueAnswer({option("--step", bench->settings().StepSize),
                        option("--time", bench->settings().EndTime)});
    } else if (entry) {
      session.entry = *entry;
    } else {
      host.QueueAnswer({});  // "Entry": the probe's own, as the dialog offers it
    }
    session.Optimize();
  }

  host.onProcessEvents = nullptr;
  progress.Clear();

  // --- the result -------------------------------------------------------------------------------
  const OptimizationOutcome& outcome = session.LastOutcome();
  if (outcome.searched) {
    std::cout << "final: "
              << Point(outcome.evaluations, outcome.bestValue,
                       std::span<const Extended>(outcome.best.data(), outcome.best.size()))
              << '\n';
    for (size_t i = 0; i < outcome.names.size(); ++i)
      std::cout << "parameter: " << outcome.names[i] << " " << Number(outcome.best[i]) << '\n';
  }
  if (args.Has("--save") && outcome.searched) bench->SaveScheme(args.Option("--save"));
  // A search in which no trial gave a criterion (an unstable loop, a criterion never above
  // Limitation) found nothing, though it ended cleanly: the transcript says why.
  if (outcome.searched && !(outcome.bestValue < kPenalty)) return kReportedError;
  return Status(host);
}

}  // namespace veltan::cli
