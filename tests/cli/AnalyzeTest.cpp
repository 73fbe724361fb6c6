// veltan-cli analyze end to end: transcripts, CSV and SVG files, refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "support/CliRunner.h"

namespace veltan {
namespace {

using testing::CliFolderTest;
using testing::ReadText;
using testing::SplitLines;

// Passed with --entry 1 in these tests; given without --entry or --tf, analyze refuses it with
// status 2, as the last test checks.
const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

// Adds helpers to CliFolderTest for reading back the files the command under test writes into the
// test's folder.
class AnalyzeTest : public CliFolderTest {
 protected:
  // Splits a written file into lines, so index 0 is the header row and data rows start at index 1.
  std::vector<std::string> Csv(const std::string& name) const {
    return SplitLines(ReadText(Path(name)));
  }
  // Gives the full path to pass as --csv or --svg, so the command writes into the folder that Csv
  // reads from.
  std::string Out(const std::string& name) const { return Path(name).string(); }
};

// The example: W = 2 / (3 + 0.5 s) at the probe from block 1.
TEST_F(AnalyzeTest, RouthOnASchemePrintsTheTranscriptWithMemoLines) {
  const auto result = Cli({"analyze", kExample, "--entry", "1", "routh"});
  EXPECT_EQ(0, result.status) << result.err;
  // The whole transcript is compared line by line, so an extra, missing or reordered line fails;
  // the wording must match the printed text exactly.
  EXPECT_EQ(
      (std::vector<std::string>{
          "memo: a 0 =   2.00000", "memo: b 0 =   3.00000",
          "memo: b 1 =   0.50000", "memo: By Rauth:", "memo: Elements of the first column :",
          "memo: Next :  N 1 =   0.50000", "memo: Next :  N 2 =   3.00000",
          "memo: Number of right roots:0", "memo: Sistem is stable", "notice: Sistem is stable"}),
      SplitLines(result.out));
}

TEST_F(AnalyzeTest, TypedTransferFunctionAndTheHodographAsCsv) {
  // D = 1 + 3 s + 2 s^2 + s^3: X = 1 - 2 w^2, Y = 3 w - w^3.
  const auto result = Cli({"analyze", "--tf", "1;1 3 2 1", "mikhailov", "--range", "0.5,2,0.5",
                           "--csv", Out("h.csv"), "--svg", Out("h.svg")});
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_NE(std::string::npos, result.out.find("memo: b 3 =   1.00000\n"));
  EXPECT_NE(std::string::npos, result.out.find("memo:  Sistem is stable\n"));
  EXPECT_NE(std::string::npos, result.out.find("graph: kind 13 | Indicator (3 points)\n"));
  const auto csv = Csv("h.csv");
  // The header plus three points.
  ASSERT_EQ(4u, csv.size());
  EXPECT_EQ("curve,point,x,y", csv[0]);
  for (int i = 0; i < 3; ++i) {
    // The points are w = 0.5, 1 and 1.5; at w = 0.5 the row holds x = 1 - 2 * 0.25 = 0.5 and y =
    // 1.5 - 0.125 = 1.375.
    const double w = 0.5 * (i + 1);
    double x, y;
    int curve, point;
    ASSERT_EQ(4, std::sscanf(csv[i + 1].c_str(), "%d,%d,%lf,%lf", &curve, &point, &x, &y));
    EXPECT_EQ(1, curve);
    EXPECT_EQ(i, point);
    EXPECT_NEAR(1 - 2 * w * w, x, 1e-9);
    EXPECT_NEAR(3 * w - w * w * w, y, 1e-9);
  }
  EXPECT_NE(std::string::npos, ReadText(Path("h.svg")).find("<svg"));
}

TEST_F(AnalyzeTest, FrequencyCharacteristicsOnALinearOrALogarithmicGrid) {
  // Each run overwrites a.csv, so every check reads only the grid of the run just made.
  auto run = [&](const std::vector<std::string>& grid) {
    std::vector<std::string> args = {"analyze", "--tf", "1;1 1", "A", "--csv", Out("a.csv")};
    args.insert(args.end(), grid.begin(), grid.end());
    return Cli(args);
  };
  ASSERT_EQ(0, run({"--range", "0,5,0.01"}).status);
  // The header counts as one of the 501 lines.
  EXPECT_EQ(501u, Csv("a.csv").size());
  const auto log = run({"--log-range", "0.01,100,5"});
  ASSERT_EQ(0, log.status) << log.err;
  const auto csv = Csv("a.csv");
  // Five points and the header; row 5 is point 4, the end of the grid at w = 100.
  ASSERT_EQ(6u, csv.size());
  int curve, point;
  double w, a;
  ASSERT_EQ(4, std::sscanf(csv[5].c_str(), "%d,%d,%lf,%lf", &curve, &point, &w, &a));
  EXPECT_EQ(4, point);
  EXPECT_NEAR(100, w, 1e-9);
  // A(w) = 1 / sqrt(1 + w^2), so at w = 100 it is 1 / sqrt(10001), about 0.0099995.
  EXPECT_NEAR(1 / std::sqrt(1 + 1e4), a, 1e-12);  // |1 / (1 + 100 j)|
}

TEST_F(AnalyzeTest, RootsAreWrittenWhetherOrNotTheyArePlotted) {
  for (const char* method : {"roots-n", "roots-d"}) {
    // Coefficients run from s^0 up, so "2 -3 1" is 2 - 3 s + s^2 = (s - 1)(s - 2); N and D are
    // equal, so both methods must find the roots 2 and 1.
    const auto result = Cli({"analyze", "--tf", "2 -3 1;2 -3 1", method, "--csv", Out("r.csv")});
    ASSERT_EQ(0, result.status) << method << result.err;
    // Numerator roots are written as curve 1, denominator roots as curve 2.
    const std::string curve = method == std::string("roots-n") ? "1" : "2";
    EXPECT_EQ((std::vector<std::string>{"curve,point,x,y", curve + ",0,2,0", curve + ",1,1,0"}),
              Csv("r.csv"))
        << method;
    EXPECT_NE(std::string::npos, result.out.find("screen: Re0 = 2.0E+00\nscreen: Im0 = 0.0E+00\n"));
  }
  // The file is read after both runs, so it holds what the roots-d run wrote: the real roots 2 and
  // 1, one per line.
  EXPECT_EQ("2\n1\n", ReadText(Path("program/mcad/root_u.prn")));
}

// s^12 - 1: every root on the unit circle, with the memo line that says how they were found;
// (s + 1)(s + 2)...(s + 12): Hurwitz minors past the 6-byte range, and the verdict.
TEST_F(AnalyzeTest, RootsAndHurwitzOfHigherDegrees) {
  // The constant -1 comes first, then eleven zeros, then 1 for s^12.
  const auto roots =
      Cli({"analyze", "--tf", "1;-1 0 0 0 0 0 0 0 0 0 0 0 1", "roots-d", "--csv", Out("r.csv")});
  ASSERT_EQ(0, roots.status) << roots.err;
  EXPECT_NE(std::string::npos,
            roots.out.find("memo: The iteration did not give trustworthy roots: they are the "
                           "eigenvalues of the companion matrix\n"))
      << roots.out;
  const auto csv = Csv("r.csv");
  // The header plus the twelve roots.
  ASSERT_EQ(13u, csv.size());
  for (size_t i = 1; i < csv.size(); ++i) {
    int curve, point;
    double x, y;
    ASSERT_EQ(4, std::sscanf(csv[i].c_str(), "%d,%d,%lf,%lf", &curve, &point, &x, &y));
    // Each root must lie on the unit circle to within 1e-14, whichever way it was found.
    EXPECT_NEAR(1, std::abs(std::complex<double>(x, y)), 1e-14) << csv[i];
  }

  // The coefficients of (s + 1)(s + 2)...(s + 12), lowest power first: the constant is 12! =
  // 479001600 and the s^11 coefficient is 1 + 2 + ... + 12 = 78, which is det_ 1.
  const auto hurwitz = Cli({"analyze", "--tf",
                            "1;479001600 1486442880 1931559552 1414014888 657206836 206070150 "
                            "44990231 6926634 749463 55770 2717 78 1",
                            "hurwitz"});
  ASSERT_EQ(0, hurwitz.status) << hurwitz.err;
  EXPECT_NE(std::string::npos, hurwitz.out.find("memo: det_ 1 =   78.00000\n")) << hurwitz.out;
  EXPECT_NE(std::string::npos, hurwitz.out.find("memo: det_ 12 =  ")) << hurwitz.out;
  // At least one minor has to be printed in exponent form.
  EXPECT_NE(std::string::npos, hurwitz.out.find("E+")) << hurwitz.out;
  EXPECT_NE(std::string::npos, hurwitz.out.find("notice: System is stable\n")) << hurwitz.out;
}

TEST_F(AnalyzeTest, ErrorCoefficientsGoToTheScreen) {
  // With --count 2 the screen shows C[0] through C[2], three lines, for W = 1 / (1 + s).
  const auto result = Cli({"analyze", "--tf", "1;1 1", "error-coefficients", "--count", "2"});
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_NE(std::string::npos,
            result.out.find("screen:       Error coefficients :     \n"
                            "screen: -------------------------------\n"
                            "screen: C[0] =   1.0000\nscreen: C[1] =  -1.0000\n"
                            "screen: C[2] =   2.0000\n"));
}

TEST_F(AnalyzeTest, RootsAnimationWritesOneCurvePerStep) {
  // --param-range 1,3,3 steps K over 1, 2 and 3, one curve each.
  const auto result = Cli({"analyze", kExample, "--entry", "1", "roots-animation", "--mark", "3:K",
                           "--param-range", "1,3,3", "--csv", Out("anim.csv")});
  ASSERT_EQ(0, result.status) << result.err;
  // D = 1 + K + 0.5 s.
  EXPECT_EQ((std::vector<std::string>{"curve,point,x,y", "1,0,-4,0", "2,0,-6,0", "3,0,-8,0"}),
            Csv("anim.csv"));
  EXPECT_NE(std::string::npos,
            result.out.find("graph: kind 12 | Step N 1 (1 points) | Step N 2 (1 points) | "
                            "Step N 3 (1 points)\n"));
}

TEST_F(AnalyzeTest, DDecompositionMapAsCsvAndSvg) {
  // The grid has seven K values, -3 to 3 in steps of 1, and two T values, 0.5 and 1.
  const auto result = Cli({"analyze", kExample, "--entry", "1", "d-decomposition", "--mark", "3:K",
                           "--mark", "3:T", "--x-range", "-3,3,6", "--y-range", "0.5,1,1", "--csv",
                           Out("d.csv"), "--svg", Out("d.svg")});
  ASSERT_EQ(0, result.status) << result.err;
  const auto csv = Csv("d.csv");
  // Seven times two points plus the header make 15 lines.
  ASSERT_EQ(15u, csv.size());
  EXPECT_EQ("i,j,x,y,right_roots", csv[0]);
  // D = 1 + K + T s: one right root for K < -1, none above; at K = -1 the root 0 counts with
  // the right ones (a zero in the first column).
  EXPECT_EQ("0,0,-3,0.5,1", csv[1]);
  // Row 3 is i = 2, K = -1, where the root is 0.
  EXPECT_EQ("2,0,-1,0.5,1", csv[3]);
  EXPECT_EQ("3,0,0,0.5,0", csv[4]);
  EXPECT_EQ("6,1,3,1,0", csv[14]);
  const std::string svg = ReadText(Path("d.svg"));
  // The SVG must carry the map's title and its legend of right-root counts.
  EXPECT_NE(std::string::npos, svg.find("D Composition"));
  EXPECT_NE(std::string::npos, svg.find("Number of Right roots:"));
}

TEST_F(AnalyzeTest, RefusalsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    int status;
    // The status tells where the text goes: 2 for arguments refused before any method runs, 1 for
    // refusals the method reports in its transcript.
    const char* text;  // in standard error (status 2) or the transcript (status 1)
  };
  const Case cases[] = {
      {{"analyze", "--tf", "1;1 x2", "routh"}, 2, "--tf: 'x2' is not a number"},
      {{"analyze", "--tf", "1 1", "routh"}, 2, "--tf needs \"N0 N1 ...;D0 D1 ...\""},
      {{"analyze", "--tf", "1;1 1", "popov"}, 2, "unknown method popov"},
      {{"analyze", kExample, "routh"}, 2, "analyze needs --entry K or --tf"},
      {{"analyze", kExample, "--entry", "1", "d-decomposition", "--mark", "3:Q"},
       2,
       "--mark 3:Q: block 3 has no parameter Q (it has K, T, Nu)"},
      {{"analyze", "--tf", "1;1 1", "routh", "--svg", "x.svg"}, 2, "routh draws no plot"},
      {{"analyze", "--tf", "1;1 1", "A", "--range", "0,5"}, 2, "--range needs three numbers"},
      {{"analyze", "--tf", "1;0 1", "error-coefficients"}, 1, "error: D(0) = 0: W(s) has no"},
      {{"analyze", "--tf", "1;1 1", "A", "--range", "5,1,0.1"}, 1, "error:  w(begin) > w(end) "},
      {{"analyze", "--tf", "1;1 1", "d-decomposition"},
       1,
       "notice: The number of the checked coefficients must be 2"},
  };
  for (const auto& c : cases) {
    const auto result = Cli(c.args);
    std::string line;
    // The command line is joined so that a failure shows which case it came from.
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(c.status, result.status) << line;
    // Standard error is searched for status 2 and the transcript for status 1.
    if (c.status == 2) {
      EXPECT_NE(std::string::npos, result.err.find(c.text)) << line << "\n" << result.err;
    } else {
      EXPECT_NE(std::string::npos, result.out.find(c.text)) << line << "\n" << result.out;
    }
  }
}

}  // namespace
}  // namespace veltan
