// Additional-input selectors and the blocks that choose among their inputs. A selector (codes 54
// to 59) passes its input on; the block it feeds recognises the value as an additional input by
// the selector's code, so the selectors tell a block which of its inputs is which: in the
// nonlinearities 54 shifts the characteristic along the input axis and 55 along the output axis,
// in the comparator 54 and 55 are the two operands, in the controlled delay any of them is the
// delay, in the plotter 54 is X.
#pragma once

#include "scheme/BlockObject.h"
#include "scheme/CellCodes.h"

namespace veltan {

// A source that feeds an additional input (a selector) rather than the signal.
inline bool IsSelectorInput(const BlockObject* source) {
  return source != nullptr && IsSelector(source->Code);
}

// 54..59: y = x.
class InputSelector final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 100: y = max(in1, in2, in3) over the connected inputs; -1e14 with none.
class MaximumSelector final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 101: y = min(in1, in2, in3) over the connected inputs; 1e14 with none.
class MinimumSelector final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 84: the operands u1 (from selector 54) and u2 (from selector 55); other sources are ignored.
//   both present: y = A if u2 <= u1, else B;  one present: y = A if it is >= 0, else B;
//   none: y unchanged.
class Comparator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB };
  Comparator();
  void Step(const RunContext& run) override;
};

}  // namespace veltan
