// The one encoding of keys the engine's models take (the scheme editor, the bank, the graph
// viewer). A key without a character is its keyboard scan code (arrows, Home, End, the page
// keys, Insert, Delete, F1..F12); Tab, Enter, Esc, Space and every typed character are their
// character codes. The desktop converts its toolkit's keys in one place (platform/qt/QtKeys.h);
// tests and the batch front end hand these codes to the models directly.
#pragma once

namespace veltan {
namespace KeyCode {

enum Code : int {
  None = 0,
  Tab = 9,
  Enter = 13,
  Esc = 27,
  Space = 32,
  F1 = 59,
  F10 = 68,
  Home = 71,
  Up = 72,
  PgUp = 73,
  Left = 75,
  Center = 76,  // the keypad's middle key
  Right = 77,
  End = 79,
  Down = 80,
  PgDn = 81,
  Insert = 82,
  Delete = 83,
  CtrlLeft = 115,
  CtrlRight = 116,
  F11 = 133,
  F12 = 134,
  // Ctrl with the vertical arrows pages, as the page keys do.
  CtrlUp = PgUp,
  CtrlDown = PgDn,
};

// The keys the scheme window's dispatchers take (editor, bank, run): the moves, Tab, Enter,
// Esc and Space. Others leave the editor's memory of the last key alone.
constexpr bool IsSchemeKey(int code) {
  switch (code) {
    case Tab:
    case Enter:
    case Esc:
    case Space:
    case Home:
    case Up:
    case PgUp:
    case Left:
    case Right:
    case End:
    case Down:
    case PgDn:
    case CtrlLeft:
    case CtrlRight:
      return true;
    default:
      return false;
  }
}

}  // namespace KeyCode
}  // namespace veltan
