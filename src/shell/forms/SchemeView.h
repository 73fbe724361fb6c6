// The scheme drawing (1890 x 990 pixels) with the cursor frame, the advanced editor's selection
// and drag outlines drawn over it; turns mouse and key events into cell events.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>
#include <memory>

#include "platform/qt/QtCanvas.h"

namespace veltan {

class SchemeView final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1890, kHeight = 990;
  explicit SchemeView(QWidget* parent = nullptr);

  Canvas& Drawing() { return *canvas_; }
  QImage& Image() { return image_; }
  void SetCursorCell(int column, int row);
  // Pixel rectangles drawn over the scheme (advanced editor selection and drag outlines).
  void SetOverlay(const QRect& selection, const std::vector<QRect>& outlines);
  QPoint CellAt(const QPoint& pixel) const;

 signals:
  void keyPressed(QKeyEvent* event);
  void cellPressed(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void cellDoubleClicked(int column, int row);
  void mouseDragged(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void mouseReleased(QPoint pixel, Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab belongs to the editor

 private:
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QtCanvas> canvas_;
  QPoint cursor_{1, 1};
  QRect selection_;
  std::vector<QRect> outlines_;
};

// The bank of blocks: the small bank (codes 0..21) above the big bank (codes 22..147).
class BankView final : public QWidget {
  Q_OBJECT
 public:
  explicit BankView(bool big, QWidget* parent = nullptr);
  void SetSelected(int code);
  int Selected() const { return selected_; }

 signals:
  void picked(int code);
  void hovered(int code);
  void helpRequested(int code, QPoint globalPosition);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int CodeAt(const QPoint& p) const;
  bool big_;
  int selected_ = -1;
};

}  // namespace veltan
