// Quality estimates beyond bare stability: the error coefficients (the Taylor coefficients of
// W(s) at s = 0, times i!) and the square functional whose minimum the process of a given
// characteristic polynomial attains: with a0 = 1, D(s) D(-s) = sum (-1)^k Tk^2 s^2k.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/MethodResult.h"
#include "core/Polynomial.h"

namespace veltan {

// The largest k the error coefficients take: 33! is the last factorial a 6-byte real holds.
inline constexpr int kMaxErrorCoefficient = 33;

// C0..Ck with Ci = i! qi and N/D = sum qi s^i; an error text when D(0) = 0 or k is outside
// 0..kMaxErrorCoefficient.
struct ErrorCoefficients {
  std::string error;
  std::vector<Extended> C;
};
ErrorCoefficients ComputeErrorCoefficients(const Polynomial& n, const Polynomial& d, int k);
// The drawing-surface listing, then a wait for a key or click.
MethodResult ErrorCoefficientsMethod(const Polynomial& n, const Polynomial& d, int k);

// T1^2..Tn^2 of c0 + c1 s + ... + cn s^n, normalised to a0 = c0 / c0 = 1; an error text when
// c0 = 0.
struct SquareFunctional {
  std::string error;
  std::vector<Extended> T2;  // T2[k-1] = Tk^2
};
SquareFunctional ComputeSquareFunctional(const Polynomial& c);

// The real polynomial prod (s - xi) of roots given as (re, im) pairs; an error text when a
// complex root comes without its conjugate.
struct PolynomialFromRoots {
  std::string error;
  Polynomial p;
};
PolynomialFromRoots PolynomialWithRoots(const std::vector<Extended>& re,
                                        const std::vector<Extended>& im);

// The synthesis mode's print on the drawing surface: the coefficients, the general forms of the
// polynomial and of the functional, and the T values (orders 1..5), then a wait.
inline constexpr int kMaxPrintedOrder = 5;
MethodResult SquareFunctionalPrint(const Polynomial& c);

}  // namespace veltan
