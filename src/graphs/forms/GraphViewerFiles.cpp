// The graph viewer's File menu: point files and printing.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>

#include "graphs/PointFile.h"
#include "graphs/forms/GraphViewerParts.h"
#include "graphs/forms/TFormGraphPg.h"
#include "platform/Folders.h"
#include "shell/forms/SchemePrint.h"
#include "shell/forms/TPrePrnForm.h"

namespace veltan {

namespace {

// A pixel of the graph that prints: anything drawn on the black picture, but not the dark edge
// pixels of smoothed text.
bool IsGraphInk(QRgb pixel) { return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 96; }

// The zoom files live only in the private temporary folder; a name there is never a user's file.
bool IsZoomFile(const QString& path) {
  const QFileInfo file(path);
  return file.absolutePath() ==
             QFileInfo(QString::fromStdString(PrivateTempFolder())).absoluteFilePath() &&
         file.fileName().startsWith("mpoint", Qt::CaseInsensitive);
}

// The configured folder of point files, made on first use so the dialogs open there.
QString PointsFolderMade(const QString& folder) {
  if (!folder.isEmpty()) QDir().mkpath(folder);
  return folder;
}

}  // namespace

// --- point files --------------------------------------------------------------------------------

void TFormGraphPg::Open1Click() {
  const QString path = QFileDialog::getOpenFileName(
      this, tr("Open"), PointsFolderMade(pointsFolder_), tr("pnt files (*.pnt);;all files (*.*)"));
  if (path.isEmpty()) return;
  ReadPoints(path);
  RedrawPicture();
}

void TFormGraphPg::ReadPoints(const QString& path) {
  const PointFileResult result = ReadPointFile(path.toStdString());
  Curve& slot = engine_.Slot(engine_.current);
  switch (result.status) {
    case PointFileStatus::NotPntName:
      return;
    case PointFileStatus::Read:
      slot = result.curve;
      fileName_ = path;
      break;
    case PointFileStatus::NotOurs:
      slot.caption.clear();
      break;
    default:
      // A damaged file leaves the slot as it was.
      ShowMessage(QString::fromStdString(PointFileMessage(result.status)));
      return;
  }
  UpdateSlotButtons();
  upDown_->setEnabled(!slot.caption.empty());
  RefreshPointsTable();
}

bool TFormGraphPg::WritePoints(const QString& path) {
  try {
    WritePointFile(path.toStdString(), engine_.Slot(engine_.current), engine_.Title(),
                   variableStep_);
    return true;
  } catch (const std::exception& error) {
    ShowMessage(tr("The points could not be written to %1: %2")
                    .arg(QDir::toNativeSeparators(path), QString::fromStdString(error.what())));
    return false;
  }
}

void TFormGraphPg::Save1Click() {
  // A zoom file keeps a zoom level's curve for zoom-out: "Save" never overwrites it.
  if (!fileName_.isEmpty() && !IsZoomFile(fileName_)) {
    WritePoints(fileName_);
    return;
  }
  SaveAs1Click();
}

void TFormGraphPg::SaveAs1Click() {
  const QString start =
      !fileName_.isEmpty() && !IsZoomFile(fileName_) ? fileName_ : PointsFolderMade(pointsFolder_);
  QString path = QFileDialog::getSaveFileName(this, tr("Save As"), start,
                                              tr("pnt files (*.pnt);;all files (*.*)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".pnt";
  if (WritePoints(path)) fileName_ = path;
}

// --- printing -----------------------------------------------------------------------------------

QPrinter& TFormGraphPg::Printer() {
  if (sharedPrinter_) return *sharedPrinter_;
  if (!ownPrinter_) ownPrinter_ = NewPrinter();
  return *ownPrinter_;
}

QImage TFormGraphPg::PrintImage() {
  QFont textFont("DejaVu Sans");
  textFont.setPixelSize(14);
  const QFontMetrics metrics(textFont);
  auto lines = [](const QString& text) {
    return text.trimmed().isEmpty() ? QStringList() : text.split('\n');
  };
  const QStringList title = lines(titlePad_->Text());
  const QStringList mainText = lines(mainPad_->Text());
  constexpr int kTextLeft = 70, kGap = 6;
  int width = plot_.width();
  for (const QString& line : title + mainText)
    width = std::max(width, kTextLeft + metrics.horizontalAdvance(line) + kGap);
  const int titleHeight = title.isEmpty() ? 0 : title.size() * metrics.lineSpacing() + kGap;
  const int mainHeight = mainText.isEmpty() ? 0 : mainText.size() * metrics.lineSpacing() + kGap;

  QImage page(width, titleHeight + plot_.height() + mainHeight, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.drawImage(0, titleHeight, BlackOnWhite(plot_, plot_.rect(), IsGraphInk, this));
  painter.setPen(Qt::black);
  painter.setFont(textFont);
  for (int i = 0; i < title.size(); ++i)
    painter.drawText(kTextLeft, i * metrics.lineSpacing() + metrics.ascent(), title[i]);
  const int mainTop = titleHeight + plot_.height() + kGap;
  for (int i = 0; i < mainText.size(); ++i)
    painter.drawText(kTextLeft, mainTop + i * metrics.lineSpacing() + metrics.ascent(),
                     mainText[i]);
  for (const CommentLabel* label : Comments()) {
    painter.setFont(label->font());
    painter.drawText(label->geometry().translated(0, titleHeight), label->alignment(),
                     label->text());
  }
  return page;
}

void TFormGraphPg::PrintPreview1Click() {
  TPrePrnForm preview(Printer(), this);
  preview.SetPicture(PrintImage());
  preview.exec();
}

void TFormGraphPg::PrinterSetup1Click() {
  QPageSetupDialog dialog(&Printer(), this);
  dialog.exec();
}

void TFormGraphPg::Print1Click() {
  const QImage page = PrintImage();
  QPrinter& printer = Printer();
  if (!AskForPrinter(printer, this)) return;
  // Across the page width, centred; reduced when that would run off the page's foot.
  const QSizeF room = PrintableSize(printer);
  const QSizeF size = FitInside(
      QSizeF(room.width(), room.width() * page.height() / std::max(1, page.width())), room);
  PrintPictureAt(printer, page,
                 QRectF((room.width() - size.width()) / 2, 0, size.width(), size.height()), this);
}

}  // namespace veltan
