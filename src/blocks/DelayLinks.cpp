#include "blocks/DelayLinks.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "blocks/Selectors.h"
#include "scheme/Parameters.h"

namespace veltan {

namespace {

constexpr ParameterDeclaration kDelay[] = {{"T", "T", 1, kNotNegative, "s"}};
constexpr int kPadeOrder = 10;

// round(T / h), halves to even; T and h as the run has them.
Extended StepsIn(Extended T, Extended h) { return std::nearbyint(T / h); }

// The buffer of a delay T: one value per step of the delay and the newest, but never more than
// the run has steps, since a value older than the run is 0 either way.
Extended BufferLength(Extended T, const RunContext& run) {
  Extended steps = std::max<Extended>(StepsIn(T, run.h), 0);
  if (run.N > 0) steps = std::min<Extended>(steps, run.N);
  return steps + 1;
}

static_assert(std::string_view(kDelay[DelayLink::kT].name) == "T");

}  // namespace

Polynomial PadeDelayDenominator(Extended T) {
  std::vector<Extended> a(kPadeOrder + 1);
  Extended c = 1, power = 1;
  a[0] = 1;
  for (int b = 1; b <= kPadeOrder; ++b) {
    c = c * (kPadeOrder - b + 1) / (b * (2 * kPadeOrder - b + 1));
    power *= T;
    a[b] = c * power;
  }
  return Polynomial::FromCoefficients(a);
}

Polynomial PadeDelayNumerator(Extended T) {
  Polynomial p = PadeDelayDenominator(T);
  for (int b = 1; b <= kPadeOrder; b += 2) p.coef[b] = -Extended(p.coef[b]);
  return p;
}

// --- the ring buffer --------------------------------------------------------------------------

void DelayLine::Reset(std::int64_t length) {
  values_.assign(static_cast<size_t>(std::max<std::int64_t>(length, 1)), Real48());
  head_ = 0;
}

void DelayLine::Release() {
  values_.clear();
  values_.shrink_to_fit();
  head_ = 0;
}

// --- common -----------------------------------------------------------------------------------

DelayLink::DelayLink() : BlockObject(kDelay) {}

void DelayLink::ResetState(const RunContext& run) {
  Output = 0;
  const Extended T = Param(kT);
  line_.Reset(T > 0 ? static_cast<std::int64_t>(BufferLength(T, run)) : 1);
}

std::string DelayLink::RunRefusal(const RunContext& run) const {
  if (run.variableStep) return "a delay works with the constant step only";
  const Extended T = Param(kT);
  if (T < 0) return "T = " + FormatTableValue(T) + " is negative; a delay is 0 or more";
  const Extended length = BufferLength(T, run);
  if (length > kLargestBuffer)
    return "T = " + FormatTableValue(T) + " with the step " + FormatTableValue(run.h) + " keeps " +
           std::to_string(static_cast<std::int64_t>(length)) + " past values, more than " +
           std::to_string(kLargestBuffer) + "; take a larger step or a shorter delay";
  return {};
}

std::int64_t DelayLink::DelaySteps(Extended T, const RunContext& run) {
  // Kept as a count: converting a real to a count stalls the floating-point unit, and T and h
  // stay put for a whole run.
  if (!(T == stepsOf_[0] && run.h == stepsOf_[1] && line_.Length() == stepsLength_)) [[unlikely]] {
    stepsOf_ = {static_cast<double>(T), static_cast<double>(run.h)};
    stepsLength_ = line_.Length();
    steps_ = static_cast<std::int64_t>(
        std::clamp<Extended>(StepsIn(T, run.h), 0, static_cast<Extended>(stepsLength_ - 1)));
  }
  return steps_;
}

// --- 31 ---------------------------------------------------------------------------------------

void TransportDelay::Step(const RunContext& run) {
  if (!Inputs[0] || line_.Length() == 0) return;  // no buffer before a reset
  const Real48 x = Inputs[0]->Output;             // read before the store: the link may feed itself
  Output = line_.At(DelaySteps(Param(kT), run));
  line_.Push(x);
}

// --- 64 ---------------------------------------------------------------------------------------

void ControlledDelay::Open(OpenContext& context) {
  Real48 ignored;
  auto& T = Parameters()[kT];
  context.dialog.EditParameters({{"   Delay   always   <0  ", &T.value, &T.mark},
                                 {" OperEntr must be down  ", &ignored, nullptr}});
}

void ControlledDelay::Step(const RunContext& run) {
  const BlockObject *signal = nullptr, *control = nullptr;
  for (int i = 0; i < 3; ++i) {
    if (!Inputs[i]) continue;
    (IsSelectorInput(Inputs[i]) ? control : signal) = Inputs[i];
  }
  if (!signal || line_.Length() == 0) return;
  line_.Push(signal->Output);
  if (!control) {
    Output = signal->Output;
    return;
  }
  const Extended delay = std::max<Extended>(control->Output, 0);
  Output = line_.At(DelaySteps(delay, run));
}

}  // namespace veltan
