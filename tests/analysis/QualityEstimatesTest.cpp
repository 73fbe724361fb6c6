/*
 * Checks the quality estimates as plain functions and through the two calculation windows. Error
 * coefficients are k! times the Taylor coefficients of W = N/D at s = 0, and squared weights T^2
 * come from a polynomial normalised to c0 = 1. Polynomials are built from roots that must come in
 * conjugate pairs, and each method's surface texts are placed at set positions. The windows are
 * driven like forms: Show sets the defaults, Ok sizes the grid for an order, and Solve parses the
 * cells and fills the results. Each call returns its first error as text, and an empty string
 * means success.
 */
#include <gtest/gtest.h>

#include "analysis/PolynomialRootsCalculation.h"
#include "analysis/QualityEstimates.h"
#include "analysis/RootFinder.h"
#include "analysis/SquareFunctionalCalculation.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

// Extended values become doubles so the expected lists can be compared exactly; every expected
// value here is exact in binary.
std::vector<double> Doubles(const std::vector<Extended>& v) { return {v.begin(), v.end()}; }

TEST(QualityEstimatesTest, ErrorCoefficientsAreTaylorCoefficientsTimesFactorials) {
  // W = 1/(s + 1) = 1 - s + s^2 - ...: C0 = 1, C1 = -1, C2 = 2.
  EXPECT_EQ((std::vector<double>{1, -1, 2}),
            Doubles(ComputeErrorCoefficients(P({1}), P({1, 1}), 2).C));
  // W = (1 + 2s) / (2 + s): q = 1/2, 3/4, -3/8.
  EXPECT_EQ((std::vector<double>{0.5, 0.75, -0.75}),
            Doubles(ComputeErrorCoefficients(P({1, 2}), P({2, 1}), 2).C));
  // The five surface lines are the header, the rule, and C[0] to C[2], the last at y = 90. The
  // surface is cleared first and waits for a key afterwards.
  const MethodResult shown = ErrorCoefficientsMethod(P({1}), P({1, 1}), 2);
  ASSERT_EQ(5u, shown.surface.size());
  EXPECT_EQ("      Error coefficients :     ", shown.surface[0].text);
  EXPECT_EQ("C[2] =   2.0000", shown.surface[4].text);
  EXPECT_EQ(90, shown.surface[4].y);
  EXPECT_TRUE(shown.clearSurface);
  EXPECT_TRUE(shown.waitOnSurface);
}

TEST(QualityEstimatesTest, ErrorCoefficientsRefuseWhatHasNone) {
  // D(0) = 0 is refused before any series is formed. k is accepted only from 0 to 33, so both 34
  // and -1 fail with the same message.
  EXPECT_EQ("D(0) = 0: W(s) has no Taylor series at s = 0, so there are no error coefficients",
            ErrorCoefficientsMethod(P({1}), P({0, 1}), 3).error);
  EXPECT_EQ("k must lie between 0 and 33", ErrorCoefficientsMethod(P({1}), P({1, 1}), 34).error);
  EXPECT_EQ("k must lie between 0 and 33", ErrorCoefficientsMethod(P({1}), P({1, 1}), -1).error);
}

TEST(QualityEstimatesTest, SquareFunctionalWeights) {
  struct Case {
    const char* what;
    Polynomial c;
    std::vector<double> t2;
  };
  const Case cases[] = {
      {"1 + 2s + s^2", P({1, 2, 1}), {2, 1}},
      {"normalised by c0: 2 + 4s + 2s^2", P({2, 4, 2}), {2, 1}},
      // a1 = 3, a2 = 3, a3 = 1: T1^2 = 9 - 6, T2^2 = 9 - 6, T3^2 = 1.
      {"(s + 1)^3", P({1, 3, 3, 1}), {3, 3, 1}},
  };
  // T2 holds the squared weights from T1^2 upward. The second case equals the first because
  // dividing by c0 = 2 gives 1 + 2s + s^2.
  for (const auto& c : cases) EXPECT_EQ(c.t2, Doubles(ComputeSquareFunctional(c.c).T2)) << c.what;
  EXPECT_EQ("C0 = 0: the polynomial cannot be normalised to a0 = 1",
            ComputeSquareFunctional(P({0, 1, 1})).error);
}

TEST(QualityEstimatesTest, PolynomialFromRootsNeedsConjugatePairs) {
  const PolynomialFromRoots pair = PolynomialWithRoots({-1, -1, -2}, {2, -2, 0});
  ASSERT_EQ("", pair.error);
  EXPECT_EQ((std::vector<double>{10, 9, 4, 1}), Coefficients(pair.p));  // (s^2 + 2s + 5)(s + 2)
  // Two roots -1 + j2 with no -1 - j2 are refused, and the message names the unmatched root.
  EXPECT_EQ("The complex root -1 + j2 needs its conjugate among the roots",
            PolynomialWithRoots({-1, -1}, {2, 2}).error);
}

TEST(QualityEstimatesTest, SynthesisPrintListsTFromTheHighestDown) {
  const MethodResult print = SquareFunctionalPrint(P({1, 2, 1}));
  ASSERT_EQ("", print.error);
  std::vector<SurfaceText> t;
  for (const auto& text : print.surface)
    if (text.text.rfind("T", 0) == 0) t.push_back(text);
  ASSERT_EQ(2u, t.size());
  // T2 comes first, 20 units above T1, while C0 opens the surface at y = 65.
  EXPECT_EQ("T2 =  1.0000E+00", t[0].text);
  EXPECT_EQ(210, t[0].y);
  EXPECT_EQ("T1 =  2.0000E+00", t[1].text);
  EXPECT_EQ(230, t[1].y);
  EXPECT_EQ("C0 =  1.0000E+00", print.surface[0].text);
  EXPECT_EQ(65, print.surface[0].y);
  EXPECT_EQ("The order of the polynomial must lie between 1 and 5",
            SquareFunctionalPrint(P({1, 1, 1, 1, 1, 1, 1})).error);
}

TEST(PolynomialRootsCalculationTest, OkSizesTheGridsAndSolveFillsTheRoots) {
  PolynomialRootsCalculation window;
  window.Show();
  // Show starts with three coefficient cells, Ok enabled and Solve disabled; Ok must size the grid
  // before Solve may run.
  EXPECT_EQ(3u, window.coefficients.size());
  EXPECT_TRUE(window.okEnabled);
  EXPECT_FALSE(window.solveEnabled);
  EXPECT_EQ("'x' is not a valid integer value", window.Ok("x"));
  EXPECT_EQ("The order must lie between 1 and 255", window.Ok("0"));
  ASSERT_EQ("", window.Ok("2"));
  // Ok with order 2 makes three cells preset to 1 and hands the turn to Solve.
  EXPECT_EQ((std::vector<std::string>{"1", "1", "1"}), window.coefficients);
  EXPECT_FALSE(window.okEnabled);
  EXPECT_TRUE(window.solveEnabled);
  // A bad cell names itself and changes nothing.
  EXPECT_EQ("C1: 'abc' is not a valid number", window.Solve({"2", "abc", "1"}));
  EXPECT_TRUE(window.solveEnabled);
  ASSERT_EQ("", window.Solve({"2", "-3", "1"}));  // s^2 - 3s + 2
  // Roots appear in the one-decimal scientific form, largest first. After a good Solve the grid is
  // locked and Ok is enabled again.
  EXPECT_EQ((std::vector<std::string>{" 2.0E+00", " 1.0E+00"}), window.rootRe);
  EXPECT_EQ((std::vector<std::string>{" 0.0E+00", " 0.0E+00"}), window.rootIm);
  EXPECT_TRUE(window.okEnabled);
  EXPECT_FALSE(window.gridEnabled);
  EXPECT_EQ("", window.note);
  ASSERT_EQ("", window.Ok("2"));
  // With its zero leading coefficients dropped, 1 + 0s + 0s^2 is a constant, which has no roots.
  EXPECT_EQ("Not found roots", window.Solve({"1", "0", "0"}));
  // s^12 - 1: the roots are on the unit circle, taken as eigenvalues, and the window says so.
  ASSERT_EQ("", window.Ok("12"));
  std::vector<std::string> c(13, "0");
  c[0] = "-1";
  c[12] = "1";
  ASSERT_EQ("", window.Solve(c));
  EXPECT_EQ(" 1.0E+00", window.rootRe[0]);
  EXPECT_EQ("-1.0E+00", window.rootRe[11]);
  EXPECT_EQ(kRootsByEigenvalues, window.note);
}

TEST(SquareFunctionalCalculationTest, ByCoefficientsAndByRoots) {
  SquareFunctionalCalculation window;
  window.Show();
  // This window starts at order 3. Ok takes the order and whether the cells hold roots or
  // coefficients.
  EXPECT_EQ(3, window.order);
  ASSERT_EQ("", window.Ok("2", false));
  EXPECT_EQ((std::vector<std::string>{"C0", "C1", "C2"}), window.columns);
  ASSERT_EQ("", window.Solve({{"1", "2", "1"}}));
  EXPECT_EQ((std::vector<std::string>{"2", "1"}), window.results);
  EXPECT_TRUE(window.okEnabled);

  ASSERT_EQ("", window.Ok("2", true));
  EXPECT_EQ((std::vector<std::string>{"X1", "X2"}), window.columns);
  // By roots, the grid has a real row preset to 1 and an imaginary row preset to 0, one column per
  // root.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "1"}, {"0", "0"}}), window.grid);
  // Roots -1 and -1: the same polynomial as above.
  ASSERT_EQ("", window.Solve({{"-1", "-1"}, {"0", "0"}}));
  EXPECT_EQ((std::vector<std::string>{"2", "1"}), window.results);

  ASSERT_EQ("", window.Ok("2", true));
  EXPECT_EQ("The complex root -1 + j1 needs its conjugate among the roots",
            window.Solve({{"-1", "-2"}, {"1", "0"}}));
  EXPECT_EQ("Im X2: 'q' is not a valid number", window.Solve({{"-1", "-2"}, {"1", "q"}}));
  EXPECT_TRUE(window.solveEnabled);
  // This window caps the order at 20, while the roots window allows 255.
  EXPECT_EQ("The order must lie between 1 and 20", window.Ok("21", false));
}

}  // namespace
}  // namespace veltan
