#include "app/cli/Cli.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "scheme/AtomicFile.h"
#include "scheme/Parameters.h"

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
      {"optimize",
       "optimize FILE --criterion N|FORMULA --method M --mark N:NAME... [--limitation L]\n"
       "                           [--tau T] [--step H --time T] [--entry K] [--range WB,WE,STEP]\n"
       "                           [--save OUT.shm]\n"
       "                           N: 0 Integral(e^2), 1 Int(e^2+tau^2*(de/dt)^2), 2 Maximum,\n"
       "                           3 T1max(c), 4 Integral(x^2), 5 the user criterion, 6 max A(w);\n"
       "                           FORMULA: the user criterion over e and a b c d f g h i j k\n"
       "                           M: 0..5 or poisk2 poisk4 nelder-mead hooke-jeeves gradient\n"
       "                           coordinate-down",
       {"--criterion", "--method", "--mark", "--limitation", "--tau", "--step", "--time", "--entry",
        "--range", "--save"},
       {},
       1,
       Optimize},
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

bool ParseNumbers(const std::string& text, std::vector<std::string>& numbers, std::string& bad) {
  std::string token;
  std::string normalised = text;
  std::replace(normalised.begin(), normalised.end(), ',', ' ');
  std::replace(normalised.begin(), normalised.end(), '\t', ' ');
  std::istringstream words(normalised);
  while (words >> token) {
    if (!ParseParameterText(token)) {
      bad = token;
      return false;
    }
    numbers.push_back(token);
  }
  return true;
}

bool Triple(const Arguments& args, const char* option, std::vector<std::string>& out,
            std::string& problem) {
  if (!args.Has(option)) return true;
  std::string bad;
  if (!ParseNumbers(args.Option(option), out, bad) || out.size() != 3) {
    problem = std::string(option) + " needs three numbers A,B,C" +
              (bad.empty() ? "" : ": '" + bad + "' is not a number");
    return false;
  }
  return true;
}

std::string MarkParameter(Scheme& scheme, const std::string& spec) {
  const size_t colon = spec.find(':');
  const auto number =
      colon == std::string::npos ? std::nullopt : ParseParameterText(spec.substr(0, colon));
  if (!number) return "--mark needs N:NAME, not '" + spec + "'";
  const std::string name = spec.substr(colon + 1);
  BlockObject* block =
      *number >= 1 && *number <= 255 ? scheme.Block(static_cast<int>(*number)) : nullptr;
  if (!block) return "--mark " + spec + ": there is no block " + spec.substr(0, colon);
  std::string names;
  auto& parameters = block->Parameters();
  const auto declarations = block->ParameterDeclarations();
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string own = i < declarations.size() ? declarations[i].name : parameters[i].name;
    if (own == name || parameters[i].name == name) {
      parameters[i].mark = 1;
      return "";
    }
    names += (names.empty() ? "" : ", ") + own;
  }
  return "--mark " + spec + ": block " + std::to_string(block->Number) + " has no parameter " +
         name + (names.empty() ? " (it has none)" : " (it has " + names + ")");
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
