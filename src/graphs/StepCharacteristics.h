// Step-response characteristics of a recorded curve y(t), with the final value yf the curve's
// last value:
//   rise time      from the first time y reaches 10 % of yf to the first time it reaches 90 %;
//   settling time  the last entry into the band |y - yf| <= band * |yf| (2 % unless set);
//   overshoot      (max(y) - yf) / yf in %, undershoot  -min(y) / yf in % (signs taken with yf's);
//   peak           the value of largest |y| and its time.
// Times are read between samples by linear interpolation. A curve whose last entry into the band
// falls in the last tenth of the record has not shown that it stays there: it is "not settled".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltan {

struct StepInfoOptions {
  double band = 0.02;  // the settling band, a fraction of the final value
  double riseLow = 0.1, riseHigh = 0.9;
  // The input's level, when known: the steady-state error is measured against it.
  std::optional<double> inputLevel;
};

struct StepInfo {
  // A reason the characteristics cannot be read (fewer than two points, a final value of 0).
  std::string error;
  double finalValue = 0;
  std::optional<double> riseStart, riseEnd;  // the 10 % and 90 % times
  std::optional<double> settlingTime;        // nothing: not settled
  double overshoot = 0, undershoot = 0;      // %
  double peak = 0, peakTime = 0;
  std::optional<double> steadyStateError;  // input level - final value
  std::optional<double> RiseTime() const;
};

// `t` ascending, `y` the same length.
StepInfo ComputeStepInfo(const std::vector<double>& t, const std::vector<double>& y,
                         const StepInfoOptions& options = {});

// The characteristics as the graph viewer lists them, one line each.
std::vector<std::string> StepInfoLines(const StepInfo& info, double band);

// "rise=... settling=... overshoot=... peak=... peak_time=... final=... undershoot=..." (and
// "error=..." when measured), numbers %.10g, "nan" for what cannot be read, "not_settled".
std::string StepInfoFields(const StepInfo& info);

}  // namespace veltan
