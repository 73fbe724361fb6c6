#include "platform/qt/QtCanvas.h"

#include <QFontMetrics>

namespace veltan {

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

QColor QtCanvas::ToQColor(Color color) {
  return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

void QtCanvas::SetPen(Color color, int width) {
  QPen pen(ToQColor(color));
  pen.setWidth(width);
  painter_.setPen(pen);
}

void QtCanvas::SetBrush(Color color) {
  brush_ = ToQColor(color);
  painter_.setBrush(brush_);
}

void QtCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void QtCanvas::LineTo(int x, int y) {
  painter_.drawLine(position_, QPoint(x, y));
  position_ = QPoint(x, y);
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
  painter_.setBrush(brush_);
  painter_.drawRect(left, top, right - left, bottom - top);
}

void QtCanvas::FillRect(int left, int top, int right, int bottom) {
  painter_.fillRect(left, top, right - left + 1, bottom - top + 1, brush_);
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) {
  painter_.setBrush(brush_);
  painter_.drawEllipse(left, top, right - left, bottom - top);
}

void QtCanvas::SetFont(const std::string& family, int size, bool bold) {
  QFont font(QString::fromStdString(family));
  font.setPixelSize(std::max(1, size * 4 / 3));
  font.setBold(bold);
  painter_.setFont(font);
}

void QtCanvas::SetTextColor(Color color) { text_ = ToQColor(color); }

void QtCanvas::TextOut(int x, int y, const std::string& utf8) {
  const QPen pen = painter_.pen();
  painter_.setPen(text_);
  const QFontMetrics metrics(painter_.font());
  painter_.drawText(x, y + metrics.ascent(), QString::fromStdString(utf8));
  painter_.setPen(pen);
}

int QtCanvas::TextWidth(const std::string& utf8) {
  return QFontMetrics(painter_.font()).horizontalAdvance(QString::fromStdString(utf8));
}

void QtCanvas::SetClip(int left, int top, int right, int bottom) {
  painter_.setClipRect(left, top, right - left + 1, bottom - top + 1);
}

void QtCanvas::ResetClip() { painter_.setClipping(false); }

}  // namespace veltan
