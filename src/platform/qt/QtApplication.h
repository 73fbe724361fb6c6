// The desktop's application object: after the toolkit has delivered an event, the engine's
// arithmetic gets back the vector state it expects (platform/VectorState.h).
#pragma once

#include <QApplication>

namespace veltan {

class QtApplication : public QApplication {
 public:
  QtApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace veltan
