/*
 * Manages a tool window for entering block descriptions: a two-column table with fixed "Block No"
 * labels and editable descriptions, plus two check boxes, name and description placement, and a
 * label font size. `Rebuild` loads one row per scheme block from `Scheme::Descriptions`; `Apply`
 * writes the edited texts back and emits `applied`; `ApplyTo` copies placement and font size into
 * PaintOptions. All texts come from `RetranslateUi`, which runs at construction and on each
 * language change.
 */
#include "shell/forms/TDiscrip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "shell/Workbench.h"

namespace veltan {

TDiscrip::TDiscrip(Workbench& bench, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), bench_(bench) {
  setObjectName("TDiscrip");
  grid_ = new QTableWidget(0, 2);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  descriptions_ = new QCheckBox;
  names_ = new QCheckBox;
  descriptions_->setChecked(true);
  names_->setChecked(true);
  // Builds one placement group, with "below" checked at the start.
  auto placement = [](QGroupBox*& box, QRadioButton*& below, QRadioButton*& above) {
    box = new QGroupBox;
    below = new QRadioButton;
    above = new QRadioButton;
    below->setChecked(true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(below);
    layout->addWidget(above);
  };
  placement(namesBox_, namesBelow_, namesAbove_);
  placement(descriptionsBox_, descriptionsBelow_, descriptionsAbove_);
  fontSize_ = new QComboBox;
  fontSize_->addItems({"5", "6", "7", "8", "9", "10"});
  // Index 1 is size 6. `ApplyTo` adds 5 to the index, so the six items give sizes 5 to 10.
  fontSize_->setCurrentIndex(1);
  apply_ = new QPushButton;
  exit_ = new QPushButton;
  refresh_ = new QPushButton;
  connect(apply_, &QPushButton::clicked, this, &TDiscrip::Apply);
  connect(exit_, &QPushButton::clicked, this, [this] {
    // Exit applies the edits before closing, so nothing typed is lost.
    Apply();
    close();
  });
  connect(refresh_, &QPushButton::clicked, this, [this] {
    Rebuild();
    // After a refresh that finds no blocks, the window closes.
    if (bench_.scheme().BlockCount() == 0) close();
  });
  auto* side = new QVBoxLayout;
  side->addWidget(descriptions_);
  side->addWidget(names_);
  side->addWidget(namesBox_);
  side->addWidget(descriptionsBox_);
  side->addWidget(fontSize_);
  side->addStretch();
  side->addWidget(apply_);
  side->addWidget(refresh_);
  side->addWidget(exit_);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(side);
  RetranslateUi();
  resize(620, 420);
}

void TDiscrip::RetranslateUi() {
  setWindowTitle(tr("Enter the descriptions of the blocks"));
  grid_->setHorizontalHeaderLabels({tr("Block No"), tr("Description")});
  descriptions_->setText(tr("Block explanations"));
  names_->setText(tr("Block names"));
  namesBox_->setTitle(tr("Name"));
  descriptionsBox_->setTitle(tr("Description"));
  for (QRadioButton* below : {namesBelow_, descriptionsBelow_}) below->setText(tr("Label below"));
  for (QRadioButton* above : {namesAbove_, descriptionsAbove_}) above->setText(tr("Label above"));
  // Only item 1 has a translated text; the other items stay plain numbers.
  fontSize_->setItemText(1, tr("6 (recommended)"));
  apply_->setText(tr("Apply"));
  apply_->setToolTip(tr("Put the descriptions on the scheme"));
  exit_->setText(tr("Exit"));
  exit_->setToolTip(tr("Put the descriptions on the scheme and close the window"));
  refresh_->setText(tr("Refresh"));
  refresh_->setToolTip(tr("Refresh the list of blocks after the scheme has changed"));
  grid_->setToolTip(tr("To type a blank, press Ctrl+Space"));
  // Row labels are redone with the translated prefix; for example, row 0 reads "Block No 1".
  for (int i = 0; i < grid_->rowCount(); ++i)
    if (QTableWidgetItem* label = grid_->item(i, 0)) label->setText(tr("Block No %1").arg(i + 1));
}

void TDiscrip::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TDiscrip::Rebuild() {
  const Scheme& scheme = bench_.scheme();
  // Every row gets new items, so edits that were not applied are dropped, and rows past the block
  // count are removed.
  grid_->setRowCount(scheme.BlockCount());
  for (int i = 0; i < scheme.BlockCount(); ++i) {
    auto* label = new QTableWidgetItem(tr("Block No %1").arg(i + 1));
    // The number column is read-only, so only descriptions can be edited.
    label->setFlags(label->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(i, 0, label);
    grid_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(scheme.Descriptions[i])));
  }
}

void TDiscrip::Apply() {
  Scheme& scheme = bench_.scheme();
  // Stops at `kMaxBlocks` rows and cuts each text to 255 UTF-16 units before storing it.
  for (int i = 0; i < grid_->rowCount() && i < kMaxBlocks; ++i)
    if (QTableWidgetItem* item = grid_->item(i, 1))
      scheme.Descriptions[i] = item->text().left(255).toStdString();
  emit applied();
}

void TDiscrip::ApplyTo(PaintOptions& options) const {
  options.namesBelow = namesBelow_->isChecked();
  options.descriptionsBelow = descriptionsBelow_->isChecked();
  // For example, "8" sits at index 3 and gives 5 + 3 = 8.
  options.labelFontSize = 5 + fontSize_->currentIndex();
}

}  // namespace veltan
