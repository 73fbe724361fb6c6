/*
 * Checks CombineCurves on the slots of a PlotEngine. The result has a point at each of B's x that
 * lies inside A's X range, with A interpolated there. It goes to the last empty slot, captioned "a
 * op b". Quotients and products beyond Real48 keep their sign at Real48's largest magnitude. Each
 * refusal returns its message, in the chosen language where one exists, and leaves every slot as
 * it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphs/CurveArithmetic.h"
#include "support/Curves.h"

namespace veltan {
namespace {

using testing::MakeCurve;

std::vector<double> Values(const std::vector<Real48>& values) {
  std::vector<double> out;
  for (const Real48& v : values) out.push_back(v.ToDouble());
  return out;
}

// B's x inside [0, 2] are 0.25, 1 and 1.5. There A = 10x gives 2.5, 10 and 15, and B gives 2, 4
// and 8. Slots 1, 2 and 4 are full, so the result goes to 5 and slot 3 stays empty.
TEST(CurveArithmeticTest, CombinesBsPointsInsideAsRangeWithAInterpolated) {
  const struct {
    CurveOperator op;
    std::string caption;
    std::vector<double> y;
  } cases[] = {
      // A(x) = 10 x on [0, 2] sampled at 0, 1, 2; B's points at -1, 0.25, 1, 1.5, 3 hold 1, 2, 4,
      // 8, 16; -1 and 3 lie outside A's range.
      {CurveOperator::Add, "1+2", {2.5 + 2, 10 + 4, 15 + 8}},
      {CurveOperator::Subtract, "1-2", {2.5 - 2, 10 - 4, 15 - 8}},
      {CurveOperator::Multiply, "1*2", {2.5 * 2, 10 * 4, 15 * 8}},
      {CurveOperator::Divide, "1/2", {2.5 / 2, 10.0 / 4, 15.0 / 8}},
  };
  for (const auto& c : cases) {
    PlotEngine engine;
    engine.Slot(1) = MakeCurve({0, 1, 2}, {0, 10, 20});
    engine.Slot(2) = MakeCurve({-1, 0.25, 1, 1.5, 3}, {1, 2, 4, 8, 16});
    engine.Slot(4) = MakeCurve({0}, {0});
    const ArithmeticResult result = CombineCurves(engine, 1, c.op, 2, Language::English);
    ASSERT_TRUE(result.ok) << c.caption << ": " << result.message;
    EXPECT_EQ(5, result.slot);  // the last empty slot
    const Curve& r = engine.Slot(5);
    EXPECT_EQ(c.caption, r.caption);
    EXPECT_EQ((std::vector<double>{0.25, 1, 1.5}), Values(r.x)) << c.caption;
    EXPECT_EQ(c.y, Values(r.y)) << c.caption;
    EXPECT_TRUE(engine.Slot(3).Empty());
  }
}

// Both points at x = 0.3 (values 3.3 and -7) must give exactly zero, as must all six points.
TEST(CurveArithmeticTest, ACurveMinusItselfIsZeroOverItsOwnPoints) {
  // Irregular X, a repeated X (a jump) and values whose interpolation would not cancel exactly.
  PlotEngine engine;
  engine.Slot(1) = MakeCurve({0, 0.1, 0.3, 0.3, 0.7, 1.9}, {1e10, 1e-10, 3.3, -7, 1.0 / 3, 5});
  const ArithmeticResult result =
      CombineCurves(engine, 1, CurveOperator::Subtract, 1, Language::English);
  ASSERT_TRUE(result.ok) << result.message;
  const Curve& zeros = engine.Slot(result.slot);
  EXPECT_EQ("1-1", zeros.caption);
  EXPECT_EQ(engine.Slot(1).x, zeros.x);
  EXPECT_EQ(std::vector<double>(6, 0.0), Values(zeros.y));
}

// On the segment from 0 to 4, A = 2x, so x = 1 gives 2 + 1 = 3 and x = 2 gives 4 + 1 = 5. B's
// point at 3 lies beyond A's last X and is dropped.
TEST(CurveArithmeticTest, AWithXGoingBackAndForthIsInterpolatedOnTheSegmentThatSpansX) {
  PlotEngine engine;
  // A phase-plane-like curve: X runs 0 -> 4 -> 2.
  engine.Slot(1) = MakeCurve({0, 4, 2}, {0, 8, 0});
  engine.Slot(2) = MakeCurve({1, 2, 3}, {1, 1, 1});
  const ArithmeticResult result =
      CombineCurves(engine, 1, CurveOperator::Add, 2, Language::English);
  ASSERT_TRUE(result.ok) << result.message;
  // A's range is between its first and last X: [0, 2]; the first segment spans both points.
  EXPECT_EQ((std::vector<double>{1, 2}), Values(engine.Slot(result.slot).x));
  EXPECT_EQ((std::vector<double>{3, 5}), Values(engine.Slot(result.slot).y));
}

// 3/0 gives +max, -3/0 gives -max, 0/0 gives 0, and 1e30/1e-30 = 1e60 overflows to +max. Slot 5 is
// now full, so the product lands in 4. There -3e30 is kept as Real48 rounds it, and 1e30 × 1e30
// overflows to +max.
TEST(CurveArithmeticTest, DivisionByZeroAndOverflowStoreTheLargestMagnitudeWithTheSign) {
  PlotEngine engine;
  engine.Slot(1) = MakeCurve({0, 1, 2, 3}, {3, -3, 0, 1e30});
  engine.Slot(2) = MakeCurve({0, 1, 2, 3}, {0, 0, 0, 1e-30});
  ASSERT_TRUE(CombineCurves(engine, 1, CurveOperator::Divide, 2, Language::English).ok);
  const double max = Real48(Real48::kMax).ToDouble();
  EXPECT_EQ((std::vector<double>{max, -max, 0, max}), Values(engine.Slot(5).y));

  engine.Slot(2) = MakeCurve({0, 3}, {-1e30, 1e30});
  ASSERT_TRUE(CombineCurves(engine, 1, CurveOperator::Multiply, 2, Language::English).ok);
  EXPECT_EQ((std::vector<double>{Real48(-3e30).ToDouble(), max}), Values(engine.Slot(4).y));
}

// Slots are filled from 1 in order. After each refusal, every slot's x and caption must be as
// before. Slot numbers 0 and 6 get the same message as an empty curve.
TEST(CurveArithmeticTest, FailuresShowTheirMessageAndChangeNothing) {
  const Curve a = MakeCurve({0, 1, 2}, {0, 1, 2});
  const Curve far = MakeCurve({5, 6}, {1, 1});
  const Curve between = MakeCurve({-1, 3}, {1, 1});  // ranges overlap, no point inside A's
  const Curve full = MakeCurve({0}, {0});
  const struct {
    std::string what;
    std::vector<Curve> slots;
    int a, b;
    Language language;
    std::string message;
  } cases[] = {
      {"B empty", {a}, 1, 2, Language::English, "Одна из диаграмм не существует"},
      {"A empty", {Curve{}, a}, 1, 2, Language::English, "Одна из диаграмм не существует"},
      {"slot 0", {a}, 0, 1, Language::English, "Одна из диаграмм не существует"},
      {"slot 6", {a}, 1, 6, Language::English, "Одна из диаграмм не существует"},
      {"all full", {a, a, full, full, full}, 1, 2, Language::English, "Not enough space"},
      {"all full, Russian", {a, a, full, full, full}, 1, 2, Language::Russian, "Hет места"},
      {"all full, Romanian", {a, a, full, full, full}, 1, 2, Language::Romanian, "Nu-i loc "},
      {"B beyond A", {a, far}, 1, 2, Language::English, "Нет обших точек"},
      {"A beyond B", {a, far}, 2, 1, Language::English, "Нет обших точек"},
      {"no point of B inside A", {a, between}, 1, 2, Language::English, "Нет обших точек"},
  };
  for (const auto& c : cases) {
    PlotEngine engine;
    for (size_t i = 0; i < c.slots.size(); ++i) engine.curves[i] = c.slots[i];
    const auto before = engine.curves;
    const ArithmeticResult result = CombineCurves(engine, c.a, CurveOperator::Add, c.b, c.language);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(c.message, result.message) << c.what;
    for (int slot = 1; slot <= kCurveSlots; ++slot) {
      EXPECT_EQ(before[slot - 1].x, engine.Slot(slot).x) << c.what;
      EXPECT_EQ(before[slot - 1].caption, engine.Slot(slot).caption) << c.what;
    }
  }
}

}  // namespace
}  // namespace veltan
