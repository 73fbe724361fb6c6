// Printing the scheme: the occupied part of the drawing, drawn anew in black on white at the
// printer's resolution, and the main window's "&Print...", "Print Preview" and "Printer Setup".
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <memory>

#include "shell/PrintPicture.h"
#include "shell/SchemePainter.h"
#include "shell/forms/TPrePrnForm.h"

class QPrinter;
class QWidget;

namespace veltan {

class TFormMain;
struct RunContext;

// A colour of the drawing as a print shows it: ink of any colour in black, the white paper and
// the pale fills (the number boxes) in white.
Color PrintColor(Color color);

// The part of the drawing a print shows, in drawing pixels: the print area of the occupied
// cells, widened so that no block's name or description is cut. Empty for an empty scheme.
QRect SchemePrintRect(const Scheme& scheme, const PaintOptions& options);
// The scheme as a print: the drawing of `rect` (see SchemePrintRect), the pictures the recording
// blocks show after a run included (`run` null: none), all in black on white.
PrintSource SchemePrintSource(const Scheme& scheme, const PaintOptions& options,
                              const RunContext* run);

class SchemePrint final : public QObject {
  Q_OBJECT
 public:
  explicit SchemePrint(TFormMain& window);
  ~SchemePrint() override;

  // Shared by every print of the program, so the printer setup holds for all of them.
  QPrinter& Printer() { return *printer_; }
  // The open scheme as it prints now.
  PrintSource BuildSource();
  // That print as a picture at screen resolution (null for an empty scheme).
  QImage BuildPicture();

  void Print1Click();
  void PrintPreview1Click();
  void PrinterSetup1Click();

 private:
  TFormMain& window_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace veltan
