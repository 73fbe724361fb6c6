#include "platform/qt/QtCanvas.h"

#include <QFontMetrics>

#include "platform/VectorState.h"

namespace veltan {

namespace {
// Every call returns with the vector state the engine's arithmetic expects.
struct ReturnClean {
  ~ReturnClean() { ClearUpperVectorState(); }
};
}  // namespace

QtCanvas::QtCanvas(QPainter& painter, QWidget* shownOn) : painter_(painter), shownOn_(shownOn) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

QColor QtCanvas::ToQColor(Color color) {
  return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

void QtCanvas::SetPen(Color color, int width) {
  ReturnClean clean;
  QPen pen(ToQColor(color));
  pen.setWidth(width);
  painter_.setPen(pen);
}

void QtCanvas::SetBrush(Color color) {
  ReturnClean clean;
  brush_ = ToQColor(color);
  painter_.setBrush(brush_);
}

void QtCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void QtCanvas::LineTo(int x, int y) {
  ReturnClean clean;
  painter_.drawLine(position_, QPoint(x, y));
  position_ = QPoint(x, y);
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
  ReturnClean clean;
  painter_.setBrush(brush_);
  painter_.drawRect(left, top, right - left, bottom - top);
}

void QtCanvas::FillRect(int left, int top, int right, int bottom) {
  ReturnClean clean;
  painter_.fillRect(left, top, right - left + 1, bottom - top + 1, brush_);
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) {
  ReturnClean clean;
  painter_.setBrush(brush_);
  painter_.drawEllipse(left, top, right - left, bottom - top);
}

void QtCanvas::SetFont(const std::string& family, int size, bool bold) {
  ReturnClean clean;
  QFont font(QString::fromStdString(family));
  font.setPixelSize(std::max(1, size * 4 / 3));
  font.setBold(bold);
  painter_.setFont(font);
}

void QtCanvas::SetTextColor(Color color) { text_ = ToQColor(color); }

void QtCanvas::TextOut(int x, int y, const std::string& utf8) {
  ReturnClean clean;
  const QPen pen = painter_.pen();
  painter_.setPen(text_);
  const QFontMetrics metrics(painter_.font());
  painter_.drawText(x, y + metrics.ascent(), QString::fromStdString(utf8));
  painter_.setPen(pen);
}

int QtCanvas::TextWidth(const std::string& utf8) {
  ReturnClean clean;
  return QFontMetrics(painter_.font()).horizontalAdvance(QString::fromStdString(utf8));
}

void QtCanvas::SetClip(int left, int top, int right, int bottom) {
  ReturnClean clean;
  painter_.setClipRect(left, top, right - left + 1, bottom - top + 1);
}

void QtCanvas::ResetClip() {
  ReturnClean clean;
  painter_.setClipping(false);
}

void QtCanvas::Invalidate(int left, int top, int right, int bottom) {
  ReturnClean clean;
  if (shownOn_) shownOn_->update(QRect(QPoint(left, top), QPoint(right, bottom)));
}

}  // namespace veltan
