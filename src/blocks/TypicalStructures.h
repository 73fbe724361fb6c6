// Multiplicative typical structures: an integrator between two multiplications by a second
// (and third) signal, given through selectors. I = Nu at the start; y = 0 until the first step.
// While the signal u1 is not connected they do nothing; a multiplier that is not connected is 0.
#pragma once

#include "scheme/BlockObject.h"

namespace veltan {

// 82: I' = I + h Kx1 u1 u2,  y = u2 Kx2 I';  u2 from a selector (codes 54 to 59), u1 the signal.
// 83: I' = I + h Kx1 u1 u2,  y = u3 Kx2 I';  u2 from selector 54, u3 from selector 55.
class TypicalStructure final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kKx1, kKx2, kNu };
  TypicalStructure();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Real48 integral_;
};

}  // namespace veltan
