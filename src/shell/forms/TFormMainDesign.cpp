// The main window's side of optimization and nonlinear analysis: the Optimization window on the
// criterion block, the criterion pop-up, harmonic linearization and Popov's criterion, and the
// regulator synthesis windows.
#include <QActionGroup>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <span>

#include "methods/NonlinearMethods.h"
#include "optimization/forms/TOptimizationForm.h"
#include "scheme/forms/TGridForm.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"
#include "synthesis/forms/TSynthesisForms.h"
#include "synthesis/forms/TTuningForms.h"

namespace veltan {

namespace {

// The criterion pop-up's codes, in menu order, and their captions.
constexpr int kCriterionCodes[5] = {40, 41, 42, 44, 45};
// Index i here and in kCriterionCodes describe the same menu item. The captions use the
// optimization form's translation context, so the pop-up and that window show the same words.
const char* const kCriterionItems[5] = {
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Integral(e^2)"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Int(e^2+tau^2*(de/dt)^2)"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Maximum"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "T1max(c)"),
    QT_TRANSLATE_NOOP("veltan::TOptimizationForm", "Integral(x^2)")};

// The number is shown with eight significant digits, so 0.123456789 shows as 0.12345679.
QString Number(Extended value) { return QString::number(static_cast<double>(value), 'g', 8); }

}  // namespace

// This links the optimization session to the window. The session asks for its window through
// showWindow, reports each better criterion to the status line and the form, and asks through
// acceptValues whether to keep the values. The constructor calls this after methodForm_ exists,
// because its signals and lists are connected here.
void TFormMain::CreateDesignWindows() {
  optimizationForm_ = new TOptimizationForm(bench_.optimization(), this);
  OptimizationSession& session = bench_.optimization();
  session.showWindow = [this] { ShowOptimization(); };
  session.onImprovement = [this](int evaluations, Extended value, std::span<const Extended>) {
    const QString text =
        tr("Optimization: %1 evaluations, best criterion %2").arg(evaluations).arg(Number(value));
    ShowStatusText(text);
    optimizationForm_->ShowProgress(text);
  };
  session.acceptValues = [this](const OptimizationOutcome& outcome) {
    return AcceptOptimized(outcome);
  };
  // After a search the scheme may hold new values. The view is therefore reattached to the scheme,
  // and the lists and drawing are refreshed.
  optimizationForm_->optimize = [this] {
    bench_.optimization().Optimize();
    AttachScheme();
    RefillLists();
    RedrawAll();
    Edited();
  };

  systemParametersForm_ = new TSystemParametersForm(host_, this);
  connect(methodForm_, &TMethodForm::synthesisWindowChosen, this, [this](int which) {
    // Only choice 2 of the Methods window opens System Parameters; every other choice is ignored
    // here.
    if (which != 2) return;  // "Regulators"
    systemParametersForm_->show();
    systemParametersForm_->raise();
  });
  // A PI or PID item of the regulator list makes a new Kr(Ti) table: these connections follow
  // the Methods window's own, so the tuning has run when they are called.
  tuningTableForm_ = new TTuningTableForm(bench_.analysis(), this);
  // If the Methods window has no regulator list, nothing is connected and the Kr(Ti) table is
  // never shown this way.
  if (QListWidget* list = methodForm_->List(MethodList::RegulatorType)) {
    connect(list, &QListWidget::itemClicked, this, [this] { tuningTableForm_->ShowNewTable(); });
    connect(list, &QListWidget::itemActivated, this, [this] { tuningTableForm_->ShowNewTable(); });
  }
}

void TFormMain::CreateDesignMenus(QMenu* run) {
  // The title stays empty until RetranslateDesign sets it.
  QMenu* criterion = run->addMenu(QString());
  criterion->setObjectName("Criterion1");
  menus_.Criterion1 = criterion;
  criterionGroup_ = new QActionGroup(this);
  for (int i = 0; i < 5; ++i) {
    // No handler is passed, because each item is connected below with its own code captured.
    QAction* a = Add(actions_.Criteria[i], QString("Criterion%1").arg(kCriterionCodes[i]),
                     criterion, {}, nullptr);
    a->setCheckable(true);
    criterionGroup_->addAction(a);
    const int code = kCriterionCodes[i];
    connect(a, &QAction::triggered, this, [this, code] { CriterionClick(code); });
  }
  // The pop-up shows the criterion the Optimization window last chose, too.
  connect(criterion, &QMenu::aboutToShow, this, [this] {
    // An item is checked when its code maps to the criterion in the session's settings.
    const int chosen = bench_.optimization().settings().criterion;
    for (int i = 0; i < 5; ++i)
      actions_.Criteria[i]->setChecked(CriterionForCode(kCriterionCodes[i]) == chosen);
  });
  run->addSeparator();
  Add(actions_.GarmonicLinearization1, "GarmonicLinearization1", run, {}, nullptr);
  connect(actions_.GarmonicLinearization1, &QAction::triggered, this,
          [this] { NonlinearClick(false); });
  Add(actions_.Popov1, "Popov1", run, {}, nullptr);
  connect(actions_.Popov1, &QAction::triggered, this, [this] { NonlinearClick(true); });
}

void TFormMain::RetranslateDesign() {
  menus_.Criterion1->setTitle(tr("Optimization C&riterion"));
  for (int i = 0; i < 5; ++i)
    actions_.Criteria[i]->setText(
        QCoreApplication::translate("veltan::TOptimizationForm", kCriterionItems[i]));
}

// A code with no criterion returns without changing anything.
void TFormMain::CriterionClick(int code) {
  const auto criterion = CriterionForCode(code);
  if (!criterion) return;
  bench_.optimization().ChooseCriterion(*criterion);
  // This is the code's position in menu order; for example, code 44 gives item 3.
  const int item =
      static_cast<int>(std::find(std::begin(kCriterionCodes), std::end(kCriterionCodes), code) -
                       std::begin(kCriterionCodes));
  actions_.Criteria[item]->setChecked(true);
  ShowStatusText(tr("Optimization criterion: %1").arg(actions_.Criteria[item]->text()), 4000);
}

void TFormMain::NonlinearClick(bool popov) {
  // Nothing happens during a run. Outside Run mode, entering Run is tried first, and the analysis
  // is skipped if the mode did not change.
  if (running_) return;
  if (bench_.ModeWord != Regime::Run) Run2Click();
  if (bench_.ModeWord != Regime::Run) return;
  popov ? RunPopov(bench_.analysis()) : RunHarmonicLinearization(bench_.analysis());
  RefillLists();
  RedrawAll();
}

void TFormMain::ShowOptimization() {
  // exec blocks until the window is closed, and only then are the lists, drawing and title brought
  // up to date.
  optimizationForm_->exec();
  RefillLists();
  RedrawAll();
  Edited();
  schemeView_->setFocus();
}

bool TFormMain::AcceptOptimized(const OptimizationOutcome& outcome) {
  QStringList lines;
  // Lines are written only up to the shorter of names and best, and start is read at the same
  // index. For example, one line might read "K1: 2 -> 3.5".
  for (size_t i = 0; i < outcome.names.size() && i < outcome.best.size(); ++i)
    lines << QString("%1: %2 -> %3")
                 .arg(QString::fromStdString(outcome.names[i]), Number(outcome.start[i]),
                      Number(outcome.best[i]));
  // When the Optimization window is visible, the question is parented to it so that it shows above
  // that window.
  QWidget* owner = optimizationForm_->isVisible() ? static_cast<QWidget*>(optimizationForm_)
                                                  : static_cast<QWidget*>(this);
  const auto answer = QMessageBox::question(
      owner, tr("Optimization"),
      tr("The search found better values (criterion %1):\n%2\n\nKeep them? Undo brings the old "
         "values back.")
          .arg(Number(outcome.bestValue), lines.join('\n')),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  if (answer != QMessageBox::Yes) return false;
  // The parameters stand at their start values here: the snapshot keeps them for Undo.
  undo_.Save(bench_);
  editor_.Saved = false;
  return true;
}

}  // namespace veltan
