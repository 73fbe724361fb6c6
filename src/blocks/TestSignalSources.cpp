/*
 * Implements the five test-signal blocks: a constant, a sine of the step time, a scaled
 * pseudo-random sequence, a one-step impulse and a ramp. Each block computes its output in Step or
 * ResetState from the run's h, k or t and its own parameters. The constant and the sine read
 * declared parameters through Param; the random and ramp blocks keep Real48 fields set by the
 * dialog, by StoreParameter or by a file. The random block's scale is derived from its range, so
 * each path that sets the range also recomputes the scale and reseeds the generator.
 */
#include "blocks/TestSignalSources.h"

#include <cmath>
#include <string_view>

#include "blocks/ClockStart.h"

namespace veltan {

namespace {
constexpr ParameterDeclaration kStep[] = {{"C", "C", 1}};
constexpr ParameterDeclaration kHarmonic[] = {
    {"Amplitude", "A", 1}, {"w", "w", 1}, {"Phase", "Phase", 0}};
// Ties the index enum to the declaration order: moving Phase within kHarmonic stops the build
// here.
static_assert(std::string_view(kHarmonic[HarmonicSource::kPhase].name) == "Phase");

}  // namespace

StepSource::StepSource() : BlockObject(kStep) {}

// The output is written only here, at reset, from the current C.
void StepSource::ResetState(const RunContext&) { Output = Param(kC); }

HarmonicSource::HarmonicSource() : BlockObject(kHarmonic) {}

void HarmonicSource::Step(const RunContext& run) {
  const Extended t = run.h * run.k;
  const Extended s = std::sin(Param(kPhase) + Param(kW) * t);
  // The 1e-9 test is on the unscaled sine, so when Phase + w t lands on a multiple of pi the
  // output is exactly 0, whatever A is.
  Output = std::fabs(s) < 1e-9L ? 0 : Param(kAmplitude) * s;
}

// The file order is w, A, Phase (indices 1, 0, 2), not the declaration order; LoadFromFile must
// read in the same order.
void HarmonicSource::SaveToFile(BinaryWriter& out) const {
  out.WriteReal48(Parameters()[1].value);
  out.WriteReal48(Parameters()[0].value);
  out.WriteReal48(Parameters()[2].value);
}

void HarmonicSource::LoadFromFile(BinaryReader& in) {
  auto& p = Parameters();
  p[1].value = in.ReadReal48();
  p[0].value = in.ReadReal48();
  p[2].value = in.ReadReal48();
}

void RandomSource::SetDefaults() {
  range_ = 1;
  scale_ = Extended(range_) * (1.0L / 65535);
  generator_ = std::minstd_rand(ClockStart());
}

void RandomSource::Open(OpenContext& context) {
  if (context.dialog.EditValues({{"R", &range_, nullptr}})) {
    scale_ = Extended(range_) * (1.0L / 65535);
    generator_ = std::minstd_rand(ClockStart());
  }
}

void RandomSource::Step(const RunContext&) {
  const auto r = std::uniform_int_distribution<int>(0, 65534)(generator_);
  // r runs from 0 to 65534, so y runs from 0 to 65534/65535 R; with R = 1 the largest value is
  // about 0.99998.
  Output = r * Extended(scale_);
}

void RandomSource::SaveToFile(BinaryWriter& out) const { out.WriteReal48(scale_); }

void RandomSource::LoadFromFile(BinaryReader& in) {
  // Only the scale is in the file, so the range is rebuilt as s times 65535; the generator is not
  // reseeded here.
  scale_ = in.ReadReal48();
  range_ = Extended(scale_) * 65535;
}

void RandomSource::ListParameters(ParameterTable& table) const {
  table.ListParameter(true, "R", scale_);
}

// R is the range typed in the dialog; the table lists the scale it gives.
std::vector<NamedParameter> RandomSource::NamedParameters() const {
  return {{"R", Extended(range_), {}, ""}};
}

bool RandomSource::StoreParameter(std::string_view name, Extended value) {
  if (name != "R") return false;
  range_ = Real48(value);
  scale_ = Extended(range_) * (1.0L / 65535);
  generator_ = std::minstd_rand(ClockStart());
  return true;
}

// Over the first step the impulse has area h times 1/h = 1; for example, h = 0.01 gives y = 100 at
// k = 0.
void DeltaSource::Step(const RunContext& run) { Output = run.k == 0 ? 1 / run.h : 0; }

void RampSource::SetDefaults() {
  slope_ = 1;
  initial_ = 0;
}

void RampSource::Open(OpenContext& context) {
  context.dialog.EditValues({{"K", &slope_, nullptr}, {"H.y.", &initial_, nullptr}});
}

void RampSource::Step(const RunContext& run) {
  if (run.variableStep)
    Output = Extended(initial_) + run.t * Extended(slope_);
  else
    Output = Extended(Output) + run.h * slope_;
}

void RampSource::ResetState(const RunContext& run) {
  // Starting one increment below the initial value makes the first constant-step Step land on it:
  // K = 2, h = 0.1 and an initial value of 0 give -0.2, then 0, 0.2, 0.4.
  Output = Extended(initial_) - run.h * Extended(slope_);
}

void RampSource::SaveToFile(BinaryWriter& out) const { out.WriteReal48(slope_); }

void RampSource::LoadFromFile(BinaryReader& in) {
  slope_ = in.ReadReal48();
  initial_ = 0;
}

void RampSource::ListParameters(ParameterTable& table) const {
  table.ListParameter(true, "K", slope_);
  table.ListParameter(false, "H.y.", initial_);
}

std::vector<NamedParameter> RampSource::NamedParameters() const {
  return {{"K", Extended(slope_), {}, ""}, {"H.y.", Extended(initial_), {}, ""}};
}

bool RampSource::StoreParameter(std::string_view name, Extended value) {
  // Only K and H.y. are accepted, and the value is rounded to the 6-byte format when stored.
  Real48* target = name == "K" ? &slope_ : name == "H.y." ? &initial_ : nullptr;
  if (!target) return false;
  *target = Real48(value);
  return true;
}

}  // namespace veltan
