// veltan-cli's command line: the global options taken out wherever they stand, then the words
// after the command sorted into its options and its files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli/Cli.h"
#include "core/Language.h"

namespace veltan::cli {

// Whether `name` is one of `names`.
bool Contains(const std::vector<std::string>& names, const std::string& name);

// The global options (--language, --quiet), wherever they stand, are taken out of `words`;
// false (with the problem) when one is not given right.
bool TakeGlobalOptions(std::vector<std::string>& words, std::optional<Language>& language,
                       bool& quiet, std::string& problem);

// The arguments after the command (words[0]); false (with the problem) when they do not fit it.
bool ParseArguments(const std::vector<std::string>& words, const Command& command, Arguments& out,
                    std::string& problem);

}  // namespace veltan::cli
