/*
 * A tool window that shows every block parameter in a four-column table: block number, block name,
 * parameter and value. Only the value column can be edited. Refill rebuilds the rows from the
 * workbench's parameter table while filling_ mutes cellChanged. An edited value goes through
 * ValueEdited to the workbench and is followed by a full refill. Keys are filtered both on the
 * table itself, where typing starts an edit, and in the line editors that FilteredValueDelegate
 * creates, so refused keys are reported in the status bar and P/p becomes 3.142 on either path.
 * The menus hide the window, toggle stays-on-top and tall rows, and print.
 */
#include "scheme/forms/TGridForm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <algorithm>

#include "platform/qt/NumberText.h"
#include "scheme/BlockObject.h"
#include "shell/RomanianText.h"
#include "shell/Workbench.h"

namespace veltan {

QWidget* FilteredValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Hooks each value editor into the filter object's eventFilter, which is how TGridForm sees keys
  // typed inside an open cell editor.
  editor->installEventFilter(filter_);
  return editor;
}

// Examples: label "Gain" with stored "K" gives "Gain (K)"; label "k" with stored "K" gives "k"; an
// empty label, or an index outside the block's declarations, gives the stored name.
std::string ParameterCaption(const BlockObject& block, int index, const std::string& storedName) {
  const auto declarations = block.ParameterDeclarations();
  if (index < 0 || index >= static_cast<int>(declarations.size())) return storedName;
  const std::string label = declarations[index].label;
  if (label.empty() || QString::fromStdString(label).compare(QString::fromStdString(storedName),
                                                             Qt::CaseInsensitive) == 0)
    return label.empty() ? storedName : label;
  return label + " (" + storedName + ")";
}

// Empty or non-printable texts are kept, and so are digits and the single characters - + . , e E;
// any other printable key, such as "x", is discarded.
bool DiscardedValueKey(const QString& text) {
  return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() && text != "-" &&
         text != "+" && text != "." && text != "," && text != "e" && text != "E";
}

TGridForm::TGridForm(Workbench& bench, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), bench_(bench), grid_(new QTableWidget(0, 4)) {
  setObjectName("TGridForm");
  setCentralWidget(grid_);
  resize(560, 420);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed lets typing on a selected cell start an edit. Keys on the table itself are
  // therefore filtered as well as keys in the editor.
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->installEventFilter(this);
  // Only the Value column gets the filtering delegate.
  grid_->setItemDelegateForColumn(3, new FilteredValueDelegate(this, grid_));
  back_ = menuBar()->addMenu(QString());
  // Opening the "Back" menu hides the window instead of showing menu items.
  connect(back_, &QMenu::aboutToShow, this, [this] { hide(); });
  options_ = menuBar()->addMenu(QString());
  onTop_ = options_->addAction(QString());
  onTop_->setCheckable(true);
  onTop_->setChecked(true);
  connect(onTop_, &QAction::toggled, this, [this](bool on) {
    // Changing a window flag hides a Qt window, so it is shown again straight after.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    show();
  });
  tallRows_ = options_->addAction(QString());
  tallRows_->setCheckable(true);
  connect(tallRows_, &QAction::toggled, this,
          [this](bool tall) { grid_->verticalHeader()->setDefaultSectionSize(tall ? 34 : 22); });
  print_ = options_->addAction(QString());
  connect(print_, &QAction::triggered, this, &TGridForm::Print);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Refill's setItem calls emit cellChanged, and the filling_ guard keeps them from being taken
  // for edits.
  connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (filling_ || column != 3) return;
    ValueEdited(row, grid_->item(row, column)->text());
  });
  RetranslateUi();
}

void TGridForm::RetranslateUi() {
  setWindowTitle(tr("Parameters"));
  grid_->setHorizontalHeaderLabels({tr("Block No"), tr("Name"), tr("Parameter"), tr("Value")});
  back_->setTitle(tr("&Back to the program"));
  options_->setTitle(tr("&Options"));
  onTop_->setText(tr("Always on &top"));
  tallRows_->setText(tr("Row &height"));
  print_->setText(tr("&Print..."));
}

void TGridForm::SetLanguage(BlockNameLanguage language) {
  language_ = language;
  Refill();
}

void TGridForm::Refill() {
  filling_ = true;
  table_ = bench_.FillParameterTable();
  grid_->setRowCount(static_cast<int>(table_.rows.size()));
  const BlockObject* owner = nullptr;
  int index = 0;
  // A row with a block number starts a new block, and rows without one continue it. For rows "3",
  // "", "", the indexes are 0, 1 and 2 for block 3.
  for (int r = 0; r < static_cast<int>(table_.rows.size()); ++r) {
    const auto& row = table_.rows[r];
    if (!row.number.empty()) {
      owner = bench_.scheme().Block(std::stoi(row.number));
      index = 0;
    } else {
      ++index;
    }
    // The block name appears only on a block's first row, in the chosen naming language.
    const std::string name =
        row.number.empty() || !owner ? std::string() : ShownBlockName(owner->Code, language_);
    // When no block is found for the number, the stored parameter name is shown as it is.
    const std::string parameter =
        owner ? ParameterCaption(*owner, index, row.parameter) : row.parameter;
    const QString cells[] = {QString::fromStdString(row.number), QString::fromStdString(name),
                             QString::fromStdString(parameter), QString::fromStdString(row.value)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // All cells but the value are made read-only.
      if (c != 3) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      grid_->setItem(r, c, item);
    }
  }
  // Columns grow to their texts but never shrink: an edit does not make the table jump.
  std::vector<int> widths;
  // The old widths are taken before resizing, so each column keeps the larger of its old and new
  // width.
  for (int c = 0; c < grid_->columnCount(); ++c) widths.push_back(grid_->columnWidth(c));
  grid_->resizeColumnsToContents();
  // The last column is left out because it stretches to the window.
  for (int c = 0; c < grid_->columnCount() - 1; ++c)
    grid_->setColumnWidth(c, std::max(widths[c], grid_->columnWidth(c)));
  filling_ = false;
}

void TGridForm::ValueEdited(int row, const QString& typed) {
  const QString text = NumberText(typed);
  // When the workbench takes the value, the status message is cleared and valuesChanged is
  // emitted.
  if (bench_.EditTableValue(table_, row, text.toStdString())) {
    statusBar()->clearMessage();
    emit valuesChanged();
  } else if (!ParseParameterText(text.toStdString())) {
    statusBar()->showMessage(
        tr("\"%1\" is not a number: the value stays as it was. Type a number such as 2.5, 2,5 "
           "or -0.04, with a point or a comma before the decimals.")
            .arg(typed),
        10000);
  }
  // The refill always follows an edit, so a refused value snaps back to what the workbench holds.
  Refill();
}

bool TGridForm::eventFilter(QObject* watched, QEvent* event) {
  if (auto* editor = qobject_cast<QLineEdit*>(watched);
      editor && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // P or p in an open editor replaces its whole text with 3.142, whatever was typed before.
    if (text == "P" || text == "p") {
      editor->setText("3.142");
      return true;
    }
    if (DiscardedValueKey(text)) {
      RefuseKey(text);
      return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys on the table outside the Value column are not filtered.
    if (grid_->currentColumn() != 3) return QMainWindow::eventFilter(watched, event);
    if (text == "P" || text == "p") {
      // Setting the item's text emits cellChanged, so this goes through ValueEdited like a typed
      // value.
      if (QTableWidgetItem* item = grid_->currentItem()) item->setText("3.142");
      return true;
    }
    if (DiscardedValueKey(text)) {
      RefuseKey(text);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TGridForm::RefuseKey(const QString& key) {
  statusBar()->showMessage(tr("\"%1\" cannot be part of a number. A number holds digits, a sign, "
                              "a point or a comma before the decimals, and e before an exponent.")
                               .arg(key),
                           10000);
}

void TGridForm::Print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  // Nothing is printed if the print dialog is cancelled.
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter(&printer);
  const double scale = std::min(printer.pageRect(QPrinter::DevicePixel).width() / grid_->width(),
                                printer.pageRect(QPrinter::DevicePixel).height() / grid_->height());
  painter.scale(scale, scale);
  grid_->render(&painter);
}

}  // namespace veltan
