// simulate --json: the run's record, for a finished, an unstable and a refused run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFile.h"
#include "support/CliRunner.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

// The example scheme is found through VELTAN_DATA_DIR, a macro that the build must define for this
// file to compile.
const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

class SimulateJsonTest : public testing::CliFolderTest {
 protected:
  // A plain substring test, so each expected piece may sit anywhere in the record, but its spacing
  // after the colon must match exactly.
  bool Has(const std::string& json, const std::string& text) {
    return json.find(text) != std::string::npos;
  }
};

TEST_F(SimulateJsonTest, TheRecordSaysHowTheRunEndedAndSummarisesEachCurve) {
  const std::string json = Path("run.json").string();
  // Five seconds at the default step of 0.010 give the 500 steps and 500 points checked below. The
  // model time is the sum of those steps, so it carries rounding and is pinned to the last digit.
  const auto finished = Cli({"simulate", kExample, "--time", "5", "--json", json, "--step-info"});
  ASSERT_EQ(0, finished.status) << finished.out;
  // rfind(..., 0) == 0 checks that the transcript begins with the dialog's line, so --json and
  // --step-info leave the transcript's start unchanged.
  EXPECT_EQ(0u, finished.out.rfind("prompt: Input Parameters: | Step(s)=0.010 | Time(s)=5\n", 0))
      << "the transcript as before";
  const std::string record = testing::ReadText(json);
  for (const char* text :
       {"\"command\": \"simulate\"", "\"outcome\": \"finished\"", "\"message\": \"\"",
        "\"variable_step\": false", "\"step_count\": 500", "\"steps\": 500",
        "\"model_time\": 5.000000000002558", "\"block\": 5", "\"curve\": 1", "\"points\": 500",
        "\"first_x\": 0", "\"last_x\": 4.9900000000052387", "\"min\": 0", "\"step_info\": {",
        "\"overshoot\": 0"})
    EXPECT_TRUE(Has(record, text)) << text << "\n" << record;

  // The loop around an integrator with gain 8 grows beyond the limit at step 50.
  Scheme scheme{BlockFamilies()};
  DrawClosedLoop(scheme, 27, {8});
  const std::string unstablePath = Path("unstable.shm").string();
  WriteSchemeFile(scheme, unstablePath);
  // A time of 125 at a step of 0.125 asks for 1000 steps. The record must still be written, with
  // the 50 steps and points made before the run stopped.
  const auto unstable =
      Cli({"simulate", unstablePath, "--step", "0.125", "--time", "125", "--json", json});
  EXPECT_EQ(1, unstable.status);
  const std::string partial = testing::ReadText(json);
  for (const char* text : {"\"outcome\": \"unstable\"", "\"message\": \"Process is not stable\"",
                           "\"steps\": 50", "\"step_count\": 1000", "\"points\": 50"})
    EXPECT_TRUE(Has(partial, text)) << text << "\n" << partial;

  // A run the dialog's values refuse leaves the file as it was.
  const auto refused = Cli({"simulate", kExample, "--step", "0", "--json", json});
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ(partial, testing::ReadText(json));
  // The whole transcript is pinned: the dialog with the given values, the reason for refusing,
  // then the dialog again marked cancelled.
  EXPECT_EQ(
      "prompt: Input Parameters: | Step(s)=0 | Time(s)=10.0\n"
      "error: Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to 2147483647\n"
      "prompt: Input Parameters: | Step(s)=0.0 | Time(s)=10.0 | (cancelled)\n",
      refused.out);
}

}  // namespace
}  // namespace veltan
