// Drawing schemes for the benchmarks: blocks with parameters, and lines given by their corners
// that become the matching line pieces with an arrow at the end (support/Wiring.h).
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "scheme/Scheme.h"
#include "support/Wiring.h"

namespace veltan::bench {

using drawing::Side;
using enum drawing::Side;
using drawing::Opposite;
using drawing::Wiring;

inline void PlaceBlock(Scheme& scheme, int column, int row, int code,
                       std::vector<Extended> values = {}) {
  scheme.PlaceElement(column, row, static_cast<std::uint8_t>(code));
  BlockObject* block = scheme.BlockAt(column, row);
  for (size_t i = 0; i < values.size() && block; ++i) block->Parameters()[i].value = values[i];
}

// A linear link: its block code and its first parameters.
struct Link {
  int code;
  std::vector<Extended> values;
};

// A unity negative feedback module at junction column c, lane row r: subtracting junction
// (code 18) at (c, r+1), `link` at (c+2, r), and the link's output branching at (c+5, r+1) back
// under the link to the junction's minus input (arrow up at (c, r+2)). The caller leads the
// output on from (c+5, r+1).
inline void FeedbackModule(Scheme& scheme, Wiring& wiring, int c, int r, const Link& link) {
  PlaceBlock(scheme, c, r + 1, 18);
  wiring.Line(kRight, {{c + 1, r + 1}});
  PlaceBlock(scheme, c + 2, r, link.code, link.values);
  wiring.Line(kRight, {{c + 5, r + 1}, {c + 5, r + 3}, {c, r + 3}, {c, r + 2}});
}

// Steps of a constant-step run: k runs from N div 5000 to N - 1.
inline std::int64_t StepsRun(const RunContext& run) { return run.N - run.N / 5000; }

}  // namespace veltan::bench
