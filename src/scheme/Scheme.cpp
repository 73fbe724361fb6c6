/*
 * Keeps the cell grid SchemeGrid together with blocks_, the owned block objects. blocks_ is sorted
 * by (Column, Row) and numbered 1, 2, … in that order. PlaceElement clears the blocks in the way,
 * stores the cells and, for block codes, creates the object through the factory in InsertBlock.
 * EraseElement removes a whole block or a single cell. Each change to cells is reported to the
 * listener as a rectangle, and AddError collects faulty cells, remembering the first fault.
 */
#include "scheme/Scheme.h"

#include <algorithm>

#include "scheme/BlockFactory.h"

namespace veltan {

Scheme::Scheme(const BlockFactory& factory) : factory_(factory) {}

Scheme::~Scheme() {
  // Each block's run data is freed before the owning pointers destroy the blocks.
  for (auto& block : blocks_) block->FreeRunData();
}

void Scheme::Changed(int left, int top, int right, int bottom) {
  // Without a listener, changes go unreported.
  if (listener_) listener_->CellsChanged(left, top, right, bottom);
}

void Scheme::AddError(GridCell cell, SchemeFault fault) {
  // The list stops growing at kMaxErrors, and a cell already listed is ignored; only the first
  // cell added sets firstFault_.
  if (static_cast<int>(ErrorList.size()) >= kMaxErrors) return;
  if (std::find(ErrorList.begin(), ErrorList.end(), cell) != ErrorList.end()) return;
  if (ErrorList.empty()) {
    firstFault_ = fault;
    firstFaultCell_ = cell;
  }
  ErrorList.push_back(cell);
}

BlockObject* Scheme::BlockAt(int column, int row) const {
  const std::uint8_t code = Cell(column, row);
  // The cell code alone cannot find the object, so the block whose code matches and whose
  // footprint covers the cell is searched for. A cell holding a block code with no object gives
  // null.
  if (!IsBlockObjectCode(code)) return nullptr;
  for (const auto& block : blocks_) {
    const int size = ElementSize(block->Code);
    if (block->Code == code && column >= block->Column && column < block->Column + size &&
        row >= block->Row && row < block->Row + size)
      return block.get();
  }
  return nullptr;
}

int Scheme::BlockNumberAt(int column, int row) const {
  const BlockObject* block = BlockAt(column, row);
  return block ? block->Number : 0;
}

bool Scheme::IsBlockAnchor(int column, int row) const {
  const std::uint8_t code = Cell(column, row);
  // Only the diagonal is checked. In a block at (4,4), the cell (5,5) fails because (4,4) before
  // it holds the same code, so only the top-left cell qualifies.
  return IsLargeBlock(code) && Cell(column + 1, row + 1) == code &&
         Cell(column + 2, row + 2) == code && Cell(column - 1, row - 1) != code &&
         Cell(column + 3, row + 3) != code;
}

void Scheme::SetCells(int column, int row, int size, std::uint8_t code) {
  for (int c = column; c < column + size; ++c)
    for (int r = row; r < row + size; ++r)
      if (InGrid(c, r)) SchemeGrid[c][r] = code;
}

void Scheme::FillCells(int column, int row, int size, std::uint8_t code) {
  SetCells(column, row, size, code);
  Changed(column, row, column + size - 1, row + size - 1);
}

void Scheme::StoreCells(int column, int row, std::uint8_t code) {
  // A block's cells are reported by InsertBlock, once its object exists.
  if (IsBlockObjectCode(code))
    SetCells(column, row, ElementSize(code), code);
  else
    FillCells(column, row, ElementSize(code), code);
}

void Scheme::EraseBlocksIn(int left, int top, int right, int bottom) {
  // The range is clipped to the grid. After a block is erased its other cells hold 0, so they are
  // not erased again.
  for (int c = std::max(left, 0); c <= std::min(right, kGridSize - 1); ++c)
    for (int r = std::max(top, 0); r <= std::min(bottom, kGridSize - 1); ++r)
      if (IsBlockObjectCode(SchemeGrid[c][r])) EraseElement(c, r);
}

PlaceResult Scheme::PlaceElement(int column, int row, std::uint8_t code) {
  // Codes above kMaxCode are refused; an unsigned code cannot be negative.
  if (code > kMaxCode) return PlaceResult::InvalidCode;
  const int size = ElementSize(code);
  // The whole footprint must lie inside the grid.
  if (!InGrid(column, row) || !InGrid(column + size - 1, row + size - 1))
    return PlaceResult::OutsideGrid;
  // Column 0 cannot be stored in a scheme file (a column byte 0 ends the cell records).
  if (column == 0 && code != 0) return PlaceResult::OutsideGrid;
  if (!IsBlockObjectCode(code)) {
    // Drawing a line or 0 over any cell of a block erases the whole block first.
    if (IsBlockObjectCode(SchemeGrid[column][row])) EraseElement(column, row);
    StoreCells(column, row, code);
    return PlaceResult::Placed;
  }
  // The cleared range reaches one cell beyond the footprint. A 3×3 block at (5,5) clears blocks
  // touching columns and rows 4..8, so a new block never touches an old one, not even diagonally.
  // Lines under the footprint are simply overwritten.
  if (IsOneCellElement(code))
    EraseBlocksIn(column - 1, row - 1, column + 1, row + 1);
  else
    EraseBlocksIn(column - 1, row - 1, column + 3, row + 3);
  // Check the limit only now: the erasures above may have made room.
  if (BlockCount() >= kMaxBlocks) return PlaceResult::TooManyBlocks;
  StoreCells(column, row, code);
  // When InsertBlock creates no object, the cells keep the code and are still reported; the result
  // is Placed in both cases.
  if (!InsertBlock(column, row, code)) Changed(column, row, column + size - 1, row + size - 1);
  return PlaceResult::Placed;
}

void Scheme::EraseElement(int column, int row) {
  if (!InGrid(column, row)) return;
  if (IsBlockObjectCode(SchemeGrid[column][row])) {
    if (BlockObject* block = BlockAt(column, row)) {
      // Position and size are copied because RemoveBlock destroys the block.
      const int c = block->Column, r = block->Row, size = ElementSize(block->Code);
      RemoveBlock(c, r);  // destroys the block
      FillCells(c, r, size, 0);
      return;
    }
  }
  FillCells(column, row, 1, 0);
}

BlockObject* Scheme::InsertBlock(int column, int row, std::uint8_t code) {
  if (BlockCount() >= kMaxBlocks) return nullptr;
  auto block = factory_.Create(code);
  if (!block) return nullptr;
  block->Column = static_cast<std::uint8_t>(column);
  block->Row = static_cast<std::uint8_t>(row);
  // Inserting before the first block at or after (column, row) keeps blocks_ ordered by column,
  // then row.
  auto at = std::find_if(blocks_.begin(), blocks_.end(), [&](const auto& b) {
    return std::make_pair(b->Column, b->Row) >= std::make_pair(block->Column, block->Row);
  });
  BlockObject* raw = block.get();
  blocks_.insert(at, std::move(block));
  // Later blocks shift up by one: a block numbered 3 becomes 4 when a block is inserted before it.
  RenumberBlocks();
  // The cells may have been told changed before the object existed; now it can be drawn.
  const int size = ElementSize(code);
  Changed(column, row, column + size - 1, row + size - 1);
  return raw;
}

void Scheme::RemoveBlock(int column, int row) {
  // Blocks are found by their anchor cell only.
  auto at = std::find_if(blocks_.begin(), blocks_.end(),
                         [&](const auto& b) { return b->Column == column && b->Row == row; });
  if (at == blocks_.end()) return;
  (*at)->FreeRunData();
  blocks_.erase(at);
  RenumberBlocks();
}

void Scheme::RenumberBlocks() {
  int number = 1;
  for (auto& block : blocks_) block->Number = static_cast<std::uint8_t>(number++);
}

void Scheme::Clear() {
  for (auto& block : blocks_) block->FreeRunData();
  blocks_.clear();
  for (auto& column : SchemeGrid)
    for (auto& cell : column) cell = 0;
  Compiled.reset();
  ErrorList.clear();
  BlocksLeftAtDefaults = 0;
  Text.clear();
  for (auto& d : Descriptions) d.clear();
  // The whole grid is reported changed.
  Changed(0, 0, kGridSize - 1, kGridSize - 1);
}

}  // namespace veltan
