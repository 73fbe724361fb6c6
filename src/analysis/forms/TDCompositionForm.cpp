/*
 * Shows a decomposition map in a fixed-size dialog, drawing it through QtCanvas and
 * DrawDecompositionMap with captions translated at each paint. A label under the picture shows
 * DecompositionReadout for the cell under a left-button press or drag. SetMap borrows the map
 * pointer, clears the readout and restarts the repaint timer. Refresh then repaints at once, but
 * no more often than kRepaintMilliseconds allows.
 */
#include "analysis/forms/TDCompositionForm.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtCanvas.h"

namespace veltan {

namespace {
// The shortest gap between two repaints from Refresh, so a 150 ms gap allows about six immediate
// repaints a second.
constexpr int kRepaintMilliseconds = 150;
}

TDCompositionForm::TDCompositionForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TDCompositionForm");
  // The extra 28 pixels below the picture hold the readout label.
  setFixedSize(MapGeometry::kPictureWidth, MapGeometry::kPictureHeight + 28);
  readout_ = new QLabel(this);
  readout_->setObjectName("Readout");
  readout_->setGeometry(MapGeometry::kLeft, MapGeometry::kPictureHeight, 600, 22);
  RetranslateUi();
}

// Built anew at every paint, so a language change shows on the next update without any cached
// captions to reset.
DecompositionCaptions TDCompositionForm::Captions() const {
  DecompositionCaptions captions;
  captions.title = tr("D Composition").toStdString();
  captions.fiveAndMore = tr("5 and more").toStdString();
  captions.cannotDetermine = tr("Can't determine").toStdString();
  captions.legend = tr("Legend").toStdString();
  captions.rightRoots = tr("Number of Right roots:").toStdString();
  return captions;
}

void TDCompositionForm::RetranslateUi() { setWindowTitle(tr("D Composition")); }

void TDCompositionForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    RetranslateUi();
    // Queues a paint so the captions drawn inside the picture change language too, not only the
    // window title.
    update();
  }
  QDialog::changeEvent(event);
}

void TDCompositionForm::SetMap(const DecompositionMap* map) {
  map_ = map;
  readout_->clear();
  // Restarting the timer means a Refresh within 150 ms of SetMap is skipped, since the update
  // queued here already covers it.
  sinceRepaint_.start();
  update();
}

void TDCompositionForm::Refresh() {
  // Before the first SetMap the timer is invalid, so the very first Refresh always repaints.
  if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintMilliseconds) return;
  sinceRepaint_.start();
  // repaint draws at once instead of queueing a paint event, so finished cells appear even if
  // control does not go back to the event loop between refreshes.
  repaint();
}

QString TDCompositionForm::Readout() const { return readout_->text(); }

void TDCompositionForm::paintEvent(QPaintEvent*) {
  // With no map nothing is drawn over the dialog's background.
  if (!map_) return;
  QPainter painter(this);
  QtCanvas canvas(painter);
  DrawDecompositionMap(canvas, *map_, Captions());
}

void TDCompositionForm::ReadAt(QPoint position) {
  if (!map_) return;
  // Converts widget coordinates to cell coordinates relative to the picture's top-left corner. For
  // example, a press at (kLeft + 10, kTop + 5) reads cell (10, 5).
  const int mx = position.x() - MapGeometry::kLeft, my = position.y() - MapGeometry::kTop;
  // A point outside the picture leaves the previous readout text in place.
  if (mx < 0 || my < 0 || mx >= MapGeometry::kWidth || my >= MapGeometry::kHeight) return;
  readout_->setText(QString::fromStdString(DecompositionReadout(*map_, mx, my)));
}

void TDCompositionForm::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ReadAt(event->position().toPoint());
  QDialog::mousePressEvent(event);
}

void TDCompositionForm::mouseMoveEvent(QMouseEvent* event) {
  // buttons() reports the buttons held during the move, whereas button() is NoButton for a move
  // event. That is why a drag is tested here differently from a press.
  if (event->buttons() & Qt::LeftButton) ReadAt(event->position().toPoint());
  QDialog::mouseMoveEvent(event);
}

}  // namespace veltan
