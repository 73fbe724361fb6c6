// Running the real veltan-cli from a test, in a temporary folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace veltan::testing {

struct CliResult {
  int status = -1;
  std::string out;  // standard output: the transcript and the command's own lines
  std::string err;
};

inline std::string Quote(const std::string& s) {
  std::string quoted = "'";
  for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Lines without their line ends (CR LF or LF).
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Cli runs veltan-cli with its program folder inside the test's folder.
class CliFolderTest : public TempFolderTest {
 protected:
  CliResult Cli(const std::vector<std::string>& args) const {
    std::string command =
        "VELTAN_PROGRAM_DIR=" + Quote(Path("program").string()) + " " + Quote(VELTAN_CLI);
    for (const auto& arg : args) command += " " + Quote(arg);
    command += " 2>" + Quote(Path("stderr.txt").string());
    std::filesystem::create_directories(Path("program"));
    CliResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadText(Path("stderr.txt"));
    return result;
  }
};

}  // namespace veltan::testing
