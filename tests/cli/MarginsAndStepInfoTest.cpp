// veltan-cli analyze ... margins and simulate --step-info: the lines scripts read, the JSON file,
// refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/CliRunner.h"

namespace veltan {
namespace {

using testing::CliFolderTest;
using testing::ReadText;
using testing::SplitLines;

const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

std::vector<std::string> LinesStarting(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(out))
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

class MarginsCliTest : public CliFolderTest {};

TEST_F(MarginsCliTest, MarginsOfTypedLoops) {
  struct Case {
    const char* tf;
    std::vector<std::string> lines;  // "margins:" then "crossing:" lines
  };
  // 2/(s(s+1)(s+2)): gm = 3 at sqrt 2; 1000(s+1)^2/(s^3(s+10)^2) crosses -180 deg twice (the
  // margin nearest 0 dB is named); 0.5/(s+1) never crosses.
  const Case cases[] = {
      {"2;0 2 3 1",
       {"margins: gm=3 gm_db=9.542425094 w_pc=1.414213562 pm_deg=32.61309705 w_gc=0.7493682758 "
        "dm=0.7595810246"}},
      {"1000 2000 1000;0 0 0 100 20 1",
       {"margins: gm=1.206624152 gm_db=1.631440278 w_pc=7.701562119 pm_deg=4.241868577 "
        "w_gc=6.910015526 dm=0.01071409649",
        "crossing: phase w_pc=1.298437881 gm=0.08287584817 gm_db=-21.63144028"}},
      {"0.5;1 1", {"margins: gm=inf gm_db=inf w_pc=nan pm_deg=inf w_gc=nan dm=inf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tf);
    const auto result = Cli({"analyze", "--tf", c.tf, "margins"});
    ASSERT_EQ(0, result.status) << result.err << result.out;
    std::vector<std::string> lines = LinesStarting(result.out, "margins: ");
    for (const auto& line : LinesStarting(result.out, "crossing: ")) lines.push_back(line);
    EXPECT_EQ(c.lines, lines);
    EXPECT_NE(std::string::npos,
              result.out.find("memo: Stability margins of the open loop W(s)\n"));
  }
}

TEST_F(MarginsCliTest, MarginsOfASchemeAsJsonAndSvg) {
  // The example's W = 2 / (3 + 0.5 s) stays inside the unit circle.
  const auto result =
      Cli({"analyze", kExample, "--entry", "1", "margins", "--json", Path("m.json").string(),
           "--svg", Path("m.svg").string(), "--csv", Path("m.csv").string()});
  ASSERT_EQ(0, result.status) << result.err << result.out;
  EXPECT_EQ(
      LinesStarting(result.out, "margins: "),
      std::vector<std::string>{"margins: gm=inf gm_db=inf w_pc=nan pm_deg=inf w_gc=nan dm=inf"});
  const std::string margins = ReadText(Path("m.json"));
  for (const char* pair :
       {"\"gm\": \"inf\",", "\"gm_db\": \"inf\",", "\"w_pc\": null,", "\"pm_deg\": \"inf\",",
        "\"w_gc\": null,", "\"dm\": \"inf\",", "\"phase_crossings\": [],", "\"gain_crossings\": []"})
    EXPECT_NE(std::string::npos, margins.find(std::string("\n  ") + pair)) << pair << margins;
  // The plots: 20 lg A and the 0 dB line, the phase and the -180 deg line, then W(jw), the
  // cross at (-1, j0) (its middle point third) and the unit circle; the SVG is the last.
  EXPECT_NE(std::string::npos, ReadText(Path("m.csv")).find("\n6,2,-1,0\n"));
  EXPECT_NE(std::string::npos, result.out.find("graph: kind 3 | W(jw) ("));
  EXPECT_NE(std::string::npos, ReadText(Path("m.svg")).find("<svg"));

  const auto typed =
      Cli({"analyze", "--tf", "4;1 3 3 1", "margins", "--json", Path("t.json").string()});
  ASSERT_EQ(0, typed.status);
  const std::string json = ReadText(Path("t.json"));
  EXPECT_NE(std::string::npos, json.find("\n  \"gm\": 2,\n  \"gm_db\": 6.02059991327962")) << json;
  EXPECT_NE(std::string::npos, json.find("\n  \"w_pc\": 1.73205080756887")) << json;
  EXPECT_NE(std::string::npos, json.find("\"phase_crossings\": [\n    {\n      \"w_pc\": 1.73205080756887"))
      << json;
}

TEST_F(MarginsCliTest, Refusals) {
  EXPECT_EQ(2, Cli({"analyze", "--tf", "1;1 1", "margins", "--range", "0,5,0.1"}).status);
  EXPECT_EQ(2, Cli({"analyze", "--tf", "1;1 1", "margins", "--log-range", "1,10,5"}).status);
  EXPECT_EQ(2, Cli({"simulate", kExample, "--band", "5"}).status);
  EXPECT_EQ(2, Cli({"simulate", kExample, "--step-info", "--band", "0"}).status);
  EXPECT_EQ(2, Cli({"simulate", kExample, "--step-info", "--band", "x"}).status);
}

TEST_F(MarginsCliTest, StepInfoOfTheRecordedCurves) {
  // The example's closed loop 2 / (0.5 p + 3) under a unit step: 2/3 (1 - e^-6t), so the rise
  // takes ln 9 / 6 and the 2 % (5 %) settling ln 50 / 6 (ln 20 / 6), to the step's discretization.
  for (const auto& [band, settling] :
       {std::pair<const char*, double>{nullptr, std::log(50.0) / 6}, {"5", std::log(20.0) / 6}}) {
    std::vector<std::string> args = {"simulate", kExample, "--step-info"};
    if (band) args.insert(args.end(), {"--band", band});
    const auto result = Cli(args);
    ASSERT_EQ(0, result.status) << result.err;
    const auto lines = LinesStarting(result.out, "stepinfo: ");
    ASSERT_EQ(1u, lines.size()) << result.out;
    double rise = 0, settled = 0, overshoot = -1, peak = 0, peakTime = 0, final = 0;
    int block = 0, curve = 0;
    ASSERT_EQ(8, std::sscanf(lines[0].c_str(),
                             "stepinfo: %d %d rise=%lf settling=%lf overshoot=%lf peak=%lf "
                             "peak_time=%lf final=%lf",
                             &block, &curve, &rise, &settled, &overshoot, &peak, &peakTime, &final))
        << lines[0];
    EXPECT_EQ(5, block);
    EXPECT_EQ(1, curve);
    EXPECT_NEAR(std::log(9.0) / 6, rise, 0.02);
    EXPECT_NEAR(settling, settled, 0.02);
    EXPECT_EQ(0, overshoot);
    EXPECT_NEAR(2.0 / 3, final, 1e-6);
    EXPECT_EQ(final, peak);
    EXPECT_NE(std::string::npos, lines[0].find(" undershoot=0")) << lines[0];
  }
}

}  // namespace
}  // namespace veltan
