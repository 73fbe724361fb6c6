// The criteria computed from the transfer function instead of a run.
//
// The error's transfer function We(s) = N(s) / D(s) is the one composed from the entry block to
// the frequency-characteristics block (the probe watches the error). The input is a unit step,
// so the error's image is E(s) = We(s) / s; it tends to zero only when N(0) = 0, and then
// E(s) = N1(s) / D(s) with N1(s) = N(s) / s.
//   Integral(e^2)              I0 = integral from 0 to infinity of e(t)^2 dt
//   Int(e^2+tau^2*(de/dt)^2)   I0 + tau^2 I1, I1 = integral over t > 0 of (de/dt)^2 dt, from
//                              s E(s) = N(s) / D(s) less the jump e(0+) = lim N / D; offered for
//                              a second-order astatism (N has no constant and no first-order
//                              term).
// Both integrals follow the integral-square rule below. The maximum of A(w) is the largest
// modulus |N(jw) / D(jw)| over a range of frequencies.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Polynomial.h"

namespace veltan {

// The integral from 0 to infinity of h(t)^2 for H(s) = B(s) / A(s) by the recursive
// integral-square rule (the Routh-type reduction of A and B): with A = a0 s^n + ... + an and
// B = b1 s^(n-1) + ... + bn, at each order k from n down to 1, alpha = a0 / a1, beta = b1 / a1,
// I += beta^2 / (2 alpha), and A and B are reduced to order k - 1. Nothing when A is not stable
// (some alpha not positive) or H is not strictly proper.
std::optional<Extended> IntegralSquare(const Polynomial& b, const Polynomial& a);

struct ErrorIntegral {
  // Set when the criterion cannot be had for these N and D: " Ошибка не стремится к нулю "
  // (N(0) is not 0) or "only for astatizm n >=2 " (criterion 1, N's first-order term is not 0).
  std::string error;
  Extended value = 0;  // the penalty 1e30 where the integral rule fails
};

// Criterion 0 (withDerivative false) or 1 of the error's transfer function N / D.
ErrorIntegral ErrorIntegralCriterion(const Polynomial& n, const Polynomial& d, bool withDerivative,
                                     Extended tau);

// The largest |N(jw) / D(jw)| over the frequencies; nothing when D is not stable or vanishes at
// one of them.
std::optional<Extended> MaximumAmplitude(const Polynomial& n, const Polynomial& d,
                                         const std::vector<Extended>& frequencies);

// Whether every root of D lies in the left half-plane (Hurwitz's condition by the same
// reduction).
bool HurwitzStable(const Polynomial& d);

}  // namespace veltan
