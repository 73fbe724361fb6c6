// The linear methods as typed calls: options in, a result record with its numbers out.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/LinearMethods.h"
#include "methods/LinearRoutines.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

// Builds a transfer function from ascending coefficient lists, numerator first: W({1}, {1, 1}) is
// 1 / (1 + s).
TransferFunction W(std::initializer_list<Extended> n, std::initializer_list<Extended> d) {
  return {P(n), P(d)};
}

// W = 1 / (1 + s) at w = 2: (1 - 2j) / 5.
TEST(LinearMethodsTest, EachFrequencyCharacteristicAtOneFrequency) {
  struct Case {
    CharacteristicKind characteristic;
    int plotKind;
    double x, y;
  };
  const double a = 1 / std::sqrt(5.0);
  // Options {2, 2.5, 1, 0} are begin, end, step and no logarithmic points, so the grid holds the
  // single frequency w = 2. At it W = 0.2 - 0.4j and |W| = 1 / sqrt(5). Only the frequency
  // response puts the real part on x; the rest put w = 2 there.
  const Case cases[] = {
      {CharacteristicKind::FrequencyResponse, 3, 0.2, -0.4},
      {CharacteristicKind::Amplitude, 5, 2, a},
      {CharacteristicKind::LogAmplitude, 6, 2, 20 * std::log10(a)},
      {CharacteristicKind::Phase, 7, 2, -std::atan(2.0)},
      {CharacteristicKind::RealPart, 8, 2, 0.2},
      {CharacteristicKind::ImaginaryPart, 9, 2, -0.4},
  };
  for (const Case& c : cases) {
    const auto result = FrequencyCharacteristicOf(W({1}, {1, 1}), {c.characteristic, {2, 2.5, 1, 0}});
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_EQ(1u, result.x.size());
    EXPECT_NEAR(c.x, result.x[0], 1e-9) << int(c.characteristic);
    EXPECT_NEAR(c.y, result.y[0], 1e-9) << int(c.characteristic);
    ASSERT_EQ(1u, result.plots.size());
    EXPECT_EQ(c.plotKind, result.plots[0].plotKind);
  }
  const auto reversed =
      FrequencyCharacteristicOf(W({1}, {1, 1}), {CharacteristicKind::Amplitude, {5, 1, 0.1, 0}});
  // A reversed range comes back as the result's error text, the same text FrequencyCharacteristic
  // gives.
  EXPECT_EQ(" w(begin) > w(end) ", reversed.error);
}

TEST(LinearMethodsTest, MarginsCarryTheRecordAndThePlots) {
  // 4 / (1 + s)^3: the phase crosses -180 deg at w = sqrt(3) where |W| = 1/2.
  const auto result = MarginsOf(W({4}, {1, 3, 3, 1}));
  ASSERT_TRUE(result.error.empty());
  EXPECT_NEAR(2, result.margins.GainMargin(), 1e-9);
  EXPECT_NEAR(std::sqrt(3.0), result.margins.PhaseCrossover(), 1e-9);
  EXPECT_FALSE(result.plots.empty());
  // Besides the numbers, the result must bring plots and a memo.
  EXPECT_FALSE(result.memo.empty());
}

TEST(LinearMethodsTest, AlgebraicCriteriaJudgeKnownPolynomials) {
  struct Case {
    const char* what;
    Polynomial d;
    int rightRoots;
    bool stable;
    HurwitzResult::Verdict hurwitz;
  };
  // For s^3 + s^2 + s + 2 the Routh first column is 1, 1, -1, 2: two sign changes, so two right
  // roots.
  const Case cases[] = {
      {"(s + 1)^3", P({1, 3, 3, 1}), 0, true, HurwitzResult::Stable},
      {"s^3 + s^2 + s + 2: two right roots", P({2, 1, 1, 1}), 2, false, HurwitzResult::Unstable},
  };
  for (const Case& c : cases) {
    const auto routh = RouthOf({P({1}), c.d});
    ASSERT_TRUE(routh.error.empty()) << c.what;
    EXPECT_EQ(c.rightRoots, routh.routh.rightRoots) << c.what;
    EXPECT_EQ(c.stable, routh.stable) << c.what;
    // The first column has one entry per power, degree + 1 in all.
    EXPECT_EQ(int(c.d.degree) + 1, int(routh.routh.firstColumn.size())) << c.what;
    EXPECT_EQ(c.hurwitz, HurwitzOf({P({1}), c.d}).hurwitz.verdict) << c.what;
  }
  // A zero denominator is refused with an error rather than judged.
  EXPECT_FALSE(RouthOf({P({1}), P({0})}).error.empty());
}

TEST(LinearMethodsTest, MikhailovGivesTheVerdictTheRootsAndTheHodograph) {
  // D = 1 + 3 s + 2 s^2 + s^3: X = 1 - 2 w^2, Y = 3 w - w^3.
  const TransferFunction w = W({1}, {1, 3, 2, 1});
  // The hodograph range 0.5 to 2 in steps of 0.5 gives w = 0.5, 1 and 1.5.
  const auto result = MikhailovOf(w, {{0.5, 2, 0.5, 0}, true});
  ASSERT_TRUE(result.error.empty());
  EXPECT_TRUE(result.criterion.stable);
  ASSERT_EQ(1u, result.criterion.x.size());
  // The roots of X = 1 - 2w^2 (w = sqrt(0.5)) and of Y = 3w - w^3 (w = 0 and sqrt(3)) alternate as
  // 0 < sqrt(0.5) < sqrt(3), and the verdict is stable.
  EXPECT_NEAR(std::sqrt(0.5), double(result.criterion.x[0]), 1e-9);
  ASSERT_EQ(2u, result.criterion.y.size());
  EXPECT_NEAR(std::sqrt(3.0), double(result.criterion.y[1]), 1e-9);
  EXPECT_EQ(" Sistem is stable", result.verdict);
  ASSERT_EQ(1u, result.plots.size());
  ASSERT_EQ(3u, result.plots[0].curves[0].x.size());
  // At w = 1 the hodograph point is X = -1, Y = 2.
  EXPECT_NEAR(-1, result.plots[0].curves[0].x[1], 1e-9);
  EXPECT_NEAR(2, result.plots[0].curves[0].y[1], 1e-9);
  // A range that makes no grid keeps the verdict and draws nothing.
  const auto empty = MikhailovOf(w, {{1, 1, 0.1, 0}, true});
  EXPECT_EQ(" Sistem is stable", empty.verdict);
  EXPECT_FALSE(empty.rangeError.empty());
  EXPECT_TRUE(empty.plots.empty());
}

TEST(LinearMethodsTest, ErrorCoefficientsOfAFirstOrderLag) {
  // 1 / (1 + s) = 1 - s + s^2 - ...: C_i = i! (-1)^i.
  const auto result = ErrorCoefficientsOf(W({1}, {1, 1}), {3});
  ASSERT_TRUE(result.error.empty());
  ASSERT_EQ(4u, result.C.size());
  EXPECT_DOUBLE_EQ(-6, double(result.C[3]));
  EXPECT_EQ("C3 = -6", result.values[3]);
  // With D = s, D(0) = 0, and the error text must begin with "D(0) = 0:"; rfind at position 0 only
  // matches a prefix.
  EXPECT_EQ(0u, ErrorCoefficientsOf(W({1}, {0, 1}), {3}).error.rfind("D(0) = 0:", 0));
}

TEST(LinearMethodsTest, TheSquareFunctionalsThreeWaysAgree) {
  // (s + 1)^2 = 1 + 2 s + s^2: T1^2 = 2, T2^2 = 1.
  const auto byCoefficients = SquareFunctionalOfCoefficients({{1, 2, 1}});
  // Roots are given as real parts, then imaginary parts: here a double root at -1.
  const auto byRoots = SquareFunctionalOfRoots({{-1, -1}, {0, 0}});
  const auto ofD = SquareFunctionalOfDenominator(W({1}, {1, 2, 1}));
  for (const SquareFunctionalResult* result : {&byCoefficients, &byRoots, &ofD}) {
    ASSERT_TRUE(result->error.empty()) << result->error;
    ASSERT_EQ(2u, result->T2.size());
    EXPECT_NEAR(2, double(result->T2[0]), 1e-12);
    EXPECT_NEAR(1, double(result->T2[1]), 1e-12);
    EXPECT_TRUE(result->waitOnSurface);
  }
  // Real parts {-1, -1} with imaginary parts {1, 2} make -1 + j1 and -1 + j2, and neither is the
  // other's conjugate.
  EXPECT_EQ("The complex root -1 + j1 needs its conjugate among the roots",
            SquareFunctionalOfRoots({{-1, -1}, {1, 2}}).error);
  // Seven coefficients, degree 6, are refused.
  EXPECT_FALSE(SquareFunctionalOfCoefficients({{1, 1, 1, 1, 1, 1, 1}}).error.empty());
}

TEST(LinearMethodsTest, RootsListsFieldsAndTheExportedList) {
  // N = 2 - 3 s + s^2 = (s - 1)(s - 2), D = 3 + 0.5 s.
  const TransferFunction w = W({2, -3, 1}, {3, 0.5});
  const auto numerator = RootsOf(w, {RootsShown::Numerator});
  ASSERT_TRUE(numerator.numerator.has_value());
  EXPECT_FALSE(numerator.denominator.has_value());
  // The numerator's roots come out as 2, then 1.
  EXPECT_DOUBLE_EQ(2, double(numerator.numerator->re[0]));
  EXPECT_DOUBLE_EQ(1, double(numerator.numerator->re[1]));
  EXPECT_FALSE(numerator.field.has_value());
  // With only the numerator shown, the exported list is the numerator's roots and no field is
  // drawn.
  EXPECT_EQ(&*numerator.numerator, numerator.Exported());

  const auto both = RootsOf(w, {RootsShown::BothFields});
  ASSERT_TRUE(both.field.has_value());
  EXPECT_EQ(2u, both.field->curves.size());
  EXPECT_EQ("D(s)", both.field->curves[1].caption);
  // With both fields shown, the denominator's list is exported, and the last value line gives its
  // root: 3 + 0.5s = 0 at s = -6.
  EXPECT_EQ(&*both.denominator, both.Exported());
  EXPECT_EQ("s0 = -6", both.values.back());
  // N = 2 has no roots: the listing refuses.
  EXPECT_EQ("Not found roots", RootsOf(W({2}, {1}), {RootsShown::Numerator}).error);
}

TEST(LinearMethodsTest, RootsAnimationStepsAndTheirBounds) {
  // The third value is the point count: 6 exceeds the maximum of 5, 1 is below the minimum of 2,
  // and 3 is accepted.
  EXPECT_EQ(" Maximum points may be 5 ", RootsAnimationRefusal({1, 3, 6}).value_or(""));
  EXPECT_EQ(" Minimum points may be 2 ", RootsAnimationRefusal({1, 3, 1}).value_or(""));
  EXPECT_FALSE(RootsAnimationRefusal({1, 3, 3}));
  // Point 2 of three from 1 to 3 is the midpoint, 2.
  EXPECT_DOUBLE_EQ(2, double(RootsAnimationValue({1, 3, 3}, 2)));
  EXPECT_DOUBLE_EQ(70, double(RootsAnimationValue({}, 5)));
}

TEST(LinearMethodsTest, ModifiedHodographCarriesTheCriticalGain) {
  // 1 / (s + 1)^3 crosses the real axis at -1/8 where its phase is -180 deg: Popov's sector is
  // the linear one, K = 8.
  const auto result = ModifiedHodographOf(W({1}, {1, 3, 3, 1}), {{0, 10, 0.01, 0}});
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_TRUE(result.line.error.empty());
  EXPECT_NEAR(8, double(result.line.kkrit), 1e-3);
  ASSERT_FALSE(result.plots.empty());
  EXPECT_EQ("Godograf", result.plots[0].curves[0].caption);
}

TEST(LinearMethodsTest, DecompositionOptionsThatMakeNoMap) {
  struct Case {
    DecompositionRanges ranges;
    bool good;
  };
  // Ranges read x begin, x end, y begin, y end, then the number of steps along x and along y.
  const Case cases[] = {
      {{0, 10, 0, 10, 20, 20}, true},
      {{10, 0, 0, 10, 20, 20}, false},   // x(end) < x(begin)
      {{0, 10, 1, 1, 20, 20}, false},    // an empty y range
      {{0, 10, 0, 10, 0, 20}, false},    // no cell along x
      {{0, 10, 0, 10, 4000, 4000}, false},  // beyond the cells a map may hold
  };
  for (const Case& c : cases) {
    DDecompositionOptions options;
    options.ranges = c.ranges;
    // An empty result from DecompositionOptionsError marks options that make a map.
    EXPECT_EQ(c.good, !DecompositionOptionsError(options)) << c.ranges.x0 << " " << c.ranges.nx;
  }
}

}  // namespace
}  // namespace veltan
