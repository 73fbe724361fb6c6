// Large drawn schemes of the kind hidden in hostile files: a lattice of line pieces holding many
// blocks (costly to trace), and a web of summing junctions whose transfer function is costly to
// compose. Shared by the tests and the benchmarks.
#pragma once

#include <cstdint>

#include "scheme/Scheme.h"
#include "support/Wiring.h"

namespace veltan::drawing {

// Every cell of the working area holds a four-way junction piece (code 12), except a summing
// junction (code 17) every `spacing` cells in both directions: every block opens on all four
// sides into the one lattice that covers the grid. Such a scheme does not compile (the lattice
// leads into the border), but the tracer has to follow it. Returns the number of blocks.
inline int DrawLattice(Scheme& scheme, int spacing) {
  int blocks = 0;
  for (int column = 1; column <= GridColumns; ++column)
    for (int row = 1; row <= GridRows; ++row) {
      const bool block = column % spacing == 3 && row % spacing == 3;
      scheme.PlaceElement(column, row, block ? 17 : 12);
      blocks += block;
    }
  return blocks;
}

// A step source (block 1) feeds a chain of `junctions` summing junctions (blocks 2, 3, ...) in
// row 10, each feeding the next one directly and the one after that through a line that leaves
// it downwards and enters its target from above; the last junction feeds `probes`
// frequency-characteristics blocks (code 60) in rows 17..19. Its determinant has no loops, yet
// the expansion visits more than a million partial permutations from about 25 junctions on.
// Holds up to 28 junctions and 20 probes.
inline void DrawFeedbackWeb(Scheme& scheme, int junctions, int probes) {
  constexpr int kRow = 10, kTop = 8, kBus = 15;
  Wiring wiring(scheme);
  scheme.PlaceElement(1, kRow - 1, 33);
  wiring.Line(kRight, {{4, kRow}});
  auto column = [](int i) { return 5 + 3 * i; };
  for (int i = 0; i < junctions; ++i) {
    const int x = column(i);
    scheme.PlaceElement(x, kRow, 17);
    if (i + 1 < junctions) wiring.Line(kRight, {{x + 1, kRow}, {x + 2, kRow}});
    // Lines below alternate between two rows so that each crosses its neighbour's.
    const int below = kRow + 2 + i % 2;
    if (i + 2 < junctions)
      wiring.Line(kDown, {{x, kRow + 1},
                          {x, below},
                          {x + 4, below},
                          {x + 4, kTop},
                          {x + 6, kTop},
                          {x + 6, kRow - 1}});
  }
  const int last = column(junctions - 1);
  for (int k = 0; k < probes; ++k) {
    const int left = 1 + 4 * k;
    scheme.PlaceElement(left, kBus + 2, 60);
    wiring.Line(kRight,
                {{last + 1, kRow}, {last + 1, kBus}, {left + 1, kBus}, {left + 1, kBus + 1}});
  }
  wiring.Place();
}

}  // namespace veltan::drawing
