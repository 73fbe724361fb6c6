// Nonlinear blocks with a memory or a second operand: the backlash, the signum relay and the
// power function. While their signal input is not connected they do nothing.
#pragma once

#include <cstdint>
#include <string>

#include "scheme/BlockObject.h"

namespace veltan {

// 45: a gap of half-width a with the slope s = k / a^2 on either edge:
//   y' = s (x - a) when x > a + y/s,  s (x + a) when x < y/s - a,  else y;  y = Nu at the start.
//   Describing function (B = 1 - 2a/A), for A >= a:
//   q(A) = (s/pi) (pi/2 + asin B + 2 B sqrt((a/A)(1 - a/A))),  q1(A) = -(4 s a / (pi A)) (1 - a/A);
//   0 below.
class Backlash final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kK, kNu };
  Backlash();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  std::uint8_t HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) override;
  std::string RunRefusal(const RunContext& run) const override;
};

// 80: a two-level output r = +-Nu that reverses when the input has fallen by d from the peak it
// last passed, and every Tnep seconds when Tnep > 0; r = Nu at the start.
class SignumRelay final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kD, kNu, kTnep };
  SignumRelay();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Real48 time_, nextReversal_, level_, previousInput_, peak_;
  std::int64_t counter_ = 1;
  bool armed_ = false;
};

// 73: y = b^e, the base b from the signal and the exponent e from a selector (codes 54 to 59):
//   exp(e ln b) for b > 0; for b = 0 and for a negative b with a whole exponent the power's value;
//   unchanged where b^e is not a finite real, and while either operand is missing.
class PowerFunction final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

}  // namespace veltan
