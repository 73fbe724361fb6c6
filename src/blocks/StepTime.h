// Times that blocks count in steps (t = h k, or h added step by step) carry the rounding of the
// 6-byte format, so a time meant to land on a boundary may fall a hair short of it. A time within
// a millionth of a step below a boundary has reached it.
#pragma once

#include <cmath>

#include "core/Real48.h"
#include "scheme/BlockObject.h"

namespace veltan {

inline bool TimeReached(Extended t, Extended boundary, Extended h) {
  return t >= boundary - 1e-6L * std::fabs(h);
}

// The model time a block that is a function of time reads: h k in a constant-step run, the time
// of the evaluation in a variable-step run (where k counts output points, not evaluations).
inline Extended ModelTime(const RunContext& run) {
  return run.variableStep ? run.t : run.h * run.k;
}

}  // namespace veltan
