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

Complex Multiply(Complex a, Complex b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// Divides a[0..n] by s^2 + p s + q: the quotient into b[0..n-2], the remainder r1 s + r0.
// A negative n stands for the zero polynomial (the quotient of a polynomial of degree below 2).
template <typename Coefficients>
void DivideByQuadratic(const Coefficients& a, int n, double p, double q, std::vector<double>& b,
                       double& r1, double& r0) {
  if (n < 2) {  // n < 0: the zero polynomial
    r1 = n == 1 ? double(a[1]) : 0;
    r0 = n >= 0 ? double(a[0]) : 0;
    return;
  }
  double next = 0, after = 0;  // b[k + 1], b[k + 2]
  for (int k = n - 2; k >= 0; --k) {
    b[k] = double(a[k + 2]) - p * next - q * after;
    after = next;
    next = b[k];
  }
  r1 = double(a[1]) - p * next - q * after;
  r0 = double(a[0]) - q * next;
}

// P(x), P'(x) and P''(x). On the real axis by Horner's scheme; at x = a + jb with b != 0 by
// dividing by the real quadratic (s - x)(s - conj x) = Q three times over, P = Q B + R,
// B = Q C + T, C = Q D + U, which needs real arithmetic only: with Q(x) = 0 and Q'(x) = 2jb,
// P(x) = R(x), P'(x) = Q'(x) B(x) + r1, P''(x) = 2 B(x) + 2 Q'(x) (Q'(x) C(x) + t1).
// The sums run in double: the coefficients are 6-byte reals of 40 significant bits, and the
// evaluation is what the root finder spends its time on.
struct Evaluation {
  std::vector<double> b, c, d;
};

void Evaluate(const std::vector<Real48>& coef, int m, Complex x, Complex& p, Complex& p1,
              Complex& p2, Evaluation& work) {
  const double xr = static_cast<double>(x.real()), xi = static_cast<double>(x.imag());
  if (xi == 0) {
    double r = coef[m].ToDouble(), r1 = 0, r2 = 0;
    for (int i = m - 1; i >= 0; --i) {
      r2 = r2 * xr + r1;
      r1 = r1 * xr + r;
      r = r * xr + coef[i].ToDouble();
    }
    p = r;
    p1 = r1;
    p2 = 2 * r2;
    return;
  }
  const double qp = -2 * xr, qq = xr * xr + xi * xi;
  double r1, r0, t1, t0, u1, u0;
  DivideByQuadratic(coef, m, qp, qq, work.b, r1, r0);
  DivideByQuadratic(work.b, m - 2, qp, qq, work.c, t1, t0);
  DivideByQuadratic(work.c, m - 4, qp, qq, work.d, u1, u0);
  auto at = [xr, xi](double s1, double s0) { return Complex(s1 * xr + s0, s1 * xi); };
  const Complex dq(0, 2 * xi);  // Q'(x)
  const Complex bx = at(t1, t0), cx = at(u1, u0);
  p = at(r1, r0);
  p1 = Multiply(dq, bx) + Complex(r1);
  const Complex db = Multiply(dq, cx) + Complex(t1);  // B'(x)
  p2 = Extended(2) * (bx + Multiply(dq, db));
}

Complex Divide(Complex a, Complex b) {
  const Extended d = b.real() * b.real() + b.imag() * b.imag();
  return {(a.real() * b.real() + a.imag() * b.imag()) / d,
          (a.imag() * b.real() - a.real() * b.imag()) / d};
}

Extended Modulus(Complex z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }

// The principal square root: the argument of the polar form halved.
Complex SquareRoot(Complex z) {
  const Extended r = Modulus(z);
  const Extended re = std::sqrt((r + z.real()) / 2), im = std::sqrt((r - z.real()) / 2);
  return {re, z.imag() < 0 ? -im : im};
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
bool IterateRoot(const std::vector<Real48>& c, int m, Complex& x, Evaluation& work) {
  x = 0;
  Extended tol = Real48(kRootTolerance);
  for (int level = 0; level < kRootToleranceLevels; ++level, tol = Real48(tol * 10)) {
    for (int i = 1; i <= kRootIterations; ++i) {
      Complex p, p1, p2;
      Evaluate(c, m, x, p, p1, p2, work);
      if (p == Complex(0)) return true;
      Complex d;
      bool correction = true;
      if (p1 != Complex(0)) {
        const Complex u = Extended(2) * Divide(p, p1), v = Divide(p2, p1);
        d = -Divide(u, Extended(1) + SquareRoot(Extended(1) - Multiply(u, v)));
      } else if (p2 != Complex(0)) {
        d = SquareRoot(Extended(-2) * Divide(p, p2));
      } else {
        // Both derivatives vanish: a step away that is never taken for a root. From x = 0 the
        // step is taken from 1, so a stationary point at the origin is left.
        d = (x == Complex(0) ? Complex(1) : x) * std::sin(Extended(i));
        correction = false;
      }
      if (!std::isfinite(d.real()) || !std::isfinite(d.imag())) return false;
      x = Stored(x + d);
      if (std::fabs(x.imag()) <= tol * std::fabs(x.real())) x.imag(0);
      if (correction && Modulus(d) <= tol * Modulus(x)) return true;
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
  Evaluation work{std::vector<double>(m + 1), std::vector<double>(m + 1),
                  std::vector<double>(m + 1)};
  while (m > 0) {
    Complex x;
    if (m == 1) {
      x = -Extended(c[0]) / Extended(c[1]);
    } else if (c[0].ToExtended() == 0) {
      x = 0;
    } else if (!IterateRoot(c, m, x, work)) {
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
