// The classical test signals: blocks without inputs that read only the step size and index.
#pragma once

#include <cstdint>
#include <random>

#include "scheme/BlockObject.h"

namespace veltan {

// 33: y = C from the start of the run.
class StepSource final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kC };
  StepSource();
  void ResetState(const RunContext& run) override;
};

// 34: y = A sin(Phase + w t), t = h k; exactly 0 where |sin| < 1e-9.
// Stored in files in the order w, A, Phase.
class HarmonicSource final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kAmplitude, kW, kPhase };
  HarmonicSource();
  void Step(const RunContext& run) override;
  void SaveToFile(BinaryWriter& out) const override;
  void LoadFromFile(BinaryReader& in) override;
};

// 35: y = r s, r uniform in 0..65534, s = R / 65535; only s is stored and listed.
class RandomSource final : public BlockObject {
 public:
  void SetDefaults() override;
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void RegisterParameters(ParameterRegistry&) override {}
  void SaveToFile(BinaryWriter& out) const override;
  void LoadFromFile(BinaryReader& in) override;
  void ListParameters(ParameterTable& table) const override;
  std::vector<NamedParameter> NamedParameters() const override;
  bool StoreParameter(std::string_view name, Extended value) override;
  Extended Scale() const { return scale_; }

 private:
  Real48 range_ = 1, scale_;
  std::minstd_rand generator_;
};

// 36: y = 1/h at the step with k = 0, else 0.
class DeltaSource final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 37: y = initial value + K t: reset to initial - h K, then y += h K each step; in a
// variable-step run, which evaluates it several times per step, y = initial value + K t of the
// evaluation.
// Only K is stored in files; the initial value returns to 0 when a scheme is read.
class RampSource final : public BlockObject {
 public:
  void SetDefaults() override;
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void RegisterParameters(ParameterRegistry&) override {}
  void SaveToFile(BinaryWriter& out) const override;
  void LoadFromFile(BinaryReader& in) override;
  void ListParameters(ParameterTable& table) const override;
  std::vector<NamedParameter> NamedParameters() const override;
  bool StoreParameter(std::string_view name, Extended value) override;

 private:
  Real48 slope_ = 1, initial_;
};

}  // namespace veltan
