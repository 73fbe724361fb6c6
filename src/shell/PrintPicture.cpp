#include "shell/PrintPicture.h"

#include <algorithm>

#include "scheme/Scheme.h"

namespace veltan {

namespace {

// Room for a 3 x 3 block (63 x 33 pixels) after the last anchor and one cell before the first.
constexpr int kExtraWidth = 93, kExtraHeight = 45;

}  // namespace

PrintArea SchemePrintArea(const Scheme& scheme) {
  PrintArea area;
  area.minColumn = area.minRow = kGridSize;
  area.maxColumn = area.maxRow = -1;
  auto include = [&](int column, int row) {
    area.minColumn = std::min(area.minColumn, column);
    area.maxColumn = std::max(area.maxColumn, column);
    area.minRow = std::min(area.minRow, row);
    area.maxRow = std::max(area.maxRow, row);
  };
  // Blocks by their objects: an anchor found from the grid alone is ambiguous when two equal
  // blocks touch corner to corner.
  for (const auto& block : scheme.BlockList())
    if (IsLargeBlock(block->Code)) include(block->Column, block->Row);
  for (int column = 0; column < kGridSize; ++column)
    for (int row = 0; row < kGridSize; ++row) {
      const int code = scheme.Cell(column, row);
      if (IsConnector(code) || IsOneCellElement(code)) include(column, row);
    }
  if (area.maxColumn < 0) return PrintArea{};
  area.empty = false;
  area.width = (area.maxColumn - area.minColumn) * CellWidth + kExtraWidth;
  area.height = (area.maxRow - area.minRow) * CellHeight + kExtraHeight;
  area.sourceX = area.minColumn * CellWidth - CellWidth;
  area.sourceY = area.minRow * CellHeight - CellHeight;
  return area;
}

}  // namespace veltan
