// The indices a study measures on one recorded curve y(t) of a run:
//   final, max, min   the last value, the largest and the smallest;
//   ise               the integral of y^2 dt (the optimization's "Integral(x^2)", which is its
//                     "Integral(e^2)" when the curve is the error);
//   iae, itae         the integrals of |y| dt and of t |y| dt;
//   t1max             the time of the last new maximum (the optimization's "T1max(c)");
//   stable            1 when the run finished, 0 when it ended early as unstable;
//   rise, settling, overshoot, peak, peak_time
//                     the step-response characteristics (graphs/StepCharacteristics; NaN where
//                     they cannot be read or the response has not settled).
// The integrals sum over the recorded points as the criterion block sums over the steps:
// each point's value times the time since the point before. Every index but `stable` is NaN
// for a run that did not finish: a diverging curve has no final value.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltan {

enum class StudyMeasure {
  Final,
  Max,
  Min,
  Ise,
  Iae,
  Itae,
  T1max,
  Stable,
  Rise,
  Settling,
  Overshoot,
  Peak,
  PeakTime,
};

// The measure a name stands for ("final", "peak_time", ...); nothing when none does.
std::optional<StudyMeasure> ParseStudyMeasure(const std::string& name);
const char* StudyMeasureName(StudyMeasure measure);
// "final, max, min, ..." for messages and the usage.
std::string StudyMeasureNames();

// The measures of a curve with `points` points (t ascending) of a run that finished or not;
// `values` gets one number per measure.
void MeasureCurve(const std::vector<double>& t, const std::vector<double>& y, bool finished,
                  const std::vector<StudyMeasure>& measures, std::vector<double>& values);

}  // namespace veltan
