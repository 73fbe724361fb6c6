/*
 * Shows a curve's points in a read-only table of three columns (row index, X, Y) in a separate
 * top-level window, with an Options menu and a matching context menu for staying on top, moving to
 * a screen corner, choosing the row height and calling the viewer back. PointsModel keeps its own
 * Curve member and answers the QTableView's queries from it; Fill replaces that curve and resets
 * the view to the top. A click on a data row is reported through rowClicked, and Esc on the window
 * or on the grid through viewerRequested. The constructor creates the actions once and both menus
 * share them, so their check states agree.
 */
#include "graphs/forms/TPntGridForm.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace veltan {

// --- model --------------------------------------------------------------------------------------

void PointsModel::SetCurve(const Curve& curve) {
  // The reset brackets the assignment so attached views drop their indexes and re-read the row
  // count; without it a view could keep indexes to rows the new curve no longer has.
  beginResetModel();
  curve_ = curve;
  endResetModel();
}

int PointsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // An empty curve still reports one row, so the table shows a blank line rather than nothing, and
  // data() gives that row no values; 0 points give 1 row, 5 points give 5 rows.
  return curve_.Empty() ? 1 : curve_.Count();
}

// Flat table: only the invisible root has children, and it has three columns.
int PointsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

// 'g' with precision 9 keeps 9 significant digits and switches to exponent form for very large or
// very small magnitudes; 0.1234567891 shows as 0.123456789.
QString PointsModel::Number(double value) { return QString::number(value, 'g', 9); }

QVariant PointsModel::data(const QModelIndex& index, int role) const {
  // Gives an invalid QVariant for the blank row of an empty curve and for any row past the curve's
  // end; the click handler relies on this to ignore the blank row.
  if (!index.isValid() || curve_.Empty() || index.row() >= curve_.Count()) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      // The index column counts from 0, the same position as in x and y.
      return QString::number(index.row());
    case 1:
      return Number(curve_.x[index.row()].ToDouble());
    // Column 2, and any other column, shows Y.
    default:
      return Number(curve_.y[index.row()].ToDouble());
  }
}

QVariant PointsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The vertical header is hidden in the view, so only horizontal display texts are given.
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const char* const kHeaders[3] = {"NN", "X", "Y"};
  return section >= 0 && section < 3 ? QString(kHeaders[section]) : QVariant();
}

// --- window -------------------------------------------------------------------------------------

TPntGridForm::TPntGridForm(QWidget* viewer) : QMainWindow(viewer, Qt::Window) {
  setObjectName("TPntGridForm");
  // Created without a parent; setCentralWidget below makes the window its owner.
  grid_ = new QTableView;
  grid_->setObjectName("PointsGrid");
  grid_->setModel(&model_);
  // Whole-row, single selection and no editing: SelectRow marks one point's row, and the table
  // only displays.
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setAlternatingRowColors(true);
  grid_->verticalHeader()->hide();
  // Rows keep a fixed size, which SetRowHeight sets.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setColumnWidth(0, 52);
  grid_->setColumnWidth(1, 120);
  // With the custom policy the grid emits customContextMenuRequested, handled below with a menu
  // built by FillMenu.
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Esc pressed while the grid has focus reaches eventFilter before the table handles it.
  grid_->installEventFilter(this);
  QFont fixed("DejaVu Sans Mono");
  // The monospace hint picks a fixed-width fallback when the named family is absent, so the digits
  // still line up.
  fixed.setStyleHint(QFont::Monospace);
  grid_->setFont(fixed);
  setCentralWidget(grid_);

  // The actions belong to the window and get their texts only in RetranslateUi.
  onTop_ = new QAction(this);
  onTop_->setCheckable(true);
  // Connected to toggled, so the slot also runs when setChecked changes the state; SetStayOnTop
  // checks the state before calling setChecked again.
  connect(onTop_, &QAction::toggled, this, &TPntGridForm::SetStayOnTop);
  topRight_ = new QAction(this);
  connect(topRight_, &QAction::triggered, this, &TPntGridForm::MoveToTopRight);
  topLeft_ = new QAction(this);
  connect(topLeft_, &QAction::triggered, this, &TPntGridForm::MoveToTopLeft);
  // A QActionGroup is exclusive by default, so exactly one of the two row heights stays checked.
  auto* heights = new QActionGroup(this);
  normalRows_ = new QAction(heights);
  largeRows_ = new QAction(heights);
  for (QAction* a : {normalRows_, largeRows_}) a->setCheckable(true);
  // Agrees with the SetRowHeight(kNormalRowHeight) call at the end of the constructor.
  normalRows_->setChecked(true);
  connect(normalRows_, &QAction::triggered, this, [this] { SetRowHeight(kNormalRowHeight); });
  connect(largeRows_, &QAction::triggered, this, [this] { SetRowHeight(kLargeRowHeight); });
  viewer_ = new QAction(this);
  // Signal-to-signal connection: triggering the action re-emits viewerRequested.
  connect(viewer_, &QAction::triggered, this, &TPntGridForm::viewerRequested);

  // Created with an empty title; RetranslateUi sets it.
  options_ = menuBar()->addMenu(QString());
  FillMenu(options_);
  // Each request builds a new menu from the shared actions and shows it at the click point, mapped
  // from viewport to screen coordinates; the menu is destroyed when exec returns.
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](QPoint where) {
    QMenu menu(this);
    FillMenu(&menu);
    menu.exec(grid_->viewport()->mapToGlobal(where));
  });
  // A click on the blank row of an empty curve finds no data in column 0, so no rowClicked is
  // emitted for it.
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid() && model_.data(model_.index(index.row(), 0), Qt::DisplayRole).isValid())
      emit rowClicked(index.row());
  });
  SetRowHeight(kNormalRowHeight);
  // Run after every action and the menu exist, because RetranslateUi uses all of them.
  RetranslateUi();
  resize(340, 420);
}

void TPntGridForm::RetranslateUi() {
  setWindowTitle(tr("Points"));
  options_->setTitle(tr("&Options"));
  onTop_->setText(tr("Always on &top"));
  topRight_->setText(tr("Top right"));
  topLeft_->setText(tr("Top left"));
  normalRows_->setText(tr("&Normal rows"));
  largeRows_->setText(tr("&Large rows"));
  viewer_->setText(tr("&Graph viewer window"));
}

void TPntGridForm::changeEvent(QEvent* event) {
  // Texts are redone before the event goes on to the base class.
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QMainWindow::changeEvent(event);
}

// Used for both the menu bar and the context menu; adding an action to a menu does not take it out
// of another, so both show the same check states.
void TPntGridForm::FillMenu(QMenu* menu) {
  menu->addAction(onTop_);
  menu->addSeparator();
  menu->addAction(topRight_);
  menu->addAction(topLeft_);
  menu->addSeparator();
  menu->addAction(normalRows_);
  menu->addAction(largeRows_);
  menu->addSeparator();
  menu->addAction(viewer_);
}

void TPntGridForm::Fill(const Curve& curve) {
  model_.SetCurve(curve);
  // New data always starts at the first point.
  grid_->scrollToTop();
}

void TPntGridForm::SelectRow(int row) {
  // Rows outside the model are ignored; for an empty curve rowCount is 1, so row 0 still selects
  // the blank row.
  if (row < 0 || row >= model_.rowCount()) return;
  grid_->selectRow(row);
  grid_->scrollTo(model_.index(row, 0));
}

void TPntGridForm::SetStayOnTop(bool onTop) {
  // Keeps the menu check in step when called from outside; when called through toggled the state
  // already matches, so there is no second toggle.
  if (onTop_->isChecked() != onTop) onTop_->setChecked(onTop);
  // When the flag already has the wanted state, nothing is touched, avoiding a needless hide and
  // show.
  if (StaysOnTop() == onTop) return;
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (shown) show();  // changing the flags hides the window
}

bool TPntGridForm::StaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// Sets both the minimum and the default section size, so a fixed row can take the new height (18
// after 24 as well), then checks the matching action; any height other than kLargeRowHeight checks
// Normal rows.
void TPntGridForm::SetRowHeight(int pixels) {
  grid_->verticalHeader()->setMinimumSectionSize(pixels);
  grid_->verticalHeader()->setDefaultSectionSize(pixels);
  (pixels == kLargeRowHeight ? largeRows_ : normalRows_)->setChecked(true);
}

void TPntGridForm::MoveToTopRight() {
  const QRect area = screen()->availableGeometry();
  // frameGeometry includes the window frame, and QRect::right() is left + width - 1, hence the +1;
  // for an area spanning 0..1919 and a frame 340 wide, x = 1919 - 340 + 1 = 1580, so the frame's
  // right edge meets the area's.
  move(area.right() - frameGeometry().width() + 1, area.top());
}

// availableGeometry leaves out panels such as taskbars, so this is the top-left of the usable
// area.
void TPntGridForm::MoveToTopLeft() { move(screen()->availableGeometry().topLeft()); }

void TPntGridForm::keyPressEvent(QKeyEvent* event) {
  // Esc calls the viewer forward instead of any default handling.
  if (event->key() == Qt::Key_Escape) {
    emit viewerRequested();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool TPntGridForm::eventFilter(QObject* watched, QEvent* event) {
  // Only Esc presses on the grid are taken; returning true keeps the grid from seeing them.
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    emit viewerRequested();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace veltan
