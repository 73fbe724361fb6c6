// The Canvas on a QPainter: the scheme window, the bank, print images, PDF pages and PNG files,
// at any scale of the painter.
#pragma once

#include <QPainter>
#include <QPoint>
#include <QWidget>

#include "platform/Canvas.h"

namespace veltan {

// The font a canvas size (points of 4/3 pixel) stands for.
QFont CanvasFont(const std::string& family, int size, bool bold);

class QtCanvas final : public Canvas {
 public:
  explicit QtCanvas(QPainter& painter);

  void SetPen(Color color, int width = 1) override;
  void SetPenStyle(PenStyle style) override;
  void SetBrush(Color color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void SetFont(const std::string& family, int size, bool bold = false) override;
  void SetTextColor(Color color) override;
  void TextOut(int x, int y, const std::string& utf8) override;
  int TextWidth(const std::string& utf8) override;
  void SetClip(int left, int top, int right, int bottom) override;
  void ResetClip() override;

  static QColor ToQColor(Color color);

 private:
  // True when the painter draws the picture's pixels one to one.
  bool PixelExact();
  QPainter& painter_;
  Qt::PenStyle style_ = Qt::SolidLine;
  double dashOffset_ = 0;  // length drawn since the last MoveTo
  QPoint position_;
  QColor brush_ = Qt::white;
  QColor text_ = Qt::black;
};

}  // namespace veltan
