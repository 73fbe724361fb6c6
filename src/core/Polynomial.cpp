/*
 * Implements the polynomial record: coefficients of s in ascending order, degree 0..255, and an
 * empty array marking an absent record. Most operations first check that the array length is
 * degree + 1. Arithmetic treats an absent operand as zero, builds the result in a new record and
 * moves it into the output only at the end. PolyFreqParts combines PolySplitJw, PolyProduct and
 * PolyAddTo into the real and imaginary parts of a frequency response. The RealList functions
 * reuse the record as a 1-based list.
 */
#include "core/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace veltan {

namespace {

constexpr int kMaxDegree = 255;

// The record's array must hold degree + 1 coefficients whenever it holds any.
void CheckShape(const Polynomial& p) {
  if (p.Present() && p.coef.size() != static_cast<size_t>(p.degree) + 1)
    throw PolynomialRangeError("polynomial of degree " + std::to_string(p.degree) + " holds " +
                               std::to_string(p.coef.size()) + " coefficients");
}

// The limit follows from degree being stored in a uint8_t.
std::uint8_t CheckedDegree(int n) {
  if (n < 0 || n > kMaxDegree)
    throw PolynomialRangeError("polynomial degree " + std::to_string(n) + " is outside 0..255");
  return static_cast<std::uint8_t>(n);
}

// A present record of degree n with every coefficient zero; degree n lies in 0..255, otherwise
// PolynomialRangeError is thrown.
Polynomial Created(int n) {
  Polynomial p;
  PolyCreate(p, n);
  return p;
}

// Degree of the operand in arithmetic: an absent entry counts as the zero polynomial.
int ArithmeticDegree(const Polynomial& p) { return p.Present() ? p.degree : 0; }

// Zero past the degree or for an absent record, so operands of different degree combine without
// bounds checks.
Extended CoefOrZero(const Polynomial& p, int i) {
  return p.Present() && i <= p.degree ? Extended(p.coef[i]) : Extended(0);
}

}  // namespace

Polynomial Polynomial::FromCoefficients(std::initializer_list<Extended> c) {
  return FromCoefficients(std::vector<Extended>(c));
}

Polynomial Polynomial::FromCoefficients(const std::vector<Extended>& c) {
  // An empty list gives the present constant 0, not an absent record.
  if (c.empty()) return Constant(0);
  Polynomial p;
  p.degree = CheckedDegree(static_cast<int>(c.size()) - 1);
  p.coef.assign(c.begin(), c.end());
  return p;
}

void PolyInit(Polynomial& p) {
  p.degree = 0;
  p.coef = {};
}

void PolyCreate(Polynomial& p, int n) {
  const std::uint8_t degree = CheckedDegree(n);
  p.coef.assign(static_cast<size_t>(degree) + 1, Real48());
  p.degree = degree;
}

// The degree is left as it was, but Present() becomes false.
void PolyFree(Polynomial& p) { p.coef = {}; }

void PolyCopy(Polynomial& dst, const Polynomial& src) {
  CheckShape(src);
  dst = src;
}

Extended PolyCoef(const Polynomial& p, int i) {
  // Checks both the degree and the array, so an absent record throws for every i.
  if (i < 0 || i > p.degree || static_cast<size_t>(i) >= p.coef.size())
    throw PolynomialRangeError("coefficient " + std::to_string(i) + " of a polynomial of degree " +
                               std::to_string(p.degree) + (p.Present() ? "" : " holding none"));
  return p.coef[i];
}

void PolyClear(Polynomial& p) {
  for (Real48& c : p.coef) c = Real48();
}

void PolyNegate(Polynomial& p) {
  for (Real48& c : p.coef) c = Real48(-Extended(c));
}

void PolyAddTo(Polynomial& a, const Polynomial& b) {
  CheckShape(a);
  CheckShape(b);
  const int degA = ArithmeticDegree(a);
  const int degB = ArithmeticDegree(b);
  // A is rebuilt when b has the higher degree or a is absent. For example, (1 + s) + (2 + 3s +
  // s^2) gives 3 + 4s + s^2.
  if (degB > degA || !a.Present()) {
    Polynomial sum = Created(std::max(degA, degB));
    for (int i = 0; i <= sum.degree; ++i) sum.coef[i] = CoefOrZero(a, i) + CoefOrZero(b, i);
    a = std::move(sum);
  } else {
    for (int i = 0; i <= degB; ++i) a.coef[i] = Extended(a.coef[i]) + CoefOrZero(b, i);
  }
  // Trimming drops cancelled leading terms: (1 + s) + (-s) ends as the constant 1 of degree 0.
  PolyTrim(a);
}

void PolyProduct(Polynomial& c, const Polynomial& a, const Polynomial& b) {
  CheckShape(a);
  CheckShape(b);
  const int degA = ArithmeticDegree(a);
  const int degB = ArithmeticDegree(b);
  Polynomial product = Created(degA + degB);
  // Sums are accumulated in Extended and rounded once per coefficient. A result degree above 255
  // makes Created throw.
  std::vector<Extended> sums(static_cast<size_t>(degA + degB) + 1, 0);
  for (int i = 0; i <= degA; ++i) {
    const Extended ai = CoefOrZero(a, i);
    for (int j = 0; j <= degB; ++j) sums[i + j] += ai * CoefOrZero(b, j);
  }
  for (size_t k = 0; k < sums.size(); ++k) product.coef[k] = sums[k];
  // Moving only after every read lets c be the same record as a or b, as it is in PolyMulBy.
  c = std::move(product);
}

void PolyMulBy(Polynomial& a, const Polynomial& b) {
  PolyProduct(a, a, b);
  PolyTrim(a);
}

Extended PolyEval(const Polynomial& p, Extended x) {
  CheckShape(p);
  if (!p.Present()) return 0;
  Real48 acc = p.coef[p.degree];
  // Horner's rule, with acc rounded at each step. For 1 + 2s + 3s^2 at x = 2: 3, then 8, then 17.
  for (int i = p.degree - 1; i >= 0; --i) acc = Extended(acc) * x + Extended(p.coef[i]);
  return acc;
}

void PolyReverse(Polynomial& p) {
  CheckShape(p);
  // Reverses the coefficient order and keeps the degree, giving s^n P(1/s).
  std::reverse(p.coef.begin(), p.coef.end());
}

void PolySplitJw(const Polynomial& p, Polynomial& u, Polynomial& v) {
  CheckShape(p);
  const int n = ArithmeticDegree(p);
  // j^k cycles 1, j, -1, -j: even powers go to the real part, odd ones to the imaginary part.
  Polynomial re = Created(n % 2 == 0 ? n : n - 1);
  Polynomial im = Created(n % 2 == 0 ? std::max(n - 1, 0) : n);
  for (int k = 0; k <= n; ++k) {
    const Extended c = CoefOrZero(p, k);
    const Extended signed_c = (k % 4 >= 2) ? -c : c;
    (k % 2 == 0 ? re : im).coef[k] = signed_c;
  }
  u = std::move(re);
  v = std::move(im);
}

void PolyMulS(Polynomial& p) {
  CheckShape(p);
  if (!p.Present()) return;
  // At degree 255 this throws before p is changed.
  const std::uint8_t degree = CheckedDegree(p.degree + 1);
  p.coef.insert(p.coef.begin(), Real48());
  p.degree = degree;
}

void PolyDivS(Polynomial& p) {
  CheckShape(p);
  if (!p.Present()) return;
  if (p.degree == 0) {  // the constant term is all there is: dropping it leaves zero
    p.coef[0] = Real48();
    return;
  }
  // Drops c0 whatever its value.
  p.coef.erase(p.coef.begin());
  --p.degree;
}

void PolyDerivative(const Polynomial& p, Polynomial& q) {
  CheckShape(p);
  const int n = ArithmeticDegree(p);
  Polynomial d = Created(std::max(n - 1, 0));
  // For 1 + 2s + 3s^2 this gives 2 + 6s. A constant gives the zero polynomial of degree 0.
  for (int i = 0; i + 1 <= n; ++i) d.coef[i] = Extended(i + 1) * CoefOrZero(p, i + 1);
  q = std::move(d);
}

void PolyScale(Polynomial& p, Extended x) {
  for (Real48& c : p.coef) c = Extended(c) * x;
}

void PolyTrim(Polynomial& p) {
  CheckShape(p);
  if (!p.Present()) return;
  // Stops at degree 0, so a present record never becomes empty.
  while (p.degree > 0 && p.coef[p.degree].ToExtended() == 0) {
    p.coef.pop_back();
    --p.degree;
  }
}

void PolyNormalize(Polynomial& p) {
  PolyTrim(p);
  if (!p.Present()) return;
  const Extended lead = p.coef[p.degree];
  if (lead == 0) return;  // the zero polynomial has no leading coefficient to divide by
  // Makes the polynomial monic: 2 + 4s becomes 0.5 + s.
  for (Real48& c : p.coef) c = Extended(c) / lead;
}

void PolyEvenPart(Polynomial& p) {
  CheckShape(p);
  if (!p.Present()) return;
  // Keeps c0, c2, c4, ... as a polynomial in s^2. A degree-3 polynomial gives degree 1.
  Polynomial even = Created(p.degree / 2);
  for (int i = 0; i <= even.degree; ++i) even.coef[i] = p.coef[2 * i];
  p = std::move(even);
}

// Routh's first column has one sign exactly when every consecutive pair of the in-place reduced
// coefficients has a positive product. The first pair that fails decides the answer, so the
// reduction stops there rather than divide by a zero element.
bool PolyRouthTest(Polynomial& p) {
  CheckShape(p);
  if (!p.Present()) return true;
  // P is left reversed and partly reduced, so callers pass a copy if they need it afterwards. For
  // s^2 + 3s + 2, the reversed array [1, 3, 2] passes both pairs, and the test returns true.
  PolyReverse(p);
  const int n = p.degree;
  std::vector<Real48>& a = p.coef;
  for (int k = 1; k <= n; ++k) {
    if (!(Extended(a[k - 1]) * Extended(a[k]) > 0)) return false;
    const Extended r = Extended(a[k - 1]) / Extended(a[k]);
    for (int i = k + 2; i <= n; i += 2) a[i - 1] = Extended(a[i - 1]) - r * Extended(a[i]);
  }
  return true;
}

void PolyFreqParts(const Polynomial& n, const Polynomial& d, Polynomial& q, Polynomial& r,
                   Polynomial& p) {
  Polynomial a, b, c, e;  // N(jw) = a + j b, D(jw) = c + j e
  PolySplitJw(n, a, b);
  PolySplitJw(d, c, e);
  Polynomial pw, qw, rw, t;
  // N/D = (a + jb)(c - je) / (c^2 + e^2), so P = ac + be, Q = bc - ae and R = c^2 + e^2.
  PolyProduct(pw, a, c);
  PolyProduct(t, b, e);
  PolyAddTo(pw, t);
  PolyProduct(qw, b, c);
  PolyProduct(t, a, e);
  PolyNegate(t);
  PolyAddTo(qw, t);
  PolyProduct(rw, c, c);
  PolyProduct(t, e, e);
  PolyAddTo(rw, t);
  p = std::move(pw);
  q = std::move(qw);
  r = std::move(rw);
}

void RealListAppend(RealList& list, Extended x) {
  CheckShape(list);
  // An absent list counts as 0 elements. Each append copies into a new record one element longer,
  // with element 0 left at 0.
  const int count = list.Present() ? list.degree : 0;
  RealList grown = Created(count + 1);
  for (int i = 1; i <= count; ++i) grown.coef[i] = list.coef[i];
  grown.coef[count + 1] = x;
  list = std::move(grown);
}

void RealListSqrtPositives(RealList& p) {
  CheckShape(p);
  RealList roots;
  // Element 0 is 0 and is skipped by the positive test. The list [0, 4, -1, 9] becomes [0, 2, 3];
  // with no positive members the result stays absent.
  for (const Real48& c : p.coef)
    if (c.ToExtended() > 0) RealListAppend(roots, std::sqrt(Extended(c)));
  p = std::move(roots);
}

void RealListAscending(RealList& p) {
  CheckShape(p);
  const int count = p.Present() ? p.degree : 0;
  std::vector<Real48> positives;
  for (int i = 1; i <= count; ++i)
    if (p.coef[i].ToExtended() > 0) positives.push_back(p.coef[i]);
  // Non-positive members are dropped before sorting. If no member is positive, the result stays
  // absent.
  std::sort(positives.begin(), positives.end(),
            [](Real48 a, Real48 b) { return a.ToExtended() < b.ToExtended(); });
  RealList sorted;
  for (const Real48& x : positives) RealListAppend(sorted, x);
  p = std::move(sorted);
}

}  // namespace veltan
