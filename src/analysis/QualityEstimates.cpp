/*
 * Quality estimates from the coefficients of N(s) and D(s). The error coefficients come from
 * dividing N by D as power series about s = 0. The square functional's T_k^2 come from the
 * normalised coefficients of a characteristic polynomial, and PolynomialWithRoots builds such a
 * polynomial from roots paired with their conjugates. The two Method and Print functions turn
 * these numbers into surface texts with fixed pixel positions.
 */
#include "analysis/QualityEstimates.h"

#include <cmath>
#include <cstdio>


namespace veltan {

namespace {

// A missing polynomial or an index past the degree reads as 0, which lets the recurrences below
// run past either polynomial's degree.
Extended CoefficientOrZero(const Polynomial& p, int i) {
  return p.Present() && i <= p.degree ? Extended(p.coef[i]) : Extended(0);
}

// Passes the value as a double, to suit printf formats; output longer than 95 characters is cut.
std::string Format(const char* format, Extended value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
  return buffer;
}

}  // namespace

ErrorCoefficients ComputeErrorCoefficients(const Polynomial& n, const Polynomial& d, int k) {
  ErrorCoefficients out;
  if (k < 0 || k > kMaxErrorCoefficient) {
    out.error = "k must lie between 0 and " + std::to_string(kMaxErrorCoefficient);
    return out;
  }
  const Extended d0 = CoefficientOrZero(d, 0);
  if (d0 == 0) {
    out.error = "D(0) = 0: W(s) has no Taylor series at s = 0, so there are no error coefficients";
    return out;
  }
  // q holds the Taylor coefficients of N/D: q_i = (n_i - sum d_j q_(i-j)) / d0, and C_i = i! q_i,
  // each rounded to a Real48. For N = 1 and D = 1 + s, q is 1, -1, 1 and C is 1, -1, 2.
  std::vector<Real48> q;
  Extended factorial = 1;
  for (int i = 0; i <= k; ++i) {
    Extended sum = CoefficientOrZero(n, i);
    for (int j = 1; j <= i; ++j) sum -= CoefficientOrZero(d, j) * Extended(q[i - j]);
    q.push_back(Real48(sum / d0));
    if (i > 0) factorial *= i;
    out.C.push_back(Real48(factorial * Extended(q[i])));
  }
  return out;
}

MethodResult ErrorCoefficientsMethod(const Polynomial& n, const Polynomial& d, int k) {
  MethodResult out;
  const ErrorCoefficients coefficients = ComputeErrorCoefficients(n, d, k);
  if (!coefficients.error.empty()) {
    out.error = coefficients.error;
    return out;
  }
  out.clearSurface = true;
  // The header sits at rows 35 and 45, and the coefficients follow 10 px apart from row 70.
  out.surface = {{80, 35, "      Error coefficients :     "},
                 {80, 45, "-------------------------------"}};
  for (size_t i = 0; i < coefficients.C.size(); ++i)
    out.surface.push_back({130, 70 + 10 * static_cast<int>(i),
                           "C[" + std::to_string(i) + "] = " + Format("%8.4f", coefficients.C[i])});
  out.waitOnSurface = true;
  return out;
}

SquareFunctional ComputeSquareFunctional(const Polynomial& c) {
  SquareFunctional out;
  const Extended c0 = CoefficientOrZero(c, 0);
  if (c0 == 0) {
    out.error = "C0 = 0: the polynomial cannot be normalised to a0 = 1";
    return out;
  }
  const int n = c.Present() ? c.degree : 0;
  // a_i = c_i / c0, so a_0 = 1, and indices outside 0..n read as 0.
  auto a = [&](int i) { return i >= 0 && i <= n ? CoefficientOrZero(c, i) / c0 : Extended(0); };
  // T_k^2 = a_k^2 plus the sum over m = 1..k of 2(-1)^m a_(k-m) a_(k+m). For 1 + 3s + 2s^2: T1^2 =
  // 9 - 2*1*2 = 5 and T2^2 = 4.
  for (int k = 1; k <= n; ++k) {
    Extended t = a(k) * a(k);
    for (int m = 1; m <= k; ++m) t += (m % 2 ? -2 : 2) * a(k - m) * a(k + m);
    out.T2.push_back(Real48(t));
  }
  return out;
}

PolynomialFromRoots PolynomialWithRoots(const std::vector<Extended>& re,
                                        const std::vector<Extended>& im) {
  PolynomialFromRoots out;
  out.p = Polynomial::Constant(1);
  // im must have at least as many entries as re, since it is indexed alongside it. used stops one
  // conjugate from being paired twice.
  std::vector<bool> used(re.size(), false);
  for (size_t i = 0; i < re.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    if (im[i] == 0) {
      PolyMulBy(out.p, Polynomial::FromCoefficients({-re[i], 1}));
      continue;
    }
    size_t j = i + 1;
    while (j < re.size() && (used[j] || re[j] != re[i] || im[j] != -im[i])) ++j;
    if (j == re.size()) {
      out.error = "The complex root " + Format("%g", re[i]) + (im[i] < 0 ? " - j" : " + j") +
                  Format("%g", std::fabs(im[i])) + " needs its conjugate among the roots";
      return out;
    }
    used[j] = true;
    // A pair a ± jb contributes s^2 - 2a s + (a^2 + b^2); for -1 ± j2 that is 5 + 2s + s^2.
    PolyMulBy(out.p, Polynomial::FromCoefficients({re[i] * re[i] + im[i] * im[i], -2 * re[i], 1}));
  }
  return out;
}

MethodResult SquareFunctionalPrint(const Polynomial& input) {
  MethodResult out;
  // An absent polynomial becomes the constant 0, so it fails the order check below.
  Polynomial c = input.Present() ? input : Polynomial::Constant(0);
  PolyTrim(c);
  if (c.degree < 1 || c.degree > kMaxPrintedOrder) {
    out.error =
        "The order of the polynomial must lie between 1 and " + std::to_string(kMaxPrintedOrder);
    return out;
  }
  const SquareFunctional functional = ComputeSquareFunctional(c);
  if (!functional.error.empty()) {
    out.error = functional.error;
    return out;
  }
  out.clearSurface = true;
  for (int i = 0; i <= c.degree; ++i)
    out.surface.push_back(
        {12, 65 + 10 * i, "C" + std::to_string(i) + " =" + Format("%12.4E", PolyCoef(c, i))});
  // The general forms, with exponents on the line above and indices on the line below.
  const int x = 300;
  out.surface.push_back({x, 65, "Common polinom representation:"});
  out.surface.push_back({x, 80, "     n          n-1"});
  out.surface.push_back({x, 90, "c   s    + c      s      + .. + c  s + c"});
  out.surface.push_back({x, 100, " n          n-1                  1     0"});
  out.surface.push_back({x, 125, "Common Minimized Integral representation:"});
  out.surface.push_back({x, 140, "      2    2  .2    2  ..2          2   (n-1)2"});
  out.surface.push_back(
      {x, 150, "  [ x  + T  x    +  T  x    +  ...  +  T   x         ] dt = min"});
  out.surface.push_back({x, 160, "          1          2                 n-1"});
  const int b = c.degree;
  // The T lines run from the highest k down, 20 px apart from row 210. The "2" goes 10 px above,
  // just past the name, at 8 px per character: T3 on a cubic lands at (28, 200).
  for (int k = b; k >= 1; --k) {
    const int y = 210 + 20 * (b - k);
    const std::string name = "T" + std::to_string(k);
    out.surface.push_back({12, y, name + " =" + Format("%12.4E", functional.T2[k - 1])});
    out.surface.push_back({12 + 8 * static_cast<int>(name.size()), y - 10, "2"});
  }
  out.waitOnSurface = true;
  return out;
}

}  // namespace veltan
