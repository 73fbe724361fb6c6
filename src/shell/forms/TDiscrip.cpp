#include "shell/forms/TDiscrip.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/Workbench.h"

namespace veltan {

TDiscrip::TDiscrip(Workbench& bench, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), bench_(bench) {
  setObjectName("TDiscrip");
  setWindowTitle(QString::fromUtf8("Введите описание блоков"));
  grid_ = new QTableWidget(0, 2);
  grid_->setHorizontalHeaderLabels({QString::fromUtf8("№ Блока"), QString::fromUtf8("Пояснение")});
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  descriptions_ = new QCheckBox(QString::fromUtf8("Пояснение к элементам "));
  names_ = new QCheckBox(QString::fromUtf8("Название элементов"));
  descriptions_->setChecked(true);
  names_->setChecked(true);
  auto placement = [this](const QString& title, QRadioButton*& below) {
    auto* box = new QGroupBox(title);
    below = new QRadioButton(QString::fromUtf8("Подпись снизу"));
    auto* above = new QRadioButton(QString::fromUtf8("Подпись сверху"));
    below->setChecked(true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(below);
    layout->addWidget(above);
    return box;
  };
  QGroupBox* namesBox = placement(QString::fromUtf8("Название"), namesBelow_);
  QGroupBox* descriptionsBox = placement(QString::fromUtf8("Пояснение"), descriptionsBelow_);
  fontSize_ = new QComboBox;
  fontSize_->addItems({"5", QString::fromUtf8("6 (рекомендуется)"), "7", "8", "9", "10"});
  fontSize_->setCurrentIndex(1);
  auto* apply = new QPushButton(QString::fromUtf8("Применить"));
  apply->setToolTip(QString::fromUtf8("Перенести пояснения на схему"));
  auto* exit = new QPushButton(QString::fromUtf8("Выход"));
  exit->setToolTip(QString::fromUtf8("Перенести пояснения на схему и закрыть окно"));
  auto* refresh = new QPushButton(QString::fromUtf8("Обновить"));
  refresh->setToolTip(QString::fromUtf8("Обновить список блоков после изменения схемы"));
  connect(apply, &QPushButton::clicked, this, &TDiscrip::Apply);
  connect(exit, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
  connect(refresh, &QPushButton::clicked, this, [this] {
    Rebuild();
    if (bench_.scheme().BlockCount() == 0) close();
  });
  auto* side = new QVBoxLayout;
  side->addWidget(descriptions_);
  side->addWidget(names_);
  side->addWidget(namesBox);
  side->addWidget(descriptionsBox);
  side->addWidget(fontSize_);
  side->addStretch();
  side->addWidget(apply);
  side->addWidget(refresh);
  side->addWidget(exit);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(side);
  grid_->setToolTip(QString::fromUtf8("Чтобы поставить пробел   нажмите Ctrl+Пробел"));
  resize(620, 420);
}

void TDiscrip::Rebuild() {
  const Scheme& scheme = bench_.scheme();
  grid_->setRowCount(scheme.BlockCount());
  for (int i = 0; i < scheme.BlockCount(); ++i) {
    auto* label = new QTableWidgetItem(QString::fromUtf8("Блок №") + QString::number(i + 1));
    label->setFlags(label->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(i, 0, label);
    grid_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(scheme.Descriptions[i])));
  }
}

void TDiscrip::Apply() {
  Scheme& scheme = bench_.scheme();
  for (int i = 0; i < grid_->rowCount() && i < kMaxBlocks; ++i)
    if (QTableWidgetItem* item = grid_->item(i, 1))
      scheme.Descriptions[i] = item->text().left(255).toStdString();
  emit applied();
}

void TDiscrip::ApplyTo(PaintOptions& options) const {
  options.namesBelow = namesBelow_->isChecked();
  options.descriptionsBelow = descriptionsBelow_->isChecked();
  options.labelFontSize = 5 + fontSize_->currentIndex();
}

}  // namespace veltan
