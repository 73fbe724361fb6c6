// The scheme: the 91 x 91 cell grid, the block list kept sorted by position, the editing
// primitives that keep both consistent, and the structures of a compiled scheme.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scheme/BlockObject.h"
#include "scheme/CellCodes.h"

namespace veltan {

constexpr int kGridSize = 91;  // columns and rows 0..90
constexpr int GridColumns = 87;
constexpr int GridRows = 87;
constexpr int CellWidth = 21;
constexpr int CellHeight = 11;
constexpr int kMaxBlocks = 255;
constexpr int kMaxErrors = 101;

struct GridCell {
  std::uint8_t column = 0;
  std::uint8_t row = 0;
  bool operator==(const GridCell&) const = default;
};

struct MarkedRegion {
  std::uint8_t MarkLeft = 2, MarkTop = 1, MarkRight = 1, MarkBottom = 1;
  bool Empty() const { return MarkRight < MarkLeft; }
  bool Contains(int c, int r) const {
    return !Empty() && c >= MarkLeft && c <= MarkRight && r >= MarkTop && r <= MarkBottom;
  }
  void Clear() { MarkRight = static_cast<std::uint8_t>(MarkLeft - 1); }
};

// Present from a successful compilation until the Run regime is left.
struct CompiledScheme {
  std::vector<BlockObject*> BlocksByNumber;  // entry i-1: the block numbered i
  std::vector<BlockObject*> RunOrder;
  std::vector<std::uint8_t> OrderList;  // block numbers in execution order
  ConnectionMatrix Connections;
};

// Told which cells changed, so a view redraws only those.
class SchemeListener {
 public:
  virtual ~SchemeListener() = default;
  virtual void CellsChanged(int left, int top, int right, int bottom) = 0;
};

enum class PlaceResult { Placed, OutsideGrid, TooManyBlocks, InvalidCode };

// Why the compiler marked a cell.
enum class SchemeFault {
  Unknown,
  LineEndsInEmptyCell,         // a line runs into an empty cell
  LineLeavesGrid,              // a line runs off the grid
  LineMeetsBlockWithoutArrow,  // a line runs into a block without an arrow
  LinesDoNotJoin,              // a line runs into a piece that is closed on that side
  ArrowPointsAtNothing,        // an arrow whose head touches no block
  SeveralInputs,               // a block of one input is fed by two sources or more
  SourceWithInput,             // a test source is fed by another block
  PhasePlaneInputs,            // the phase plane needs exactly one input and no further links
  UnbrokenLoop,                // a feedback loop without a block that can open it
};

class BlockFactory;

class Scheme {
 public:
  // The factory makes the blocks the grid and the file readers place.
  explicit Scheme(const BlockFactory& factory);
  ~Scheme();
  const BlockFactory& Factory() const { return factory_; }
  Scheme(const Scheme&) = delete;
  Scheme& operator=(const Scheme&) = delete;

  std::uint8_t Cell(int column, int row) const {
    return InGrid(column, row) ? SchemeGrid[column][row] : 0;
  }
  static bool InGrid(int column, int row) {
    return column >= 0 && row >= 0 && column < kGridSize && row < kGridSize;
  }

  // The one primitive that puts anything on the grid; code 0 erases.
  PlaceResult PlaceElement(int column, int row, std::uint8_t code);
  void EraseElement(int column, int row);
  // 0 when the cell holds no block; otherwise the block's number.
  int BlockNumberAt(int column, int row) const;
  // The block whose cells cover (column, row), or null.
  BlockObject* BlockAt(int column, int row) const;
  bool IsBlockAnchor(int column, int row) const;
  // Erases everything and forgets descriptions, text and errors.
  void Clear();

  const std::vector<std::unique_ptr<BlockObject>>& BlockList() const { return blocks_; }
  int BlockCount() const { return static_cast<int>(blocks_.size()); }
  BlockObject* Block(int number) const {
    return number >= 1 && number <= BlockCount() ? blocks_[number - 1].get() : nullptr;
  }

  // Stores a code without erasing anything (the file readers check the cells first). A block
  // code's cells are reported changed only by the InsertBlock that must follow.
  void StoreCells(int column, int row, std::uint8_t code);
  // Creates the object for an element already stored in the grid and reports its cells changed;
  // null when 255 blocks exist.
  BlockObject* InsertBlock(int column, int row, std::uint8_t code);

  void SetListener(SchemeListener* listener) { listener_ = listener; }

  std::uint8_t SchemeGrid[kGridSize][kGridSize] = {};  // [column][row]
  MarkedRegion Marked;
  GridCell Cursor{1, 1};
  std::vector<GridCell> ErrorList;  // at most kMaxErrors
  std::string Text;                 // scheme text, at most 255 characters (UTF-8 inside)
  std::array<std::string, kMaxBlocks> Descriptions;  // by block number - 1
  std::string FileName = "NoName.shm";
  std::optional<CompiledScheme> Compiled;

  void AddError(GridCell cell, SchemeFault fault = SchemeFault::Unknown);
  // Why the first cell of ErrorList was marked (Unknown when that is not known).
  SchemeFault FirstFault() const {
    return !ErrorList.empty() && ErrorList.front() == firstFaultCell_ ? firstFault_
                                                                      : SchemeFault::Unknown;
  }
  // Blocks whose parameters the file read last did not hold: they kept their defaults.
  int BlocksLeftAtDefaults = 0;

 private:
  const BlockFactory& factory_;
  void RemoveBlock(int column, int row);
  void RenumberBlocks();
  void Changed(int left, int top, int right, int bottom);
  // Sets the size x size cells from (column, row) to `code`; FillCells also reports them
  // changed.
  void SetCells(int column, int row, int size, std::uint8_t code);
  void FillCells(int column, int row, int size, std::uint8_t code);
  void EraseBlocksIn(int left, int top, int right, int bottom);

  std::vector<std::unique_ptr<BlockObject>> blocks_;  // sorted by (Column, Row)
  SchemeListener* listener_ = nullptr;
  SchemeFault firstFault_ = SchemeFault::Unknown;
  GridCell firstFaultCell_;
};

}  // namespace veltan
