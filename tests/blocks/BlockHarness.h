// A block under test fed by source blocks of chosen codes, stepped one step at a time. A source
// of code 54..59 feeds a control input (the additional-input selectors), any other code a plain
// signal; the test sets each source's output before a step.
#pragma once

#include <memory>
#include <vector>

#include "core/Real48.h"
#include "blocks/BlockFactory.h"
#include "scheme/BlockObject.h"

namespace veltan::testing {

inline constexpr int kPlain = 33;  // a step source: a signal that is no selector

class Harness {
 public:
  explicit Harness(int code, Extended h = 0.01L, std::int32_t N = 100000)
      : block(CreateBlock(code)) {
    run.h = Real48(h);  // as the run takes it from the 6-byte step setting
    run.N = N;
  }

  // Connects a new source of `sourceCode` to input `slot` (0-based) and returns it.
  BlockObject& Feed(int slot, int sourceCode = kPlain, Extended value = 0) {
    sources.push_back(CreateBlock(sourceCode));
    BlockObject& source = *sources.back();
    source.Output = value;
    block->Inputs[slot] = &source;
    return source;
  }
  void Reset() {
    run.k = 0;
    block->ResetState(run);
  }
  // One step at the current step index, which then moves on; returns the output.
  double Step() {
    block->Step(run);
    ++run.k;
    return block->Output.ToDouble();
  }
  // Steps until the step index is `k` (exclusive); returns the last output.
  double StepUntil(std::int32_t k) {
    double y = block->Output.ToDouble();
    while (run.k < k) y = Step();
    return y;
  }
  void Set(int parameter, Extended value) { block->Parameters().at(parameter).value = value; }

  std::unique_ptr<BlockObject> block;
  RunContext run;
  std::vector<std::unique_ptr<BlockObject>> sources;
};

}  // namespace veltan::testing
