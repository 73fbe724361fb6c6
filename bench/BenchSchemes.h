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

// A step source at (1, 1), `count` three-cell blocks in a row, `perLane` to a lane five cells
// apart, and a time-characteristics recorder after the last; a lane ends by running back along
// row r+3 to the next lane's first block. `place(i, c, r)` puts block i at (c, r). Returns the
// number of blocks.
template <class Place>
int ChainInLanes(Scheme& scheme, int count, int perLane, Place place) {
  constexpr int kWidth = 5, kLaneHeight = 5;
  Wiring wiring(scheme);
  PlaceBlock(scheme, 1, 1, 33, {1});
  wiring.Line(kRight, {{4, 2}});
  for (int i = 0; i < count; ++i) {
    const int c = 5 + (i % perLane) * kWidth, r = 1 + (i / perLane) * kLaneHeight;
    place(i, c, r);
    if (i + 1 == count) {
      wiring.Line(kRight, {{c + 3, r + 1}, {c + 4, r + 1}});
      PlaceBlock(scheme, c + 5, r, 62);
    } else if ((i + 1) % perLane == 0) {
      wiring.Line(
          kRight,
          {{c + 3, r + 1}, {c + 4, r + 1}, {c + 4, r + 3}, {2, r + 3}, {2, r + 6}, {4, r + 6}});
    } else {
      wiring.Line(kRight, {{c + 3, r + 1}, {c + 4, r + 1}});
    }
  }
  wiring.Place();
  return scheme.BlockCount();
}

// Steps of a constant-step run: k runs from N div 5000 to N - 1.
inline std::int64_t StepsRun(const RunContext& run) { return run.N - run.N / 5000; }

}  // namespace veltan::bench
