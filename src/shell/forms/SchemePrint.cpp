#include "shell/forms/SchemePrint.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressDialog>

#include "scheme/Scheme.h"
#include "shell/Workbench.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"
#include "shell/forms/TPrePrnForm.h"

namespace veltan {

namespace {

// Grey level (0 black .. 255 white) below which a pixel is ink: halfway between the darkest
// paper tone of the drawing (the number boxes, about 240) and its palest ink (about 135).
constexpr int kInkThreshold = 188;
// Columns between two steps of the progress window.
constexpr int kProgressColumns = 64;

}  // namespace

bool IsInk(QRgb pixel) { return qGray(pixel) < kInkThreshold; }

QImage BlackOnWhite(const QImage& source, const QRect& area, bool (*isInk)(QRgb),
                    QWidget* progressParent) {
  if (area.isEmpty()) return {};
  QImage picture(area.size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  const QImage pixels = source.convertToFormat(QImage::Format_RGB32);
  std::unique_ptr<QProgressDialog> progress;
  if (progressParent) {
    const QString caption = QCoreApplication::translate("veltan::Printing", "Progress");
    progress =
        std::make_unique<QProgressDialog>(caption, QString(), 0, area.width(), progressParent);
    progress->setWindowTitle(caption);
    progress->setMinimumDuration(500);
  }
  const QRgb black = qRgb(0, 0, 0);
  // The rows of the area that lie on the source.
  const int firstRow = std::max(0, -area.y());
  const int lastRow = std::min(area.height(), pixels.height() - area.y());
  for (int x = 0; x < area.width(); ++x) {
    if (progress && x % kProgressColumns == 0) progress->setValue(x);
    const int sourceX = area.x() + x;
    if (sourceX < 0 || sourceX >= pixels.width()) continue;
    for (int y = firstRow; y < lastRow; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(area.y() + y));
      if (isInk(line[sourceX])) reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = black;
    }
  }
  if (progress) progress->setValue(area.width());
  return picture;
}

QImage SchemePrintImage(const QImage& drawing, const PrintArea& area, QWidget* progressParent) {
  if (area.empty) return {};
  return BlackOnWhite(drawing, QRect(area.sourceX, area.sourceY, area.width, area.height), IsInk,
                      progressParent);
}

SchemePrint::SchemePrint(TFormMain& window)
    : QObject(&window), window_(window), printer_(NewPrinter()) {
  setObjectName("SchemePrint");
}

SchemePrint::~SchemePrint() = default;

QImage SchemePrint::BuildPicture() {
  return SchemePrintImage(window_.schemeView().Image(), SchemePrintArea(window_.bench().scheme()),
                          &window_);
}

void SchemePrint::Print1Click() {
  if (window_.bench().ModeWord == Regime::AdvRed) window_.AdvancedEditorClick();
  if (SchemePrintArea(window_.bench().scheme()).empty) {
    window_.ShowStatusText(tr("The scheme is empty: nothing to print."));
    return;
  }
  if (!AskForPrinter(*printer_, &window_)) return;
  window_.ShowStatusText(tr("Printing..."));
  const QImage picture = BuildPicture();
  // Whole printer pixels per screen pixel keep the lines even; the picture is centred across
  // the page and reduced when it would not fit.
  const double screen = ScreenDpi();
  const QSizeF page = PrintableSize(*printer_);
  const int sx = std::max(1, static_cast<int>(printer_->logicalDpiX() / screen));
  const int sy = std::max(1, static_cast<int>(printer_->logicalDpiY() / screen));
  const double pageWidth = page.width() * screen / printer_->logicalDpiX();
  const double offset = picture.width() < pageWidth ? (pageWidth - picture.width()) / 2 : 0;
  QRectF target(offset * sx, 0, picture.width() * sx, picture.height() * sy);
  if (target.right() > page.width() || target.height() > page.height()) {
    const QSizeF fitted = FitInside(QSizeF(picture.width() * sx, picture.height() * sy), page);
    target = QRectF((page.width() - fitted.width()) / 2, 0, fitted.width(), fitted.height());
  }
  PrintPictureAt(*printer_, picture, target, &window_);
  window_.ShowStatusText(QString());
}

void SchemePrint::PrintPreview1Click() {
  const QImage picture = BuildPicture();
  window_.ShowStatusText(tr("Printing..."));
  TPrePrnForm preview(*printer_, &window_);
  preview.SetPicture(picture);
  preview.exec();
  window_.ShowStatusText(QString());
}

void SchemePrint::PrinterSetup1Click() {
  QPageSetupDialog dialog(printer_.get(), &window_);
  dialog.exec();
}

}  // namespace veltan
