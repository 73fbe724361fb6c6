/*
 * Maps a toolkit key press to an engine key. Named keys get fixed codes, and arrows take their
 * Ctrl variants. F1 to F10 are counted on from F1. Any other key becomes the first character it
 * typed.
 */
#include "platform/qt/QtKeys.h"

#include "platform/KeyCodes.h"

namespace veltan {

EngineKey ToEngineKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  using namespace KeyCode;
  const bool ctrl = modifiers & Qt::ControlModifier;
  switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return {Tab};
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return {Enter};
    case Qt::Key_Escape:
      return {Esc};
    case Qt::Key_Space:
      return {Space};
    case Qt::Key_Home:
      return {Home};
    case Qt::Key_End:
      return {End};
    case Qt::Key_PageUp:
      return {PgUp};
    case Qt::Key_PageDown:
      return {PgDn};
    case Qt::Key_Left:
      return {ctrl ? CtrlLeft : Left};
    case Qt::Key_Right:
      return {ctrl ? CtrlRight : Right};
    case Qt::Key_Up:
      return {ctrl ? CtrlUp : Up};
    case Qt::Key_Down:
      return {ctrl ? CtrlDown : Down};
    case Qt::Key_Clear:  // the keypad's middle key without Num Lock
      return {Center};
    case Qt::Key_Insert:
      return {Insert};
    case Qt::Key_Delete:
      return {Delete};
    case Qt::Key_F11:
      return {F11};
    case Qt::Key_F12:
      return {F12};
    default:
      break;
  }
  // Key_F3 gives F1 + 2, so the engine's codes for F1 to F10 are taken to run on in order from F1.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F10) return {F1 + (qtKey - Qt::Key_F1)};
  // Only the first character counts. Codes 32 to 255 pass, so control characters and letters above
  // 255, such as Cyrillic, give no code.
  if (!text.isEmpty() && text[0].unicode() >= 32 && text[0].unicode() < 256)
    return {text[0].unicode(), true};
  return {};
}

}  // namespace veltan
