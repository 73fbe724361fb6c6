// simulate: compile, answer the run dialog from the options, solve, and write the recorded curves
// as CSV, the recorders' graphs as SVG pictures and their curves as point files. In real time the
// steps are paced to the clock and the COM-port block talks to the device its port is mapped to.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/cli/Cli.h"
#include "app/cli/Progress.h"
#include "blocks/RecordingBlocks.h"
#include "graphs/PlotEngine.h"
#include "graphs/PointFile.h"
#include "graphs/StepCharacteristics.h"
#include "graphs/SvgCanvas.h"
#include "scheme/Parameters.h"
#include "serial/SerialLink.h"

namespace veltan::cli {

namespace {

// The graph viewer's picture, with room above it for the title and below it for the scale
// captions and the curves' captions: the picture reads the same outside the program.
constexpr int kPictureWidth = 668, kPictureHeight = 448 + PlotEngine::kTitleHeight + 54;

// The recorded curves; nothing (an existing file kept) when the run gave no results.
void WriteCsv(Workbench& bench, const std::string& path, ScriptedHost& host) {
  const RunContext& run = bench.runState().context;
  if (!run.hasResults) return;
  std::ostringstream out;
  out << "block,curve,point,x,y\n";
  for (const auto& block : bench.scheme().BlockList()) {
    const auto* recorder = dynamic_cast<const RecordingBlock*>(block.get());
    if (!recorder) continue;
    const int points = recorder->ExportedPoints(run);
    for (const RecordedCurve& curve : recorder->RecordedCurves())
      for (int i = 0; i < points && i < int(curve.x.size()) && i < int(curve.y.size()); ++i)
        out << int(block->Number) << ',' << curve.number << ',' << i << ',' << Number(curve.x[i])
            << ',' << Number(curve.y[i]) << '\n';
  }
  WriteText(path, out.str(), host);
}

std::string Svg(PlotEngine& engine) {
  SvgCanvas canvas(kPictureWidth, kPictureHeight);
  engine.DrawDocument(canvas, kPictureWidth, kPictureHeight);
  return canvas.Document();
}

// Calls write(block number, engine) with each recorder's graph loaded as the viewer shows it
// when the block is opened; nothing without results or when the folder cannot be made.
template <typename Write>
void ForEachRecordedGraph(Workbench& bench, const std::string& folder, ScriptedHost& host,
                          Write write) {
  const RunContext& run = bench.runState().context;
  if (!run.hasResults || !OutputFolder(folder, host)) return;
  for (const auto& block : bench.scheme().BlockList()) {
    const auto* recorder = dynamic_cast<const RecordingBlock*>(block.get());
    if (!recorder || !recorder->HasRecord()) continue;
    PlotEngine engine;
    engine.Load(recorder->Graph(run));
    write(std::to_string(block->Number), engine);
  }
}

// Each recorder's graph: DIR/block<N>.svg.
void WriteGraphs(Workbench& bench, const std::string& folder, ScriptedHost& host) {
  ForEachRecordedGraph(bench, folder, host, [&](const std::string& number, PlotEngine& engine) {
    WriteText(folder + "/block" + number + ".svg", Svg(engine), host);
  });
}

// Each recorded curve as the viewer's "Save" writes it: DIR/block<N>-<curve>.pnt.
void WritePointFiles(Workbench& bench, const std::string& folder, ScriptedHost& host) {
  ForEachRecordedGraph(bench, folder, host, [&](const std::string& number, PlotEngine& engine) {
    for (int slot = 1; slot <= kCurveSlots; ++slot) {
      if (engine.Slot(slot).Empty()) continue;
      const std::string path = folder + "/block" + number + "-" + std::to_string(slot) + ".pnt";
      try {
        WritePointFile(path, engine.Slot(slot), engine.Title(), bench.settings().VariableStep);
      } catch (const std::runtime_error&) {
        host.ShowError("Cannot write " + path);
      }
    }
  });
}

// One line per curve of each transient-process record, read as the graph viewer shows it;
// curves 2 and 3 have their steady-state error against curve 1's final level.
void PrintStepInfo(Workbench& bench, double band) {
  const RunContext& run = bench.runState().context;
  if (!run.hasResults) return;
  for (const auto& block : bench.scheme().BlockList()) {
    const auto* recorder = dynamic_cast<const RecordingBlock*>(block.get());
    if (!recorder || !recorder->HasRecord()) continue;
    const GraphRequest graph = recorder->Graph(run);
    if (graph.plotKind != 1) continue;
    std::optional<double> inputLevel;
    for (size_t c = 0; c < graph.curves.size(); ++c) {
      const GraphCurve& curve = graph.curves[c];
      if (curve.x.empty() || curve.y.empty()) continue;
      StepInfoOptions options;
      options.band = band;
      if (c > 0) options.inputLevel = inputLevel;
      const StepInfo info = ComputeStepInfo(curve.x, curve.y, options);
      if (c == 0) inputLevel = curve.y.back();
      std::cout << "stepinfo: " << int(block->Number) << ' ' << c + 1 << ' ' << StepInfoFields(info)
                << "\n";
    }
  }
}

}  // namespace

int Simulate(const Arguments& args, ScriptedHost& host) {
  for (const char* option : {"--step", "--time", "--eps"})
    if (args.Has(option) && !ParseParameterText(args.Option(option)))
      return Usage(std::string(option) + " needs a number");
  double band = 0.02;
  if (args.Has("--band")) {
    const auto percent = ParseParameterText(args.Option("--band"));
    if (!percent || !(*percent > 0) || !(*percent < 100))
      return Usage("--band needs a percentage between 0 and 100");
    if (!args.Has("--step-info")) return Usage("--band goes with --step-info");
    band = double(*percent) / 100;
  }
  SerialLink& serial = *host.Serial();
  serial.SetPorts(
      PortMap::FromSettingsFile((std::filesystem::path(host.ProgramFolder()) / "VELTAN.INI")));
  for (const std::string& text : args.All("--port")) {
    const auto assignment = ParsePortAssignment(text);
    if (!assignment) return Usage("--port needs COMn=DEVICE, not " + text);
    serial.MapPort(assignment->first, assignment->second);
  }
  if (args.Has("--real-time")) {
    host.realTime = true;
    host.UseWallClock();
  }
  auto bench = OpenBench(host, args.positional[0]);
  if (!bench) return kReportedError;
  const bool variable = args.Has("--variable");
  auto& settings = bench->settings();
  settings.VariableStep = variable;
  settings.VariableStepChecked = variable;
  if (!bench->RunCommand()) {
    if (bench->scheme().BlockCount() == 0) host.ShowError("The scheme is empty");
    return kReportedError;
  }
  auto option = [&](const char* name, Real48 fallback) {
    return args.Has(name) ? args.Option(name) : FormatParameter(fallback);
  };
  // The dialog that Solve shows: constant step asks step and time, variable time and accuracy.
  if (settings.VariableStep)
    host.QueueAnswer({option("--time", settings.EndTime), option("--eps", settings.Accuracy)});
  else
    host.QueueAnswer({option("--step", settings.StepSize), option("--time", settings.EndTime)});
  // Very large work is said first; the progress line follows the run from the points where it
  // lets events through, and Ctrl+C there is the Stop button.
  if (!settings.VariableStep) {
    const auto h = ParseParameterText(option("--step", settings.StepSize));
    const auto T = ParseParameterText(option("--time", settings.EndTime));
    if (h && T && *h > 0 && *T > 0) {
      const double steps = std::floor(static_cast<double>(*T / *h));
      const int blocks = bench->scheme().BlockCount();
      SayLargeWork(steps * blocks,
                   Number(steps) + " steps of " + std::to_string(blocks) + " blocks",
                   "stops the run and keeps what it computed");
    }
  }
  ProgressLine progress("simulate", !args.quiet, host);
  RunState& state = bench->runState();
  auto watch = [&] {
    if (Interrupted()) state.StopRequested = true;
    const RunContext& run = state.context;
    progress.Update(run.N > 0 ? double(run.k + 1) / run.N : -1.0, [&] {
      return "t " + Short(double(Extended(state.ModelTime))) + " of " +
             Short(double(Extended(settings.EndTime))) + " s, " +
             (settings.VariableStep ? "point " : "step ") + std::to_string(run.k + 1) + " of " +
             std::to_string(run.N);
    });
  };
  host.onProcessEvents = watch;
  host.onWait = watch;
  bench->SolveCommand();
  host.onProcessEvents = nullptr;
  host.onWait = nullptr;
  progress.Clear();
  if (serial.SentCount() > 0 || serial.Connected())
    std::cout << "serial: " << serial.PortName() << " (" << serial.Device()
              << "): " << serial.SentCount() << " characters sent, " << serial.ReceivedCount()
              << " received\n";
  serial.Close();
  if (args.Has("--csv")) WriteCsv(*bench, args.Option("--csv"), host);
  if (args.Has("--svg")) WriteGraphs(*bench, args.Option("--svg"), host);
  if (args.Has("--pnt")) WritePointFiles(*bench, args.Option("--pnt"), host);
  if (args.Has("--step-info")) PrintStepInfo(*bench, band);
  return Status(host);
}

}  // namespace veltan::cli
