#include "analysis/Mikhailov.h"

#include <algorithm>
#include <cmath>

#include "analysis/StabilityCriteria.h"

namespace veltan {

namespace {

using Complex = std::complex<Extended>;

void PushQuadraticRoots(Extended p, Extended q, std::vector<Complex>& roots) {
  // x^2 + p x + q = 0
  const Extended d = p * p / 4 - q;
  if (d >= 0) {
    roots.emplace_back(-p / 2 + std::sqrt(d), 0);
    roots.emplace_back(-p / 2 - std::sqrt(d), 0);
  } else {
    roots.emplace_back(-p / 2, std::sqrt(-d));
    roots.emplace_back(-p / 2, -std::sqrt(-d));
  }
}

// One quadratic factor x^2 - r x - s of e[0] + e[1] x + ... + e[n] x^n (n >= 3, e[n] = 1) by
// Bairstow's iteration; the quotient replaces e. False when no starting pair converges.
bool SplitQuadraticFactor(std::vector<Extended>& e, Extended& r, Extended& s) {
  const int n = static_cast<int>(e.size()) - 1;
  // Starting pairs: x^2 + 4x + 8 first, then pairs of roots on circles around the roots' mean
  // modulus at angles that never repeat.
  const Extended radius = std::pow(std::fabs(e[0]) > 0 ? std::fabs(e[0]) : 1, Extended(1) / n);
  std::vector<Extended> b(n + 1), c(n + 1);
  for (int start = 0; start < kFactorStarts; ++start) {
    if (start == 0) {
      r = -4;
      s = -8;
    } else {
      const Extended rho = radius * (1 + Extended(0.1) * start), angle = Extended(2.4) * start;
      r = 2 * rho * std::cos(angle);
      s = -rho * rho;
    }
    for (int iteration = 0; iteration < kFactorIterations; ++iteration) {
      b[n] = e[n];
      b[n - 1] = e[n - 1] + r * b[n];
      for (int i = n - 2; i >= 0; --i) b[i] = e[i] + r * b[i + 1] + s * b[i + 2];
      c[n] = b[n];
      c[n - 1] = b[n - 1] + r * c[n];
      for (int i = n - 2; i >= 1; --i) c[i] = b[i] + r * c[i + 1] + s * c[i + 2];
      const Extended det = c[2] * c[2] - c[3] * c[1];
      if (det == 0 || !std::isfinite(det)) break;
      const Extended dr = (-b[1] * c[2] + b[0] * c[3]) / det;
      const Extended ds = (-b[0] * c[2] + b[1] * c[1]) / det;
      r += dr;
      s += ds;
      if (!std::isfinite(r) || !std::isfinite(s)) break;
      if (std::hypot(dr, ds) <= Extended(1e-13) * (1 + std::fabs(r) + std::fabs(s))) {
        // The quotient with the converged factor.
        b[n] = e[n];
        b[n - 1] = e[n - 1] + r * b[n];
        for (int i = n - 2; i >= 2; --i) b[i] = e[i] + r * b[i + 1] + s * b[i + 2];
        e.assign(b.begin() + 2, b.end());
        return true;
      }
    }
  }
  return false;
}

// The real roots >= 0, ascending.
std::vector<Extended> NonNegativeReal(const std::vector<Complex>& roots) {
  std::vector<Extended> out;
  for (const Complex& z : roots)
    if (z.imag() == 0 && z.real() >= 0) out.push_back(z.real());
  std::sort(out.begin(), out.end());
  return out;
}

// Roots this close are one root found twice: X and Y vanish together where D has a root on the
// imaginary axis.
constexpr Extended kSameRoot = 1e-9L;

// y1 < x1 < y2 < x2 < ..., every comparison strict.
bool Interlaced(const std::vector<Extended>& x, const std::vector<Extended>& y) {
  const long extra = static_cast<long>(y.size()) - static_cast<long>(x.size());
  if (extra != 0 && extra != 1) return false;
  std::vector<Extended> chain;
  for (size_t i = 0; i < y.size(); ++i) {
    chain.push_back(y[i]);
    if (i < x.size()) chain.push_back(x[i]);
  }
  for (size_t i = 1; i < chain.size(); ++i)
    if (!(chain[i] - chain[i - 1] > kSameRoot * std::max<Extended>(1, std::fabs(chain[i]))))
      return false;
  return true;
}

std::vector<Extended> Descending(const Polynomial& p) {
  std::vector<Extended> a;
  for (int i = p.degree; i >= 0; --i) a.push_back(PolyCoef(p, i));
  return a;
}

}  // namespace

QuadraticFactorRoots FindRootsByQuadraticFactors(std::vector<Extended> a) {
  QuadraticFactorRoots result;
  while (!a.empty() && a.front() == 0) a.erase(a.begin());
  if (a.empty()) {  // the zero polynomial: every number is a root
    result.ok = false;
    return result;
  }
  while (a.size() > 1 && a.back() == 0) {
    result.roots.emplace_back(0, 0);
    a.pop_back();
  }
  // Ascending and monic.
  std::vector<Extended> e(a.rbegin(), a.rend());
  for (Extended& c : e) c /= a.front();
  while (e.size() > 3) {
    Extended r, s;
    if (!SplitQuadraticFactor(e, r, s)) {
      result.ok = false;
      return result;
    }
    PushQuadraticRoots(-r, -s, result.roots);
  }
  if (e.size() == 3) PushQuadraticRoots(e[1], e[0], result.roots);
  if (e.size() == 2) result.roots.emplace_back(-e[0], 0);
  return result;
}

void MikhailovParts(const Polynomial& d, Polynomial& x, Polynomial& y) { PolySplitJw(d, x, y); }

MikhailovResult MikhailovCriterion(const Polynomial& input) {
  MikhailovResult result;
  const Polynomial d = TrimmedDenominator(input);
  const int n = d.degree;
  if (n == 0) {
    result.stable = PolyCoef(d, 0) != 0;
    return result;
  }
  Polynomial x, y;
  MikhailovParts(d, x, y);
  const QuadraticFactorRoots rootsX = FindRootsByQuadraticFactors(Descending(x));
  const QuadraticFactorRoots rootsY = FindRootsByQuadraticFactors(Descending(y));
  result.x = NonNegativeReal(rootsX.roots);
  result.y = NonNegativeReal(rootsY.roots);
  if (!rootsX.ok || !rootsY.ok) return result;
  for (const auto* roots : {&rootsX.roots, &rootsY.roots})
    for (const Complex& z : *roots)
      if (z.imag() != 0 && z.real() >= -kSameRoot * std::abs(z)) return result;
  // The hodograph leaves the real axis turning counterclockwise (X(0) Y'(0) > 0) and crosses the
  // axes n times in all.
  if (!(PolyCoef(d, 0) * PolyCoef(d, 1) > 0)) return result;
  if (static_cast<int>(result.x.size() + result.y.size()) != n) return result;
  result.stable = Interlaced(result.x, result.y);
  return result;
}

MethodResult MikhailovMethod(const Polynomial& d) {
  MethodResult out;
  if (const auto error = CriteriaInputError(d)) {
    out.error = *error;
    return out;
  }
  out.clearMemo = true;
  out.verdict = MikhailovCriterion(d).stable ? " Sistem is stable" : " Sistem is unstable";
  out.memo = {"By Mikhailov:", out.verdict};
  return out;
}

MethodResult MikhailovHodograph(const Polynomial& d, const FrequencyRange& range) {
  MethodResult out;
  if (const auto error = FrequencyRangeError(range)) {
    out.error = *error;
    return out;
  }
  Polynomial x, y;
  MikhailovParts(TrimmedDenominator(d), x, y);
  // X and Y as sums of c_k exp(k ln w), the running sum kept as a 6-byte real; w > 0 here.
  auto sum = [](const Polynomial& p, Extended w) -> std::optional<Extended> {
    const Extended lnw = std::log(w);
    Extended total = 0;
    for (int k = 0; k <= p.degree; ++k) {
      const Extended c = p.coef[k];
      if (c == 0) continue;
      const Extended next = total + c * std::exp(k * lnw);
      if (!std::isfinite(next) || std::fabs(next) > Real48::kMax) return std::nullopt;
      total = Real48(next);
    }
    return total;
  };
  GraphCurve curve;
  curve.caption = "Indicator";
  for (const Extended w : FrequencyGrid(range)) {
    const auto re = sum(x, w), im = sum(y, w);
    if (!re || !im) continue;  // beyond what a 6-byte real holds
    curve.x.push_back(static_cast<double>(*re));
    curve.y.push_back(static_cast<double>(*im));
  }
  GraphRequest plot;
  plot.plotKind = 13;
  plot.logarithmicX = false;
  plot.curves.push_back(std::move(curve));
  out.plots.push_back(std::move(plot));
  return out;
}

}  // namespace veltan
