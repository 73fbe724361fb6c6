// harmonic, popov, synthesize, tune: the nonlinear analyses of a loop with one nonlinear block,
// and the synthesis and tuning of regulators, with their forms answered from the options, the
// transcript, the exact figures as lines of their own, and the plotted points as CSV.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

#include "app/cli/Cli.h"
#include "app/cli/Json.h"
#include "app/cli/Progress.h"
#include "blocks/RecordingBlocks.h"
#include "methods/NonlinearMethods.h"
#include "methods/SynthesisMethods.h"
#include "nonlinear/HarmonicLinearization.h"
#include "nonlinear/NonlinearLoop.h"
#include "nonlinear/PopovCriterion.h"
#include "scheme/CellCodes.h"
#include "scheme/Parameters.h"
#include "synthesis/RegulatorSynthesis.h"
#include "synthesis/RegulatorTuning.h"

namespace veltan::cli {

namespace {

// The graphs shown since `before`.
std::vector<GraphRequest> GraphsSince(const ScriptedHost& host, size_t before) {
  // `before` is a count taken earlier from the same host, so it must not exceed the current number
  // of graphs.
  return {host.Graphs().begin() + static_cast<long>(before), host.Graphs().end()};
}

// The plots' points and the last plot; nothing after an error (a failed command leaves every
// output file as it was).
void WriteFiles(const Arguments& args, const std::vector<GraphRequest>& plots, ScriptedHost& host) {
  // The status is checked first, so an error anywhere earlier in the transcript leaves both output
  // files untouched.
  if (Status(host) != kOk) return;
  if (args.Has("--csv")) WriteText(args.Option("--csv"), CurvesCsv(plots), host);
  // The CSV holds every plot given, while the SVG pictures only the last one.
  if (args.Has("--svg") && !plots.empty()) WriteText(args.Option("--svg"), Svg(plots.back()), host);
}

// A regulator type given as P, PI, PID or 1, 2, 3; "" when it is none of them.
std::string RegulatorTypeNumber(const std::string& text) {
  if (text == "P" || text == "1") return "1";
  if (text == "PI" || text == "2") return "2";
  if (text == "PID" || text == "3") return "3";
  return "";
}

// The value a dialog row keeps of a number already parsed by Triple.
Extended Stored(const std::string& text) { return Real48(*ParseParameterText(text)); }

// --range WB,WE,STEP as the frequency range; the problem when it makes no grid.
bool FrequencyOption(const std::vector<std::string>& range, FrequencyRange& frequencies,
                     std::string& problem) {
  // An empty range leaves `frequencies` as the caller made it, so the caller's default range
  // stands. Each bound is rounded to the stored form before FrequencyRangeError judges it.
  if (range.empty()) return true;
  frequencies.begin = Real48(Stored(range[0]));
  frequencies.end = Real48(Stored(range[1]));
  frequencies.step = Real48(Stored(range[2]));
  if (const auto error = FrequencyRangeError(frequencies)) {
    problem = "--range: " + *error;
    return false;
  }
  return true;
}

}  // namespace

// Every option is checked before the scheme is opened, so bad usage never touches the file. The
// command runs a parameter study only when --param-range is given, and a single harmonic run
// otherwise.
int Harmonic(const Arguments& args, ScriptedHost& host) {
  int number = 0;
  std::vector<std::string> range;
  std::string problem;
  // Triple runs only when --entry is valid, so `problem` holds the first fault found.
  if (!EntryOption(args, number, problem) || !Triple(args, "--param-range", range, problem))
    return Usage(problem);
  const size_t marks = args.All("--mark").size();
  const bool study = args.Has("--param-range");
  if (study && marks != 1) return Usage("--param-range needs exactly one --mark N:NAME");
  if (!study && marks > 0) return Usage("--mark needs --param-range B,E,STEP");
  HarmonicOptions options;
  options.block = number;
  options.once = !study;
  if (study) {
    const std::string error =
        HarmonicStudyRangeError(Stored(range[0]), Stored(range[1]), Stored(range[2]));
    if (!error.empty()) return Usage("--param-range: " + error);
    options.range = HarmonicStudyRange{
        "", Real48(Stored(range[0])), Real48(Stored(range[1])), Real48(Stored(range[2]))};
  }
  auto bench = OpenBench(host, args.positional[0]);
  if (!bench) return kReportedError;
  // Marks are set on the opened scheme before RunCommand, so the study sees which parameter is
  // marked.
  for (const std::string& mark : args.All("--mark"))
    if (const std::string bad = MarkParameter(bench->scheme(), mark); !bad.empty())
      return Usage(bad);
  if (!bench->RunCommand()) return kReportedError;
  host.Methods().transcribe = true;
  AnalysisSession& session = bench->analysis();
  // The study's progress; Ctrl+C ends it with the points so far.
  ProgressLine progress("harmonic", !args.quiet && study, host);
  // The study reports step h of count. For example, h = 3 and count = 12 give 0.25, shown as "25%
  // of its range". A count of 0 counts as done, and a false return after Ctrl+C ends the study.
  options.progress = [&](long h, long count) {
    const double done = count == 0 ? 1.0 : double(h) / double(count);
    progress.Update(done, [&] {
      return "parameter " + std::to_string(static_cast<int>(done * 100)) + "% of its range";
    });
    return !Interrupted();
  };
  ParameterRegistry registry;
  HarmonicReport report = HarmonicLinearization(bench->scheme(), registry, options);
  progress.Clear();
  // The copy is taken before `report` is moved into PresentHarmonicReport, so the figures below
  // are read from it.
  const HarmonicReport result = report;
  // The graph count is taken before anything is presented, so GraphsSince picks up only this
  // command's curves.
  const size_t graphs = host.Graphs().size();
  PresentHarmonicReport(session, std::move(report));
  // A single run with errors fails here, but a study with errors goes on; its errors are listed in
  // the JSON.
  if (result.refused || (!result.isStudy && !result.errors.empty())) return kReportedError;

  Json json = Json::MakeObject();
  json.Set("command", "harmonic");
  if (result.isStudy) {
    const HarmonicStudy& points = result.study;
    // An empty study writes neither a CSV nor a JSON file.
    if (points.values.empty()) return Status(host);
    Json rows = Json::MakeArray();
    for (size_t i = 0; i < points.values.size(); ++i) {
      // Each point goes to standard output as "harmonic: VALUE FREQUENCY AMPLITUDE", with exact
      // figures from Number.
      std::cout << "harmonic: " << Number(points.values[i]) << ' ' << Number(points.frequencies[i])
                << ' ' << Number(points.amplitudes[i]) << '\n';
      rows.Push(Json::MakeObject()
                    .Set("value", points.values[i])
                    .Set("frequency", points.frequencies[i])
                    .Set("amplitude", points.amplitudes[i]));
    }
    // Each item of the harmonic method list is chosen in turn after the count was taken, so
    // anything they plot falls into the CSV below.
    for (const MethodItem& item : MethodItems(MethodList::Harmonic)) session.ChooseMethod(item);
    if (args.Has("--csv") && Status(host) == kOk)
      WriteText(args.Option("--csv"), CurvesCsv(GraphsSince(host, graphs)), host);
    json.Set("parameter", points.parameter)
        .Set("range", Json::MakeObject()
                          .Set("begin", Extended(result.range.begin))
                          .Set("end", Extended(result.range.end))
                          .Set("step", Extended(result.range.step)))
        .Set("points", std::move(rows));
    Json errors = Json::ArrayOf(result.errors);
    json.Set("errors", std::move(errors));
  } else {
    // The exact figures of every crossover; the oscillation reported is the last with an
    // amplitude.
    std::string csv = "frequency,amplitude\n";
    Json rows = Json::MakeArray();
    for (const HarmonicCandidate& candidate : result.solution.candidates) {
      std::cout << "harmonic: " << Number(candidate.frequency) << ' '
                << Number(candidate.amplitude) << '\n';
      csv += Number(candidate.frequency) + ',' + Number(candidate.amplitude) + '\n';
      rows.Push(Json::MakeObject()
                    .Set("frequency", candidate.frequency)
                    .Set("amplitude", candidate.amplitude));
    }
    if (args.Has("--csv") && Status(host) == kOk) WriteText(args.Option("--csv"), csv, host);
    json.Set("crossovers", std::move(rows))
        .Set("oscillation", Json::MakeObject()
                                .Set("frequency", result.solution.frequency)
                                .Set("amplitude", result.solution.amplitude))
        .Set("verdict", result.verdict);
  }
  if (args.Has("--json") && Status(host) == kOk) WriteText(args.Option("--json"), json.Dump(), host);
  return Status(host);
}

// The range is checked before the scheme is opened. A hodograph is computed only when --range is
// given, which is why --csv and --svg require it.
int Popov(const Arguments& args, ScriptedHost& host) {
  int number = 0;
  std::vector<std::string> range;
  std::string problem;
  if (!EntryOption(args, number, problem) || !Triple(args, "--range", range, problem))
    return Usage(problem);
  if ((args.Has("--csv") || args.Has("--svg")) && range.empty())
    return Usage("--csv and --svg need the hodograph's --range WB,WE,STEP");
  FrequencyRange frequencies;
  if (!FrequencyOption(range, frequencies, problem)) return Usage(problem);
  auto bench = OpenBench(host, args.positional[0]);
  if (!bench) return kReportedError;
  if (!bench->RunCommand()) return kReportedError;
  host.Methods().transcribe = true;
  PopovOptions options;
  options.block = number;
  if (!range.empty()) options.hodograph = frequencies;
  const PopovReport report = PopovCriterion(bench->scheme(), options);
  // The message box first, then the exact figures, then the hodograph.
  PopovReport verdict = report;
  verdict.hodograph.reset();
  PresentPopovReport(bench->analysis(), verdict);
  if (!report.error.empty()) return kReportedError;
  const PopovLine& line = report.line;
  // An unbounded line prints "inf" in place of kkrit. In the JSON, the infinity becomes the string
  // "inf".
  if (line.unbounded)
    std::cout << "popov: inf " << Number(line.q) << '\n';
  else
    std::cout << "popov: " << Number(line.kkrit) << ' ' << Number(line.q) << '\n';
  const size_t graphs = host.Graphs().size();
  // Files are written only when there is a hodograph, and its graphs are the only ones shown since
  // the count.
  if (report.hodograph) {
    bench->analysis().Present(*report.hodograph);
    WriteFiles(args, GraphsSince(host, graphs), host);
  }
  if (args.Has("--json") && Status(host) == kOk) {
    Json json = Json::MakeObject();
    json.Set("command", "popov")
        .Set("block", report.block)
        .Set("verdict", report.verdict)
        .Set("kkrit", line.unbounded ? Json(std::numeric_limits<double>::infinity())
                                     : Json(line.kkrit))
        .Set("q", line.q)
        .Set("unbounded", line.unbounded)
        .Set("points", Json::MakeObject()
                           .Set("frequency", Json::ArrayOf(line.frequencies))
                           .Set("X", Json::ArrayOf(line.X))
                           .Set("Y", Json::ArrayOf(line.Y)));
    WriteText(args.Option("--json"), json.Dump(), host);
  }
  return Status(host);
}

// The command takes no scheme file; the plant comes wholly from --w1 and --w3.
int Synthesize(const Arguments& args, ScriptedHost& host) {
  if (!args.Has("--w1") || !args.Has("--w3") || !args.Has("--types"))
    return Usage("synthesize needs --w1, --w3 and --types");
  struct Part {
    std::vector<std::string> m, n;
  } w1, w3;
  // Each pair holds a pointer, so the copied pair still fills w1 or w3.
  for (auto [option, part] : {std::pair{"--w1", &w1}, std::pair{"--w3", &w3}}) {
    const std::string problem =
        ParseTypedTransferFunction(option, args.Option(option), part->m, part->n);
    if (!problem.empty()) return Usage(problem);
  }
  std::vector<std::string> types;
  {
    // Commas become blanks before splitting, so "PI,3" gives the types "2" and "3".
    std::string text = args.Option("--types");
    for (char& c : text)
      if (c == ',') c = ' ';
    std::istringstream words(text);
    for (std::string word; words >> word;) {
      const std::string type = RegulatorTypeNumber(word);
      if (type.empty()) return Usage("--types: '" + word + "' is not P, PI, PID, 1, 2 or 3");
      types.push_back(type);
    }
  }
  if (types.size() != 2) return Usage("--types needs two regulator types T1,T2");

  auto polynomial = [](const std::vector<std::string>& c) {
    std::vector<Extended> values;
    for (const auto& text : c) values.push_back(Real48(*ParseParameterText(text)));
    return Polynomial::FromCoefficients(values);
  };
  SynthesisOptions options;
  options.plant = {polynomial(w1.m), polynomial(w1.n), polynomial(w3.m), polynomial(w3.n)};
  // stoi only ever sees "1", "2" or "3" here, as given by RegulatorTypeNumber.
  options.type1 = std::stoi(types[0]);
  options.type2 = std::stoi(types[1]);

  // A bench with no scheme opened serves only for its analysis session to present through the
  // host.
  Workbench bench(host);
  host.Methods().transcribe = true;
  const SynthesisResult result = Synthesize(options);
  // An order the synthesis refuses ends it before the types are listed.
  if (result.error != kNOrderTooBig && result.error != kMOrderTooBig)
    bench.analysis().Present(SynthesisTypeList());
  bench.analysis().Present(SynthesisReport(result));
  // The synthesis's own error or any error line in the transcript ends the command before the
  // figures are printed.
  if (!result.error.empty() || Status(host) != kOk) return kReportedError;

  std::string csv = "regulator,type,k,ti,td\n";
  Json json = Json::MakeObject();
  json.Set("command", "synthesize");
  for (auto [name, regulator] : {std::pair{"RG1", &result.rg1}, std::pair{"RG2", &result.rg2}}) {
    std::cout << name << ": " << Number(regulator->k) << ' ' << Number(regulator->ti) << ' '
              << Number(regulator->td) << '\n';
    csv += std::string(name) + ',' + std::to_string(regulator->type) + ',' + Number(regulator->k) +
           ',' + Number(regulator->ti) + ',' + Number(regulator->td) + '\n';
    static const char* const kTypes[] = {"P", "PI", "PID"};
    // The clamp keeps the index within the three names whatever type the result holds.
    json.Set(name, Json::MakeObject()
                       .Set("type", kTypes[std::clamp(regulator->type, 1, 3) - 1])
                       .Set("k", regulator->k)
                       .Set("ti", regulator->ti)
                       .Set("td", regulator->td));
  }
  json.Set("notes", Json::ArrayOf(result.notes));
  if (args.Has("--csv")) WriteText(args.Option("--csv"), csv, host);
  if (args.Has("--json") && Status(host) == kOk) WriteText(args.Option("--json"), json.Dump(), host);
  return Status(host);
}

int Tune(const Arguments& args, ScriptedHost& host) {
  // --- the command line ---------------------------------------------------------------------
  const bool typed = args.Has("--tf");
  // Having both or neither of --tf and --entry is refused, since typed equals Has("--entry") in
  // exactly those cases.
  if (typed == args.Has("--entry")) return Usage("tune needs --entry K or --tf \"N;D\"");
  // The table gives this command no fixed file count, so it checks its own: none with --tf and one
  // with --entry.
  if (args.positional.size() != (typed ? 0u : 1u))
    return Usage(typed ? "tune --tf takes no FILE" : "tune --entry K needs a scheme FILE");
  // Looked at before anything opens it: a pipe would leave the reader waiting for ever.
  if (!typed)
    if (const int status = CheckInputFile(args.positional[0]); status != kOk) return status;
  int entry = 0;
  std::string problem;
  if (!EntryOption(args, entry, problem)) return Usage(problem);
  std::vector<std::string> numerator, denominator;
  if (typed) {
    problem = ParseTypedTransferFunction("--tf", args.Option("--tf"), numerator, denominator);
    if (!problem.empty()) return Usage(problem);
  }
  // An absent --type reads as "", which RegulatorTypeNumber refuses along with any unknown name.
  const std::string type = RegulatorTypeNumber(args.Option("--type"));
  if (type.empty()) return Usage("tune needs --type P, PI or PID");
  std::vector<std::string> range, ti;
  if (!Triple(args, "--range", range, problem) || !Triple(args, "--ti", ti, problem))
    return Usage(problem);
  FrequencyRange frequencies;
  if (!FrequencyOption(range, frequencies, problem)) return Usage(problem);
  if (!ti.empty()) {
    const std::string error = IntegralTimesError(Stored(ti[0]), Stored(ti[1]), Stored(ti[2]));
    if (!error.empty()) return Usage("--ti: " + error);
  }
  // --M and --alpha are only checked here; they are read later through Stored, which assumes they
  // parse.
  for (const char* option : {"--M", "--alpha"})
    if (args.Has(option) && !ParseParameterText(args.Option(option)))
      return Usage(std::string(option) + " needs a number");
  // A P regulator has no integral time, so the options that shape the Ti table are refused for it.
  if (type == "1" && (args.Has("--ti") || args.Has("--alpha") || args.Has("--draw-each")))
    return Usage("--ti, --alpha and --draw-each are for PI and PID");
  if (type == "2" && args.Has("--alpha")) return Usage("--alpha is for PID");

  // --- the plant, as "Oth&er" composes it -----------------------------------------------------
  std::unique_ptr<Workbench> bench;
  // A typed function gets a fresh scheme holding one frequency probe at cell 1,1. EntryInput later
  // hands that probe the typed coefficients.
  if (typed) {
    bench = std::make_unique<Workbench>(host);
    bench->scheme().PlaceElement(1, 1, kFrequencyProbe);
  } else {
    bench = OpenBench(host, args.positional[0]);
    if (!bench) return kReportedError;
  }
  int probes = 0;
  // Scheme files without a probe are refused before running, since the tuning needs the probe's
  // analysed transfer function.
  for (const auto& block : bench->scheme().BlockList()) probes += block->Code == kFrequencyProbe;
  if (probes == 0) {
    host.ShowError("The scheme has no frequency-characteristics block (code 60)");
    return kReportedError;
  }
  if (!bench->RunCommand()) return kReportedError;
  host.Methods().transcribe = true;
  // Error lines are counted before the analysis, so only errors it adds end the command.
  const size_t errors = host.Lines("error: ").size();
  {
    // The preset exists only within this block, around the single AnalysisCommand call that reads
    // it.
    AnalysisSession::PresetProbeInput preset(bench->analysis(),
                                             EntryInput(entry, numerator, denominator));
    bench->AnalysisCommand(AnalysisMode::Other);
  }
  if (host.Lines("error: ").size() != errors) return kReportedError;

  // --- the tuning ------------------------------------------------------------------------------
  AnalysisSession& session = bench->analysis();
  FrequencyBlock* probe = session.LastProbeBlock();
  // With no probe analysed, the command ends with whatever status the transcript already gives.
  if (!probe) return Status(host);
  const auto w = session.Analysed(*probe);
  if (!w) return kReportedError;
  TuningOptions options;
  options.type = static_cast<RegulatorType>(std::stoi(type));
  // Each value as its dialog row keeps it.
  options.M = args.Has("--M") ? Stored(args.Option("--M"))
                               : Extended(Real48(kOfferedOscillationIndex));
  // Without --range, the session's current frequency range is used.
  options.range = range.empty() ? session.state().frequency : frequencies;
  if (!ti.empty()) {
    options.tiBegin = Real48(Stored(ti[0]));
    options.tiEnd = Real48(Stored(ti[1]));
    options.tiStep = Real48(Stored(ti[2]));
  }
  if (args.Has("--alpha")) options.alpha = Real48(Stored(args.Option("--alpha")));
  options.drawEach = args.Has("--draw-each");
  // The integral times' progress; Ctrl+C ends the table with the values so far.
  ProgressLine progress("tune", !args.quiet, host);
  // A zero count passes -1.0 rather than dividing by zero. Position 2 of 10 gives 0.2 and "Ti
  // value 3 of 10", since positions count from 0.
  options.progress = [&](int position, int count) {
    progress.Update(count > 0 ? double(position) / count : -1.0, [&] {
      return "Ti value " + std::to_string(position + 1) + " of " + std::to_string(count);
    });
    return !Interrupted();
  };
  const size_t graphs = host.Graphs().size();
  const TuningReport report = TuneRegulator(w->N, w->D, options);
  progress.Clear();
  PresentTuningReport(session, report);
  if (!report.error.empty()) return kReportedError;
  Json json = Json::MakeObject();
  json.Set("command", "tune").Set("type", type == "1" ? "P" : type == "2" ? "PI" : "PID");
  json.Set("M", options.M);
  if (options.type == RegulatorType::P) {
    // The exact gain of the construction just shown.
    if (report.fit.error.empty())
      std::cout << "Kr: " << (report.fit.limited ? Number(report.fit.kr) : std::string("-"))
                << '\n';
    // kr is null in the JSON when no gain was found.
    json.Set("limited", report.fit.error.empty() && report.fit.limited)
        .Set("kr", report.found ? Json(report.kr) : Json())
        .Set("radius", report.fit.radius)
        .Set("L", report.fit.L);
  } else {
    const TuningTable& table = report.table;
    Json rows = Json::MakeArray();
    for (size_t i = 0; i < table.ti.size(); ++i) {
      std::cout << "Ti,Kr: " << Number(table.ti[i]) << ' '
                << (table.limited[i] ? Number(table.kr[i]) : std::string("-")) << '\n';
      rows.Push(Json::MakeObject()
                    .Set("ti", table.ti[i])
                    .Set("kr", table.limited[i] ? Json(table.kr[i]) : Json()));
    }
    if (report.chosen)
      std::cout << "chosen: " << Number(report.ti) << ' ' << Number(report.kr) << '\n';
    session.Present(report.choice);
    json.Set("table", std::move(rows));
    if (report.found) {
      // ki is the reciprocal of the chosen Ti. For example, Ti = 4 gives ki = 0.25.
      json.Set("kr", report.kr).Set("ti", report.ti).Set("ki", 1 / report.ti);
      if (options.type == RegulatorType::PID)
        json.Set("alpha", Extended(options.alpha)).Set("td", report.td);
    }
  }
  // The CSV and SVG hold only the graphs presented since `graphs`, and nothing is written after an
  // error.
  WriteFiles(args, GraphsSince(host, graphs), host);
  if (args.Has("--json") && Status(host) == kOk) WriteText(args.Option("--json"), json.Dump(), host);
  return Status(host);
}

}  // namespace veltan::cli
