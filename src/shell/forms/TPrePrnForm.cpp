/*
 * Previews and prints a picture given as a PrintSource: a size in screen pixels plus a draw
 * function that paints it from the origin. Free helpers render a source to an image, choose a
 * printer (or a PDF file when no printer is installed), and place or draw a source on the
 * printable area. TPrePrnForm shows the page on a grey desk at a page zoom, with the object drawn
 * at an object zoom. The object's position is kept in page screen pixels, and KeepObjectOnPage
 * clamps it to the page. PagePanel paints this and lets the object be dragged, and Print converts
 * position and size to printer pixels by resolution over screen DPI.
 */
#include "shell/forms/TPrePrnForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Folders.h"

namespace veltan {

namespace {

// True when the system lists at least one printer. This decides between the print dialog and PDF
// output.
bool PrintersInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

// The largest object zoom: a scheme picture at this factor is still a few hundred megabytes
// at most.
constexpr int kMaxObjectZoom = 400;
// The longest side in pixels that a zoomed object picture may have; ApplyObjectZoom lowers the
// zoom to respect it.
constexpr int kMaxPictureSide = 16000;
// The page lies this far from the desk's edges when it is larger than the visible area.
constexpr int kDeskMargin = 20;
// The margin left free around a print that is fitted to the page.
constexpr double kPageMarginMm = 10;

// Digits with an optional "%": the percentage, saturated at `saturate`; nothing when the text
// holds no digits.
std::optional<long long> Percentage(QString text, long long saturate) {
  text = text.trimmed();
  // Only one trailing % is removed, then spaces around the digits.
  if (text.endsWith('%')) text.chop(1);
  text = text.trimmed();
  if (text.isEmpty()) return std::nullopt;
  // Any non-digit, a sign included, rejects the text.
  for (const QChar c : text)
    if (!c.isDigit()) return std::nullopt;
  bool ok = false;
  const long long value = text.toLongLong(&ok);
  // With saturate 401, "250 %" gives 250 and "999999" gives 401.
  return ok ? std::min(value, saturate) : saturate;  // too many digits for a number: huge
}

}  // namespace

PrintSource PrintSource::FromImage(const QImage& image) {
  // A null image gives a default-constructed source.
  if (image.isNull()) return {};
  // The converted copy is captured by value in the draw function, so the source keeps its pixels
  // after the caller's image is gone.
  const QImage picture = image.convertToFormat(QImage::Format_RGB32);
  return {QSizeF(picture.size()), [picture](QPainter& painter) {
            // Pixels stay sharp when enlarged: the pictures are line drawings.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QPointF(0, 0), picture);
          }};
}

QImage RenderSource(const PrintSource& source, double scale) {
  if (source.IsNull()) return {};
  // Each side is rounded and kept at least 1 pixel: a 300×0.2 source at scale 1 gives a 300×1
  // image.
  const QSize size(std::max(1, int(std::lround(source.size.width() * scale))),
                   std::max(1, int(std::lround(source.size.height() * scale))));
  QImage image(size, QImage::Format_RGB32);
  // A new RGB32 image holds undefined pixels, so it is filled white before the source paints over
  // it.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale, scale);
  // The clip stops the draw function from painting beyond the source's own size.
  painter.setClipRect(QRectF(QPointF(0, 0), source.size));
  source.draw(painter);
  return image;
}

std::unique_ptr<QPrinter> NewPrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // With no printers the output is PDF from the start, so the printer needs no device.
  if (!PrintersInstalled()) printer->setOutputFormat(QPrinter::PdfFormat);
  return printer;
}

double ScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchX() : 96;
  // Falls back to 96 when there is no primary screen or it reports a non-positive value.
  return dpi > 0 ? dpi : 96;
}

bool AskForPrinter(QPrinter& printer, QWidget* parent) {
  if (PrintersInstalled()) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }
  // The suggestion is the file chosen last time, or a default name in the home folder.
  const QString suggested = printer.outputFileName().isEmpty()
                                ? QDir::home().filePath("veltan-print.pdf")
                                : printer.outputFileName();
  const QString caption = QCoreApplication::translate("veltan::Printing", "Print to a PDF file");
  // Repeats until a name is chosen and confirmed, or the dialog is cancelled.
  for (;;) {
    // The file dialog asks before it lets an existing name be chosen.
    QString name = QFileDialog::getSaveFileName(
        parent, caption, suggested,
        QCoreApplication::translate("veltan::Printing", "PDF files (*.pdf)"));
    if (name.isEmpty()) return false;
    if (QFileInfo(name).suffix().isEmpty()) {
      // The name the dialog checked is not the one written: ask for this one too.
      name += ".pdf";
      // Declining the replace question goes back to the file dialog.
      if (QFileInfo::exists(name) &&
          QMessageBox::question(
              parent, caption,
              QCoreApplication::translate("veltan::Printing", "%1 already exists. Replace it?")
                  .arg(QDir::toNativeSeparators(name)),
              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        continue;
    }
    // Set on each success, so the output is PDF whatever format the printer had.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
    return true;
  }
}

QSizeF PrintableSize(const QPrinter& printer) {
  // The paint rectangle lies inside the page layout's margins and is measured in device pixels at
  // the printer's resolution.
  return printer.pageLayout().paintRectPixels(printer.resolution()).size();
}

QSizeF FitInside(QSizeF size, QSizeF room) {
  // Only shrinks: a size that already fits comes back unchanged, otherwise it is scaled down with
  // its aspect ratio kept.
  if (size.width() <= room.width() && size.height() <= room.height()) return size;
  return size.scaled(room, Qt::KeepAspectRatio);
}

bool PrintSourceAt(QPrinter& printer, const PrintSource& source, const QRectF& target,
                   QWidget* parent) {
  if (source.IsNull()) return false;
  QPainter painter;
  // A failed begin is reported, naming the PDF file or the printer.
  if (!painter.begin(&printer)) {
    const QString where = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                        : printer.printerName();
    QMessageBox::warning(
        parent, QCoreApplication::translate("veltan::Printing", "Print"),
        QCoreApplication::translate("veltan::Printing", "The print could not be started: %1")
            .arg(where));
    return false;
  }
  painter.translate(target.topLeft());
  // Width and height are scaled separately to fill target, so a target of another aspect ratio
  // stretches the picture.
  painter.scale(target.width() / source.size.width(), target.height() / source.size.height());
  painter.setClipRect(QRectF(QPointF(0, 0), source.size));
  source.draw(painter);
  // The result of end tells whether the page was finished.
  return painter.end();
}

QRectF PlaceOnPage(const QPrinter& printer, QSizeF sourceSize, bool stretch) {
  const QSizeF page = PrintableSize(printer);
  // Millimetres to printer pixels: 10 mm at 600 dpi is 10/25.4×600 ≈ 236 pixels.
  const double margin = kPageMarginMm / 25.4 * printer.resolution();
  const QSizeF room(std::max(1.0, page.width() - 2 * margin),
                    std::max(1.0, page.height() - 2 * margin));
  // Printer pixels per screen pixel: a 600 dpi printer and a 96 dpi screen give 6.25.
  const double perScreenPixel = printer.resolution() / ScreenDpi();
  // Stretch fills the room either way. Otherwise the source keeps its screen size on paper and
  // shrinks only when too large.
  const QSizeF size = stretch ? sourceSize.scaled(room, Qt::KeepAspectRatio)
                              : FitInside(sourceSize * perScreenPixel, room);
  // Centred across the page, placed at the top margin.
  return QRectF((page.width() - size.width()) / 2, margin, size.width(), size.height());
}

// --- page panel ---------------------------------------------------------------------------------

PagePanel::PagePanel(TPrePrnForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName("PagePanel");
  // The attribute matches paintEvent, which fills the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF PagePanel::ObjectRect() const {
  // pageZoom_ is a percentage; position_ and ObjectSize are in page screen pixels, so both scale
  // by it.
  const double zoom = form_.pageZoom_ / 100;
  return QRectF(form_.position_ * zoom, form_.ObjectSize() * zoom);
}

void PagePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!form_.source_.IsNull()) {
    const QRectF object = ObjectRect();
    // The object drawn anew at the page's scale.
    painter.save();
    painter.translate(object.topLeft());
    // Both zooms apply at once: page 50% and object 200% draw the source at scale 1.0.
    const double scale = form_.pageZoom_ / 100 * form_.objectZoom_ / 100;
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(QPointF(0, 0), form_.source_.size));
    form_.source_.draw(painter);
    painter.restore();
    QPen frame(QColor(150, 170, 210));
    frame.setStyle(Qt::DashLine);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // The frame sits one pixel outside the object's top and left edges.
    painter.drawRect(object.adjusted(-1, -1, 0, 0));
  }
  painter.setPen(QColor(120, 120, 120));
  // The -1 on the right and bottom keeps the border inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PagePanel::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  // Only a left press on the object starts a drag.
  if (event->button() != Qt::LeftButton || !ObjectRect().contains(at)) return;
  dragging_ = true;
  // grip_ is the press point's offset within the object, so the object does not jump to the
  // pointer while it is dragged.
  grip_ = at - ObjectRect().topLeft();
  setCursor(Qt::ClosedHandCursor);
}

void PagePanel::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  // The pointer minus the grip, divided by the page zoom, gives a position in page screen pixels;
  // SetObjectPosition then clamps it.
  form_.SetObjectPosition((event->position() - grip_) / (form_.pageZoom_ / 100));
}

void PagePanel::mouseReleaseEvent(QMouseEvent*) {
  // Any button's release ends a drag.
  dragging_ = false;
  unsetCursor();
}

// --- preview window -----------------------------------------------------------------------------

TPrePrnForm::TPrePrnForm(QPrinter& printer, QWidget* parent) : QDialog(parent), printer_(printer) {
  setObjectName("TPrePrnForm");
  setWindowTitle(tr("Preview"));
  auto* bar = new QToolBar;
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Adds a text-only action with an object name and connects its triggered signal to handler.
  auto add = [&](const char* name, const QString& text, auto handler) {
    QAction* a = bar->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  add("Exit", tr("Exit"), [this] { accept(); });
  bar->addSeparator();
  add("Print", tr("Print"), [this] { PrintClick(); });
  add("PrinterSetup", tr("Printer Setup"), [this] { PrinterSetupClick(); });
  bar->addSeparator();

  // Up to six digits, optional spaces and one %; both zoom boxes share this validator.
  auto* validator = new QRegularExpressionValidator(QRegularExpression(R"(\d{0,6}\s*%?)"), this);
  auto zoomBox = [&](const char* name, const QStringList& items, const QString& initial) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps typed values out of the lists, so items 6 and 7 of the page box stay the two
    // fit entries.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setCurrentText(initial);
    box->lineEdit()->setValidator(validator);
    box->setMinimumContentsLength(9);
    return box;
  };
  pageZoomBox_ = zoomBox(
      "PageZoom", {"150%", "100%", "75%", "50%", "25%", "10%", tr("Page Width"), tr("Whole Page")},
      "100%");
  objectZoomBox_ =
      zoomBox("ObjectZoom", {"200%", "150%", "100%", "75%", "50%", "25%", "10%"}, "100%");
  bar->addWidget(new QLabel(" " + tr("Page:") + " "));
  bar->addWidget(pageZoomBox_);
  bar->addWidget(new QLabel("  " + tr("Object:") + " "));
  bar->addWidget(objectZoomBox_);
  bar->addSeparator();
  add("Copy", tr("Copy to Clipboard"), [this] { CopyClick(); });
  add("Paste", tr("Paste from Clipboard"), [this] { PasteClick(); });
  add("OpenInEditor", tr("Open picture in the image editor"), [this] { OpenInEditorClick(); });

  // activated handles a chosen list item and returnPressed handles typed text; both reach the same
  // Apply function.
  connect(pageZoomBox_, &QComboBox::activated, this,
          [this](int index) { ApplyPageZoom(pageZoomBox_->itemText(index)); });
  connect(pageZoomBox_->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { ApplyPageZoom(pageZoomBox_->currentText()); });
  connect(objectZoomBox_, &QComboBox::activated, this,
          [this](int index) { ApplyObjectZoom(objectZoomBox_->itemText(index)); });
  connect(objectZoomBox_->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { ApplyObjectZoom(objectZoomBox_->currentText()); });

  scroll_ = new QScrollArea;
  scroll_->setObjectName("PageArea");
  // The desk keeps the size LayoutPage gives it.
  scroll_->setWidgetResizable(false);
  desk_ = new QWidget;
  desk_->setAutoFillBackground(true);
  QPalette deskColour = desk_->palette();
  deskColour.setColor(QPalette::Window, QColor(128, 128, 128));
  desk_->setPalette(deskColour);
  // The panel is a child of the desk and is placed on it by LayoutPage.
  panel_ = new PagePanel(*this, desk_);
  scroll_->setWidget(desk_);
  // Viewport resizes reach eventFilter, which lays out the page again.
  scroll_->viewport()->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(scroll_, 1);
  resize(1060, 740);
  LayoutPage();
}

TPrePrnForm::~TPrePrnForm() = default;

QSizeF TPrePrnForm::PageSize() const {
  // The paint rectangle in inches times screen DPI is the page in screen pixels at 100% zoom: 7.5
  // inches at 96 dpi gives 720.
  return printer_.pageLayout().paintRect(QPageLayout::Inch).size() * ScreenDpi();
}

void TPrePrnForm::SetSource(const PrintSource& source) {
  source_ = source;
  // picture_ is the rendered image used for the clipboard and the image editor.
  picture_ = RenderSource(source_);
  // A new source resets the object zoom to 100% and places the object near the top-left corner.
  objectZoom_ = 100;
  objectZoomBox_->setCurrentText("100%");
  position_ = QPointF(2, 2);
  KeepObjectOnPage();
  panel_->update();
}

QSizeF TPrePrnForm::ObjectSize() const {
  return source_.IsNull() ? QSizeF() : source_.size * (objectZoom_ / 100.0);
}

void TPrePrnForm::SetObjectPosition(QPointF position) {
  position_ = position;
  KeepObjectOnPage();
  panel_->update();
}

// An object larger than the page is pinned at 0 on that axis: a page 720 wide and an object 900
// wide give maxX 0.
void TPrePrnForm::KeepObjectOnPage() {
  const QSizeF page = PageSize();
  const double maxX = std::max(0.0, page.width() - ObjectSize().width());
  const double maxY = std::max(0.0, page.height() - ObjectSize().height());
  position_ = QPointF(std::clamp(position_.x(), 0.0, maxX), std::clamp(position_.y(), 0.0, maxY));
}

void TPrePrnForm::LayoutPage() {
  // At least 1×1, so even a tiny zoom gives a page widget.
  const QSize page = (PageSize() * (pageZoom_ / 100)).toSize().expandedTo(QSize(1, 1));
  const QSize visible = scroll_->viewport()->size();
  // The desk is the larger of the viewport and the page plus margins, so scrolling appears only
  // when the page does not fit.
  const QSize desk(std::max(visible.width(), page.width() + 2 * kDeskMargin),
                   std::max(visible.height(), page.height() + 2 * kDeskMargin));
  desk_->resize(desk);
  // A page smaller than the viewport is centred on that axis; a larger one starts kDeskMargin in.
  panel_->setGeometry(
      page.width() < visible.width() ? (visible.width() - page.width()) / 2 : kDeskMargin,
      page.height() < visible.height() ? (visible.height() - page.height()) / 2 : kDeskMargin,
      page.width(), page.height());
  panel_->update();
}

bool TPrePrnForm::eventFilter(QObject* watched, QEvent* event) {
  // fitting_ stops re-entry, since relaying the page resizes the desk and can resize the viewport
  // again when scroll bars change.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize && !fitting_) {
    // "Page Width" and "Whole Page" follow the visible area.
    fitting_ = true;
    // An empty fit_ means a fixed zoom, so only the layout is redone; otherwise the fit zoom is
    // computed again.
    if (fit_.isEmpty())
      LayoutPage();
    else
      ApplyPageZoom(fit_);
    fitting_ = false;
  }
  return QDialog::eventFilter(watched, event);
}

void TPrePrnForm::ShowPageZoom() {
  // The zoom is rounded to a whole percent for display.
  pageZoomBox_->setCurrentText(QString("%1%").arg(std::lround(pageZoom_)));
}

void TPrePrnForm::ApplyPageZoom(const QString& text) {
  const QSizeF page = PageSize();
  const QSize visible = scroll_->viewport()->size();
  // Fit zooms in percent, leaving the desk margins free: a viewport 800 wide and a page 720 wide
  // give (800−40)/720×100 ≈ 105.6%.
  const double widthFit = (visible.width() - 2 * kDeskMargin) / page.width() * 100;
  const double heightFit = (visible.height() - 2 * kDeskMargin) / page.height() * 100;
  // Items 6 and 7 are the translated fit entries, recognised by their text.
  const bool pageWidth = text == pageZoomBox_->itemText(6);
  if (pageWidth || text == pageZoomBox_->itemText(7)) {
    // Never below 1%, even in a very small viewport.
    pageZoom_ = std::max(1.0, pageWidth ? widthFit : std::min(widthFit, heightFit));
    fit_ = text;
    pageZoomBox_->setCurrentText(text);
  } else if (const auto percent = Percentage(text, kMaxPageZoom + 1)) {
    pageZoom_ = static_cast<double>(std::clamp<long long>(*percent, kMinPageZoom, kMaxPageZoom));
    // A percentage leaves fit mode, so later resizes keep this zoom.
    fit_.clear();
    ShowPageZoom();
  } else {
    // Unreadable text is replaced by the current zoom and the layout stays.
    ShowPageZoom();
    return;
  }
  LayoutPage();
}

void TPrePrnForm::ApplyObjectZoom(const QString& text) {
  const auto percent = Percentage(text, kMaxObjectZoom);
  // Unreadable text, or no source, puts the current zoom back in the box.
  if (!percent || source_.IsNull()) {
    objectZoomBox_->setCurrentText(QString("%1%").arg(objectZoom_));
    return;
  }
  int zoom = static_cast<int>(std::clamp<long long>(*percent, 10, kMaxObjectZoom));
  // Never larger than the largest picture side allows.
  const double largest = std::max(source_.size.width(), source_.size.height());
  // A 6000-pixel longest side allows at most round(100×16000/6000) = 267%, and the limit is never
  // below 10%.
  zoom = std::min<long long>(
      zoom, std::max<long long>(10, std::llround(100 * kMaxPictureSide / largest)));
  objectZoom_ = zoom;
  objectZoomBox_->setCurrentText(QString("%1%").arg(zoom));
  // Drawn anew from the source, so repeated zooms lose nothing.
  picture_ = RenderSource(source_, zoom / 100.0);
  KeepObjectOnPage();
  panel_->update();
}

void TPrePrnForm::PrintClick() {
  if (source_.IsNull()) return;
  // Where the print goes is asked every time: a PDF file is never written over unasked.
  if (!AskForPrinter(printer_, this)) return;
  // Screen pixels to printer pixels, so the print matches the preview: position 20,40 at 6.25
  // becomes 125,250.
  const double perScreenPixel = printer_.resolution() / ScreenDpi();
  const QRectF target(position_ * perScreenPixel, ObjectSize() * perScreenPixel);
  PrintSourceAt(printer_, source_, target, this);
}

void TPrePrnForm::PrinterSetupClick() {
  QPageSetupDialog dialog(&printer_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The object is clamped to the new page before the page is laid out again.
  KeepObjectOnPage();
  LayoutPage();
}

void TPrePrnForm::CopyClick() {
  // Copies the picture as rendered at the current object zoom.
  if (!picture_.isNull()) QGuiApplication::clipboard()->setImage(picture_);
}

void TPrePrnForm::PasteClick() {
  const QImage pasted = QGuiApplication::clipboard()->image();
  // A clipboard without an image changes nothing.
  if (pasted.isNull()) return;
  SetPicture(pasted);
}

QString TPrePrnForm::SavePictureForEditor() {
  if (picture_.isNull()) return {};
  // Always the same file in the private temporary folder, so each call replaces the previous
  // picture.
  const QString path = QDir(QString::fromStdString(PrivateTempFolder())).filePath("picture.png");
  // An empty path means no picture or a failed save.
  return picture_.save(path, "PNG") ? path : QString();
}

QString TPrePrnForm::OpenInEditorClick() {
  const QString path = SavePictureForEditor();
  if (path.isEmpty()) {
    // A warning appears only when a picture existed but could not be saved.
    if (!picture_.isNull())
      QMessageBox::warning(this, windowTitle(), tr("The picture could not be saved."));
    return {};
  }
  // The desktop opens the file with its default program. If that fails, the path is shown so the
  // file can be found.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    QMessageBox::warning(this, windowTitle(),
                         tr("No program to open pictures was found. The picture is in %1")
                             .arg(QDir::toNativeSeparators(path)));
  // The saved path is returned even when no program opened it.
  return path;
}

}  // namespace veltan
