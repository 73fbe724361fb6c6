// The scheme drawing (1890 x 990 picture pixels) shown at a zoom of 50 % to 400 %, with the
// cursor frame, the held element's ghost, the advanced editor's selection and drag outlines drawn
// over it; turns mouse and key events into cell events. The picture is kept as drawing calls, so
// every scale draws it anew as lines and text.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/qt/PictureCanvas.h"

namespace veltan {

class SchemeView final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1890, kHeight = 990;
  static constexpr int kMinZoom = 50, kMaxZoom = 400;
  explicit SchemeView(QWidget* parent = nullptr);

  Canvas& Drawing() { return picture_; }
  const PictureCanvas& Picture() const { return picture_; }
  // The whole picture as an image at `scale` (1: one pixel per picture pixel), without the
  // cursor and overlays.
  QImage Render(double scale = 1) const;

  // Percent, clamped to 50..400; the widget grows and shrinks with it.
  void SetZoom(int percent);
  int Zoom() const { return zoom_; }
  double Scale() const { return zoom_ / 100.0; }

  // Picture pixels drawn anew: the widget repaints them.
  void PictureChanged(const QRect& picture) { update(OnWidget(picture)); }
  void SetCursorCell(int column, int row);
  // The element Enter would place, drawn faintly at the cursor (-1: none).
  void SetGhost(int code);
  int Ghost() const { return ghost_; }
  // Picture-pixel rectangles drawn over the scheme (advanced editor selection and drag outlines).
  void SetOverlay(const QRect& selection, const std::vector<QRect>& outlines);
  // A picture under the scheme (empty: none), from its top-left corner at the picture's scale.
  void SetBackground(const QImage& image);
  const QImage& Background() const { return background_; }
  // The cell under a widget pixel.
  QPoint CellAt(const QPoint& pixel) const;
  // The text shown when the mouse rests on a cell (empty: none).
  std::function<QString(int column, int row)> tooltipFor;

 signals:
  void keyPressed(QKeyEvent* event);
  void cellPressed(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void cellDoubleClicked(int column, int row);
  void mouseDragged(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void mouseReleased(QPoint pixel, Qt::MouseButton button);
  // Ctrl + wheel: zoom in (steps > 0) or out, keeping the picture point under `pixel` in place.
  void zoomRequested(int steps, QPoint pixel);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab belongs to the editor

 private:
  // A picture-pixel rectangle as widget pixels.
  QRect OnWidget(const QRect& picture) const;
  void UpdateCursorArea();

  PictureCanvas picture_;
  int zoom_ = 100;
  QPoint cursor_{1, 1};
  int ghost_ = -1;
  QRect selection_;
  std::vector<QRect> outlines_;
  QImage background_;
};

// Reads a picture file (BMP, PNG, ICO, SVG, or any other format the toolkit reads) for the
// scheme's background. A null image when it cannot be read.
QImage ReadBackgroundPicture(const QString& path);
// Whether a file name is one of the background pictures rather than a scheme.
bool IsBackgroundPictureName(const QString& path);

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
