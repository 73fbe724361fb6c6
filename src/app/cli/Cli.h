// veltan-cli: what the commands share. Each command is a table entry (name, usage, options, the
// number of files it takes, the routine that runs it); the routines print a transcript of what a
// person would have seen and write results as files.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Language.h"
#include "core/Real48.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"

namespace veltan::cli {

// Exit status: success, the system reported an error or refused the work (the transcript shows
// it), bad usage or an unreadable file; Ctrl+C is kInterrupted (Progress.h).
constexpr int kOk = 0, kReportedError = 1, kBadUsage = 2;

struct Arguments {
  std::vector<std::string> positional;
  // --quiet: no progress line.
  bool quiet = false;
  // --language: the interface language names and messages are shown in (unset: as the system
  // writes them).
  std::optional<Language> language;
  // Every value given to each option, in order (an option may be repeated).
  std::map<std::string, std::vector<std::string>> options;

  bool Has(const std::string& name) const { return options.count(name) != 0; }
  // The last value given to the option ("" when absent).
  const std::string& Option(const std::string& name) const;
  const std::vector<std::string>& All(const std::string& name) const;
};

struct Command {
  const char* name;
  const char* usage;                // the command's usage lines, without "veltan-cli "
  std::vector<std::string> valued;  // options that take a value
  std::vector<std::string> flags;   // options without a value
  int files;                        // file names it takes (-1: the command checks its own)
  // Runs the command; `host` echoes the transcript to standard output.
  int (*run)(const Arguments& args, ScriptedHost& host);
};

// Every command, in the order the usage lists them.
const std::vector<Command>& Commands();

// Reports bad usage on standard error with the usage text; returns kBadUsage.
int Usage(const std::string& problem);
// The usage of every command (or of one) on `out`, for --help.
void PrintUsage(std::ostream& out, const Command* only = nullptr);
// Why an input file cannot be read ("NAME is not a regular file": a pipe, a device or a folder
// would leave the reader waiting or reading nonsense; "cannot read NAME"), or "" when it can.
std::string InputFileProblem(const std::string& path);
// The problem on standard error and kBadUsage, or kOk when the file can be read.
int CheckInputFile(const std::string& path);
// --entry K: a whole block number 1..255 (0 when the option is absent); false with the problem
// when it is given otherwise. Every command reads --entry through this.
bool EntryOption(const Arguments& args, int& number, std::string& problem);
// %.17g of the exact value.
std::string Number(Extended value);
// kReportedError when the transcript holds an error line, else kOk.
int Status(const ScriptedHost& host);
// A workbench with the scheme file open, or null (the reader's message is in the transcript).
std::unique_ptr<Workbench> OpenBench(ScriptedHost& host, const std::string& path);
// Writes a whole file atomically; "Cannot write PATH" when it cannot be.
void WriteText(const std::string& path, const std::string& text, ScriptedHost& host);
// Numbers separated by blanks or commas; false (and the bad token) when one is not a number.
bool ParseNumbers(const std::string& text, std::vector<std::string>& numbers, std::string& bad);
// The option's value "A,B,C": exactly three numbers into `out`; false with the problem when it
// is given otherwise. Nothing when the option is absent.
bool Triple(const Arguments& args, const char* option, std::vector<std::string>& out,
            std::string& problem);
// Marks parameter NAME of block N ("N:NAME", the --mark option); a problem text when there is
// no such block or parameter.
std::string MarkParameter(Scheme& scheme, const std::string& mark);
// An output folder, made when missing; false (and the error shown) when it cannot be.
bool OutputFolder(const std::string& folder, ScriptedHost& host);

// A typed transfer function "N0 N1 ...;D0 D1 ..." given to `option`; the problem when it is not
// one.
std::string ParseTypedTransferFunction(const std::string& option, const std::string& text,
                                       std::vector<std::string>& numerator,
                                       std::vector<std::string>& denominator);
// What a probe composes from: the Entry and, for a typed transfer function (numerator given),
// its coefficients.
ProbeInput EntryInput(int entry, const std::vector<std::string>& numerator,
                      const std::vector<std::string>& denominator);
// The graph viewer's picture of a plot, as an SVG document.
std::string Svg(const GraphRequest& plot);
// The points of the plots' curves, "curve,point,x,y" under that header, the curves numbered from
// 1 across the plots.
std::string CurvesCsv(const std::vector<GraphRequest>& plots);

// The commands' routines.
int Info(const Arguments& args, ScriptedHost& host);
int Resave(const Arguments& args, ScriptedHost& host);
int Simulate(const Arguments& args, ScriptedHost& host);
int TransferFunctionCommand(const Arguments& args, ScriptedHost& host);
int Analyze(const Arguments& args, ScriptedHost& host);
int Optimize(const Arguments& args, ScriptedHost& host);
int Plot(const Arguments& args, ScriptedHost& host);
int Points(const Arguments& args, ScriptedHost& host);
int Harmonic(const Arguments& args, ScriptedHost& host);
int Popov(const Arguments& args, ScriptedHost& host);
int Synthesize(const Arguments& args, ScriptedHost& host);
int Tune(const Arguments& args, ScriptedHost& host);
int Sweep(const Arguments& args, ScriptedHost& host);

}  // namespace veltan::cli
