// analyze: the transfer function composed from a scheme (or typed), one method of the Methods
// window run on it with its forms answered from the options, and the plotted points written as
// CSV and the plot as SVG.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "analysis/DDecomposition.h"
#include "analysis/StabilityMargins.h"
#include "app/cli/Cli.h"
#include "app/cli/Progress.h"
#include "blocks/RecordingBlocks.h"
#include "graphs/PlotEngine.h"
#include "graphs/SvgCanvas.h"
#include "scheme/CellCodes.h"
#include "scheme/Parameters.h"

namespace veltan::cli {

namespace {

// Methods that show no plot.
const char* const kNoPlot[] = {"routh",   "hurwitz", "error-coefficients", "square-functional",
                               "roots-n", "roots-d"};

AnalysisMode ModeFor(MethodList list) {
  switch (list) {
    case MethodList::Character:
      return AnalysisMode::Character;
    case MethodList::Stability:
      return AnalysisMode::Stability;
    case MethodList::Quality:
      return AnalysisMode::Quality;
    case MethodList::Roots:
      return AnalysisMode::Root;
    default:
      return AnalysisMode::Synthesis;
  }
}

std::string MapSvg(const DecompositionMap& map) {
  SvgCanvas canvas(MapGeometry::kPictureWidth, MapGeometry::kPictureHeight);
  DrawDecompositionMap(canvas, map, {});
  return canvas.Document();
}

void AppendRoots(std::string& csv, int curve, const std::optional<RootList>& roots) {
  if (!roots) return;
  for (int t = 0; t < roots->Count(); ++t)
    csv += std::to_string(curve) + ',' + std::to_string(t) + ',' + Number(roots->re[t]) + ',' +
           Number(roots->im[t]) + '\n';
}

// The margins as scripts read them: the smallest on the "margins:" line, every other crossing
// on a line of its own.
void PrintMargins(const StabilityMargins& m) {
  std::cout << "margins: gm=" << MarginNumber(m.GainMargin())
            << " gm_db=" << MarginNumber(m.GainMarginDb())
            << " w_pc=" << MarginNumber(m.PhaseCrossover())
            << " pm_deg=" << MarginNumber(m.PhaseMargin())
            << " w_gc=" << MarginNumber(m.GainCrossover())
            << " dm=" << MarginNumber(m.DelayMargin()) << "\n";
  for (size_t i = 0; i < m.phaseCrossings.size(); ++i)
    if (int(i) != m.gainIndex)
      std::cout << "crossing: phase w_pc=" << MarginNumber(m.phaseCrossings[i].frequency)
                << " gm=" << MarginNumber(m.phaseCrossings[i].gain)
                << " gm_db=" << MarginNumber(m.phaseCrossings[i].gainDb) << "\n";
  for (size_t i = 0; i < m.gainCrossings.size(); ++i)
    if (int(i) != m.phaseIndex)
      std::cout << "crossing: gain w_gc=" << MarginNumber(m.gainCrossings[i].frequency)
                << " pm_deg=" << MarginNumber(m.gainCrossings[i].phase)
                << " dm=" << MarginNumber(m.gainCrossings[i].delay) << "\n";
}

// JSON has no infinity: an infinite margin is the string "inf", a frequency that does not exist
// is null.
std::string JsonNumber(double value) {
  if (std::isnan(value)) return "null";
  if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
  return MarginNumber(value);
}

std::string MarginsJson(const StabilityMargins& m) {
  std::string json = "{\"gm\": " + JsonNumber(m.GainMargin()) +
                     ", \"gm_db\": " + JsonNumber(m.GainMarginDb()) +
                     ", \"w_pc\": " + JsonNumber(m.PhaseCrossover()) +
                     ", \"pm_deg\": " + JsonNumber(m.PhaseMargin()) +
                     ", \"w_gc\": " + JsonNumber(m.GainCrossover()) +
                     ", \"dm\": " + JsonNumber(m.DelayMargin()) + ",\n \"phase_crossings\": [";
  for (size_t i = 0; i < m.phaseCrossings.size(); ++i)
    json += std::string(i ? ", " : "") + "{\"w_pc\": " + JsonNumber(m.phaseCrossings[i].frequency) +
            ", \"gm\": " + JsonNumber(m.phaseCrossings[i].gain) +
            ", \"gm_db\": " + JsonNumber(m.phaseCrossings[i].gainDb) + "}";
  json += "],\n \"gain_crossings\": [";
  for (size_t i = 0; i < m.gainCrossings.size(); ++i)
    json += std::string(i ? ", " : "") + "{\"w_gc\": " + JsonNumber(m.gainCrossings[i].frequency) +
            ", \"pm_deg\": " + JsonNumber(m.gainCrossings[i].phase) +
            ", \"dm\": " + JsonNumber(m.gainCrossings[i].delay) + "}";
  return json + "]}\n";
}

}  // namespace

int Analyze(const Arguments& args, ScriptedHost& host) {
  // --- the command line ---------------------------------------------------------------------
  if (args.positional.empty() || args.positional.size() > 2)
    return Usage("analyze takes [FILE] METHOD");
  const std::string methodName = args.positional.back();
  const MethodItem* item = FindMethod(methodName);
  if (!item || !item->run) return Usage("unknown method " + methodName);
  const bool withFile = args.positional.size() == 2;
  const bool typed = args.Has("--tf");
  if (typed == args.Has("--entry")) return Usage("analyze needs --entry K or --tf \"N;D\"");
  if (args.Has("--entry") && !withFile) return Usage("--entry needs a scheme FILE");
  std::string entry = "0";
  std::string problem;
  if (!typed) {
    int k = 0;
    if (!EntryOption(args, k, problem)) return Usage(problem);
    entry = std::to_string(k);
  }
  std::vector<std::string> numerator, denominator;
  if (typed) {
    const std::string problem =
        ParseTypedTransferFunction("--tf", args.Option("--tf"), numerator, denominator);
    if (!problem.empty()) return Usage(problem);
  }
  std::vector<std::string> range, logRange, paramRange, xRange, yRange;
  if (!Triple(args, "--range", range, problem) || !Triple(args, "--log-range", logRange, problem) ||
      !Triple(args, "--param-range", paramRange, problem) ||
      !Triple(args, "--x-range", xRange, problem) || !Triple(args, "--y-range", yRange, problem))
    return Usage(problem);
  if (args.Has("--count") && !ParseParameterText(args.Option("--count")))
    return Usage("--count needs a number");
  if (args.Has("--range") && args.Has("--log-range"))
    return Usage("give --range or --log-range, not both");
  if (args.Has("--log-range") && item->list != MethodList::Character && methodName != "nyquist")
    return Usage("--log-range is for the frequency characteristics");
  const bool margins = methodName == "margins";
  if (margins && (args.Has("--range") || args.Has("--log-range")))
    return Usage("margins choose their own frequencies: no --range or --log-range");
  if (args.Has("--json") && !margins) return Usage("--json is for margins");
  if (args.Has("--svg") &&
      std::find(std::begin(kNoPlot), std::end(kNoPlot), methodName) != std::end(kNoPlot))
    return Usage(methodName + " draws no plot");
  // Looked at before anything opens it: a pipe would leave the reader waiting for ever.
  if (withFile)
    if (const int status = CheckInputFile(args.positional[0]); status != kOk) return status;

  // --- the scheme -----------------------------------------------------------------------------
  std::unique_ptr<Workbench> bench;
  if (withFile) {
    bench = OpenBench(host, args.positional[0]);
    if (!bench) return kReportedError;
  } else {
    // A typed transfer function needs nothing but a probe to hold it.
    bench = std::make_unique<Workbench>(host);
    bench->scheme().PlaceElement(1, 1, kFrequencyProbe);
  }
  int probes = 0;
  for (const auto& block : bench->scheme().BlockList()) probes += block->Code == kFrequencyProbe;
  if (probes == 0) {
    host.ShowError("The scheme has no frequency-characteristics block (code 60)");
    return kReportedError;
  }
  for (const std::string& mark : args.All("--mark"))
    if (const std::string bad = MarkParameter(bench->scheme(), mark); !bad.empty())
      return Usage(bad);
  if (!bench->RunCommand()) return kReportedError;
  host.Methods().transcribe = true;

  // --- composition, as the analysis command does it -------------------------------------------
  for (int p = 0; p < probes; ++p) QueueEntry(host, entry, numerator, denominator);
  const size_t errors = host.Lines("error: ").size();
  bench->AnalysisCommand(ModeFor(item->list));
  if (host.Lines("error: ").size() != errors) return kReportedError;

  // --- the method's forms, answered -------------------------------------------------------------
  AnalysisState& state = bench->analysis().state();
  if (margins) {
    // Asks nothing.
  } else if (item->list == MethodList::Character || methodName == "nyquist") {
    if (!range.empty())
      host.QueueAnswer({range[0], range[1], range[2], "0"});
    else if (!logRange.empty())
      host.QueueAnswer(
          {logRange[0], logRange[1], FormatParameter(state.frequency.step), logRange[2]});
    else
      host.QueueAnswer({});
  } else if (methodName == "mikhailov") {
    host.QueueAnswer(range.empty() ? std::vector<std::string>{} : range);
  } else if (methodName == "error-coefficients") {
    host.QueueAnswer(args.Has("--count")
                         ? std::vector<std::string>{"0", "0", args.Option("--count")}
                         : std::vector<std::string>{});
  } else if (methodName == "roots-animation") {
    host.QueueAnswer(paramRange.empty() ? std::vector<std::string>{} : paramRange);
  } else if (methodName == "d-decomposition") {
    const DecompositionRanges& r = state.decomposition;
    if (xRange.empty())
      xRange = {FormatParameter(r.x0), FormatParameter(r.x1), std::to_string(r.nx)};
    if (yRange.empty())
      yRange = {FormatParameter(r.y0), FormatParameter(r.y1), std::to_string(r.ny)};
    host.QueueAnswer({xRange[0], xRange[1], yRange[0], yRange[1]});
    host.QueueAnswer({xRange[2], yRange[2]});
  }

  // --- the method -------------------------------------------------------------------------------
  const size_t graphsBefore = host.Graphs().size();
  const size_t errorsBefore = host.Lines("error: ").size();
  state.decompositionMap.reset();
  state.animation.clear();
  ProgressLine progress(methodName, !args.quiet, host);
  host.Methods().onProgress = [&](int position, int maximum) {
    progress.Update(maximum > 0 ? double(position) / maximum : -1.0, [&] {
      return "cell " + std::to_string(position) + " of " + std::to_string(maximum);
    });
    return !Interrupted();
  };
  bench->analysis().ChooseMethod(*item);
  host.Methods().onProgress = nullptr;
  progress.Clear();
  if (methodName == "roots-animation" && !state.animation.empty())
    bench->analysis().ChooseMethod(MethodItems(MethodList::RootsLevel)[0]);
  const std::vector<GraphRequest> plots(host.Graphs().begin() + graphsBefore, host.Graphs().end());
  if (margins && host.Lines("error: ").size() == errorsBefore) {
    if (FrequencyBlock* probe = bench->analysis().LastProbeBlock())
      if (const auto w = bench->analysis().Analysed(*probe)) {
        const StabilityMargins m = ComputeStabilityMargins(w->N, w->D);
        if (m.error.empty()) {
          PrintMargins(m);
          if (args.Has("--json")) WriteText(args.Option("--json"), MarginsJson(m), host);
        }
      }
  }

  // --- files ------------------------------------------------------------------------------------
  // A method that did not run (its form refused, too few marks) is a refusal like an error
  // box; a failed command leaves every output file as it was.
  if (const int status = Status(host); status != kOk) return status;
  if ((methodName == "d-decomposition" && !state.decompositionMap) ||
      (methodName == "roots-animation" && state.animation.empty())) {
    std::cerr << "veltan-cli: " << methodName << " was refused (the transcript says why)\n";
    return kReportedError;
  }
  if (args.Has("--csv")) {
    std::string csv;
    if (methodName == "d-decomposition") {
      csv = "i,j,x,y,right_roots\n";
      // Cells a stopped map never reached are left out.
      if (const auto& map = state.decompositionMap)
        for (int j = 0; j < map->Rows(); ++j)
          for (int i = 0; i < map->Columns(); ++i)
            if (map->Cell(i, j) != kCellPending)
              csv += std::to_string(i) + ',' + std::to_string(j) + ',' + Number(map->X(i)) + ',' +
                     Number(map->Y(j)) + ',' + std::to_string(map->Cell(i, j)) + '\n';
    } else {
      csv = "curve,point,x,y\n";
      if (methodName == "roots-n") {
        AppendRoots(csv, 1, state.numeratorRoots);
      } else if (methodName == "roots-d") {
        AppendRoots(csv, 2, state.denominatorRoots);
      } else {
        csv = CurvesCsv(plots);
      }
    }
    WriteText(args.Option("--csv"), csv, host);
  }
  if (args.Has("--svg")) {
    if (methodName == "d-decomposition" && state.decompositionMap)
      WriteText(args.Option("--svg"), MapSvg(*state.decompositionMap), host);
    else if (!plots.empty())
      WriteText(args.Option("--svg"), Svg(plots.back()), host);
  }
  return Status(host);
}

}  // namespace veltan::cli
