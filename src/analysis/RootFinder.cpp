#include "analysis/RootFinder.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <optional>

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

namespace {

// Largest real part first; equal real parts keep their order (a pair stays + then -).
RootList SortedByRealPart(RootList roots) {
  std::vector<int> order(roots.re.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return roots.re[a] > roots.re[b]; });
  RootList sorted = roots;
  sorted.re.clear();
  sorted.im.clear();
  for (int i : order) {
    sorted.re.push_back(roots.re[i]);
    sorted.im.push_back(roots.im[i]);
  }
  return sorted;
}

// The coefficients c0..cm with the zero leading ones dropped.
std::vector<Extended> TrimmedCoefficients(const Polynomial& p) {
  std::vector<Extended> c;
  for (const Real48& v : p.coef) c.push_back(v);
  while (c.size() > 1 && c.back() == 0) c.pop_back();
  return c;
}

// P(x) and P'(x) at a complex point with 113-bit sums (GCC's __float128): the roots of an
// ill-conditioned polynomial are only as good as the value of P near them, and sums in the
// extended type lose the last digits a root of Wilkinson's kind depends on.
using Quad = __float128;
struct QuadComplex {
  Quad re = 0, im = 0;
};

QuadComplex operator*(QuadComplex a, QuadComplex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

void EvaluateQuad(const std::vector<Extended>& c, Complex x, QuadComplex& p, QuadComplex& d) {
  const QuadComplex at{x.real(), x.imag()};
  p = {c.back(), 0};
  d = {};
  for (int i = static_cast<int>(c.size()) - 2; i >= 0; --i) {
    d = d * at;
    d.re += p.re;
    d.im += p.im;
    p = p * at;
    p.re += c[i];
  }
}

// The Newton correction P(x) / P'(x); nothing when P'(x) = 0.
std::optional<Complex> NewtonCorrection(const std::vector<Extended>& c, Complex x, bool& exact) {
  QuadComplex p, d;
  EvaluateQuad(c, x, p, d);
  exact = p.re == 0 && p.im == 0;
  const Quad norm = d.re * d.re + d.im * d.im;
  if (exact || norm == 0) return exact ? std::optional<Complex>(Complex(0)) : std::nullopt;
  return Complex(static_cast<Extended>((p.re * d.re + p.im * d.im) / norm),
                 static_cast<Extended>((p.im * d.re - p.re * d.im) / norm));
}

// Newton's method on the given coefficients from each eigenvalue (a pair through its upper
// member), a step taken only while the root stays within a third of the distance to its nearest
// neighbour: refines simple roots to the accuracy of the coefficients and never moves one root
// onto another.
void Polish(const std::vector<Extended>& c, RootList& roots) {
  const int k = roots.Count();
  for (int t = 0; t < k; ++t) {
    if (roots.im[t] < 0) continue;
    const Complex start(roots.re[t], roots.im[t]);
    Extended gap = std::numeric_limits<Extended>::infinity();
    for (int u = 0; u < k; ++u)
      if (u != t) gap = std::min(gap, std::abs(start - Complex(roots.re[u], roots.im[u])));
    if (roots.im[t] > 0) gap = std::min(gap, 2 * roots.im[t]);
    Complex x = start;
    for (int i = 0; i < 8; ++i) {
      bool exact = false;
      const auto dx = NewtonCorrection(c, x, exact);
      if (exact || !dx) break;
      const Complex next = x - *dx;
      if (!(std::abs(next - start) < gap / 3)) break;
      const bool settled = std::abs(*dx) <= 1e-21L * std::abs(next);
      x = next;
      if (settled) break;
    }
    roots.re[t] = x.real();
    roots.im[t] = roots.im[t] == 0 ? 0 : x.imag();
    // The conjugate follows: pairs are listed + then -.
    if (roots.im[t] != 0 && t + 1 < k && roots.im[t + 1] < 0) {
      roots.re[t + 1] = x.real();
      roots.im[t + 1] = -x.imag();
    }
  }
}

using Matrix = Eigen::Matrix<Extended, Eigen::Dynamic, Eigen::Dynamic>;

// Balancing by powers of two: a similarity that makes each row and its column of about equal
// size, so that the eigenvalues of a companion matrix with coefficients of very different sizes
// come out as accurately as the coefficients allow.
void Balance(Matrix& a) {
  const int n = static_cast<int>(a.rows());
  for (bool converged = false; !converged;) {
    converged = true;
    for (int i = 0; i < n; ++i) {
      Extended column = 0, row = 0;
      for (int j = 0; j < n; ++j)
        if (j != i) {
          column += std::fabs(a(j, i));
          row += std::fabs(a(i, j));
        }
      if (column == 0 || row == 0) continue;
      const Extended sum = column + row;
      Extended f = 1, g = row / 2;
      while (column < g) {
        f *= 2;
        column *= 4;
      }
      g = row * 2;
      while (column >= g) {
        f /= 2;
        column /= 4;
      }
      if ((column + row) / f < 0.95L * sum) {
        converged = false;
        a.row(i) /= f;
        a.col(i) *= f;
      }
    }
  }
}

}  // namespace

RootList IteratedRoots(const Polynomial& input) {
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
  return SortedByRealPart(std::move(roots));
}

RootList EigenvalueRoots(const Polynomial& input) {
  RootList roots;
  roots.byEigenvalues = true;
  if (!input.Present()) return roots;
  const std::vector<Extended> c = TrimmedCoefficients(input);
  const int m = static_cast<int>(c.size()) - 1;
  roots.degree = m;
  int zeros = 0;  // s^zeros divides the polynomial: exact roots at 0
  while (zeros < m && c[zeros] == 0) ++zeros;
  roots.re.assign(zeros, 0);
  roots.im.assign(zeros, 0);
  const int k = m - zeros;
  if (k == 1) {
    roots.re.push_back(-c[zeros] / c[m]);
    roots.im.push_back(0);
  } else if (k >= 2) {
    // The companion matrix of the monic polynomial s^k + a(k-1) s^(k-1) + ... + a0.
    Matrix a = Matrix::Zero(k, k);
    for (int j = 0; j < k; ++j) a(0, j) = -c[m - 1 - j] / c[m];
    for (int i = 1; i < k; ++i) a(i, i - 1) = 1;
    Balance(a);
    Eigen::EigenSolver<Matrix> solver(a, false);
    if (solver.info() != Eigen::Success) return SortedByRealPart(std::move(roots));
    // A real matrix gives its complex eigenvalues as exact conjugate pairs.
    for (int i = 0; i < k; ++i) {
      const std::complex<Extended> x = solver.eigenvalues()[i];
      if (x.imag() == 0) {
        roots.re.push_back(x.real());
        roots.im.push_back(0);
      } else if (x.imag() > 0) {
        roots.re.insert(roots.re.end(), {x.real(), x.real()});
        roots.im.insert(roots.im.end(), {x.imag(), -x.imag()});
      }
    }
    Polish(c, roots);
  }
  return SortedByRealPart(std::move(roots));
}

bool RootsCheck(const Polynomial& input, const RootList& roots) {
  if (!input.Present()) return roots.Count() == 0;
  const std::vector<Extended> c = TrimmedCoefficients(input);
  const int m = static_cast<int>(c.size()) - 1;
  if (roots.Count() != m || static_cast<int>(roots.im.size()) != m) return false;
  if (m == 0) return true;
  // Each root: P(x) = 0, or a Newton correction P(x)/P'(x) within the tolerance of |x|.
  for (int t = 0; t < m; ++t) {
    const Complex x(roots.re[t], roots.im[t]);
    if (!std::isfinite(x.real()) || !std::isfinite(x.imag())) return false;
    bool exact = false;
    const auto dx = NewtonCorrection(c, x, exact);
    if (exact) continue;
    if (!dx || !(std::abs(*dx) <= kRootCheckTolerance * std::abs(x))) return false;
  }
  // The monic product of (s - x) against c / cm, each coefficient measured against the same
  // coefficient of the product of (s + |x|), the largest it could be for roots of these sizes.
  std::vector<Complex> rebuilt{Complex(1)};
  std::vector<Extended> scale{1};
  for (int t = 0; t < m; ++t) {
    const Complex x(roots.re[t], roots.im[t]);
    const Extended r = std::abs(x);
    rebuilt.push_back(0);
    scale.push_back(0);
    for (size_t i = rebuilt.size() - 1; i > 0; --i) {
      rebuilt[i] = rebuilt[i - 1] - x * rebuilt[i];
      scale[i] = scale[i - 1] + r * scale[i];
    }
    rebuilt[0] = -x * rebuilt[0];
    scale[0] = r * scale[0];
  }
  for (int i = 0; i <= m; ++i) {  // rebuilt[i] is the coefficient of s^i
    const Complex error = rebuilt[i] - c[i] / c[m];
    if (!(std::abs(error) <= kRootCheckTolerance * scale[i])) return false;
  }
  return true;
}

RootList FindRoots(const Polynomial& input) {
  RootList roots;
  try {
    roots = IteratedRoots(input);
  } catch (const std::exception&) {  // an iterate beyond the 6-byte range
    roots = {};
    roots.degree = input.Present() ? static_cast<int>(TrimmedCoefficients(input).size()) - 1 : 0;
  }
  if (roots.degree == 0 || RootsCheck(input, roots)) return roots;
  RootList eigenvalues = EigenvalueRoots(input);
  return eigenvalues.Complete() || eigenvalues.Count() >= roots.Count() ? eigenvalues : roots;
}

std::string ShortScientific1(Extended value) {
  if (value == 0) value = 0;  // no "-0.0"
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%c%.1E", value < 0 ? '-' : ' ',
                static_cast<double>(std::fabs(value)));
  return buffer;
}

}  // namespace veltan
