// Polynomials in s with 6-byte real coefficients in ascending powers, and the list-of-reals form
// of the same record. Arithmetic reads coefficients as Extended and stores them rounded.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/Real48.h"

namespace veltan {

// Reading a coefficient past the degree, or a result whose degree exceeds 255.
class PolynomialRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

struct Polynomial {
  std::uint8_t degree = 0;
  // degree + 1 coefficients, index i for s^i; empty marks an absent entry (no array held).
  std::vector<Real48> coef;

  bool Present() const { return !coef.empty(); }
  static Polynomial Constant(Extended c) { return Polynomial{0, {Real48(c)}}; }
  // c0 + c1 s + ... from the given coefficients.
  static Polynomial FromCoefficients(std::initializer_list<Extended> c);
  static Polynomial FromCoefficients(const std::vector<Extended>& c);
};

void PolyInit(Polynomial& p);
void PolyCreate(Polynomial& p, int n);
void PolyFree(Polynomial& p);
void PolyCopy(Polynomial& dst, const Polynomial& src);
Extended PolyCoef(const Polynomial& p, int i);  // throws PolynomialRangeError past the degree
void PolyClear(Polynomial& p);
void PolyNegate(Polynomial& p);
void PolyAddTo(Polynomial& a, const Polynomial& b);
void PolyMulBy(Polynomial& a, const Polynomial& b);
void PolyProduct(Polynomial& c, const Polynomial& a, const Polynomial& b);
Extended PolyEval(const Polynomial& p, Extended x);
void PolyReverse(Polynomial& p);
void PolySplitJw(const Polynomial& p, Polynomial& u, Polynomial& v);
void PolyMulS(Polynomial& p);
void PolyDivS(Polynomial& p);
void PolyDerivative(const Polynomial& p, Polynomial& q);
void PolyScale(Polynomial& p, Extended x);
void PolyTrim(Polynomial& p);
void PolyNormalize(Polynomial& p);
void PolyEvenPart(Polynomial& p);
bool PolyRouthTest(Polynomial& p);
// W(jw) = (P(w) + j Q(w)) / R(w) for W = N / D.
void PolyFreqParts(const Polynomial& n, const Polynomial& d, Polynomial& q, Polynomial& r,
                   Polynomial& p);

// The record as a 1-based list of reals: degree = element count, element 0 kept at 0.
using RealList = Polynomial;
void RealListAppend(RealList& list, Extended x);
void RealListSqrtPositives(RealList& p);
// Keeps the positive members only, in ascending order.
void RealListAscending(RealList& p);

}  // namespace veltan
