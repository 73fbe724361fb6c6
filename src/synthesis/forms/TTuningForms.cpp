/*
 * Builds the two tuning windows over the session's tuning state. TTuningTableForm shows the last
 * TuningTable as a Ti row over a Kr row, and owns one TTiCountForm that collects new Ti values.
 * Its "Ti values..." button runs the count form modally. That form's OK parses every cell, stores
 * drawEach and calls RunIntegralTimeTuning, and it accepts only when the state's revision moved;
 * the table form then refills and shows itself through ShowNewTable. Whether a table counts as new
 * is decided by revision numbers, not by its content.
 */
#include "synthesis/forms/TTuningForms.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "methods/AnalysisSession.h"
#include "platform/qt/NumberText.h"
#include "scheme/Parameters.h"
#include "methods/SynthesisMethods.h"

namespace veltan {

// --- the table of Kr(Ti) -------------------------------------------------------------------------

namespace {
// The Kr row's two marks for a column without a gain.
const QString kUnlimited = QStringLiteral("\u221E");  // not limited by the index
const QString kNoFit = QStringLiteral("\u00D7");      // the fit failed
}  // namespace

TTuningTableForm::TTuningTableForm(AnalysisSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName("TTuningTableForm");
  resize(640, 200);
  heading_ = new QLabel;
  // Two rows (Ti above Kr) and no columns yet: Refill sets one column per Ti of the session's
  // table.
  table_ = new QTableWidget(2, 0);
  table_->setObjectName("TuningTable");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The row captions are indented as the table has always shown them.
  table_->setVerticalHeaderLabels({"     Ti", "     Kr"});
  graph_ = new QPushButton;
  graph_->setObjectName("ShowGraph");
  values_ = new QPushButton;
  values_->setObjectName("TiValues");
  close_ = new QPushButton;
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(values_);
  buttons->addStretch(1);
  buttons->addWidget(graph_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(table_, 1);
  legend_ = new QLabel;
  legend_->setObjectName("TuningLegend");
  legend_->setWordWrap(true);
  layout->addWidget(legend_);
  layout->addLayout(buttons);
  // Created once with this form as parent and reused for every new table.
  tiCount_ = new TTiCountForm(session_, this);
  // "Show graph" hands the whole session to the tangent choice; Refill enables it only when
  // TangentColumn finds a column in the current table.
  connect(graph_, &QPushButton::clicked, this, [this] { RunIntegralTimeChoice(session_); });
  connect(values_, &QPushButton::clicked, this, [this] {
    // exec blocks until the count dialog closes, and it accepts only when Tune moved the revision,
    // so ShowNewTable then finds a newer table.
    if (tiCount_->exec() == QDialog::Accepted) ShowNewTable();
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  // RetranslateUi ends in Refill, so a new form is already filled from the session's current
  // table.
  RetranslateUi();
}

void TTuningTableForm::RetranslateUi() {
  setWindowTitle(tr("Regulator synthesis"));
  legend_->setText(tr("%1  Kr is not limited by M (any gain keeps the oscillation index)     "
                      "%2  no Kr found for this Ti (the reason is in the results)")
                       .arg(kUnlimited, kNoFit));
  graph_->setText(tr("Show graph"));
  values_->setText(tr("Ti values..."));
  close_->setText(tr("&Close"));
  // The heading and the tooltips are built in Refill, so refilling is what puts them into the new
  // language.
  Refill();
}

void TTuningTableForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TTuningTableForm::Refill() {
  const TuningTable& table = session_.state().tuning.table;
  // Only a PID table names alpha; any other type is captioned as PI with M alone.
  heading_->setText(
      table.type == RegulatorType::PID
          ? tr("PID regulator, M = %1, alpha = %2")
                .arg(QString::fromStdString(TuningNumber(table.M)),
                     QString::fromStdString(TuningNumber(table.alpha)))
          : tr("PI regulator, M = %1").arg(QString::fromStdString(TuningNumber(table.M))));
  // Shrinking drops the surplus columns; the loop below replaces the item of every remaining cell.
  table_->setColumnCount(static_cast<int>(table.ti.size()));
  for (size_t c = 0; c < table.ti.size(); ++c) {
    const int column = static_cast<int>(c);
    table_->setItem(0, column,
                    new QTableWidgetItem(QString::fromStdString(TuningNumber(table.ti[c]))));
    // A gain the index does not limit and a fit that failed are told apart (see the legend).
    const bool limited = c < table.limited.size() && table.limited[c];
    // The flag vectors may be shorter than ti, and an index past their end reads as false.
    const bool failed = c < table.failed.size() && table.failed[c];
    // limited wins over failed: a column with both set shows kr[c]. With neither set, the column
    // shows the unlimited mark.
    auto* cell = new QTableWidgetItem(limited  ? QString::fromStdString(TuningNumber(table.kr[c]))
                                      : failed ? QString(kNoFit)
                                               : QString(kUnlimited));
    // Only columns without a number get a tooltip explaining their mark.
    if (!limited)
      cell->setToolTip(failed ? tr("No Kr was found for this Ti: see the results")
                              : tr("Kr is not limited by M for this Ti"));
    table_->setItem(1, column, cell);
  }
  graph_->setEnabled(TangentColumn(table).has_value());
}

bool TTuningTableForm::ShowNewTable() {
  const int revision = session_.state().tuning.revision;
  // shownRevision_ starts at 0, so a state whose revision is still 0 is never shown by this call.
  if (revision == shownRevision_) return false;
  shownRevision_ = revision;
  Refill();
  // raise brings the window to the front when it was already open behind others.
  show();
  raise();
  return true;
}

// --- the number and values of Ti -----------------------------------------------------------------

TTiCountForm::TTiCountForm(AnalysisSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName("TTiCountForm");
  resize(560, 180);
  countLabel_ = new QLabel;
  // The "4" is only a start value; showEvent replaces it from the state each time the dialog
  // opens.
  count_ = new QLineEdit("4");
  count_->setObjectName("TiCount");
  countLabel_->setBuddy(count_);
  values_ = new QTableWidget(1, 0);
  values_->setObjectName("TiValues");
  values_->verticalHeader()->hide();
  drawEach_ = new QCheckBox;
  ok_ = new QPushButton;
  ok_->setDefault(true);
  cancel_ = new QPushButton;
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* top = new QHBoxLayout;
  top->addWidget(countLabel_);
  top->addWidget(count_);
  top->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(values_, 1);
  layout->addWidget(drawEach_);
  layout->addLayout(buttons);
  // textEdited fires only on typing, not on setText, which is why showEvent calls ResizeGrid
  // itself.
  connect(count_, &QLineEdit::textEdited, this, [this] { ResizeGrid(); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (Tune()) accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  RetranslateUi();
}

void TTiCountForm::RetranslateUi() {
  setWindowTitle(tr("Give the number and values of Ti"));
  countLabel_->setText(tr("Number of Ti"));
  drawEach_->setText(tr("Draw the graphs for every Ti"));
  ok_->setText(tr("OK"));
  cancel_->setText(tr("&Cancel"));
}

void TTiCountForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TTiCountForm::showEvent(QShowEvent* event) {
  const TuningState& state = session_.state().tuning;
  count_->setText(QString::number(state.tiValues.size()));
  // Dropping every column first makes ResizeGrid see zero columns, so it creates fresh items that
  // the stored values then overwrite. With no stored values the count text is "0", and ResizeGrid
  // leaves the grid empty.
  values_->setColumnCount(0);
  ResizeGrid();
  for (size_t c = 0; c < state.tiValues.size(); ++c)
    values_->item(0, static_cast<int>(c))
        ->setText(QString::fromStdString(TuningNumber(state.tiValues[c])));
  drawEach_->setChecked(state.drawEach);
  QDialog::showEvent(event);
}

void TTiCountForm::ResizeGrid() {
  bool ok = false;
  const int count = count_->text().trimmed().toInt(&ok);
  // Text that is not a whole number from 1 to kMaxIntegralTimes leaves the grid as it was, so a
  // field cleared while typing keeps the values.
  if (!ok || count < 1 || count > kMaxIntegralTimes) return;
  const int before = values_->columnCount();
  values_->setColumnCount(count);
  QStringList headers;
  for (int c = 0; c < count; ++c) {
    headers << QString("Ti%1").arg(c + 1);
    // Only the added columns get a default, their 1-based position. Growing from 2 to 4 keeps the
    // first two cells and fills 3 and 4.
    if (c >= before) values_->setItem(0, c, new QTableWidgetItem(QString::number(c + 1)));
  }
  values_->setHorizontalHeaderLabels(headers);
}

bool TTiCountForm::Tune() {
  std::vector<Extended> values;
  for (int c = 0; c < values_->columnCount(); ++c) {
    const QTableWidgetItem* item = values_->item(0, c);
    // The first cell that does not parse stops the tuning with an error naming its 1-based column,
    // before anything in the state is written.
    const auto value = ParseParameterText(item ? NumberText(item->text()).toStdString() : "");
    if (!value) {
      session_.host().ShowError(tr("Ti%1 is not a number").arg(c + 1).toStdString());
      return false;
    }
    values.push_back(*value);
  }
  TuningState& state = session_.state().tuning;
  state.drawEach = drawEach_->isChecked();
  const int revision = state.revision;
  // The tuning reuses the regulator type of the last table.
  RunIntegralTimeTuning(session_, state.table.type, values);
  // Success means the revision moved; an unchanged one keeps the dialog open. drawEach stays
  // stored either way.
  return state.revision != revision;
}

}  // namespace veltan
