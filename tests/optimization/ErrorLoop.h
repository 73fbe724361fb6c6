// A unity negative feedback loop drawn for the optimization: a step (block 1) into a subtracting
// junction whose output e, the error, feeds the links in a row, an optimization block and a
// frequency-characteristics block; the last link's output comes back to the junction's minus
// input. The blocks are numbered step 1, junction 2, the first link 3, optimization block 4,
// probe 5, the further links 6, 7, ...
#pragma once

#include <vector>

#include "scheme/CellCodes.h"
#include "support/SchemeDrawing.h"

namespace veltan::testing {

constexpr int kErrorLoopCriterionBlock = 4, kErrorLoopProbe = 5;

inline void DrawErrorLoop(Scheme& scheme, const std::vector<BlockSpec>& links) {
  PlaceBlock(scheme, 1, 1, 33, {1});  // the unit step
  Put(scheme, 4, 2, kArrowRight);
  PlaceBlock(scheme, 5, 2, 18);  // minus input from below
  Put(scheme, 6, 2, kTeeLeftRightDown);
  // The links in a row from column 8, each output led by an arrow into the next.
  int column = 8;
  for (size_t i = 0; i < links.size(); ++i) {
    Put(scheme, column - 1, 2, kArrowRight);
    PlaceBlock(scheme, column, 1, static_cast<std::uint8_t>(links[i].first), links[i].second);
    column += 4;
  }
  const int out = column - 1;  // the cell right of the last link
  // The error branch down column 6: the optimization block, then the probe (blocks keep a cell
  // apart).
  VerticalLine(scheme, 6, 3, 5);
  Put(scheme, 6, 6, kTeeUpDownRight);
  Put(scheme, 7, 6, kArrowRight);
  PlaceBlock(scheme, 8, 5, 47);
  VerticalLine(scheme, 6, 7, 9);
  Put(scheme, 6, 10, kCornerUpRight);
  Put(scheme, 7, 10, kArrowRight);
  PlaceBlock(scheme, 8, 9, 60);
  // The feedback: down from the last output, back along row 13, up into the junction.
  Put(scheme, out, 2, kCornerLeftDown);
  VerticalLine(scheme, out, 3, 12);
  Put(scheme, out, 13, kCornerLeftUp);
  HorizontalLine(scheme, 13, 6, out - 1);
  Put(scheme, 5, 13, kCornerUpRight);
  VerticalLine(scheme, 5, 4, 12);
  Put(scheme, 5, 3, kArrowUp);
}

}  // namespace veltan::testing
