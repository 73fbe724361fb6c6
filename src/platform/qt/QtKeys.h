// The desktop's one conversion from the toolkit's keys to the engine's key codes
// (platform/KeyCodes.h).
#pragma once

#include <QKeyEvent>
#include <QString>

namespace veltan {

struct EngineKey {
  int code = 0;        // 0: a key the engine has no code for (Shift alone, F13, ...)
  bool typed = false;  // a character's own code rather than a key's
};

// Ctrl with an arrow gives the Ctrl codes; any other key keeps its code with Ctrl or Shift.
// A key that is not one of the named keys is the character it typed, when that has a code
// below 256.
EngineKey ToEngineKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);
inline EngineKey ToEngineKey(const QKeyEvent& event) {
  return ToEngineKey(event.key(), event.modifiers(), event.text());
}

}  // namespace veltan
