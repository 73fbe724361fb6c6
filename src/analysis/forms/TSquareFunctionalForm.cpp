/*
 * A dialog over a SquareFunctionalCalculation model, where the model's fields decide what the
 * widgets show. The order edit and the coefficients/roots choice go to model_.Ok through the OK
 * button. The polynomial grid's cells go to model_.Solve through the Solve button. After each
 * call, Sync rebuilds both tables and every widget's enabled state from the model. Error texts the
 * model returns are shown through Messages.
 */
#include "analysis/forms/TSquareFunctionalForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "platform/Host.h"
#include "platform/qt/NumberText.h"

namespace veltan {

TSquareFunctionalForm::TSquareFunctionalForm(Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
  setObjectName("TSquareFunctionalForm");
  resize(600, 320);
  orderLabel_ = new QLabel;
  order_ = new QLineEdit;
  coefficients_ = new QRadioButton;
  roots_ = new QRadioButton;
  gridLabel_ = new QLabel;
  // The row and column counts given here are only a start; Sync resets them from the model.
  grid_ = new QTableWidget(1, 0);
  resultsLabel_ = new QLabel;
  // Results stay in a single read-only row; Sync changes only its columns, one per coefficient.
  results_ = new QTableWidget(1, 0);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ok_ = new QPushButton;
  solve_ = new QPushButton;
  auto* layout = new QGridLayout(this);
  layout->addWidget(orderLabel_, 0, 0);
  layout->addWidget(order_, 0, 1);
  layout->addWidget(coefficients_, 0, 2);
  layout->addWidget(roots_, 0, 3);
  layout->addWidget(ok_, 0, 4);
  layout->addWidget(gridLabel_, 1, 0, 1, 5);
  layout->addWidget(grid_, 2, 0, 1, 5);
  layout->addWidget(resultsLabel_, 3, 0, 1, 5);
  layout->addWidget(results_, 4, 0, 1, 5);
  layout->addWidget(solve_, 5, 4);
  connect(ok_, &QPushButton::clicked, this, &TSquareFunctionalForm::OkClick);
  connect(solve_, &QPushButton::clicked, this, &TSquareFunctionalForm::SolveClick);
  RetranslateUi();
  // Show runs before the first Sync, as in showEvent, so the widgets start from the fields Show
  // sets.
  model_.Show();
  Sync();
}

void TSquareFunctionalForm::RetranslateUi() {
  setWindowTitle(tr("Square Functional Calculation"));
  orderLabel_->setText(tr("Roots number /  Polinom order"));
  coefficients_->setText(tr("Coeficients"));
  roots_->setText(tr("Roots"));
  gridLabel_->setText(tr("Caracteristic Polinom Roots/Coeficients"));
  resultsLabel_->setText(tr("Square Functional Coeficients"));
  ok_->setText(tr("OK"));
  solve_->setText(tr("Solve"));
}

void TSquareFunctionalForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TSquareFunctionalForm::showEvent(QShowEvent* event) {
  model_.Show();
  order_->setText(QString::number(model_.order));
  // Each showing selects coefficients; OkClick passes roots_->isChecked(), so false is what the
  // model gets unless the user switches.
  coefficients_->setChecked(true);
  Sync();
  QDialog::showEvent(event);
}

void TSquareFunctionalForm::Sync() {
  grid_->setRowCount(static_cast<int>(model_.grid.size()));
  grid_->setColumnCount(static_cast<int>(model_.columns.size()));
  QStringList headers;
  for (const auto& name : model_.columns) headers << QString::fromStdString(name);
  grid_->setHorizontalHeaderLabels(headers);
  if (model_.byRoots) grid_->setVerticalHeaderLabels({"Re", "Im"});
  for (size_t r = 0; r < model_.grid.size(); ++r)
    for (size_t c = 0; c < model_.grid[r].size(); ++c)
      grid_->setItem(static_cast<int>(r), static_cast<int>(c),
                     new QTableWidgetItem(QString::fromStdString(model_.grid[r][c])));
  results_->setColumnCount(static_cast<int>(model_.results.size()));
  QStringList names;
  for (size_t k = 0; k < model_.results.size(); ++k) {
    // One header per result, numbered from one: three results give T1, T2, T3.
    names << "T" + QString::number(k + 1);
    results_->setItem(0, static_cast<int>(k),
                      new QTableWidgetItem(QString::fromStdString(model_.results[k])));
  }
  results_->setHorizontalHeaderLabels(names);
  // Whether Ok or Solve is possible next is decided only by the model's flags.
  ok_->setEnabled(model_.okEnabled);
  order_->setEnabled(model_.orderEnabled);
  coefficients_->setEnabled(model_.choiceEnabled);
  roots_->setEnabled(model_.choiceEnabled);
  grid_->setEnabled(model_.gridEnabled);
  solve_->setEnabled(model_.solveEnabled);
}

void TSquareFunctionalForm::OkClick() {
  const std::string error = model_.Ok(order_->text().toStdString(), roots_->isChecked());
  if (!error.empty()) messages_.ShowError(error);
  Sync();
}

void TSquareFunctionalForm::SolveClick() {
  // Texts are gathered row by row; a cell with no item becomes an empty string and every other
  // text passes through NumberText first.
  std::vector<std::vector<std::string>> texts(grid_->rowCount());
  for (int r = 0; r < grid_->rowCount(); ++r)
    for (int c = 0; c < grid_->columnCount(); ++c) {
      const QTableWidgetItem* item = grid_->item(r, c);
      texts[r].push_back(item ? NumberText(item->text()).toStdString() : "");
    }
  const std::string error = model_.Solve(texts);
  // The dialog is synced before the error box appears, so the box sits over the model's new state.
  Sync();
  if (!error.empty()) messages_.ShowError(error);
}

}  // namespace veltan
