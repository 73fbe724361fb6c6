// veltan-cli: the engine in batch use. Prints a transcript of everything a person would have
// seen and writes results as files. Exit status: 0 success, 1 the system reported an error,
// 2 bad usage or an unreadable file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "blocks/RecordingBlocks.h"
#include "platform/Folders.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Catalogue.h"
#include "scheme/Parameters.h"
#include "shell/Workbench.h"

using namespace veltan;

namespace {

constexpr int kOk = 0, kReportedError = 1, kBadUsage = 2;

const char* const kUsage =
    "usage:\n"
    "  veltan-cli info FILE\n"
    "  veltan-cli resave IN OUT\n"
    "  veltan-cli simulate FILE [--step H] [--time T] [--variable] [--eps E] [--csv OUT.csv]\n"
    "  veltan-cli tf FILE --entry K\n";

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
        if (recorder->Inputs[j]) rows(block->Number, j + 1, recorder->Times(j), recorder->Values(j));
    } else if (auto* plotter = dynamic_cast<Plotter*>(block.get())) {
      if (plotter->HasRecord()) rows(block->Number, 1, plotter->X(), plotter->Y());
    } else if (auto* phase = dynamic_cast<PhasePlane*>(block.get())) {
      if (phase->HasRecord()) rows(block->Number, 1, phase->InputValues(), phase->Derivatives());
    }
  }
  if (!out.flush()) host.ShowError("Cannot write " + path);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command");
  const std::string command = argv[1];
  Arguments args;
  std::string problem;
  const std::map<std::string, std::vector<std::string>> valued = {
      {"info", {}},
      {"resave", {}},
      {"simulate", {"--step", "--time", "--eps", "--csv"}},
      {"tf", {"--entry"}}};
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
