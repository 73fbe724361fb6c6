// veltan-cli optimize end to end: the improvements as they come, the final point, the scheme
// saved with it, and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "optimization/ErrorLoop.h"
#include "optimization/IntegralCriteria.h"
#include "scheme/SchemeFile.h"
#include "cli/JsonDocument.h"
#include "support/CliRunner.h"

namespace veltan {
namespace {

using testing::CliFolderTest;
using testing::SplitLines;

// Each test runs the command-line program through Cli and inspects its exit status and its output
// streams. The Points helper turns the transcript's "best:" and "final:" lines into numbers, so
// the tests can compare evaluation counts, criterion values and parameter vectors.
class OptimizeTest : public CliFolderTest {
 protected:
  // The error loop with the integrator's gain 1 as block 3 (see ErrorLoop.h).
  std::string Loop(const std::string& name, const std::vector<BlockSpec>& links) {
    Scheme scheme{BlockFamilies()};
    testing::DrawErrorLoop(scheme, links);
    // Each call rewrites the file under this name with the links' values, so a test always starts
    // from them and not from a file that an earlier optimize --save changed.
    const std::string path = Path(name).string();
    WriteSchemeFile(scheme, path);
    return path;
  }
  std::string SecondOrder() { return Loop("second.shm", {{27, {1}}, {22, {1, 1}}}); }
  // ThirdOrder differs from SecondOrder only by the extra {22, {1, 0.5}} link, and it writes a
  // different file, so one test can use both.
  std::string ThirdOrder() { return Loop("third.shm", {{27, {1}}, {22, {1, 1}}, {22, {1, 0.5}}}); }

  // "best: N VALUE X..." and "final: ..." lines as numbers.
  struct Point {
    // The evaluation count printed first on the line, before the value.
    int evaluations = 0;
    double value = 0;
    // One entry per marked parameter, in the order the transcript prints them.
    std::vector<double> x;
  };
  // Only lines starting with prefix are read, since rfind(prefix, 0) == 0 is a starts-with test.
  // Lines whose count and value do not both parse are skipped, not reported. For example, "best:
  // 12 0.75 1.5 2" gives evaluations 12, value 0.75 and x {1.5, 2}.
  static std::vector<Point> Points(const std::string& out, const std::string& prefix) {
    std::vector<Point> points;
    for (const auto& line : SplitLines(out)) {
      if (line.rfind(prefix, 0) != 0) continue;
      Point p;
      int used = 0;
      const char* at = line.c_str() + prefix.size();
      // %n stores how many characters were read so far without counting towards sscanf's result,
      // which is why the check is against 2 and why at can then move past the value.
      if (std::sscanf(at, "%d %lf%n", &p.evaluations, &p.value, &used) != 2) continue;
      at += used;
      // Reading stops at the first field that is not a number, or at the end of the line, where
      // sscanf returns EOF rather than 1.
      for (double v; std::sscanf(at, "%lf%n", &v, &used) == 1; at += used) p.x.push_back(v);
      points.push_back(p);
    }
    return points;
  }
};

TEST_F(OptimizeTest, ImprovementsTheFinalPointAndTheSavedScheme) {
  const std::string saved = Path("optimized.shm").string();
  const auto result =
      Cli({"optimize", SecondOrder(), "--criterion", "e^2+0.1*(a*e)^2", "--method", "hooke-jeeves",
           "--mark", "3:k", "--step", "0.01", "--time", "20", "--save", saved});
  // The error and the transcript are streamed into the failure message, so a refused run shows
  // why.
  ASSERT_EQ(0, result.status) << result.err << result.out;
  // The options answer every question: no dialog is shown.
  EXPECT_EQ(std::string::npos, result.out.find("prompt: "));
  const auto best = Points(result.out, "best: ");
  // At least three lines are needed: the start plus two improvements, so that the ordering loop
  // below checks something.
  ASSERT_GE(best.size(), 3u);
  // The first best line is the starting point at evaluation 1, with k at the scheme's value 1.
  EXPECT_EQ(1, best[0].evaluations);
  EXPECT_EQ(std::vector<double>{1}, best[0].x);  // the start
  // Every later improvement must come at a later evaluation and with a strictly smaller value.
  for (size_t i = 1; i < best.size(); ++i) {
    EXPECT_GT(best[i].evaluations, best[i - 1].evaluations);
    EXPECT_LT(best[i].value, best[i - 1].value);
  }
  const auto final = Points(result.out, "final: ");
  ASSERT_EQ(1u, final.size());
  // The final point must be exactly the last improvement. Its evaluation count may be larger,
  // because trials after the last improvement count without printing a best line.
  EXPECT_EQ(best.back().value, final[0].value);
  EXPECT_EQ(best.back().x, final[0].x);
  EXPECT_GE(final[0].evaluations, best.back().evaluations);
  // (1 + 0.1 k^2) (1/2 + 1/(2k)) is smallest at k = 1.5585; the run's rectangles shift it a
  // little.
  EXPECT_NEAR(1.5585, final[0].x[0], 0.01);
  char parameter[64];
  // %.17g prints enough digits to give the same double back, so the parameter line is matched
  // against the exact value parsed from the final line.
  std::snprintf(parameter, sizeof parameter, "parameter: k3 %.17g", final[0].x[0]);
  EXPECT_NE(std::string::npos, result.out.find(parameter));
  EXPECT_NE(std::string::npos, result.out.find("notice:  Optimization is finished \n"));
  EXPECT_NE(std::string::npos, result.out.find("status: Сохранен.\n"));
  const auto scheme = ReadSchemeFile(saved, BlockFamilies());
  // The file written by --save holds the optimum as block 3's first parameter.
  EXPECT_DOUBLE_EQ(final[0].x[0], scheme->Block(3)->Parameters()[0].value.ToDouble());
}

TEST_F(OptimizeTest, TwoParametersInTheOrderOfTheLetters) {
  // k3 is a, K6 is b; only their product sets the error, so the weight on a^2 + b^2 decides:
  // the optimum has a = b.
  const auto result = Cli({"optimize", ThirdOrder(), "--criterion", "e^2+0.01*(a^2+b^2)",
                           "--method", "3", "--mark", "6:K", "--mark", "3:k", "--time", "10"});
  ASSERT_EQ(0, result.status) << result.err << result.out;
  const auto best = Points(result.out, "best: ");
  ASSERT_GE(best.size(), 2u);
  for (const auto& point : best) EXPECT_EQ(2u, point.x.size());
  // Both parameters start at 1, their values in the scheme.
  EXPECT_EQ((std::vector<double>{1, 1}), best[0].x);
  const auto final = Points(result.out, "final: ");
  ASSERT_EQ(1u, final.size());
  ASSERT_EQ(2u, final[0].x.size());
  EXPECT_LT(final[0].value, best[0].value);
  // The two optimal values must agree to within 5% of the first.
  EXPECT_NEAR(final[0].x[0], final[0].x[1], 0.05 * final[0].x[0]);
  const size_t k = result.out.find("parameter: k3 "), K = result.out.find("parameter: K6 ");
  ASSERT_NE(std::string::npos, k);
  ASSERT_NE(std::string::npos, K);
  EXPECT_LT(k, K);
}

TEST_F(OptimizeTest, TheErrorsIntegralAndTheLargestAmplitude) {
  // Integral(e^2) of E = (0.5 s^2 + 1.5 s + 1) / (0.5 s^3 + 1.5 s^2 + s + k), against its grid.
  const auto integral = Cli({"optimize", ThirdOrder(), "--criterion", "0", "--method", "0",
                             "--mark", "3:k", "--entry", "1"});
  ASSERT_EQ(0, integral.status) << integral.err << integral.out;
  double gridGain = 0, gridValue = 1e30;
  // The gain k runs from 0.01 to 2.99 in steps of 0.01. The strict < keeps the first of equal
  // values, and gridValue starts huge so that the first grid point always replaces it.
  for (int i = 1; i < 300; ++i) {
    const double v =
        double(*IntegralSquare(Polynomial::FromCoefficients({1, 1.5, 0.5}),
                               Polynomial::FromCoefficients({i / 100.0L, 1, 1.5, 0.5})));
    if (v < gridValue) gridValue = v, gridGain = i / 100.0;
  }
  const auto final = Points(integral.out, "final: ");
  ASSERT_EQ(1u, final.size());
  // A tolerance of 0.011 allows one grid step plus rounding.
  EXPECT_NEAR(gridGain, final[0].x[0], 0.011);
  // The optimizer must do at least as well as the best grid point, not merely come near it.
  EXPECT_LE(final[0].value, gridValue);

  const auto amplitude =
      Cli({"optimize", ThirdOrder(), "--criterion", "6", "--method", "nelder-mead", "--mark", "3:k",
           "--entry", "1", "--range", "0,5,0.01"});
  ASSERT_EQ(0, amplitude.status) << amplitude.err << amplitude.out;
  EXPECT_NE(std::string::npos, amplitude.out.find("graph: kind 5 | Indicator (500 points)"));
  ASSERT_EQ(1u, Points(amplitude.out, "final: ").size());
  // The first best line is the start, so the final value must improve on it.
  EXPECT_LT(Points(amplitude.out, "final: ")[0].value, Points(amplitude.out, "best: ")[0].value);
}

// The gradient method on a PI loop (gain k, block 3; PI (1 + T s)/s, block 6; plant
// 1/((s + 1)(2s + 1)(0.5s + 1))): at the least Integral(x^2), 1.2372969, well within its budget.
// A formula that is never a number is named as the cause of the failed trials.
TEST_F(OptimizeTest, TheGradientOnAPiLoopAndACriterionThatIsNotANumber) {
  const std::string loop =
      Loop("pi.shm", {{30, {0.3L}}, {25, {2}}, {22, {1, 1}}, {22, {1, 2}}, {22, {1, 0.5L}}});
  const auto gradient = Cli({"optimize", loop, "--criterion", "4", "--method", "gradient", "--mark",
                             "3:k", "--mark", "6:T", "--time", "20"});
  ASSERT_EQ(0, gradient.status) << gradient.err << gradient.out;
  // The run must not report using its whole budget, and it must stop below 500 evaluations while
  // reaching the stated minimum to 1e-6.
  EXPECT_EQ(std::string::npos, gradient.out.find("whole budget")) << gradient.out;
  const auto final = Points(gradient.out, "final: ");
  ASSERT_EQ(1u, final.size());
  EXPECT_NEAR(1.2372969, final[0].value, 1e-6);
  EXPECT_LT(final[0].evaluations, 500);

  // "1/0" is taken as a formula rather than a criterion number. Every trial therefore yields a
  // non-finite value, and that, not instability, must be named as the cause.
  const auto notANumber = Cli({"optimize", loop, "--criterion", "1/0", "--method", "poisk2",
                               "--mark", "3:k", "--time", "5"});
  EXPECT_NE(std::string::npos,
            notANumber.out.find(" trials failed: the criterion's value is not a finite number ("))
      << notANumber.out;
  EXPECT_EQ(std::string::npos, notANumber.out.find("Process is not stable")) << notANumber.out;
}

TEST_F(OptimizeTest, Refusals) {
  // All cases read the same files, which none of them saves over, so their order does not matter.
  const std::string loop = SecondOrder();
  // Beyond the stability limit k = 3 of the third-order loop; and a gain that starts below 0.
  const std::string unstable = Loop("unstable.shm", {{27, {30}}, {22, {1, 1}}, {22, {1, 0.5}}});
  const std::string negative = Loop("negative.shm", {{27, {-1}}, {22, {1, 1}}});
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* text;  // in the standard error (status 2) or the transcript
  };
  const Case cases[] = {
      {{"optimize", loop, "--method", "0", "--mark", "3:k"}, 2, "optimize needs --criterion"},
      {{"optimize", loop, "--criterion", "4", "--mark", "3:k"}, 2, "optimize needs --method M"},
      {{"optimize", loop, "--criterion", "4", "--method", "simplex"}, 2, "--method needs 0..5"},
      {{"optimize", loop, "--criterion", "4", "--method", "0", "--mark", "3:q"},
       2,
       "block 3 has no parameter q (it has k, Nu)"},
      {{"optimize", loop, "--criterion", "4", "--method", "0", "--range", "0,5,0.1"},
       2,
       "--range is for criterion 6"},
      {{"optimize", loop, "--criterion", "4", "--method", "0"}, 1, "error:  Какой параметр? \n"},
      {{"optimize", loop, "--criterion", "1", "--method", "0", "--mark", "3:k"},
       1,
       "error: only for astatizm n >=2 \n"},
      {{"optimize", loop, "--criterion", "e^2+", "--method", "0", "--mark", "3:k"},
       1,
       "error: User Criterion: Unexpected end of expression at position 5\n"},
      // A number is a criterion's number, never a constant formula.
      {{"optimize", loop, "--criterion", "7", "--method", "0", "--mark", "3:k"},
       2,
       "--criterion needs 0..4, 6 or the user criterion's formula, not '7'"},
      {{"optimize", loop, "--criterion", "5", "--method", "0", "--mark", "3:k"},
       2,
       "--criterion needs 0..4, 6 or the user criterion's formula, not '5'"},
      {{"optimize", loop, "--criterion", "-1", "--method", "0", "--mark", "3:k"},
       2,
       "--criterion needs 0..4, 6"},
      {{"optimize", loop, "--criterion", "4", "--method", "0", "--mark", "3:k", "--step", "x"},
       2,
       "--step needs a number"},
      {{"optimize", unstable, "--criterion", "4", "--method", "hooke-jeeves", "--mark", "3:k",
        "--time", "50"},
       1,
       "notice: No trial gave a criterion: the parameters keep their values\n"},
      {{"optimize", loop, "--criterion", "4", "--method", "0", "--mark", "3:k", "--limitation",
        "1e6"},
       1,
       "notice: No trial gave a criterion: the parameters keep their values\n"},
      {{"optimize", negative, "--criterion", "2", "--method", "0", "--mark", "3:k"},
       1,
       "error: The parameter k3 starts below 0 (-1): a parameter to optimize must start at 0 or "
       "above\n"},
  };
  // Each case is a separate run of the program, so one refusal cannot change what a later case
  // sees.
  for (const Case& c : cases) {
    const auto result = Cli(c.args);
    // On failure the expected text and both streams are printed, which identifies the case without
    // an index.
    EXPECT_EQ(c.status, result.status) << c.text << "\n" << result.out << result.err;
    const std::string& where = c.status == 2 ? result.err : result.out;
    EXPECT_NE(std::string::npos, where.find(c.text)) << where;
  }
}

// --json: the method, the criterion, the evaluations, the best value and where each parameter
// started and ended, as the transcript's final line has them.
TEST_F(OptimizeTest, TheResultAsAJsonDocument) {
  const std::string out = Path("o.json").string();
  const auto result = Cli({"optimize", ThirdOrder(), "--criterion", "0", "--method", "0", "--mark",
                           "3:k", "--entry", "1", "--json", out});
  ASSERT_EQ(0, result.status) << result.err << result.out;
  const auto json = testing::JsonReader::Parse(testing::ReadText(Path("o.json")));
  const auto final = Points(result.out, "final: ");
  ASSERT_EQ(1u, final.size());
  EXPECT_EQ("optimize", json["command"].text);
  EXPECT_EQ(0, json["criterion"].number);
  EXPECT_EQ("Integral(e^2)", json["criterion_name"].text);
  EXPECT_EQ("poisk2", json["method"].text);
  // The document's count, best value and end point must equal what the transcript's single final
  // line reports.
  EXPECT_EQ(final[0].evaluations, json["evaluations"].number);
  EXPECT_DOUBLE_EQ(final[0].value, json["best"].number);
  ASSERT_EQ(1u, json["parameters"].items.size());
  EXPECT_EQ("k3", json["parameters"][0]["name"].text);
  // The start is the scheme's value 1, not the optimizer's first trial.
  EXPECT_EQ(1, json["parameters"][0]["start"].number);
  EXPECT_DOUBLE_EQ(final[0].x[0], json["parameters"][0]["value"].number);
}

}  // namespace
}  // namespace veltan
