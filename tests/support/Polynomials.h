// Polynomials in tests: built from their coefficients, and read back as plain numbers.
#pragma once

#include <initializer_list>
#include <vector>

#include "core/Polynomial.h"

namespace veltan {

// c0 + c1 s + ...
inline Polynomial P(std::initializer_list<Extended> c) { return Polynomial::FromCoefficients(c); }

// The stored coefficients in ascending powers (none for an absent entry).
inline std::vector<double> Coefficients(const Polynomial& p) {
  std::vector<double> out;
  for (const Real48& c : p.coef) out.push_back(c.ToDouble());
  return out;
}

}  // namespace veltan
