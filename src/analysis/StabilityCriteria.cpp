#include "analysis/StabilityCriteria.h"

#include <algorithm>
#include <cmath>
#include <cstdio>


namespace veltan {

namespace {

constexpr Extended kRouthZero = 1e-7L;
// A pivot below this part of the largest entry is rounding, not a value: the minor is 0.
constexpr Extended kHurwitzZeroRelative = 1e-28L;

std::string Fixed(Extended value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%10.5Lf", value);
  return buffer;
}

// a0..an with a0 = cn, the leading coefficient.
std::vector<Extended> Descending(const Polynomial& d) {
  std::vector<Extended> a;
  for (int i = d.degree; i >= 0; --i) a.push_back(PolyCoef(d, i));
  return a;
}

}  // namespace

Polynomial TrimmedDenominator(const Polynomial& d) {
  Polynomial trimmed = d.Present() ? d : Polynomial::Constant(0);
  PolyTrim(trimmed);
  return trimmed;
}

std::optional<std::string> CriteriaInputError(const Polynomial& d) {
  const Polynomial trimmed = TrimmedDenominator(d);
  if (trimmed.degree == 0 && PolyCoef(trimmed, 0) == 0)
    return "D(s) = 0: there is nothing to judge";
  if (trimmed.degree > kMaxCriteriaDegree)
    return "The degree of D(s) is " + std::to_string(trimmed.degree) +
           "; the criteria take at most " + std::to_string(kMaxCriteriaDegree);
  return std::nullopt;
}

RouthResult RouthTable(const Polynomial& input) {
  const Polynomial d = TrimmedDenominator(input);
  const std::vector<Extended> a = Descending(d);
  const int n = d.degree;
  const int w = n / 2 + 2;  // columns; the last one stays 0
  std::vector<std::vector<Real48>> rows(n + 1, std::vector<Real48>(w));
  for (int j = 0; j + 1 < w; ++j) {
    if (2 * j <= n) rows[0][j] = a[2 * j];
    if (n >= 1 && 2 * j + 1 <= n) rows[1][j] = a[2 * j + 1];
  }
  RouthResult result;
  for (int k = 2; k <= n; ++k) {  // row k from rows k-2 and k-1 (0-based)
    const Extended pivot = rows[k - 1][0];
    if (std::fabs(pivot) <= kRouthZero) {
      result.determinable = false;
      break;
    }
    const Extended r = Extended(rows[k - 2][0]) / pivot;
    for (int j = 0; j + 1 < w; ++j)
      rows[k][j] = Extended(rows[k - 2][j + 1]) - r * Extended(rows[k - 1][j + 1]);
  }
  for (const auto& row : rows) result.firstColumn.push_back(row[0]);
  if (result.determinable)
    for (int k = 1; k <= n; ++k)
      if (!(Extended(rows[k - 1][0]) * Extended(rows[k][0]) > 0)) ++result.rightRoots;
  return result;
}

int RouthRightRoots(const Polynomial& d) {
  const RouthResult result = RouthTable(d);
  return result.determinable ? result.rightRoots : -1;
}

MethodResult RouthMethod(const Polynomial& d) {
  MethodResult out;
  if (const auto error = CriteriaInputError(d)) {
    out.error = *error;
    return out;
  }
  const RouthResult routh = RouthTable(d);
  out.clearMemo = true;
  out.memo = {"By Rauth:", "Elements of the first column :"};
  for (size_t i = 0; i < routh.firstColumn.size(); ++i) {
    char label[32];
    std::snprintf(label, sizeof label, "Next :  N%2zu =", i + 1);
    out.memo.push_back(label + Fixed(routh.firstColumn[i]));
  }
  out.memo.push_back("Number of right roots:" + std::to_string(routh.rightRoots));
  out.verdict = !routh.determinable    ? "It is impossible to determine stability"
                : routh.rightRoots > 0 ? "Sistem is unstable"
                                       : "Sistem is stable";
  out.memo.push_back(out.verdict);
  return out;
}

namespace {

// The leading principal minor of order k of the Hurwitz matrix of a0 s^n + ... + an, by Gaussian
// elimination with complete pivoting (every swap reverses the sign), in 113-bit arithmetic
// (GCC's __float128) on coefficients that are exact: a minor that vanishes comes out as 0 or as
// rounding far below any minor that does not. A pivot within that rounding of the first (the
// largest entry) makes the minor 0.
using Quad = __float128;

Quad Magnitude(Quad x) { return x < 0 ? -x : x; }

// `shift` receives the binary order the result is to be multiplied by.
Quad HurwitzMinor(const std::vector<Quad>& a, int k, int& shift) {
  shift = 0;
  const int n = static_cast<int>(a.size()) - 1;
  auto coefficient = [&](int i) { return i >= 0 && i <= n ? a[i] : Quad(0); };
  // H[i][j] = a(2j - i) with 1-based i, j: rows a1 a3 ..., a0 a2 ..., shifted by one per pair.
  std::vector<std::vector<Quad>> h(k, std::vector<Quad>(k));
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) h[i][j] = coefficient(2 * (j + 1) - (i + 1));
  // Rows, then columns, scaled by powers of two to a largest entry near 1 (which keeps the
  // minor's sign): the pivots are then measured against entries of one size.
  for (int pass = 0; pass < 2; ++pass)
    for (int line = 0; line < k; ++line) {
      Quad largestInLine = 0;
      for (int m = 0; m < k; ++m)
        largestInLine = std::max(largestInLine, Magnitude(pass == 0 ? h[line][m] : h[m][line]));
      if (largestInLine == 0) return 0;
      Quad factor = 1;
      while (largestInLine * factor >= 2) {
        factor /= 2;
        ++shift;
      }
      while (largestInLine * factor < 1) {
        factor *= 2;
        --shift;
      }
      for (int m = 0; m < k; ++m) (pass == 0 ? h[line][m] : h[m][line]) *= factor;
    }
  Quad det = 1, largest = 0;
  for (int step = 0; step < k; ++step) {
    int pr = step, pc = step;
    for (int i = step; i < k; ++i)
      for (int j = step; j < k; ++j)
        if (Magnitude(h[i][j]) > Magnitude(h[pr][pc])) pr = i, pc = j;
    if (h[pr][pc] == 0 || Magnitude(h[pr][pc]) <= Quad(kHurwitzZeroRelative) * largest) return 0;
    if (pr != step) {
      std::swap(h[pr], h[step]);
      det = -det;
    }
    if (pc != step) {
      for (auto& row : h) std::swap(row[pc], row[step]);
      det = -det;
    }
    const Quad pivot = h[step][step];
    if (step == 0) largest = Magnitude(pivot);
    det *= pivot;
    for (int i = step + 1; i < k; ++i) {
      const Quad f = h[i][step] / pivot;
      for (int j = step; j < k; ++j) h[i][j] -= f * h[step][j];
    }
  }
  return det;
}

}  // namespace

HurwitzResult HurwitzDeterminants(const Polynomial& input) {
  const Polynomial d = TrimmedDenominator(input);
  std::vector<Extended> a = Descending(d);
  // The criterion reads a polynomial with a positive leading coefficient; -D has D's roots.
  if (a[0] < 0)
    for (Extended& c : a) c = -c;
  const int n = d.degree;
  // The minors' signs are read on the polynomial scaled by powers of two, exactly, to a0 near 1
  // and roots near size 1 (s -> 2^p s, p the binary order of the roots' size): the scaled matrix
  // is diag(2^(p i)) H diag(2^(-2 p j)) 2^(-e0), so every minor keeps its sign, and none
  // overflows or vanishes in the arithmetic however large or small the coefficients. Delta_k of
  // the given polynomial is Delta_k of the scaled one times 2^(e0 k + p k (k + 1) / 2).
  int last = n;
  while (last > 0 && a[last] == 0) --last;
  const int e0 = std::ilogb(a[0]);
  const int p =
      last > 0 ? static_cast<int>(std::lround(std::log2(std::fabs(a[last] / a[0])) / last)) : 0;
  std::vector<Quad> b(n + 1);
  for (int i = 0; i <= n; ++i) b[i] = std::ldexp(a[i], -e0 - p * i);
  HurwitzResult result;
  for (int k = 1; k <= n; ++k) {
    int exponent = 0;
    const Quad minor = HurwitzMinor(b, k, exponent);
    // The scaled minor as a mantissa with a power of two, so that it fits the extended type.
    Quad mantissa = minor;
    while (Magnitude(mantissa) >= 2) {
      mantissa /= 2;
      ++exponent;
    }
    while (mantissa != 0 && Magnitude(mantissa) < 1) {
      mantissa *= 2;
      --exponent;
    }
    const Extended scaled = static_cast<Extended>(mantissa);
    const Extended log10Size =
        (Extended(e0) * k + Extended(p) * k * (k + 1) / 2 + exponent) * std::log10(Extended(2));
    result.minors.push_back({scaled, log10Size});
    if (scaled == 0) result.verdict = std::max(result.verdict, HurwitzResult::Border);
    if (scaled < 0) result.verdict = HurwitzResult::Unstable;
  }
  return result;
}

Extended HurwitzMinorValue::Value() const {
  if (scaled == 0) return 0;
  return scaled * std::pow(Extended(10), log10Size);
}

std::string HurwitzMinorValue::Text() const {
  const Extended value = Value();
  if (std::isfinite(value) && std::fabs(value) <= Real48::kMax) {
    // Within the 6-byte range: the value rounded to the format, as the criteria print it.
    return Fixed(Real48(value).ToExtended());
  }
  // Beyond it: mantissa and exponent from the logarithm of the size.
  const Extended log10Value = std::log10(std::fabs(scaled)) + log10Size;
  Extended exponent = std::floor(log10Value);
  Extended mantissa = std::pow(Extended(10), log10Value - exponent);
  if (mantissa >= 9.999995L) {
    mantissa /= 10;
    exponent += 1;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%.5LfE%+d", scaled < 0 ? "-" : " ", mantissa,
                static_cast<int>(exponent));
  return buffer;
}

MethodResult HurwitzMethod(const Polynomial& d) {
  MethodResult out;
  if (const auto error = CriteriaInputError(d)) {
    out.error = *error;
    return out;
  }
  const HurwitzResult hurwitz = HurwitzDeterminants(d);
  out.clearMemo = true;
  out.memo = {"By Gurvitz:"};
  for (size_t k = 0; k < hurwitz.minors.size(); ++k)
    out.memo.push_back("det_ " + std::to_string(k + 1) + " = " + hurwitz.minors[k].Text());
  switch (hurwitz.verdict) {
    case HurwitzResult::Stable:
      out.verdict = "System is stable";
      break;
    case HurwitzResult::Border:
      out.verdict = "System is on the border of stability";
      break;
    case HurwitzResult::Unstable:
      out.verdict = "System is unstable";
      break;
  }
  out.memo.push_back(out.verdict);
  return out;
}

}  // namespace veltan
