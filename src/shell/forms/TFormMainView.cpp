// The main window's view of the scheme: drawing it, the visible cells and the cursor, the zoom
// and the map, and the tool bars arranged for the window's width.
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "shell/forms/SchemeView.h"
#include "shell/forms/TDiscrip.h"
#include "shell/forms/TFormMain.h"

namespace veltan {

namespace {

// The zoom steps of the scheme view, in percent.
constexpr int kZoomSteps[] = {50, 67, 75, 100, 125, 150, 200, 300, 400};

}  // namespace

void TFormMain::SetZoom(int percent, QPoint anchor) {
  const int before = schemeView_->Zoom();
  percent = std::clamp(percent, int(SchemeView::kMinZoom), int(SchemeView::kMaxZoom));
  QScrollBar* horizontal = schemeScroll_->horizontalScrollBar();
  QScrollBar* vertical = schemeScroll_->verticalScrollBar();
  const bool keepCursor = anchor.x() < 0;
  if (keepCursor) {
    // Zoomed from the keyboard or a menu: around the cursor when it is in view.
    const auto& cursor = bench_.scheme().Cursor;
    const double s = schemeView_->Scale();
    const QPoint centre(int((cursor.column * CellWidth + 31) * s),
                        int((cursor.row * CellHeight + 16) * s));
    const QRect visible(horizontal->value(), vertical->value(), schemeScroll_->viewport()->width(),
                        schemeScroll_->viewport()->height());
    anchor = visible.contains(centre) ? centre : visible.center();
  }
  // The anchor's place in the viewport stays; the picture grows or shrinks around it.
  const QPoint inViewport(anchor.x() - horizontal->value(), anchor.y() - vertical->value());
  const double factor = double(percent) / before;
  schemeView_->SetZoom(percent);
  horizontal->setValue(int(anchor.x() * factor) - inViewport.x());
  vertical->setValue(int(anchor.y() * factor) - inViewport.y());
  if (keepCursor) ScrollToCursor();
  ZoomPanel_->setText(QString("%1 %").arg(percent));
  zoomActions_.ZoomIn1->setEnabled(percent < SchemeView::kMaxZoom);
  zoomActions_.ZoomOut1->setEnabled(percent > SchemeView::kMinZoom);
}

void TFormMain::ZoomStep(int steps, QPoint anchor) {
  const int current = schemeView_->Zoom();
  const int* const first = std::begin(kZoomSteps);
  const int* const last = std::end(kZoomSteps);
  // The step nearest the current zoom, then as many steps as asked.
  const int* at = std::min_element(first, last, [current](int a, int b) {
    return std::abs(a - current) < std::abs(b - current);
  });
  const std::ptrdiff_t index =
      std::clamp<std::ptrdiff_t>((at - first) + steps, 0, (last - first) - 1);
  SetZoom(first[index], anchor);
}

void TFormMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ArrangeToolBars();
}

void TFormMain::ArrangeToolBars() {
  auto* speedBar = findChild<QToolBar*>("SpeedBar");
  if (!speedBar || !listBar_) return;
  const bool fits = speedBar->sizeHint().width() + listBar_->sizeHint().width() + 8 <= width();
  const bool broken = toolBarBreak(listBar_);
  if (fits == broken) {
    if (fits)
      removeToolBarBreak(listBar_);
    else
      insertToolBarBreak(listBar_);
  }
}

PaintOptions TFormMain::Options() const {
  PaintOptions options;
  options.showNames = actions_.BlockNames1->isChecked();
  options.showDescriptions = actions_.Explanations1->isChecked();
  options.language = BlockNameLanguageOf(language_);
  options.advancedEditor = bench_.ModeWord == Regime::AdvRed;
  if (discrip_) discrip_->ApplyTo(options);
  return options;
}

void TFormMain::RedrawAll() {
  RedrawScheme(schemeView_->Drawing(), bench_.scheme(), Options());
  if (bench_.runState().context.hasResults)
    for (const auto& block : bench_.scheme().BlockList())
      block->Refresh(schemeView_->Drawing(), bench_.runState().context);
  schemeView_->update();
}

void TFormMain::CellsChanged(int left, int top, int right, int bottom) {
  // Block numbers and labels reach beyond the cells: redraw a margin around the change, clipped
  // to it so that text crossing its border is not drawn twice.
  left = std::max(left - 7, 0);
  right = std::min(right + 7, kGridSize - 1);
  top = std::max(top - 4, 0);
  bottom = std::min(bottom + 4, kGridSize - 1);
  const QRect pixels(left * CellWidth, top * CellHeight, (right - left + 1) * CellWidth,
                     (bottom - top + 1) * CellHeight);
  Canvas& canvas = schemeView_->Drawing();
  canvas.SetClip(pixels.left(), pixels.top(), pixels.right(), pixels.bottom());
  RedrawCells(canvas, bench_.scheme(), left, top, right, bottom, Options());
  canvas.ResetClip();
  schemeView_->PictureChanged(pixels);
}

VisibleArea TFormMain::Visible() const {
  // In cells of the picture, whatever the zoom.
  const double s = schemeView_->Scale();
  VisibleArea area;
  area.firstColumn = int(schemeScroll_->horizontalScrollBar()->value() / s) / CellWidth;
  area.firstRow = int(schemeScroll_->verticalScrollBar()->value() / s) / CellHeight;
  area.columns = std::max(1, int(schemeScroll_->viewport()->width() / s) / CellWidth);
  area.rows = std::max(1, int(schemeScroll_->viewport()->height() / s) / CellHeight);
  return area;
}

void TFormMain::ScrollToCursor() {
  const auto& cursor = bench_.scheme().Cursor;
  schemeView_->SetCursorCell(cursor.column, cursor.row);
  const double s = schemeView_->Scale();
  const int x = int((cursor.column * CellWidth + 31) * s),
            y = int((cursor.row * CellHeight + 16) * s);
  if (actions_.CentreElement1->isChecked())
    schemeScroll_->ensureVisible(x, y, schemeScroll_->viewport()->width() / 2,
                                 schemeScroll_->viewport()->height() / 2);
  else
    schemeScroll_->ensureVisible(x, y, int(40 * s), int(25 * s));
}

void TFormMain::ZoomMapClick() {
  // The whole drawing scaled into one window: a map of the scheme.
  QDialog map(this);
  map.setObjectName("SchemeMap");
  map.setWindowTitle(tr("Want it to scale? Look at the map! ..:_Title"));
  auto* picture = new QLabel;
  const double ratio = devicePixelRatioF();
  QImage drawing = schemeView_->Render(0.5 * ratio);
  drawing.setDevicePixelRatio(ratio);
  picture->setPixmap(QPixmap::fromImage(drawing));
  auto* layout = new QVBoxLayout(&map);
  layout->addWidget(picture);
  map.exec();
}

}  // namespace veltan
