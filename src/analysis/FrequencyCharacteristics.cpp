/*
 * Tabulates the frequency characteristics of N(s)/D(s). FrequencyRangeError checks a range, and
 * FrequencyGrid turns it into either a log-spaced list or a linear list stepped in 6-byte reals.
 * FrequencyCharacteristic splits W(jw) into P, Q and R, evaluates them at each grid frequency, and
 * keeps only the points that exist and fit the 6-byte range. The result is one curve in one plot.
 */
#include "analysis/FrequencyCharacteristics.h"

#include <cmath>
#include <complex>


namespace veltan {

namespace {

constexpr Extended kPi = 3.1415926535897932385L;

// The plot kind of each item 51..56.
int PlotKind(int methodCode) {
  // Code 56 and any code outside 51..55 take the default kind.
  switch (methodCode) {
    case 51:
      return 3;
    case 52:
      return 5;
    case 53:
      return 6;
    case 54:
      return 7;
    case 55:
      return 8;
    default:
      return 9;
  }
}

// Rejects NaN and infinities as well as values beyond the 6-byte real's largest magnitude.
bool Representable(Extended v) { return std::isfinite(v) && std::fabs(v) <= Real48::kMax; }

long PointCount(const FrequencyRange& range) {
  if (range.logPoints != 0) return range.logPoints;
  const Extended count = std::round((Extended(range.end) - Extended(range.begin)) / range.step);
  // Capped one past the limit so the check below still refuses it without casting a huge count to
  // long; the defaults give round(5 / 0.01) = 500.
  return count > kMaxFrequencyPoints ? kMaxFrequencyPoints + 1 : static_cast<long>(count);
}

}  // namespace

Extended StartFrequency(Extended begin) {
  // Rounded through Real48 so the start matches what a 6-byte real holds.
  if (begin <= 0) return Real48(1e-6L);
  if (begin == 1) return Real48(1.000001L);
  return begin;
}

std::optional<std::string> FrequencyRangeError(const FrequencyRange& range) {
  if (range.begin > range.end) return " w(begin) > w(end) ";
  if (range.begin == range.end) return "w(begin) = w(end): the range is empty";
  if (range.logPoints != 0) {
    if (range.logPoints < 2 || range.logPoints > kMaxFrequencyPoints)
      return "A logarithmic grid takes 2 to " + std::to_string(kMaxFrequencyPoints) + " points";
    if (range.begin <= 0) return "A logarithmic grid needs w(begin) > 0";
    return std::nullopt;
  }
  if (range.step <= 0) return "The step must be greater than 0";
  if (PointCount(range) > kMaxFrequencyPoints)
    return "Too many points: at most " + std::to_string(kMaxFrequencyPoints) +
           "; choose a larger step";
  return std::nullopt;
}

std::vector<Extended> FrequencyGrid(const FrequencyRange& range) {
  std::vector<Extended> grid;
  if (FrequencyRangeError(range)) return grid;
  if (range.logPoints != 0) {
    const Extended first = std::log(Extended(range.begin)), last = std::log(Extended(range.end));
    for (int i = 0; i < range.logPoints; ++i)
      grid.push_back(std::exp(first + (last - first) * i / (range.logPoints - 1)));
    return grid;
  }
  const long count = PointCount(range);
  Real48 w = StartFrequency(range.begin);
  // count + 1 entries at most, as the arrays are sized.
  while (Extended(w) < Extended(range.end) && static_cast<long>(grid.size()) <= count) {
    grid.push_back(w);
    // w stays a 6-byte real, so each sum is rounded as the step accumulates; the defaults run
    // 1e-6, 0.010001, ... up to just below 5.
    w = Extended(w) + Extended(range.step);
  }
  return grid;
}

std::optional<Extended> Phase(Extended p, Extended q) {
  if (p == 0) {
    if (q == 0) return std::nullopt;
    return q > 0 ? kPi / 2 : -kPi / 2;
  }
  const Extended base = std::atan(q / p);
  if (p > 0) return base;
  // p = -1, q = -1: atan(1) = pi/4, minus pi gives -3pi/4; p = -1, q = 0 gives pi.
  return q >= 0 ? base + kPi : base - kPi;
}

MethodResult FrequencyCharacteristic(const Polynomial& n, const Polynomial& d, int methodCode,
                                     const FrequencyRange& range) {
  MethodResult out;
  if (const auto error = FrequencyRangeError(range)) {
    out.error = *error;
    return out;
  }
  Polynomial p, q, r;
  PolyFreqParts(n, d, q, r, p);
  // Evaluated in extended precision: R(w) has twice the degree of D and would leave the 6-byte
  // range long before W(jw) does.
  auto evaluate = [](const Polynomial& poly, Extended w) {
    Extended acc = 0;
    // Horner's scheme from the highest coefficient down.
    for (int i = poly.degree; i >= 0; --i) acc = acc * w + Extended(poly.coef[i]);
    return acc;
  };
  GraphCurve curve;
  curve.caption = "Indicator";
  for (const Extended w : FrequencyGrid(range)) {
    const Extended pw = evaluate(p, w), qw = evaluate(q, w), rw = evaluate(r, w);
    std::optional<Extended> x = w, y;
    if (methodCode == 54) {
      // The phase comes from P and Q alone, so it is not skipped where R(w) = 0.
      y = Phase(pw, qw);
    } else if (rw != 0) {
      const Extended re = pw / rw, im = qw / rw;
      const Extended a = std::sqrt(re * re + im * im);
      switch (methodCode) {
        case 51:
          x = re;
          y = im;
          break;
        case 52:
          y = a;
          break;
        case 53:
          // 20 lg A through natural logarithms; A = 0.1 gives -20.
          if (a > 0) y = 20 * std::log(a) / std::log(Extended(10));
          break;
        case 55:
          y = re;
          break;
        default:
          y = im;
          break;
      }
    }
    // x is w on every plot but the amplitude-phase one, so it is checked as well.
    if (!y || !Representable(*x) || !Representable(*y)) continue;
    curve.x.push_back(Real48(*x).ToDouble());
    curve.y.push_back(Real48(*y).ToDouble());
  }
  GraphRequest plot;
  plot.plotKind = PlotKind(methodCode);
  // The amplitude-phase plot's x is Re W, not w, so it never gets a logarithmic axis.
  plot.logarithmicX = range.logPoints != 0 && methodCode != 51;
  plot.curves.push_back(std::move(curve));
  out.plots.push_back(std::move(plot));
  return out;
}


}  // namespace veltan
