#include "analysis/RootFinder.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace veltan {

namespace {

using Complex = std::complex<Extended>;

// The iterate is kept as a pair of 6-byte reals.
Complex Stored(Complex x) { return {Real48(x.real()).ToExtended(), Real48(x.imag()).ToExtended()}; }

// P(x), P'(x) and P''(x) in one pass of Horner's scheme over c[0..m].
void Evaluate(const std::vector<Real48>& c, int m, Complex x, Complex& p, Complex& p1,
              Complex& p2) {
  p = Extended(c[m]);
  p1 = 0;
  p2 = 0;
  for (int i = m - 1; i >= 0; --i) {
    p2 = p2 * x + p1;
    p1 = p1 * x + p;
    p = p * x + Extended(c[i]);
  }
  p2 *= 2;
}

// Divides c[0..m] by (s - a): the quotient replaces c[0..m-1].
void DivideLinear(std::vector<Real48>& c, int m, Extended a) {
  Extended carry = c[m];
  for (int i = m - 1; i >= 0; --i) {
    const Extended next = Extended(c[i]) + a * carry;
    c[i] = Real48(carry);
    carry = next;
  }
}

// Divides c[0..m] by (s^2 + p s + q): the quotient replaces c[0..m-2].
void DivideQuadratic(std::vector<Real48>& c, int m, Extended p, Extended q) {
  std::vector<Extended> b(m + 1, 0);
  b[m] = c[m];
  b[m - 1] = Extended(c[m - 1]) - p * b[m];
  for (int i = m - 2; i >= 2; --i) b[i] = Extended(c[i]) - p * b[i + 1] - q * b[i + 2];
  for (int i = 0; i + 2 <= m; ++i) c[i] = Real48(b[i + 2]);
}

// One root of c[0..m] (m >= 2, c[0] != 0, c[m] != 0); false when every level fails.
bool IterateRoot(const std::vector<Real48>& c, int m, Complex& x) {
  x = 0;
  Extended tol = Real48(kRootTolerance);
  for (int level = 0; level < kRootToleranceLevels; ++level, tol = Real48(tol * 10)) {
    for (int i = 1; i <= kRootIterations; ++i) {
      Complex p, p1, p2;
      Evaluate(c, m, x, p, p1, p2);
      if (p == Complex(0)) return true;
      Complex d;
      bool correction = true;
      if (p1 != Complex(0)) {
        const Complex u = Extended(2) * p / p1, v = p2 / p1;
        d = -u / (Extended(1) + std::sqrt(Extended(1) - u * v));
      } else if (p2 != Complex(0)) {
        d = std::sqrt(Extended(-2) * p / p2);
      } else {
        // Both derivatives vanish: a step away that is never taken for a root. From x = 0 the
        // step is taken from 1, so a stationary point at the origin is left.
        d = (x == Complex(0) ? Complex(1) : x) * std::sin(Extended(i));
        correction = false;
      }
      if (!std::isfinite(d.real()) || !std::isfinite(d.imag())) return false;
      x = Stored(x + d);
      if (std::fabs(x.imag()) <= tol * std::fabs(x.real())) x.imag(0);
      if (correction && std::abs(d) <= tol * std::abs(x)) return true;
    }
  }
  return false;
}

}  // namespace

RootList FindRoots(const Polynomial& input) {
  RootList roots;
  if (!input.Present()) return roots;
  std::vector<Real48> c = input.coef;
  int m = input.degree;
  while (m > 0 && c[m].ToExtended() == 0) --m;
  roots.degree = m;
  while (m > 0) {
    Complex x;
    if (m == 1) {
      x = -Extended(c[0]) / Extended(c[1]);
    } else if (c[0].ToExtended() == 0) {
      x = 0;
    } else if (!IterateRoot(c, m, x)) {
      break;
    }
    if (x.imag() == 0) {
      DivideLinear(c, m, x.real());
      m -= 1;
      roots.re.push_back(x.real());
      roots.im.push_back(0);
    } else {
      const Extended a = x.real(), b = std::fabs(x.imag());
      DivideQuadratic(c, m, -2 * a, a * a + b * b);
      m -= 2;
      roots.re.insert(roots.re.end(), {a, a});
      roots.im.insert(roots.im.end(), {b, -b});
    }
    while (m > 0 && c[m].ToExtended() == 0) --m;  // a quotient that lost its leading term
  }
  // Largest real part first; equal real parts keep their order (a pair stays + then -).
  std::vector<int> order(roots.re.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return roots.re[a] > roots.re[b]; });
  RootList sorted;
  sorted.degree = roots.degree;
  for (int i : order) {
    sorted.re.push_back(roots.re[i]);
    sorted.im.push_back(roots.im[i]);
  }
  return sorted;
}

std::string ShortScientific1(Extended value) {
  if (value == 0) value = 0;  // no "-0.0"
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%c%.1E", value < 0 ? '-' : ' ',
                static_cast<double>(std::fabs(value)));
  return buffer;
}

}  // namespace veltan
