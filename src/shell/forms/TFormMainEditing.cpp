// The main window's editing: keys into the dispatchers, the mouse, the advanced editor, block
// files and the bank.
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <algorithm>

#include "platform/Folders.h"
#include "platform/KeyCodes.h"
#include "platform/qt/QtKeys.h"
#include "scheme/AtomicFile.h"
#include "scheme/Catalogue.h"
#include "scheme/SchemeFile.h"
#include "shell/RomanianText.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"
#include "shell/forms/TestSchemes.h"

namespace veltan {

// --- keys -------------------------------------------------------------------------------------

void TFormMain::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

// Each key press takes one path. A pending wait swallows the key whole. The lock keys are tracked,
// and only non-typed scheme keys go further. While running only Esc counts, Tab moves between the
// regimes, and the rest is split by regime: bank navigation, cursor moves in Run, or an editor
// step in Edit and AdvRed.
void TFormMain::FormKeyDown(QKeyEvent* event) {
  if (awaitingKeyOrClick_) {  // the key only ends the wait after an analysis' texts
    awaitingKeyOrClick_ = false;
    return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // The lock states are toggled here and passed to editor_.Step as flags, so they follow every
  // press of those keys, even presses that end at the code filter below.
  if (event->key() == Qt::Key_NumLock) numLock_ = !numLock_;
  if (event->key() == Qt::Key_ScrollLock) scrollLock_ = !scrollLock_;
  // The editor, the bank and the run take keys, not typed characters.
  const EngineKey key = ToEngineKey(*event);
  // A code of 0 marks the key as not for the scheme: either a typed character or a code
  // IsSchemeKey rejects.
  const int code = !key.typed && KeyCode::IsSchemeKey(key.code) ? key.code : 0;
  // The panel is refreshed before the code == 0 return, so a lock key updates it even when it goes
  // no further.
  LockPanel_->setText(QString("%1 %2").arg(numLock_ ? "NUM" : "   ", scrollLock_ ? "SCRL" : ""));
  if (code == 0) return;
  ClearErasedReport();
  if (running_) {
    // Esc stops the run as Stop does.
    if (code == KeyCode::Esc) {
      // Both the form's own flag and the run state's stop request are set; no other key does
      // anything while running_.
      escapePending_ = true;
      bench_.runState().StopRequested = true;
    }
    return;
  }
  const Regime mode = bench_.ModeWord;
  // Tab cycles through three steps. If EnterBank succeeds, the big part of the bank is shown and
  // selected. In Bank with the big part selected, Tab passes to the small part. From the small
  // part it leaves the bank. In any other regime where EnterBank fails, only the mode panel is
  // refreshed.
  if (code == KeyCode::Tab) {  // into the bank, and between its two parts
    if (regime_.EnterBank()) {
      bankSelectionBig_ = true;
      ShowBank(true);
      // 22 is the first code of the big part, matching the 22..147 range BankKey keeps for it.
      if (bigBank_->Selected() < 22) bigBank_->SetSelected(22);
    } else if (mode == Regime::Bank) {
      if (bankSelectionBig_) {
        bankSelectionBig_ = false;
        if (smallBank_->Selected() < 0) smallBank_->SetSelected(0);
      } else {
        regime_.LeaveBank();
      }
    }
    UpdateModePanel();
    return;
  }
  if (mode == Regime::Bank) {
    BankKey(code);
    return;
  }
  // One visible area is taken and used by both the Run cursor move and the editor step.
  const VisibleArea view = Visible();
  if (mode == Regime::Run) {
    if (code == KeyCode::Enter) {
      ChangeParameters1Click();
      return;
    }
    editor_.MoveCursor(code, view);
    ScrollToCursor();
    return;
  }
  // Only the two editing regimes reach the editor; other regimes drop the key here.
  if (mode != Regime::Edit && mode != Regime::AdvRed) return;
  const bool drawing = shift && (code == KeyCode::Left || code == KeyCode::Right ||
                                 code == KeyCode::Up || code == KeyCode::Down);
  // A snapshot before each placement and at the start of each line stroke.
  if (code == KeyCode::Enter || (drawing && !lineStroke_)) undo_.Save(bench_);
  // lineStroke_ stays true across consecutive Shift+arrow presses, so a whole stroke costs one
  // undo snapshot; any other key ends the stroke.
  lineStroke_ = drawing;
  KeyFlags flags;
  flags.shift = shift;
  flags.numLock = numLock_;
  flags.scrollLock = scrollLock_;
  // Large block places are taken before the step. Only Enter, which places an element, compares
  // them afterwards to report blocks it overwrote.
  const auto before = BlockPlaces();
  editor_.Step(code, flags, view);
  if (code == KeyCode::Enter) ReportErased(before);
  Edited();
  ScrollToCursor();
}

// The small part holds codes 0..21 in rows of 9, the big part 22..147 in rows of 3. Moves are
// clamped, not wrapped. In the big part, Up from 25 gives 22, and Up again gives 19, clamped to
// 22. In the small part, Down from 5 gives 14. A selection below the part's first code, such as -1
// for none, starts at that first code.
void TFormMain::BankKey(int key) {
  BankView* bank = bankSelectionBig_ ? bigBank_ : smallBank_;
  int code = bank->Selected();
  const int first = bankSelectionBig_ ? 22 : 0, last = bankSelectionBig_ ? 147 : 21;
  const int perRow = bankSelectionBig_ ? 3 : 9;
  if (code < first) code = first;
  if (key == KeyCode::Left) code -= 1;
  if (key == KeyCode::Right) code += 1;
  if (key == KeyCode::Up) code -= perRow;
  if (key == KeyCode::Down) code += perRow;
  code = std::clamp(code, first, last);
  bank->SetSelected(code);
  // Each big-part row is 40 pixels high, with 30 added. Code 31 is row (31 - 22) / 3 = 3, so y = 3
  // * 40 + 30 = 150 is scrolled into view.
  if (bankSelectionBig_) bigBankScroll_->ensureVisible(100, ((code - 22) / 3) * 40 + 30, 10, 40);
  BankHovered(code);
  // Every key shows the hovered block's name; only Enter or Space also picks it.
  if (key == KeyCode::Enter || key == KeyCode::Space) BankPicked(code);
}

// --- mouse ------------------------------------------------------------------------------------

void TFormMain::PutCursor(int column, int row) {
  // Both coordinates are clamped to 1..88 before narrowing to uint8. Column 0 becomes 1 and column
  // 100 becomes 88.
  bench_.scheme().Cursor = {static_cast<std::uint8_t>(std::clamp(column, 1, 88)),
                            static_cast<std::uint8_t>(std::clamp(row, 1, 88))};
}

// Presses are checked in a fixed order: ending a wait, ignoring a run, then AdvRed selection,
// Shift+right pick, Ctrl place or erase, right-click help on a block, a right erase drag, and
// finally a cursor move with a left wire drag.
void TFormMain::CellPressed(int column, int row, Qt::MouseButton button,
                            Qt::KeyboardModifiers modifiers) {
  if (awaitingKeyOrClick_) {
    awaitingKeyOrClick_ = false;
    return;
  }
  if (running_) return;
  ClearErasedReport();
  Scheme& scheme = bench_.scheme();
  if (bench_.ModeWord == Regime::AdvRed) {
    if (button == Qt::RightButton) {
      AdvancedPopup(QCursor::pos());
      return;
    }
    dragStart_ = QPoint(column, row);
    // A press inside the marked region starts dragging that region; a press outside starts a new
    // rectangle. MouseDragged and MouseReleased act on exactly one of these two flags.
    draggingRegion_ = scheme.Marked.Contains(column, row);
    selecting_ = !draggingRegion_;
    PutCursor(column, row);
    ScrollToCursor();
    return;
  }
  if (bench_.ModeWord != Regime::Edit && bench_.ModeWord != Regime::Run) return;
  // Shift+right picks the element under the mouse, in Edit and Run alike.
  if (button == Qt::RightButton && (modifiers & Qt::ShiftModifier)) {
    editor_.PickAt(column, row);
    Edited();
    return;
  }
  // With Ctrl in Edit, left places the held element and right erases. The before/after comparison
  // reports any large block this removed.
  if (bench_.ModeWord == Regime::Edit && (modifiers & Qt::ControlModifier)) {
    const auto before = BlockPlaces();
    if (button == Qt::LeftButton) editor_.PlaceHeldAt(column, row);
    if (button == Qt::RightButton) editor_.EraseAt(column, row);
    ReportErased(before);
    Edited();
    ScrollToCursor();
    return;
  }
  if (button == Qt::RightButton) {
    // A right click on a block opens its bank help at the mouse in Edit or Run. In Run, a right
    // click on an empty cell falls through to a cursor move.
    if (const BlockObject* block = scheme.BlockAt(column, row)) {
      BankHelp(block->Code, QCursor::pos());
      return;
    }
    if (bench_.ModeWord == Regime::Edit) {
      // A right drag erases the lines it crosses.
      editor_.BeginErase(column, row);
      RedrawAll();
      Edited();
      return;
    }
  }
  PutCursor(column, row);
  // A left drag from here draws a line.
  if (bench_.ModeWord == Regime::Edit && button == Qt::LeftButton) editor_.BeginWire(column, row);
  ScrollToCursor();
}

void TFormMain::CellDoubleClicked(int column, int row) {
  // A double click places the held element only in Edit and only when no run is active.
  if (running_ || bench_.ModeWord != Regime::Edit) return;
  const auto before = BlockPlaces();
  editor_.PlaceHeldAt(column, row);
  ReportErased(before);
  Edited();
  ScrollToCursor();
}

void TFormMain::MouseDragged(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
  if (running_) return;
  const QPoint cell = schemeView_->CellAt(pixel);
  // A right drag in Edit extends the erase started in CellPressed. The view is redrawn only when
  // EraseTo reports that something changed.
  if (bench_.ModeWord == Regime::Edit && (buttons & Qt::RightButton)) {
    if (editor_.EraseTo(cell.x(), cell.y())) {
      RedrawAll();
      Edited();
    }
    return;
  }
  if (!(buttons & Qt::LeftButton)) return;
  Scheme& scheme = bench_.scheme();
  if (bench_.ModeWord == Regime::AdvRed) {
    if (selecting_) {
      // QRect(QPoint, QPoint) is inclusive, so dragging from cell (2,3) to (4,3) gives left 2 and
      // width 3. The overlay then starts at 2 * CellWidth and spans 3 * CellWidth - 1 pixels.
      const QRect cells = QRect(dragStart_, cell).normalized();
      schemeView_->SetOverlay(QRect(cells.left() * CellWidth, cells.top() * CellHeight,
                                    cells.width() * CellWidth - 1, cells.height() * CellHeight - 1),
                              {});
    } else if (draggingRegion_) {
      // Outlines of the region's blocks and cells follow the mouse.
      const QPoint offset = cell - dragStart_;
      // One outline is made per non-empty cell of the marked region, shifted by the drag offset. A
      // large block is drawn once, from its anchor cell (Column, Row), at 62 x 32; any other
      // element is 21 x 11.
      std::vector<QRect> outlines;
      const auto& m = scheme.Marked;
      for (int c = m.MarkLeft; c <= m.MarkRight; ++c)
        for (int r = m.MarkTop; r <= m.MarkBottom; ++r) {
          const int code = scheme.Cell(c, r);
          if (code == 0) continue;
          const BlockObject* block = IsLargeBlock(code) ? scheme.BlockAt(c, r) : nullptr;
          if (block && (block->Column != c || block->Row != r)) continue;
          const int w = block ? 62 : 21, h = block ? 32 : 11;
          outlines.emplace_back((c + offset.x()) * CellWidth, (r + offset.y()) * CellHeight, w, h);
        }
      schemeView_->SetOverlay(QRect(), outlines);
    }
    return;
  }
  if (bench_.ModeWord == Regime::Edit) {
    // Edited runs only when WireTo reports a change, but the view still follows the cursor.
    if (editor_.WireTo(cell.x(), cell.y(), Visible())) Edited();
    ScrollToCursor();
    return;
  }
  if (bench_.ModeWord == Regime::Run) {
    PutCursor(cell.x(), cell.y());
    ScrollToCursor();
  }
}

void TFormMain::MouseReleased(QPoint pixel, Qt::MouseButton button) {
  // EndDrag runs first and in every regime, so a wire or erase drag ends whatever button is
  // released.
  editor_.EndDrag();
  if (bench_.ModeWord != Regime::AdvRed || button != Qt::LeftButton) return;
  const QPoint cell = schemeView_->CellAt(pixel);
  Scheme& scheme = bench_.scheme();
  if (selecting_) {
    selecting_ = false;
    // The inclusive rectangle becomes the mark. Dragging from (5,7) back to (2,3) marks columns
    // 2..5 and rows 3..7.
    const QRect cells = QRect(dragStart_, cell).normalized();
    scheme.Marked.MarkLeft = static_cast<std::uint8_t>(cells.left());
    scheme.Marked.MarkTop = static_cast<std::uint8_t>(cells.top());
    scheme.Marked.MarkRight = static_cast<std::uint8_t>(cells.right());
    scheme.Marked.MarkBottom = static_cast<std::uint8_t>(cells.bottom());
    schemeView_->SetOverlay(QRect(), {});
    RedrawAll();
    return;
  }
  if (draggingRegion_) {
    draggingRegion_ = false;
    schemeView_->SetOverlay(QRect(), {});
    // Releasing on the starting cell moves nothing and shows no menu.
    if (cell == dragStart_) return;
    const QPoint offset = cell - dragStart_;
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("Copy"));
    QAction* move = menu.addAction(tr("Move"));
    menu.addAction(tr("Cancel"));
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen != copy && chosen != move) return;
    // The cursor is put where the region's top-left corner lands. The undo snapshot follows only
    // once Copy or Move is chosen, so Cancel leaves the history unchanged.
    PutCursor(scheme.Marked.MarkLeft + offset.x(), scheme.Marked.MarkTop + offset.y());
    undo_.Save(bench_);
    const auto before = BlockPlaces();
    editor_.Command(chosen == copy ? kCopyRegion : kMoveRegion);
    ReportErased(before);
    RedrawAll();
    ScrollToCursor();
    Edited();
  }
}

// The clipboard is a file in the private temp folder. Cut and Copy write the marked region to it,
// and Paste reads it back into the scheme. The returns taken when nothing is marked or nothing is
// read skip the redraw at the end.
void TFormMain::AdvancedPopup(QPoint where) {
  QMenu menu(this);
  Scheme& scheme = bench_.scheme();
  const std::string clipboard = ClipboardPath(PrivateTempFolder());
  QAction* cut = menu.addAction(tr("Cut"));
  QAction* copy = menu.addAction(tr("Copy"));
  QAction* paste = menu.addAction(tr("Paste"));
  QAction* remove = menu.addAction(tr("Delete"));
  menu.addSeparator();
  QAction* write = menu.addAction(tr("Write to file..."));
  QAction* read = menu.addAction(tr("Read from file..."));
  menu.addSeparator();
  QAction* clear = menu.addAction(tr("Clear screen"));
  QAction* chosen = menu.exec(where);
  if (!chosen) return;
  try {
    if (chosen == cut || chosen == copy) {
      if (scheme.Marked.Empty()) return;
      WriteFileAtomically(clipboard, BlockFileBytes(scheme, scheme.Marked));
      if (chosen == cut) {
        undo_.Save(bench_);
        editor_.Command(kDeleteRegion);
      }
    } else if (chosen == paste) {
      // 1 << 20 is passed as ReadWholeFile's size argument; an empty result leaves the scheme and
      // the history as they were.
      const auto bytes = ReadWholeFile(clipboard, 1 << 20);
      if (!bytes) return;
      undo_.Save(bench_);
      PasteBlockBytes(*bytes, scheme);
      editor_.Saved = false;
    } else if (chosen == remove) {
      editor_.Command(kDeleteRegion);
    } else if (chosen == write) {
      WriteBlockFile();
    } else if (chosen == read) {
      ReadBlockFile();
    } else if (chosen == clear) {
      undo_.Save(bench_);
      // Clearing sets every non-empty cell of the kGridSize-square grid to 0 through PlaceElement,
      // after one snapshot that lets the whole clear be undone.
      for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r)
          if (scheme.Cell(c, r)) scheme.PlaceElement(c, r, 0);
      editor_.Saved = false;
    }
  } catch (const std::exception& error) {
    host_.ShowError(error.what());
  }
  RedrawAll();
  Edited();
}

void TFormMain::WriteBlockFile() {
  Scheme& scheme = bench_.scheme();
  // With nothing marked there is nothing to write, so no dialog opens.
  if (scheme.Marked.Empty()) return;
  const QString path = QFileDialog::getSaveFileName(this, tr("Write Block To..."),
                                                    QString::fromStdString(config_.SchemesFolder));
  if (path.isEmpty()) return;
  try {
    WriteFileAtomically(path.toStdString(), BlockFileBytes(scheme, scheme.Marked));
    host_.ShowStatus("Saved.");
  } catch (const std::exception& error) {
    host_.ShowError(std::string(error.what()) + ", try again.");
  }
}

void TFormMain::ReadBlockFile() {
  const QString path = QFileDialog::getOpenFileName(this, tr("Read block from ..."),
                                                    QString::fromStdString(config_.SchemesFolder));
  if (path.isEmpty()) return;
  const auto bytes = ReadWholeFile(path.toStdString(), 1 << 20);
  try {
    // A failed read becomes a SchemeFileError, so it gets the same message as a malformed file.
    // The snapshot is taken only after the bytes are in hand.
    if (!bytes) throw SchemeFileError("cannot read");
    undo_.Save(bench_);
    PasteBlockBytes(*bytes, bench_.scheme());
    editor_.Saved = false;
    host_.ShowStatus("Opened.");
  } catch (const SchemeFileError& error) {
    host_.ShowError(OpenErrorMessage(path.toStdString(), error));
  }
  RedrawAll();
  Edited();
}

// --- what the status line tells ---------------------------------------------------------------

void TFormMain::Edited() {
  // Edited refreshes the title, the undo buttons and the mode panel; every change path above ends
  // with it.
  UpdateTitle();
  UpdateUndoButtons();
  UpdateModePanel();
}

// One (column, row, code) entry is made per large block; small elements are left out.
std::vector<std::tuple<int, int, int>> TFormMain::BlockPlaces() {
  std::vector<std::tuple<int, int, int>> places;
  for (const auto& block : bench_.scheme().BlockList())
    if (IsLargeBlock(block->Code)) places.emplace_back(block->Column, block->Row, block->Code);
  return places;
}

// An entry from before that is missing afterwards is reported. Since position is part of the
// tuple, a block moved from (10,4) to (12,4) is listed too.
void TFormMain::ReportErased(const std::vector<std::tuple<int, int, int>>& before) {
  const auto after = BlockPlaces();
  QStringList erased;
  for (const auto& [column, row, code] : before)
    if (std::find(after.begin(), after.end(), std::tuple(column, row, code)) == after.end())
      erased << QString::fromStdString(ShownBlockName(code, BlockNameLanguageOf(language_)));
  if (erased.isEmpty()) return;
  ShowReport("erased", tr("Erased: %1. Ctrl+Z brings it back.").arg(erased.join(", ")), 6000);
}

void TFormMain::ReportFault() {
  const Scheme& scheme = bench_.scheme();
  // ErrorList must hold at least one cell, because front() is read unchecked.
  const GridCell cell = scheme.ErrorList.front();
  QString what;
  switch (scheme.FirstFault()) {
    case SchemeFault::LineEndsInEmptyCell:
      what = tr("a line ends in an empty cell");
      break;
    case SchemeFault::LineLeavesGrid:
      what = tr("a line leaves the grid");
      break;
    case SchemeFault::LineMeetsBlockWithoutArrow:
      what = tr("a line meets a block without an arrow");
      break;
    case SchemeFault::LinesDoNotJoin:
      what = tr("two line pieces do not join");
      break;
    case SchemeFault::ArrowPointsAtNothing:
      what = tr("an arrow points at no block");
      break;
    case SchemeFault::SeveralInputs:
      what = tr("two sources on one input: this block takes one input only");
      break;
    case SchemeFault::SourceWithInput:
      what = tr("a source block is fed by another block");
      break;
    case SchemeFault::PhasePlaneInputs:
      what = tr("the phase plane needs exactly one input");
      break;
    case SchemeFault::UnbrokenLoop:
      what = tr("a feedback loop without a dynamic block to open it");
      break;
    default:
      what = tr("this element is wrongly connected");
      break;
  }
  // The place is given as a cell unless a block covers that cell; then it is named by the block's
  // number and shown name.
  QString where = tr("cell %1, %2").arg(cell.column).arg(cell.row);
  if (const BlockObject* block = scheme.BlockAt(cell.column, cell.row))
    where = tr("block %1 (%2)")
                .arg(block->Number)
                .arg(QString::fromStdString(
                    ShownBlockName(block->Code, BlockNameLanguageOf(language_))));
  const QString text = tr("Error at %1: %2. The faulty cells are marked red.").arg(where, what);
  ShowReport("fault", text, 15000);
  // The one box of a compile error says where and what.
  host_.ShowCompileError(text);
}

QString TFormMain::SchemeTooltip(int column, int row) {
  const Scheme& scheme = bench_.scheme();
  const BlockObject* block = scheme.BlockAt(column, row);
  // Tips are given only for large blocks. The Descriptions lookup below uses Number - 1, so block
  // numbers start at 1.
  if (!block || !IsLargeBlock(block->Code)) return QString();
  QString text =
      QString("%1. %2")
          .arg(block->Number)
          .arg(QString::fromStdString(ShownBlockName(block->Code, BlockNameLanguageOf(language_))));
  const std::string& description = scheme.Descriptions[block->Number - 1];
  if (!description.empty()) text += "\n" + QString::fromStdString(description);
  return text;
}

// --- bank -------------------------------------------------------------------------------------

void TFormMain::ShowBank(bool shown) { bankPanel_->setVisible(shown); }

void TFormMain::BankPicked(int code) {
  // When the editor refuses the code, only a status text is shown, and the bank and its selection
  // stay as they are.
  if (!editor_.PickFromBank(static_cast<std::uint8_t>(code))) {
    ShowStatusText(QString::fromStdString(ShownBlockName(code, BlockNameLanguageOf(language_))) +
                   ": " + tr("not available in this version."));
    return;
  }
  Edited();
  (IsLargeBlock(code) ? smallBank_ : bigBank_)->SetSelected(-1);
  if (bench_.ModeWord == Regime::Bank) {
    regime_.LeaveBank();
    UpdateModePanel();
  }
  BankHovered(code);
  schemeView_->setFocus();
}

void TFormMain::BankHovered(int code) {
  // Setting "initial" to false stops RetranslateUi from putting the initial status text back over
  // the block name.
  InfoPanel_->setProperty("initial", false);
  InfoPanel_->setText(tr(" Block : ") +
                      QString::fromStdString(ShownBlockName(code, BlockNameLanguageOf(language_))));
  InfoPanel_->setStyleSheet("font-weight: bold; font-size: 12pt; color: #008B8B;");
}

void TFormMain::BankHelp(int code, QPoint where) {
  QMenu menu(this);
  QAction* name =
      menu.addAction(QString::fromStdString(ShownBlockName(code, BlockNameLanguageOf(language_))));
  QAction* test = menu.addAction(tr("&Load the test scheme"));
  // The test item is disabled when no test scheme is listed for the code. Choosing the name item
  // and the About item both open the block's help anchor.
  test->setEnabled(!TestSchemeFor(code).isEmpty());
  QAction* description = menu.addAction(tr("&Description"));
  QAction* about = menu.addAction(tr("&About Help"));
  QAction* chosen = menu.exec(where);
  if (chosen == name || chosen == about)
    ShowHelp("blocks.html", QString::fromStdString(BlockHelpAnchor(code)));
  else if (chosen == test)
    LoadTestScheme(code);
  else if (chosen == description)
    ShowTestDescription();
}

// --- undo, redo and the advanced editor ------------------------------------------------------

void TFormMain::Undo1Click() { StepHistory(true); }

void TFormMain::Redo1Click() { StepHistory(false); }

// Undo and redo run inside a Loading guard that ends with the inner scope. AttachScheme and
// RefillLists then make the view and lists follow whatever scheme the step restored.
void TFormMain::StepHistory(bool back) {
  if (running_) return;
  {
    RegimeMachine::Loading loading(regime_);
    back ? editor_.Undo() : editor_.Redo();
  }
  AttachScheme();
  RefillLists();
  UpdateUndoButtons();
  UpdateModePanel();
  RedrawAll();
  Edited();
}

void TFormMain::AdvancedEditorClick() {
  if (running_) return;
  Scheme& scheme = bench_.scheme();
  // The mark is cleared both on entering and on leaving. The Edit, Bank, Run and Solve menu items
  // and buttons are disabled while inside the advanced editor and enabled again when it is left.
  scheme.Marked.Clear();
  const bool entering = regime_.ToggleAdvanced();
  for (QAction* a : {actions_.Edit1, actions_.Bank1, actions_.Run2, actions_.Solve1})
    a->setEnabled(!entering);
  for (QAction* a : {buttons_.Editbtn, buttons_.BankBtn, buttons_.Runbtn, buttons_.SolveBtn})
    a->setEnabled(!entering);
  UpdateModePanel();
  RedrawAll();
}

}  // namespace veltan
