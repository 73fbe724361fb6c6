// "Square Functional Calculation": the characteristic polynomial typed by its coefficients or
// its roots, and the weights T1^2..Tn^2 of the square functional it minimises. The behaviour is
// SquareFunctionalCalculation's; the form shows it.
#pragma once

#include <QDialog>

#include "analysis/SquareFunctionalCalculation.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace veltan {

class Messages;

class TSquareFunctionalForm final : public QDialog {
  Q_OBJECT
 public:
  TSquareFunctionalForm(Messages& messages, QWidget* parent = nullptr);

  QLineEdit* OrderEdit() const { return order_; }
  QRadioButton* RootsChoice() const { return roots_; }
  QTableWidget* PolynomialGrid() const { return grid_; }
  QTableWidget* Results() const { return results_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* SolveButton() const { return solve_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void OkClick();
  void SolveClick();
  void Sync();
  void RetranslateUi();

  Messages& messages_;
  SquareFunctionalCalculation model_;
  QLabel *orderLabel_, *gridLabel_, *resultsLabel_;
  QLineEdit* order_;
  QRadioButton *coefficients_, *roots_;
  QTableWidget *grid_, *results_;
  QPushButton *ok_, *solve_;
};

}  // namespace veltan
