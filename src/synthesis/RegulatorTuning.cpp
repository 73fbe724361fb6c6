#include "synthesis/RegulatorTuning.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "scheme/Parameters.h"

namespace veltan {

namespace {

using Complex = std::complex<Extended>;

constexpr Extended kPi = 3.14159265358979323846264338327950288L;
constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
constexpr int kRayPoints = 75, kCirclePoints = 151;
constexpr int kRefinementSteps = 80;

Complex EvaluateAt(const Polynomial& p, Complex s) {
  Complex acc = 0;
  for (size_t i = p.coef.size(); i-- > 0;) acc = acc * s + Extended(p.coef[i]);
  return acc;
}

// W(jw), or nothing where D(jw) = 0 or the value is not finite.
std::optional<Complex> Characteristic(const Polynomial& n, const Polynomial& d, Extended w) {
  const Complex s(0, w);
  const Complex den = EvaluateAt(d, s);
  if (den == Complex(0, 0)) return std::nullopt;
  const Complex z = EvaluateAt(n, s) / den;
  if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return std::nullopt;
  return z;
}

// The centres L excluded by the point z: (L1, L2), or nothing when z lies outside the rays.
std::optional<std::pair<Extended, Extended>> ExcludedCentres(Complex z, Extended M) {
  const Extended a = 1 - 1 / (M * M);
  const Extended x = z.real(), y = z.imag();
  const Extended disc = x * x / (M * M) - a * y * y;
  if (!(x < 0) || !(disc > 0)) return std::nullopt;
  const Extended root = std::sqrt(disc);
  return std::pair{(-x - root) / a, (-x + root) / a};
}

// The upper end of the interval z(w) excludes (0 outside the rays).
Extended UpperCentre(const Polynomial& n, const Polynomial& d, Extended M, Extended w) {
  const auto z = Characteristic(n, d, w);
  if (!z) return 0;
  const auto excluded = ExcludedCentres(*z, M);
  return excluded ? excluded->second : 0;
}

// Routh's test of c0 + c1 s + ... in extended precision (the closed loop's gain may leave the
// 6-byte range): the in-place reduced coefficients keep one sign.
bool RouthStable(std::vector<Extended> c) {
  while (!c.empty() && c.back() == 0) c.pop_back();
  if (c.size() <= 1) return true;
  std::reverse(c.begin(), c.end());
  const size_t n = c.size() - 1;
  for (size_t k = 1; k <= n; ++k) {
    if (!(c[k - 1] * c[k] > 0)) return false;
    const Extended r = c[k - 1] / c[k];
    for (size_t i = k + 2; i <= n; i += 2) c[i - 1] -= r * c[i];
  }
  return true;
}

// The closed loop K W / (1 + K W) is stable: D + K N has its roots in the left half-plane.
bool ClosedLoopStable(const Polynomial& n, const Polynomial& d, Extended gain) {
  std::vector<Extended> c(std::max(n.coef.size(), d.coef.size()), 0);
  for (size_t i = 0; i < d.coef.size(); ++i) c[i] += Extended(d.coef[i]);
  for (size_t i = 0; i < n.coef.size(); ++i) c[i] += gain * Extended(n.coef[i]);
  return RouthStable(std::move(c));
}

Extended GainFor(Extended L, Extended M) { return M * M / ((M * M - 1) * L); }

// Whether W(jw) ~ c (jw)^-k approaches its limit (0 as w -> infinity for k > 0, infinity as
// w -> 0 for k > 0) from between the rays, where the circles it excludes reach L -> 0 or
// L -> infinity however far the tabulation goes.
bool ApproachBetweenRays(Extended c, int k, Extended M) {
  if (k <= 0 || c == 0) return false;
  Extended angle = (c < 0 ? kPi : 0) - k * kPi / 2;
  angle = std::remainder(angle - kPi, 2 * kPi);  // from the negative real axis, in [-pi, pi]
  return std::fabs(angle) < std::asin(1 / M);
}

// The lowest or the highest index of a non-zero coefficient (-1 for the zero polynomial).
int EndIndex(const Polynomial& p, bool lowest) {
  int found = -1;
  for (int i = 0; i < static_cast<int>(p.coef.size()); ++i)
    if (Extended(p.coef[i]) != 0) {
      found = i;
      if (lowest) break;
    }
  return found;
}

// The maximum of UpperCentre over [a, b] by golden section, starting from the value at `w`.
std::pair<Extended, Extended> RefineTouch(const Polynomial& n, const Polynomial& d, Extended M,
                                          Extended a, Extended b, Extended w, Extended best) {
  const Extended ratio = (std::sqrt(Extended(5)) - 1) / 2;
  Extended x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
  Extended f1 = UpperCentre(n, d, M, x1), f2 = UpperCentre(n, d, M, x2);
  for (int i = 0; i < kRefinementSteps && b - a > 0; ++i) {
    if (f1 > f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - ratio * (b - a);
      f1 = UpperCentre(n, d, M, x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + ratio * (b - a);
      f2 = UpperCentre(n, d, M, x2);
    }
  }
  const Extended middle = (a + b) / 2, value = UpperCentre(n, d, M, middle);
  return value > best ? std::pair{middle, value} : std::pair{w, best};
}

}  // namespace

MCircleFit FitMCircle(const Polynomial& n, const Polynomial& d, Extended M,
                      const std::vector<Extended>& frequencies) {
  struct Excluded {
    Extended low, high;
    size_t point;  // index into frequencies
  };
  // Along a stretch of the characteristic that stays between the rays the ends L1 and L2 move
  // continuously, so the stretch excludes one interval, from its least L1 to its greatest L2;
  // taking the stretch whole keeps the spacing of the tabulation from opening false gaps.
  std::vector<Excluded> excluded;
  bool inside = false;
  for (size_t i = 0; i < frequencies.size(); ++i) {
    const auto z = Characteristic(n, d, frequencies[i]);
    const auto centres = z ? ExcludedCentres(*z, M) : std::nullopt;
    if (!centres) {
      inside = false;
      continue;
    }
    if (!inside) {
      excluded.push_back({centres->first, centres->second, i});
      inside = true;
      continue;
    }
    Excluded& stretch = excluded.back();
    stretch.low = std::min(stretch.low, centres->first);
    if (centres->second > stretch.high) {
      stretch.high = centres->second;
      stretch.point = i;
    }
  }
  std::sort(excluded.begin(), excluded.end(),
            [](const Excluded& a, const Excluded& b) { return a.low < b.low; });
  // The admissible centres lie between the merged excluded intervals: [start, end] pieces, the
  // start of each the upper end of an excluded group, reached at `point`.
  struct Piece {
    Extended start, end;
    std::optional<size_t> point;
  };
  std::vector<Piece> pieces;
  Piece current{0, kInfinity, std::nullopt};
  for (size_t i = 0; i < excluded.size();) {
    Extended high = excluded[i].high;
    size_t point = excluded[i].point;
    const Extended low = excluded[i].low;
    size_t j = i + 1;
    for (; j < excluded.size() && excluded[j].low <= high; ++j)
      if (excluded[j].high > high) {
        high = excluded[j].high;
        point = excluded[j].point;
      }
    current.end = low;
    if (current.end > current.start) pieces.push_back(current);
    current = {high, kInfinity, point};
    i = j;
  }
  pieces.push_back(current);

  // Beyond the tabulated frequencies: a characteristic reaching the origin between the rays
  // leaves no circle of small L free (no large gain), one leaving to infinity between them none
  // of large L (no small gain).
  const int lowN = EndIndex(n, true), lowD = EndIndex(d, true);
  const int highN = EndIndex(n, false), highD = EndIndex(d, false);
  const bool smallCentresExcluded =
      lowN >= 0 && lowD >= 0 &&
      ApproachBetweenRays(Extended(n.coef[highN]) / Extended(d.coef[highD]), highD - highN, M);
  const bool largeCentresExcluded =
      lowN >= 0 && lowD >= 0 &&
      ApproachBetweenRays(Extended(n.coef[lowN]) / Extended(d.coef[lowD]), lowD - lowN, M);
  if (smallCentresExcluded && !pieces.empty() && !pieces.front().point)
    pieces.erase(pieces.begin());
  if (largeCentresExcluded && !pieces.empty() && pieces.back().end == kInfinity) pieces.pop_back();

  MCircleFit fit;
  // The smallest centre, the largest gain, whose closed loop is stable; the closed loop can only
  // change stability where the characteristic of K W passes -1, inside the M-circle, so one gain
  // from the inside of a piece decides for all of it.
  for (const Piece& piece : pieces) {
    Extended probe;
    if (piece.end == kInfinity)
      probe = piece.start > 0 ? 2 * piece.start : 1;
    else
      probe = piece.start > 0 ? std::sqrt(piece.start * piece.end) : piece.end / 2;
    if (!ClosedLoopStable(n, d, GainFor(probe, M))) continue;
    if (!piece.point) {
      fit.limited = false;
      return fit;
    }
    const size_t i = *piece.point;
    const Extended a = frequencies[i > 0 ? i - 1 : i];
    const Extended b = frequencies[i + 1 < frequencies.size() ? i + 1 : i];
    const auto [w, L] = RefineTouch(n, d, M, a, b, frequencies[i], piece.start);
    fit.L = L;
    fit.radius = L / M;
    fit.kr = GainFor(L, M);
    fit.touchFrequency = w;
    return fit;
  }
  fit.error = "No gain gives a stable closed loop within the oscillation index";
  return fit;
}

void RegulatedLoop(RegulatorType type, Extended ti, Extended alpha, const Polynomial& n,
                   const Polynomial& d, Polynomial& loopN, Polynomial& loopD) {
  loopN = n;
  loopD = d;
  if (type == RegulatorType::P) return;
  const Polynomial regulator = type == RegulatorType::PI
                                   ? Polynomial::FromCoefficients({1, ti})
                                   : Polynomial::FromCoefficients({1, ti, alpha * ti * ti});
  PolyMulBy(loopN, regulator);
  PolyMulBy(loopD, Polynomial::FromCoefficients({0, ti}));
}

GraphRequest MCirclePlot(const Polynomial& n, const Polynomial& d, Extended M,
                         const std::vector<Extended>& frequencies, const MCircleFit& fit) {
  GraphRequest plot;
  plot.plotKind = 3;
  GraphCurve characteristic{"Godograf", {}, {}};
  Extended reach = 0;
  for (const Extended w : frequencies) {
    const auto z = Characteristic(n, d, w);
    if (!z || std::fabs(z->real()) > Real48::kMax || std::fabs(z->imag()) > Real48::kMax) continue;
    characteristic.x.push_back(Real48(z->real()).ToDouble());
    characteristic.y.push_back(Real48(z->imag()).ToDouble());
    reach = std::max(reach, std::abs(*z));
  }
  plot.curves.push_back(std::move(characteristic));
  // The ray at psi below the negative real axis, past the touching point.
  const Extended psi = std::asin(1 / M);
  const Extended length = fit.limited && fit.L > 0 ? 1.5L * fit.L * std::cos(psi) : reach;
  GraphCurve ray{"Line m", {}, {}};
  for (int i = 0; i < kRayPoints; ++i) {
    const Extended t = length * i / (kRayPoints - 1);
    ray.x.push_back(Real48(-t * std::cos(psi)).ToDouble());
    ray.y.push_back(Real48(-t * std::sin(psi)).ToDouble());
  }
  plot.curves.push_back(std::move(ray));
  if (fit.limited && fit.L > 0 && fit.error.empty()) {
    GraphCurve circle{"Okrujnosti", {}, {}};
    for (int i = 0; i < kCirclePoints; ++i) {
      const Extended angle = 2 * kPi * i / (kCirclePoints - 1);
      circle.x.push_back(Real48(-fit.L + fit.radius * std::cos(angle)).ToDouble());
      circle.y.push_back(Real48(fit.radius * std::sin(angle)).ToDouble());
    }
    plot.curves.push_back(std::move(circle));
  }
  return plot;
}

std::string TuningNumber(Extended value) { return FormatGeneral(value, 6, 2); }

namespace {

void AppendFit(MethodResult& out, const MCircleFit& fit) {
  if (!fit.error.empty()) {
    out.memo.push_back(fit.error);
  } else if (!fit.limited) {
    out.memo.push_back("Kr is not limited by M: the characteristic keeps out of every M-circle");
  } else {
    out.memo.push_back("Radius=" + TuningNumber(fit.radius));
    out.memo.push_back("L     =" + TuningNumber(fit.L));
  }
}

}  // namespace

MethodResult PRegulatorTuning(const Polynomial& n, const Polynomial& d, Extended M,
                              const std::vector<Extended>& frequencies) {
  MethodResult out;
  const MCircleFit fit = FitMCircle(n, d, M, frequencies);
  out.clearMemo = true;
  AppendFit(out, fit);
  if (fit.error.empty()) {
    out.memo.push_back("Результат настройки п-регулятора");
    if (fit.limited) out.memo.push_back("Kr =" + TuningNumber(fit.kr));
  }
  out.plots.push_back(MCirclePlot(n, d, M, frequencies, fit));
  return out;
}

std::string IntegralTimesError(Extended begin, Extended end, Extended step) {
  if (!(begin > 0)) return "Ti must be greater than 0";
  if (!(step > 0)) return "The Ti step must be greater than 0";
  if (end < begin) return "Ti end must not be less than Ti beg";
  if ((end - begin) / step + 1 > kMaxIntegralTimes)
    return "Too many Ti values: at most " + std::to_string(kMaxIntegralTimes) +
           "; choose a larger step";
  return "";
}

std::vector<Extended> IntegralTimes(Extended begin, Extended end, Extended step) {
  std::vector<Extended> values;
  if (!IntegralTimesError(begin, end, step).empty()) return values;
  // A last value within a millionth of a step of the end still counts.
  const long count = static_cast<long>(std::floor((end - begin) / step + 1e-6L));
  for (long i = 0; i <= count; ++i) values.push_back(Real48(begin + i * step));
  return values;
}

std::optional<size_t> TangentColumn(const TuningTable& table) {
  const size_t count = std::min(table.ti.size(), table.kr.size());
  auto usable = [&](size_t i) { return i < table.limited.size() && table.limited[i]; };
  for (size_t c = 0; c < count; ++c) {
    if (!usable(c)) continue;
    bool above = false;
    for (size_t d = 0; d < count && !above; ++d)
      above = d != c && usable(d) && table.kr[d] > table.ti[d] * table.kr[c] / table.ti[c];
    if (!above) return c;
  }
  return std::nullopt;
}

MethodResult IntegralTimeChoice(const TuningTable& table) {
  MethodResult out;
  const auto chosen = TangentColumn(table);
  if (!chosen) {
    out.error = table.ti.empty() ? "No Ti table has been made"
                                 : "Kr(Ti) is not limited by M for any Ti: there is no tangent";
    return out;
  }
  const size_t c = *chosen;
  const Extended ti = table.ti[c], kr = table.kr[c];
  out.memo = {"Результат настройки ПИ-регулятора ",
              "Кр=" + TuningNumber(kr),
              "Ti=" + TuningNumber(ti),
              "Ki=1/Ti=" + TuningNumber(1 / (ti + 1e-8L)),
              "В случии б если вы выбрали ПИД-регулиатор то ",
              "Тд=альфа*Ти"};
  if (table.type == RegulatorType::PID) out.memo.push_back("Тд=" + TuningNumber(table.alpha * ti));
  GraphRequest plot;
  plot.plotKind = 0;
  GraphCurve curve{"Grafic Kr(Ti) ", {}, {}};
  Extended last = kr;
  for (size_t i = 0; i < table.ti.size(); ++i) {
    if (i >= table.limited.size() || !table.limited[i]) continue;
    curve.x.push_back(Real48(table.ti[i]).ToDouble());
    curve.y.push_back(Real48(table.kr[i]).ToDouble());
    last = table.kr[i];
  }
  plot.curves.push_back(std::move(curve));
  // The tangent from the origin through the chosen point, up to the height of the last point.
  const Extended reach = kr > 0 ? ti * last / kr : ti;
  GraphCurve tangent{
      "Kassatelinaia", {0, Real48(reach).ToDouble()}, {0, Real48(kr > 0 ? last : 0).ToDouble()}};
  plot.curves.push_back(std::move(tangent));
  out.plots.push_back(std::move(plot));
  return out;
}

TuningReport TuneRegulator(const Polynomial& n, const Polynomial& d, const TuningOptions& options) {
  TuningReport report;
  report.type = options.type;
  if (!(options.M >= kSmallestOscillationIndex)) {
    report.error = kOscillationIndexError;
    return report;
  }
  if (const auto error = FrequencyRangeError(options.range)) {
    report.error = *error;
    return report;
  }
  const std::vector<Extended> frequencies = FrequencyGrid(options.range);
  if (options.type == RegulatorType::P) {
    report.fit = FitMCircle(n, d, options.M, frequencies);
    report.construction = PRegulatorTuning(n, d, options.M, frequencies);
    report.found = report.fit.error.empty() && report.fit.limited;
    report.kr = report.found ? report.fit.kr : 0;
    return report;
  }
  std::vector<Extended> values;
  if (options.tiValues) {
    values = *options.tiValues;
    if (values.empty() || values.size() > static_cast<size_t>(kMaxIntegralTimes)) {
      report.error = "Give 1 to " + std::to_string(kMaxIntegralTimes) + " Ti values";
      return report;
    }
    for (const Extended ti : values)
      if (!(ti > 0)) {
        report.error = "Ti must be greater than 0";
        return report;
      }
  } else {
    report.error = IntegralTimesError(options.tiBegin, options.tiEnd, options.tiStep);
    if (!report.error.empty()) return report;
    values = IntegralTimes(options.tiBegin, options.tiEnd, options.tiStep);
  }
  TuningTable& table = report.table;
  table.type = options.type;
  table.M = options.M;
  table.alpha = options.type == RegulatorType::PID ? Extended(options.alpha) : 0;
  MethodResult& memo = report.construction;
  memo.clearMemo = true;
  for (size_t i = 0; i < values.size(); ++i) {
    if (options.progress &&
        !options.progress(static_cast<int>(i), static_cast<int>(values.size()))) {
      report.cancelled = true;
      break;
    }
    Polynomial loopN, loopD;
    RegulatedLoop(options.type, values[i], table.alpha, n, d, loopN, loopD);
    const MCircleFit fit = FitMCircle(loopN, loopD, table.M, frequencies);
    table.ti.push_back(values[i]);
    table.kr.push_back(fit.error.empty() && fit.limited ? fit.kr : 0);
    table.limited.push_back(fit.error.empty() && fit.limited);
    table.failed.push_back(!fit.error.empty());
    memo.memo.push_back("ti     =" + TuningNumber(values[i]));
    AppendFit(memo, fit);
    if (fit.error.empty() && fit.limited) memo.memo.push_back("Kr =" + TuningNumber(fit.kr));
    if (options.drawEach) memo.plots.push_back(MCirclePlot(loopN, loopD, table.M, frequencies, fit));
  }
  if (report.cancelled) memo.memo.push_back("Interrupted by the user");
  report.chosen = TangentColumn(table);
  report.choice = IntegralTimeChoice(table);
  if (report.chosen) {
    report.found = true;
    report.kr = table.kr[*report.chosen];
    report.ti = table.ti[*report.chosen];
    report.td = table.alpha * report.ti;
  }
  return report;
}

}  // namespace veltan
