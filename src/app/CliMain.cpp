// veltan-cli: the engine in batch use. Prints a transcript of everything a person would have
// seen and writes results as files; with --language the messages are those of that interface
// language. Exit status: 0 success, 1 the system reported an error,
// 2 bad usage or an unreadable file.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "app/cli/Cli.h"
#include "app/cli/CommandLine.h"
#include "platform/Folders.h"
#include "shell/MessageCatalog.h"

using namespace veltan;
using namespace veltan::cli;

namespace {

std::string ProgramFolder(const char* argv0) {
  if (const char* folder = std::getenv("VELTAN_PROGRAM_DIR"); folder && *folder) return folder;
  return ProgramFolderFor(argv0);
}

// Why the file cannot be read, or "" when it can. A pipe or a device would leave a reader
// waiting forever, so only regular files are read.
std::string Unreadable(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return path + " is not a regular file";
  if (error || ::access(path.c_str(), R_OK) != 0) return "cannot read " + path;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  std::optional<Language> language;
  std::string problem;
  if (!TakeGlobalOptions(words, language, problem)) return Usage(problem);
  if (words.empty()) return Usage("no command");
  const std::string name = words[0];
  const auto& commands = Commands();
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [&](const Command& c) { return name == c.name; });
  if (command == commands.end()) return Usage("unknown command " + name);
  Arguments args;
  if (!ParseArguments(words, *command, args, problem)) return Usage(problem);
  if (command->files >= 0 && static_cast<int>(args.positional.size()) != command->files)
    return Usage("wrong number of files");
  if (command->files > 0) {
    if (const std::string problem = Unreadable(args.positional[0]); !problem.empty()) {
      std::cerr << "veltan-cli: " << problem << "\n";
      return kBadUsage;
    }
  }

  ScriptedHost host(ProgramFolder(argv[0]), &std::cout);
  if (language)
    host.translate = [chosen = *language](const std::string& text) {
      return TranslateMessage(text, chosen);
    };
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
  return status;
}
