/*
 * Steps, resets and parameter handling of the universal quantizer and the special-form modulator.
 * The quantizer keeps its own clock and the time of its last update, and ResetState clears both.
 * The modulator remembers the step and amplitude of the last non-zero input. It shows its
 * parameters in the order of kModulatorRows rather than the order they are stored in.
 */
#include "blocks/ShapingBlocks.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "blocks/StepTime.h"

namespace veltan {

namespace {

constexpr ParameterDeclaration kQuantizer[] = {{"Step OY", "Step OY", 1, kPositive},
                                               {"Step OX", "Step OX", 1}};
constexpr ParameterDeclaration kModulator[] = {
    {"Decr", "Faza(rad)", 0}, {"Amplitude", "Zatuh", 0}, {"w", "w(rad/s)", 1}};
// The modulator's dialog and table rows, as indices of its parameters.
constexpr int kModulatorRows[] = {1, 2, 0};
constexpr Extended kPi = 3.14159265358979323846264338327950288L;

// Keeps the enum indices in step with the declaration order.
static_assert(std::string_view(kQuantizer[UniversalQuantizer::kStepX].name) == "Step OX");

static_assert(std::string_view(kModulator[SpecialFormModulator::kW].name) == "w");

}  // namespace

// --- 76 ---------------------------------------------------------------------------------------

UniversalQuantizer::UniversalQuantizer() : BlockObject(kQuantizer) {}

void UniversalQuantizer::ResetState(const RunContext&) {
  time_ = 0;
  lastUpdate_ = 0;
  Output = 0;
}

void UniversalQuantizer::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, quantum = Param(kStepY), interval = Param(kStepX);
  // lastUpdate_ advances by a whole interval each time an update is taken, so updates stay on a
  // grid of Step OX instead of restarting from whichever step fired.
  if (TimeReached(std::fabs(Extended(time_) - Extended(lastUpdate_)), interval / 2, run.h)) {
    const Extended y = Output, distance = std::fabs(x - y);
    // A quantum set to 0 or below during the run would never be reached: the output stays.
    if (quantum > 0 && distance > quantum / 2) {
      // At least one quantum once the half-quantum threshold is passed. With Step OY = 1 and y =
      // 0, x = 0.7 moves the output to 1, and x = 2.6 moves it 2 quanta to 2, leaving 0.6.
      const Extended quanta = std::max<Extended>(1, std::trunc(distance / quantum));
      Output = x > y ? y + quanta * quantum : y - quanta * quantum;
    }
    lastUpdate_ = Extended(lastUpdate_) + interval;
  }
  time_ = Extended(time_) + run.h;
}

std::string UniversalQuantizer::RunRefusal(const RunContext&) const {
  if (Param(kStepY) <= 0)
    return "Step OY = " + FormatTableValue(Param(kStepY)) + ": a quantum must be greater than 0";
  return {};
}

// --- 40 ---------------------------------------------------------------------------------------

SpecialFormModulator::SpecialFormModulator() : BlockObject(kModulator) {}

void SpecialFormModulator::Clear() {
  startAmplitude_ = 0;
  sign_ = 1;
  startStep_ = 0;
  active_ = false;
}

void SpecialFormModulator::SetDefaults() {
  BlockObject::SetDefaults();
  Clear();
}

void SpecialFormModulator::ResetState(const RunContext&) {
  Clear();
  Output = 0;
}

// The rows point at the stored records, so the dialog edits them in place, in the order Zatuh, w,
// Faza.
void SpecialFormModulator::Open(OpenContext& context) {
  std::vector<ParameterDialog::Row> rows;
  for (int i : kModulatorRows) {
    auto& record = Parameters()[i];
    rows.push_back({ParameterDeclarations()[i].label, &record.value, &record.mark});
  }
  context.dialog.EditParameters(rows);
}

void SpecialFormModulator::ListParameters(ParameterTable& table) const {
  bool first = true;
  for (int i : kModulatorRows) {
    table.ListParameter(first, Parameters()[i].name, Parameters()[i].value);
    first = false;
  }
}

std::vector<NamedParameter> SpecialFormModulator::NamedParameters() const {
  const auto all = BlockObject::NamedParameters();
  std::vector<NamedParameter> named;
  for (int i : kModulatorRows) named.push_back(all[i]);
  return named;
}

bool SpecialFormModulator::StoreParameter(std::string_view name, Extended value) {
  return BlockObject::StoreParameter(name, value);
}

void SpecialFormModulator::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output;
  if (x != 0) {
    // Every non-zero input starts the oscillation afresh.
    sign_ = x > 0 ? 1 : -1;
    startStep_ = run.k;
    startAmplitude_ = std::fabs(x);
    active_ = true;
  }
  if (!active_) {
    Output = 0;
    return;
  }
  const Extended phase = Param(kPhase), damping = Param(kDamping), w = Param(kW), h = run.h;
  // Steps since the last start. At the start step elapsed is 0, so with Faza = 0 the output is |x|
  // sin(±pi/2) = x.
  const Extended elapsed = static_cast<Extended>(run.k - startStep_);
  Output = std::exp(-damping * elapsed * h) * Extended(startAmplitude_) *
           std::sin(h * elapsed * w + sign_ * kPi / 2 + phase);
}

}  // namespace veltan
