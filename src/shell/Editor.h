// The scheme editor behind the main window: its key codes, the editor step with its two
// line-joining tables and automatic arrows, marks, copy/move/delete of the marked region,
// and the mouse actions. The window turns keys and clicks into these calls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/KeyCodes.h"
#include "scheme/Scheme.h"

namespace veltan {

class Workbench;
class UndoHistory;

// Extended editor commands issued by menu short-cuts.
enum EditorCommand : int {
  kMarkBegin = 23,
  kMarkEnd = 24,
  kCopyRegion = 25,
  kMoveRegion = 26,
  kDeleteRegion = 27,
};

struct KeyFlags {
  bool shift = false;       // line drawing
  bool numLock = false;     // X is the crossing 11 when on, the junction 12 when off
  bool scrollLock = false;  // drawing erases
};

// The cells the scroll box shows: the first visible column and row and how many of each.
struct VisibleArea {
  int firstColumn = 0, firstRow = 0, columns = 40, rows = 40;
};

// The block file that Cut and Copy write and Paste reads: "~VelTmpC.tmp" in the user's private
// folder, one for every instance of the program, so a block copied in one window pastes in
// another. It is written atomically, so a paste never reads half a copy.
std::string ClipboardPath(const std::string& privateFolder);

// Scroll position of the drawing in pixels.
struct ScrollOffset {
  int x = 0, y = 0;
  bool operator==(const ScrollOffset&) const = default;
};

class Editor {
 public:
  Editor(Workbench& bench, UndoHistory& undo) : bench_(bench), undo_(undo) {}

  std::uint8_t HeldElement = 0;
  bool AutomaticArrows = true;
  bool Saved = true;  // cleared by any edit or bank pick

  // The editor step (regimes Edit and ToEdit), one call per key (platform/KeyCodes.h). Returns true
  // when cells changed.
  bool Step(int key, KeyFlags flags, const VisibleArea& view);
  // Cursor movement of both dispatchers; clamps the cursor to 1..88. Home goes to the visible
  // top-left cell plus one, End to the visible bottom-right cell less three.
  void MoveCursor(int key, const VisibleArea& view);
  // Where the drawing must scroll so the 3 x 3 cursor frame is visible in a view of
  // width x height pixels now scrolled to `current`.
  static ScrollOffset ScrollToCursor(GridCell cursor, ScrollOffset current, int width, int height);
  // Commands 23..27. Copy, move and delete take an undo snapshot first. Returns true when cells
  // changed.
  bool Command(int code);

  // Undo and redo through the history; true when the scheme was replaced.
  bool Undo();
  bool Redo();

  // Mouse actions of the Edit regime.
  void PlaceHeldAt(int column, int row);  // Ctrl + left button, double click: snapshot, place
  void EraseAt(int column, int row);      // Ctrl + right button: snapshot, erase
  void PickAt(int column, int row);       // Shift + right button: held := cell code
  bool PickFromBank(std::uint8_t code);   // a bank pick; false for a block not built yet

  // Wiring by mouse. A left drag draws a line through the cells the mouse reaches, as Shift and
  // the cursor keys do (corners, T-pieces, the arrow into a block), turning where the mouse
  // turns: pressed on a block it starts at the block's edge, and it ends in the block it runs
  // into. A right drag erases the line pieces it crosses; blocks stay. One undo step a drag.
  void BeginWire(int column, int row);
  bool WireTo(int column, int row, const VisibleArea& view);  // true when cells changed
  void BeginErase(int column, int row);                       // erases there too
  bool EraseTo(int column, int row);                          // true when cells changed
  void EndDrag() { drag_ = {}; }

  int LastKey() const { return lastKey_; }
  int PreviousKey() const { return previousKey_; }

  // The line-joining tables (exposed for tests): the cell being left and the cell reached.
  static std::uint8_t LeavingCell(std::uint8_t code, int key, int previousKey, bool numLock);
  static std::uint8_t ReachedCell(std::uint8_t code, int key, bool numLock);

 private:
  // Puts the cursor on (column, row) clamped to 1..88.
  void SetCursor(int column, int row);
  bool CopyRegion(bool move);
  bool DeleteRegion();
  void DrawLine(int key, KeyFlags flags, const VisibleArea& view, bool& changed);
  // Rewrites one cell with a line-table result; false when the code stays.
  bool Rewrite(int column, int row, std::uint8_t code);
  // Grid changes are made only while nothing compiled refers to the blocks.
  void BeginChange();
  void Snapshot();
  Workbench& bench_;
  UndoHistory& undo_;
  int lastKey_ = 0;
  int previousKey_ = 0;
  struct Drag {
    enum class Kind { None, Wire, Erase } kind = Kind::None;
    bool changed = false;   // the drag has changed cells (its undo snapshot is taken)
    bool finished = false;  // a wire ran into a block or the edge of the grid
    int direction = 0;      // the last step's key, to keep going straight
    int column = 0, row = 0;
  } drag_;
};

}  // namespace veltan
