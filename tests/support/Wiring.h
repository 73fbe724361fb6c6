// Drawing lines by their corners: the cells each line passes become the matching line pieces
// (a crossing where two lines pass straight through one cell, a junction or a T where lines
// meet), and the last cell of a line an arrow along its last stretch. Shared by the tests and the
// benchmarks.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "scheme/LinePieces.h"
#include "scheme/Scheme.h"

namespace veltan::drawing {

enum Side : unsigned { kRight = kSideRight, kLeft = kSideLeft, kUp = kSideUp, kDown = kSideDown };

inline Side Opposite(Side s) {
  return s == kRight ? kLeft : s == kLeft ? kRight : s == kUp ? kDown : kUp;
}

// Collects lines as the sides each cell is open to, then places the matching line pieces; the
// last cell of a line is an arrow pointing along its last stretch.
class Wiring {
 public:
  explicit Wiring(Scheme& scheme) : scheme_(scheme) {}

  // A line leaving a block towards `out`; `points` are the first cell (next to the block), the
  // corners and the arrow cell, each pair in one row or one column.
  void Line(Side out, const std::vector<std::pair<int, int>>& points) {
    Side travel = out;
    Side entered = Opposite(out);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      auto [c, r] = points[i];
      const auto [nc, nr] = points[i + 1];
      travel = nc > c ? kRight : nc < c ? kLeft : nr < r ? kUp : kDown;
      while (c != nc || r != nr) {
        cells_[{c, r}].push_back(entered | travel);
        c += travel == kRight ? 1 : travel == kLeft ? -1 : 0;
        r += travel == kDown ? 1 : travel == kUp ? -1 : 0;
        entered = Opposite(travel);
      }
    }
    const auto [ac, ar] = points.back();
    arrows_.push_back({ac, ar, travel == kRight ? 1 : travel == kLeft ? 2 : travel == kUp ? 3 : 4});
  }

  void Place() {
    for (const auto& [cell, sides] : cells_) {
      unsigned all = 0;
      bool straight = sides.size() > 1;
      for (unsigned s : sides) {
        all |= s;
        straight = straight && (s == (kLeft | kRight) || s == (kUp | kDown));
      }
      scheme_.PlaceElement(cell.first, cell.second, Code(all, straight));
    }
    for (const auto& a : arrows_)
      scheme_.PlaceElement(a.column, a.row, static_cast<std::uint8_t>(a.code));
  }

 private:
  static std::uint8_t Code(unsigned sides, bool crossing) {
    const bool all = sides == (kLeft | kRight | kUp | kDown);
    return static_cast<std::uint8_t>(all && crossing ? 11 : LinePieceJoining(sides));
  }
  struct Arrow {
    int column, row, code;
  };
  Scheme& scheme_;
  std::map<std::pair<int, int>, std::vector<unsigned>> cells_;
  std::vector<Arrow> arrows_;
};

}  // namespace veltan::drawing
