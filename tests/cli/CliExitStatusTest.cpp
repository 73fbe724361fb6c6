// veltan-cli's exit status, one rule for every command: 0 success, 1 an error or a refusal,
// 2 bad usage or an input file that cannot be read; --help and --version; and a failed command
// leaves the output files it was given as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/HostileFiles.h"

namespace veltan {
namespace {

using testing::Quote;
using testing::ReadText;

// Ends with a slash so the example file names below can be appended directly.
const std::string kData = std::string(VELTAN_DATA_DIR) + "/examples/";
const std::string kClosedLoop = kData + "closed-loop.shm";  // 2 / (3 + 0.5 s) from block 1
const std::string kOptimizeLoop = kData + "optimize-loop.shm";
const std::string kRelayLoop = kData + "relay-loop.shm";

class CliExitStatusTest : public testing::CliFolderTest {
 protected:
  // veltan-cli with a time limit: a hang is a failure of its own, not a stuck test.
  testing::CliResult Run(const std::vector<std::string>& args) const {
    // The folder named by VELTAN_PROGRAM_DIR is created before the run, so the program always
    // finds it present.
    std::filesystem::create_directories(Path("program"));
    // timeout sends KILL after 60 seconds; when it has to kill the command this way, timeout
    // itself exits with 128 + 9 = 137.
    std::string command = "VELTAN_PROGRAM_DIR=" + Quote(Path("program").string()) +
                          " timeout -s KILL 60 " + Quote(VELTAN_CLI);
    // Each argument is quoted, so one like "2;1 3" reaches the program whole instead of the shell
    // reading ; as the end of a command.
    for (const auto& arg : args) command += " " + Quote(arg);
    // Both streams go to files in the test folder, overwritten by every run and read back below.
    command += " >" + Quote(Path("out.txt").string()) + " 2>" + Quote(Path("err.txt").string());
    const int status = std::system(command.c_str());
    testing::CliResult result;
    // std::system returns a wait status: a normal exit gives its code, while 137 (the kill) or
    // death by a signal becomes -1, a value no expectation here accepts.
    result.status = WIFEXITED(status) && WEXITSTATUS(status) != 137 ? WEXITSTATUS(status) : -1;
    result.out = ReadText(Path("out.txt"));
    result.err = ReadText(Path("err.txt"));
    return result;
  }
  // Builds a path inside the test's own folder for outputs and scratch inputs.
  std::string Out(const std::string& name) const { return Path(name).string(); }
};

// One command line of each command: "@" stands for its input file.
struct CommandLine {
  // Also the first word of args, used alone with --help and searched for in the usage text.
  const char* name;
  // Full argument list, command word first; "@" marks where WithFile puts the input file.
  std::vector<std::string> args;
};

// Built once and shared; synthesize has no "@", so tests that need an input file skip it.
const std::vector<CommandLine>& EveryCommand() {
  static const std::vector<CommandLine> lines = {
      {"info", {"info", "@"}},
      {"resave", {"resave", "@", "/tmp/veltan-never-written.shm"}},
      {"simulate", {"simulate", "@"}},
      {"tf", {"tf", "@", "--entry", "1"}},
      {"analyze", {"analyze", "@", "--entry", "1", "routh"}},
      {"optimize", {"optimize", "@", "--criterion", "0", "--method", "0", "--mark", "3:k"}},
      {"plot", {"plot", "@", "--svg", "/tmp/veltan-never-written.svg"}},
      {"pnt", {"pnt", "@"}},
      {"harmonic", {"harmonic", "@"}},
      {"popov", {"popov", "@"}},
      {"synthesize", {"synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1", "--types", "PI,P"}},
      {"tune", {"tune", "@", "--entry", "1", "--type", "P"}},
  };
  return lines;
}

// Takes the list by value and replaces every "@", leaving the shared table untouched.
std::vector<std::string> WithFile(std::vector<std::string> args, const std::string& file) {
  for (auto& arg : args)
    if (arg == "@") arg = file;
  return args;
}

bool TakesFile(const CommandLine& line) {
  for (const auto& arg : line.args)
    if (arg == "@") return true;
  return false;
}

TEST_F(CliExitStatusTest, HelpPrintsTheUsageOnStandardOutputForTheProgramAndEachCommand) {
  const auto all = Run({"--help"});
  EXPECT_EQ(0, all.status);
  // rfind from position 0 matches only at the start, so the usage must be the very first thing
  // printed.
  EXPECT_EQ(0u, all.out.rfind("usage:\n", 0)) << all.out;
  EXPECT_EQ("", all.err);
  for (const CommandLine& line : EveryCommand()) {
    SCOPED_TRACE(line.name);
    const auto help = Run({line.name, "--help"});
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0u, help.out.rfind(std::string("usage:\n  veltan-cli ") + line.name + " ", 0))
        << help.out;
    // The program-wide usage must also name each command followed by a blank.
    EXPECT_NE(std::string::npos, all.out.find(std::string("  veltan-cli ") + line.name + " "));
    EXPECT_EQ("", help.err);
  }
  const auto version = Run({"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(0u, version.out.rfind("veltan-cli ", 0));
  // The version is exactly one line.
  EXPECT_EQ(1, std::count(version.out.begin(), version.out.end(), '\n'));
}

TEST_F(CliExitStatusTest, BadUsageIsStatus2ForEveryCommand) {
  // No arguments at all and an unknown command word are both bad usage.
  const auto none = Run({});
  EXPECT_EQ(2, none.status);
  EXPECT_EQ(2, Run({"frobnicate"}).status);
  for (const CommandLine& line : EveryCommand()) {
    SCOPED_TRACE(line.name);
    auto args = WithFile(line.args, kClosedLoop);
    // The unknown option follows otherwise valid arguments, so the refusal is for it alone;
    // nothing may reach standard output.
    args.push_back("--no-such-option");
    const auto result = Run(args);
    EXPECT_EQ(2, result.status) << result.out;
    EXPECT_EQ(0u, result.err.rfind("veltan-cli: unknown option --no-such-option\nusage:\n", 0))
        << result.err;
    EXPECT_EQ("", result.out);
  }
}

// A pipe would leave the reader waiting for ever and a device or folder would be read as
// nonsense: every command that reads a file refuses them before opening it.
TEST_F(CliExitStatusTest, AnInputFileThatIsNotARegularFileIsStatus2ForEveryCommand) {
  const std::string fifo = Out("pipe.pnt"), folder = Out("folder.pnt"),
                    unreadable = Out("secret.pnt");
  ASSERT_TRUE(testing::MakeFifo(fifo));
  std::filesystem::create_directory(folder);
  // A file with content whose mode is then set to 0, so opening it fails for every user but the
  // superuser.
  std::ofstream(unreadable) << "x";
  ::chmod(unreadable.c_str(), 0);
  struct Input {
    std::string path, problem;
  };
  // The expected message for each input: the first three exist but are not regular files, the
  // missing one cannot be read.
  std::vector<Input> inputs = {{fifo, fifo + " is not a regular file"},
                               {"/dev/zero", "/dev/zero is not a regular file"},
                               {folder, folder + " is not a regular file"},
                               {Out("missing.pnt"), "cannot read " + Out("missing.pnt")}};
  // The superuser reads a file of mode 0 all the same.
  if (::geteuid() != 0) inputs.push_back({unreadable, "cannot read " + unreadable});
  for (const CommandLine& line : EveryCommand()) {
    if (!TakesFile(line)) continue;
    for (const Input& input : inputs) {
      SCOPED_TRACE(std::string(line.name) + " " + input.path);
      const auto result = Run(WithFile(line.args, input.path));
      EXPECT_EQ(2, result.status);
      // Standard error must hold exactly this one line and nothing more.
      EXPECT_EQ("veltan-cli: " + input.problem + "\n", result.err);
      EXPECT_EQ("", result.out);
    }
  }
}

// --entry is a whole block number 1..255 for every command that takes it.
TEST_F(CliExitStatusTest, EveryCommandReadsEntryByOneRule) {
  // Each line leaves out --entry, which the loop appends with a bad value: 1.5 is not whole, 0 and
  // 256 fall outside 1..255, -1 is negative and x is no number.
  const std::vector<std::vector<std::string>> lines = {
      {"tf", kClosedLoop},
      {"analyze", kClosedLoop, "routh"},
      {"harmonic", kRelayLoop},
      {"popov", kRelayLoop},
      {"tune", kClosedLoop, "--type", "P"},
      {"optimize", kOptimizeLoop, "--criterion", "0", "--method", "0", "--mark", "3:k"},
  };
  for (const auto& line : lines) {
    for (const std::string entry : {"1.5", "0", "256", "-1", "x"}) {
      SCOPED_TRACE(line[0] + " --entry " + entry);
      // A fresh copy, so each bad value is tried on the bare line rather than after the previous
      // one.
      auto args = line;
      args.insert(args.end(), {"--entry", entry});
      const auto result = Run(args);
      EXPECT_EQ(2, result.status) << result.out;
      EXPECT_EQ(0u,
                result.err.rfind(
                    "veltan-cli: --entry needs a block number 1..255, not '" + entry + "'\n", 0))
          << result.err;
    }
  }
}

// What the system refuses (an error box, or a method whose form or marks it refuses) is status
// 1 whatever the command; a clean run is 0.
TEST_F(CliExitStatusTest, RefusalsAreStatus1AndSuccessIs0ForEveryCommand) {
  // This simulate writes curve files into the curves folder; the plot and pnt cases below read one
  // of them, so it must succeed first.
  ASSERT_EQ(0, Run({"simulate", kClosedLoop, "--pnt", Out("curves")}).status);
  const std::string points = Out("curves/block5-1.pnt");
  const std::string empty = Out("empty.shm");
  ASSERT_EQ(0, Run({"resave", kClosedLoop, empty}).status);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string text;  // a line of the transcript ("" for none in particular)
  };
  // Each case is run once and judged by its status; variants such as --step 0, --entry 5 or --M 1
  // turn an accepted command line into a refused one.
  const std::vector<Case> cases = {
      {{"info", kClosedLoop}, 0, ""},
      {{"resave", kClosedLoop, Out("copy.shm")}, 0, ""},
      {{"simulate", kClosedLoop}, 0, ""},
      {{"simulate", kClosedLoop, "--step", "0"},
       1,
       "error: Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to "
       "2147483647"},
      {{"tf", kClosedLoop, "--entry", "1"}, 0, "N: 2"},
      {{"tf", kClosedLoop, "--entry", "5"}, 1, ""},
      {{"analyze", kClosedLoop, "--entry", "1", "routh"}, 0, "notice: Sistem is stable"},
      {{"analyze", "--tf", "1;0 1", "error-coefficients"}, 1, ""},
      // D-decomposition needs two marks and cells; the roots animation a mark and 2..5 steps.
      {{"analyze", kClosedLoop, "--entry", "1", "d-decomposition"},
       1,
       "notice: The number of the checked coefficients must be 2"},
      {{"analyze", kClosedLoop, "--entry", "1", "d-decomposition", "--mark", "3:K"},
       1,
       "notice: The number of the checked coefficients must be 2"},
      {{"analyze", kClosedLoop, "--entry", "1", "d-decomposition", "--mark", "3:K", "--mark", "3:T",
        "--x-range", "0,10,0"},
       1,
       ""},
      {{"analyze", kClosedLoop, "--entry", "1", "d-decomposition", "--mark", "3:K", "--mark", "3:T",
        "--x-range", "0,10,-4"},
       1,
       ""},
      {{"analyze", kClosedLoop, "--entry", "1", "roots-animation"}, 1, ""},
      {{"analyze", kClosedLoop, "--entry", "1", "roots-animation", "--mark", "3:K", "--param-range",
        "1,3,7"},
       1,
       ""},
      {{"analyze", kClosedLoop, "--entry", "1", "roots-animation", "--mark", "3:K", "--param-range",
        "1,3,3"},
       0,
       ""},
      {{"optimize", kOptimizeLoop, "--criterion", "0", "--method", "0", "--mark", "3:k", "--entry",
        "1"},
       0,
       "notice:  Optimization is finished "},
      {{"optimize", kOptimizeLoop, "--criterion", "0", "--method", "0", "--entry", "1"},
       1,
       "error:  Какой параметр? "},
      {{"plot", points, "--svg", Out("p.svg")}, 0, ""},
      {{"pnt", points}, 0, "point,x,y"},
      {{"harmonic", kRelayLoop}, 0, ""},
      {{"harmonic", kClosedLoop}, 1, ""},
      {{"popov", kClosedLoop}, 1, ""},
      {{"synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1", "--types", "PI,P"}, 0, ""},
      {{"synthesize", "--w1", "2;1 0", "--w3", "1;1 2 1", "--types", "PI,P"}, 1, ""},
      {{"tune", "--tf", "1;0 1 1", "--type", "P"}, 0, ""},
      {{"tune", "--tf", "1;0 1 1", "--type", "P", "--M", "1"},
       1,
       "error: Error!!! Please insert M>1,01"},
  };
  // The expected text is searched for anywhere in standard output, and only when one is given.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto result = Run(c.args);
    EXPECT_EQ(c.status, result.status) << result.out << result.err;
    if (!c.text.empty()) {
      EXPECT_NE(std::string::npos, result.out.find(c.text)) << result.out;
    }
  }
}

// A command that fails leaves every output file it was given as it was (a failed analyze once
// replaced a table with its header alone).
TEST_F(CliExitStatusTest, AFailedCommandLeavesItsOutputFilesAsTheyWere) {
  // Output paths shared by every case; damaged holds text that is no scheme, so resave fails while
  // reading it.
  const std::string csv = Out("kept.csv"), svg = Out("kept.svg"), saved = Out("kept.shm");
  const std::string damaged = Out("damaged.shm");
  std::ofstream(damaged) << "not a scheme";
  // Every case names at least one output file and must end with status 1.
  const std::vector<std::vector<std::string>> cases = {
      {"resave", damaged, saved},
      {"analyze", "--tf", "1;0 1", "error-coefficients", "--csv", csv},
      {"analyze", "--tf", "1;1 1", "A", "--range", "5,1,0.1", "--csv", csv, "--svg", svg},
      {"analyze", kClosedLoop, "--entry", "1", "d-decomposition", "--mark", "3:K", "--csv", csv,
       "--svg", svg},
      {"analyze", kClosedLoop, "--entry", "1", "roots-animation", "--csv", csv, "--svg", svg},
      {"tune", "--tf", "1;0 1 1", "--type", "PI", "--M", "1", "--csv", csv, "--svg", svg},
      {"tune", kClosedLoop, "--entry", "9", "--type", "P", "--csv", csv, "--svg", svg},
      {"simulate", kClosedLoop, "--step", "0", "--csv", csv, "--svg", Out("graphs"), "--pnt",
       Out("points")},
      {"harmonic", kClosedLoop, "--csv", csv},
      {"popov", kClosedLoop, "--range", "0,10,0.1", "--csv", csv, "--svg", svg},
      {"synthesize", "--w1", "2;1 0", "--w3", "1;1 2 1", "--types", "PI,P", "--csv", csv},
      {"optimize", kOptimizeLoop, "--criterion", "0", "--method", "0", "--entry", "1", "--save",
       saved},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    // Before each case the files are reset to a known text, so any write, even a truncation to
    // nothing, would show.
    for (const std::string& file : {csv, svg, saved}) std::ofstream(file) << "as it was\n";
    const auto result = Run(args);
    // Status 1, not 2: these command lines are well formed, so the failure is a refusal.
    EXPECT_EQ(1, result.status) << result.out << result.err;
    for (const std::string& file : {csv, svg, saved}) EXPECT_EQ("as it was\n", ReadText(file));
    // The folders given to the failing simulate for its graphs and points must not even be
    // created.
    EXPECT_FALSE(std::filesystem::exists(Out("graphs")));
    EXPECT_FALSE(std::filesystem::exists(Out("points")));
  }
}

}  // namespace
}  // namespace veltan
