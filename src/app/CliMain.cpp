// veltan-cli: the engine in batch use. Prints a transcript of everything a person would have
// seen and writes results as files; with --language the messages are those of that interface
// language. Exit status: 0 success, 1 the system reported an error or refused the work,
// 2 bad usage or an unreadable file, 130 ended by Ctrl+C.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "app/cli/Cli.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Progress.h"
#include "platform/Folders.h"
#include "shell/MessageCatalog.h"

using namespace veltan;
using namespace veltan::cli;

namespace {

std::string ProgramFolder(const char* argv0) {
  if (const char* folder = std::getenv("VELTAN_PROGRAM_DIR"); folder && *folder) return folder;
  return ProgramFolderFor(argv0);
}


}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  std::optional<Language> language;
  bool quiet = false;
  std::string problem;
  if (!TakeGlobalOptions(words, language, quiet, problem)) return Usage(problem);
  if (words.empty()) return Usage("no command");
  const std::string name = words[0];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(std::cout);
    return std::cout.flush() ? kOk : kReportedError;
  }
  if (name == "--version") {
    std::cout << "veltan-cli " << VELTAN_VERSION << '\n';
    return std::cout.flush() ? kOk : kReportedError;
  }
  const auto& commands = Commands();
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [&](const Command& c) { return name == c.name; });
  if (command == commands.end()) return Usage("unknown command " + name);
  if (Contains(words, "--help") || Contains(words, "-h")) {
    PrintUsage(std::cout, &*command);
    return std::cout.flush() ? kOk : kReportedError;
  }
  Arguments args;
  args.quiet = quiet;
  args.language = language;
  if (!ParseArguments(words, *command, args, problem)) return Usage(problem);
  if (command->files >= 0 && static_cast<int>(args.positional.size()) != command->files)
    return Usage("wrong number of files");
  // resave's second file is written, not read.
  if (command->files > 0)
    if (const int status = CheckInputFile(args.positional[0]); status != kOk) return status;

  ScriptedHost host(ProgramFolder(argv[0]), &std::cout);
  if (language)
    host.translate = [chosen = *language](const std::string& text) {
      return TranslateMessage(text, chosen);
    };
  host.interruption = &InterruptFlag();
  CatchInterrupt();
  int status = kOk;
  try {
    status = command->run(args, host);
  } catch (const std::exception& error) {
    // What a command did not handle still ends as a reported error, never as an abort.
    host.ShowError(error.what());
    status = kReportedError;
  }
  // A transcript that could not be written is a failure, whatever the command did.
  if (!std::cout.flush()) {
    std::cerr << "veltan-cli: cannot write the standard output\n";
    if (status == kOk) status = kReportedError;
  }
  // Work that Ctrl+C ended says so in its status, whatever it kept.
  if (Interrupted() && status != kBadUsage) status = kInterrupted;
  return status;
}
