/*
 * Implements three small source blocks: a trigger that toggles its output on rising crossings of
 * an input level, a commutator that flips the sign of its output, and a source of random 0 or 1
 * values. The commutator and the random source add the run's step h to an elapsed time each step,
 * test it against T with TimeReached, and clear it when it fires. ResetState sets their starting
 * output. The trigger keeps the previous input between steps, so only a rise from below the level
 * to above it toggles.
 */
#include "blocks/SmallGenerators.h"

#include <cmath>
#include <string_view>

#include "blocks/ClockStart.h"
#include "blocks/StepTime.h"

namespace veltan {

namespace {

constexpr ParameterDeclaration kCommutator[] = {{"T", "T", 0}, {"A", "A", 1}, {"NU", "NU", 1}};
constexpr ParameterDeclaration kRandomBinary[] = {{"T", "T", 1}};
constexpr const char *kInputLabel = "Input", *kOutputLabel = "Output";

// Ties the enum index to its position in the declaration table, so reordering the table stops the
// build instead of reading the wrong parameter.
static_assert(std::string_view(kCommutator[Commutator::kNu].name) == "NU");

}  // namespace

// --- 44 ---------------------------------------------------------------------------------------

void ToggleTrigger::SetDefaults() {
  inputLevel_ = 0.1L;
  outputLevel_ = 1;
  previousInput_ = 0;
}

void ToggleTrigger::Open(OpenContext& context) {
  context.dialog.EditValues(
      {{kInputLabel, &inputLevel_, nullptr}, {kOutputLabel, &outputLevel_, nullptr}});
}

void ToggleTrigger::ResetState(const RunContext&) {
  Output = 0;
  previousInput_ = 0;
}

void ToggleTrigger::Step(const RunContext&) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, level = inputLevel_;
  // Both comparisons are strict. With level 0.1, a previous input of 0.05 and x = 0.2 toggle; on
  // the next step the previous input is 0.2, so nothing happens. An input that starts exactly at
  // 0.1 never toggles.
  if (x > level && Extended(previousInput_) < level)
    Output = Extended(Output) == Extended(outputLevel_) ? Real48() : outputLevel_;
  // The previous input is kept as Real48, so the next step compares against the 6-byte rounded
  // value.
  previousInput_ = x;
}

void ToggleTrigger::SaveToFile(BinaryWriter& out) const {
  out.WriteReal48(inputLevel_);
  out.WriteReal48(outputLevel_);
}

void ToggleTrigger::LoadFromFile(BinaryReader& in) {
  inputLevel_ = in.ReadReal48();
  outputLevel_ = in.ReadReal48();
}

void ToggleTrigger::ListParameters(ParameterTable& table) const {
  table.ListParameter(true, kInputLabel, inputLevel_);
  table.ListParameter(false, kOutputLabel, outputLevel_);
}

std::vector<NamedParameter> ToggleTrigger::NamedParameters() const {
  return {{kInputLabel, Extended(inputLevel_), {}, ""},
          {kOutputLabel, Extended(outputLevel_), {}, ""}};
}

bool ToggleTrigger::StoreParameter(std::string_view name, Extended value) {
  Real48* target = name == kInputLabel    ? &inputLevel_
                   : name == kOutputLabel ? &outputLevel_
                                          : nullptr;
  if (!target) return false;
  *target = Real48(value);
  return true;
}

// --- 81 ---------------------------------------------------------------------------------------

Commutator::Commutator() : BlockObject(kCommutator) {}

void Commutator::ResetState(const RunContext&) {
  elapsed_ = 0;
  Output = Param(kA);
}

void Commutator::Step(const RunContext& run) {
  elapsed_ = Extended(elapsed_) + run.h;
  if (TimeReached(elapsed_, Param(kT), run.h)) {
    // A = 0 gives a constant 0, since the sign flip has nothing to change.
    Output = -Extended(Output);
    elapsed_ = 0;
  }
}

// --- 97 ---------------------------------------------------------------------------------------

RandomBinarySource::RandomBinarySource() : BlockObject(kRandomBinary) {}

Extended RandomBinarySource::Draw() {
  // Under the default rounding mode, draws below 0.5 give 0, draws above give 1, and exactly 0.5
  // rounds to even, giving 0.
  return std::nearbyint(std::uniform_real_distribution<double>(0, 1)(generator_));
}

void RandomBinarySource::ResetState(const RunContext&) {
  // Reseeded from ClockStart() at every reset, so the first output is drawn before the first step.
  generator_ = std::mt19937(ClockStart());
  Output = Draw();
  elapsed_ = 0;
}

void RandomBinarySource::Step(const RunContext& run) {
  elapsed_ = Extended(elapsed_) + run.h;
  if (TimeReached(elapsed_, Param(kT), run.h)) {
    Output = Draw();
    elapsed_ = 0;
  }
}

}  // namespace veltan
