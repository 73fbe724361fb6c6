// What veltan-cli does with a hostile command line, in-process: the words (one per line of the
// input, the first byte choosing the command) go through the global options, the command's
// option parsing and the command's own checks of its options. The command is given a scheme
// file that does not exist, so it ends at the latest where it would open it, and nothing is
// written; the typed transfer functions, which need no file, go through their parser, and every
// --mark through the marking of a small scheme. Shared by the libFuzzer target and the corpus
// replay test. Any exception escapes to the caller; a broken invariant is returned as a failure
// text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Cli.h"
#include "app/cli/CommandLine.h"
#include "blocks/BlockFactory.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSchemes.h"
#include "platform/Folders.h"
#include "platform/scripted/ScriptedHost.h"

namespace veltan::fuzzing {

inline constexpr int kFuzzWords = 24;
inline constexpr size_t kFuzzWordLength = 80;

struct CliOutcome {
  bool parsed = false;  // the words fit the command
  bool ran = false;     // the command's routine ran
  std::string failure;
};

namespace detail {

// Standard output and standard error swallowed while it lives.
class Quiet {
 public:
  Quiet() : out_(std::cout.rdbuf(sink_.rdbuf())), err_(std::cerr.rdbuf(sink_.rdbuf())) {}
  ~Quiet() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  std::ostringstream sink_;
  std::streambuf* out_;
  std::streambuf* err_;
};

inline std::vector<std::string> Words(FuzzInput& in) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : in.Rest()) {
    if (c == '\n') {
      words.push_back(word.substr(0, kFuzzWordLength));
      word.clear();
      if (words.size() == kFuzzWords) return words;
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word.substr(0, kFuzzWordLength));
  return words;
}

inline std::string CheckParsed(const cli::Command& command, const cli::Arguments& args) {
  for (const auto& [name, values] : args.options) {
    const bool flag = std::count(command.flags.begin(), command.flags.end(), name) > 0;
    const bool valued = std::count(command.valued.begin(), command.valued.end(), name) > 0;
    if (!flag && !valued) return "option " + name + " is not the command's";
    if (flag && !values.empty()) return "flag " + name + " took a value";
    if (!flag && values.empty()) return "option " + name + " has no value";
  }
  for (const std::string& word : args.positional)
    if (word.rfind("--", 0) == 0) return "an option was taken for a file: " + word;
  return {};
}

}  // namespace detail

inline CliOutcome ExerciseCli(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  CliOutcome outcome;
  const auto& commands = cli::Commands();
  const std::uint8_t choice = in.Byte();
  std::vector<std::string> words = detail::Words(in);
  if (choice < commands.size()) words.insert(words.begin(), commands[choice].name);

  std::optional<Language> language;
  std::string problem;
  bool quietOption = false;
  if (!cli::TakeGlobalOptions(words, language, quietOption, problem)) return outcome;
  if (std::count(words.begin(), words.end(), "--language"))
    return outcome.failure = "--language was left among the words", outcome;
  if (words.empty()) return outcome;
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [&](const cli::Command& c) { return words[0] == c.name; });
  if (command == commands.end()) return outcome;
  cli::Arguments args;
  if (!cli::ParseArguments(words, *command, args, problem)) {
    if (problem.empty()) outcome.failure = "words refused without a reason";
    return outcome;
  }
  outcome.parsed = true;
  if (std::string failure = detail::CheckParsed(*command, args); !failure.empty())
    return outcome.failure = failure, outcome;

  // The typed transfer functions, which need no file.
  for (const char* option : {"--tf", "--w1", "--w3"})
    for (const std::string& text : args.All(option)) {
      std::vector<std::string> n, d;
      if (cli::ParseTypedTransferFunction(option, text, n, d).empty() &&
          (n.empty() || d.empty() || n.size() > 256 || d.size() > 256))
        return outcome.failure = std::string(option) + " accepted without its coefficients",
               outcome;
    }
  // Every mark on a small scheme.
  Scheme scheme{BlockFamilies()};
  FuzzInput none(nullptr, 0);
  DrawLoop(scheme, ReadLinks(none, kLinearLinks));
  for (const std::string& mark : args.All("--mark")) cli::MarkParameter(scheme, mark);

  // The command itself, where it reads its scheme (or point file) from a file that is not there.
  const std::string name = command->name;
  const bool typed = args.Has("--tf");
  if (name == "synthesize" || typed) return outcome;
  const std::string absent = InstanceTempFolder() + "/no such file.shm";
  if (command->files > 0) {
    if (static_cast<int>(args.positional.size()) != command->files) return outcome;
    for (std::string& file : args.positional) file = absent;
  } else if (!args.positional.empty() && (name != "analyze" || args.positional.size() == 2)) {
    args.positional[0] = absent;
  }
  ScriptedHost host(InstanceTempFolder());
  int status = cli::kOk;
  {
    detail::Quiet quiet;
    status = command->run(args, host);
  }
  outcome.ran = true;
  if (status == cli::kOk) return outcome.failure = name + " succeeded without its file", outcome;
  if (status == cli::kReportedError && host.Lines("error: ").empty())
    return outcome.failure = name + " reported an error without an error line", outcome;
  if (status != cli::kReportedError && status != cli::kBadUsage)
    return outcome.failure = name + " ended with status " + std::to_string(status), outcome;
  return outcome;
}

}  // namespace veltan::fuzzing
