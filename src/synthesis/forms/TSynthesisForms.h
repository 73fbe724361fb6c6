// The window pair of the regulator synthesis: "System Parameters" takes the plant parts W1 and W3
// by their orders and coefficients, "Regulators Main Calculating" the types of the two regulators
// and shows their coefficients. The computation is SynthesizeRegulators'.
#pragma once

#include <QDialog>

#include "core/Language.h"
#include "synthesis/RegulatorSynthesis.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace veltan {

class Messages;
class TRegulatorsForm;

// One polynomial of the plant: its order edit and its coefficient grid (C0, C1, ...: the
// coefficient of s^i under "Ci").
struct PolynomialEntry {
  QLabel* label = nullptr;
  QLineEdit* order = nullptr;
  QTableWidget* grid = nullptr;
};

class TSystemParametersForm final : public QDialog {
  Q_OBJECT
 public:
  TSystemParametersForm(Messages& messages, QWidget* parent = nullptr);

  // M1, N1, M3, N3 in this order.
  const PolynomialEntry& Entry(int i) const { return entries_[i]; }
  QPushButton* NextButton() const { return next_; }
  TRegulatorsForm& Regulators() const { return *regulators_; }
  // The plant as typed; an error text when an order or a coefficient is not acceptable.
  std::string ReadPlant(SynthesisPlant& plant) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void ResizeGrid(int i);
  void NextClick();

  Messages& messages_;
  QGroupBox *w1_, *w3_;
  PolynomialEntry entries_[4];
  QPushButton* next_;
  TRegulatorsForm* regulators_;
};

class TRegulatorsForm final : public QDialog {
  Q_OBJECT
 public:
  TRegulatorsForm(Messages& messages, QWidget* back, QWidget* parent = nullptr);

  void SetPlant(const SynthesisPlant& plant) { plant_ = plant; }
  // The interface language the engine's notes are shown in.
  void SetLanguage(Language language) { language_ = language; }
  // Regulator 1 (0) or 2 (1): its type buttons (ids 1 P, 2 PI, 3 PID) and the result fields
  // k, ti, td.
  QButtonGroup* Types(int regulator) const { return types_[regulator]; }
  QLineEdit* Result(int regulator, int field) const { return results_[regulator][field]; }
  QPlainTextEdit* Notes() const { return notes_; }
  QPushButton* CalculateButton() const { return calculate_; }
  QPushButton* BackButton() const { return back_; }
  void Calculate();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();

  Messages& messages_;
  Language language_ = Language::English;
  QWidget* backTo_;
  SynthesisPlant plant_;
  QGroupBox* boxes_[2];
  QButtonGroup* types_[2];
  QLineEdit* results_[2][3];
  QPlainTextEdit* notes_;
  QPushButton *calculate_, *back_, *close_;
};

}  // namespace veltan
