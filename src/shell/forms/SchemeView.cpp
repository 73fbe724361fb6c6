/*
 * Shows the scheme picture, kept as drawing calls in `picture_`, at the zoom scale. Painting
 * replays only the exposed picture area, multiplies in an optional background image, then draws
 * the ghost element, the dashed cursor frame, the selection and the outlines in picture
 * coordinates. Picture invalidations and cursor moves are turned by `OnWidget` into widget
 * rectangles, so only part of the widget repaints. Mouse, key, wheel and tooltip events become
 * cell coordinates or signals for the editor. `BankView` draws the small or big block bank and
 * reports the code under the mouse. Two free functions read a picture file as an opaque
 * background.
 */
#include "shell/forms/SchemeView.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "platform/qt/QtCanvas.h"
#include "scheme/Scheme.h"
#include "shell/SchemePainter.h"

namespace veltan {

namespace {
// The cursor frame and the ghost of a block cover 3 x 3 cells.
constexpr int kFrameWidth = 3 * CellWidth, kFrameHeight = 3 * CellHeight;
}  // namespace

SchemeView::SchemeView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held, so `mouseDragged` reports drags
  // alone.
  setMouseTracking(false);
  // `paintEvent` fills its own rectangle with white, so Qt need not clear the widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Blocks that show a signal on the picture during a run say what they drew anew.
  picture_.onInvalidate = [this](const QRect& drawn) { PictureChanged(drawn); };
  // Sets the fixed widget size for 100 %.
  SetZoom(100);
}

QImage SchemeView::Render(double scale) const {
  // For example, scale 0.5 gives 945 × 495; every image is at least 1 × 1 pixel.
  QImage image(std::max(1, int(std::lround(kWidth * scale))),
               std::max(1, int(std::lround(kHeight * scale))), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale, scale);
  picture_.Replay(painter, QRect(0, 0, kWidth, kHeight));
  return image;
}

void SchemeView::SetZoom(int percent) {
  // The widget size follows the zoom; for example, 150 % gives 2835 × 1485.
  zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
  setFixedSize(int(std::lround(kWidth * Scale())), int(std::lround(kHeight * Scale())));
  update();
}

QRect SchemeView::OnWidget(const QRect& picture) const {
  const double s = Scale();
  // The start is floored and the end, one past the right and bottom edges, is ceiled, then 2
  // pixels are added for pens and antialiasing. For example, at 150 % picture columns 10..19 give
  // widget columns 15..30, widened to 13..32.
  return QRect(QPoint(int(std::floor(picture.left() * s)), int(std::floor(picture.top() * s))),
               QPoint(int(std::ceil((picture.right() + 1) * s)),
                      int(std::ceil((picture.bottom() + 1) * s))))
      .adjusted(-2, -2, 2, 2);
}

void SchemeView::UpdateCursorArea() {
  // The frame plus 2 pixels for its pen. `SetCursorCell` calls this before and after the move, so
  // both the old and the new frame repaint.
  update(OnWidget(
      QRect(cursor_.x() * CellWidth, cursor_.y() * CellHeight, kFrameWidth + 2, kFrameHeight + 2)));
}

void SchemeView::SetCursorCell(int column, int row) {
  UpdateCursorArea();
  cursor_ = QPoint(column, row);
  UpdateCursorArea();
}

void SchemeView::SetGhost(int code) {
  // Setting the same code again causes no repaint.
  if (code == ghost_) return;
  ghost_ = code;
  UpdateCursorArea();
}

void SchemeView::SetOverlay(const QRect& selection, const std::vector<QRect>& outlines) {
  selection_ = selection;
  outlines_ = outlines;
  update();
}

QPoint SchemeView::CellAt(const QPoint& pixel) const {
  const double s = Scale();
  // Pixels past the last cell map to the last cell and negative ones to cell 0.
  return QPoint(std::clamp(int(std::floor(pixel.x() / s / CellWidth)), 0, kGridSize - 1),
                std::clamp(int(std::floor(pixel.y() / s / CellHeight)), 0, kGridSize - 1));
}

void SchemeView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  const double s = Scale();
  painter.scale(s, s);
  // Widened by one widget pixel and then rounded outward in picture coordinates, so scaled lines
  // at the edges of the exposed area are drawn whole.
  const QRectF exposed = QRectF(event->rect()).adjusted(-1, -1, 1, 1);
  const QRect area(
      QPoint(int(std::floor(exposed.left() / s)), int(std::floor(exposed.top() / s))),
      QPoint(int(std::ceil(exposed.right() / s)), int(std::ceil(exposed.bottom() / s))));
  picture_.Replay(painter, area);
  if (!background_.isNull()) {
    // Multiplied into the drawing: the white cells show the picture, the lines stay dark.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(QPoint(0, 0), background_);
    painter.restore();
  }

  // The held element, faintly, where Enter would put it.
  if (ghost_ >= 0) {
    painter.save();
    painter.setOpacity(0.45);
    QtCanvas canvas(painter);
    SchemeColors ghost;
    ghost.normal = 0x008000;
    ghost.marked = 0x008000;
    const int x = cursor_.x() * CellWidth, y = cursor_.y() * CellHeight;
    // Code 0 is the eraser; other codes are drawn as the element itself, in green for both normal
    // and marked colours.
    if (ghost_ == 0) {
      // The eraser: a cross over the cell it would clear.
      canvas.SetPen(0xC00000, 1);
      canvas.MoveTo(x + 6, y + 1);
      canvas.LineTo(x + 14, y + 9);
      canvas.MoveTo(x + 14, y + 1);
      canvas.LineTo(x + 6, y + 9);
    } else {
      DrawElement(canvas, ghost_, x, y, ElementStyle::Normal, ghost);
    }
    painter.restore();
  }

  QPen frame(QColor(0, 160, 0));
  frame.setWidthF(1);
  frame.setStyle(Qt::DashLine);
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  // At 100 % the half-pixel offsets put the 1-pixel lines exactly on pixels; other zooms need
  // antialiasing to keep them even.
  painter.setRenderHint(QPainter::Antialiasing, zoom_ != 100);
  // The frame is inset by one pixel so it stays within its 3 × 3 cells.
  painter.drawRect(QRectF(cursor_.x() * CellWidth + 0.5, cursor_.y() * CellHeight + 0.5,
                          kFrameWidth - 1, kFrameHeight - 1));
  if (!selection_.isNull()) {
    painter.setPen(QPen(QColor(0, 96, 224), 1, Qt::DotLine));
    painter.drawRect(QRectF(selection_).translated(0.5, 0.5));
  }
  painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
  for (const QRect& r : outlines_) painter.drawRect(QRectF(r).translated(0.5, 0.5));
}

bool SchemeView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint cell = CellAt(help->pos());
    // With no callback set, or with an empty text, any visible tip is hidden; the event is
    // consumed either way.
    const QString text = tooltipFor ? tooltipFor(cell.x(), cell.y()) : QString();
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), text, this);
    return true;
  }
  return QWidget::event(event);
}

void SchemeView::keyPressEvent(QKeyEvent* event) { emit keyPressed(event); }

void SchemeView::mousePressEvent(QMouseEvent* event) {
  // Taking focus on a press makes the following keys reach `keyPressed`.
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

void SchemeView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    event->ignore();  // the scroll area scrolls
    return;
  }
  // One wheel notch is 120 units, so 240 gives 2 steps. Smaller deltas, as from touchpads, give 0
  // steps and are accepted without zooming.
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0) emit zoomRequested(steps, event->position().toPoint());
  event->accept();
}

// --- bank -------------------------------------------------------------------------------------

BankView::BankView(bool big, QWidget* parent) : QWidget(parent), big_(big) {
  // The big bank is 40 pixels per row for `kBigBankRows` rows plus 16; the small bank is three
  // 15-pixel rows plus 16.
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
  // A negative code means no block under the point, and the press is ignored.
  if (code < 0) return;
  // A right click on the big bank asks for help and keeps the selection. On the small bank, a
  // right click selects just like a left one.
  if (event->button() == Qt::RightButton && big_) {
    emit helpRequested(code, event->globalPosition().toPoint());
    return;
  }
  SetSelected(code);
  emit picked(code);
}

void BankView::mouseMoveEvent(QMouseEvent* event) {
  const int code = CodeAt(event->position().toPoint());
  // With mouse tracking on, `hovered` fires without a button, but only over a block.
  if (code >= 0) emit hovered(code);
}

void SchemeView::SetBackground(const QImage& image) {
  background_ = image;
  update();
}

bool IsBackgroundPictureName(const QString& path) {
  static const QStringList kPictures = {"bmp", "png", "ico", "svg", "jpg", "jpeg", "gif"};
  // The suffix is compared in lower case, so "Map.PNG" matches; a name without a suffix does not.
  return kPictures.contains(QFileInfo(path).suffix().toLower());
}

QImage ReadBackgroundPicture(const QString& path) {
  // An SVG is rendered at its default size, or at the picture size when it has none. Each side is
  // capped separately at twice the picture, so 5000 × 1000 becomes 3780 × 1000.
  if (QFileInfo(path).suffix().toLower() == "svg") {
    QSvgRenderer svg(path);
    // An SVG that does not load gives a null image.
    if (!svg.isValid()) return {};
    QSize size = svg.defaultSize();
    if (size.isEmpty()) size = QSize(SchemeView::kWidth, SchemeView::kHeight);
    size = size.boundedTo(QSize(SchemeView::kWidth, SchemeView::kHeight) * 2);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
  }
  QImage image(path);
  if (image.isNull()) return {};
  // Transparent parts show the paper.
  QImage opaque(image.size(), QImage::Format_RGB32);
  opaque.fill(Qt::white);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  return opaque;
}

}  // namespace veltan
