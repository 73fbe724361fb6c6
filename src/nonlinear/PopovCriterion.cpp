#include "nonlinear/PopovCriterion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "nonlinear/HarmonicLinearization.h"
#include "nonlinear/NonlinearLoop.h"
#include "nonlinear/RealRoots.h"

namespace veltan {

namespace {

using Vec = std::vector<Extended>;

constexpr Extended kPi = 3.14159265358979323846264338327950288L;
constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
// The line's angle is searched short of the vertical by this much.
constexpr Extended kAngleMargin = 1e-9L;
constexpr int kGoldenSteps = 120;
// sup (q Y - X) within this part of the hodograph's size (times 1 + |q|) is zero.
constexpr Extended kPopovZero = 1e-15L;
constexpr int kLinePoints = 51;

constexpr const char* kNoPopovBlock =
    "В схеме нет нелинейного блока (коды 67..70, 72: ограничение, ограничение и "
    "нечувствительность, нечувствительность, реле с зоной нечувствительности, реле с "
    "гистерезисом и зоной нечувствительности)";

constexpr const char* kIdealRelayNotTreated =
    " is an ideal relay (code 66): its gain near zero is unbounded, so no sector [0, K] holds it; "
    "the Popov criterion treats the nonlinear blocks of codes 67..70 and 72";

Vec Coefficients(const Polynomial& p) {
  Vec c;
  for (const Real48& v : p.coef) c.push_back(v);
  return c;
}

Vec Sum(const Vec& a, Extended ka, const Vec& b, Extended kb) {
  Vec c(std::max(a.size(), b.size()), 0);
  for (size_t i = 0; i < a.size(); ++i) c[i] += ka * a[i];
  for (size_t i = 0; i < b.size(); ++i) c[i] += kb * b[i];
  return c;
}

Vec Product(const Vec& a, const Vec& b) {
  if (a.empty() || b.empty()) return {};
  Vec c(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  return c;
}

Vec Derivative(const Vec& a) {
  Vec d;
  for (size_t i = 1; i < a.size(); ++i) d.push_back(static_cast<Extended>(i) * a[i]);
  return d;
}

Vec TimesW(const Vec& a) {
  Vec c(a.size() + 1, 0);
  std::copy(a.begin(), a.end(), c.begin() + 1);
  return c;
}

// The first and the last non-zero index (none for the zero polynomial).
std::optional<std::pair<size_t, size_t>> Span(const Vec& a) {
  size_t first = 0;
  while (first < a.size() && a[first] == 0) ++first;
  if (first == a.size()) return std::nullopt;
  size_t last = a.size() - 1;
  while (a[last] == 0) --last;
  return std::pair{first, last};
}

// The limit of A(w)/R(w) as w -> 0+ (atZero) or w -> infinity; R is positive for w > 0.
Extended RatioLimit(const Vec& a, const Vec& r, bool atZero) {
  const auto spanA = Span(a), spanR = Span(r);
  if (!spanA) return 0;
  if (!spanR) return kInfinity;
  const size_t ia = atZero ? spanA->first : spanA->second;
  const size_t ir = atZero ? spanR->first : spanR->second;
  if (ia == ir) return a[ia] / r[ir];
  const bool dominates = atZero ? ia < ir : ia > ir;
  if (!dominates) return 0;
  return a[ia] > 0 ? kInfinity : -kInfinity;
}

// The frequency-response polynomials of W = N/D: W(jw) = (P + jQ)/R, and w Q.
struct Parts {
  Vec P, Q, R, WQ;
};

Parts FrequencyParts(const Polynomial& n, const Polynomial& d) {
  Polynomial p, q, r;
  PolyFreqParts(n, d, q, r, p);
  Parts parts{Coefficients(p), Coefficients(q), Coefficients(r), {}};
  parts.WQ = TimesW(parts.Q);
  return parts;
}

Extended Supremum(const Parts& parts, Extended q) {
  const Vec a = Sum(parts.P, -1, parts.WQ, q);  // q w Q - P, even in w
  const Vec touch = Sum(Product(Derivative(a), parts.R), 1, Product(a, Derivative(parts.R)), -1);
  Extended best = std::max(RatioLimit(a, parts.R, true), RatioLimit(a, parts.R, false));
  for (const Extended w : SqrtPositives(RealRoots(PolynomialInSquares(touch)))) {
    const Extended r = Evaluate(parts.R, w);
    if (r > 0) best = std::max(best, Evaluate(a, w) / r);
  }
  return best;
}

Polynomial TrimmedCopy(const Polynomial& p) {
  Polynomial t = p;
  PolyTrim(t);
  return t;
}

}  // namespace

Extended PopovSupremum(const Polynomial& n, const Polynomial& d, Extended q) {
  return Supremum(FrequencyParts(n, d), q);
}

PopovLine PopovCriticalLine(const Polynomial& n, const Polynomial& d) {
  PopovLine line;
  if (!StableApartFromIntegrators(d)) {
    line.error = kNotStable;
    return line;
  }
  const Parts parts = FrequencyParts(n, d);
  // The characteristic points: the extremes of X, where P' R - R' P = 0.
  const Vec slope =
      Sum(Product(Derivative(parts.P), parts.R), 1, Product(Derivative(parts.R), parts.P), -1);
  for (const Extended w : SqrtPositives(RealRoots(PolynomialInSquares(slope)))) {
    const Extended r = Evaluate(parts.R, w);
    if (!(r != 0)) continue;
    line.frequencies.push_back(w);
    line.X.push_back(Evaluate(parts.P, w) / r);
    line.Y.push_back(Evaluate(parts.WQ, w) / r);
  }
  // A line of positive angle (q < 0) is admissible only for a linear part without integrators.
  const Polynomial trimmed = TrimmedCopy(d);
  const bool integrator = trimmed.Present() && Extended(trimmed.coef[0]) == 0;
  Extended low = integrator ? 0 : -kPi / 2 + kAngleMargin, high = kPi / 2 - kAngleMargin;
  auto g = [&](Extended angle) { return Supremum(parts, std::tan(angle)); };
  const Extended ratio = (std::sqrt(Extended(5)) - 1) / 2;
  Extended x1 = high - ratio * (high - low), x2 = low + ratio * (high - low);
  Extended f1 = g(x1), f2 = g(x2);
  for (int i = 0; i < kGoldenSteps; ++i) {
    if (f1 > f2) {
      low = x1;
      x1 = x2;
      f1 = f2;
      x2 = low + ratio * (high - low);
      f2 = g(x2);
    } else {
      high = x2;
      x2 = x1;
      f2 = f1;
      x1 = high - ratio * (high - low);
      f1 = g(x1);
    }
  }
  Extended angle = (low + high) / 2, best = g(angle);
  // The vertical line (q = 0) is where the search starts to be bounded for an integrator.
  if (const Extended vertical = g(0); vertical <= best) {
    angle = 0;
    best = vertical;
  }
  line.q = std::tan(angle);
  // g at its least is the rounding of the arithmetic when a line through the origin keeps the
  // hodograph on its right (the hodograph reaching the origin only in the limit w -> infinity):
  // a remainder within that rounding of the hodograph's size is no bound on K.
  Extended size = std::fabs(RatioLimit(parts.P, parts.R, true));
  if (!std::isfinite(size)) size = 0;
  for (size_t i = 0; i < line.X.size(); ++i)
    size = std::max({size, std::fabs(line.X[i]), std::fabs(line.Y[i])});
  if (best <= kPopovZero * (1 + std::fabs(line.q)) * size) {
    line.unbounded = true;
  } else if (best != kInfinity) {
    line.kkrit = 1 / best;
  }
  return line;
}

PopovLine PopovCriticalGain(const Polynomial& n, const Polynomial& d) {
  PopovLine line;
  if (TrimmedCopy(d).degree <= 2) {
    line.error = kOnlyForHigherOrder;
    return line;
  }
  line = PopovCriticalLine(n, d);
  // The extremes of X only describe the hodograph; what cannot be solved is a hodograph that no
  // line keeps on its right (X unbounded to the left, as with two integrators).
  if (line.error.empty() && !line.unbounded && line.kkrit == 0) {
    line = {};
    line.error = kCannotSolve;
  }
  return line;
}

std::string KkritText(const PopovLine& line) {
  if (line.unbounded) return "Kkrit = infinity";
  return "Kkrit = " + ScientificText(line.kkrit, 5);
}

MethodResult ModifiedHodograph(const Polynomial& n, const Polynomial& d,
                               const FrequencyRange& range) {
  MethodResult out;
  if (const auto error = FrequencyRangeError(range)) {
    out.error = *error;
    return out;
  }
  const Parts parts = FrequencyParts(n, d);
  GraphCurve hodograph{"Godograf", {}, {}};
  Extended lowY = kInfinity, highY = -kInfinity, leftX = kInfinity;
  for (const Extended w : FrequencyGrid(range)) {
    const Extended r = Evaluate(parts.R, w);
    if (r == 0) continue;
    const Extended x = Evaluate(parts.P, w) / r, y = Evaluate(parts.WQ, w) / r;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > Real48::kMax ||
        std::fabs(y) > Real48::kMax)
      continue;
    hodograph.x.push_back(Real48(x).ToDouble());
    hodograph.y.push_back(Real48(y).ToDouble());
    lowY = std::min(lowY, y);
    highY = std::max(highY, y);
    if (y < 0) leftX = std::min(leftX, x);
  }
  const PopovLine line = PopovCriticalLine(n, d);
  out.clearMemo = true;
  if (!line.error.empty()) {
    out.memo.push_back(line.error);
  } else {
    out.memo.push_back(KkritText(line));
    out.memo.push_back("q = " + ScientificText(line.q, 5));
  }
  GraphRequest plot;
  plot.plotKind = 4;
  const bool any = !hodograph.x.empty();
  plot.curves.push_back(std::move(hodograph));
  if (any) {
    if (lowY == highY) {
      lowY -= 1;
      highY += 1;
    }
    // The critical line X = X0 + q Y across the hodograph's height; without one, the upright
    // line through the leftmost point below the axis.
    const bool critical = line.error.empty() && (line.unbounded || line.kkrit > 0);
    const Extended x0 = !critical        ? (leftX == kInfinity ? 0 : leftX)
                        : line.unbounded ? 0
                                         : -1 / line.kkrit;
    const Extended q = critical ? line.q : 0;
    GraphCurve straight{"Line", {}, {}};
    for (int i = 0; i < kLinePoints; ++i) {
      const Extended y = lowY + (highY - lowY) * i / (kLinePoints - 1);
      straight.x.push_back(Real48(x0 + q * y).ToDouble());
      straight.y.push_back(Real48(y).ToDouble());
    }
    plot.curves.push_back(std::move(straight));
  }
  out.plots.push_back(std::move(plot));
  return out;
}

std::string ComposePopovLinearPart(const Scheme& scheme, int& number, Polynomial& n,
                                   Polynomial& d) {
  BlockObject* nonlinear =
      number == 0 ? LastNonlinearBlock(scheme, IsPopovNonlinearity) : scheme.Block(number);
  // An ideal relay is a nonlinear block, but of a kind the criterion does not treat: its gain
  // near zero input is unbounded, so no finite sector holds it. Say so rather than that there is
  // no nonlinear block.
  BlockObject* relay =
      number == 0 ? (nonlinear ? nullptr : LastNonlinearBlock(scheme, IsIdealRelay)) : nonlinear;
  if (relay && IsIdealRelay(relay->Code))
    return "Block " + std::to_string(relay->Number) + kIdealRelayNotTreated;
  if (!nonlinear || !IsPopovNonlinearity(nonlinear->Code))
    return std::string(kWhereIsNonlinearBlock) + "\n" + kNoPopovBlock;
  number = nonlinear->Number;
  if (const auto error = ComposeAroundBlock(scheme, nonlinear->Number, n, d)) return *error;
  // Around the loop the composition includes the feedback's sign; the criterion reads the loop
  // as a negative feedback.
  PolyNegate(n);
  return "";
}

PopovReport PopovCriterion(const Scheme& scheme, const PopovOptions& options) {
  PopovReport report;
  report.block = options.block;
  try {
    report.error = ComposePopovLinearPart(scheme, report.block, report.n, report.d);
    if (!report.error.empty()) return report;
    report.line = PopovCriticalGain(report.n, report.d);
    if (!report.line.error.empty()) {
      report.error = report.line.error;
      return report;
    }
    report.verdict = KkritText(report.line);
    if (options.hodograph)
      report.hodograph = ModifiedHodograph(report.n, report.d, *options.hodograph);
  } catch (const std::exception& error) {
    report.error = error.what();
  }
  return report;
}

}  // namespace veltan
