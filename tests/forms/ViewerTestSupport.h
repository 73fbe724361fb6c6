// Driving the graph viewer and its dialogs from a test: modal windows are answered as they
// open, and a viewing runs a list of steps while it lasts.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "graphs/forms/TFormGraphPg.h"

namespace veltan::testing {

// Message boxes are recorded and closed; other dialogs get the queued answers in order, and an
// unexpected one is recorded and rejected.
class ModalAnswerer : public QObject {
 public:
  ModalAnswerer() {
    connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
    timer_.start(20);
  }
  QStringList messages;
  QList<std::function<void(QWidget*)>> answers;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || busy_ || qobject_cast<TFormGraphPg*>(modal)) return;
    busy_ = true;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      box->done(QMessageBox::Ok);
    } else if (!answers.isEmpty()) {
      answers.takeFirst()(modal);
    } else {
      messages << QString("unexpected dialog ") + modal->metaObject()->className();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
    busy_ = false;
  }
  QTimer timer_;
  bool busy_ = false;
};

// Chooses `path` in a file dialog.
inline std::function<void(QWidget*)> ChooseFile(const QString& path) {
  return [path](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY2(dialog, modal->metaObject()->className());
    // selectFile leaves the name field alone while it has the focus: fill it directly.
    const QFileInfo file(path);
    dialog->setDirectory(file.absolutePath());
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(name);
    name->setText(file.fileName());
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    QVERIFY2(!dialog->isVisible(), qPrintable(path));
  };
}

struct ViewingResult {
  int exitKey = 0;
  int stepsRun = 0;
  bool closedByDriver = false;  // the steps ran out before the viewing ended
};

// Starts a viewing and runs the steps one after the other while it lasts; a dialog a step opens
// is answered before the step returns. A viewing still running after the last step is closed.
inline ViewingResult RunViewing(TFormGraphPg& viewer, const GraphRequest& request,
                                const std::vector<std::function<void()>>& steps) {
  ViewingResult result;
  viewer.Start(request);
  for (const auto& step : steps) {
    QApplication::processEvents();
    if (!viewer.IsViewing()) break;
    step();
    ++result.stepsRun;
  }
  QApplication::processEvents();
  if (viewer.IsViewing()) {
    result.closedByDriver = true;
    viewer.close();
  }
  result.exitKey = viewer.ExitCode();
  return result;
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Presses the left button at `from`, moves to `to` and releases there.
inline void Drag(QWidget* widget, QPoint from, QPoint to) {
  SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

inline void Screenshot(QWidget* widget, const QString& name) {
  const QString folder = qEnvironmentVariable("VELTAN_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QApplication::processEvents();
  widget->grab().save(folder + "/" + name + ".png");
}

}  // namespace veltan::testing
