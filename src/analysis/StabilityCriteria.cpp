#include "analysis/StabilityCriteria.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/AnalysisSession.h"
#include "blocks/RecordingBlocks.h"

namespace veltan {

namespace {

constexpr Extended kRouthZero = 1e-7L;
constexpr Extended kHurwitzZero = 1e-6L;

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

HurwitzResult HurwitzDeterminants(const Polynomial& input) {
  const Polynomial d = TrimmedDenominator(input);
  std::vector<Extended> a = Descending(d);
  // The criterion reads a polynomial with a positive leading coefficient; -D has D's roots.
  if (a[0] < 0)
    for (Extended& c : a) c = -c;
  const int n = d.degree;
  auto coefficient = [&](int k) { return k >= 0 && k <= n ? a[k] : Extended(0); };
  HurwitzResult result;
  for (int k = 1; k <= n; ++k) {
    // H[i][j] = a(2j - i) with 1-based i, j: rows a1 a3 ..., a0 a2 ..., shifted by one per pair.
    std::vector<std::vector<Extended>> h(k, std::vector<Extended>(k));
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j) h[i][j] = coefficient(2 * (j + 1) - (i + 1));
    // Gaussian elimination with complete pivoting; every swap reverses the sign.
    Extended det = 1;
    for (int step = 0; step < k && det != 0; ++step) {
      int pr = step, pc = step;
      for (int i = step; i < k; ++i)
        for (int j = step; j < k; ++j)
          if (std::fabs(h[i][j]) > std::fabs(h[pr][pc])) pr = i, pc = j;
      if (h[pr][pc] == 0) {
        det = 0;
        break;
      }
      if (pr != step) {
        std::swap(h[pr], h[step]);
        det = -det;
      }
      if (pc != step) {
        for (auto& row : h) std::swap(row[pc], row[step]);
        det = -det;
      }
      const Extended pivot = h[step][step];
      det *= pivot;
      for (int i = step + 1; i < k; ++i) {
        const Extended f = h[i][step] / pivot;
        for (int j = step; j < k; ++j) h[i][j] -= f * h[step][j];
      }
    }
    result.minors.push_back(Real48(det).ToExtended());
  }
  for (Extended& minor : result.minors)
    if (std::fabs(minor) <= kHurwitzZero) {
      minor = 0;
      result.verdict = HurwitzResult::Border;
    }
  if (std::any_of(result.minors.begin(), result.minors.end(), [](Extended m) { return m < 0; }))
    result.verdict = HurwitzResult::Unstable;
  return result;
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
    out.memo.push_back("det_ " + std::to_string(k + 1) + " = " + Fixed(hurwitz.minors[k]));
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

void RunRouth(AnalysisSession& session, FrequencyBlock& probe) {
  if (const auto w = session.Analysed(probe)) session.Present(RouthMethod(w->D));
}

void RunHurwitz(AnalysisSession& session, FrequencyBlock& probe) {
  if (const auto w = session.Analysed(probe)) session.Present(HurwitzMethod(w->D));
}

}  // namespace veltan
