/*
 * Provides a two-window front end to the cascade synthesis. In the parameters dialog the user
 * types the orders and coefficients of M1, N1, M3 and N3 into one-row grids. In the regulators
 * dialog the user checks the types of both regulators and reads the results. The parameters dialog
 * creates the regulators dialog; its Next button reads and checks the plant, passes it on with
 * SetPlant, then hides itself and shows the other dialog. Calculate runs SynthesizeRegulators on
 * that stored plant, Back returns to the parameters dialog, and both dialogs rebuild their texts
 * in RetranslateUi when the language changes.
 */
#include "synthesis/forms/TSynthesisForms.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Host.h"
#include "platform/qt/NumberText.h"
#include "scheme/Parameters.h"
#include "shell/MessageCatalog.h"

namespace veltan {

namespace {

// Every order edit starts at 2, so each grid opens with three coefficients C0..C2, each set to
// "1".
constexpr int kInitialOrder = 2;
// These strings are only marked for translation here; tr() translates them when they are shown.
// ReadPlant takes the first word, such as "M1(s)", for its error text. Index i matches
// entries_[i]: even entries are numerators and odd entries are denominators.
const char* const kOrderLabels[4] = {
    QT_TRANSLATE_NOOP("veltan::TSystemParametersForm", "M1(s) order"),
    QT_TRANSLATE_NOOP("veltan::TSystemParametersForm", "N1(s) order"),
    QT_TRANSLATE_NOOP("veltan::TSystemParametersForm", "M3(s) order"),
    QT_TRANSLATE_NOOP("veltan::TSystemParametersForm", "N3(s) order")};
const char* const kTypeLabels[3] = {QT_TRANSLATE_NOOP("veltan::TRegulatorsForm", "P    regulator"),
                                    QT_TRANSLATE_NOOP("veltan::TRegulatorsForm", "PI   regulator"),
                                    QT_TRANSLATE_NOOP("veltan::TRegulatorsForm", "PID regulator")};

// An order typed in an edit: 0..kMaxSynthesisOrder, or -1.
int OrderOf(const QLineEdit* edit) {
  bool ok = false;
  // Whitespace is trimmed and only a whole decimal number is accepted: " 3 " gives 3, while "3.0",
  // "-1" or "10" give -1.
  const int order = edit->text().trimmed().toInt(&ok);
  return ok && order >= 0 && order <= kMaxSynthesisOrder ? order : -1;
}

}  // namespace

// --- System Parameters -------------------------------------------------------------------------

TSystemParametersForm::TSystemParametersForm(Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
  setObjectName("TSystemParametersForm");
  resize(640, 420);
  w1_ = new QGroupBox;
  w3_ = new QGroupBox;
  for (int i = 0; i < 4; ++i) {
    PolynomialEntry& entry = entries_[i];
    entry.label = new QLabel;
    entry.order = new QLineEdit(QString::number(kInitialOrder));
    entry.order->setObjectName(QString("Order%1").arg(i));
    entry.order->setMaximumWidth(60);
    entry.label->setBuddy(entry.order);
    entry.grid = new QTableWidget(1, 0);
    entry.grid->setObjectName(QString("Coefficients%1").arg(i));
    entry.grid->verticalHeader()->hide();
    entry.grid->setMaximumHeight(64);
    // The two entries of one group box share a grid layout: the first (M) entry creates it and the
    // second (N) finds it. Rows 0-1 hold the M entry and rows 2-3 the N entry.
    auto* layout = qobject_cast<QGridLayout*>((i < 2 ? w1_ : w3_)->layout());
    if (!layout) layout = new QGridLayout(i < 2 ? w1_ : w3_);
    const int row = (i % 2) * 2;
    layout->addWidget(entry.label, row, 0);
    layout->addWidget(entry.order, row, 1);
    layout->addWidget(entry.grid, row + 1, 0, 1, 2);
    // The initial columns are built here because textEdited fires only on user edits, not on the
    // text set by the constructor.
    ResizeGrid(i);
    connect(entry.order, &QLineEdit::textEdited, this, [this, i] { ResizeGrid(i); });
  }
  next_ = new QPushButton;
  next_->setObjectName("Next");
  next_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(next_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(w1_);
  layout->addWidget(w3_);
  layout->addLayout(buttons);
  // The regulators dialog gets this dialog as its back target and the same parent, so its Back
  // button returns here.
  regulators_ = new TRegulatorsForm(messages_, this, parent);
  connect(next_, &QPushButton::clicked, this, &TSystemParametersForm::NextClick);
  RetranslateUi();
}

void TSystemParametersForm::RetranslateUi() {
  setWindowTitle(tr("System Parameters"));
  w1_->setTitle(tr("W1"));
  w3_->setTitle(tr("W3"));
  for (int i = 0; i < 4; ++i) entries_[i].label->setText(tr(kOrderLabels[i]));
  next_->setText(tr("Next >>"));
}

void TSystemParametersForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TSystemParametersForm::ResizeGrid(int i) {
  const int order = OrderOf(entries_[i].order);
  if (order < 0) return;  // kept until the order is one the synthesis takes
  QTableWidget* grid = entries_[i].grid;
  // Only columns added beyond the old count get "1"; existing columns keep their typed text. Going
  // from order 2 to 4 fills C3 and C4; shrinking to 1 drops C2, and growing back to 2 refills C2
  // with "1".
  const int before = grid->columnCount();
  grid->setColumnCount(order + 1);
  QStringList headers;
  for (int c = 0; c <= order; ++c) {
    headers << QString("C%1").arg(c);
    if (c >= before) grid->setItem(0, c, new QTableWidgetItem("1"));
  }
  grid->setHorizontalHeaderLabels(headers);
}

std::string TSystemParametersForm::ReadPlant(SynthesisPlant& plant) const {
  Polynomial* parts[4] = {&plant.M1, &plant.N1, &plant.M3, &plant.N3};
  for (int i = 0; i < 4; ++i) {
    const int order = OrderOf(entries_[i].order);
    // Even indices are M1 and M3, odd ones N1 and N3. Reading stops at the first polynomial whose
    // order OrderOf refuses, so the first bad field is the one reported.
    if (order < 0) return i % 2 == 0 ? kMOrderTooBig : kNOrderTooBig;
    std::vector<Extended> coefficients;
    for (int c = 0; c <= order; ++c) {
      const QTableWidgetItem* item = entries_[i].grid->item(0, c);
      // A missing cell is parsed as empty text and is reported the same way as any other
      // coefficient that is not a number.
      const auto value = ParseParameterText(item ? NumberText(item->text()).toStdString() : "");
      if (!value)
        return tr("%1: coefficient C%2 is not a number")
            .arg(tr(kOrderLabels[i]).section(' ', 0, 0))
            .arg(c)
            .toStdString();
      coefficients.push_back(*value);
    }
    // Building the polynomial may throw ArithmeticOverflow; its message is returned as the error
    // instead of leaving the method as an exception.
    try {
      *parts[i] = Polynomial::FromCoefficients(coefficients);
    } catch (const ArithmeticOverflow& error) {
      return error.what();
    }
  }
  return {};
}

void TSystemParametersForm::NextClick() {
  SynthesisPlant plant;
  const std::string error = ReadPlant(plant);
  if (!error.empty()) {
    messages_.ShowError(error);
    return;
  }
  // The plant is passed on before the dialog is shown, so Calculate works on the plant that last
  // passed ReadPlant.
  regulators_->SetPlant(plant);
  hide();
  regulators_->show();
  regulators_->raise();
}

// --- Regulators Main Calculating ---------------------------------------------------------------

TRegulatorsForm::TRegulatorsForm(Messages& messages, QWidget* back, QWidget* parent)
    : QDialog(parent), messages_(messages), backTo_(back) {
  setObjectName("TRegulatorsForm");
  resize(560, 360);
  auto* boxes = new QHBoxLayout;
  for (int r = 0; r < 2; ++r) {
    boxes_[r] = new QGroupBox;
    types_[r] = new QButtonGroup(this);
    auto* layout = new QGridLayout(boxes_[r]);
    for (int t = 0; t < 3; ++t) {
      auto* button = new QRadioButton;
      // Button ids 1..3 are the synthesis's type codes for P, PI and PID, so checkedId() can go
      // straight to SynthesizeRegulators.
      types_[r]->addButton(button, t + 1);
      layout->addWidget(button, t, 0);
    }
    // P is checked at start, and the group's exclusive checking then keeps one button of each
    // regulator checked.
    types_[r]->button(1)->setChecked(true);
    for (int f = 0; f < 3; ++f) {
      results_[r][f] = new QLineEdit;
      results_[r][f]->setReadOnly(true);
      results_[r][f]->setObjectName(QString("Result%1%2").arg(r + 1).arg(f));
      layout->addWidget(results_[r][f], f, 1);
    }
    boxes->addWidget(boxes_[r]);
  }
  notes_ = new QPlainTextEdit;
  notes_->setReadOnly(true);
  calculate_ = new QPushButton;
  calculate_->setObjectName("Calculate");
  calculate_->setDefault(true);
  back_ = new QPushButton;
  back_->setObjectName("Back");
  close_ = new QPushButton;
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addStretch(1);
  buttons->addWidget(calculate_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addWidget(notes_, 1);
  layout->addLayout(buttons);
  connect(calculate_, &QPushButton::clicked, this, &TRegulatorsForm::Calculate);
  connect(back_, &QPushButton::clicked, this, [this] {
    hide();
    backTo_->show();
    backTo_->raise();
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  RetranslateUi();
}

void TRegulatorsForm::RetranslateUi() {
  setWindowTitle(tr("Regulators Main Calculating"));
  boxes_[0]->setTitle(tr("Regulator 1"));
  boxes_[1]->setTitle(tr("Regulator 2"));
  for (int r = 0; r < 2; ++r)
    for (int t = 0; t < 3; ++t) types_[r]->button(t + 1)->setText(tr(kTypeLabels[t]));
  calculate_->setText(tr("&Calculate"));
  back_->setText(tr("<< Back"));
  close_->setText(tr("&Close"));
}

void TRegulatorsForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TRegulatorsForm::Calculate() {
  const SynthesisResult result =
      SynthesizeRegulators(plant_, types_[0]->checkedId(), types_[1]->checkedId());
  // Old results and notes are cleared before the error check, so a failed run leaves no earlier
  // values next to its message.
  for (auto& row : results_)
    for (QLineEdit* field : row) field->clear();
  notes_->clear();
  if (!result.error.empty()) {
    messages_.ShowError(result.error);
    return;
  }
  const Regulator* regulators[2] = {&result.rg1, &result.rg2};
  for (int r = 0; r < 2; ++r) {
    const std::vector<std::string> lines = RegulatorLines(*regulators[r]);
    // The loop fills at most three fields and stops early if RegulatorLines returns fewer than
    // three lines.
    for (int f = 0; f < 3 && f < static_cast<int>(lines.size()); ++f)
      results_[r][f]->setText(QString::fromStdString(lines[f]));
  }
  for (const std::string& note : result.notes)
    notes_->appendPlainText(QString::fromStdString(TranslateMessage(note, language_)));
}

}  // namespace veltan
