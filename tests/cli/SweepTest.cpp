// veltan-cli sweep: the CSV's shape, the exit statuses and the output left as it was on bad
// input.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/CliRunner.h"

namespace veltan {
namespace {

// The same example scheme as in the simulate tests, found through the build-defined data folder.
const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

class SweepCliTest : public testing::CliFolderTest {};

TEST_F(SweepCliTest, TheCsvHasAColumnPerParameterAndMeasureAndARowPerPoint) {
  const std::string csv = Path("sweep.csv").string();
  // K takes 3 values from 1 to 3 and T takes 2 values from 0.5 to 1, giving the 6 points that the
  // summary line reports.
  const auto result =
      Cli({"sweep", kExample, "--mark", "3:K=1:3:3", "--mark", "3:T=0.5:1:2", "--measure",
           "final,stable", "--curve", "5:1", "--csv", csv, "--threads", "2", "--time", "5"});
  EXPECT_EQ(0, result.status) << result.out << result.err;
  EXPECT_EQ("sweep: 6 of 6 points, 0 unstable\n", result.out);
  const auto lines = testing::SplitLines(testing::ReadText(csv));
  // One header line plus one row per point.
  ASSERT_EQ(7u, lines.size());
  EXPECT_EQ("3:K,3:T,final,stable", lines[0]);
  // The rows run with T varying fastest: row 1 is K=1, T=0.5, row 2 is K=1, T=1, and row 6 is K=3,
  // T=1. The final value is matched only by its leading digits.
  EXPECT_EQ(0u, lines[1].rfind("1,0.5,0.49999", 0)) << lines[1];
  EXPECT_EQ(0u, lines[2].rfind("1,1,0.4999", 0)) << lines[2];
  EXPECT_EQ(0u, lines[6].rfind("3,1,0.74999", 0)) << lines[6];
  // The last column is the stable measure, and a single character '1' after the comma on the last
  // row shows that point was stable.
  EXPECT_EQ(',', lines[6][lines[6].size() - 2]);
  EXPECT_EQ('1', lines[6].back());

  const std::string json = Path("sweep.json").string();
  ASSERT_EQ(0, Cli({"sweep", kExample, "--mark", "3:K=1:3:2", "--measure", "stable,rise", "--curve",
                    "5:1", "--csv", csv, "--json", json, "--time", "0.5"})
                   .status);
  const std::string record = testing::ReadText(json);
  // The record lists the column names in the CSV's order, and its first row starts with K=1 and
  // stable=1.
  for (const char* text : {"\"points\": 2", "\"done\": 2", "\"stopped\": false", "\"unstable\": 0",
                           "\"columns\": [\"3:K\", \"stable\", \"rise\"]", "[1, 1, "})
    EXPECT_NE(std::string::npos, record.find(text)) << text << "\n" << record;

  // Monte Carlo: the same --seed, the same file.
  const std::string a = Path("a.csv").string(), b = Path("b.csv").string();
  // Two separate runs with seed 5 must write byte-identical files.
  for (const std::string& out : {a, b})
    EXPECT_EQ(0, Cli({"sweep", kExample, "--monte-carlo", "20", "--tolerance", "3:K=normal:0.1",
                      "--seed", "5", "--measure", "final", "--curve", "5:1", "--csv", out})
                     .status);
  EXPECT_EQ(testing::ReadText(a), testing::ReadText(b));
  // Twenty Monte Carlo runs give twenty rows under the header.
  EXPECT_EQ(21u, testing::SplitLines(testing::ReadText(a)).size());
}

TEST_F(SweepCliTest, ExitStatusesAndTheFileLeftAsItWas) {
  const std::string csv = Path("kept.csv").string();
  { std::ofstream(csv) << "before\n"; }
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {{"--mark", "3:K=1:2:2", "--curve", "5:1"}, 2},                        // no --measure
      {{"--mark", "3:K=1:2", "--measure", "final", "--curve", "5:1"}, 2},    // no COUNT
      {{"--mark", "3:K=1:2:0", "--measure", "final", "--curve", "5:1"}, 2},  // COUNT 0
      {{"--mark", "3:K=1:2:2", "--measure", "fin", "--curve", "5:1"}, 2},    // measure
      {{"--mark", "3:K=1:2:2", "--measure", "final", "--curve", "5"}, 2},    // curve
      {{"--monte-carlo", "5", "--measure", "final", "--curve", "5:1"}, 2},   // no tolerance
      {{"--mark", "3:Q=1:2:2", "--measure", "final", "--curve", "5:1"}, 1},  // parameter
      {{"--mark", "3:K=1:2:2", "--measure", "final", "--curve", "5:3"}, 1},  // no such curve
      {{"--mark", "3:K=1:2:2", "--measure", "final", "--curve", "5:1", "--step", "0"}, 1},
  };
  for (const Case& c : cases) {
    // Every case gets the command, the example and the CSV path first, then its own options.
    std::vector<std::string> args = {"sweep", kExample, "--csv", csv};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = Cli(args);
    // c.args[1] labels the failing case; it is the value of each case's first option.
    EXPECT_EQ(c.status, result.status) << c.args[1] << "\n" << result.out << result.err;
    // Status 1 refusals must start the transcript with an error line, which status 2 cases do not
    // need to do.
    if (c.status == 1) {
      EXPECT_EQ(0u, result.out.rfind("error: ", 0)) << result.out;
    }
    // Whether a case is refused with status 1 or status 2, the file must still hold only the
    // earlier text.
    EXPECT_EQ("before\n", testing::ReadText(csv));
  }
}

}  // namespace
}  // namespace veltan
