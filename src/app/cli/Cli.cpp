/*
 * Holds the table of commands and the helpers that every command routine shares. Commands() builds
 * the table once. Each entry's valued and flags lists are what ParseArguments checks words
 * against, and its run routine gets the parsed Arguments and the ScriptedHost. Some helpers report
 * a bad option or file on standard error and return kBadUsage, or hand a problem text back to the
 * caller for Usage. The others write into the host's transcript, and Status later turns any error
 * line there into the exit status.
 */
#include "app/cli/Cli.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "graphs/PlotEngine.h"
#include "graphs/SvgCanvas.h"
#include "scheme/AtomicFile.h"
#include "scheme/Parameters.h"

namespace veltan::cli {

const std::vector<Command>& Commands() {
  // A function-local static is built on the first call and lives to the end of the program. Its
  // entries therefore keep their addresses, which PrintUsage depends on when it compares `only`
  // with each entry.
  static const std::vector<Command> commands = {
      {"info", "info FILE", {}, {}, 1, Info},
      {"resave", "resave IN OUT", {}, {}, 2, Resave},
      {"simulate",
       "simulate FILE [--step H] [--time T] [--variable] [--eps E] [--csv OUT.csv]\n"
       "                           [--svg DIR] [--pnt DIR] [--real-time] [--port COMn=DEVICE]...\n"
       "                           [--step-info [--band PERCENT]] [--json OUT]",
       {"--step", "--time", "--eps", "--csv", "--svg", "--pnt", "--port", "--band", "--json"},
       {"--variable", "--real-time", "--step-info"},
       1,
       Simulate},
      {"tf", "tf FILE --entry K [--json OUT]", {"--entry", "--json"}, {}, 1,
       TransferFunctionCommand},
      {"analyze",
       "analyze FILE --entry K METHOD [options]\n"
       "                           analyze --tf \"N0 N1 ...;D0 D1 ...\" METHOD [options]\n"
       "                           METHOD: routh hurwitz mikhailov nyquist W A 20lgA Fi Re Im\n"
       "                           roots-n roots-d roots-animation error-coefficients\n"
       "                           square-functional d-decomposition margins\n"
       "                           options: --mark N:NAME --range WB,WE,STEP\n"
       "                           --log-range WB,WE,POINTS --count K --param-range B,E,STEPS\n"
       "                           --x-range X0,X1,NX --y-range Y0,Y1,NY --csv OUT --svg OUT\n"
       "                           --json OUT",
       {"--entry", "--tf", "--mark", "--range", "--log-range", "--count", "--param-range",
        "--x-range", "--y-range", "--csv", "--svg", "--json"},
       {},
       -1,
       Analyze},
      {"optimize",
       "optimize FILE --criterion N|FORMULA --method M --mark N:NAME... [--limitation L]\n"
       "                           [--tau T] [--step H --time T] [--entry K] [--range WB,WE,STEP]\n"
       "                           [--save OUT.shm] [--json OUT]\n"
       "                           N: 0 Integral(e^2), 1 Int(e^2+tau^2*(de/dt)^2), 2 Maximum,\n"
       "                           3 T1max(c), 4 Integral(x^2), 6 max A(w);\n"
       "                           FORMULA: the user criterion (5) over e and a b c d f g h i j k\n"
       "                           M: 0..5 or poisk2 poisk4 nelder-mead hooke-jeeves gradient\n"
       "                           coordinate-down",
       {"--criterion", "--method", "--mark", "--limitation", "--tau", "--step", "--time", "--entry",
        "--range", "--save", "--json"},
       {},
       1,
       Optimize},
      {"plot", "plot FILE.pnt --svg OUT.svg [--kind K]", {"--svg", "--kind"}, {}, 1, Plot},
      {"pnt", "pnt FILE.pnt", {}, {}, 1, Points},
      {"harmonic",
       "harmonic FILE [--entry K] [--mark N:NAME --param-range B,E,STEP] [--csv OUT]\n"
       "                           [--json OUT]",
       {"--entry", "--mark", "--param-range", "--csv", "--json"},
       {},
       1,
       Harmonic},
      {"popov",
       "popov FILE [--entry K] [--range WB,WE,STEP] [--csv OUT] [--svg OUT] [--json OUT]",
       {"--entry", "--range", "--csv", "--svg", "--json"},
       {},
       1,
       Popov},
      {"synthesize",
       "synthesize --w1 \"M0 ...;N0 N1 ...\" --w3 \"M0 ...;N0 N1 N2 ...\" --types T1,T2\n"
       "                           [--csv OUT] [--json OUT]   W1 = M1/N1 inner, W3 = M3/N3 outer,\n"
       "                           orders < 10;\n"
       "                           T1 for RG1 (outer), T2 for RG2 (inner): P, PI, PID or 1, 2, 3",
       {"--w1", "--w3", "--types", "--csv", "--json"},
       {},
       0,
       Synthesize},
      {"tune",
       "tune FILE --entry K | --tf \"N0 N1 ...;D0 D1 ...\" --type P|PI|PID [--M M]\n"
       "                           [--range WB,WE,STEP] [--ti B,E,STEP] [--alpha A] [--draw-each]\n"
       "                           [--csv OUT] [--svg OUT] [--json OUT]   defaults: M 1.41,\n"
       "                           range 0,5,0.01,\n"
       "                           Ti 1,10,1, alpha 0.25 (PID: Td = alpha Ti)",
       {"--entry", "--tf", "--type", "--M", "--range", "--ti", "--alpha", "--csv", "--svg",
        "--json"},
       {"--draw-each"},
       -1,
       Tune},
      {"sweep",
       "sweep FILE --mark N:NAME=B:E:COUNT ... --measure M[,M...] --curve R:C --csv OUT\n"
       "                           [--threads K] [--step H] [--time T] [--json OUT]\n"
       "                           sweep FILE --monte-carlo RUNS --tolerance N:NAME=normal|uniform:REL\n"
       "                           ... [--seed S] --measure ... --curve R:C --csv OUT [...]\n"
       "                           M: final max min ise iae itae t1max stable rise settling\n"
       "                           overshoot peak peak_time",
       {"--mark", "--measure", "--curve", "--csv", "--threads", "--step", "--time",
        "--monte-carlo", "--tolerance", "--seed", "--json"},
       {},
       1,
       Sweep},
  };
  return commands;
}

// A reference can only be returned to something that outlives the call, hence the static empty
// string. A flag is stored with an empty value list, so for a flag Has is true while Option gives
// "".
const std::string& Arguments::Option(const std::string& name) const {
  static const std::string none;
  const auto found = options.find(name);
  // When an option is repeated, the last value wins. For example, --step 0.1 --step 0.2 gives
  // "0.2"; All gives both values.
  return found == options.end() || found->second.empty() ? none : found->second.back();
}

// An absent option and a flag both give the empty vector, so only Has tells them apart.
const std::vector<std::string>& Arguments::All(const std::string& name) const {
  static const std::vector<std::string> none;
  const auto found = options.find(name);
  return found == options.end() ? none : found->second;
}

// `only` is matched by address, so it must point into the vector that Commands() returns, not at a
// copy of an entry.
void PrintUsage(std::ostream& out, const Command* only) {
  out << "usage:\n";
  for (const Command& command : Commands())
    if (!only || only == &command) out << "  veltan-cli " << command.usage << '\n';
  // The general forms are listed only with the full usage, not under one command's --help.
  if (!only) out << "  veltan-cli --help | COMMAND --help | --version\n";
  out << "every command also takes --language en|ru|ro (its messages in that language) and\n"
         "--quiet (no progress line on a terminal); Ctrl+C ends long work with what was\n"
         "computed so far.\n"
         "exit status: 0 success, 1 an error or a refusal (the transcript says which),\n"
         "2 bad usage or an unreadable file, 130 ended by Ctrl+C\n";
}

// The whole usage follows the problem, so the person sees the right form of every command at once.
int Usage(const std::string& problem) {
  std::cerr << "veltan-cli: " << problem << '\n';
  PrintUsage(std::cerr);
  return kBadUsage;
}

// The overload that takes an error_code reports failure through `error` instead of throwing. The
// check for a regular file comes first, so a folder or a pipe is named as such rather than as
// unreadable.
std::string InputFileProblem(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return path + " is not a regular file";
  // access checks read permission for the real user. A failed status call or a refused read both
  // give "cannot read PATH".
  if (error || ::access(path.c_str(), R_OK) != 0) return "cannot read " + path;
  return {};
}

// This is the same check as InputFileProblem, but it prints the problem on standard error without
// the usage text, since the command line itself was right.
int CheckInputFile(const std::string& path) {
  const std::string problem = InputFileProblem(path);
  if (problem.empty()) return kOk;
  std::cerr << "veltan-cli: " << problem << '\n';
  return kBadUsage;
}

// `number` is reset first, so an absent --entry leaves 0. The trunc test refuses fractions: "2.5"
// truncates to 2, which differs from 2.5, so it is refused. "0" and "256" fail the range, and text
// that does not parse fails as well.
bool EntryOption(const Arguments& args, int& number, std::string& problem) {
  number = 0;
  if (!args.Has("--entry")) return true;
  const auto k = ParseParameterText(args.Option("--entry"));
  if (!k || *k < 1 || *k > 255 || *k != std::trunc(*k)) {
    problem = "--entry needs a block number 1..255, not '" + args.Option("--entry") + "'";
    return false;
  }
  number = static_cast<int>(*k);
  return true;
}

// The value is narrowed to double before printing. Seventeen significant digits are enough to read
// that double back exactly.
std::string Number(Extended value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
  return buffer;
}

// Success depends on the transcript alone. Any line that Lines finds for "error: " makes the exit
// status 1, wherever it came from during the command.
int Status(const ScriptedHost& host) {
  return host.Lines("error: ").empty() ? kOk : kReportedError;
}

// The Workbench keeps using `host`, so the host must outlive the returned bench. When opening
// fails, the bench is destroyed here.
std::unique_ptr<Workbench> OpenBench(ScriptedHost& host, const std::string& path) {
  auto bench = std::make_unique<Workbench>(host);
  if (!bench->OpenScheme(path)) return nullptr;
  return bench;
}

// Only std::runtime_error is caught; any other exception from the write passes to the caller. The
// short message goes into the transcript through ShowError, and the system's reason goes to
// standard error.
void WriteText(const std::string& path, const std::string& text, ScriptedHost& host) {
  try {
    WriteFileAtomically(path, text);
  } catch (const std::runtime_error& error) {
    host.ShowError("Cannot write " + path);
    std::cerr << "veltan-cli: " << error.what() << '\n';  // why, beside the transcript
  }
}

// Commas and tabs become blanks, so "1,2 3" gives three tokens and empty fields such as ",,"
// simply vanish. Tokens are appended to `numbers` as text without clearing it. Those before a bad
// token stay there. Empty text returns true and adds nothing.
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

// This relies on `out` starting empty, since ParseNumbers appends. For example, "0,5" leaves two
// tokens, so the problem reads "--range needs three numbers A,B,C" with no bad token named.
// "0,x,1" names 'x' instead.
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

// The text is split at the first colon, so NAME may itself hold colons. "3:K" marks parameter K of
// block 3. A missing colon or an unparsable number gives the N:NAME refusal, and an empty return
// means the mark was set.
std::string MarkParameter(Scheme& scheme, const std::string& mark) {
  const size_t colon = mark.find(':');
  const auto number =
      colon == std::string::npos ? std::nullopt : ParseParameterText(mark.substr(0, colon));
  if (!number) return "--mark needs N:NAME, not '" + mark + "'";
  const std::string name = mark.substr(colon + 1);
  BlockObject* block =
      *number >= 1 && *number <= 255 ? scheme.Block(static_cast<int>(*number)) : nullptr;
  if (!block) return "--mark " + mark + ": there is no block " + mark.substr(0, colon);
  ParameterRecord* record = block->FindRecord(name);
  if (!record) {
    // Only a parameter kept in a record can be marked; the refusal names those there are.
    std::string names;
    const auto declarations = block->ParameterDeclarations();
    const auto& records = block->Parameters();
    // Each record is listed by its declared name when a declaration exists at the same index, and
    // by the record's own name otherwise.
    for (size_t i = 0; i < records.size(); ++i)
      names += (names.empty() ? "" : ", ") +
               (i < declarations.size() ? std::string(declarations[i].name) : records[i].name);
    return "--mark " + mark + ": block " + std::to_string(block->Number) + " has no parameter " +
           name + (names.empty() ? " (it has none)" : " (it has " + names + ")");
  }
  record->mark = 1;
  return "";
}

// The error from create_directories is not consulted; the is_directory test decides. An existing
// folder passes, while a path naming an ordinary file, or one that could not be made, fails.
bool OutputFolder(const std::string& folder, ScriptedHost& host) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) {
    host.ShowError("Cannot write " + folder);
    return false;
  }
  return true;
}

namespace {

// The graph viewer's picture.
constexpr int kPictureWidth = 668, kPictureHeight = 448;

}  // namespace

// Exactly one semicolon must separate the two lists. "1;1 2" gives N = {1} and D = {1, 2}, while
// "1;2;3" or "1 2" are refused. The vectors are appended to, so they should start empty.
std::string ParseTypedTransferFunction(const std::string& option, const std::string& text,
                                       std::vector<std::string>& numerator,
                                       std::vector<std::string>& denominator) {
  const size_t semicolon = text.find(';');
  if (semicolon == std::string::npos || text.find(';', semicolon + 1) != std::string::npos)
    return option + " needs \"N0 N1 ...;D0 D1 ...\"";
  std::string bad;
  // The second list is parsed only when the first succeeds, so `bad` always holds the token from
  // whichever list failed.
  if (!ParseNumbers(text.substr(0, semicolon), numerator, bad) ||
      !ParseNumbers(text.substr(semicolon + 1), denominator, bad))
    return option + ": '" + bad + "' is not a number";
  if (numerator.empty() || denominator.empty())
    return option + " needs coefficients of both N and D";
  if (numerator.size() > 256 || denominator.size() > 256)
    return option + ": at most 256 coefficients each";
  return "";
}

// An empty numerator means a scheme entry, and `typed` keeps its default. Otherwise the tokens are
// dereferenced unchecked, which relies on ParseTypedTransferFunction having already parsed every
// one of them.
ProbeInput EntryInput(int entry, const std::vector<std::string>& numerator,
                      const std::vector<std::string>& denominator) {
  ProbeInput input;
  input.entry = entry;
  if (numerator.empty()) return input;
  // Each coefficient as its dialog row keeps it.
  auto typed = [](const std::vector<std::string>& texts) {
    std::vector<Extended> values;
    for (const auto& text : texts) values.push_back(Real48(*ParseParameterText(text)));
    return Polynomial::FromCoefficients(values);
  };
  input.typed = {typed(numerator), typed(denominator)};
  return input;
}

// The canvas and the redraw use the same fixed size, so the SVG matches the viewer's picture.
std::string Svg(const GraphRequest& plot) {
  PlotEngine engine;
  engine.Load(plot);
  SvgCanvas canvas(kPictureWidth, kPictureHeight);
  engine.Redraw(canvas, kPictureWidth, kPictureHeight);
  return canvas.Document();
}

// The curve number runs across all the plots. Two plots with two and one curves give curves 1, 2
// and 3, and point indices restart at 0 for each curve.
std::string CurvesCsv(const std::vector<GraphRequest>& plots) {
  std::string csv = "curve,point,x,y\n";
  int number = 0;
  for (const GraphRequest& plot : plots)
    for (const GraphCurve& curve : plot.curves) {
      ++number;
      // Only as many points as the shorter of x and y are written; the rest of a longer array is
      // dropped.
      for (size_t i = 0; i < curve.x.size() && i < curve.y.size(); ++i)
        csv += std::to_string(number) + ',' + std::to_string(i) + ',' + Number(curve.x[i]) + ',' +
               Number(curve.y[i]) + '\n';
    }
  return csv;
}

}  // namespace veltan::cli
