// The integral-square rule against the closed forms of low orders, the error's integral criteria
// and the user's formula.
#include <gtest/gtest.h>

#include <cmath>

#include "optimization/CriterionFormula.h"
#include "optimization/IntegralCriteria.h"
#include "optimization/SearchMethods.h"

namespace veltan {
namespace {

using P = std::vector<Extended>;

TEST(IntegralCriteriaTest, IntegralSquareAgainstClosedForms) {
  struct Case {
    P b, a;           // ascending powers
    double expected;  // the integral of h(t)^2
  };
  // b0 / (a1 s + a0): b0^2 / (2 a0 a1). (b1 s + b0) / (a2 s^2 + a1 s + a0):
  // (b1^2 a0 + b0^2 a2) / (2 a0 a1 a2). (b2 s^2 + b1 s + b0) / (a3 s^3 + ... + a0):
  // (b2^2 a0 a1 + (b1^2 - 2 b0 b2) a0 a3 + b0^2 a2 a3) / (2 a0 a3 (a1 a2 - a0 a3)).
  const Case cases[] = {
      {{1}, {1, 1}, 0.5},
      {{3}, {2, 4}, 9.0 / 16},
      {{2, 0.5}, {1, 1, 1}, (0.25 * 1 + 4 * 1) / 2.0},
      {{1, 2, 0.3},
       {1, 3, 2, 1},
       (0.09 * 1 * 3 + (4 - 2 * 1 * 0.3) * 1 * 1 + 1 * 2 * 1) / (2.0 * 1 * 1 * (3 * 2 - 1 * 1))},
      {{}, {1, 2, 1}, 0},
  };
  for (const Case& c : cases) {
    const auto value = IntegralSquare(Polynomial::FromCoefficients(c.b.empty() ? P{0} : c.b),
                                      Polynomial::FromCoefficients(c.a));
    ASSERT_TRUE(value.has_value());
    EXPECT_NEAR(c.expected, double(*value), 1e-12 * std::max(1.0, c.expected));
  }
  // Not stable, on the border, not strictly proper: no integral.
  EXPECT_FALSE(
      IntegralSquare(Polynomial::FromCoefficients({1}), Polynomial::FromCoefficients({1, -1, 1})));
  EXPECT_FALSE(
      IntegralSquare(Polynomial::FromCoefficients({1}), Polynomial::FromCoefficients({1, 0, 1})));
  EXPECT_FALSE(
      IntegralSquare(Polynomial::FromCoefficients({1, 1}), Polynomial::FromCoefficients({1, 1})));
  // A negative leading coefficient is the same function negated.
  EXPECT_NEAR(0.5,
              double(*IntegralSquare(Polynomial::FromCoefficients({-1}),
                                     Polynomial::FromCoefficients({-1, -1}))),
              1e-15);
}

// A loop with a double integrator, K (1 + T s) / s^2, has the error E(s) = s^2 / (s^2 + K T s +
// K) to a step: I0 = 1 / (2 K T) and, over t > 0 (the error jumps to 1 at the step),
// I1 = (K T^2 + 1) / (2 T).
TEST(IntegralCriteriaTest, TheErrorsIntegralCriteria) {
  const Extended K = 2, T = 0.5, tau = 1.5;
  const Polynomial n = Polynomial::FromCoefficients({0, 0, 1});
  const Polynomial d = Polynomial::FromCoefficients({K, K * T, 1});
  const ErrorIntegral i0 = ErrorIntegralCriterion(n, d, false, tau);
  EXPECT_EQ("", i0.error);
  EXPECT_NEAR(1 / (2 * K * T), double(i0.value), 1e-15);
  const ErrorIntegral i1 = ErrorIntegralCriterion(n, d, true, tau);
  EXPECT_EQ("", i1.error);
  EXPECT_NEAR(double(1 / (2 * K * T) + tau * tau * (K * T * T + 1) / (2 * T)), double(i1.value),
              1e-15);
  // A static error; an astatism of order 1 for the derivative; an unstable loop.
  EXPECT_EQ(" Ошибка не стремится к нулю ",
            ErrorIntegralCriterion(Polynomial::FromCoefficients({1, 1}), d, false, 1).error);
  EXPECT_EQ("only for astatizm n >=2 ",
            ErrorIntegralCriterion(Polynomial::FromCoefficients({0, 1, 1}), d, true, 1).error);
  const ErrorIntegral unstable = ErrorIntegralCriterion(
      Polynomial::FromCoefficients({0, 1, 1}), Polynomial::FromCoefficients({1, -1, 1}), false, 1);
  EXPECT_EQ("", unstable.error);
  EXPECT_EQ(kPenalty, unstable.value);
}

TEST(IntegralCriteriaTest, MaximumAmplitude) {
  // 1 / (s^2 + 0.2 s + 1): the resonance peak 1 / (2 zeta sqrt(1 - zeta^2)) near w = 1.
  const std::vector<Extended> grid = [] {
    std::vector<Extended> w;
    for (int i = 0; i <= 5000; ++i) w.push_back(i / 1000.0L);
    return w;
  }();
  const auto peak = MaximumAmplitude(Polynomial::FromCoefficients({1}),
                                     Polynomial::FromCoefficients({1, 0.2, 1}), grid);
  ASSERT_TRUE(peak);
  EXPECT_NEAR(1 / (2 * 0.1 * std::sqrt(1 - 0.01)), double(*peak), 1e-4);
  EXPECT_FALSE(MaximumAmplitude(Polynomial::FromCoefficients({1}),
                                Polynomial::FromCoefficients({1, -0.2, 1}), grid));
}

TEST(CriterionFormulaTest, ParsesOverTheErrorAndTheLettersOfTheMarkedParameters) {
  struct Case {
    const char* text;
    int variables;
    const char* status;
    double value;  // at e = 0.5, a = 2, b = 3
  };
  const Case cases[] = {
      {"a^2", 1, "No Error", 4},
      {"e^2+0.1*(a*e)^2", 1, "No Error", 0.35},
      {"abs(e)*b + min(a, b) + _pi*0", 2, "No Error", 3.5},
      {"e > 0 ? a : b", 2, "No Error", 2},
      {"e^2+b", 1, "Unexpected token \"b\" found at position 4.", 0},
      {"(e", 0, "Missing parenthesis at position 3", 0},
      {"a=5", 1, "Assignment is not allowed at position 1", 0},
      {"e==0.5", 0, "No Error", 1},
      {"system(1)", 0, "Unexpected token \"system\" found at position 0.", 0},
      {"", 0, "Expression is empty.", 0},
  };
  for (const Case& c : cases) {
    CriterionFormula formula;
    formula.SetVariable(0, 2);
    formula.SetVariable(1, 3);
    EXPECT_EQ(c.status, formula.Parse(c.text, c.variables)) << c.text;
    EXPECT_EQ(std::string(c.status) == "No Error", formula.Valid()) << c.text;
    if (formula.Valid()) {
      EXPECT_NEAR(c.value, double(formula.Value(0.5)), 1e-12) << c.text;
    }
    if (!formula.Valid()) {
      EXPECT_TRUE(std::isnan(formula.Value(0.5))) << c.text;
    }
  }
}

}  // namespace
}  // namespace veltan
