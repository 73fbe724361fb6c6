// Shaping blocks whose output depends on the present input and on time: the universal quantizer
// and the pulse-amplitude modulator of special form. While the input is not connected they do
// nothing.
#pragma once

#include <cstdint>
#include <string>

#include "scheme/BlockObject.h"

namespace veltan {

// 76: every "Step OX" seconds at most, y moves towards x by whole quanta "Step OY" once they are
// more than half a quantum apart: by q = max(1, trunc(|x - y| / Step OY)) quanta, so that
// afterwards |x - y| < Step OY. Time starts at 0 with every run.
class UniversalQuantizer final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kStepY, kStepX };
  UniversalQuantizer();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  std::string RunRefusal(const RunContext& run) const override;

 private:
  Real48 time_, lastUpdate_;
};

// 40: a non-zero input x starts, at its step ks, the damped oscillation
//   y(k) = |x| e^(-Zatuh (k - ks) h) sin(w (k - ks) h + sign(x) pi/2 + Faza),
// which runs freely while the input is 0 (y = 0 before the first start). Stored and listed in
// the order Decr ("Faza(rad)"), Amplitude ("Zatuh"), w ("w(rad/s)"); the dialog and the table
// rows show Zatuh, w, Faza.
class SpecialFormModulator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kPhase, kDamping, kW };  // stored as Decr, Amplitude, w
  SpecialFormModulator();
  void Open(OpenContext& context) override;
  void SetDefaults() override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void ListParameters(ParameterTable& table) const override;
  std::vector<NamedParameter> NamedParameters() const override;
  bool StoreParameter(std::string_view name, Extended value) override;

 private:
  void Clear();
  Real48 startAmplitude_;
  int sign_ = 1;
  std::int32_t startStep_ = 0;
  bool active_ = false;
};

}  // namespace veltan
