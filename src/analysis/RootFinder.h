// The roots of a real polynomial: one root at a time by a third-order correction from the value
// and the first two derivatives, each root divided out of the polynomial before the next; a
// complex root brings its conjugate. Roots are listed by real part, largest first.
#pragma once

#include <string>
#include <vector>

#include "core/Polynomial.h"

namespace veltan {

struct RootList {
  // Root t is re[t] + j im[t]; a complex pair is stored as (a, |b|) then (a, -|b|).
  std::vector<Extended> re, im;
  // The degree of the polynomial once its zero leading coefficients are dropped.
  int degree = 0;
  int Count() const { return static_cast<int>(re.size()); }
  // Every root was found (an iteration that fails keeps the roots found before it).
  bool Complete() const { return Count() == degree; }
};

// Iterations per tolerance level, the first tolerance and the number of levels (each ten times
// the one before).
inline constexpr int kRootIterations = 30;
inline constexpr Extended kRootTolerance = 1e-5L;
inline constexpr int kRootToleranceLevels = 6;

RootList FindRoots(const Polynomial& p);

// A number in the short scientific form of the roots listing: sign or blank, one decimal,
// exponent (" 2.0E+00", "-1.5E-03").
std::string ShortScientific1(Extended value);

}  // namespace veltan
