// "Polinom roots calculation": a polynomial typed by its order and coefficients, its roots found
// by the root finder. The behaviour is PolynomialRootsCalculation's; the form shows it.
#pragma once

#include <QDialog>

#include "analysis/PolynomialRootsCalculation.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace veltan {

class Messages;

class TRootsForm final : public QDialog {
  Q_OBJECT
 public:
  TRootsForm(Messages& messages, QWidget* parent = nullptr);

  QLineEdit* OrderEdit() const { return order_; }
  QTableWidget* Coefficients() const { return coefficients_; }
  QTableWidget* Roots() const { return roots_; }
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
  PolynomialRootsCalculation model_;
  QLabel *orderLabel_, *coefficientsLabel_, *rootsLabel_;
  QLineEdit* order_;
  QTableWidget *coefficients_, *roots_;
  QPushButton *ok_, *solve_;
};

}  // namespace veltan
