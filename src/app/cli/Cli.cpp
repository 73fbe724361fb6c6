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
       "                           [--svg DIR] [--pnt DIR]",
       {"--step", "--time", "--eps", "--csv", "--svg", "--pnt"},
       {"--variable"},
       1,
       Simulate},
      {"tf", "tf FILE --entry K", {"--entry"}, {}, 1, TransferFunctionCommand},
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
