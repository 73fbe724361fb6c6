#include "shell/forms/SchemeView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>

#include "scheme/Scheme.h"
#include "shell/SchemePainter.h"

namespace veltan {

SchemeView::SchemeView(QWidget* parent)
    : QWidget(parent), image_(kWidth, kHeight, QImage::Format_RGB32) {
  image_.fill(Qt::white);
  painter_ = std::make_unique<QPainter>(&image_);
  canvas_ = std::make_unique<QtCanvas>(*painter_, this);
  setFixedSize(kWidth, kHeight);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SchemeView::SetCursorCell(int column, int row) {
  const QRect old(cursor_.x() * CellWidth, cursor_.y() * CellHeight, 64, 34);
  cursor_ = QPoint(column, row);
  update(old);
  update(QRect(column * CellWidth, row * CellHeight, 64, 34));
}

void SchemeView::SetOverlay(const QRect& selection, const std::vector<QRect>& outlines) {
  selection_ = selection;
  outlines_ = outlines;
  update();
}

QPoint SchemeView::CellAt(const QPoint& pixel) const {
  return QPoint(std::clamp(pixel.x() / CellWidth, 0, kGridSize - 1),
                std::clamp(pixel.y() / CellHeight, 0, kGridSize - 1));
}

void SchemeView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), image_, event->rect());
  QPen frame(QColor(0, 160, 0));
  frame.setWidth(1);
  frame.setStyle(Qt::DashLine);
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(cursor_.x() * CellWidth, cursor_.y() * CellHeight, 62, 32);
  if (!selection_.isNull()) {
    painter.setPen(QPen(QColor(0, 96, 224), 1, Qt::DotLine));
    painter.drawRect(selection_);
  }
  painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
  for (const QRect& r : outlines_) painter.drawRect(r);
}

void SchemeView::keyPressEvent(QKeyEvent* event) { emit keyPressed(event); }

void SchemeView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const QPoint cell = CellAt(event->position().toPoint());
  emit cellPressed(cell.x(), cell.y(), event->button(), event->modifiers());
}

void SchemeView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint cell = CellAt(event->position().toPoint());
  emit cellDoubleClicked(cell.x(), cell.y());
}

void SchemeView::mouseMoveEvent(QMouseEvent* event) {
  emit mouseDragged(event->position().toPoint(), event->buttons(), event->modifiers());
}

void SchemeView::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->position().toPoint(), event->button());
}

// --- bank -------------------------------------------------------------------------------------

BankView::BankView(bool big, QWidget* parent) : QWidget(parent), big_(big) {
  if (big)
    setFixedSize(225, kBigBankRows * 40 + 16);
  else
    setFixedSize(230, 3 * 15 + 16);
  setMouseTracking(true);
}

void BankView::SetSelected(int code) {
  selected_ = code;
  update();
}

void BankView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  QtCanvas canvas(painter);
  if (big_)
    DrawBigBank(canvas, selected_);
  else
    DrawSmallBank(canvas, selected_);
}

int BankView::CodeAt(const QPoint& p) const {
  return big_ ? BigBankCodeAt(p.x(), p.y()) : SmallBankCodeAt(p.x(), p.y());
}

void BankView::mousePressEvent(QMouseEvent* event) {
  const int code = CodeAt(event->position().toPoint());
  if (code < 0) return;
  if (event->button() == Qt::RightButton && big_) {
    emit helpRequested(code, event->globalPosition().toPoint());
    return;
  }
  SetSelected(code);
  emit picked(code);
}

void BankView::mouseMoveEvent(QMouseEvent* event) {
  const int code = CodeAt(event->position().toPoint());
  if (code >= 0) emit hovered(code);
}

}  // namespace veltan
