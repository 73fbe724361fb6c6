// The "D Composition" window: the map of right-root counts over the two parameters, with its
// legend; dragging with the left button reads the parameter values under the cursor. It shows
// the cells as a sweep finishes them and is held modally once the sweep is over.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "analysis/DDecomposition.h"

class QLabel;

namespace veltan {

class TDCompositionForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TDCompositionForm(QWidget* parent = nullptr);

  // The map shown (null: none); it must outlive its showing.
  void SetMap(const DecompositionMap* map);
  // Repaints the cells finished so far, at most a few times a second.
  void Refresh();
  QString Readout() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ReadAt(QPoint position);
  void RetranslateUi();
  DecompositionCaptions Captions() const;

  const DecompositionMap* map_ = nullptr;
  QLabel* readout_;
  QElapsedTimer sinceRepaint_;
};

}  // namespace veltan
