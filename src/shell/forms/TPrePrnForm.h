// Printing: choosing the printer (or a PDF file where no printer is installed), putting a
// picture on a page, and the preview window "Preview" in which the picture is placed on the
// page, scaled, exchanged with the clipboard and printed.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>

class QComboBox;
class QPrinter;
class QScrollArea;

namespace veltan {

// What is put on a page: a picture drawn anew at every scale, so a print is as sharp as the
// printer and the preview as sharp as the screen.
struct PrintSource {
  QSizeF size;  // in screen pixels at 100 %
  // Draws the object from (0, 0), one unit a screen pixel, through the painter's transform.
  std::function<void(QPainter&)> draw;
  bool IsNull() const { return !draw || size.isEmpty(); }
  // A bitmap as a source (a picture pasted from the clipboard).
  static PrintSource FromImage(const QImage& image);
};
// The source drawn into an image at `scale` (null for a null source).
QImage RenderSource(const PrintSource& source, double scale = 1);

// A printer at high resolution; where no printer is installed it prints to PDF files.
std::unique_ptr<QPrinter> NewPrinter();
// Screen pixels per inch of the pictures (the primary screen's logical resolution).
double ScreenDpi();
// Asks where a print goes: the print dialog, or, with no printer installed, the name of a PDF
// file, every time; an existing file is replaced only when the user says so. False when the
// user cancels.
bool AskForPrinter(QPrinter& printer, QWidget* parent);
// Prints `source` on one page into `target` (printer pixels from the printable area's corner).
// Shows the reason and returns false when the job cannot start.
bool PrintSourceAt(QPrinter& printer, const PrintSource& source, const QRectF& target,
                   QWidget* parent);
// Where a source goes on the page, centred across it from the top margin: at the printer's
// resolution and reduced to fit inside the margins when it is larger, or (`stretch`) as large as
// the margins let it be.
QRectF PlaceOnPage(const QPrinter& printer, QSizeF sourceSize, bool stretch = false);
// The printable area in printer pixels.
QSizeF PrintableSize(const QPrinter& printer);
// `size` scaled down, keeping its proportions, until it fits `room`.
QSizeF FitInside(QSizeF size, QSizeF room);

class PagePanel;

class TPrePrnForm final : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinPageZoom = 10, kMaxPageZoom = 150;
  TPrePrnForm(QPrinter& printer, QWidget* parent = nullptr);
  ~TPrePrnForm() override;

  // The object to place; the object zoom starts at 100 % and the object at (2, 2).
  void SetSource(const PrintSource& source);
  void SetPicture(const QImage& picture) { SetSource(PrintSource::FromImage(picture)); }
  // The object as a picture at the object zoom.
  const QImage& Picture() const { return picture_; }
  // The object's size on the page at the object zoom, in screen pixels at 100 %.
  QSizeF ObjectSize() const;
  double PageZoom() const { return pageZoom_; }
  int ObjectZoom() const { return objectZoom_; }
  // Object position on the page in screen pixels at 100 %.
  QPointF ObjectPosition() const { return position_; }
  void SetObjectPosition(QPointF position);
  // The page (printable area) in screen pixels at 100 %.
  QSizeF PageSize() const;
  QComboBox* PageZoomBox() const { return pageZoomBox_; }
  QComboBox* ObjectZoomBox() const { return objectZoomBox_; }
  PagePanel* Page() const { return panel_; }

  // Commands.
  void PrintClick();
  void PrinterSetupClick();
  void CopyClick();
  void PasteClick();
  // Saves the picture as a PNG file in the private temporary folder and opens it in the
  // desktop's image program; returns the file's path (empty when it could not be saved).
  QString OpenInEditorClick();
  QString SavePictureForEditor();
  // A page zoom as chosen or typed: "Page Width", "Whole Page", or a percentage (digits, "%"
  // optional) clamped to 10..150.
  void ApplyPageZoom(const QString& text);
  // An object zoom as chosen or typed: a percentage that rescales the picture.
  void ApplyObjectZoom(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class PagePanel;
  void LayoutPage();
  void KeepObjectOnPage();
  void ShowPageZoom();

  QPrinter& printer_;
  PrintSource source_;  // as handed over or pasted
  QImage picture_;      // at the object zoom
  QPointF position_{2, 2};
  double pageZoom_ = 100;
  QString fit_;  // "Page Width" or "Whole Page" while chosen
  bool fitting_ = false;
  int objectZoom_ = 100;
  QScrollArea* scroll_;
  QWidget* desk_;
  PagePanel* panel_;
  QComboBox* pageZoomBox_;
  QComboBox* objectZoomBox_;
};

// The page as it will print: white, with the picture at its place; the picture is dragged with
// the mouse.
class PagePanel final : public QWidget {
  Q_OBJECT
 public:
  explicit PagePanel(TPrePrnForm& form, QWidget* parent = nullptr);
  // The object's rectangle on the panel at the current page zoom.
  QRectF ObjectRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TPrePrnForm& form_;
  bool dragging_ = false;
  QPointF grip_;  // mouse position minus object corner, in panel pixels
};

}  // namespace veltan
