// The pulse element and the pulse-amplitude modulators: a continuous signal turned into pulses
// for the study of sampled-data systems. They count steps of the constant-step run (k the step
// index, h the step, N the step count, T the end time). While the input is not connected they do
// nothing.
#pragma once

#include <cstdint>
#include <string>

#include "scheme/BlockObject.h"

namespace veltan {

// 39: an ideal sampler with the period Tp ("T(s)", a plain value without a mark):
//   y(k) = x(k) where k is a multiple of d = trunc(Tp N / T + 1) (about Tp/h + 1 steps), and at
//   k = 0; else 0; |y| < 1e-9 gives 0.
class PulseElement final : public BlockObject {
 public:
  void SetDefaults() override;
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void SaveToFile(BinaryWriter& out) const override;
  void ListParameters(ParameterTable& table) const override;
  std::vector<NamedParameter> NamedParameters() const override;
  bool StoreParameter(std::string_view name, Extended value) override;
  void LoadFromFile(BinaryReader& in) override;
  std::string RunRefusal(const RunContext& run) const override;
  Extended Period() const { return period_; }

 private:
  Real48 period_;
  std::int64_t counter_ = 0;
};

// 41: a non-zero input x(k) starts a pulse of height x(k) lasting n + 1 steps, n = round(T/h);
//   y = 0 once the pulse has ended.
class FirstKindModulator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kT };
  FirstKindModulator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  std::int64_t counter_ = 0;
  Real48 held_;
};

// 42: y = x during the first "t imp" seconds of every period "T discr", else 0 (t = h k; a period
// starts when t - t0 >= T discr).
class SecondKindModulator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kPulse, kPeriod };
  SecondKindModulator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Real48 time_, periodStart_;
};

}  // namespace veltan
