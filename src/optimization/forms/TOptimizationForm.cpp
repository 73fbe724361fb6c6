/*
 * Lays out two tab pages, one with the criterion and method radio groups and the Limitation edit
 * and one with the user formula, a read-only grid of variables and the formula status, and
 * forwards every user action to the session. After each action Sync redraws the whole form from
 * the session's state, with syncing_ set so that the tab signals it fires are not fed back.
 * OptimizeClick runs the search to its end before returning, with the Optimize button and the
 * pages disabled. During a search, Esc and Cancel only ask the session to stop.
 */
#include "optimization/forms/TOptimizationForm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "optimization/OptimizationSession.h"
#include "platform/qt/NumberText.h"
#include "scheme/Parameters.h"
#include "shell/MessageCatalog.h"

namespace veltan {

namespace {

// The captions of the radio groups, in the session's order (kCriterionCaptions,
// kMethodCaptions), spelled out so that the translation tools see them.
const char* const kCriterionTexts[kWindowCriteria] = {
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Integral(e^2)"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Int(e^2+tau^2*(de/dt)^2)"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Maximum"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "T1max(c)"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Integral(x^2)"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "User Criterion")};
// Entry i is the caption of the button with id i, and that id is what ChooseMethod receives, so
// this order must match the session's method numbering.
const char* const kMethodTexts[kWindowMethods] = {
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Poisk &2"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Poisk &4"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "&Nelder-Mid"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "&Huk-Jivs"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "&Gradient"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Coordinate &Down")};

// The Limitation edit's number into the settings; a text that is no number or does not fit the
// stored format keeps the value it had.
void TakeLimitation(const QString& text, OptimizationSettings& settings) {
  // An empty result means the text is no number, and the settings are left untouched.
  const auto value = ParseParameterText(NumberText(text).toStdString());
  if (!value) return;
  try {
    // The conversion throws ArithmeticOverflow for a value the stored format cannot hold; the
    // catch leaves the previous Limitation in place.
    settings.Limitation = Real48(*value);
  } catch (const ArithmeticOverflow&) {
  }
}

}  // namespace

// Widgets made without a parent are adopted by the layouts they are added to; the two button
// groups are not widgets, so they take the dialog as parent.
TOptimizationForm::TOptimizationForm(OptimizationSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName("TOptimizationForm");
  resize(480, 360);
  pages_ = new QTabWidget;
  pages_->setObjectName("Pages");

  criteriaPage_ = new QWidget;
  criterionBox_ = new QGroupBox;
  criteria_ = new QButtonGroup(this);
  auto* criterionLayout = new QVBoxLayout(criterionBox_);
  for (int i = 0; i < kWindowCriteria; ++i) {
    auto* button = new QRadioButton;
    // The id is the loop index, so the button for criterion i is found again in Sync with
    // button(i).
    criteria_->addButton(button, i);
    criterionLayout->addWidget(button);
  }
  methodBox_ = new QGroupBox;
  methods_ = new QButtonGroup(this);
  auto* methodLayout = new QVBoxLayout(methodBox_);
  for (int i = 0; i < kWindowMethods; ++i) {
    auto* button = new QRadioButton;
    methods_->addButton(button, i);
    methodLayout->addWidget(button);
  }
  limitationLabel_ = new QLabel;
  limitation_ = new QLineEdit;
  limitation_->setObjectName("Limitation");
  // The buddy lets the "&Limitation" accelerator move the focus into the edit.
  limitationLabel_->setBuddy(limitation_);
  startHint_ = new QLabel;
  startHint_->setWordWrap(true);
  auto* criteriaLayout = new QGridLayout(criteriaPage_);
  criteriaLayout->addWidget(criterionBox_, 0, 0);
  criteriaLayout->addWidget(methodBox_, 0, 1);
  auto* limitationRow = new QHBoxLayout;
  limitationRow->addWidget(limitationLabel_);
  limitationRow->addWidget(limitation_, 1);
  criteriaLayout->addLayout(limitationRow, 1, 0, 1, 2);
  criteriaLayout->addWidget(startHint_, 2, 0, 1, 2);
  criteriaLayout->setRowStretch(3, 1);

  userPage_ = new QWidget;
  formulaLabel_ = new QLabel;
  formula_ = new QLineEdit;
  formula_->setObjectName("Formula");
  formulaLabel_->setBuddy(formula_);
  // Rows are filled only by Sync; with no edit triggers the grid only shows the session's
  // variables.
  grid_ = new QTableWidget(0, 2);
  grid_->setObjectName("VariableGrid");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  noMarks_ = new QLabel;
  noMarks_->setObjectName("NoMarks");
  noMarks_->setWordWrap(true);
  statusLabel_ = new QLabel;
  status_ = new QLineEdit;
  status_->setObjectName("FormulaStatus");
  status_->setReadOnly(true);
  auto* userLayout = new QVBoxLayout(userPage_);
  userLayout->addWidget(formulaLabel_);
  userLayout->addWidget(formula_);
  userLayout->addWidget(grid_, 1);
  userLayout->addWidget(noMarks_);
  userLayout->addWidget(statusLabel_);
  userLayout->addWidget(status_);

  pages_->addTab(criteriaPage_, QString());
  pages_->addTab(userPage_, QString());
  progress_ = new QLabel;
  progress_->setObjectName("Progress");
  progress_->setWordWrap(true);
  progress_->setMinimumWidth(0);
  // The Ignored horizontal policy keeps a long progress text from widening the dialog; word wrap
  // breaks it instead.
  progress_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  optimizeButton_ = new QPushButton;
  optimizeButton_->setObjectName("Optimize");
  // Enter in the dialog starts the search.
  optimizeButton_->setDefault(true);
  cancelButton_ = new QPushButton;
  cancelButton_->setObjectName("Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(progress_, 1);
  buttons->addWidget(optimizeButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  // Sync follows each choice because the session may change more than the choice itself, such as
  // whether methods are enabled or the user page is shown.
  connect(criteria_, &QButtonGroup::idClicked, this, [this](int id) {
    session_.ChooseCriterion(id);
    Sync();
  });
  connect(methods_, &QButtonGroup::idClicked, this, [this](int id) {
    session_.ChooseMethod(id);
    Sync();
  });
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    // Sync's setTabVisible and setCurrentIndex emit currentChanged; without this guard a page the
    // session did not choose could be fed back into it.
    if (syncing_) return;
    session_.ShowPage(index == 1 ? OptimizationSession::kUserPage
                                 : OptimizationSession::kCriteriaPage);
    Sync();
  });
  // textEdited fires only for the user's typing, not for setText in Sync, so refreshing the
  // formula does not loop back into EditFormula.
  connect(formula_, &QLineEdit::textEdited, this, [this](const QString& text) {
    session_.EditFormula(text.toStdString());
    ShowFormulaStatus();
  });
  // Rewriting the edit from the stored value shows the kept value when the text was refused, and
  // the stored format of an accepted one.
  connect(limitation_, &QLineEdit::editingFinished, this, [this] {
    TakeLimitation(limitation_->text(), session_.settings());
    limitation_->setText(
        QString::fromStdString(FormatParameter(Extended(session_.settings().Limitation))));
  });
  connect(optimizeButton_, &QPushButton::clicked, this, &TOptimizationForm::OptimizeClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TOptimizationForm::reject);
  RetranslateUi();
}

void TOptimizationForm::RetranslateUi() {
  setWindowTitle(tr("Optimization"));
  pages_->setTabText(0, tr("Criteria"));
  pages_->setTabText(1, tr("User Criterion"));
  // The Latin "C" keeps the accelerator on "r" as the caption has it.
  criterionBox_->setTitle(tr("C&riteria"));
  methodBox_->setTitle(tr("&Method"));
  // tr translates at run time the strings that QT_TRANSLATE_NOOP only marked for the translation
  // tools.
  for (int i = 0; i < kWindowCriteria; ++i) criteria_->button(i)->setText(tr(kCriterionTexts[i]));
  for (int i = 0; i < kWindowMethods; ++i) methods_->button(i)->setText(tr(kMethodTexts[i]));
  limitationLabel_->setText(tr("&Limitation"));
  startHint_->setText(
      tr("A marked parameter must start above 0: the search moves it by a third of its value."));
  formulaLabel_->setText(tr("&Formula"));
  grid_->setHorizontalHeaderLabels({tr("Var"), tr("Parameter")});
  noMarks_->setText(
      tr("No parameter is marked: mark the parameters to optimise in their blocks' dialogs."));
  statusLabel_->setText(tr("Status"));
  optimizeButton_->setText(tr("&Optimize"));
  cancelButton_->setText(tr("&Cancel"));
}

void TOptimizationForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TOptimizationForm::showEvent(QShowEvent* event) {
  // A message from an earlier search is dropped each time the window is shown.
  progress_->clear();
  Sync();
  QDialog::showEvent(event);
}

void TOptimizationForm::Sync() {
  syncing_ = true;
  const OptimizationSettings& settings = session_.settings();
  criteria_->button(settings.criterion)->setChecked(true);
  methodBox_->setEnabled(session_.MethodsEnabled());
  // An emptied group shows no choice; the session keeps the last one.
  methods_->setExclusive(false);
  // When ShownMethod matches no id, every button ends up unchecked.
  for (int i = 0; i < kWindowMethods; ++i)
    methods_->button(i)->setChecked(i == session_.ShownMethod());
  methods_->setExclusive(true);
  // Text the user is typing is not overwritten.
  if (!limitation_->hasFocus())
    limitation_->setText(QString::fromStdString(FormatParameter(Extended(settings.Limitation))));
  pages_->setTabVisible(1, session_.UserPageVisible());
  pages_->setCurrentIndex(session_.page() == OptimizationSession::kUserPage ? 1 : 0);
  const auto& rows = session_.Grid();
  // setItem takes ownership of each new item and deletes the one it replaces.
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    grid_->setItem(static_cast<int>(r), 0,
                   new QTableWidgetItem(QString::fromStdString(rows[r].first)));
    grid_->setItem(static_cast<int>(r), 1,
                   new QTableWidgetItem(QString::fromStdString(rows[r].second)));
  }
  noMarks_->setVisible(rows.empty());
  // Setting the text only when it differs keeps the cursor where the user left it.
  if (formula_->text().toStdString() != settings.formula)
    formula_->setText(QString::fromStdString(settings.formula));
  ShowFormulaStatus();
  // Cancel stays enabled during a search so that it can ask for a stop.
  const bool searching = session_.Searching();
  optimizeButton_->setEnabled(!searching);
  pages_->setEnabled(!searching);
  syncing_ = false;
}

void TOptimizationForm::SetLanguage(Language language) {
  language_ = language;
  // The formula status is the only text shown in language_, so only it is redrawn.
  ShowFormulaStatus();
}

void TOptimizationForm::ShowFormulaStatus() {
  status_->setText(QString::fromStdString(TranslateMessage(session_.FormulaStatus(), language_)));
}

void TOptimizationForm::ShowProgress(const QString& text) { progress_->setText(text); }

void TOptimizationForm::OptimizeClick() {
  // Guards against a second start from a click processed while the search pumps events.
  if (session_.Searching()) return;
  TakeLimitation(limitation_->text(), session_.settings());
  progress_->setText(tr("Searching... Esc stops the search."));
  optimizeButton_->setEnabled(false);
  pages_->setEnabled(false);
  // Either call returns only when the search has ended; the Sync below then enables the controls
  // again.
  if (optimize)
    optimize();
  else
    session_.Optimize();
  // The start message is cleared only when nothing replaced it, so progress or stop text shown
  // during the search stays visible.
  if (progress_->text() == tr("Searching... Esc stops the search.")) progress_->clear();
  Sync();
}

void TOptimizationForm::keyPressEvent(QKeyEvent* event) {
  // The Esc is consumed here so that QDialog does not reject the window in the middle of a search;
  // at other times it falls through and closes the window.
  if (event->key() == Qt::Key_Escape && session_.Searching()) {
    session_.RequestStop();
    progress_->setText(tr("Stopping after the evaluation in progress..."));
    return;
  }
  QDialog::keyPressEvent(event);
}

void TOptimizationForm::reject() {
  // A search in progress is stopped first; the window closes once it has ended.
  if (session_.Searching()) {
    session_.RequestStop();
    return;
  }
  QDialog::reject();
}

}  // namespace veltan
