// veltan-cli analyze builds each method's options from its arguments: no form is asked, so
// answers waiting in any order cannot change what it computes. And the --json record parsed by
// a JSON reader of its own holds the numbers the transcript shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Cli.h"
#include "support/CliRunner.h"

namespace veltan {
namespace {

using testing::CliFolderTest;
using testing::Quote;
using testing::ReadText;
using testing::SplitLines;

const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

class AnalyzeOptionsTest : public CliFolderTest {
 protected:
  struct Run {
    int status = -1;
    std::vector<std::string> transcript;
    std::string csv;
    int prompts = -1;
  };
  // analyze in-process, its host holding `waiting` answers before it starts.
  Run Analyze(std::vector<std::string> positional,
              const std::vector<std::pair<std::string, std::string>>& options,
              const std::vector<std::vector<std::string>>& waiting) {
    const std::string csv = Path("out.csv").string();
    std::remove(csv.c_str());
    cli::Arguments args;
    args.positional = std::move(positional);
    args.quiet = true;
    for (const auto& [name, value] : options) args.options[name].push_back(value);
    args.options["--csv"].push_back(csv);
    std::filesystem::create_directories(Path("program"));
    ScriptedHost host(Path("program").string());
    for (const auto& answer : waiting) host.QueueAnswer(answer);
    Run run;
    run.status = cli::Analyze(args, host);
    run.transcript = host.Transcript();
    run.csv = ReadText(Path("out.csv"));
    run.prompts = host.PromptCount();
    return run;
  }
};

TEST_F(AnalyzeOptionsTest, AnswersWaitingInAnyOrderChangeNothing) {
  struct Case {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
  };
  const Case cases[] = {
      {{"mikhailov"}, {{"--tf", "1;1 3 2 1"}, {"--range", "0.5,2,0.5"}}},
      {{"W"}, {{"--tf", "1;1 1"}, {"--range", "0,1,0.25"}}},
      {{kExample, "d-decomposition"},
       {{"--entry", "1"},
        {"--mark", "3:K"},
        {"--mark", "3:T"},
        {"--x-range", "-3,3,6"},
        {"--y-range", "0.5,1,1"}}},
  };
  // The answers of those forms, shuffled: ranges reversed, counts swapped, an Entry of 0.
  const std::vector<std::vector<std::string>> shuffled = {
      {"0"}, {"2", "0.5", "0.5"}, {"1", "6"}, {"1", "0.5", "3", "-3"}, {"0.25", "1", "0"}, {"9"}};
  for (const Case& c : cases) {
    const Run clean = Analyze(c.positional, c.options, {});
    const Run disturbed = Analyze(c.positional, c.options, shuffled);
    ASSERT_EQ(0, clean.status) << c.positional.back();
    EXPECT_EQ(0, clean.prompts) << c.positional.back();
    EXPECT_EQ(clean.status, disturbed.status) << c.positional.back();
    EXPECT_EQ(clean.transcript, disturbed.transcript) << c.positional.back();
    EXPECT_EQ(clean.csv, disturbed.csv) << c.positional.back();
  }
  // What it computes: W = 1 / (1 + s) at w = 0.25 is (1 - 0.25 j) / 1.0625 (the grid starts at
  // 1e-6 in place of 0, so its points lie 1e-6 further on).
  const Run w = Analyze({"W"}, {{"--tf", "1;1 1"}, {"--range", "0,1,0.25"}}, shuffled);
  const auto csv = SplitLines(w.csv);
  ASSERT_EQ(5u, csv.size());
  int curve, point;
  double re, im;
  ASSERT_EQ(4, std::sscanf(csv[2].c_str(), "%d,%d,%lf,%lf", &curve, &point, &re, &im));
  EXPECT_NEAR(1 / 1.0625, re, 1e-5);
  EXPECT_NEAR(-0.25 / 1.0625, im, 1e-5);
}

// Reads NAME of the document PATH with Python's JSON reader; one value a line (a list's items
// each on a line of their own).
std::vector<std::string> JsonValues(const std::string& path, const std::string& expression) {
  const std::string program =
      "import json, sys\n"
      "d = json.load(open(sys.argv[1]))\n"
      "v = " + expression + "\n"
      "for x in (v if isinstance(v, list) else [v]): print(repr(x))\n";
  const std::string command = "/usr/bin/python3 -c " + Quote(program) + " " + Quote(path);
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return SplitLines(out);
}

// The number after `key` in the line that starts with `prefix`.
double TranscriptNumber(const std::string& out, const std::string& prefix, const std::string& key) {
  for (const std::string& line : SplitLines(out))
    if (line.rfind(prefix, 0) == 0) {
      const size_t at = line.find(key);
      if (at != std::string::npos) return std::strtod(line.c_str() + at + key.size(), nullptr);
    }
  ADD_FAILURE() << "no " << prefix << "..." << key << " in\n" << out;
  return 0;
}

TEST_F(AnalyzeOptionsTest, TheJsonRecordHoldsTheTranscriptsNumbers) {
  const auto margins = Cli({"analyze", "--tf", "4;1 3 3 1", "margins", "--json", Path("m.json").string()});
  ASSERT_EQ(0, margins.status) << margins.err;
  const std::string m = Path("m.json").string();
  ASSERT_EQ((std::vector<std::string>{"'margins'"}), JsonValues(m, "d['method']"));
  for (const char* key : {"gm", "gm_db", "w_pc", "pm_deg", "w_gc"}) {
    const double shown = TranscriptNumber(margins.out, "margins: ", std::string(key) + "=");
    for (const char* where : {"d['%s']", "d['numbers']['%s']"}) {
      char expression[64];
      std::snprintf(expression, sizeof expression, where, key);
      const auto values = JsonValues(m, expression);
      ASSERT_EQ(1u, values.size()) << expression;
      EXPECT_NEAR(shown, std::stod(values[0]), 1e-9 * std::max(1.0, std::abs(shown))) << key;
    }
  }
  // Every curve of the plots shown (20 lg A, the phase and W(jw) with their marks).
  size_t curves = 0;
  for (const std::string& line : SplitLines(margins.out))
    for (size_t at = 0; line.rfind("graph: ", 0) == 0 &&
                        (at = line.find(" points)", at)) != std::string::npos;
         ++at)
      ++curves;
  EXPECT_EQ((std::vector<std::string>{std::to_string(curves)}), JsonValues(m, "len(d['curves'])"));

  const auto coefficients =
      Cli({"analyze", "--tf", "1;1 1", "error-coefficients", "--count", "3", "--json",
           Path("c.json").string()});
  ASSERT_EQ(0, coefficients.status) << coefficients.err;
  const auto values = JsonValues(Path("c.json").string(), "d['numbers']['C']");
  ASSERT_EQ(4u, values.size());
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(TranscriptNumber(coefficients.out, "screen: C[" + std::to_string(i) + "]", "="),
                std::stod(values[i]), 1e-4);
  EXPECT_EQ((std::vector<std::string>{"''"}), JsonValues(Path("c.json").string(), "d['verdict']"));
}

TEST_F(AnalyzeOptionsTest, TfWritesTheCoefficientsAsJson) {
  const auto result = Cli({"tf", kExample, "--entry", "1", "--json", Path("tf.json").string()});
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_NE(std::string::npos, result.out.find("N: 2\nD: 3 0.5\n")) << result.out;
  EXPECT_EQ((std::vector<std::string>{"2"}),
            JsonValues(Path("tf.json").string(), "d['probes'][0]['N']"));
  EXPECT_EQ((std::vector<std::string>{"3", "0.5"}),
            JsonValues(Path("tf.json").string(), "d['probes'][0]['D']"));
}

}  // namespace
}  // namespace veltan
