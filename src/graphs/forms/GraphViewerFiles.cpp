// The graph viewer's File menu: point files and printing.
#include <QDir>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <memory>

#include "graphs/SvgCanvas.h"
#include "graphs/forms/GraphViewerParts.h"
#include "graphs/forms/TFormGraphPg.h"
#include "platform/qt/PictureCanvas.h"
#include "platform/qt/QtCanvas.h"
#include "scheme/AtomicFile.h"
#include "shell/forms/TPrePrnForm.h"

namespace veltan {

// --- point files --------------------------------------------------------------------------------

QString TFormGraphPg::AskOpenName() {
  // Both file dialogs start where the model proposes and offer the pnt filter first. QFileDialog
  // returns an empty string on cancel, and callers treat that as no choice.
  return QFileDialog::getOpenFileName(this, tr("Open"), QString::fromStdString(model_.OpenStart()),
                                      tr("pnt files (*.pnt);;all files (*.*)"));
}

QString TFormGraphPg::AskSaveName() {
  return QFileDialog::getSaveFileName(this, tr("Save As"),
                                      QString::fromStdString(model_.SaveStart()),
                                      tr("pnt files (*.pnt);;all files (*.*)"));
}

// A cancelled dialog leaves the model alone. Otherwise the model's reply goes through Apply, which
// may ask further file questions and shows any message.
void TFormGraphPg::Open1Click() {
  const QString path = AskOpenName();
  if (!path.isEmpty()) Apply(model_.Open(path.toStdString()));
}

// Apply shows the result. A reply that asks a file question leads Apply to the matching dialog.
void TFormGraphPg::Save1Click() { Apply(model_.Save()); }

// Save As is not sent to the model directly. A reply asking only the SaveAs question makes Apply
// run the save dialog and pass the chosen path to the model's SaveAs, and it repeats while the
// model asks again.
void TFormGraphPg::SaveAs1Click() {
  ViewerReply reply;
  reply.ask = FileQuestion::SaveAs;
  Apply(reply);
}

// --- pictures ---------------------------------------------------------------------------------

bool TFormGraphPg::SavePicture(const QString& path) {
  // The plot as the viewer shows it, the cross-hair left out.
  if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    // SVG is drawn afresh from the model through the vector canvas at the picture's size, so it
    // does not depend on plot_ or on the screen's pixel density.
    SvgCanvas canvas(model_.PictureWidth(), model_.PictureHeight());
    model_.Draw(canvas);
    try {
      // A failed write arrives as an exception. It is reported with the native path and the error
      // text, and the false result tells the caller.
      WriteFileAtomically(path.toStdString(), canvas.Document());
    } catch (const std::exception& error) {
      ShowMessage(tr("The picture could not be written to %1: %2")
                      .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what())));
      return false;
    }
    return true;
  }
  // Any other name is written as PNG from plot_, the image Sync drew. The cross-hair and readouts
  // are painted only onto the shown copy, so they stay out.
  if (!plot_.save(path, "PNG")) {
    ShowMessage(tr("The picture could not be written to %1.").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  return true;
}

void TFormGraphPg::SavePicture1Click() {
  QString path = QFileDialog::getSaveFileName(this, tr("Save Picture"),
                                              QString::fromStdString(model_.SaveStart()),
                                              tr("PNG pictures (*.png);;SVG drawings (*.svg)"));
  if (path.isEmpty()) return;
  // A name without .png or .svg gets .png appended, so "step" becomes "step.png" while "a.SVG"
  // stays SVG. SavePicture reports its own failures, so its result is not needed here.
  if (!path.endsWith(".png", Qt::CaseInsensitive) && !path.endsWith(".svg", Qt::CaseInsensitive))
    path += ".png";
  SavePicture(path);
}

// --- printing -----------------------------------------------------------------------------------

QPrinter& TFormGraphPg::Printer() {
  // A shared printer, when one is set, takes precedence. Otherwise one is created on first use and
  // kept, so page settings chosen in setup carry over to later previews and prints.
  if (sharedPrinter_) return *sharedPrinter_;
  if (!ownPrinter_) ownPrinter_ = NewPrinter();
  return *ownPrinter_;
}

// Everything is measured and copied now, and the drawing lambda captures it by value. The returned
// page therefore does not change if the viewer changes afterwards.
PrintSource TFormGraphPg::PrintPage() {
  QFont textFont("DejaVu Sans");
  textFont.setPixelSize(14);
  const QFontMetrics metrics(textFont);
  // Text that is blank after trimming gives no lines, so an empty title takes no height. Other
  // text keeps all its lines, blank ones included.
  auto lines = [](const QString& text) {
    return text.trimmed().isEmpty() ? QStringList() : text.split('\n');
  };
  const QStringList title = lines(QString::fromStdString(model_.titleText));
  const QStringList mainText = lines(QString::fromStdString(model_.mainText));
  constexpr int kTextLeft = 70, kGap = 6;
  // The graph as a document on paper, from a copy of the viewer's curves and settings, at the
  // size the viewer shows it: the comments keep their places on it.
  auto graph = std::make_shared<PlotEngine>(model_.engine());
  graph->style = PlotStyle::Paper();
  const int graphWidth = model_.PictureWidth();
  PictureCanvas measure;
  // The document's height is measured from the engine with a measuring canvas, at the viewer's
  // width and height.
  const int graphHeight = graph->DocumentHeight(measure, graphWidth, model_.PictureHeight());
  int width = graphWidth;
  // The page widens to fit the longest text line. For example, with a graph 600 wide, a 560-pixel
  // line needs 70 + 560 + 6 = 636.
  for (const QString& line : title + mainText)
    width = std::max(width, kTextLeft + metrics.horizontalAdvance(line) + kGap);
  // Each text block takes one line spacing per line plus one gap, or nothing when it is empty.
  const int titleHeight = title.isEmpty() ? 0 : title.size() * metrics.lineSpacing() + kGap;
  const int mainHeight = mainText.isEmpty() ? 0 : mainText.size() * metrics.lineSpacing() + kGap;
  struct Comment {
    QRect place;
    QFont font;
    int alignment;
    QString text;
  };
  std::vector<Comment> comments;
  // Labels sit in picture coordinates. Moving them down by the title block and
  // PlotEngine::kTitleHeight places them over the same spot on the drawn document.
  for (const CommentLabel* label : Comments())
    comments.push_back({label->geometry().translated(0, titleHeight + PlotEngine::kTitleHeight),
                        label->font(), int(label->alignment()), label->text()});
  const QSizeF size(width, titleHeight + graphHeight + mainHeight);
  return {size, [=](QPainter& painter) {
            // The graph is drawn with the painter moved below the title. save and restore undo
            // that move, so the text that follows is placed in page coordinates.
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
            painter.save();
            painter.translate(0, titleHeight);
            QtCanvas canvas(painter);
            graph->DrawDocument(canvas, graphWidth, graphHeight);
            painter.restore();
            painter.setPen(Qt::black);
            painter.setFont(textFont);
            // Line i's baseline sits at i line spacings plus the ascent. For example, with spacing
            // 17 and ascent 13, the second title line's baseline is at 30.
            for (int i = 0; i < title.size(); ++i)
              painter.drawText(QPointF(kTextLeft, i * metrics.lineSpacing() + metrics.ascent()),
                               title[i]);
            // mainTop includes the gap after the graph, which mainHeight also counted.
            const int mainTop = titleHeight + graphHeight + kGap;
            for (int i = 0; i < mainText.size(); ++i)
              painter.drawText(
                  QPointF(kTextLeft, mainTop + i * metrics.lineSpacing() + metrics.ascent()),
                  mainText[i]);
            // Each comment is drawn in its own font and alignment inside its shifted rectangle.
            for (const Comment& comment : comments) {
              painter.setFont(comment.font);
              painter.drawText(comment.place, comment.alignment, comment.text);
            }
          }};
}

// This draws the same page as printing does, rendered into an image.
QImage TFormGraphPg::PrintImage() { return RenderSource(PrintPage()); }

void TFormGraphPg::PrintPreview1Click() {
  TPrePrnForm preview(Printer(), this);
  preview.SetSource(PrintPage());
  preview.exec();
}

void TFormGraphPg::PrinterSetup1Click() {
  QPageSetupDialog dialog(&Printer(), this);
  dialog.exec();
}

void TFormGraphPg::Print1Click() {
  const PrintSource page = PrintPage();
  QPrinter& printer = Printer();
  // The page is built before the print dialog opens, so it reflects the viewer at the moment Print
  // was chosen.
  if (!AskForPrinter(printer, this)) return;
  // As wide as the page's margins let it be, centred.
  PrintSourceAt(printer, page, PlaceOnPage(printer, page.size, true), this);
}

}  // namespace veltan
