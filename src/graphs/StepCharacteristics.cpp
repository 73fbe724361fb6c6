/*
 * Measures a recorded step response against its last sample. ComputeStepInfo multiplies the curve
 * by the sign of the final value, so one upward-going test serves both signs. It finds the rise
 * crossings with FirstReach and the band exit with Between, and fills a StepInfo whose optional
 * fields stay empty when a crossing never happens. StepInfoLines and StepInfoFields render that
 * same StepInfo for the viewer and as key=value text, both through Number, so an absent value
 * reads "nan".
 */
#include "graphs/StepCharacteristics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace veltan {

namespace {

// The share of the record at its end in which the curve must have stayed inside the band.
constexpr double kSettledTail = 0.1;

// Ten significant digits in %g form, so 0.5 prints as "0.5" and 1e-12 as "1e-12"; NaN is written
// as "nan" here instead of being left to printf's own spelling.
std::string Number(double value) {
  if (std::isnan(value)) return "nan";
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string Number(const std::optional<double>& value) { return value ? Number(*value) : "nan"; }

// The time at which the straight line from (t0, v0) to (t1, v1) reaches `level`.
double Between(double t0, double v0, double t1, double v1, double level) {
  // A flat segment has no crossing to interpolate, so its end time is taken. The clamp keeps the
  // result within [t0, t1]; e.g. t0 = 1, v0 = 0.5, t1 = 2, v1 = 1.5 and level 0.9 give 1.4.
  if (v1 == v0) return t1;
  return t0 + (t1 - t0) * std::clamp((level - v0) / (v1 - v0), 0.0, 1.0);
}

// The first time the sign-adjusted curve s·y reaches `level` (s·y >= level), read between
// samples.
std::optional<double> FirstReach(const std::vector<double>& t, const std::vector<double>& y,
                                 double sign, double level) {
  for (size_t i = 0; i < y.size(); ++i) {
    if (sign * y[i] < level) continue;
    // A curve already at the level on its first sample has no earlier sample to interpolate from.
    if (i == 0) return t[0];
    return Between(t[i - 1], sign * y[i - 1], t[i], sign * y[i], level);
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> StepInfo::RiseTime() const {
  if (!riseStart || !riseEnd) return std::nullopt;
  return *riseEnd - *riseStart;
}

StepInfo ComputeStepInfo(const std::vector<double>& t, const std::vector<double>& y,
                         const StepInfoOptions& options) {
  StepInfo info;
  const size_t n = std::min(t.size(), y.size());
  if (n < 2) {
    info.error = "The curve has fewer than two points";
    return info;
  }
  const double yf = y[n - 1];
  info.finalValue = yf;
  size_t peak = 0;
  // The peak is chosen by magnitude, so a negative excursion can be the peak; ties keep the
  // earliest sample.
  for (size_t i = 1; i < n; ++i)
    if (std::fabs(y[i]) > std::fabs(y[peak])) peak = i;
  info.peak = y[peak];
  info.peakTime = t[peak];
  if (options.inputLevel) info.steadyStateError = *options.inputLevel - yf;
  // Every characteristic below is a fraction of yf, so a zero or infinite final value stops here,
  // after the final value, peak and steady-state error are already set.
  if (yf == 0 || !std::isfinite(yf)) {
    info.error = "The final value is 0: the characteristics are measured against it";
    return info;
  }
  const std::vector<double> tt(t.begin(), t.begin() + long(n)), yy(y.begin(), y.begin() + long(n));
  // With yf = -2 the sign is -1 and size 2, so the 10 % level 0.2 is reached where -y >= 0.2, and
  // a swing to y = -2.5 counts as highest 2.5, an overshoot of 25 %.
  const double sign = yf > 0 ? 1 : -1, size = std::fabs(yf);
  info.riseStart = FirstReach(tt, yy, sign, options.riseLow * size);
  info.riseEnd = FirstReach(tt, yy, sign, options.riseHigh * size);

  double highest = sign * yy[0], lowest = sign * yy[0];
  for (const double v : yy) {
    highest = std::max(highest, sign * v);
    lowest = std::min(lowest, sign * v);
  }
  info.overshoot = highest > size ? 100 * (highest - size) / size : 0;
  // Undershoot is how far the sign-adjusted curve goes below zero, against the direction of yf.
  info.undershoot = lowest < 0 ? 100 * -lowest / size : 0;

  // The last sample outside the band; the curve enters it for good between that sample and the
  // next.
  const double half = options.band * size;
  std::optional<size_t> lastOutside;
  // The last sample equals yf, so with a non-negative band it is never outside, and i + 1 below
  // stays in range.
  for (size_t i = n; i-- > 0;)
    if (std::fabs(yy[i] - yf) > half) {
      lastOutside = i;
      break;
    }
  // A curve never outside the band counts as settled from its first time.
  double settling = tt[0];
  if (lastOutside) {
    const size_t i = *lastOutside;
    const double from = std::fabs(yy[i] - yf), to = std::fabs(yy[i + 1] - yf);
    // The distance from yf falls from above half to at most half between these two samples, and
    // the crossing is interpolated on that distance.
    settling = Between(tt[i], from, tt[i + 1], to, half);
  }
  const double span = tt[n - 1] - tt[0];
  // E.g. a record from 0 to 10 whose last entry into the band is at 9.5 leaves a tail of 0.5, less
  // than 1, so settlingTime stays empty: not settled.
  if (!lastOutside || tt[n - 1] - settling >= kSettledTail * span) info.settlingTime = settling;
  return info;
}

std::vector<std::string> StepInfoLines(const StepInfo& info, double band) {
  std::vector<std::string> lines;
  lines.push_back("Final value: " + Number(info.finalValue));
  // The final value and peak are set before either early return in ComputeStepInfo, so they print
  // whether or not an error occurred.
  if (info.error.empty()) {
    lines.push_back("Rise time (10-90 %): " + Number(info.RiseTime()));
    if (info.settlingTime)
      lines.push_back("Settling time (" + Number(100 * band) +
                      " %): " + Number(*info.settlingTime));
    else
      lines.push_back("Settling time (" + Number(100 * band) + " %): not settled");
    lines.push_back("Overshoot: " + Number(info.overshoot) + " %");
    lines.push_back("Undershoot: " + Number(info.undershoot) + " %");
  } else {
    lines.push_back(info.error);
  }
  lines.push_back("Peak: " + Number(info.peak) + " at t = " + Number(info.peakTime));
  if (info.steadyStateError)
    lines.push_back("Steady-state error against curve 1: " + Number(*info.steadyStateError));
  return lines;
}

std::string StepInfoFields(const StepInfo& info) {
  const bool measured = info.error.empty();
  std::string text = "rise=" + Number(measured ? info.RiseTime() : std::nullopt);
  text += " settling=";
  // Three cases: unmeasured gives "nan", measured but never settled gives "not_settled", otherwise
  // the time.
  text += !measured ? "nan" : info.settlingTime ? Number(*info.settlingTime) : "not_settled";
  text += " overshoot=" + (measured ? Number(info.overshoot) : "nan");
  text += " peak=" + Number(info.peak) + " peak_time=" + Number(info.peakTime);
  text += " final=" + Number(info.finalValue);
  text += " undershoot=" + (measured ? Number(info.undershoot) : "nan");
  if (info.steadyStateError) text += " error=" + Number(*info.steadyStateError);
  return text;
}

}  // namespace veltan
