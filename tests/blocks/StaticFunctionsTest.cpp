/*
 * Tests the static function blocks. Each case drives one type code through Driven, with a single
 * step source (33) on its input, resets it and compares one Step's output with a closed-form
 * value. Further cases check four things: that the output keeps its last value where the function
 * has none or no input is connected, that the quadratic takes its terms from selectors, that zero
 * quanta or weights are refused, and that the blocks report constant transfer functions. The last
 * test checks parameter names, labels and defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blocks/BlockDriving.h"
#include "blocks/StaticFunctions.h"

namespace veltan {
namespace {

constexpr Extended kPi = 3.14159265358979323846264338327950288L;

TEST(StaticFunctionsTest, OutputForInput) {
  struct Case {
    int code;
    std::vector<Extended> parameters;
    Extended x, y;
  };
  // Some rows check each other: 43 gives -K x^2 in both its rows (-1 * 2^2 = -4 and -0.5 * (-3)^2
  // = -4.5), 65 gives 1/x and 1e15 at x = 0, and 75 gives A^x, so {2} at 3 is 8.
  const Case cases[] = {
      {38, {}, -2.5L, 2.5L},
      {43, {1}, 2, -4},
      {43, {0.5L}, -3, -4.5L},
      {65, {}, 4, 0.25L},
      {65, {}, 0, 1e15L},
      {98, {1, 1, 1}, 3, 3},  // x >= b: k (x - b) + a
      {98, {1, 1, 1}, 0, 1},  // else a
      {99, {1, 1, 2}, 3, 1},  // x > b: a
      {99, {1, 1, 2}, 0, -1},
      {77, {1}, 2.5L, 2},  // halves to the even whole number
      {77, {1}, 3.5L, 4},
      {77, {0.5L}, -1.3L, -3},
      {85, {}, kPi / 6, std::sin(kPi / 6)},
      {86, {}, 1, std::cos(1.0L)},
      {87, {}, 1, std::tan(1.0L)},
      {88, {}, 1, kPi / 4},
      {89, {}, 1, std::exp(1.0L)},
      {89, {-2}, 0.5L, std::exp(-1.0L)},
      {90, {}, std::exp(2.0L), 2},
      {75, {2}, 3, 8},
      {75, {0}, 2, 0},    // 0^x
      {75, {-2}, 3, -8},  // a negative base with a whole exponent
      {74, {1, 2, 0}, 3, 6},
      {74, {1, 2, 0}, -3, -3},
      {74, {0.5L, 2, 1}, 0.5L, 0.25L},
      {49, {0, 0, 0}, 3, 3},
      {49, {0, 3, 0}, 2, 6},
      {49, {2, 3, 4}, 1, -2},  // the first non-zero coefficient decides
      {49, {0, 0, 4}, 1, -4},
      {48, {1}, 1.5L, 1},
      {48, {1}, 1, 0},
  };
  for (const auto& c : cases) {
    Driven d(c.code, c.parameters, {33});
    d.Reset();
    ExpectNear(c.y, d.Step(c.x),
               "code " + std::to_string(c.code) + " x " + std::to_string(double(c.x)), 1e-11);
  }
}

TEST(StaticFunctionsTest, WhereAFunctionHasNoValueTheOutputStays) {
  struct Case {
    int code;
    std::vector<Extended> parameters;
    Extended x;
  };
  // Each x lies outside the function's domain: ln at 0 and at -1, (-2)^0.5, and 0^-1.
  const Case cases[] = {{90, {}, 0}, {90, {}, -1}, {75, {-2}, 0.5L}, {75, {0}, -1}};
  for (const auto& c : cases) {
    Driven d(c.code, c.parameters, {33});
    d.Reset();
    EXPECT_EQ(d.Step(c.x), 0) << c.code << " after the reset";
    // With the output forced to 7, the second step shows that the previous value is kept and not
    // reset to 0.
    d.block->Output = 7;
    EXPECT_EQ(d.Step(c.x), 7) << c.code;
  }
  // Without an input no function steps.
  for (int code : {38, 43, 48, 49, 65, 74, 75, 77, 85, 86, 87, 88, 89, 90, 98, 99}) {
    // With no sources the block has no input. Reset is skipped and the block's own Step is called
    // with the harness's run context.
    Driven d(code, {}, {});
    d.block->Output = 7;
    d.block->Step(d.run);
    EXPECT_EQ(d.block->Output.ToDouble(), 7.0) << code;
  }
}

TEST(StaticFunctionsTest, TheTangentAtAZeroCosineAndNearIt) {
  // No long double argument has a cosine of exactly 0; the pole value is what a zero gives.
  Driven d(87, {}, {33});
  d.Reset();
  // The input goes through Real48 just as the source holds it, so the expected sin/cos uses the
  // same argument the block sees.
  const Extended nearPole = Real48(kPi / 2 - 1e-6L);  // as the input holds it
  ExpectNear(std::sin(nearPole) / std::cos(nearPole), d.Step(nearPole), "near the pole", 1e-9);
}

TEST(StaticFunctionsTest, TheQuadraticTakesItsCoefficientAndShiftFromSelectors) {
  struct Case {
    std::string what;
    std::vector<std::uint8_t> sources;
    std::vector<Extended> values;
    Extended y;
  };
  // k = 2, Up = 1: y = 2 x^2 + Up x + S2 with x = 3.
  const Case cases[] = {
      {"the parameters alone", {33}, {3}, 21},
      {"54 in place of Up", {54, 33}, {-1, 3}, 15},
      {"55 shifts, after the signal", {33, 55}, {3, 0.5L}, 21.5L},
      {"both and an ignored 56", {56, 55, 54}, {9, 1, 0}, 1},  // no signal: unchanged
  };
  for (const auto& c : cases) {
    // With k = 2 and Up = 1 the formula gives 2 * 9 + 3 = 21. With 54 giving -1 in place of Up it
    // gives 18 - 3 = 15, and 55 adds 0.5 to make 21.5. Output starts at 1, so the last case shows
    // 1 kept.
    Driven d(79, {2, 1}, c.sources);
    d.Reset();
    d.block->Output = 1;
    ExpectNear(c.y, d.Step(c.values), c.what);
    EXPECT_EQ(d.block->Parameters()[1].value.ToDouble(), 1.0) << "a selector leaves Up as it was";
  }
}

TEST(StaticFunctionsTest, TheBinaryQuantizerRefusesAZeroWeight) {
  // A weight of 1, the default, gives the empty string, which means the run may go on.
  EXPECT_EQ(MakeBlock(77)->RunRefusal(RunContext{}), "");
  EXPECT_EQ(MakeBlock(77, {0})->RunRefusal(RunContext{}),
            "\"Weigth 1\" is 0: the input would be divided by zero");
}

TEST(StaticFunctionsTest, TransferFunctionsOfTheLinearOnes) {
  struct Case {
    int code;
    std::vector<Extended> parameters;
    Extended input;  // the present input value (74 chooses its gain by it)
    Extended gain;
  };
  const Case cases[] = {{49, {0, 0, 0}, 0, 1},  {49, {1, 0, 0}, 0, -1}, {49, {0, 2.5L, 0}, 0, 2.5L},
                        {49, {0, 0, 3}, 0, -3}, {74, {1, 2, 0}, 1, 2},  {74, {1, 2, 0}, -1, 1}};
  for (const auto& c : cases) {
    Driven d(c.code, c.parameters, {33});
    // The input is set before asking, because 74 picks its gain from the present input: 1 gives 2
    // and -1 gives 1 with {1, 2, 0}.
    d.sources[0]->Output = c.input;
    const Polynomial n = d.block->Numerator(), den = d.block->Denominator();
    ASSERT_EQ(n.degree, 0);
    EXPECT_EQ(n.coef[0].ToDouble(), double(c.gain)) << c.code;
    EXPECT_EQ(den.degree, 0);
    EXPECT_EQ(den.coef[0].ToDouble(), 1.0);
  }
}

TEST(StaticFunctionsTest, ParameterNamesLabelsAndDefaults) {
  struct Case {
    int code;
    std::vector<std::string> names, labels;
    std::vector<double> defaults;
  };
  const Case cases[] = {
      {43, {"K"}, {"K"}, {1}},
      {89, {"k"}, {"K"}, {1}},
      {75, {"A"}, {"A"}, {1}},
      {74, {"A", "B", "C"}, {"A", "B", "C"}, {1, 1, 0}},
      {49, {"Kinv.OX:", "Kinv.OY:", "Kinv.Oo:"}, {"Kinv.OX:", "Kinv.OY:", "Kinv.Oo:"}, {0, 0, 0}},
      {48, {"K"}, {"Level Zero"}, {1}},
      {77, {"Weigth 1"}, {"Weigth 1"}, {1}},
      {79, {"k", "Up"}, {"k", "Up"}, {1, 0}},
      {98, {"a", "b", "k"}, {"a", "b", "k"}, {1, 1, 1}},
      {99, {"a", "b", "k"}, {"a", "b", "k"}, {1, 1, 1}},
      {38, {}, {}, {}},
      {65, {}, {}, {}},
      {85, {}, {}, {}},
      {90, {}, {}, {}},
  };
  // Names and labels are compared separately because they can differ: 48's parameter is named K
  // but labelled Level Zero, and 89's k is labelled K.
  for (const auto& c : cases) {
    auto block = MakeBlock(c.code);
    std::vector<std::string> names, labels;
    for (const auto& p : block->Parameters()) names.push_back(p.name);
    for (const auto& d : block->ParameterDeclarations()) labels.push_back(d.label);
    EXPECT_EQ(names, c.names) << c.code;
    EXPECT_EQ(labels, c.labels) << c.code;
    EXPECT_EQ(StoredReals(*block), c.defaults) << c.code;
  }
}

}  // namespace
}  // namespace veltan
