/*
 * Implements the viewer's small widgets. Each one reports user input through signals and leaves
 * the decisions to the window that owns it. The picture shows an image that its owner fills in.
 * The overlay turns its own coordinates into picture pixels and reports the rectangle that was
 * dragged. A comment label reports the top-left it was dragged to but does not move itself. The
 * axes dialog converts between AxisSettings and text fields, and it will not accept input it
 * cannot read. The text pad passes its editor's text on after every change.
 */
#include "graphs/forms/GraphViewerParts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/qt/QtCanvas.h"

namespace veltan {

namespace {

// The overlay covers the plot area of the viewer's picture: its corner is the plot's corner.
constexpr int kOverlayLeft = PlotEngine::kLeft, kOverlayTop = PlotEngine::kTop;

}  // namespace

// --- picture ------------------------------------------------------------------------------------

PlotPicture::PlotPicture(QSize size, QWidget* parent)
    : QWidget(parent), image_(size, QImage::Format_RGB32) {
  // The black fill shows until the owner assigns an image. WA_OpaquePaintEvent tells Qt that
  // paintEvent covers every pixel, so the background is not erased first.
  image_.fill(Qt::black);
  setFixedSize(size);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the widget's size changes. The owner replaces the image, and paintEvent scales it to
// rect(), so an image drawn at a higher device pixel ratio still shows at this size.
void PlotPicture::SetPictureSize(QSize size) { setFixedSize(size); }

void PlotPicture::mousePressEvent(QMouseEvent* event) {
  // The widget is the size of the picture, so its pixels are picture pixels. The event still
  // reaches the base class after the signal.
  if (event->button() == Qt::LeftButton) emit clicked(event->position().toPoint());
  QWidget::mousePressEvent(event);
}

void PlotPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QRectF(rect()), image_);
}

// --- zoom overlay -------------------------------------------------------------------------------

ZoomOverlay::ZoomOverlay(QWidget* parent)
    : QWidget(parent), right_(kOverlayLeft + kWidth), bottom_(kOverlayTop + kHeight) {
  // At first the overlay has the constant size at the plot's corner. SetPictureSize replaces that
  // size when the picture is resized. SetActive(false) lets mouse input pass through to the
  // picture until the zoom tool is down.
  setObjectName("ZoomOverlay");
  setGeometry(kOverlayLeft, kOverlayTop, kWidth, kHeight);
  SetActive(false);
}

void ZoomOverlay::SetPictureSize(QSize size) {
  // The far corner sits 5 pixels in from the right edge and 20 up from the bottom. For example, a
  // 700 by 500 picture gives right_ 695 and bottom_ 480, and the overlay spans from the plot's
  // corner to that point.
  right_ = size.width() - 5;
  bottom_ = size.height() - 20;
  setGeometry(kOverlayLeft, kOverlayTop, right_ - kOverlayLeft, bottom_ - kOverlayTop);
}

void ZoomOverlay::SetActive(bool active) {
  // While inactive, the overlay lets mouse input through, so clicks reach the picture beneath and
  // move the point cursor. Deactivating during a drag drops the rectangle and repaints to erase
  // it.
  setAttribute(Qt::WA_TransparentForMouseEvents, !active);
  setCursor(active ? Qt::CrossCursor : Qt::ArrowCursor);
  if (!active && dragging_) {
    dragging_ = false;
    update();
  }
}

QPoint ZoomOverlay::ToPicture(QPoint local) const {
  // The overlay's origin is the plot's corner in the picture, so local points shift by that
  // offset.
  return local + QPoint(kOverlayLeft, kOverlayTop);
}

void ZoomOverlay::paintEvent(QPaintEvent*) {
  if (!dragging_) return;
  QPainter painter(this);
  QPen pen(Qt::white);
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // Dragged() is in picture pixels, so it is shifted back to overlay coordinates. The -1
  // adjustment keeps the one-pixel frame inside the dragged width.
  const QRect r = Dragged().translated(-kOverlayLeft, -kOverlayTop);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
}

void ZoomOverlay::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = ToPicture(event->position().toPoint());
  // A press strictly right of and below the plot's corner starts the drag there. A press on the
  // corner's row or column starts it at the corner itself. The second corner starts at the same
  // point.
  first_ = p.x() > kOverlayLeft && p.y() > kOverlayTop ? p : QPoint(kOverlayLeft, kOverlayTop);
  second_ = first_;
  dragging_ = true;
  update();
}

void ZoomOverlay::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPoint p = ToPicture(event->position().toPoint());
  // The moving corner is clamped to the plot area. For example, dragging to x 900 when right_ is
  // 695 stops at 695.
  second_ =
      QPoint(std::clamp(p.x(), kOverlayLeft, right_), std::clamp(p.y(), kOverlayTop, bottom_));
  update();
}

void ZoomOverlay::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  // The rectangle is taken before dragging_ is cleared, because Dragged() returns a null rectangle
  // once no drag is running. The repaint erases the dotted frame.
  const QRect chosen = Dragged();
  dragging_ = false;
  update();
  emit rectangleChosen(chosen);
}

// --- slot buttons -------------------------------------------------------------------------------

SlotButton::SlotButton(int slot, QWidget* parent) : QPushButton(parent), slot_(slot) {
  // Checkable, auto-exclusive buttons that share a parent uncheck one another, so only the checked
  // slot shows as current. NoFocus keeps the keyboard focus where it is.
  setObjectName(QString("SlotButton%1").arg(slot));
  setCheckable(true);
  setAutoExclusive(true);
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(70, 38);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SlotButton::paintEvent(QPaintEvent* event) {
  // The caption sits in the upper part; the colour strip fills the lower.
  QStyleOptionButton option;
  initStyleOption(&option);
  QPainter painter(this);
  // The style draws only the bevel. The caption and the strip are painted here, so the caption
  // fits above the strip.
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  // The current slot's caption in the highlight colour; bold would crowd a long caption out.
  painter.setPen(palette().color(isChecked() ? QPalette::Highlight : QPalette::ButtonText));
  // The text area leaves 11 pixels at the bottom for the strip. The strip runs from 10 pixels
  // above the bottom edge to 4 above it. A caption wider than the area is elided on the right.
  const QRect textArea = rect().adjusted(4, 3, -4, -11);
  painter.drawText(textArea, Qt::AlignCenter,
                   painter.fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
  const QRect strip = rect().adjusted(7, height() - 10, -7, -4);
  // The frame is drawn 1 pixel smaller, so its pen lies on the strip's last row and column.
  painter.fillRect(strip, QtCanvas::ToQColor(SlotColor(slot_)));
  painter.setPen(QColor(64, 64, 64));
  painter.drawRect(strip.adjusted(0, 0, -1, -1));
}

void SlotButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked(slot_);
}

// --- comment labels -----------------------------------------------------------------------------

CommentLabel::CommentLabel(int number, const QString& text, const QFont& font, QWidget* picture)
    : QLabel(picture), number_(number) {
  setObjectName(QString("Label%1").arg(number));
  // With no background fill, the label shows the picture around its text.
  setAutoFillBackground(false);
  // White reads on the black picture; the printed page shows the text in black.
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  setCursor(Qt::SizeAllCursor);
  // The font is set before the text, so adjustSize sizes the label to its final look.
  QLabel::setFont(font);
  QLabel::setText(text);
  adjustSize();
}

void CommentLabel::SetText(const QString& text) {
  // Every text or font change is followed by adjustSize. The owner reads the new size and reports
  // it to its model.
  setText(text);
  adjustSize();
}

void CommentLabel::SetFont(const QFont& font) {
  setFont(font);
  adjustSize();
}

void CommentLabel::mousePressEvent(QMouseEvent* event) {
  // Only a left press starts a drag. grip_ holds the point inside the label that was grabbed. A
  // press with any button emits pressed.
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    grip_ = event->position().toPoint();
  }
  emit pressed(this);
}

void CommentLabel::mouseMoveEvent(QMouseEvent* event) {
  // Subtracting the grip keeps the grabbed point under the mouse. mapToParent turns the result
  // into picture coordinates. The label is not moved here.
  if (dragging_) emit dragged(this, mapToParent(event->position().toPoint() - grip_));
}

void CommentLabel::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

// --- up-down ------------------------------------------------------------------------------------

CursorUpDown::CursorUpDown(QWidget* parent) : QSpinBox(parent) {
  setObjectName("UpDown");
  // The range wraps, so the arrows keep stepping past either end. Only each step's direction is
  // reported.
  setRange(0, 10);
  setWrapping(true);
  setFixedWidth(52);
}

void CursorUpDown::stepBy(int steps) {
  // The arrows, the keys and the wheel all pass through stepBy. The base class steps first, and a
  // zero step emits nothing.
  QSpinBox::stepBy(steps);
  if (steps != 0) emit stepped(steps > 0);
}

// --- axes dialog --------------------------------------------------------------------------------

AxesDialog::AxesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("AxesDialog");
  setWindowTitle(tr("Scale"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Minimum")), 0, 1);
  grid->addWidget(new QLabel(tr("Maximum")), 0, 2);
  grid->addWidget(new QLabel(tr("Base")), 0, 4);
  // Row 0 is X and row 1 is Y, matching the Axis::X ? 0 : 1 lookups in the accessors.
  for (int axis = 0; axis < 2; ++axis) {
    Row& row = rows_[axis];
    grid->addWidget(new QLabel(axis == 0 ? tr("X axis") : tr("Y axis")), axis + 1, 0);
    row.minimum = new QLineEdit;
    row.maximum = new QLineEdit;
    row.logarithmic = new QCheckBox(tr("Logarithmic"));
    row.base = new QLineEdit;
    for (QLineEdit* edit : {row.minimum, row.maximum, row.base}) edit->setFixedWidth(100);
    grid->addWidget(row.minimum, axis + 1, 1);
    grid->addWidget(row.maximum, axis + 1, 2);
    grid->addWidget(row.logarithmic, axis + 1, 3);
    grid->addWidget(row.base, axis + 1, 4);
    // Because of this connection, the base field follows the check box. Load also sets the enabled
    // state directly, because setting a check box to the value it already has emits no toggled.
    connect(row.logarithmic, &QCheckBox::toggled, row.base, &QWidget::setEnabled);
  }
  auto* hint = new QLabel(tr("A limit is a number, or Auto to take it from the curves."));
  hint->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &AxesDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(hint);
  layout->addWidget(buttons);
  // Loading default-constructed settings fills every field before the caller loads real ones.
  Load({}, {});
}

QLineEdit* AxesDialog::Limit(Axis axis, bool maximum) const {
  const Row& row = rows_[axis == Axis::X ? 0 : 1];
  return maximum ? row.maximum : row.minimum;
}

QCheckBox* AxesDialog::Logarithmic(Axis axis) const {
  return rows_[axis == Axis::X ? 0 : 1].logarithmic;
}

QLineEdit* AxesDialog::Base(Axis axis) const { return rows_[axis == Axis::X ? 0 : 1].base; }

namespace {

QString LimitText(const std::optional<double>& value) {
  // Numbers are written with 10 significant digits. A missing limit shows as "Auto", which
  // ParseLimit reads back as no limit.
  return value ? QString::number(*value, 'g', 10) : QStringLiteral("Auto");
}

bool ParseNumber(const QString& text, double& value) {
  bool ok = false;
  // A comma counts as the decimal point, so "1,5" reads as 1.5 in the C locale. Text that does not
  // parse is rejected, and so are infinities and NaN.
  value = QLocale::c().toDouble(QString(text).replace(',', '.').trimmed(), &ok);
  return ok && std::isfinite(value);
}

}  // namespace

bool AxesDialog::ParseLimit(const QString& text, std::optional<double>& value) {
  const QString trimmed = text.trimmed();
  // Blank text or "Auto" in any letter case clears the limit and counts as success.
  if (trimmed.isEmpty() || trimmed.compare("Auto", Qt::CaseInsensitive) == 0) {
    value.reset();
    return true;
  }
  double number = 0;
  if (!ParseNumber(trimmed, number)) return false;
  value = number;
  return true;
}

void AxesDialog::Load(const AxisSettings& x, const AxisSettings& y) {
  const AxisSettings* settings[2] = {&x, &y};
  for (int axis = 0; axis < 2; ++axis) {
    rows_[axis].minimum->setText(LimitText(settings[axis]->minimum));
    rows_[axis].maximum->setText(LimitText(settings[axis]->maximum));
    rows_[axis].logarithmic->setChecked(settings[axis]->logarithmic);
    rows_[axis].base->setText(QString::number(settings[axis]->base, 'g', 10));
    rows_[axis].base->setEnabled(settings[axis]->logarithmic);
  }
}

bool AxesDialog::Read(AxisSettings& x, AxisSettings& y) {
  AxisSettings read[2];
  for (int axis = 0; axis < 2; ++axis) {
    Row& row = rows_[axis];
    // Each axis reads its minimum, then its maximum. The first field that fails gets focus with
    // its text selected, and reading stops. Values go into the local read array, so x and y change
    // only when every field passes.
    for (auto [edit, target] :
         {std::pair{row.minimum, &read[axis].minimum}, std::pair{row.maximum, &read[axis].maximum}})
      if (!ParseLimit(edit->text(), *target)) {
        edit->setFocus();
        edit->selectAll();
        return false;
      }
    read[axis].logarithmic = row.logarithmic->isChecked();
    // An unreadable base blocks the dialog only when the axis is logarithmic. Otherwise the base
    // falls back to 10.
    if (!ParseNumber(row.base->text(), read[axis].base)) {
      if (read[axis].logarithmic) {
        row.base->setFocus();
        row.base->selectAll();
        return false;
      }
      read[axis].base = 10;
    }
  }
  x = read[0];
  y = read[1];
  return true;
}

void AxesDialog::accept() {
  AxisSettings x, y;
  // Read has already focused the bad field. The warning keeps the dialog open rather than closing
  // it.
  if (!Read(x, y)) {
    QMessageBox::warning(this, windowTitle(), tr("Type a number, or Auto for a limit."));
    return;
  }
  QDialog::accept();
}

// --- text pads ----------------------------------------------------------------------------------

TextPad::TextPad(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  editor_ = new QPlainTextEdit;
  // The signal fires for every edit, including the setPlainText in SetText.
  connect(editor_, &QPlainTextEdit::textChanged, this,
          [this] { emit textChanged(editor_->toPlainText()); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(editor_);
  resize(420, 180);
}

QString TextPad::Text() const { return editor_->toPlainText(); }
void TextPad::SetText(const QString& text) { editor_->setPlainText(text); }

}  // namespace veltan
