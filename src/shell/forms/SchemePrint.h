// Printing the scheme: the black-on-white picture of the occupied part of the drawing, and the
// main window's "&Print...", "Print Preview" and "Printer Setup".
#pragma once

#include <QImage>
#include <QObject>
#include <memory>

#include "shell/PrintPicture.h"

class QPrinter;
class QWidget;

namespace veltan {

class TFormMain;

// A pixel of a drawing that a print shows in black: ink of any colour, not the white paper or
// the pale fill of the number boxes, nor the faint edge pixels of smoothed text.
bool IsInk(QRgb pixel);

// The part `area` of `source` (which may reach beyond it) in black where `isInk` holds and white
// elsewhere. A progress window "Progress" follows the columns when the work takes long.
QImage BlackOnWhite(const QImage& source, const QRect& area, bool (*isInk)(QRgb),
                    QWidget* progressParent = nullptr);
// The picture of `area` cut from the scheme drawing, its ink in black. Null for an empty area.
QImage SchemePrintImage(const QImage& drawing, const PrintArea& area,
                        QWidget* progressParent = nullptr);

class SchemePrint final : public QObject {
  Q_OBJECT
 public:
  explicit SchemePrint(TFormMain& window);
  ~SchemePrint() override;

  // Shared by every print of the program, so the printer setup holds for all of them.
  QPrinter& Printer() { return *printer_; }
  // The picture of the open scheme as the drawing shows it now.
  QImage BuildPicture();

  void Print1Click();
  void PrintPreview1Click();
  void PrinterSetup1Click();

 private:
  TFormMain& window_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace veltan
