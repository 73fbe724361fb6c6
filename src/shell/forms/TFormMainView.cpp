// The main window's view of the scheme: its zoom, and the tool bars arranged for the window's
// width.
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>
#include <cstdlib>

#include "shell/forms/SchemeView.h"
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

}  // namespace veltan
