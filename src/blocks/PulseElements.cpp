/*
 * Implements three sampled-signal blocks that read input 0 on each step of a constant-step run and
 * do nothing while it is unconnected. The pulse element keeps its period in its own field, with
 * its own dialog, file storage, refusal check and named-parameter access. The two modulators take
 * their parameters from declaration tables through Param. Each keeps a step counter or model time
 * that ResetState zeroes before a run.
 */
#include "blocks/PulseElements.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "blocks/StepTime.h"

namespace veltan {

namespace {

// The order of these entries fixes the index enums in the header: kT for the first kind, kPulse
// and kPeriod for the second.
constexpr ParameterDeclaration kFirstKind[] = {{"T", "T", 0.1}};
constexpr ParameterDeclaration kSecondKind[] = {{"t imp", "t imp", 0.1}, {"T discr", "T discr", 1}};
constexpr const char* kPeriodLabel = "T(s)";
// Samples smaller than this are 0.
constexpr Extended kSmallestSample = 1e-9L;

// A step count from a real: whole, from 0 up to what a count can hold.
std::int64_t Count(Extended steps) {
  // The negated test sends negatives, zero and NaN to 0.
  if (!(steps > 0)) return 0;
  if (steps >= static_cast<Extended>(std::numeric_limits<std::int64_t>::max()))
    return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(steps);
}

}  // namespace

// --- 39 ---------------------------------------------------------------------------------------

void PulseElement::SetDefaults() { period_ = 1; }

void PulseElement::Open(OpenContext& context) {
  context.dialog.EditValues({{kPeriodLabel, &period_, nullptr}});
}

void PulseElement::ResetState(const RunContext&) {
  counter_ = 0;
  Output = 0;
}

void PulseElement::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Real48 x = Inputs[0]->Output;
  ++counter_;
  // d steps per period; a period of 0 samples every step.
  const std::int64_t d =
      std::max<std::int64_t>(Count(std::trunc(Extended(period_) * run.N / run.endTime + 1)), 1);
  // At k = 0 the counter has just become 1, so this branch is skipped and the last branch samples
  // x and restarts the count.
  if (run.k % d == 0 && counter_ > 1) {
    Output = x;
    counter_ = 1;
  } else if (run.k != 0) {
    Output = 0;
  } else {
    Output = x;
    counter_ = 1;
  }
  // Outputs of magnitude below 1e-9 are stored as exact zeros.
  if (std::fabs(Extended(Output)) < kSmallestSample) Output = 0;
}

std::string PulseElement::RunRefusal(const RunContext&) const {
  if (period_ < 0) return "the period T(s) = " + FormatTableValue(period_) + " is negative";
  return {};
}

void PulseElement::SaveToFile(BinaryWriter& out) const { out.WriteReal48(period_); }

void PulseElement::LoadFromFile(BinaryReader& in) { period_ = in.ReadReal48(); }

void PulseElement::ListParameters(ParameterTable& table) const {
  table.ListParameter(true, kPeriodLabel, period_);
}

std::vector<NamedParameter> PulseElement::NamedParameters() const {
  return {{kPeriodLabel, Extended(period_), kNotNegative, "s"}};
}

bool PulseElement::StoreParameter(std::string_view name, Extended value) {
  if (name != kPeriodLabel) return false;
  period_ = Real48(value);
  return true;
}

// --- 41 ---------------------------------------------------------------------------------------

FirstKindModulator::FirstKindModulator() : BlockObject(kFirstKind) {}

void FirstKindModulator::ResetState(const RunContext&) {
  counter_ = 0;
  held_ = 0;
  Output = 0;
}

void FirstKindModulator::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Real48 x = Inputs[0]->Output;
  ++counter_;
  // For T = 0.1 and h = 0.01, n = 10. A non-zero input at step k is held through step k + 10, and
  // the output is 0 from step k + 11 until the next non-zero input.
  const Extended n = std::nearbyint(Param(kT) / run.h);
  if (Extended(x) != 0) {
    held_ = x;
    counter_ = 0;
  }
  Output = counter_ > n ? Real48() : held_;
}

// --- 42 ---------------------------------------------------------------------------------------

SecondKindModulator::SecondKindModulator() : BlockObject(kSecondKind) {}

void SecondKindModulator::ResetState(const RunContext&) {
  time_ = 0;
  periodStart_ = 0;
  Output = 0;
}

void SecondKindModulator::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  time_ = run.h * run.k;
  const Extended pulse = Param(kPulse), period = Param(kPeriod);
  // When TimeReached accepts the time since the period start against the period, the period
  // restarts at the current time.
  if (TimeReached(Extended(time_) - Extended(periodStart_), period, run.h)) periodStart_ = time_;
  const Extended sinceStart = Extended(time_) - Extended(periodStart_);
  // The input passes only while TimeReached accepts the pulse length against the time since the
  // period start; otherwise the output is 0.
  Output = TimeReached(pulse, sinceStart, run.h) ? Inputs[0]->Output : Real48();
}

}  // namespace veltan
