// The run's progress strip: blue up to the current pixel on the button face.
#pragma once

#include <QWidget>

namespace veltan {

class ProgressStrip final : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressStrip(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(200, 14); }
  // -1 clears the strip. Repaints only when the filled width changes.
  void SetProgress(int x) {
    if (x == filled_) return;
    filled_ = x;
    repaint();
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int filled_ = -1;
};

}  // namespace veltan
