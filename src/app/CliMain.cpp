// veltan-cli: the engine in batch use. Prints a transcript of everything a person would have
// seen and writes results as files. Exit status: 0 success, 1 the system reported an error,
// 2 bad usage or an unreadable file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "blocks/RecordingBlocks.h"
#include "graphs/PlotEngine.h"
#include "graphs/PointFile.h"
#include "graphs/SvgCanvas.h"
#include "platform/Folders.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/AtomicFile.h"
#include "scheme/Catalogue.h"
#include "scheme/Parameters.h"
#include "shell/Workbench.h"

using namespace veltan;

namespace {

constexpr int kOk = 0, kReportedError = 1, kBadUsage = 2;
// The graph viewer's picture.
constexpr int kPictureWidth = 668, kPictureHeight = 448;

const char* const kUsage =
    "usage:\n"
    "  veltan-cli info FILE\n"
    "  veltan-cli resave IN OUT\n"
    "  veltan-cli simulate FILE [--step H] [--time T] [--variable] [--eps E] [--csv OUT.csv]\n"
    "                           [--svg DIR] [--pnt DIR]\n"
    "  veltan-cli tf FILE --entry K\n"
    "  veltan-cli plot FILE.pnt --svg OUT.svg [--kind K]\n"
    "  veltan-cli pnt FILE.pnt\n";

int Usage(const std::string& problem) {
  std::cerr << "veltan-cli: " << problem << "\n" << kUsage;
  return kBadUsage;
}

std::string Number(Extended value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
  return buffer;
}

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  bool variable = false;
};

// Options that take a value, per command.
bool ParseArguments(int argc, char** argv, const std::vector<std::string>& valued, Arguments& out,
                    std::string& problem) {
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--variable") {
      out.variable = true;
    } else if (arg.rfind("--", 0) == 0) {
      if (std::find(valued.begin(), valued.end(), arg) == valued.end()) {
        problem = "unknown option " + arg;
        return false;
      }
      if (i + 1 >= argc) {
        problem = "option " + arg + " needs a value";
        return false;
      }
      out.options[arg] = argv[++i];
    } else {
      out.positional.push_back(arg);
    }
  }
  return true;
}

std::string ProgramFolder(const char* argv0) {
  if (const char* folder = std::getenv("VELTAN_PROGRAM_DIR"); folder && *folder) return folder;
  return ProgramFolderFor(argv0);
}

bool Readable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in) && !std::filesystem::is_directory(path);
}

int Status(const ScriptedHost& host) {
  return host.Lines("error: ").empty() ? kOk : kReportedError;
}

int Info(Workbench& bench) {
  const ParameterTable table = bench.FillParameterTable();
  size_t row = 0;
  for (const auto& block : bench.scheme().BlockList()) {
    std::cout << int(block->Number) << ' ' << int(block->Code) << ' ' << int(block->Column) << ' '
              << int(block->Row) << ' ' << BlockName(block->Code) << '\n';
    if (row < table.rows.size() && table.rows[row].number == std::to_string(block->Number)) {
      do {
        std::cout << "  " << table.rows[row].parameter << " = "
                  << Number(table.rows[row].exactValue) << '\n';
        ++row;
      } while (row < table.rows.size() && table.rows[row].number.empty());
    }
  }
  return kOk;
}

void WriteCsv(Workbench& bench, const std::string& path, ScriptedHost& host) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    host.ShowError("Cannot write " + path);
    return;
  }
  out << "block,curve,point,x,y\n";
  const RunContext& run = bench.runState().context;
  const int points = run.hasResults ? RecordLength(run.N) - 1 : 0;
  auto rows = [&](int block, int curve, const std::vector<Real48>& xs,
                  const std::vector<Real48>& ys) {
    for (int i = 0; i < points && i < int(xs.size()) && i < int(ys.size()); ++i)
      out << block << ',' << curve << ',' << i << ',' << Number(xs[i]) << ',' << Number(ys[i])
          << '\n';
  };
  for (const auto& block : bench.scheme().BlockList()) {
    if (auto* recorder = dynamic_cast<TimeCharacteristics*>(block.get())) {
      if (!recorder->HasRecord()) continue;
      for (int j = 0; j < 3; ++j)
        if (recorder->Inputs[j])
          rows(block->Number, j + 1, recorder->Times(j), recorder->Values(j));
    } else if (auto* plotter = dynamic_cast<Plotter*>(block.get())) {
      if (plotter->HasRecord()) rows(block->Number, 1, plotter->X(), plotter->Y());
    } else if (auto* phase = dynamic_cast<PhasePlane*>(block.get())) {
      if (phase->HasRecord()) rows(block->Number, 1, phase->InputValues(), phase->Derivatives());
    }
  }
  if (!out.flush()) host.ShowError("Cannot write " + path);
}

// An output folder, made when missing; false (and the error shown) when it cannot be.
bool OutputFolder(const std::string& folder, ScriptedHost& host) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) {
    host.ShowError("Cannot write " + folder);
    return false;
  }
  return true;
}

void WriteText(const std::string& path, const std::string& text, ScriptedHost& host) {
  try {
    WriteFileAtomically(path, text);
  } catch (const std::runtime_error&) {
    host.ShowError("Cannot write " + path);
  }
}

std::string Svg(PlotEngine& engine) {
  SvgCanvas canvas(kPictureWidth, kPictureHeight);
  engine.Redraw(canvas, kPictureWidth, kPictureHeight);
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

int Simulate(Workbench& bench, ScriptedHost& host, const Arguments& args) {
  for (const char* option : {"--step", "--time", "--eps"})
    if (args.options.count(option) && !ParseParameterText(args.options.at(option)))
      return Usage(std::string(option) + " needs a number");
  auto& settings = bench.settings();
  settings.VariableStep = args.variable;
  settings.VariableStepChecked = args.variable;
  if (!bench.RunCommand()) {
    if (bench.scheme().BlockCount() == 0) host.ShowError("The scheme is empty");
    return kReportedError;
  }
  auto option = [&](const char* name, Real48 fallback) {
    return args.options.count(name) ? args.options.at(name) : FormatParameter(fallback);
  };
  // The dialog that Solve shows: constant step asks step and time, variable time and accuracy.
  if (settings.VariableStep)
    host.QueueAnswer({option("--time", settings.EndTime), option("--eps", settings.Accuracy)});
  else
    host.QueueAnswer({option("--step", settings.StepSize), option("--time", settings.EndTime)});
  bench.SolveCommand();
  if (args.options.count("--csv")) WriteCsv(bench, args.options.at("--csv"), host);
  if (args.options.count("--svg")) WriteGraphs(bench, args.options.at("--svg"), host);
  if (args.options.count("--pnt")) WritePointFiles(bench, args.options.at("--pnt"), host);
  return Status(host);
}

std::string Coefficients(const Polynomial& p) {
  std::string line;
  for (const auto& c : p.coef) line += ' ' + Number(c);
  return line;
}

int TransferFunction(Workbench& bench, ScriptedHost& host, const Arguments& args) {
  if (!args.options.count("--entry")) return Usage("tf needs --entry K");
  const auto entry = ParseParameterText(args.options.at("--entry"));
  // Entry 0 would ask for the probe's own transfer function, which a batch run cannot type.
  if (!entry || *entry < 1 || *entry >= 256) return Usage("--entry needs a block number 1..255");
  std::vector<FrequencyBlock*> probes;
  for (const auto& block : bench.scheme().BlockList())
    if (auto* probe = dynamic_cast<FrequencyBlock*>(block.get())) probes.push_back(probe);
  if (probes.empty()) {
    host.ShowError("The scheme has no frequency-characteristics block (code 60)");
    return kReportedError;
  }
  if (!bench.RunCommand()) return kReportedError;
  bench.AnalysisWord = "character";
  for (FrequencyBlock* probe : probes) {
    host.QueueAnswer({args.options.at("--entry")});
    const size_t errorsBefore = host.Lines("error: ").size();
    bench.OpenBlock(probe->Number);
    if (host.Lines("error: ").size() != errorsBefore) continue;
    std::cout << "N:" << Coefficients(probe->AnalysedNumerator) << '\n';
    std::cout << "D:" << Coefficients(probe->AnalysedDenominator) << '\n';
  }
  return Status(host);
}

// A point file as the viewer's "Open..." reads it into slot 1; nothing when it was not read.
std::optional<Curve> OpenPointFile(const std::string& path, ScriptedHost& host, int& status) {
  PointFileResult result = ReadPointFile(path);
  switch (result.status) {
    case PointFileStatus::Read:
      return std::move(result.curve);
    case PointFileStatus::NotPntName:
      status = Usage(path + " is not a .pnt file");
      return std::nullopt;
    case PointFileStatus::NotOurs:
      // The viewer ignores such a file without a word; here that leaves nothing to do.
      std::cerr << "veltan-cli: " << path << " is not a point file of this program\n";
      status = kBadUsage;
      return std::nullopt;
    default:
      host.ShowError(PointFileMessage(result.status));
      status = kReportedError;
      return std::nullopt;
  }
}

int PlotPointFile(ScriptedHost& host, const Arguments& args) {
  if (!args.options.count("--svg")) return Usage("plot needs --svg OUT.svg");
  int kind = 0;
  if (args.options.count("--kind")) {
    const auto value = ParseParameterText(args.options.at("--kind"));
    if (!value || *value < 0 || *value > 13 || *value != static_cast<int>(*value))
      return Usage("--kind needs a plot kind 0..13");
    kind = static_cast<int>(*value);
  }
  int status = kOk;
  std::optional<Curve> curve = OpenPointFile(args.positional[0], host, status);
  if (!curve) return status;
  PlotEngine engine;
  engine.plotKind = kind;
  engine.Slot(1) = std::move(*curve);
  WriteText(args.options.at("--svg"), Svg(engine), host);
  return Status(host);
}

int ListPointFile(ScriptedHost& host, const Arguments& args) {
  int status = kOk;
  const std::optional<Curve> curve = OpenPointFile(args.positional[0], host, status);
  if (!curve) return status;
  std::cout << "point,x,y\n";
  for (int i = 0; i < curve->Count(); ++i)
    std::cout << i << ',' << Number(curve->x[i]) << ',' << Number(curve->y[i]) << '\n';
  return Status(host);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command");
  const std::string command = argv[1];
  Arguments args;
  std::string problem;
  const std::map<std::string, std::vector<std::string>> valued = {
      {"info", {}},
      {"resave", {}},
      {"simulate", {"--step", "--time", "--eps", "--csv", "--svg", "--pnt"}},
      {"tf", {"--entry"}},
      {"plot", {"--svg", "--kind"}},
      {"pnt", {}}};
  const auto known = valued.find(command);
  if (known == valued.end()) return Usage("unknown command " + command);
  if (!ParseArguments(argc, argv, known->second, args, problem)) return Usage(problem);
  if (args.variable && command != "simulate") return Usage("--variable is for simulate");
  const size_t files = command == "resave" ? 2 : 1;
  if (args.positional.size() != files) return Usage("wrong number of files");
  const std::string& file = args.positional[0];
  if (!Readable(file)) {
    std::cerr << "veltan-cli: cannot read " << file << "\n";
    return kBadUsage;
  }

  ScriptedHost host(ProgramFolder(argv[0]), &std::cout);
  if (command == "plot") return PlotPointFile(host, args);
  if (command == "pnt") return ListPointFile(host, args);
  Workbench bench(host);
  if (!bench.OpenScheme(file)) return kReportedError;

  if (command == "info") return Info(bench);
  if (command == "resave") {
    bench.SaveScheme(args.positional[1]);
    return Status(host);
  }
  if (command == "simulate") return Simulate(bench, host, args);
  return TransferFunction(bench, host, args);
}
