// veltan-cli on input that would end a careless program: numbers past the 6-byte range, a pipe
// where a file should be, an output that cannot be written. Every case ends with a status and a
// message, never with an abort or a wait.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "scheme/BinaryStream.h"
#include "scheme/SchemeFile.h"
#include "support/CliRunner.h"
#include "support/HostileFiles.h"
#include "support/LargeSchemes.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

using testing::Quote;
using testing::ReadText;
using testing::SplitLines;

const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

class CliRobustnessTest : public testing::CliFolderTest {
 protected:
  // Blocks in a row, each feeding the next.
  std::string WriteChain(const std::string& name, const std::vector<BlockSpec>& blocks) const {
    Scheme scheme{BlockFamilies()};
    Chain(scheme, blocks);
    const std::string path = Path(name).string();
    WriteSchemeFile(scheme, path);
    return path;
  }
  // A ramp of the given slope into a time-characteristics block.
  std::string WriteRamp(double slope) const {
    Scheme scheme{BlockFamilies()};
    const auto blocks = Chain(scheme, {{37, {}}, {62, {}}});
    BinaryWriter out;
    out.WriteReal48(Real48(slope));
    BinaryReader in(out.Bytes());
    blocks[0]->LoadFromFile(in);
    const std::string path = Path("ramp.shm").string();
    WriteSchemeFile(scheme, path);
    return path;
  }
  // Runs veltan-cli with a time limit and standard output sent to `out`; the exit status, or
  // -1 when it was killed (an abort or the time limit).
  int Run(const std::vector<std::string>& args, const std::string& out) const {
    std::string command = "VELTAN_PROGRAM_DIR=" + Quote(Path("program").string()) +
                          " timeout -s KILL 60 " + Quote(VELTAN_CLI);
    for (const auto& arg : args) command += " " + Quote(arg);
    command += " >" + Quote(out) + " 2>" + Quote(Path("stderr.txt").string());
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) != 137 ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(CliRobustnessTest, ArithmeticOverflowEndsTheRunWithItsMessage) {
  const std::string aperiodic = WriteChain("aperiodic.shm", {{33, {1}}, {22, {1, 1}}, {62, {}}});
  const std::string oscillatory =
      WriteChain("oscillatory.shm", {{33, {1}}, {26, {1, 1, 1}}, {62, {}}});
  const std::string ramp = WriteRamp(1e37);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;  // the transcript's error line, "" for none
  };
  const std::vector<Case> cases = {
      // The step squared and the slope times the step leave the range when the run starts.
      {{"simulate", oscillatory, "--step", "1e20", "--time", "1e21"},
       1,
       "error: Process is not stable"},
      {{"simulate", ramp, "--step", "100", "--time", "1000"}, 1, "error: Process is not stable"},
      // The model time after the last step lies beyond the range.
      {{"simulate", aperiodic, "--step", "1e38", "--time", "1.7e38"},
       1,
       "error: Process is not stable"},
      {{"simulate", oscillatory, "--variable", "--time", "1e30"},
       1,
       "error: Процесс нестабильный "},
      {{"simulate", ramp, "--variable", "--time", "1.7e38"}, 1, "error: Процесс нестабильный "},
      // A step that rounds to 0: the progress position must not overflow either.
      {{"simulate", oscillatory, "--variable", "--time", "1e-38"}, 0, ""},
      {{"simulate", aperiodic, "--variable", "--time", "1e-38"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const std::string out = Path("out.txt").string();
    EXPECT_EQ(Run(c.args, out), c.status) << ReadText(Path("stderr.txt"));
    std::vector<std::string> errors;
    for (const auto& line : SplitLines(ReadText(out)))
      if (line.rfind("error: ", 0) == 0) errors.push_back(line);
    EXPECT_EQ(errors,
              c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
  }
}

TEST_F(CliRobustnessTest, TfRefusesAWebTooLargeToComposeOnceForAllItsProbes) {
  Scheme web{BlockFamilies()};
  drawing::DrawFeedbackWeb(web, 28, 20);
  WriteSchemeFile(web, Path("web.shm").string());
  const testing::CliResult result = Cli({"tf", Path("web.shm").string(), "--entry", "1"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "error: Scheme too large to compose\n");
}

TEST_F(CliRobustnessTest, APipeOrDeviceInPlaceOfAnInputFileIsRefusedAtOnce) {
  const std::string scheme = Path("pipe.shm").string(), points = Path("pipe.pnt").string();
  ASSERT_TRUE(testing::MakeFifo(scheme));
  ASSERT_TRUE(testing::MakeFifo(points));
  const std::vector<std::vector<std::string>> cases = {
      {"info", scheme}, {"simulate", scheme}, {"pnt", points}, {"info", "/dev/zero"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1]);
    EXPECT_EQ(Run(args, Path("out.txt").string()), 2);
    EXPECT_EQ(ReadText(Path("stderr.txt")), "veltan-cli: " + args[1] + " is not a regular file\n");
  }
}

TEST_F(CliRobustnessTest, AStandardOutputThatCannotBeWrittenIsAFailure) {
  ASSERT_EQ(Run({"simulate", kExample, "--pnt", Path("curves").string()}, Path("out.txt").string()),
            0);
  const std::vector<std::vector<std::string>> cases = {
      {"info", kExample},
      {"pnt", Path("curves/block5-1.pnt").string()},
      {"simulate", kExample},
      {"tf", kExample, "--entry", "1"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(Run(args, "/dev/full"), 1);
    EXPECT_EQ(ReadText(Path("stderr.txt")), "veltan-cli: cannot write the standard output\n");
  }
}

}  // namespace
}  // namespace veltan
