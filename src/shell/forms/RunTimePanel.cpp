/*
 * Builds the run-time panel: a block list, a three-row parameter table and a "Change" tab with
 * three vertical scroll bars. Choosing a list item loads up to three parameter rows of that block
 * from the Workbench and keeps each row's exact value as the base of its scroll bar. Moving a bar
 * rewrites the row's text and applies it, and so does typing in the value column. Applied values
 * go to `Workbench::SetBlockParameter`; accepted ones emit `parameterChanged`, and refused ones go
 * to the status line. `filling_` is set while code writes cells, so that `cellChanged` does not
 * apply them a second time.
 */
#include "shell/forms/RunTimePanel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/qt/NumberText.h"
#include "scheme/BlockObject.h"
#include "scheme/Parameters.h"
#include "scheme/forms/TGridForm.h"
#include "serial/forms/RS232Page.h"
#include "shell/Workbench.h"

namespace veltan {

RunTimePanel::RunTimePanel(Workbench& bench, QWidget* parent) : QWidget(parent), bench_(bench) {
  setObjectName("Panel4");
  ListBox1 = new QListWidget;
  ListBox1->setObjectName("ListBox1");
  ListEditor = new QTableWidget(3, 2);
  ListEditor->setObjectName("ListEditor");
  ListEditor->setHorizontalHeaderLabels({tr("Param."), tr("Val.")});
  ListEditor->verticalHeader()->hide();
  ListEditor->horizontalHeader()->setStretchLastSection(true);
  ListEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The table is as tall as the header, exactly three rows and the frame on both sides, so all
  // rows show with the vertical scroll bar off.
  ListEditor->setFixedHeight(ListEditor->horizontalHeader()->sizeHint().height() +
                             3 * ListEditor->verticalHeader()->defaultSectionSize() +
                             2 * ListEditor->frameWidth());
  // Key presses on the table go to `eventFilter`, which also handles any QLineEdit it watches.
  ListEditor->installEventFilter(this);
  ListEditor->setItemDelegateForColumn(1, new FilteredValueDelegate(this, ListEditor));
  auto* bars = new QGridLayout;
  // Each bar takes two grid columns: scale marks at 2j, the bar at 2j+1 and the caption spanning
  // both below. For example, bar 1 sits in grid column 3.
  for (int j = 0; j < 3; ++j) {
    ScrollBars[j] = new QScrollBar(Qt::Vertical);
    // Position 0 keeps the full base value and 100 gives zero (see `ScrollBarMoved`).
    ScrollBars[j]->setRange(0, 100);
    // Stays disabled until `ChooseBlock` finds a parameter for this row.
    ScrollBars[j]->setEnabled(false);
    ScrollBars[j]->setMinimumHeight(120);
    Captions[j] = new QLabel(tr("Empty"));
    Captions[j]->setAlignment(Qt::AlignCenter);
    auto* marks = new QVBoxLayout;
    for (const char* mark : {"100", "50", "0"}) {
      marks->addWidget(new QLabel(mark));
      // A stretch between the labels puts "100" at the top, "50" in the middle and "0" at the
      // bottom, with nothing after "0".
      if (QString(mark) != "0") marks->addStretch();
    }
    bars->addLayout(marks, 0, 2 * j);
    bars->addWidget(ScrollBars[j], 0, 2 * j + 1);
    bars->addWidget(Captions[j], 1, 2 * j, 1, 2);
    // `j` is captured by value, so each bar reports its own index.
    connect(ScrollBars[j], &QScrollBar::valueChanged, this,
            [this, j](int position) { ScrollBarMoved(j, position); });
  }
  auto* changePage = new QWidget;
  changePage->setObjectName("ChangePage");
  changePage->setLayout(bars);
  Pages = new QTabWidget;
  Pages->setObjectName("PageControl1");
  Pages->addTab(changePage, tr("Change"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox1, 1);
  layout->addWidget(ListEditor);
  layout->addWidget(Pages);
  connect(ListBox1, &QListWidget::currentRowChanged, this, &RunTimePanel::ChooseBlock);
  connect(ListEditor, &QTableWidget::cellChanged, this, [this](int row, int column) {
    // Column 0 holds names and takes no edits. The `filling_` check drops the writes made by
    // `ChooseBlock` and `ScrollBarMoved`.
    if (!filling_ && column == 1) ApplyRow(row, ListEditor->item(row, 1)->text());
  });
  setFixedWidth(250);
}

// Remembers the current item's text, refills the list with signals blocked and reselects that text
// if it is still listed. `ChooseBlock` does not run either way, so the table and bars keep what
// they showed; when the text is gone, no row is current.
void RunTimePanel::Refill(const QStringList& blocks) {
  const QString current = ListBox1->currentItem() ? ListBox1->currentItem()->text() : QString();
  QSignalBlocker blocker(ListBox1);
  ListBox1->clear();
  ListBox1->addItems(blocks);
  const auto found = ListBox1->findItems(current, Qt::MatchExactly);
  if (!found.isEmpty()) ListBox1->setCurrentItem(found.first());
}

void RunTimePanel::ChooseBlock(int index) {
  QListWidgetItem* item = ListBox1->item(index);
  if (!item) return;
  // The item begins with the block number followed by a point.
  block_ = item->text().section('.', 0, 0).toInt();
  const auto rows = bench_.ParameterRowsOf(block_);
  filling_ = true;
  // All three rows are rewritten each time. Rows beyond the block's parameter count become blank,
  // captioned "Empty", with base 0 and a disabled bar.
  for (int j = 0; j < 3; ++j) {
    const bool present = j < static_cast<int>(rows.size());
    const BlockObject* block = bench_.scheme().Block(block_);
    const QString name =
        present && block ? QString::fromStdString(ParameterCaption(*block, j, rows[j].parameter))
                         : QString();
    const QString value = present ? QString::fromStdString(rows[j].value) : QString();
    ListEditor->setItem(j, 0, new QTableWidgetItem(name));
    // The name cell is only enabled: it can be neither selected nor edited.
    ListEditor->item(j, 0)->setFlags(Qt::ItemIsEnabled);
    ListEditor->setItem(j, 1, new QTableWidgetItem(value));
    Captions[j]->setText(present ? name : tr("Empty"));
    // The base is the value at the moment of choosing. Later bar moves scale this base, not the
    // last applied value.
    bases_[j] = present ? static_cast<double>(rows[j].exactValue) : 0;
    // Returning the bar to 0 with signals blocked keeps the mere choice of a block from applying
    // anything.
    QSignalBlocker blocker(ScrollBars[j]);
    ScrollBars[j]->setValue(0);
    ScrollBars[j]->setEnabled(present);
  }
  filling_ = false;
}

void RunTimePanel::ScrollBarMoved(int j, int position) {
  if (block_ == 0 || !ScrollBars[j]->isEnabled()) return;
  // For example, base 2.5 at position 40 gives 2.5 · 60 · 0.01 = 1.5; position 0 gives the base
  // itself.
  const double value = bases_[j] * (100 - position) * 0.01;
  const QString text = QString::number(value, 'g', 12);
  // The cell write is hidden from the `cellChanged` handler, so `ApplyRow` runs exactly once,
  // below.
  filling_ = true;
  ListEditor->item(j, 1)->setText(text);
  filling_ = false;
  ApplyRow(j, text);
}

void RunTimePanel::ApplyRow(int j, const QString& text) {
  // Rows past the block's parameter count are ignored; for a block with two parameters, row 2 does
  // nothing.
  if (block_ == 0 || j >= static_cast<int>(bench_.ParameterRowsOf(block_).size())) return;
  // Text that does not parse leaves the parameter unchanged and emits nothing, though the cell
  // keeps showing it.
  const auto value = ParseParameterText(NumberText(text).toStdString());
  if (!value) return;
  try {
    // Parameters are numbered from 1, so row 0 is parameter 1.
    bench_.SetBlockParameter(block_, j + 1, *value);
  } catch (const ParameterError& refused) {
    // On the status line: a scroll bar passes many values, a box for each would stop it.
    bench_.host().ShowStatus(refused.what());
    return;
  }
  emit parameterChanged();
}

void RunTimePanel::AddSerialPage(SerialLink& link, Messages& messages) {
  Pages->addTab(new RS232Page(link, messages), "RS232");
}

void RunTimePanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ListEditor->setHorizontalHeaderLabels({tr("Param."), tr("Val.")});
    Pages->setTabText(0, tr("Change"));
    // Only disabled bars show the "Empty" caption. Enabled ones carry parameter names, which are
    // left as they are.
    for (int j = 0; j < 3; ++j)
      if (!ScrollBars[j]->isEnabled()) Captions[j]->setText(tr("Empty"));
  }
  QWidget::changeEvent(event);
}

// "P" or "p" writes "3.142" into the open line editor, or into the current row's value cell; in
// the table, `cellChanged` then applies it. Keys that `DiscardedValueKey` accepts are swallowed as
// well. Everything else passes on.
bool RunTimePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      (watched == ListEditor || qobject_cast<QLineEdit*>(watched))) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text == "P" || text == "p") {
      if (auto* editor = qobject_cast<QLineEdit*>(watched))
        editor->setText("3.142");
      else if (QTableWidgetItem* item = ListEditor->item(ListEditor->currentRow(), 1))
        item->setText("3.142");
      return true;
    }
    if (DiscardedValueKey(text)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace veltan
