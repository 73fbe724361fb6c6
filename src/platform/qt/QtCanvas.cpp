#include "platform/qt/QtCanvas.h"

#include <QFontMetrics>

#include "platform/VectorState.h"

namespace veltan {

// The engine calls a canvas outside any event, so each call that reaches the toolkit's
// text or raster routines returns with the vector state cleared.

QFont CanvasFont(const std::string& family, int size, bool bold) {
  QFont font(QString::fromStdString(family));
  // Canvas sizes are points of 4/3 pixel. Unhinted outlines keep a text's width in proportion
  // when the picture is scaled.
  font.setPixelSize(std::max(1, size * 4 / 3));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

QColor QtCanvas::ToQColor(Color color) {
  return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

bool QtCanvas::PixelExact() {
  // At the picture's own size every coordinate is a pixel; scaled, shapes are drawn as the
  // areas the pixels cover, so they stay sharp at whole factors and smooth between them.
  const bool exact = painter_.deviceTransform().type() <= QTransform::TxTranslate;
  painter_.setRenderHint(QPainter::Antialiasing, !exact);
  return exact;
}

void QtCanvas::SetPen(Color color, int width) {
  VectorStateGuard guard;
  QPen pen(ToQColor(color));
  pen.setWidth(width);
  pen.setStyle(style_);
  painter_.setPen(pen);
}

void QtCanvas::SetPenStyle(PenStyle style) {
  VectorStateGuard guard;
  switch (style) {
    case PenStyle::Dash:
      style_ = Qt::DashLine;
      break;
    case PenStyle::Dot:
      style_ = Qt::DotLine;
      break;
    case PenStyle::DashDot:
      style_ = Qt::DashDotLine;
      break;
    default:
      style_ = Qt::SolidLine;
      break;
  }
  QPen pen = painter_.pen();
  pen.setStyle(style_);
  painter_.setPen(pen);
}

void QtCanvas::SetBrush(Color color) {
  VectorStateGuard guard;
  brush_ = ToQColor(color);
  painter_.setBrush(brush_);
}

void QtCanvas::MoveTo(int x, int y) {
  position_ = QPoint(x, y);
  dashOffset_ = 0;
}

void QtCanvas::LineTo(int x, int y) {
  VectorStateGuard guard;
  // A patterned line drawn in short pieces goes on with its pattern where the last piece ended.
  const bool patterned = style_ != Qt::SolidLine;
  if (patterned) {
    QPen pen = painter_.pen();
    pen.setDashOffset(dashOffset_ / std::max(1.0, pen.widthF()));
    painter_.setPen(pen);
  }
  if (PixelExact())
    painter_.drawLine(position_, QPoint(x, y));
  else
    painter_.drawLine(QPointF(position_) + QPointF(0.5, 0.5), QPointF(x + 0.5, y + 0.5));
  if (patterned) dashOffset_ += QLineF(position_, QPoint(x, y)).length();
  position_ = QPoint(x, y);
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
  VectorStateGuard guard;
  painter_.setBrush(brush_);
  if (PixelExact())
    painter_.drawRect(left, top, right - left, bottom - top);
  else
    painter_.drawRect(QRectF(left + 0.5, top + 0.5, right - left, bottom - top));
}

void QtCanvas::FillRect(int left, int top, int right, int bottom) {
  VectorStateGuard guard;
  PixelExact();
  painter_.fillRect(QRectF(left, top, right - left + 1, bottom - top + 1), brush_);
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) {
  VectorStateGuard guard;
  painter_.setBrush(brush_);
  if (PixelExact())
    painter_.drawEllipse(left, top, right - left, bottom - top);
  else
    painter_.drawEllipse(QRectF(left + 0.5, top + 0.5, right - left, bottom - top));
}

void QtCanvas::SetFont(const std::string& family, int size, bool bold) {
  VectorStateGuard guard;
  painter_.setFont(CanvasFont(family, size, bold));
}

void QtCanvas::SetTextColor(Color color) { text_ = ToQColor(color); }

void QtCanvas::TextOut(int x, int y, const std::string& utf8) {
  VectorStateGuard guard;
  const QPen pen = painter_.pen();
  painter_.setPen(text_);
  const QFontMetrics metrics(painter_.font());
  painter_.drawText(x, y + metrics.ascent(), QString::fromStdString(utf8));
  painter_.setPen(pen);
}

int QtCanvas::TextWidth(const std::string& utf8) {
  VectorStateGuard guard;
  return QFontMetrics(painter_.font()).horizontalAdvance(QString::fromStdString(utf8));
}

void QtCanvas::SetClip(int left, int top, int right, int bottom) {
  VectorStateGuard guard;
  painter_.setClipRect(left, top, right - left + 1, bottom - top + 1);
}

void QtCanvas::ResetClip() {
  VectorStateGuard guard;
  painter_.setClipping(false);
}

}  // namespace veltan
