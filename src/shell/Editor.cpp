#include "shell/Editor.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "scheme/BinaryStream.h"
#include "scheme/BlockFactory.h"
#include "shell/UndoHistory.h"
#include "shell/Workbench.h"

namespace veltan {

namespace {

constexpr int kCursorMin = 1;
constexpr int kCursorMax = 88;

bool IsDirectionKey(int key) {
  return key == KeyCode::Up || key == KeyCode::Down || key == KeyCode::Left ||
         key == KeyCode::Right;
}

std::uint8_t ArrowOf(int key) {
  switch (key) {
    case KeyCode::Up:
      return 3;
    case KeyCode::Left:
      return 2;
    case KeyCode::Right:
      return 1;
    default:
      return 4;
  }
}

// One entry of a line-joining table: the direction key, the code before and after.
struct LineJoin {
  int key;
  std::uint8_t from, to;
};
constexpr std::uint8_t kFourWay = 0;  // the crossing 11 with Num Lock on, else the junction 12

using namespace KeyCode;

// The cell being left gains an opening towards the direction of travel.
// clang-format off
constexpr LineJoin kLeavingJoins[] = {
    {Up, 5, 16},    {Up, 9, 14},    {Up, 10, 15},    {Up, 13, kFourWay},   {Up, 18, 20},
    {Down, 5, 13},  {Down, 7, 15},  {Down, 8, 14},   {Down, 16, kFourWay}, {Down, 18, 20},
    {Left, 6, 15},  {Left, 8, 16},  {Left, 9, 13},   {Left, 14, kFourWay},
    {Right, 6, 14}, {Right, 7, 16}, {Right, 10, 13}, {Right, 15, kFourWay},
};

// The cell reached gains an opening towards the cell just left; a four-way piece reached
// sideways becomes the T of a line joining the vertical.
constexpr LineJoin kReachedJoins[] = {
    {Up, 5, 13},    {Up, 7, 15},     {Up, 8, 14},     {Up, 16, kFourWay},
    {Down, 5, 16},  {Down, 9, 14},   {Down, 10, 15},  {Down, 13, kFourWay},
    {Right, 6, 15}, {Right, 11, 15}, {Right, 12, 15}, {Right, 8, 16}, {Right, 9, 13},
    {Right, 14, kFourWay},
    {Left, 6, 14},  {Left, 11, 14},  {Left, 12, 14},  {Left, 7, 16},  {Left, 10, 13},
    {Left, 15, kFourWay},
};
// clang-format on

// Any combination a table does not list keeps the code.
template <size_t N>
std::uint8_t Join(const LineJoin (&table)[N], std::uint8_t code, int key, bool numLock) {
  for (const LineJoin& join : table)
    if (join.key == key && join.from == code)
      return join.to == kFourWay ? (numLock ? 11 : 12) : join.to;
  return code;
}

bool IsJunction(std::uint8_t code) { return IsOneCellElement(code); }

// The region as a rectangle that can be walked; a region marked with its end above its begin
// holds no rows.
bool Walkable(const MarkedRegion& region) {
  return !region.Empty() && region.MarkBottom >= region.MarkTop;
}

// One element of a region being copied.
struct RegionPiece {
  int column, row;
  std::uint8_t code;
  std::vector<std::uint8_t> parameters;  // what the block's SaveToFile wrote
};

}  // namespace

std::string ClipboardPath(const std::string& privateFolder) {
  return privateFolder + "/~VelTmpC.tmp";
}

std::uint8_t Editor::LeavingCell(std::uint8_t code, int key, int previousKey, bool numLock) {
  if (code == 0) {
    // A fresh piece: a corner when the line turns here, else straight.
    switch (key) {
      case Up:
        return previousKey == Left ? 8 : previousKey == Right ? 7 : 6;
      case Down:
        return previousKey == Left ? 9 : previousKey == Right ? 10 : 6;
      case Left:
        return previousKey == Up ? 10 : previousKey == Down ? 7 : 5;
      case Right:
        return previousKey == Up ? 9 : previousKey == Down ? 8 : 5;
      default:
        return code;
    }
  }
  return Join(kLeavingJoins, code, key, numLock);
}

std::uint8_t Editor::ReachedCell(std::uint8_t code, int key, bool numLock) {
  return Join(kReachedJoins, code, key, numLock);
}

void Editor::BeginChange() {
  // Compiled structures point at the blocks; an edit would leave them dangling.
  if (bench_.scheme().Compiled) bench_.EditCommand();
}

void Editor::Snapshot() {
  if (!undo_.Save(bench_)) bench_.host().ShowError(undo_.LastError());
}

bool Editor::Rewrite(int column, int row, std::uint8_t code) {
  Scheme& scheme = bench_.scheme();
  const std::uint8_t current = scheme.Cell(column, row);
  if (current == code) return false;
  BeginChange();
  if (IsJunction(current) && IsJunction(code)) {
    // A junction changes kind in place; placing it afresh would clear its neighbourhood.
    scheme.EraseElement(column, row);
    scheme.StoreCells(column, row, code);
    scheme.InsertBlock(column, row, code);
  } else {
    scheme.PlaceElement(column, row, code);
  }
  return true;
}

bool Editor::Step(int key, KeyFlags flags, const VisibleArea& view) {
  Scheme& scheme = bench_.scheme();
  previousKey_ = lastKey_;
  lastKey_ = key;
  bool changed = false;
  switch (key) {
    case KeyCode::Enter: {
      BeginChange();
      const PlaceResult result =
          scheme.PlaceElement(scheme.Cursor.column, scheme.Cursor.row, HeldElement);
      changed = result == PlaceResult::Placed;
      if (result == PlaceResult::TooManyBlocks)
        bench_.host().ShowError("A scheme holds at most 255 blocks");
      break;
    }
    case KeyCode::Space:
      HeldElement = scheme.Cell(scheme.Cursor.column, scheme.Cursor.row);
      break;
    default:
      if (flags.shift && IsDirectionKey(key))
        DrawLine(key, flags, view, changed);
      else
        MoveCursor(key, view);
      break;
  }
  if (changed) Saved = false;
  return changed;
}

void Editor::DrawLine(int key, KeyFlags flags, const VisibleArea& view, bool& changed) {
  Scheme& scheme = bench_.scheme();
  const GridCell from = scheme.Cursor;
  MoveCursor(key, view);
  const GridCell to = scheme.Cursor;
  // At the edge of the working area the cursor stays, and a line has nowhere to go.
  if (from == to) return;

  const std::uint8_t left = flags.scrollLock ? 0
                                             : LeavingCell(scheme.Cell(from.column, from.row), key,
                                                           previousKey_, flags.numLock);
  changed |= Rewrite(from.column, from.row, left);

  const std::uint8_t reached =
      flags.scrollLock ? 0 : ReachedCell(scheme.Cell(to.column, to.row), key, flags.numLock);
  changed |= Rewrite(to.column, to.row, reached);
  HeldElement = reached;

  // A line drawn into a block ends in an arrow. The cell left is turned into the arrow only
  // when it holds a line piece: an arrow written over a block cell would erase the block.
  if (AutomaticArrows && IsBlockObjectCode(scheme.Cell(to.column, to.row)) &&
      !IsBlockObjectCode(scheme.Cell(from.column, from.row))) {
    changed |= Rewrite(from.column, from.row, ArrowOf(key));
  }
}

void Editor::MoveCursor(int key, const VisibleArea& view) {
  Scheme& scheme = bench_.scheme();
  int column = scheme.Cursor.column, row = scheme.Cursor.row;
  switch (key) {
    case KeyCode::Left:
      --column;
      break;
    case KeyCode::Right:
      ++column;
      break;
    case KeyCode::Up:
      --row;
      break;
    case KeyCode::Down:
      ++row;
      break;
    case KeyCode::PgUp:
      row -= view.rows;
      break;
    case KeyCode::PgDn:
      row += view.rows;
      break;
    case KeyCode::Home:
      column = view.firstColumn + 1;
      row = view.firstRow + 1;
      break;
    case KeyCode::End:
      column = view.firstColumn + view.columns - 1 - 3;
      row = view.firstRow + view.rows - 1 - 3;
      break;
    case KeyCode::CtrlLeft:
      column -= view.columns;
      break;
    case KeyCode::CtrlRight:
      column += view.columns;
      break;
    default:
      return;
  }
  SetCursor(column, row);
}

void Editor::SetCursor(int column, int row) {
  GridCell& cursor = bench_.scheme().Cursor;
  cursor.column = static_cast<std::uint8_t>(std::clamp(column, kCursorMin, kCursorMax));
  cursor.row = static_cast<std::uint8_t>(std::clamp(row, kCursorMin, kCursorMax));
}

ScrollOffset Editor::ScrollToCursor(GridCell cursor, ScrollOffset current, int width, int height) {
  ScrollOffset next = current;
  const int x = cursor.column * CellWidth, y = cursor.row * CellHeight;
  if (x < current.x)
    next.x = x;
  else if (x + 2 * CellWidth >= current.x + width)
    next.x = x - width + 3 * CellWidth;
  if (y < current.y)
    next.y = y;
  else if (y + 2 * CellHeight >= current.y + height)
    next.y = y - height + 3 * CellHeight;
  return next;
}

bool Editor::Command(int code) {
  Scheme& scheme = bench_.scheme();
  switch (code) {
    case kMarkBegin:
      scheme.Marked.MarkLeft = scheme.Cursor.column;
      scheme.Marked.MarkTop = scheme.Cursor.row;
      return false;
    case kMarkEnd:
      scheme.Marked.MarkRight = scheme.Cursor.column;
      scheme.Marked.MarkBottom = scheme.Cursor.row;
      return false;
    case kCopyRegion:
      return CopyRegion(false);
    case kMoveRegion:
      return CopyRegion(true);
    case kDeleteRegion:
      return DeleteRegion();
    default:
      return false;
  }
}

bool Editor::CopyRegion(bool move) {
  Scheme& scheme = bench_.scheme();
  const MarkedRegion region = scheme.Marked;
  if (!Walkable(region)) return false;

  // Everything is read before anything is placed, so a target overlapping the region still
  // receives the original elements. Blocks keep their parameters.
  std::vector<RegionPiece> pieces;
  for (int c = region.MarkLeft; c <= region.MarkRight; ++c)
    for (int r = region.MarkTop; r <= region.MarkBottom; ++r) {
      const std::uint8_t code = scheme.Cell(c, r);
      if (code == 0) continue;
      RegionPiece piece{c, r, code, {}};
      if (IsBlockObjectCode(code)) {
        const BlockObject* block = scheme.BlockAt(c, r);
        const int size = ElementSize(code);
        // Only blocks lying wholly inside the region travel with it.
        if (!block || block->Column != c || block->Row != r || c + size - 1 > region.MarkRight ||
            r + size - 1 > region.MarkBottom)
          continue;
        BinaryWriter out;
        block->SaveToFile(out);
        piece.parameters = out.Bytes();
      }
      pieces.push_back(std::move(piece));
    }

  Snapshot();
  BeginChange();
  if (move)
    for (const RegionPiece& piece : pieces) scheme.PlaceElement(piece.column, piece.row, 0);

  const int left = scheme.Cursor.column, top = scheme.Cursor.row;
  for (const RegionPiece& piece : pieces) {
    const int c = left + piece.column - region.MarkLeft, r = top + piece.row - region.MarkTop;
    if (c > GridColumns || r > GridRows) continue;
    if (scheme.PlaceElement(c, r, piece.code) != PlaceResult::Placed ||
        !IsBlockObjectCode(piece.code))
      continue;
    if (BlockObject* block = scheme.BlockAt(c, r)) {
      BinaryReader in(piece.parameters);
      try {
        block->LoadFromFile(in);
      } catch (const FileReadError&) {
        block->SetDefaults();
      }
    }
  }

  scheme.Marked.MarkLeft = static_cast<std::uint8_t>(left);
  scheme.Marked.MarkTop = static_cast<std::uint8_t>(top);
  scheme.Marked.MarkRight =
      static_cast<std::uint8_t>(std::min(left + region.MarkRight - region.MarkLeft, GridColumns));
  scheme.Marked.MarkBottom =
      static_cast<std::uint8_t>(std::min(top + region.MarkBottom - region.MarkTop, GridRows));
  if (pieces.empty()) return false;
  Saved = false;
  return true;
}

bool Editor::DeleteRegion() {
  Scheme& scheme = bench_.scheme();
  const MarkedRegion region = scheme.Marked;
  if (!Walkable(region)) return false;
  Snapshot();
  BeginChange();
  bool changed = false;
  for (int c = region.MarkLeft; c <= region.MarkRight; ++c)
    for (int r = region.MarkTop; r <= region.MarkBottom; ++r)
      if (scheme.Cell(c, r) != 0) {
        scheme.PlaceElement(c, r, 0);
        changed = true;
      }
  scheme.Marked.Clear();
  if (changed) Saved = false;
  return changed;
}

bool Editor::Undo() {
  if (!undo_.Undo(bench_)) return false;
  Saved = false;
  return true;
}

bool Editor::Redo() {
  if (!undo_.Redo(bench_)) return false;
  Saved = false;
  return true;
}

void Editor::PlaceHeldAt(int column, int row) {
  Snapshot();
  SetCursor(column, row);
  Step(KeyCode::Enter, {}, {});  // Enter uses no view
}

void Editor::EraseAt(int column, int row) {
  Scheme& scheme = bench_.scheme();
  if (scheme.Cell(column, row) == 0) return;  // also every cell outside the grid
  Snapshot();
  BeginChange();
  scheme.PlaceElement(column, row, 0);
  Saved = false;
}

void Editor::BeginWire(int column, int row) {
  drag_ = {};
  drag_.kind = Drag::Kind::Wire;
  SetCursor(column, row);
}

bool Editor::WireTo(int column, int row, const VisibleArea& view) {
  if (drag_.kind != Drag::Kind::Wire || drag_.finished) return false;
  Scheme& scheme = bench_.scheme();
  column = std::clamp(column, kCursorMin, kCursorMax);
  row = std::clamp(row, kCursorMin, kCursorMax);
  bool changed = false;
  for (;;) {
    const GridCell at = scheme.Cursor;
    const int dx = column - at.column, dy = row - at.row;
    if (dx == 0 && dy == 0) break;
    // Straight on while the mouse lies that way, else along the longer distance.
    const bool wasHorizontal = drag_.direction == KeyCode::Left || drag_.direction == Right;
    bool horizontal =
        dy == 0 ||
        (dx != 0 && (drag_.direction == 0 ? std::abs(dx) >= std::abs(dy) : wasHorizontal));
    const int key = horizontal ? (dx > 0 ? Right : KeyCode::Left) : (dy > 0 ? Down : Up);
    if (!drag_.changed && IsBlockObjectCode(scheme.Cell(at.column, at.row))) {
      // Still on the block pressed on: the line starts where the mouse leaves it.
      MoveCursor(key, view);
      lastKey_ = key;
      drag_.direction = key;
      if (scheme.Cursor == at) break;
      continue;
    }
    if (!drag_.changed) {
      Snapshot();
      lastKey_ = key;  // a line starts straight
      drag_.changed = true;
    }
    KeyFlags flags;
    flags.shift = true;
    changed |= Step(key, flags, view);
    drag_.direction = key;
    const GridCell reached = scheme.Cursor;
    if (reached == at || IsBlockObjectCode(scheme.Cell(reached.column, reached.row))) {
      drag_.finished = true;
      break;
    }
  }
  return changed;
}

void Editor::BeginErase(int column, int row) {
  drag_ = {};
  drag_.kind = Drag::Kind::Erase;
  drag_.column = column;
  drag_.row = row;
  EraseTo(column, row);
}

bool Editor::EraseTo(int column, int row) {
  if (drag_.kind != Drag::Kind::Erase) return false;
  Scheme& scheme = bench_.scheme();
  bool changed = false;
  auto erase = [&](int c, int r) {
    const std::uint8_t code = scheme.Cell(c, r);
    if (code == 0 || IsBlockObjectCode(code)) return;
    if (!drag_.changed) {
      Snapshot();
      drag_.changed = true;
    }
    BeginChange();
    scheme.PlaceElement(c, r, 0);
    changed = true;
  };
  erase(drag_.column, drag_.row);
  while (drag_.column != column || drag_.row != row) {
    if (drag_.column != column)
      drag_.column += column > drag_.column ? 1 : -1;
    else
      drag_.row += row > drag_.row ? 1 : -1;
    erase(drag_.column, drag_.row);
  }
  if (changed) Saved = false;
  return changed;
}

void Editor::PickAt(int column, int row) { HeldElement = bench_.scheme().Cell(column, row); }

bool Editor::PickFromBank(std::uint8_t code) {
  // A block whose model is not built yet would make a scheme file that cannot be read back.
  if (code > kMaxCode || (IsBlockObjectCode(code) && !bench_.scheme().Factory().IsBuilt(code)))
    return false;
  HeldElement = code;
  Saved = false;
  return true;
}

}  // namespace veltan
