/*
 * A dialog over a roots model: an order field, a one-row table of coefficients and a two-row table
 * of roots' real and imaginary parts. The OK and Solve buttons pass the field's texts to model_.Ok
 * and model_.Solve, and errors and notices go through Messages. After every model call, Sync
 * copies the model's texts and enable flags into the widgets. Each show calls model_.Show and
 * refreshes the order field.
 */
#include "analysis/forms/TRootsForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/Host.h"
#include "platform/qt/NumberText.h"

namespace veltan {

namespace {

// One row of texts under column headers `prefix` + index from `first`.
void FillRow(QTableWidget* table, int row, const std::vector<std::string>& texts,
             const QString& prefix, int first) {
  // Columns and headers are rebuilt only when the size changes, so both roots rows share one
  // header set. For example, three coefficients give C0 C1 C2, and two roots give X1 X2.
  if (table->columnCount() != static_cast<int>(texts.size())) {
    table->setColumnCount(static_cast<int>(texts.size()));
    QStringList headers;
    for (size_t i = 0; i < texts.size(); ++i) headers << prefix + QString::number(first + i);
    table->setHorizontalHeaderLabels(headers);
  }
  // New items replace the cells' old ones; the table owns and deletes them.
  for (size_t i = 0; i < texts.size(); ++i)
    table->setItem(row, static_cast<int>(i),
                   new QTableWidgetItem(QString::fromStdString(texts[i])));
}

}  // namespace

TRootsForm::TRootsForm(Messages& messages, QWidget* parent) : QDialog(parent), messages_(messages) {
  setObjectName("TRootsForm");
  resize(560, 300);
  orderLabel_ = new QLabel;
  order_ = new QLineEdit;
  coefficientsLabel_ = new QLabel;
  coefficients_ = new QTableWidget(1, 3);
  roots_ = new QTableWidget(2, 2);
  roots_->setVerticalHeaderLabels({"Re", "Im"});
  // The headings of the default order, before any order is confirmed.
  coefficients_->setHorizontalHeaderLabels({"C0", "C1", "C2"});
  roots_->setHorizontalHeaderLabels({"X1", "X2"});
  // Roots are only shown, while the coefficient cells stay editable.
  roots_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rootsLabel_ = new QLabel;
  ok_ = new QPushButton;
  solve_ = new QPushButton;
  auto* layout = new QGridLayout(this);
  layout->addWidget(orderLabel_, 0, 0);
  layout->addWidget(order_, 0, 1);
  layout->addWidget(ok_, 0, 2);
  layout->addWidget(coefficientsLabel_, 1, 0, 1, 3);
  layout->addWidget(coefficients_, 2, 0, 1, 3);
  layout->addWidget(rootsLabel_, 3, 0, 1, 3);
  layout->addWidget(roots_, 4, 0, 1, 3);
  layout->addWidget(solve_, 5, 2);
  connect(ok_, &QPushButton::clicked, this, &TRootsForm::OkClick);
  connect(solve_, &QPushButton::clicked, this, &TRootsForm::SolveClick);
  RetranslateUi();
  // The model is shown and synced here so the tables hold its state before the first show.
  model_.Show();
  Sync();
}

void TRootsForm::RetranslateUi() {
  setWindowTitle(tr("Polynomial roots calculation"));
  orderLabel_->setText(tr("Polynomial order"));
  coefficientsLabel_->setText(tr("Polynomial coefficients"));
  rootsLabel_->setText(tr("Polynomial roots"));
  coefficients_->setVerticalHeaderLabels({tr("Coefficients")});
  ok_->setText(tr("OK"));
  solve_->setText(tr("Solve"));
}

void TRootsForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TRootsForm::showEvent(QShowEvent* event) {
  model_.Show();
  order_->setText(QString::number(model_.order));
  Sync();
  QDialog::showEvent(event);
}

void TRootsForm::Sync() {
  FillRow(coefficients_, 0, model_.coefficients, "C", 0);
  FillRow(roots_, 0, model_.rootRe, "X", 1);
  FillRow(roots_, 1, model_.rootIm, "X", 1);
  ok_->setEnabled(model_.okEnabled);
  order_->setEnabled(model_.orderEnabled);
  coefficients_->setEnabled(model_.gridEnabled);
  solve_->setEnabled(model_.solveEnabled);
}

void TRootsForm::OkClick() {
  // The order is passed as typed; the model returns an error text, or empty text when it accepts.
  const std::string error = model_.Ok(order_->text().toStdString());
  if (!error.empty()) messages_.ShowError(error);
  Sync();
}

void TRootsForm::SolveClick() {
  std::vector<std::string> texts;
  for (int i = 0; i < coefficients_->columnCount(); ++i) {
    const QTableWidgetItem* item = coefficients_->item(0, i);
    // Cells never edited have no item and are read as empty strings.
    texts.push_back(item ? NumberText(item->text()).toStdString() : "");
  }
  const std::string error = model_.Solve(texts);
  // Synced before any message, so the roots and enable flags are already updated while a message
  // box is open.
  Sync();
  if (!error.empty())
    messages_.ShowError(error);
  else if (!model_.note.empty())
    messages_.ShowNotice(model_.note);
}

}  // namespace veltan
