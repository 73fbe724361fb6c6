// "Optimization": the criterion and the search method, the user's formula over the marked
// parameters, and the search itself. The behaviour is OptimizationSession's; the form shows it.
// Esc during a search ends it after the evaluation in progress; otherwise Esc closes the window.
#pragma once

#include <QDialog>
#include <functional>

#include "core/Language.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace veltan {

class OptimizationSession;

class TOptimizationForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TOptimizationForm(OptimizationSession& session, QWidget* parent = nullptr);

  // "&Optimize" hands the search to this (the main window refreshes itself around it); without
  // it the session searches directly.
  std::function<void()> optimize;

  // The interface language the criterion formula's status is shown in.
  void SetLanguage(Language language);
  // Progress of the search in progress, shown under the pages.
  void ShowProgress(const QString& text);
  // Shows the session's state: the criterion rule, the pages, the grid and the status.
  void Sync();

  QTabWidget* Pages() const { return pages_; }
  QButtonGroup* Criteria() const { return criteria_; }
  QButtonGroup* Methods() const { return methods_; }
  QGroupBox* MethodBox() const { return methodBox_; }
  QLineEdit* Limitation() const { return limitation_; }
  QLineEdit* Formula() const { return formula_; }
  QTableWidget* Grid() const { return grid_; }
  QLineEdit* Status() const { return status_; }
  QLabel* Progress() const { return progress_; }
  QLabel* NoMarksHint() const { return noMarks_; }
  QPushButton* OptimizeButton() const { return optimizeButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  QWidget* UserPage() const { return userPage_; }

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RetranslateUi();
  void OptimizeClick();
  // The formula's status as the engine reports it, in the interface language.
  void ShowFormulaStatus();

  OptimizationSession& session_;
  bool syncing_ = false;
  Language language_ = Language::English;
  QTabWidget* pages_;
  QWidget *criteriaPage_, *userPage_;
  QGroupBox *criterionBox_, *methodBox_;
  QButtonGroup *criteria_, *methods_;
  QLabel *limitationLabel_, *startHint_, *formulaLabel_, *noMarks_, *statusLabel_, *progress_;
  QLineEdit *limitation_, *formula_, *status_;
  QTableWidget* grid_;
  QPushButton *optimizeButton_, *cancelButton_;
};

}  // namespace veltan
