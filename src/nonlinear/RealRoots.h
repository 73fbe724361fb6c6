// The real roots of a real polynomial, by recursion on its derivative: the derivative's real roots
// split the axis into intervals on which the polynomial is monotonic, so each interval whose ends
// differ in sign holds exactly one root, bracketed by bisection and polished by Newton's method.
// The outermost intervals are closed by Cauchy's bound on the roots' magnitude.
#pragma once

#include <vector>

#include "core/Polynomial.h"

namespace veltan {

// The real roots of c[0] + c[1] x + ... + c[n] x^n in ascending order, each once. A polynomial
// whose leading coefficients are 0 is taken at its true degree; a constant has no roots.
std::vector<Extended> RealRoots(std::vector<Extended> c);
std::vector<Extended> RealRoots(const Polynomial& p);

// The square roots of the positive members, in the order given (the frequencies w of roots in
// w^2).
std::vector<Extended> SqrtPositives(const std::vector<Extended>& values);

// An odd or even polynomial in w reduced to what its roots in w > 0 depend on: divided by w while
// its constant term is 0, then taken as a polynomial in w^2 (its even part). Empty when the
// polynomial is identically 0 (every w is a root: there are no particular frequencies).
std::vector<Extended> PolynomialInSquares(const Polynomial& p);
std::vector<Extended> PolynomialInSquares(std::vector<Extended> c);

// Horner's scheme in extended precision.
Extended Evaluate(const std::vector<Extended>& c, Extended x);
Extended Evaluate(const Polynomial& p, Extended x);

}  // namespace veltan
