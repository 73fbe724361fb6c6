#include "optimization/IntegralCriteria.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "optimization/SearchMethods.h"

namespace veltan {

namespace {

// Coefficients c0..cn as extended values, without the zero leading ones.
std::vector<Extended> Coefficients(const Polynomial& p) {
  std::vector<Extended> c;
  for (int i = 0; i <= p.degree && i < static_cast<int>(p.coef.size()); ++i) c.push_back(p.coef[i]);
  while (!c.empty() && c.back() == 0) c.pop_back();
  return c;
}

// Whether c0 is zero beside the other coefficients: the composition rounds each coefficient to
// the 6-byte format, so a constant term that cancels exactly in theory may keep a trace.
bool VanishingTerm(const std::vector<Extended>& c, size_t i) {
  if (i >= c.size()) return true;
  Extended largest = 0;
  for (const Extended x : c) largest = std::max(largest, std::fabs(x));
  return std::fabs(c[i]) <= 1e-10L * largest;
}

// The reduction shared by the integral rule and the stability test. a: a[0..n] descending
// powers, a[0] > 0; b: b[1..n] descending powers from s^(n-1) (b[0] unused). Accumulates the
// integral when `integral` is given; false when A is not stable.
bool Reduce(std::vector<Extended> a, std::vector<Extended> b, Extended* integral) {
  const int n = static_cast<int>(a.size()) - 1;
  a.resize(n + 3, 0);
  b.resize(n + 2, 0);
  Extended sum = 0;
  for (int k = n; k >= 1; --k) {
    if (!(a[1] > 0) || !(a[0] > 0)) return false;
    const Extended alpha = a[0] / a[1];
    const Extended beta = b[1] / a[1];
    sum += beta * beta / (2 * alpha);
    // A_{k-1} = A_k - alpha s A~_k and B_{k-1} = B_k - beta A~_k, where A~_k holds the
    // coefficients a1, a3, ... of A_k: each loses its leading term.
    for (int i = 1; i < k; ++i) b[i] = i % 2 == 1 ? b[i + 1] : b[i + 1] - beta * a[i + 1];
    for (int i = 0; i < k; ++i) a[i] = i % 2 == 0 ? a[i + 1] : a[i + 1] - alpha * a[i + 2];
    a[k] = a[k + 1] = 0;
    b[k] = 0;
  }
  if (!(a[0] > 0)) return false;
  if (integral) *integral = sum;
  return std::isfinite(sum);
}

}  // namespace

bool HurwitzStable(const Polynomial& d) {
  std::vector<Extended> c = Coefficients(d);
  if (c.empty()) return false;
  const int n = static_cast<int>(c.size()) - 1;
  std::vector<Extended> a(n + 1);
  const Extended sign = c.back() < 0 ? -1 : 1;
  for (int i = 0; i <= n; ++i) a[i] = sign * c[n - i];
  if (n == 0) return true;
  return Reduce(a, std::vector<Extended>(n + 1, 0), nullptr);
}

std::optional<Extended> IntegralSquare(const Polynomial& numerator, const Polynomial& denominator) {
  const std::vector<Extended> nc = Coefficients(numerator), dc = Coefficients(denominator);
  if (dc.empty()) return std::nullopt;
  const int n = static_cast<int>(dc.size()) - 1;
  if (nc.empty()) return HurwitzStable(denominator) ? std::optional<Extended>(0) : std::nullopt;
  if (static_cast<int>(nc.size()) - 1 >= n) return std::nullopt;  // not strictly proper
  // H and -H have the same integral, so A is taken with a positive leading coefficient.
  const Extended sign = dc.back() < 0 ? -1 : 1;
  std::vector<Extended> a(n + 1), b(n + 1, 0);
  for (int i = 0; i <= n; ++i) a[i] = sign * dc[n - i];
  for (int i = 1; i <= n; ++i) {
    const int power = n - i;
    b[i] = power < static_cast<int>(nc.size()) ? sign * nc[power] : 0;
  }
  Extended integral = 0;
  if (!Reduce(a, b, &integral)) return std::nullopt;
  return integral;
}

ErrorIntegral ErrorIntegralCriterion(const Polynomial& n, const Polynomial& d, bool withDerivative,
                                     Extended tau) {
  ErrorIntegral result;
  const std::vector<Extended> nc = Coefficients(n), dc = Coefficients(d);
  if (!VanishingTerm(nc, 0)) {
    result.error = " Ошибка не стремится к нулю ";
    return result;
  }
  if (withDerivative && !VanishingTerm(nc, 1)) {
    result.error = "only for astatizm n >=2 ";
    return result;
  }
  // E(s) = N1(s) / D(s), N1 = N / s.
  Polynomial n1 = Polynomial::Constant(0);
  if (nc.size() > 1) {
    std::vector<Extended> shifted(nc.begin() + 1, nc.end());
    n1 = Polynomial::FromCoefficients(shifted);
  }
  const auto i0 = IntegralSquare(n1, d);
  result.value = i0 ? *i0 : kPenalty;
  if (!withDerivative || !i0) return result;
  // de/dt for t > 0: s E(s) - e(0+) = (N - e0 D) / D.
  std::vector<Extended> derivative = nc;
  derivative.resize(std::max(nc.size(), dc.size()), 0);
  if (!dc.empty() && nc.size() == dc.size()) {
    const Extended e0 = nc.back() / dc.back();
    for (size_t i = 0; i < dc.size(); ++i) derivative[i] -= e0 * dc[i];
    derivative.back() = 0;
  }
  while (!derivative.empty() && derivative.back() == 0) derivative.pop_back();
  const Polynomial slope =
      derivative.empty() ? Polynomial::Constant(0) : Polynomial::FromCoefficients(derivative);
  const auto i1 = IntegralSquare(slope, d);
  const Extended value = *i0 + tau * tau * (i1 ? *i1 : kPenalty);
  result.value = std::isfinite(value) ? std::min(value, kPenalty) : kPenalty;
  return result;
}

std::optional<Extended> MaximumAmplitude(const Polynomial& n, const Polynomial& d,
                                         const std::vector<Extended>& frequencies) {
  if (!HurwitzStable(d)) return std::nullopt;
  const std::vector<Extended> nc = Coefficients(n), dc = Coefficients(d);
  auto at = [](const std::vector<Extended>& c, Extended w) {
    std::complex<Extended> value = 0;
    const std::complex<Extended> s(0, w);
    for (auto it = c.rbegin(); it != c.rend(); ++it) value = value * s + *it;
    return value;
  };
  Extended largest = 0;
  for (const Extended w : frequencies) {
    const std::complex<Extended> denominator = at(dc, w);
    if (std::abs(denominator) == 0) return std::nullopt;
    const Extended a = std::abs(at(nc, w)) / std::abs(denominator);
    if (!std::isfinite(a)) return std::nullopt;
    largest = std::max(largest, a);
  }
  return largest;
}

}  // namespace veltan
