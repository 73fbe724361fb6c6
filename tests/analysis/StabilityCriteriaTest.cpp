#include <gtest/gtest.h>

#include <random>

#include "analysis/Mikhailov.h"
#include "analysis/RootSets.h"
#include "analysis/StabilityCriteria.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

TEST(StabilityCriteriaTest, RouthListsTheFirstColumn) {
  struct Case {
    const char* what;
    Polynomial d;
    std::vector<std::string> memo;
  };
  const Case cases[] = {
      {"s + 1",
       P({1, 1}),
       {"By Rauth:", "Elements of the first column :", "Next :  N 1 =   1.00000",
        "Next :  N 2 =   1.00000", "Number of right roots:0", "Sistem is stable"}},
      {"s^2 + 1 stops at a zero element; the rows not reached stay 0",
       P({1, 0, 1}),
       {"By Rauth:", "Elements of the first column :", "Next :  N 1 =   1.00000",
        "Next :  N 2 =   0.00000", "Next :  N 3 =   0.00000", "Number of right roots:0",
        "It is impossible to determine stability"}},
      {"s^2 - s + 1: two sign changes",
       P({1, -1, 1}),
       {"By Rauth:", "Elements of the first column :", "Next :  N 1 =   1.00000",
        "Next :  N 2 =  -1.00000", "Next :  N 3 =   1.00000", "Number of right roots:2",
        "Sistem is unstable"}},
  };
  for (const auto& c : cases) {
    const MethodResult result = RouthMethod(c.d);
    EXPECT_EQ(c.memo, result.memo) << c.what;
    EXPECT_EQ(c.memo.back(), result.verdict) << c.what;
    EXPECT_TRUE(result.clearMemo);
  }
}

TEST(StabilityCriteriaTest, HurwitzListsTheMinors) {
  EXPECT_EQ((std::vector<std::string>{"By Gurvitz:", "det_ 1 =    1.00000", "System is stable"}),
            HurwitzMethod(P({1, 1})).memo);
  // s^2 + 1: the second minor vanishes; a zero minor does not make the system unstable.
  EXPECT_EQ((std::vector<std::string>{"By Gurvitz:", "det_ 1 =    0.00000", "det_ 2 =    0.00000",
                                      "System is on the border of stability"}),
            HurwitzMethod(P({1, 0, 1})).memo);
  EXPECT_EQ("System is unstable", HurwitzMethod(P({1, -1, 1})).verdict);
}

TEST(StabilityCriteriaTest, MikhailovInterlacesTheRootsOfXAndY) {
  // D = s^3 + 2s^2 + 3s + 1: X = 1 - 2w^2, Y = 3w - w^3.
  const MikhailovResult result = MikhailovCriterion(P({1, 3, 2, 1}));
  EXPECT_TRUE(result.stable);
  ASSERT_EQ(1u, result.x.size());
  ASSERT_EQ(2u, result.y.size());
  EXPECT_NEAR(1 / std::sqrt(2.0), static_cast<double>(result.x[0]), 1e-12);
  EXPECT_EQ(0, result.y[0]);
  EXPECT_NEAR(std::sqrt(3.0), static_cast<double>(result.y[1]), 1e-12);
  EXPECT_EQ((std::vector<std::string>{"By Mikhailov:", " Sistem is stable"}),
            MikhailovMethod(P({1, 3, 2, 1})).memo);
}

// Each criterion's verdict against the signs of the roots the polynomial was built from.
TEST(StabilityCriteriaTest, VerdictsAgreeWithTheRoots) {
  for (const auto& set : testing::CrossCheckSets()) {
    for (const double lead : {1.0, -2.0}) {  // -D has D's roots
      const Polynomial d = set.Expand(lead);
      const std::string what = set.name + (lead < 0 ? " (negated)" : "");
      const RouthResult routh = RouthTable(d);
      const HurwitzResult hurwitz = HurwitzDeterminants(d);
      const bool mikhailov = MikhailovCriterion(d).stable;
      if (set.Stable()) {
        EXPECT_TRUE(routh.determinable && routh.rightRoots == 0) << what;
        EXPECT_EQ(HurwitzResult::Stable, hurwitz.verdict) << what;
        EXPECT_TRUE(mikhailov) << what;
      } else if (!set.OnImaginaryAxis()) {
        EXPECT_TRUE(routh.determinable) << what;
        EXPECT_EQ(set.RightRoots(), routh.rightRoots) << what;
        EXPECT_EQ(HurwitzResult::Unstable, hurwitz.verdict) << what;
        EXPECT_FALSE(mikhailov) << what;
      } else {
        EXPECT_FALSE(routh.determinable && routh.rightRoots == 0) << what;
        EXPECT_NE(HurwitzResult::Stable, hurwitz.verdict) << what;
        EXPECT_FALSE(mikhailov) << what;
      }
    }
  }
}

// Polynomials of degree 12 to 30 built from random roots (the generator starts at a fixed value):
// a stable set, the same with one real root and with one pair moved to the right half-plane. Their Hurwitz minors reach
// far past the 6-byte range (and past the extended one at degree 30); the verdict must still
// follow the roots, and every minor be printed.
TEST(StabilityCriteriaTest, HurwitzVerdictsOfHighDegreesAgreeWithTheRoots) {
  std::mt19937 random(12);
  std::uniform_real_distribution<double> damping(0.1, 2.5), frequency(0.3, 4);
  for (int degree = 12; degree <= 30; degree += 2) {
    testing::RootSet stable{"degree " + std::to_string(degree), {}};
    for (int i = 0; i < degree / 2 - 1; ++i)
      stable.roots.push_back({-damping(random), frequency(random)});
    stable.roots.push_back(-damping(random));
    stable.roots.push_back(-damping(random));
    testing::RootSet rightReal = stable, rightPair = stable;
    rightReal.name += ", one right real root";
    rightReal.roots.back() = -rightReal.roots.back();
    rightPair.name += ", one right pair";
    rightPair.roots[0] = {-rightPair.roots[0].real(), rightPair.roots[0].imag()};
    for (const auto& set : {stable, rightReal, rightPair}) {
      for (const double lead : {1.0, -1e-3, 1e4}) {
        const Polynomial d = set.Expand(lead);
        const std::string what = set.name + ", leading coefficient " + std::to_string(lead);
        const MethodResult result = HurwitzMethod(d);
        ASSERT_TRUE(result.error.empty()) << what;
        EXPECT_EQ(set.Stable() ? "System is stable" : "System is unstable", result.verdict) << what;
        EXPECT_EQ(size_t(degree + 2), result.memo.size()) << what;
      }
    }
  }
}

// (s + 1)(s + 2)...(s + 12): its minors reach 1e46 and more, past the 6-byte range. Those
// within it are printed in the fixed form, the others in scientific form.
TEST(StabilityCriteriaTest, HurwitzPrintsMinorsPastTheSixByteRange) {
  testing::RootSet set{"roots -1..-12", {}};
  for (int i = 1; i <= 12; ++i) set.roots.push_back(-i);
  const Polynomial d = set.Expand();
  const HurwitzResult hurwitz = HurwitzDeterminants(d);
  EXPECT_EQ(HurwitzResult::Stable, hurwitz.verdict);
  ASSERT_EQ(12u, hurwitz.minors.size());
  EXPECT_EQ("  78.00000", hurwitz.minors[0].Text());  // a1 = 1 + 2 + ... + 12
  EXPECT_GT(hurwitz.minors[11].Value(), 1e46L);
  const std::string last = hurwitz.minors[11].Text();
  EXPECT_EQ(' ', last[0]) << last;
  EXPECT_NE(std::string::npos, last.find("E+")) << last;
  // The printed mantissa and exponent give back the value.
  EXPECT_NEAR(1, std::stod(last) / double(hurwitz.minors[11].Value()), 1e-5) << last;
  // Delta_n = an Delta_(n-1): the scaling keeps the relation between the given minors.
  EXPECT_NEAR(1, double(hurwitz.minors[11].Value() / (hurwitz.minors[10].Value() * PolyCoef(d, 0))),
              1e-12);
}

// The interlacing alone calls s^2 - s + 1 stable (X = 1 - w^2 and Y = -w interlace), and s - 1
// too; their hodographs turn clockwise from the start (c0 c1 < 0).
TEST(StabilityCriteriaTest, MikhailovNeedsTheHodographToTurnCounterclockwise) {
  for (const Polynomial& d : {P({1, -1, 1}), P({-1, 1}), P({1, -1})})
    EXPECT_FALSE(MikhailovCriterion(d).stable) << Coefficients(d)[1];
}

TEST(StabilityCriteriaTest, CriteriaRefuseWhatTheyCannotJudge) {
  std::vector<Extended> c(32, 1);  // degree 31
  const Polynomial high = Polynomial::FromCoefficients(c);
  for (const MethodResult& result : {RouthMethod(high), HurwitzMethod(high), MikhailovMethod(high)})
    EXPECT_EQ("The degree of D(s) is 31; the criteria take at most 30", result.error);
  EXPECT_EQ("D(s) = 0: there is nothing to judge", RouthMethod(P({0, 0})).error);
  // Zero leading coefficients are not part of the degree: 0 s^2 + s + 1 is s + 1.
  EXPECT_EQ("Sistem is stable", RouthMethod(P({1, 1, 0})).verdict);
}

TEST(QuadraticFactorSearchTest, FindsRealAndComplexRoots) {
  struct Case {
    const char* what;
    std::vector<Extended> leadingFirst;
    std::vector<std::complex<double>> roots;  // any order
  };
  const Case cases[] = {
      {"degree 1", {2, -4}, {{2, 0}}},
      {"degree 2 complex", {1, 2, 5}, {{-1, 2}, {-1, -2}}},
      {"(x - 1)(x - 2)(x - 3)(x + 4)", {1, -2, -13, 38, -24}, {{1, 0}, {2, 0}, {3, 0}, {-4, 0}}},
      {"x^3 - x: exact zero first", {1, 0, -1, 0}, {{0, 0}, {1, 0}, {-1, 0}}},
      {"x^4 + 1",
       {1, 0, 0, 0, 1},
       {{0.7071067811865476, 0.7071067811865476},
        {0.7071067811865476, -0.7071067811865476},
        {-0.7071067811865476, 0.7071067811865476},
        {-0.7071067811865476, -0.7071067811865476}}},
  };
  for (const auto& c : cases) {
    const QuadraticFactorRoots result = FindRootsByQuadraticFactors(c.leadingFirst);
    ASSERT_TRUE(result.ok) << c.what;
    ASSERT_EQ(c.roots.size(), result.roots.size()) << c.what;
    for (const auto& expected : c.roots) {
      bool seen = false;
      for (const auto& r : result.roots)
        seen = seen ||
               std::abs(std::complex<double>(double(r.real()), double(r.imag())) - expected) < 1e-9;
      EXPECT_TRUE(seen) << c.what << " " << expected;
    }
  }
  EXPECT_FALSE(FindRootsByQuadraticFactors({0, 0}).ok);  // the zero polynomial
}

}  // namespace
}  // namespace veltan
