// Algebraic stability criteria of the characteristic polynomial D(s): Routh's table and
// Hurwitz's determinants, with the Methods window's texts of each.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/MethodResult.h"
#include "core/Polynomial.h"

namespace veltan {

// The criteria hold the coefficients in fixed tables: degrees above this are refused.
inline constexpr int kMaxCriteriaDegree = 30;

// D(s) with its zero leading coefficients dropped; an error text when it cannot be judged
// (zero polynomial, degree above kMaxCriteriaDegree).
std::optional<std::string> CriteriaInputError(const Polynomial& d);
Polynomial TrimmedDenominator(const Polynomial& d);

struct RouthResult {
  std::vector<Extended> firstColumn;  // rows 1..n+1; rows not reached stay 0
  bool determinable = true;           // false: a first-column element within 1e-7 of zero
  int rightRoots = 0;                 // sign changes of the first column (0 when not determinable)
};

// Routh's table of a0 s^n + ... + an with a0 = cn, taken from D's coefficients c0..cn.
RouthResult RouthTable(const Polynomial& d);
// The number of right roots by Routh's table, or -1 when it cannot be determined.
int RouthRightRoots(const Polynomial& d);
MethodResult RouthMethod(const Polynomial& d);

// A Hurwitz minor Δk = scaled · 10^log10Size: the minors of a polynomial of degree 30 reach
// far beyond the 6-byte range (and beyond the extended one), so the size is kept apart.
struct HurwitzMinorValue {
  Extended scaled = 0;  // 0 for a minor that vanishes
  Extended log10Size = 0;
  // The value; infinite where it is beyond the extended range.
  Extended Value() const;
  // "   1.00000" (10 characters, 5 decimals) within the 6-byte range, "4.12345E+46" beyond.
  std::string Text() const;
};

// The minors Δ1..Δn and the verdict from their signs: stable when all are positive, on the
// border when one vanishes and none is negative, unstable when one is negative. The signs are
// read on the polynomial scaled to roots of size 1, where a minor vanishes when it is within the
// rounding of the arithmetic.
struct HurwitzResult {
  std::vector<HurwitzMinorValue> minors;
  enum Verdict { Stable, Border, Unstable } verdict = Stable;
};

HurwitzResult HurwitzDeterminants(const Polynomial& d);
MethodResult HurwitzMethod(const Polynomial& d);

}  // namespace veltan
