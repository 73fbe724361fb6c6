// The block descriptions window: one line of text per block, and how names and descriptions
// are placed on the scheme.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "shell/SchemePainter.h"

namespace veltan {

class Workbench;

class TDiscrip final : public QDialog {
  Q_OBJECT
 public:
  TDiscrip(Workbench& bench, QWidget* parent = nullptr);
  void Rebuild();
  void Apply();
  void ApplyTo(PaintOptions& options) const;
  bool ShowDescriptions() const { return descriptions_->isChecked(); }
  bool ShowNames() const { return names_->isChecked(); }
  QTableWidget* Grid() { return grid_; }

 signals:
  void applied();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  Workbench& bench_;
  QTableWidget* grid_;
  QCheckBox* descriptions_;
  QCheckBox* names_;
  QRadioButton* namesBelow_;
  QRadioButton* descriptionsBelow_;
  QRadioButton* namesAbove_;
  QRadioButton* descriptionsAbove_;
  QGroupBox* namesBox_;
  QGroupBox* descriptionsBox_;
  QComboBox* fontSize_;
  QPushButton* apply_;
  QPushButton* exit_;
  QPushButton* refresh_;
};

}  // namespace veltan
