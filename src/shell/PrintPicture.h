// The part of the scheme drawing that a print shows: the occupied cells with a margin of one
// cell before the first element and room for a whole block after the last one.
#pragma once

namespace veltan {

class Scheme;

struct PrintArea {
  bool empty = true;
  int minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;
  // Picture size in pixels: (maxColumn - minColumn) * 21 + 93 by (maxRow - minRow) * 11 + 45.
  int width = 0, height = 0;
  // The drawing pixel that becomes the picture's top-left corner (one cell before the first
  // column and row; may lie outside the drawing).
  int sourceX = 0, sourceY = 0;
};

// Smallest and largest column and row over every block anchor and single-cell element; empty
// when the grid holds nothing.
PrintArea SchemePrintArea(const Scheme& scheme);

}  // namespace veltan
