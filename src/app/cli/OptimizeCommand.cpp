// optimize: the parameters marked with --mark moved by a search method until the chosen
// criterion is smallest, the run dialog and the criterion's questions answered from the
// options; each improvement printed as "best: EVALUATIONS VALUE X1 X2 ...", then the final
// point, and the scheme with the values found written with --save.
#include <cmath>
#include <iostream>

#include "app/cli/Cli.h"
#include "app/cli/Json.h"
#include "app/cli/Progress.h"
#include "blocks/RecordingBlocks.h"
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
  // Ctrl+C ends the trial run in progress and the search after it, with the best point so far.
  session.stop = &InterruptFlag();
  // Each answer as its dialog row would keep it.
  auto stored = [&](const char* name, Real48 fallback) {
    return args.Has(name) ? Real48(*ParseParameterText(args.Option(name))) : fallback;
  };
  OptimizationOptions options;
  options.criterion = criterion;
  options.method = *method;
  if (criterion == kUserCriterion) options.formula = criterionText;
  options.Limitation = stored("--limitation", session.settings().Limitation);
  options.tau = stored("--tau", 1);
  options.step = stored("--step", bench->settings().StepSize);
  options.time = stored("--time", bench->settings().EndTime);
  options.entry = entry.value_or(0);
  FrequencyRange frequencies = bench->analysis().state().frequency;
  if (!range.empty()) {
    frequencies.begin = Real48(*ParseParameterText(range[0]));
    frequencies.end = Real48(*ParseParameterText(range[1]));
    frequencies.step = Real48(*ParseParameterText(range[2]));
  }
  options.range = frequencies;
  // The analytic criteria search with Poisk 2, as the window does.
  const int budget = SearchBudget(criterion <= kIntegralE2Derivative
                                      ? SearchMethod::Poisk2
                                      : static_cast<SearchMethod>(*method));
  if (SimulatedCriterion(criterion)) {
    const Extended h = *options.step, T = *options.time;
    if (h > 0 && T > 0) {
      const double steps = std::floor(static_cast<double>(T / h));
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

  // --- the search ----------------------------------------------------------------------------
  if (criterion == kMaxAmplitude) {
    FrequencyBlock* probe = nullptr;
    for (const auto& block : bench->scheme().BlockList())
      if (block->Code == kFrequencyProbe) {
        probe = dynamic_cast<FrequencyBlock*>(block.get());
        break;
      }
    if (!probe) {
      host.ShowError("The scheme has no frequency-characteristics block (code 60)");
      return kReportedError;
    }
    // The entry given is the probe's Entry from now on, as its dialog would have set it.
    if (entry) probe->Entry = static_cast<std::uint8_t>(*entry);
    session.onResult = [&](const MethodResult& result) { bench->analysis().Present(result); };
    session.OptimizeMaxAmplitude(*probe, options);
    session.onResult = nullptr;
  } else {
    session.Optimize(options);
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
  if (args.Has("--json") && outcome.searched && Status(host) == kOk) {
    Json parameters = Json::MakeArray();
    for (size_t i = 0; i < outcome.names.size(); ++i)
      parameters.Push(Json::MakeObject()
                          .Set("name", outcome.names[i])
                          .Set("start", outcome.start[i])
                          .Set("value", outcome.best[i]));
    Json json = Json::MakeObject();
    json.Set("command", "optimize")
        .Set("criterion", outcome.criterion)
        .Set("criterion_name", outcome.criterion == kMaxAmplitude
                                   ? "max A(w)"
                                   : kCriterionCaptions[outcome.criterion])
        .Set("method", kMethodNames[static_cast<int>(outcome.method)])
        .Set("evaluations", outcome.evaluations)
        .Set("best", outcome.bestValue < kPenalty ? Json(outcome.bestValue) : Json())
        .Set("failed_trials", outcome.failedTrials)
        .Set("parameters", std::move(parameters));
    if (outcome.criterion == kUserCriterion) json.Set("formula", criterionText);
    WriteText(args.Option("--json"), json.Dump(), host);
  }
  // A search in which no trial gave a criterion (an unstable loop, a criterion never above
  // Limitation) found nothing, though it ended cleanly: the transcript says why.
  if (outcome.searched && !(outcome.bestValue < kPenalty)) return kReportedError;
  return Status(host);
}

}  // namespace veltan::cli
