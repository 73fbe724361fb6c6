#include "app/cli/Cli.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "scheme/AtomicFile.h"

namespace veltan::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"info", "info FILE", {}, {}, 1, Info},
      {"resave", "resave IN OUT", {}, {}, 2, Resave},
      {"simulate",
       "simulate FILE [--step H] [--time T] [--variable] [--eps E] [--csv OUT.csv]\n"
       "                           [--svg DIR] [--pnt DIR] [--real-time] [--port COMn=DEVICE]...",
       {"--step", "--time", "--eps", "--csv", "--svg", "--pnt", "--port"},
       {"--variable", "--real-time"},
       1,
       Simulate},
      {"tf", "tf FILE --entry K", {"--entry"}, {}, 1, TransferFunctionCommand},
      {"analyze",
       "analyze FILE --entry K METHOD [options]\n"
       "                           analyze --tf \"N0 N1 ...;D0 D1 ...\" METHOD [options]\n"
       "                           METHOD: routh hurwitz mikhailov nyquist W A 20lgA Fi Re Im\n"
       "                           roots-n roots-d roots-animation error-coefficients\n"
       "                           square-functional d-decomposition\n"
       "                           options: --mark N:NAME --range WB,WE,STEP\n"
       "                           --log-range WB,WE,POINTS --count K --param-range B,E,STEPS\n"
       "                           --x-range X0,X1,NX --y-range Y0,Y1,NY --csv OUT --svg OUT",
       {"--entry", "--tf", "--mark", "--range", "--log-range", "--count", "--param-range",
        "--x-range", "--y-range", "--csv", "--svg"},
       {},
       -1,
       Analyze},
      {"plot", "plot FILE.pnt --svg OUT.svg [--kind K]", {"--svg", "--kind"}, {}, 1, Plot},
      {"pnt", "pnt FILE.pnt", {}, {}, 1, Points},
  };
  return commands;
}

const std::string& Arguments::Option(const std::string& name) const {
  static const std::string none;
  const auto found = options.find(name);
  return found == options.end() || found->second.empty() ? none : found->second.back();
}

const std::vector<std::string>& Arguments::All(const std::string& name) const {
  static const std::vector<std::string> none;
  const auto found = options.find(name);
  return found == options.end() ? none : found->second;
}

int Usage(const std::string& problem) {
  std::cerr << "veltan-cli: " << problem << "\nusage:\n";
  for (const Command& command : Commands()) std::cerr << "  veltan-cli " << command.usage << '\n';
  std::cerr << "every command also takes --language en|ru|ro: its messages in that language\n";
  return kBadUsage;
}

std::string Number(Extended value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
  return buffer;
}

int Status(const ScriptedHost& host) {
  return host.Lines("error: ").empty() ? kOk : kReportedError;
}

std::unique_ptr<Workbench> OpenBench(ScriptedHost& host, const std::string& path) {
  auto bench = std::make_unique<Workbench>(host);
  if (!bench->OpenScheme(path)) return nullptr;
  return bench;
}

void WriteText(const std::string& path, const std::string& text, ScriptedHost& host) {
  try {
    WriteFileAtomically(path, text);
  } catch (const std::runtime_error&) {
    host.ShowError("Cannot write " + path);
  }
}

bool OutputFolder(const std::string& folder, ScriptedHost& host) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) {
    host.ShowError("Cannot write " + folder);
    return false;
  }
  return true;
}

}  // namespace veltan::cli
