// Mikhailov's criterion: D(jw) = X(w) + j Y(w) turns through n quadrants in turn exactly when the
// non-negative real roots of X and Y interlace, beginning with the root w = 0 of Y. The roots come
// from a quadratic-factor (Bairstow) search; the hodograph D(jw) is tabulated for the graph viewer.
#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "analysis/FrequencyCharacteristics.h"
#include "analysis/MethodResult.h"
#include "core/Polynomial.h"

namespace veltan {

struct QuadraticFactorRoots {
  bool ok = true;  // false: the search gave up; `roots` holds those found before
  std::vector<std::complex<Extended>> roots;
};

// Iterations one starting pair gets, and the starting pairs tried for each factor, before the
// search gives up.
inline constexpr int kFactorIterations = 60;
inline constexpr int kFactorStarts = 16;

// The roots of a[0] x^n + a[1] x^(n-1) + ... + a[n] (leading coefficient first) by quadratic
// factors x^2 + p x + q, starting from p = 4, q = 8; zero leading coefficients are dropped and
// exact zero roots divided out first.
QuadraticFactorRoots FindRootsByQuadraticFactors(std::vector<Extended> a);

struct MikhailovResult {
  bool stable = false;
  // The non-negative real roots of X and Y, ascending.
  std::vector<Extended> x, y;
};

// X(w) = c0 - c2 w^2 + c4 w^4 - ..., Y(w) = c1 w - c3 w^3 + ... as polynomials in w.
void MikhailovParts(const Polynomial& d, Polynomial& x, Polynomial& y);
MikhailovResult MikhailovCriterion(const Polynomial& d);
// The memo lines and the verdict; no plot.
MethodResult MikhailovMethod(const Polynomial& d);
// The hodograph (X along the horizontal axis, Y along the vertical) over a range.
MethodResult MikhailovHodograph(const Polynomial& d, const FrequencyRange& range);

}  // namespace veltan
