// simulate: compile, run with the options the run dialog would have been given, and write the
// recorded curves as CSV, the recorders' graphs as SVG pictures, their curves as point files and
// the run's record as JSON. In real time the steps are paced to the clock and the COM-port block
// talks to the device its port is mapped to.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/cli/Cli.h"
#include "app/cli/Json.h"
#include "app/cli/Progress.h"
#include "blocks/RecordingBlocks.h"
#include "graphs/PlotEngine.h"
#include "graphs/PointFile.h"
#include "graphs/StepCharacteristics.h"
#include "graphs/SvgCanvas.h"
#include "scheme/Parameters.h"
#include "serial/SerialLink.h"
#include "simulation/Simulation.h"
#include "simulation/TransientRun.h"

namespace veltan::cli {

namespace {

// The graph viewer's picture, with room above it for the title and below it for the scale
// captions and the curves' captions: the picture reads the same outside the program.
constexpr int kPictureWidth = 668, kPictureHeight = 448 + PlotEngine::kTitleHeight + 54;

// The recorded curves; nothing (an existing file kept) when the run gave no results.
void WriteCsv(Workbench& bench, const SimulationResult& result, const std::string& path,
              ScriptedHost& host) {
  if (!bench.runState().context.hasResults) return;
  std::ostringstream out;
  out << "block,curve,point,x,y\n";
  for (const auto& [key, curve] : result.curves)
    for (size_t i = 0; i < curve.x.size(); ++i)
      out << key.first << ',' << key.second << ',' << i << ',' << Number(curve.x[i]) << ','
          << Number(curve.y[i]) << '\n';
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

struct CurveStepInfo {
  int block, curve;
  StepInfo info;
};

// The step-response characteristics of each curve of each transient-process record, read as the
// graph viewer shows it; curves 2 and 3 have their steady-state error against curve 1's final
// level.
std::vector<CurveStepInfo> StepInfos(Workbench& bench, double band) {
  std::vector<CurveStepInfo> infos;
  const RunContext& run = bench.runState().context;
  if (!run.hasResults) return infos;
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
      infos.push_back({int(block->Number), int(c) + 1, info});
    }
  }
  return infos;
}

Json OptionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(std::nan(""));
}

Json StepInfoJson(const StepInfo& info) {
  Json json = Json::MakeObject();
  if (!info.error.empty()) return json.Set("error", info.error);
  json.Set("rise", OptionalNumber(info.RiseTime()));
  json.Set("settling", info.settlingTime ? Json(*info.settlingTime) : Json("not settled"));
  json.Set("overshoot", info.overshoot);
  json.Set("undershoot", info.undershoot);
  json.Set("peak", info.peak);
  json.Set("peak_time", info.peakTime);
  json.Set("final", info.finalValue);
  if (info.steadyStateError) json.Set("error", *info.steadyStateError);
  return json;
}

// The run's record: its end, its size and a summary of every recorded curve.
std::string SimulationJson(const std::string& file, const SimulationResult& result,
                           const std::vector<CurveStepInfo>* stepInfos) {
  Json json = Json::MakeObject();
  json.Set("command", "simulate");
  json.Set("file", file);
  json.Set("outcome", SimulationOutcomeWord(result.outcome));
  json.Set("message", result.message);
  json.Set("variable_step", result.variableStep);
  json.Set("step", result.step);
  json.Set("step_count", result.stepCount);
  json.Set("steps", result.steps);
  json.Set("model_time", result.modelTime);
  Json curves = Json::MakeArray();
  for (const auto& [key, curve] : result.curves) {
    Json summary = Json::MakeObject();
    summary.Set("block", key.first);
    summary.Set("curve", key.second);
    summary.Set("points", static_cast<long long>(curve.x.size()));
    if (!curve.x.empty()) {
      summary.Set("first_x", curve.x.front());
      summary.Set("last_x", curve.x.back());
      summary.Set("final", curve.y.back());
      summary.Set("min", *std::min_element(curve.y.begin(), curve.y.end()));
      summary.Set("max", *std::max_element(curve.y.begin(), curve.y.end()));
    }
    if (stepInfos)
      for (const CurveStepInfo& info : *stepInfos)
        if (info.block == key.first && info.curve == key.second)
          summary.Set("step_info", StepInfoJson(info.info));
    curves.Push(std::move(summary));
  }
  json.Set("curves", std::move(curves));
  return json.Dump();
}

// The run dialog as the transcript records it: its rows with the texts it was closed with.
void ShowRunDialog(ScriptedHost& host, std::vector<PromptRow> rows, bool cancelled) {
  if (!cancelled) host.QueueAnswer({});  // closed with the texts as they stand
  host.PromptParameters(ParameterDialog::kCaption, rows);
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
  // The values the run dialog would have been given: constant step asks step and time, variable
  // step time and accuracy; a text the dialog shows unchanged keeps the value it shows.
  auto option = [&](const char* name, Real48 fallback) {
    return args.Has(name) ? args.Option(name) : FormatParameter(fallback);
  };
  auto value = [&](const char* name, Real48 current) -> Extended {
    const std::string text = option(name, current);
    if (text == FormatParameter(current)) return current;
    return *ParseParameterText(text);
  };
  SimulationOptions options;
  options.variableStep = variable;
  options.realTime = host.realTime;
  options.watched = true;
  options.step = value("--step", settings.StepSize);
  options.time = value("--time", settings.EndTime);
  options.accuracy = value("--eps", settings.Accuracy);
  const bool variableDialog =
      variable && FirstConstantStepBlock(*bench->scheme().Compiled) == nullptr;
  auto dialogRows = [&](bool shown) {
    auto text = [&](const char* name, Real48 current) {
      return shown ? option(name, current) : FormatParameter(current);
    };
    if (variableDialog)
      return std::vector<PromptRow>{{"Time", text("--time", settings.EndTime)},
                                    {"Eps", text("--eps", settings.Accuracy)}};
    return std::vector<PromptRow>{{"Step(s)", text("--step", settings.StepSize)},
                                  {"Time(s)", text("--time", settings.EndTime)}};
  };
  ShowRunDialog(host, dialogRows(true), false);
  // Very large work is said first; the progress line follows the run from the points where it
  // lets events through, and Ctrl+C there is the Stop button.
  if (!variableDialog && options.step > 0 && options.time > 0) {
    const double steps = std::floor(static_cast<double>(options.time / options.step));
    const int blocks = bench->scheme().BlockCount();
    SayLargeWork(steps * blocks, Number(steps) + " steps of " + std::to_string(blocks) + " blocks",
                 "stops the run and keeps what it computed");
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
  const SimulationResult result = bench->Simulate(options);
  host.onProcessEvents = nullptr;
  host.onWait = nullptr;
  progress.Clear();
  // A refused dialog is asked again with the values it stored; nobody answers it.
  if (result.run == RunOutcome::Cancelled && !result.message.empty())
    ShowRunDialog(host, dialogRows(false), true);
  if (serial.SentCount() > 0 || serial.Connected())
    std::cout << "serial: " << serial.PortName() << " (" << serial.Device()
              << "): " << serial.SentCount() << " characters sent, " << serial.ReceivedCount()
              << " received\n";
  serial.Close();
  if (args.Has("--csv")) WriteCsv(*bench, result, args.Option("--csv"), host);
  if (args.Has("--svg")) WriteGraphs(*bench, args.Option("--svg"), host);
  if (args.Has("--pnt")) WritePointFiles(*bench, args.Option("--pnt"), host);
  std::vector<CurveStepInfo> stepInfos;
  if (args.Has("--step-info")) {
    stepInfos = StepInfos(*bench, band);
    for (const CurveStepInfo& info : stepInfos)
      std::cout << "stepinfo: " << info.block << ' ' << info.curve << ' '
                << StepInfoFields(info.info) << "\n";
  }
  // The record of a run that was made; a refused run leaves an existing file as it was.
  if (args.Has("--json") && result.Ran())
    WriteText(
        args.Option("--json"),
        SimulationJson(args.positional[0], result, args.Has("--step-info") ? &stepInfos : nullptr),
        host);
  return Status(host);
}

}  // namespace veltan::cli
