/*
 * Works in two passes over the words of a command line. TakeGlobalOptions first strips --quiet and
 * --language VALUE from any position. ParseArguments then sorts the words after the command word
 * into flags, valued options and positional files.
 */
#include "app/cli/CommandLine.h"

#include <algorithm>

#include "shell/MessageCatalog.h"

namespace veltan::cli {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool TakeGlobalOptions(std::vector<std::string>& words, std::optional<Language>& language,
                       bool& quiet, std::string& problem) {
  std::vector<std::string> rest;
  // Global options are removed before ParseArguments runs, so "--csv --quiet" gives --csv the word
  // after --quiet, not --quiet itself.
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--quiet") {
      quiet = true;
      continue;
    }
    if (words[i] != "--language") {
      rest.push_back(words[i]);
      continue;
    }
    Language chosen;
    if (i + 1 >= words.size() || !LanguageFromCode(words[i + 1], chosen)) {
      problem = "option --language needs en, ru or ro";
      return false;
    }
    language = chosen;
    ++i;
  }
  words = std::move(rest);
  return true;
}

bool ParseArguments(const std::vector<std::string>& words, const Command& command, Arguments& out,
                    std::string& problem) {
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& arg = words[i];
    if (Contains(command.flags, arg)) {
      // operator[] creates an empty value list, which is how Has later sees a flag.
      out.options[arg];
    } else if (arg.rfind("--", 0) == 0) {
      if (!Contains(command.valued, arg)) {
        problem = "unknown option " + arg;
        return false;
      }
      if (i + 1 >= words.size()) {
        problem = "option " + arg + " needs a value";
        return false;
      }
      // The next word is taken as the value even when it begins with "--".
      out.options[arg].push_back(words[++i]);
    } else {
      out.positional.push_back(arg);
    }
  }
  return true;
}

}  // namespace veltan::cli
