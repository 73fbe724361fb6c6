/*
 * Each toolkit event is delivered under a guard restoring the engine's vector state.
 */
#include "platform/qt/QtApplication.h"

#include "platform/VectorState.h"

namespace veltan {

bool QtApplication::notify(QObject* receiver, QEvent* event) {
  VectorStateGuard guard;
  return QApplication::notify(receiver, event);
}

}  // namespace veltan
