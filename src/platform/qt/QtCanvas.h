// The Canvas on a QPainter: the scheme window, the bank, print images and PNG files.
#pragma once

#include <QPainter>
#include <QPoint>
#include <QWidget>

#include "platform/Canvas.h"

namespace veltan {

class QtCanvas final : public Canvas {
 public:
  // `shownOn`, when given, is the widget that shows the painted image: invalidated rectangles
  // are repainted there.
  explicit QtCanvas(QPainter& painter, QWidget* shownOn = nullptr);

  void SetPen(Color color, int width = 1) override;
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
  void Invalidate(int left, int top, int right, int bottom) override;

  static QColor ToQColor(Color color);

 private:
  QPainter& painter_;
  QWidget* shownOn_;
  QPoint position_;
  QColor brush_ = Qt::white;
  QColor text_ = Qt::black;
};

}  // namespace veltan
