/*
 * Maps measure names to the enum and back through one table, and computes a run's measures from
 * one recorded curve. MeasureCurve first fills every value with NaN and sets stable from whether
 * the run finished. Then, only for a finished run with points, it gathers the extremes, t1max and
 * the three integrals in a single pass. The step-response characteristics are computed at most
 * once, and only when a requested measure needs them.
 */
#include "studies/StudyMeasures.h"

#include <cmath>
#include <limits>
#include <utility>

#include "graphs/StepCharacteristics.h"

namespace veltan {

namespace {

// The table's order is the order StudyMeasureNames lists. Both lookups scan it from the top, so
// the first entry matching a name or a measure wins.
constexpr std::pair<StudyMeasure, const char*> kNames[] = {
    {StudyMeasure::Final, "final"},
    {StudyMeasure::Max, "max"},
    {StudyMeasure::Min, "min"},
    {StudyMeasure::Ise, "ise"},
    {StudyMeasure::Iae, "iae"},
    {StudyMeasure::Itae, "itae"},
    {StudyMeasure::T1max, "t1max"},
    {StudyMeasure::Stable, "stable"},
    {StudyMeasure::Rise, "rise"},
    {StudyMeasure::Settling, "settling"},
    {StudyMeasure::Overshoot, "overshoot"},
    {StudyMeasure::Peak, "peak"},
    {StudyMeasure::PeakTime, "peak_time"},
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsStepCharacteristic(StudyMeasure measure) {
  return measure == StudyMeasure::Rise || measure == StudyMeasure::Settling ||
         measure == StudyMeasure::Overshoot || measure == StudyMeasure::Peak ||
         measure == StudyMeasure::PeakTime;
}

}  // namespace

std::optional<StudyMeasure> ParseStudyMeasure(const std::string& name) {
  for (const auto& [measure, text] : kNames)
    if (name == text) return measure;
  return std::nullopt;
}

const char* StudyMeasureName(StudyMeasure measure) {
  for (const auto& [m, text] : kNames)
    if (m == measure) return text;
  // A measure missing from kNames gets the empty string.
  return "";
}

std::string StudyMeasureNames() {
  std::string names;
  for (const auto& [measure, text] : kNames)
    names += (names.empty() ? "" : ", ") + std::string(text);
  return names;
}

void MeasureCurve(const std::vector<double>& t, const std::vector<double>& y, bool finished,
                  const std::vector<StudyMeasure>& measures, std::vector<double>& values) {
  // NaN is the default for every slot, so an unfinished run, an empty curve or an unreadable step
  // characteristic leaves NaN there; stable alone is set for every run.
  values.assign(measures.size(), kNaN);
  for (std::size_t m = 0; m < measures.size(); ++m)
    if (measures[m] == StudyMeasure::Stable) values[m] = finished ? 1 : 0;
  // When t and y differ in length, only their common prefix is measured.
  const std::size_t n = std::min(t.size(), y.size());
  if (!finished || n == 0) return;
  // t1max moves only on a strictly larger value, so a flat top keeps the time the top was first
  // reached.
  double maximum = y[0], minimum = y[0], t1max = t[0];
  double ise = 0, iae = 0, itae = 0;
  // The sums start at the second point: each point adds its value times the gap since the point
  // before, so the first point adds nothing. With t = {0, 1, 3} and y = {2, 1, 1}, ise = 1·1 + 1·2
  // = 3.
  for (std::size_t i = 1; i < n; ++i) {
    if (y[i] > maximum) {
      maximum = y[i];
      t1max = t[i];
    }
    minimum = std::min(minimum, y[i]);
    const double dt = t[i] - t[i - 1];
    ise += y[i] * y[i] * dt;
    iae += std::fabs(y[i]) * dt;
    itae += t[i] * std::fabs(y[i]) * dt;
  }
  std::optional<StepInfo> step;
  for (std::size_t m = 0; m < measures.size(); ++m) {
    // Step info is computed on copies of the first n points, the first time a step measure comes
    // up; later step measures reuse it.
    if (IsStepCharacteristic(measures[m]) && !step)
      step = ComputeStepInfo(std::vector<double>(t.begin(), t.begin() + n),
                             std::vector<double>(y.begin(), y.begin() + n));
    double& value = values[m];
    switch (measures[m]) {
      case StudyMeasure::Final:
        value = y[n - 1];
        break;
      case StudyMeasure::Max:
        value = maximum;
        break;
      case StudyMeasure::Min:
        value = minimum;
        break;
      case StudyMeasure::Ise:
        value = ise;
        break;
      case StudyMeasure::Iae:
        value = iae;
        break;
      case StudyMeasure::Itae:
        value = itae;
        break;
      case StudyMeasure::T1max:
        value = t1max;
        break;
      case StudyMeasure::Stable:
        break;
      case StudyMeasure::Rise:
        // RiseTime and settlingTime may be empty; then, as on a step error, the value stays NaN.
        if (step->error.empty() && step->RiseTime()) value = *step->RiseTime();
        break;
      case StudyMeasure::Settling:
        if (step->error.empty() && step->settlingTime) value = *step->settlingTime;
        break;
      case StudyMeasure::Overshoot:
        if (step->error.empty()) value = step->overshoot;
        break;
      case StudyMeasure::Peak:
        if (step->error.empty()) value = step->peak;
        break;
      case StudyMeasure::PeakTime:
        if (step->error.empty()) value = step->peakTime;
        break;
    }
  }
}

}  // namespace veltan
