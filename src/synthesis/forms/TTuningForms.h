// The windows of the PI and PID tuning by the oscillation index: the table of the gains Kr found
// for the integral times Ti, with the tangent choice of Ti ("Show graph"), and the window that
// takes the number and the values of Ti for a new table. The computation is RegulatorTuning's.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace veltan {

class AnalysisSession;
class TTiCountForm;

class TTuningTableForm final : public QDialog {
  Q_OBJECT
 public:
  TTuningTableForm(AnalysisSession& session, QWidget* parent = nullptr);

  // Shows the last table when it is newer than the one shown; true when it was shown.
  bool ShowNewTable();
  void Refill();
  QTableWidget* Table() const { return table_; }
  QPushButton* GraphButton() const { return graph_; }
  QPushButton* ValuesButton() const { return values_; }
  TTiCountForm& TiCount() const { return *tiCount_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();

  AnalysisSession& session_;
  int shownRevision_ = 0;
  QLabel* heading_;
  QLabel* legend_ = nullptr;  // what the two marks of the Kr row mean
  QTableWidget* table_;
  QPushButton *graph_, *values_, *close_;
  TTiCountForm* tiCount_;
};

class TTiCountForm final : public QDialog {
  Q_OBJECT
 public:
  TTiCountForm(AnalysisSession& session, QWidget* parent = nullptr);

  QLineEdit* Count() const { return count_; }
  QTableWidget* Values() const { return values_; }
  QCheckBox* DrawEach() const { return drawEach_; }
  QPushButton* OkButton() const { return ok_; }
  // Tunes the regulator of the last table for the values typed; false (with a message) when
  // they are not numbers.
  bool Tune();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void ResizeGrid();

  AnalysisSession& session_;
  QLabel* countLabel_;
  QLineEdit* count_;
  QTableWidget* values_;
  QCheckBox* drawEach_;
  QPushButton *ok_, *cancel_;
};

}  // namespace veltan
