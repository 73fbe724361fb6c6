// The block descriptions window: one line of text per block, and how names and descriptions
// are placed on the scheme.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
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

 private:
  Workbench& bench_;
  QTableWidget* grid_;
  QCheckBox* descriptions_;
  QCheckBox* names_;
  QRadioButton* namesBelow_;
  QRadioButton* descriptionsBelow_;
  QComboBox* fontSize_;
};

}  // namespace veltan
