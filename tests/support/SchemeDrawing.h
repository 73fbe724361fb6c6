// Drawing schemes in tests: place elements and blocks, draw straight runs of line pieces, put
// arrows. Every placement is checked, so a test never runs on a scheme it did not draw.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "scheme/Scheme.h"

namespace veltan {

// Cell codes of the elements a drawing uses most.
enum DrawingCode : std::uint8_t {
  kArrowRight = 1,
  kArrowLeft = 2,
  kArrowUp = 3,
  kArrowDown = 4,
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

// Places a block (codes 17..147; 3 x 3 from 22 on) with its top-left cell at (column, row).
inline BlockObject* PlaceBlock(Scheme& scheme, int column, int row, std::uint8_t code) {
  Put(scheme, column, row, code);
  BlockObject* block = scheme.BlockAt(column, row);
  EXPECT_NE(block, nullptr) << "no block at (" << column << ", " << row << ")";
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

}  // namespace veltan
