// harmonic, popov, synthesize, tune: the nonlinear analyses of a loop with one nonlinear block,
// and the synthesis and tuning of regulators, with their forms answered from the options, the
// transcript, the exact figures as lines of their own, and the plotted points as CSV.
#include <cmath>
#include <iostream>
#include <sstream>

#include "app/cli/Cli.h"
#include "app/cli/Progress.h"
#include "blocks/RecordingBlocks.h"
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
  return {host.Graphs().begin() + static_cast<long>(before), host.Graphs().end()};
}

// The plots' points and the last plot; nothing after an error (a failed command leaves every
// output file as it was).
void WriteFiles(const Arguments& args, const std::vector<GraphRequest>& plots, ScriptedHost& host) {
  if (Status(host) != kOk) return;
  if (args.Has("--csv")) WriteText(args.Option("--csv"), CurvesCsv(plots), host);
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

int Harmonic(const Arguments& args, ScriptedHost& host) {
  int number = 0;
  std::vector<std::string> range;
  std::string problem;
  if (!EntryOption(args, number, problem) || !Triple(args, "--param-range", range, problem))
    return Usage(problem);
  const size_t marks = args.All("--mark").size();
  const bool study = args.Has("--param-range");
  if (study && marks != 1) return Usage("--param-range needs exactly one --mark N:NAME");
  if (!study && marks > 0) return Usage("--mark needs --param-range B,E,STEP");
  if (study) {
    const std::string error =
        HarmonicStudyRangeError(Stored(range[0]), Stored(range[1]), Stored(range[2]));
    if (!error.empty()) return Usage("--param-range: " + error);
  }
  auto bench = OpenBench(host, args.positional[0]);
  if (!bench) return kReportedError;
  for (const std::string& mark : args.All("--mark"))
    if (const std::string bad = MarkParameter(bench->scheme(), mark); !bad.empty())
      return Usage(bad);
  if (!bench->RunCommand()) return kReportedError;
  host.Methods().transcribe = true;
  AnalysisSession& session = bench->analysis();
  const size_t errors = host.Lines("error: ").size(), graphs = host.Graphs().size();
  if (study) host.QueueAnswer(range);
  // The study's progress, from the strip it fills; Ctrl+C ends it with the points so far.
  ProgressLine progress("harmonic", !args.quiet && study, host);
  host.onProcessEvents = [&] {
    const int width = host.ProgressStripWidth();
    progress.Update(double(host.ProgressX()) / width, [&] {
      return "parameter " + std::to_string(host.ProgressX() * 100 / width) + "% of its range";
    });
  };
  RunHarmonicLinearization(session, number);
  host.onProcessEvents = nullptr;
  progress.Clear();
  if (host.Lines("error: ").size() != errors && !study) return kReportedError;

  if (study) {
    const HarmonicStudy& points = session.state().harmonicStudy;
    if (points.values.empty()) return Status(host);
    for (size_t i = 0; i < points.values.size(); ++i)
      std::cout << "harmonic: " << Number(points.values[i]) << ' ' << Number(points.frequencies[i])
                << ' ' << Number(points.amplitudes[i]) << '\n';
    for (const MethodItem& item : MethodItems(MethodList::Harmonic)) session.ChooseMethod(item);
    if (args.Has("--csv") && Status(host) == kOk)
      WriteText(args.Option("--csv"), CurvesCsv(GraphsSince(host, graphs)), host);
    return Status(host);
  }
  // The exact figures of every crossover, the reported one last among those with an amplitude.
  const Scheme& scheme = bench->scheme();
  BlockObject* nonlinear =
      number == 0 ? LastNonlinearBlock(scheme, IsHarmonicNonlinearity) : scheme.Block(number);
  Polynomial n, d;
  if (!nonlinear || ComposeAroundBlock(scheme, nonlinear->Number, n, d)) return Status(host);
  const HarmonicSolution solution = SolveHarmonicBalance(n, d, *nonlinear);
  std::string csv = "frequency,amplitude\n";
  for (const HarmonicCandidate& candidate : solution.candidates) {
    std::cout << "harmonic: " << Number(candidate.frequency) << ' ' << Number(candidate.amplitude)
              << '\n';
    csv += Number(candidate.frequency) + ',' + Number(candidate.amplitude) + '\n';
  }
  if (args.Has("--csv") && Status(host) == kOk) WriteText(args.Option("--csv"), csv, host);
  return Status(host);
}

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
  AnalysisSession& session = bench->analysis();
  const size_t errors = host.Lines("error: ").size();
  RunPopov(session, number);
  if (host.Lines("error: ").size() != errors) return kReportedError;
  Polynomial n, d;
  if (!PopovLinearPart(session, number, n, d)) return kReportedError;
  const PopovLine line = PopovCriticalGain(n, d);
  if (line.unbounded)
    std::cout << "popov: inf " << Number(line.q) << '\n';
  else
    std::cout << "popov: " << Number(line.kkrit) << ' ' << Number(line.q) << '\n';
  if (range.empty()) return Status(host);
  const size_t graphs = host.Graphs().size();
  session.Present(ModifiedHodograph(n, d, frequencies));
  WriteFiles(args, GraphsSince(host, graphs), host);
  return Status(host);
}

int Synthesize(const Arguments& args, ScriptedHost& host) {
  if (!args.Has("--w1") || !args.Has("--w3") || !args.Has("--types"))
    return Usage("synthesize needs --w1, --w3 and --types");
  struct Part {
    std::vector<std::string> m, n;
  } w1, w3;
  for (auto [option, part] : {std::pair{"--w1", &w1}, std::pair{"--w3", &w3}}) {
    const std::string problem =
        ParseTypedTransferFunction(option, args.Option(option), part->m, part->n);
    if (!problem.empty()) return Usage(problem);
  }
  std::vector<std::string> types;
  {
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

  Workbench bench(host);
  host.Methods().transcribe = true;
  // The forms as a person fills them; an order the form refuses is answered no further, so
  // its message ends the synthesis.
  bool complete = true;
  for (const Part* part : {&w1, &w3}) {
    if (!complete) break;
    host.QueueAnswer({std::to_string(part->n.size() - 1), std::to_string(part->m.size() - 1)});
    complete = part->n.size() <= kMaxSynthesisOrder + 1 && part->m.size() <= kMaxSynthesisOrder + 1;
    if (!complete) break;
    for (const auto& c : part->n) host.QueueAnswer({c});
    for (const auto& c : part->m) host.QueueAnswer({c});
  }
  if (complete) host.QueueAnswer(types);
  SynthesizeByPrompts(bench.analysis());
  if (!complete || Status(host) != kOk) return kReportedError;

  auto polynomial = [](const std::vector<std::string>& c) {
    std::vector<Extended> values;
    for (const auto& text : c) values.push_back(Real48(*ParseParameterText(text)));
    return Polynomial::FromCoefficients(values);
  };
  const SynthesisResult result =
      SynthesizeRegulators({polynomial(w1.m), polynomial(w1.n), polynomial(w3.m), polynomial(w3.n)},
                           std::stoi(types[0]), std::stoi(types[1]));
  std::string csv = "regulator,type,k,ti,td\n";
  for (auto [name, regulator] : {std::pair{"RG1", &result.rg1}, std::pair{"RG2", &result.rg2}}) {
    std::cout << name << ": " << Number(regulator->k) << ' ' << Number(regulator->ti) << ' '
              << Number(regulator->td) << '\n';
    csv += std::string(name) + ',' + std::to_string(regulator->type) + ',' + Number(regulator->k) +
           ',' + Number(regulator->ti) + ',' + Number(regulator->td) + '\n';
  }
  if (args.Has("--csv")) WriteText(args.Option("--csv"), csv, host);
  return Status(host);
}

int Tune(const Arguments& args, ScriptedHost& host) {
  // --- the command line ---------------------------------------------------------------------
  const bool typed = args.Has("--tf");
  if (typed == args.Has("--entry")) return Usage("tune needs --entry K or --tf \"N;D\"");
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
  for (const char* option : {"--M", "--alpha"})
    if (args.Has(option) && !ParseParameterText(args.Option(option)))
      return Usage(std::string(option) + " needs a number");
  if (type == "1" && (args.Has("--ti") || args.Has("--alpha") || args.Has("--draw-each")))
    return Usage("--ti, --alpha and --draw-each are for PI and PID");
  if (type == "2" && args.Has("--alpha")) return Usage("--alpha is for PID");

  // --- the plant, as "Oth&er" composes it -----------------------------------------------------
  std::unique_ptr<Workbench> bench;
  if (typed) {
    bench = std::make_unique<Workbench>(host);
    bench->scheme().PlaceElement(1, 1, kFrequencyProbe);
  } else {
    bench = OpenBench(host, args.positional[0]);
    if (!bench) return kReportedError;
  }
  int probes = 0;
  for (const auto& block : bench->scheme().BlockList()) probes += block->Code == kFrequencyProbe;
  if (probes == 0) {
    host.ShowError("The scheme has no frequency-characteristics block (code 60)");
    return kReportedError;
  }
  if (!bench->RunCommand()) return kReportedError;
  host.Methods().transcribe = true;
  for (int p = 0; p < probes; ++p) QueueEntry(host, std::to_string(entry), numerator, denominator);
  const size_t errors = host.Lines("error: ").size();
  bench->AnalysisCommand(AnalysisMode::Other);
  if (host.Lines("error: ").size() != errors) return kReportedError;

  // --- the method's forms, answered -------------------------------------------------------------
  AnalysisSession& session = bench->analysis();
  TuningState& tuning = session.state().tuning;
  tuning.drawEach = args.Has("--draw-each");
  if (type != "1") {
    std::vector<std::string> times = ti.empty()
                                         ? std::vector<std::string>{FormatParameter(tuning.tiBegin),
                                                                    FormatParameter(tuning.tiEnd),
                                                                    FormatParameter(tuning.tiStep)}
                                         : ti;
    if (type == "3")
      times.push_back(args.Has("--alpha") ? args.Option("--alpha") : FormatParameter(tuning.alpha));
    host.QueueAnswer(times);
  }
  host.QueueAnswer(range);
  host.QueueAnswer(args.Has("--M") ? std::vector<std::string>{args.Option("--M")}
                                   : std::vector<std::string>{});
  const size_t graphs = host.Graphs().size();
  const int revision = tuning.revision;
  // The integral times' progress; Ctrl+C ends the table with the values so far.
  ProgressLine progress("tune", !args.quiet, host);
  host.Methods().onProgress = [&](int position, int maximum) {
    progress.Update(maximum > 0 ? double(position) / maximum : -1.0, [&] {
      return "Ti value " + std::to_string(position + 1) + " of " + std::to_string(maximum);
    });
    return !Interrupted();
  };
  session.ChooseMethod(MethodItems(MethodList::RegulatorType)[std::stoi(type) - 1]);
  host.Methods().onProgress = nullptr;
  progress.Clear();
  if (type == "1") {
    // The exact gain of the construction just shown.
    FrequencyBlock* probe = session.LastProbeBlock();
    const auto M = args.Has("--M") ? ParseParameterText(args.Option("--M"))
                                   : std::optional<Extended>(kOfferedOscillationIndex);
    if (probe && *M >= kSmallestOscillationIndex && Status(host) == kOk &&
        host.Graphs().size() > graphs) {
      const MCircleFit fit = FitMCircle(probe->AnalysedNumerator, probe->AnalysedDenominator,
                                        Real48(*M), FrequencyGrid(session.state().frequency));
      if (fit.error.empty())
        std::cout << "Kr: " << (fit.limited ? Number(fit.kr) : std::string("-")) << '\n';
    }
  }
  if (type != "1" && tuning.revision != revision) {
    for (size_t i = 0; i < tuning.table.ti.size(); ++i)
      std::cout << "Ti,Kr: " << Number(tuning.table.ti[i]) << ' '
                << (tuning.table.limited[i] ? Number(tuning.table.kr[i]) : std::string("-"))
                << '\n';
    if (const auto c = TangentColumn(tuning.table))
      std::cout << "chosen: " << Number(tuning.table.ti[*c]) << ' ' << Number(tuning.table.kr[*c])
                << '\n';
    RunIntegralTimeChoice(session);
  }
  WriteFiles(args, GraphsSince(host, graphs), host);
  return Status(host);
}

}  // namespace veltan::cli
