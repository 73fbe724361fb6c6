// sweep: a study of a scheme over a grid of parameter values (or Monte Carlo draws around their
// values in the file), each point one run measured on one recorded curve, on several threads;
// the table as CSV, one row per point in grid order.
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <thread>

#include "app/cli/Cli.h"
#include "app/cli/Json.h"
#include "app/cli/Progress.h"
#include "scheme/Parameters.h"
#include "studies/Study.h"

namespace veltan::cli {

namespace {

// "N:NAME" into the parameter; the problem when it is not one.
std::string ParseParameter(const std::string& option, const std::string& text,
                           StudyParameter& parameter) {
  // The text must be a whole block number from 1 to 255, a colon and a non-empty name. "7:K" gives
  // block 7 with the name "K", while "7:" and "0:K" are refused. The parameter is written only on
  // success, and the empty string means no problem.
  const size_t colon = text.find(':');
  const auto number =
      colon == std::string::npos ? std::nullopt : ParseParameterText(text.substr(0, colon));
  if (!number || *number < 1 || *number > 255 || *number != std::trunc(*number) ||
      colon + 1 >= text.size())
    return option + " needs N:NAME with a block number 1..255, not '" + text + "'";
  parameter.block = static_cast<int>(*number);
  parameter.name = text.substr(colon + 1);
  return "";
}

// "N:NAME=B:E:COUNT" (a grid axis) or "N:NAME=normal:0.05" (a tolerance): the parameter and the
// three or two words after '='.
std::string SplitAssignment(const std::string& option, const std::string& text,
                            StudyParameter& parameter, std::vector<std::string>& words,
                            const char* form) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos) return option + " needs " + form + ", not '" + text + "'";
  if (std::string problem = ParseParameter(option, text.substr(0, equals), parameter);
      !problem.empty())
    return problem;
  // Words are only appended, and their count is not checked here: each caller passes a fresh
  // vector and checks for two or three words itself.
  std::istringstream rest(text.substr(equals + 1));
  for (std::string word; std::getline(rest, word, ':');) words.push_back(word);
  return "";
}

// Infinite and NaN texts are refused, so every value that reaches the axes, tolerances and counts
// is finite.
std::optional<double> NumberOf(const std::string& text) {
  const auto value = ParseParameterText(text);
  if (!value || !std::isfinite(static_cast<double>(*value))) return std::nullopt;
  return static_cast<double>(*value);
}

// The limit of 9e15 is below 2^53, so the double holds the integer exactly and the cast cannot
// overflow; "3.5" and "1e20" are refused and "12" gives 12.
std::optional<std::int64_t> WholeOf(const std::string& text) {
  const auto value = NumberOf(text);
  if (!value || *value != std::trunc(*value) || std::fabs(*value) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

}  // namespace

// All options are checked first. The scheme is then opened only to take the step, the time and the
// nominal values and to build the points, and it is released before the runs. The finished rows
// are written as CSV, with JSON and a summary line as well.
int Sweep(const Arguments& args, ScriptedHost& host) {
  // --- the command line, all of it checked before the scheme is opened
  if (!args.Has("--measure")) return Usage("sweep needs --measure M[,M...]");
  if (!args.Has("--curve")) return Usage("sweep needs --curve R:C (recorder block, curve)");
  if (!args.Has("--csv")) return Usage("sweep needs --csv OUT");
  // A grid takes one --mark per axis and Monte Carlo one --tolerance per parameter; the checks
  // below keep the two forms apart and make each complete.
  const bool monteCarlo = args.Has("--monte-carlo");
  if (monteCarlo && args.Has("--mark")) return Usage("--mark (a grid) and --monte-carlo go apart");
  if (!monteCarlo && (args.Has("--tolerance") || args.Has("--seed")))
    return Usage("--tolerance and --seed go with --monte-carlo");
  if (!monteCarlo && !args.Has("--mark")) return Usage("sweep needs --mark N:NAME=B:E:COUNT");
  if (monteCarlo && !args.Has("--tolerance"))
    return Usage("--monte-carlo needs --tolerance N:NAME=normal|uniform:RELATIVE");

  Study study;
  std::vector<std::vector<double>> axes;
  std::vector<Tolerance> tolerances;
  // Each occurrence becomes one study parameter, and the order given is the column order and, for
  // a grid, the axis order.
  for (const std::string& text : args.All(monteCarlo ? "--tolerance" : "--mark")) {
    StudyParameter parameter;
    std::vector<std::string> words;
    const char* option = monteCarlo ? "--tolerance" : "--mark";
    const char* form = monteCarlo ? "N:NAME=normal|uniform:RELATIVE" : "N:NAME=B:E:COUNT";
    if (std::string problem = SplitAssignment(option, text, parameter, words, form);
        !problem.empty())
      return Usage(problem);
    // The same block and name given twice is refused, named by its Column() text.
    for (const StudyParameter& other : study.parameters)
      if (other.block == parameter.block && other.name == parameter.name)
        return Usage(std::string(option) + " " + parameter.Column() + " is given twice");
    if (monteCarlo) {
      // Exactly two words are needed, the distribution and a non-negative relative spread:
      // "3:R=normal:0.05" gives Normal with 0.05, and a spread of 0 is accepted.
      const auto relative = words.size() == 2 ? NumberOf(words[1]) : std::nullopt;
      if (!relative || *relative < 0 || (words[0] != "normal" && words[0] != "uniform"))
        return Usage(std::string(option) + " needs " + form + ", not '" + text + "'");
      tolerances.push_back(
          {words[0] == "normal" ? ToleranceKind::Normal : ToleranceKind::Uniform, *relative});
    } else {
      // Exactly three words are needed, with COUNT a whole number from 1; any further limits on an
      // axis come from AxisValues, whose StudyError becomes a usage message.
      const auto begin = words.size() == 3 ? NumberOf(words[0]) : std::nullopt;
      const auto end = words.size() == 3 ? NumberOf(words[1]) : std::nullopt;
      const auto count = words.size() == 3 ? WholeOf(words[2]) : std::nullopt;
      if (!begin || !end || !count || *count < 1)
        return Usage(std::string(option) + " needs " + form +
                     " with COUNT a whole number from 1, not '" + text + "'");
      try {
        axes.push_back(AxisValues(*begin, *end, *count));
      } catch (const StudyError& error) {
        return Usage(std::string(option) + " " + text + ": " + error.what());
      }
    }
    // The parameter is stored only after its values are accepted, so axes[i] and tolerances[i]
    // stay at the same index as parameters[i].
    study.parameters.push_back(parameter);
  }
  std::istringstream measureList(args.Option("--measure"));
  // Measure names are split on commas and kept as typed, once ParseStudyMeasure has recognised
  // each one.
  for (std::string name; std::getline(measureList, name, ',');) {
    if (!ParseStudyMeasure(name))
      return Usage("--measure: unknown measure '" + name + "' (the measures are " +
                   StudyMeasureNames() + ")");
    study.measures.push_back(name);
  }
  {
    const std::string text = args.Option("--curve");
    const size_t colon = text.find(':');
    const auto recorder =
        colon == std::string::npos ? std::nullopt : WholeOf(text.substr(0, colon));
    const auto curve = colon == std::string::npos ? std::nullopt : WholeOf(text.substr(colon + 1));
    // The recorder must be a block from 1 to 255 and the curve from 1 to 3, both whole numbers.
    if (!recorder || !curve || *recorder < 1 || *recorder > 255 || *curve < 1 || *curve > 3)
      return Usage("--curve needs R:C, a recorder block 1..255 and a curve 1..3, not '" + text +
                   "'");
    study.recorder = static_cast<int>(*recorder);
    study.curve = static_cast<int>(*curve);
  }
  // hardware_concurrency may return 0, which the clamp turns into 1 thread; --threads overrides
  // the result within the same limits.
  study.threads = static_cast<int>(
      std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxStudyThreads));
  if (args.Has("--threads")) {
    const auto threads = WholeOf(args.Option("--threads"));
    if (!threads || *threads < 1 || *threads > kMaxStudyThreads)
      return Usage("--threads needs a whole number 1.." + std::to_string(kMaxStudyThreads));
    study.threads = static_cast<int>(*threads);
  }
  // These are only checked here; they are parsed again once the bench is open, so the dereferences
  // there cannot fail.
  for (const char* option : {"--step", "--time"})
    if (args.Has(option) && !ParseParameterText(args.Option(option)))
      return Usage(std::string(option) + " needs a number");
  std::int64_t runs = 0;
  // Without --seed the key stays 1.
  std::uint64_t drawsKey = 1;
  if (monteCarlo) {
    const auto count = WholeOf(args.Option("--monte-carlo"));
    if (!count || *count < 1) return Usage("--monte-carlo needs a number of runs from 1");
    runs = *count;
    if (args.Has("--seed")) {
      const auto value = WholeOf(args.Option("--seed"));
      if (!value || *value < 0) return Usage("--seed needs a whole number from 0");
      drawsKey = static_cast<std::uint64_t>(*value);
    }
  }

  // --- the scheme's own values (the nominal ones of a Monte Carlo study) and the points
  const std::string& file = args.positional[0];
  // The scheme is opened only after every option has passed, so a bad command line fails without
  // loading it.
  auto bench = OpenBench(host, file);
  if (!bench) return kReportedError;
  if (args.Has("--step"))
    study.simulation.step = *ParseParameterText(args.Option("--step"));
  else
    study.simulation.step = bench->settings().StepSize;
  if (args.Has("--time"))
    study.simulation.time = *ParseParameterText(args.Option("--time"));
  else
    study.simulation.time = bench->settings().EndTime;
  // The row width is every parameter plus every measure: two --mark axes and three measures give
  // 5.
  const std::size_t columns = study.parameters.size() + study.measures.size();
  try {
    if (monteCarlo) {
      // The nominal values are taken from the block's current parameter list in the opened scheme,
      // in the order the parameters were given.
      std::vector<double> nominal;
      for (const StudyParameter& parameter : study.parameters) {
        std::optional<double> value;
        for (const auto& named : bench->ParametersOf(parameter.block))
          if (named.name == parameter.name) value = static_cast<double>(named.value);
        if (!value) bench->SetParameter(parameter.block, parameter.name, 0);  // names the fault
        nominal.push_back(*value);
      }
      study.points = MonteCarloPoints(nominal, tolerances, runs, drawsKey, columns);
    } else {
      study.points = GridPoints(axes, columns);
    }
  } catch (const std::runtime_error& error) {  // StudyError, ParameterError
    host.ShowError(error.what());
    return kReportedError;
  }
  // The bench is released here; RunStudy is given the file name, not this bench.
  bench.reset();

  // --- the runs
  ProgressLine progress("sweep", !args.quiet, host);
  StudyTable table;
  try {
    // The callback reports finished and total points, and InterruptFlag lets Ctrl+C end the work,
    // leaving the rows finished so far marked in table.done.
    table = RunStudy(
        StudySource{file, {}}, study,
        [&](std::size_t done, std::size_t total) {
          progress.Update(double(done) / double(total), [&] {
            return "point " + std::to_string(done) + " of " + std::to_string(total) + ", " +
                   std::to_string(study.threads) + " threads";
          });
        },
        &InterruptFlag());
  } catch (const std::runtime_error& error) {
    // The progress line is cleared on both paths before anything else is printed.
    progress.Clear();
    host.ShowError(error.what());
    return kReportedError;
  }
  progress.Clear();

  // --- the table: the finished points in their order (all of them unless Ctrl+C ended the work)
  std::string csv;
  for (size_t c = 0; c < table.columns.size(); ++c) csv += (c ? "," : "") + table.columns[c];
  csv += '\n';
  std::size_t unstable = 0;
  // Unstable rows are counted only when a "stable" column exists, and a row counts when its value
  // there is 0.
  const auto stableColumn =
      std::find(table.columns.begin(), table.columns.end(), std::string("stable"));
  for (size_t r = 0; r < table.rows.size(); ++r) {
    // Unfinished rows are left out of both the CSV and the JSON, so the written rows keep grid
    // order with the gaps closed up.
    if (!table.done[r]) continue;
    for (size_t c = 0; c < table.rows[r].size(); ++c)
      csv += (c ? "," : "") + Number(table.rows[r][c]);
    csv += '\n';
    if (stableColumn != table.columns.end() &&
        table.rows[r][stableColumn - table.columns.begin()] == 0)
      ++unstable;
  }
  WriteText(args.Option("--csv"), csv, host);
  if (args.Has("--json")) {
    Json record = Json::MakeObject();
    record.Set("command", "sweep");
    record.Set("file", file);
    // "points" counts every row of the table, and "done" only the finished ones.
    record.Set("points", static_cast<long long>(table.rows.size()));
    record.Set("done", static_cast<long long>(table.DoneCount()));
    record.Set("stopped", table.stopped);
    if (stableColumn != table.columns.end())
      record.Set("unstable", static_cast<long long>(unstable));
    Json columnNames = Json::MakeArray();
    for (const std::string& name : table.columns) columnNames.Push(name);
    record.Set("columns", std::move(columnNames));
    Json rows = Json::MakeArray();
    for (size_t r = 0; r < table.rows.size(); ++r) {
      if (!table.done[r]) continue;
      Json row = Json::MakeArray();
      for (const double value : table.rows[r]) row.Push(value);
      rows.Push(std::move(row));
    }
    record.Set("rows", std::move(rows));
    WriteText(args.Option("--json"), record.Dump(), host);
  }
  std::cout << "sweep: " << table.DoneCount() << " of " << table.rows.size() << " points"
            << (table.stopped ? " (stopped)" : "");
  if (stableColumn != table.columns.end()) std::cout << ", " << unstable << " unstable";
  std::cout << '\n';
  return Status(host);
}

}  // namespace veltan::cli
