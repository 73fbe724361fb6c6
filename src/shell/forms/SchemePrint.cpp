/*
 * Prints the scheme by drawing it again rather than copying the screen. `SchemePrintRect` takes
 * the occupied print area and widens it for labels. `SchemePrintSource` wraps a drawing callback
 * that shifts that rectangle to the origin, sends all drawing through `PrintCanvas` so each colour
 * is mapped to black or white by `PrintColor`, and adds recording-block pictures when the run has
 * results. `SchemePrint` owns one QPrinter and turns the source into a print, a preview or a page
 * setup.
 */
#include "shell/forms/SchemePrint.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>

#include "platform/qt/PictureCanvas.h"
#include "platform/qt/QtCanvas.h"
#include "scheme/Scheme.h"
#include "shell/Workbench.h"
#include "shell/forms/TFormMain.h"

namespace veltan {

namespace {

// Grey level (0 black .. 255 white) below which a colour is ink: halfway between the darkest
// paper tone of the drawing (the number boxes, about 240) and its palest ink (about 135).
constexpr int kInkThreshold = 188;

// Draws through another canvas with every colour as it prints.
class PrintCanvas final : public Canvas {
 public:
  // Forwards every call unchanged, except the pen, brush and text colours, which pass through
  // `PrintColor` first.
  explicit PrintCanvas(Canvas& target) : target_(target) {}
  void SetPen(Color color, int width) override { target_.SetPen(PrintColor(color), width); }
  void SetPenStyle(PenStyle style) override { target_.SetPenStyle(style); }
  void SetBrush(Color color) override { target_.SetBrush(PrintColor(color)); }
  void MoveTo(int x, int y) override { target_.MoveTo(x, y); }
  void LineTo(int x, int y) override { target_.LineTo(x, y); }
  void Rectangle(int l, int t, int r, int b) override { target_.Rectangle(l, t, r, b); }
  void FillRect(int l, int t, int r, int b) override { target_.FillRect(l, t, r, b); }
  void Ellipse(int l, int t, int r, int b) override { target_.Ellipse(l, t, r, b); }
  void SetFont(const std::string& family, int size, bool bold) override {
    target_.SetFont(family, size, bold);
  }
  void SetTextColor(Color color) override { target_.SetTextColor(PrintColor(color)); }
  void TextOut(int x, int y, const std::string& text) override { target_.TextOut(x, y, text); }
  int TextWidth(const std::string& text) override { return target_.TextWidth(text); }
  void SetClip(int l, int t, int r, int b) override { target_.SetClip(l, t, r, b); }
  void ResetClip() override { target_.ResetClip(); }

 private:
  Canvas& target_;
};

}  // namespace

// `qGray` weights the channels 11:16:5. For example, pure blue (0,0,255) gives 39 and prints
// black; pure red gives 87, also black; a tone of grey 240 is at least 188 and prints white.
Color PrintColor(Color color) {
  const QColor c = QtCanvas::ToQColor(color);
  return qGray(c.red(), c.green(), c.blue()) < kInkThreshold ? 0x000000 : 0xFFFFFF;
}

QRect SchemePrintRect(const Scheme& scheme, const PaintOptions& options) {
  const PrintArea area = SchemePrintArea(scheme);
  // An empty scheme gives a null rectangle, which `SchemePrintSource` turns into an empty source.
  if (area.empty) return {};
  QRect rect(area.sourceX, area.sourceY, area.width, area.height);
  // Names and descriptions that reach beyond the cells are printed whole.
  PictureCanvas measure;
  for (const PlacedLabel& label : LayOutLabels(measure, scheme, options))
    rect |= QRect(label.left - 2, label.top - 1, label.width + 4, label.height + 2);
  return rect;
}

PrintSource SchemePrintSource(const Scheme& scheme, const PaintOptions& options,
                              const RunContext* run) {
  const QRect rect = SchemePrintRect(scheme, options);
  if (rect.isEmpty()) return {};
  // A copy with `advancedEditor` off, so the print is drawn as in the plain editor whatever the
  // window shows.
  PaintOptions print = options;
  print.advancedEditor = false;
  // The scheme and `run` are captured by reference and pointer, so both must outlive the returned
  // source; the options and the rectangle are copied.
  return {QSizeF(rect.size()), [&scheme, print, run, rect](QPainter& painter) {
            painter.save();
            // Moves the rectangle's corner to the painter's origin, and the clip keeps drawing
            // outside it off the page.
            painter.translate(-rect.topLeft());
            painter.setClipRect(rect, Qt::IntersectClip);
            QtCanvas surface(painter);
            PrintCanvas canvas(surface);
            SchemeColors paper;
            // Number boxes are filled with the background colour, so they print as paper.
            paper.numberBox = paper.background;
            RedrawScheme(canvas, scheme, print, paper);
            // Block pictures are drawn only when a run context exists and has results.
            if (run && run->hasResults)
              for (const auto& block : scheme.BlockList()) block->Refresh(canvas, *run);
            // Restoring leaves the caller's painter state as it was before the call.
            painter.restore();
          }};
}

SchemePrint::SchemePrint(TFormMain& window)
    : QObject(&window), window_(window), printer_(NewPrinter()) {
  setObjectName("SchemePrint");
}

SchemePrint::~SchemePrint() = default;

PrintSource SchemePrint::BuildSource() {
  return SchemePrintSource(window_.bench().scheme(), window_.Options(),
                           &window_.bench().runState().context);
}

QImage SchemePrint::BuildPicture() { return RenderSource(BuildSource()); }

void SchemePrint::Print1Click() {
  if (window_.bench().ModeWord == Regime::AdvRed) window_.AdvancedEditorClick();
  const PrintSource source = BuildSource();
  if (source.IsNull()) {
    window_.ShowStatusText(tr("The scheme is empty: nothing to print."));
    return;
  }
  // If the user cancels the printer dialog, the call returns without any status text.
  if (!AskForPrinter(*printer_, &window_)) return;
  window_.ShowStatusText(tr("Printing..."));
  // At the printer's resolution, fitted inside the margins and centred across the page.
  PrintSourceAt(*printer_, source, PlaceOnPage(*printer_, source.size), &window_);
  window_.ShowStatusText(QString());
}

void SchemePrint::PrintPreview1Click() {
  window_.ShowStatusText(tr("Printing..."));
  // The preview uses the same printer, so page setup changes show in it and carry over to
  // printing.
  TPrePrnForm preview(*printer_, &window_);
  preview.SetSource(BuildSource());
  preview.exec();
  window_.ShowStatusText(QString());
}

void SchemePrint::PrinterSetup1Click() {
  QPageSetupDialog dialog(printer_.get(), &window_);
  dialog.exec();
}

}  // namespace veltan
