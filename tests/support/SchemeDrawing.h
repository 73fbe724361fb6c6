// Drawing schemes in tests: place elements and blocks, draw straight runs of line pieces, put
// arrows. Every placement is checked, so a test never runs on a scheme it did not draw.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "scheme/Scheme.h"

namespace veltan {

// Cell codes of the line pieces a drawing uses most (arrows: scheme/CellCodes.h).
enum DrawingCode : std::uint8_t {
  kHorizontal = 5,
  kVertical = 6,
  kCornerLeftUp = 7,
  kCornerUpRight = 8,
  kCornerRightDown = 9,
  kCornerLeftDown = 10,
  kCrossing = 11,
  kJunction = 12,
  kTeeLeftRightDown = 13,
  kTeeUpDownRight = 14,
  kTeeUpDownLeft = 15,
  kTeeLeftRightUp = 16,
};

// Puts any element (code 0 erases) and expects the grid to accept it.
inline void Put(Scheme& scheme, int column, int row, std::uint8_t code) {
  EXPECT_EQ(scheme.PlaceElement(column, row, code), PlaceResult::Placed)
      << "code " << int{code} << " at (" << column << ", " << row << ")";
}

// Places a block (codes 17..147; 3 x 3 from 22 on) with its top-left cell at (column, row) and
// sets its first parameters to the given values.
inline BlockObject* PlaceBlock(Scheme& scheme, int column, int row, std::uint8_t code,
                               const std::vector<Extended>& parameters = {}) {
  Put(scheme, column, row, code);
  BlockObject* block = scheme.BlockAt(column, row);
  EXPECT_NE(block, nullptr) << "no block at (" << column << ", " << row << ")";
  if (block)
    for (size_t i = 0; i < parameters.size(); ++i) block->Parameters().at(i).value = parameters[i];
  return block;
}

// Horizontal pieces in columns first..last (either order) of `row`.
inline void HorizontalLine(Scheme& scheme, int row, int first, int last) {
  for (int c = std::min(first, last); c <= std::max(first, last); ++c)
    Put(scheme, c, row, kHorizontal);
}

// Vertical pieces in rows first..last (either order) of `column`.
inline void VerticalLine(Scheme& scheme, int column, int first, int last) {
  for (int r = std::min(first, last); r <= std::max(first, last); ++r)
    Put(scheme, column, r, kVertical);
}

// A rightward connection along `row`: pieces from `first` up to the arrow at `arrowColumn`,
// which points into the element at arrowColumn + 1.
inline void RunRight(Scheme& scheme, int row, int first, int arrowColumn) {
  if (arrowColumn > first) HorizontalLine(scheme, row, first, arrowColumn - 1);
  Put(scheme, arrowColumn, row, kArrowRight);
}

// A block code and its first parameters.
using BlockSpec = std::pair<int, std::vector<Extended>>;

// Blocks side by side from (1, 1), 3 x 3 blocks in row 1, each feeding the next through one
// arrow in row 2.
inline std::vector<BlockObject*> Chain(Scheme& scheme, const std::vector<BlockSpec>& blocks) {
  std::vector<BlockObject*> placed;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const int column = 1 + 4 * static_cast<int>(i);
    placed.push_back(PlaceBlock(scheme, column, 1, static_cast<std::uint8_t>(blocks[i].first),
                                blocks[i].second));
    if (i + 1 < blocks.size()) Put(scheme, column + 3, 2, kArrowRight);
  }
  return placed;
}

struct ClosedLoop {
  BlockObject *source, *sum, *middle, *recorder;
};

// Step (code 33) -> summing junction -> `middleCode` -> time characteristics (code 62), with the
// middle block's output fed back into the junction from below.
inline ClosedLoop DrawClosedLoop(Scheme& scheme, int middleCode,
                                 const std::vector<Extended>& middleParameters = {}) {
  ClosedLoop loop;
  loop.source = PlaceBlock(scheme, 1, 1, 33);
  Put(scheme, 4, 2, kArrowRight);
  loop.sum = PlaceBlock(scheme, 5, 2, 17);
  Put(scheme, 6, 2, kArrowRight);
  loop.middle = PlaceBlock(scheme, 7, 1, static_cast<std::uint8_t>(middleCode), middleParameters);
  Put(scheme, 10, 2, kTeeLeftRightDown);
  Put(scheme, 11, 2, kArrowRight);
  loop.recorder = PlaceBlock(scheme, 12, 1, 62);
  VerticalLine(scheme, 10, 3, 4);
  Put(scheme, 10, 5, kCornerLeftUp);
  HorizontalLine(scheme, 5, 6, 9);
  Put(scheme, 5, 5, kCornerUpRight);
  Put(scheme, 5, 4, kVertical);
  Put(scheme, 5, 3, kArrowUp);
  return loop;
}

}  // namespace veltan
