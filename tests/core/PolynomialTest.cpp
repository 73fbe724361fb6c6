/*
 * Unit tests of the polynomial and real-list routines. Coefficients are stored as Real48 and
 * rounded on every store, and degrees are limited to 0..255 with range errors thrown outside that.
 * The tests cover adding, multiplying, reshaping, differentiating, the Routh test and splitting
 * into real and imaginary parts at s = jw. P builds a polynomial from coefficients listed from the
 * constant term up, and Coefficients reads them back as doubles, so exact comparisons also check
 * the rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "core/Polynomial.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

TEST(PolynomialTest, StoresEveryCoefficientAsReal48) {
  // Real48(0.01) differs from the double 0.01, so an exact match with stored proves that a value
  // went through Real48.
  const double stored = Real48(0.01L).ToDouble();
  ASSERT_NE(stored, 0.01);

  Polynomial p = P({0.01L, 1});
  EXPECT_EQ(Coefficients(p), (std::vector<double>{stored, 1}));
  // Scaling by 1 keeps the stored value, and scaling 1 by 0.01 rounds the product to the same
  // Real48.
  PolyScale(p, 1);
  EXPECT_EQ(p.coef[0].ToDouble(), stored);

  Polynomial one = P({1});
  PolyScale(one, 0.01L);
  EXPECT_EQ(one.coef[0].ToDouble(), stored);

  Polynomial sum = P({0.005L});
  PolyAddTo(sum, P({0.005L}));
  // The sum is the doubled Real48 of 0.005, rounded once more when it is stored.
  EXPECT_EQ(sum.coef[0].ToDouble(), Real48(2 * Extended(Real48(0.005L))).ToDouble());
}

TEST(PolynomialTest, CoefficientPastTheDegreeIsARangeError) {
  const Polynomial p = P({1, 2, 3});
  EXPECT_EQ(PolyCoef(p, 2), 3);
  // Valid indices are 0..degree, so 3 is one past the end for degree 2, and -1 is refused as well.
  EXPECT_THROW(PolyCoef(p, 3), PolynomialRangeError);
  EXPECT_THROW(PolyCoef(p, -1), PolynomialRangeError);

  Polynomial absent = P({1, 2});
  // Freeing keeps the degree at 1 but makes the polynomial absent, and reading any coefficient
  // then throws.
  PolyFree(absent);
  EXPECT_EQ(absent.degree, 1);
  EXPECT_FALSE(absent.Present());
  EXPECT_THROW(PolyCoef(absent, 0), PolynomialRangeError);
}

TEST(PolynomialTest, DegreeNeverExceeds255) {
  Polynomial p;
  EXPECT_THROW(PolyCreate(p, 256), PolynomialRangeError);
  EXPECT_THROW(PolyCreate(p, -1), PolynomialRangeError);
  // 257 coefficients would make degree 256.
  EXPECT_THROW(Polynomial::FromCoefficients(std::vector<Extended>(257, 1)), PolynomialRangeError);

  PolyCreate(p, 255);
  p.coef[255] = 1;
  // Multiplying a degree-255 polynomial by s would reach 256, so it throws and leaves the degree
  // unchanged.
  EXPECT_THROW(PolyMulS(p), PolynomialRangeError);
  EXPECT_EQ(p.degree, 255);

  Polynomial a, b, c;
  PolyCreate(a, 200);
  PolyCreate(b, 56);
  // 200 + 56 = 256, so both the product and the in-place multiply refuse, and a keeps degree 200.
  EXPECT_THROW(PolyProduct(c, a, b), PolynomialRangeError);
  EXPECT_THROW(PolyMulBy(a, b), PolynomialRangeError);
  EXPECT_EQ(a.degree, 200);

  RealList list;
  // 255 appends bring the list to degree 255, so the next append is the first one that throws.
  for (int i = 0; i < 255; ++i) RealListAppend(list, i);
  EXPECT_THROW(RealListAppend(list, 1), PolynomialRangeError);
  EXPECT_EQ(list.degree, 255);
}

TEST(PolynomialTest, InitCreateFreeCopy) {
  Polynomial p = P({1, 2});
  // Init gives degree 0 and no storage.
  PolyInit(p);
  EXPECT_EQ(p.degree, 0);
  EXPECT_FALSE(p.Present());

  PolyCreate(p, 3);
  // Create allocates degree + 1 coefficients, all zero.
  EXPECT_EQ(Coefficients(p), (std::vector<double>{0, 0, 0, 0}));

  Polynomial copy;
  PolyCopy(copy, P({4, 5}));
  EXPECT_EQ(copy.degree, 1);
  EXPECT_EQ(Coefficients(copy), (std::vector<double>{4, 5}));

  PolyClear(copy);
  // Clear zeroes the coefficients but keeps the degree.
  EXPECT_EQ(Coefficients(copy), (std::vector<double>{0, 0}));

  Polynomial absent;
  PolyNegate(absent);
  // Negating an absent polynomial leaves it absent rather than creating it.
  EXPECT_FALSE(absent.Present());
}

TEST(PolynomialTest, AddToTakesTheHigherDegreeAndTrims) {
  struct Case {
    Polynomial a, b;
    std::vector<double> sum;
  };
  Polynomial absent;
  // The sum has the higher degree of the two, then zero leading coefficients are trimmed. For
  // example, {1, 0, 1} + {0, 1, -1} gives {1, 1, 0}, trimmed to {1, 1}. Full cancellation leaves
  // {0} with degree 0, and an absent side counts as zero.
  const std::vector<Case> cases = {
      {P({1, 2}), P({3, 4, 5}), {4, 6, 5}},  {P({3, 4, 5}), P({1, 2}), {4, 6, 5}},
      {P({1, 0, 1}), P({0, 1, -1}), {1, 1}}, {P({1, 2, 3}), P({-1, -2, -3}), {0}},
      {absent, P({7, 8}), {7, 8}},           {P({7, 8}), absent, {7, 8}},
  };
  for (const Case& c : cases) {
    Polynomial a = c.a;
    PolyAddTo(a, c.b);
    EXPECT_EQ(Coefficients(a), c.sum);
    EXPECT_EQ(a.degree + 1u, c.sum.size());
  }
}

TEST(PolynomialTest, ProductKeepsTheFullDegreeMulByTrims) {
  const Polynomial a = P({1, 0});  // leading coefficient exactly 0
  const Polynomial b = P({1, 1});
  Polynomial c;
  PolyProduct(c, a, b);
  // The product keeps degree 1 + 1 = 2 even though a's leading coefficient is 0, while MulBy trims
  // the same result to degree 1.
  EXPECT_EQ(Coefficients(c), (std::vector<double>{1, 1, 0}));

  Polynomial m = a;
  PolyMulBy(m, b);
  EXPECT_EQ(Coefficients(m), (std::vector<double>{1, 1}));

  Polynomial square = P({1, 1});
  // The output may be the same object as both inputs.
  PolyProduct(square, square, square);
  EXPECT_EQ(Coefficients(square), (std::vector<double>{1, 2, 1}));

  Polynomial f = P({1, 1});
  PolyMulBy(f, P({1, -1}));
  EXPECT_EQ(Coefficients(f), (std::vector<double>{1, 0, -1}));
}

TEST(PolynomialTest, EvalRoundsTheAccumulatorAtEveryStep) {
  const Polynomial p = P({1.0L / 7, 1.0L / 3, 2.0L / 3});
  const Extended x = 0.1L;
  // Horner's scheme with a Real48 accumulator, so every step is rounded; PolyEval must match this
  // to the last bit.
  Real48 acc = p.coef[2];
  acc = Extended(acc) * x + Extended(p.coef[1]);
  acc = Extended(acc) * x + Extended(p.coef[0]);
  EXPECT_EQ(PolyEval(p, x), Extended(acc));
  const Extended unrounded =
      (Extended(p.coef[2]) * x + Extended(p.coef[1])) * x + Extended(p.coef[0]);
  // The same sum kept in Extended throughout differs, so PolyEval does round at each step.
  EXPECT_NE(PolyEval(p, x), unrounded);

  // 1 - 3*2 + 2*4 = 3.
  EXPECT_EQ(PolyEval(P({1, -3, 2}), 2), 3);
}

TEST(PolynomialTest, ShapeOperations) {
  struct Case {
    const char* name;
    void (*op)(Polynomial&);
    Polynomial in;
    std::vector<double> out;
  };
  const std::vector<Case> cases = {
      {"reverse", PolyReverse, P({1, 2, 3}), {3, 2, 1}},
      {"mul s", PolyMulS, P({1, 2}), {0, 1, 2}},
      {"div s", PolyDivS, P({1, 2, 3}), {2, 3}},
      {"div s of a constant", PolyDivS, P({5}), {0}},
      {"trim zeros", PolyTrim, P({0, 0, 0}), {0}},
      {"trim leading zeros only", PolyTrim, P({0, 1, 0, 0}), {0, 1}},
      {"normalize", PolyNormalize, P({1, 2, 4, 0}), {0.25, 0.5, 1}},
      {"normalize zero", PolyNormalize, P({0, 0}), {0}},
      {"even part", PolyEvenPart, P({1, 0, -3, 0, 5}), {1, -3, 5}},
      {"even part, odd degree", PolyEvenPart, P({1, 2, 3, 4}), {1, 3}},
  };
  for (const Case& c : cases) {
    Polynomial p = c.in;
    c.op(p);
    EXPECT_EQ(Coefficients(p), c.out) << c.name;
    EXPECT_EQ(p.degree + 1u, c.out.size()) << c.name;
  }
}

TEST(PolynomialTest, DerivativeAndScale) {
  Polynomial q;
  PolyDerivative(P({5, 3, 2, 1}), q);
  // The derivative of 5 + 3s + 2s^2 + s^3 is 3 + 4s + 3s^2. A constant gives {0}, and the source
  // may also be the target.
  EXPECT_EQ(Coefficients(q), (std::vector<double>{3, 4, 3}));
  PolyDerivative(P({5}), q);
  EXPECT_EQ(Coefficients(q), (std::vector<double>{0}));
  Polynomial p = P({1, 2});
  PolyDerivative(p, p);
  EXPECT_EQ(Coefficients(p), (std::vector<double>{2}));

  Polynomial s = P({1, -2});
  PolyScale(s, -3);
  EXPECT_EQ(Coefficients(s), (std::vector<double>{-3, 6}));
}

TEST(PolynomialTest, SplitJwSeparatesRealAndImaginaryParts) {
  struct Case {
    Polynomial p;
    std::vector<double> u, v;
  };
  // u and v are p(jw) = u(w) + j v(w) as polynomials in w. For 1 + 2s + 3s^2 + 4s^3 this gives 1 -
  // 3w^2 and 2w - 4w^3.
  const std::vector<Case> cases = {
      {P({1, 2, 3, 4}), {1, 0, -3}, {0, 2, 0, -4}},
      {P({1, 2, 3, 4, 5}), {1, 0, -3, 0, 5}, {0, 2, 0, -4}},
      {P({1, 2, 3, 4, 5, 6}), {1, 0, -3, 0, 5}, {0, 2, 0, -4, 0, 6}},
      {P({7}), {7}, {0}},
      {P({0, 1}), {0}, {0, 1}},
  };
  for (const Case& c : cases) {
    Polynomial u, v;
    PolySplitJw(c.p, u, v);
    EXPECT_EQ(Coefficients(u), c.u);
    EXPECT_EQ(Coefficients(v), c.v);
  }
}

TEST(PolynomialTest, RouthTest) {
  struct Case {
    const char* name;
    Polynomial p;
    bool stable;
  };
  const std::vector<Case> cases = {
      {"s + 1", P({1, 1}), true},
      {"s^2 + s + 1", P({1, 1, 1}), true},
      {"s^2 + 1 (zero element)", P({1, 0, 1}), false},
      {"s^2 - s + 1", P({1, -1, 1}), false},
      {"s^3 + 2s^2 + 3s + 1", P({1, 3, 2, 1}), true},
      {"s^3 + s^2 + s + 2", P({2, 1, 1, 1}), false},
      {"s^3 + s + 1 (zero next to the lead)", P({1, 1, 0, 1}), false},
      {"(s + 1)^4", P({1, 4, 6, 4, 1}), true},
      {"-(s + 1)^2", P({-1, -2, -1}), true},
      {"constant", P({3}), true},
  };
  for (const Case& c : cases) {
    Polynomial p = c.p;
    EXPECT_EQ(PolyRouthTest(p), c.stable) << c.name;
  }
}

TEST(PolynomialTest, FreqPartsGiveTheFrequencyResponse) {
  const Polynomial n = P({2, 1, 0.5L});
  const Polynomial d = P({1, 3, 2, 1});
  Polynomial q, r, p;
  // n(jw) / d(jw) = (p(w) + j q(w)) / r(w), with each part a real polynomial in w. This is checked
  // against complex arithmetic at four frequencies.
  PolyFreqParts(n, d, q, r, p);
  for (Extended w : {0.0L, 0.3L, 1.0L, 2.5L}) {
    const std::complex<long double> jw(0, w);
    const std::complex<long double> expected =
        (2.0L + jw + 0.5L * jw * jw) / (1.0L + 3.0L * jw + 2.0L * jw * jw + jw * jw * jw);
    const Extended rw = PolyEval(r, w);
    EXPECT_NEAR(PolyEval(p, w) / rw, expected.real(), 1e-9) << w;
    EXPECT_NEAR(PolyEval(q, w) / rw, expected.imag(), 1e-9) << w;
  }

  // For 1 / (1 + s): 1 / (1 + jw) = (1 - jw) / (1 + w^2), so p = 1, q = -w and r = 1 + w^2.
  PolyFreqParts(P({1}), P({1, 1}), q, r, p);
  EXPECT_EQ(Coefficients(p), (std::vector<double>{1}));
  EXPECT_EQ(Coefficients(q), (std::vector<double>{0, -1}));
  EXPECT_EQ(Coefficients(r), (std::vector<double>{1, 0, 1}));
}

TEST(PolynomialTest, RealListAppendAndSqrt) {
  RealList list;
  // Each append raises the degree by one and stores at the new top. Element 0 stays 0, and the
  // value is rounded to Real48.
  RealListAppend(list, 0.01L);
  EXPECT_EQ(list.degree, 1);
  EXPECT_EQ(Coefficients(list), (std::vector<double>{0, Real48(0.01L).ToDouble()}));
  RealListAppend(list, -2);
  EXPECT_EQ(Coefficients(list), (std::vector<double>{0, Real48(0.01L).ToDouble(), -2}));

  RealList p = P({4, -1, 9, 0, 16});
  // The non-positive values -1 and 0 are dropped, 4, 9 and 16 give the roots 2, 3 and 4, and
  // element 0 becomes 0.
  RealListSqrtPositives(p);
  EXPECT_EQ(Coefficients(p), (std::vector<double>{0, 2, 3, 4}));

  RealList none = P({-1, 0});
  RealListSqrtPositives(none);
  // With nothing positive, the list ends absent with degree 0.
  EXPECT_EQ(none.degree, 0);
  EXPECT_FALSE(none.Present());
}

TEST(PolynomialTest, RealListAscendingKeepsPositiveMembersInOrder) {
  RealList p = P({0.5L, 3, -1, 1, 2, 1, 0});  // element 0 is not a member
  RealListAscending(p);
  // Members from element 1 on are kept if positive and then sorted, duplicates included: 3, -1, 1,
  // 2, 1, 0 become 1, 1, 2, 3.
  EXPECT_EQ(Coefficients(p), (std::vector<double>{0, 1, 1, 2, 3}));

  // Members near the top of the 6-byte range are sorted like any other.
  RealList huge = P({0, 2e37L, 5, 3e37L, 1e37L});
  RealListAscending(huge);
  EXPECT_EQ(Coefficients(huge),
            (std::vector<double>{0, 5, Real48(1e37L).ToDouble(), Real48(2e37L).ToDouble(),
                                 Real48(3e37L).ToDouble()}));

  RealList empty;
  RealListAscending(empty);
  // Sorting an absent list leaves it absent.
  EXPECT_FALSE(empty.Present());
}

}  // namespace
}  // namespace veltan
