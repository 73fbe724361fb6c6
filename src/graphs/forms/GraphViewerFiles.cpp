// The graph viewer's File menu: point files and printing.
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>

#include "graphs/forms/GraphViewerParts.h"
#include "graphs/forms/TFormGraphPg.h"
#include "shell/forms/SchemePrint.h"
#include "shell/forms/TPrePrnForm.h"

namespace veltan {

namespace {

// A pixel of the graph that prints: anything drawn on the black picture, but not the dark edge
// pixels of smoothed text.
bool IsGraphInk(QRgb pixel) { return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 96; }

}  // namespace

// --- point files --------------------------------------------------------------------------------

QString TFormGraphPg::AskOpenName() {
  return QFileDialog::getOpenFileName(this, tr("Open"), QString::fromStdString(model_.OpenStart()),
                                      tr("pnt files (*.pnt);;all files (*.*)"));
}

QString TFormGraphPg::AskSaveName() {
  return QFileDialog::getSaveFileName(this, tr("Save As"),
                                      QString::fromStdString(model_.SaveStart()),
                                      tr("pnt files (*.pnt);;all files (*.*)"));
}

void TFormGraphPg::Open1Click() {
  const QString path = AskOpenName();
  if (!path.isEmpty()) Apply(model_.Open(path.toStdString()));
}

void TFormGraphPg::Save1Click() { Apply(model_.Save()); }

void TFormGraphPg::SaveAs1Click() {
  ViewerReply reply;
  reply.ask = FileQuestion::SaveAs;
  Apply(reply);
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
  const QStringList title = lines(QString::fromStdString(model_.titleText));
  const QStringList mainText = lines(QString::fromStdString(model_.mainText));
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
