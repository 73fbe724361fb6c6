// Triggers, the pulse counter, memory cells, switches and the multiplexer. They work on logic
// values (0 false, anything else true; outputs exactly 1 or 0) and tell their inputs apart by the
// block feeding each: selector 54 gives the first role (S, J, D, a, D0), 55 the second (R, K, b,
// D1), 56..59 the multiplexer's D2, D3, A0, A1; a plain source (no selector) the clock, T, the
// control u or the strobe E. An input through a selector a block does not use is ignored; an
// unconnected input counts as 0. None has a transfer function of its own.
#pragma once

#include "scheme/BlockObject.h"

namespace veltan {

// Triggers; Q is the output, "Nu" its value after reset. A step in which an input the trigger
// uses is neither exactly 0 nor exactly 1 changes nothing.
// 127 RS:  S != R: Q := S (1 on S, 0 on R); S = R: Q holds.
// 128 JK:  only in a step where J or K changed: J != K: Q := J; J = K = 1: Q := 1 - Q.
// 129 T:   Q := 1 - Q in a step where T changed to 1.
// 130, 131, 132: as 127, 128 (Q := J whenever J != K, toggling only on a change to J = K = 1)
//          and D (Q := D), acting only in steps with Clk = 1.
// 133, 134, 135: master and slave: in steps with Clk = 1 the inner state is computed as by 130,
//          131, 132; in a step where Clk falls, Q := the inner state. After reset the inner
//          state is Nu, so a falling clock alone never changes Q.
class Trigger final : public BlockObject {
 public:
  Trigger();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Extended inner_ = 0;
  Extended previousFirst_ = 0, previousSecond_ = 0, previousClock_ = 0;
};

// 123: y := max(y, x); 124: y := min(y, x); y = 0 after reset.
class ExtremeMemory final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 125: y = a when u >= 0, else b. 126: y = b when u != 0, else a.
class SignalSwitch final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 136: with E != 0, y = D(2 A1 + A0); with E = 0, y = 0. A step with A0, A1 or E neither 0 nor 1
// changes nothing.
class Multiplexer final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 137: counts rises and falls of its input; whenever they are equal (n whole pulses), y = 0 for
// n < H, y = A for H <= n < K, and at n = K y = 0 and the counts start again: the pulse rate
// divided by K. K is used rounded; H = K/2 for an even K and (K - 1)/2 + 1 for an odd one, taken
// from K as it stands at every step.
class PulseCounter final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK, kA };
  PulseCounter();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  // H for a K.
  static long Half(Extended K);

 private:
  long rises_ = 0, falls_ = 0;
  Extended previous_ = 0;
};

}  // namespace veltan
