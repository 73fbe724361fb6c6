// The roots of a real polynomial: one root at a time by a third-order correction from the value
// and the first two derivatives, each root divided out of the polynomial before the next; a
// complex root brings its conjugate. Roots are listed by real part, largest first.
//
// Every root set is checked against the polynomial it came from: each root must be a root to
// within a tenth of a part per billion (its Newton correction on the given coefficients), and the
// polynomial rebuilt from the roots must give back the coefficients. A set that fails, or an
// iteration that does not settle, is replaced by the eigenvalues of the balanced companion
// matrix, computed in extended precision.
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
  // The roots are the eigenvalues of the companion matrix: the iteration's were not trusted.
  bool byEigenvalues = false;
};

// The memo line that says the roots were taken as eigenvalues.
inline constexpr const char* kRootsByEigenvalues =
    "The iteration did not give trustworthy roots: they are the eigenvalues of the companion "
    "matrix";

// Iterations per tolerance level, the first tolerance and the number of levels (each ten times
// the one before).
inline constexpr int kRootIterations = 30;
inline constexpr Extended kRootTolerance = 1e-5L;
inline constexpr int kRootToleranceLevels = 6;

// The roots, checked, with the eigenvalues in place of a set that fails the check.
RootList FindRoots(const Polynomial& p);
// The iteration alone, unchecked.
RootList IteratedRoots(const Polynomial& p);
// The eigenvalues of the balanced companion matrix (zero roots split off exactly).
RootList EigenvalueRoots(const Polynomial& p);
// Whether `roots` are all the roots of `p`: each root's Newton correction is within
// kRootCheckTolerance of its modulus, and the monic polynomial rebuilt from them matches p's
// coefficients within kRootCheckTolerance of the scale the roots' moduli give each coefficient.
inline constexpr Extended kRootCheckTolerance = 1e-10L;
bool RootsCheck(const Polynomial& p, const RootList& roots);

// A number in the short scientific form of the roots listing: sign or blank, one decimal,
// exponent (" 2.0E+00", "-1.5E-03").
std::string ShortScientific1(Extended value);

}  // namespace veltan
