// Combining two curves of the viewer: A op B over B's points inside A's X range, A linearly
// interpolated.
#pragma once

#include <string>

#include "graphs/PlotEngine.h"

namespace veltan {

enum class CurveOperator { Add, Subtract, Multiply, Divide };

struct ArithmeticResult {
  bool ok = false;
  std::string message;  // the message to show when not ok
  int slot = 0;         // the slot that received the result
};

// A and B are slots 1..5; the result goes to the last empty slot and is captioned
// "<A><op><B>" (for example "1+2").
ArithmeticResult CombineCurves(PlotEngine& engine, int a, CurveOperator op, int b,
                               Language language);

}  // namespace veltan
