// Delay links: W(p) = e^(-T p). The run keeps the past inputs in a ring buffer of n + 1 values,
// n = round(T / h), so a step costs the same whatever the delay; the analysis takes the (10, 10)
// Padé approximant of e^(-T p): D = sum a_b p^b with a_0 = 1, a_b = c_b T^b,
// c_b = c_(b-1) (10 - b + 1) / (b (20 - b + 1)), and N the same with the odd powers negated.
// Both work with the constant step only.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "scheme/BlockObject.h"

namespace veltan {

// The (10, 10) Padé approximant of e^(-T p).
Polynomial PadeDelayNumerator(Extended T);
Polynomial PadeDelayDenominator(Extended T);

// Past values, the newest at position 0: Push(x) moves every value one place older and puts x at
// 0; At(i) is the value pushed i pushes ago (0 for positions never written since Reset).
class DelayLine {
 public:
  // `length` values, all 0; keeps the storage it already has when that is enough.
  void Reset(std::int64_t length);
  std::int64_t Length() const { return static_cast<std::int64_t>(values_.size()); }
  Real48 At(std::int64_t i) const {
    std::int64_t j = head_ + i;
    if (j >= Length()) j -= Length();
    return values_[j];
  }
  void Push(Real48 x) {
    head_ = head_ == 0 ? Length() - 1 : head_ - 1;
    values_[head_] = x;
  }
  void Release();

 private:
  std::vector<Real48> values_;
  std::int64_t head_ = 0;
};

// What both delays share: the parameter T, the buffer sized at reset, the refusal of a delay
// that is negative or would take more memory than a run can sensibly hold, the Padé polynomials.
class DelayLink : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kT };
  // The largest buffer a delay may hold, in values.
  static constexpr std::int64_t kLargestBuffer = 50'000'000;

  void FreeRunData() override { line_.Release(); }
  void ResetState(const RunContext& run) override;
  Polynomial Numerator() const override { return PadeDelayNumerator(Param(kT)); }
  Polynomial Denominator() const override { return PadeDelayDenominator(Param(kT)); }
  std::string RunRefusal(const RunContext& run) const override;
  const DelayLine& Line() const { return line_; }

 protected:
  DelayLink();
  // round(T / h) for this step, at most the buffer's last position.
  std::int64_t DelaySteps(Extended T, const RunContext& run);
  DelayLine line_;

 private:
  // round(T / h) limited to the buffer, and the T, h and buffer length it was computed for.
  std::int64_t steps_ = 0;
  std::array<double, 2> stepsOf_{std::numeric_limits<double>::quiet_NaN(), 0};
  std::int64_t stepsLength_ = -1;
};

// 31: y(k) = x(k - n - 1), n = round(T/h): the input of n + 1 steps before, 0 before the run.
class TransportDelay final : public DelayLink {
 public:
  void Step(const RunContext& run) override;
};

// 64: the signal delayed by the control value: y(k) = x(k - n), n = round(max(u, 0) / h) and at
// most round(T/h), u the value from a selector (codes 54 to 59), x the other source; without a
// control the signal passes unchanged, without a signal the output stays.
class ControlledDelay final : public DelayLink {
 public:
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
};

}  // namespace veltan
