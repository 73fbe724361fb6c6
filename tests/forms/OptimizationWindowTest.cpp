// The Optimization window and the main window's optimization and nonlinear commands, driven like
// a person would: the window opens on the criterion block, follows the criterion rule, searches,
// stops on Esc, asks to keep better values (Undo brings the old ones back).
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "optimization/forms/TOptimizationForm.h"
#include "scheme/CellCodes.h"
#include "scheme/forms/TGMenu21Form.h"
#include "shell/forms/TFormMain.h"
#include "synthesis/forms/TSynthesisForms.h"
#include "synthesis/forms/TTuningForms.h"

using namespace veltan;

namespace {

// Message boxes are recorded and answered Yes where they ask; parameter dialogs get the queued
// texts (or are accepted as shown).
class ModalAnswerer : public QObject {
 public:
  // Polls every 20 ms because a modal dialog runs its own event loop and blocks the test's call
  // until it closes; only a timer firing inside that loop can reach and answer it.
  ModalAnswerer() {
    connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
    timer_.start(20);
  }
  // Texts of every message box met, in the order shown; tests search them with filter, contains or
  // join.
  QStringList messages;
  // One list of field texts per parameter dialog, used front first; once the queue is empty, each
  // further dialog is accepted with the values it already shows.
  QList<QStringList> answers;
  // Read only for message boxes that have a Yes button: true clicks Yes, false clicks No.
  bool keep = true;  // the answer to a question

 private:
  // Acts on whichever widget is modal at that tick: message boxes and TGMenu21Form dialogs are
  // answered, any other modal kind is left open.
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      if (box->button(QMessageBox::Yes)) {
        box->button(keep ? QMessageBox::Yes : QMessageBox::No)->click();
        return;
      }
      // A box without a Yes button is an announcement, so it is recorded and closed with Ok
      // whatever buttons it has.
      box->done(QMessageBox::Ok);
      return;
    }
    if (auto* dialog = qobject_cast<TGMenu21Form*>(modal)) {
      if (!answers.isEmpty()) {
        const QStringList texts = answers.takeFirst();
        // Field i of the dialog gets entry i of the list, so the list order must match the
        // dialog's edit order.
        for (int i = 0; i < texts.size(); ++i) dialog->Edit(i)->setText(texts[i]);
      }
      dialog->accept();
    }
  }
  QTimer timer_;
};

// Stops the whole run with qFatal at the first cell that does not place, so a mis-drawn loop fails
// here and not later as an odd search result.
void Put(Scheme& scheme, int column, int row, std::uint8_t code) {
  if (scheme.PlaceElement(column, row, code) != PlaceResult::Placed)
    qFatal("code %d not placed at (%d, %d)", int{code}, column, row);
}
// Fills rows first through last inclusive with code 6; e.g. Vertical(scheme, 6, 3, 5) places three
// cells, at rows 3, 4 and 5.
void Vertical(Scheme& scheme, int column, int first, int last) {
  for (int r = first; r <= last; ++r) Put(scheme, column, r, 6);
}

// A unit step into a junction whose error feeds the gain k of K/(s(s + 1)) (block 3: an
// integrator, then an aperiodic link), the optimization block (4) and the probe (5); unity
// negative feedback.
void DrawErrorLoop(Scheme& scheme) {
  // The first parameter of each block is set to 1 here and below; these are the start values the
  // escape and Undo tests expect back.
  Put(scheme, 1, 1, 33);
  scheme.BlockAt(1, 1)->Parameters()[0].value = 1;
  Put(scheme, 4, 2, kArrowRight);
  Put(scheme, 5, 2, 18);
  Put(scheme, 6, 2, 13);
  Put(scheme, 7, 2, kArrowRight);
  Put(scheme, 8, 1, 27);
  scheme.BlockAt(8, 1)->Parameters()[0].value = 1;
  Put(scheme, 11, 2, kArrowRight);
  Put(scheme, 12, 1, 22);
  scheme.BlockAt(12, 1)->Parameters()[0].value = 1;
  scheme.BlockAt(12, 1)->Parameters()[1].value = 1;
  // The junction's output also runs down column 6 to taps at rows 6 and 10, each feeding a block
  // placed to its right.
  Vertical(scheme, 6, 3, 5);
  Put(scheme, 6, 6, 14);
  Put(scheme, 7, 6, kArrowRight);
  Put(scheme, 8, 5, 47);
  Vertical(scheme, 6, 7, 9);
  Put(scheme, 6, 10, 8);
  Put(scheme, 7, 10, kArrowRight);
  Put(scheme, 8, 9, 60);
  // Output column: the return path goes down column 15 from row 2 to row 13, left along row 13,
  // then up column 5 to the upward arrow entering the junction at row 3.
  const int out = 15;
  Put(scheme, out, 2, 10);
  Vertical(scheme, out, 3, 12);
  Put(scheme, out, 13, 7);
  // With out = 15 this lays nine horizontal cells, columns 6 to 14, between the corner at column
  // 15 and the corner at column 5.
  for (int c = 6; c <= out - 1; ++c) Put(scheme, c, 13, 5);
  Put(scheme, 5, 13, 8);
  Vertical(scheme, 5, 4, 12);
  Put(scheme, 5, 3, kArrowUp);
}

}  // namespace

// A new main window in the temporary folder is built before each test and torn down after it, so
// no scheme, mode or criterion carries over from one test to the next.
class OptimizationWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  std::unique_ptr<TFormMain> window_;
  std::unique_ptr<ModalAnswerer> answerer_;

  OptimizationSession& Session() { return window_->bench().optimization(); }
  // The parameter OpenLoop marks for the search; the escape and Undo tests compare it with its
  // start value of 1.
  ParameterRecord& Gain() { return window_->bench().scheme().Block(3)->Parameters()[0]; }
  TOptimizationForm& Form() { return window_->optimizationForm(); }

  // Draws the loop with the gain marked and enters Run.
  void OpenLoop() {
    // The gain is marked and the scheme announced before Run is entered; the mode is checked
    // because WithWindow opens block 4 in Run.
    DrawErrorLoop(window_->bench().scheme());
    Gain().mark = 1;
    window_->SchemeOpened();
    window_->actions().Run2->trigger();
    QCOMPARE(window_->bench().ModeWord, Regime::Run);
  }

  // Opens the optimization block (Enter on it in Run) and runs `steps` while the window is up.
  void WithWindow(const std::function<void()>& steps) {
    // The callback is queued before OpenBlock, which only returns once the form is closed; it
    // therefore runs inside the form's own loop, and the ran check proves the steps really ran.
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
      QVERIFY(Form().isVisible());
      steps();
      ran = true;
      // Cancel closes the form when the steps left it open, so OpenBlock can return.
      if (Form().isVisible()) Form().CancelButton()->click();
    });
    window_->bench().OpenBlock(4);
    QVERIFY(ran);
    QVERIFY(!Form().isVisible());
  }

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    window_ = std::make_unique<TFormMain>(folder_.path());
    window_->resize(1280, 800);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // The answerer starts only after the window is exposed, so it never meets a half-built window.
    answerer_ = std::make_unique<ModalAnswerer>();
  }

  // Saved is set first so closing meets no unsaved-scheme question; the answerer is reset last so
  // it keeps polling while the window closes.
  void cleanup() {
    window_->editor().Saved = true;
    window_->close();
    window_.reset();
    answerer_.reset();
  }

  void theWindowOpensOnTheBlockAndFollowsTheCriterionRule() {
    OpenLoop();
    WithWindow([&] {
      QCOMPARE(Form().windowTitle(), QString("Optimization"));
      QTabWidget* pages = Form().Pages();
      QCOMPARE(pages->tabText(0), QString("Criteria"));
      QCOMPARE(Form().Criteria()->checkedId(), 0);
      // Integral(e^2): the method group is disabled and emptied, the user page hidden.
      QVERIFY(!Form().MethodBox()->isEnabled());
      QCOMPARE(Form().Methods()->checkedId(), -1);
      QVERIFY(!pages->isTabVisible(1));

      // Choosing an analytic criterion enables the methods with method 0 checked; method 3 chosen
      // next is the one remembered at the end of this test.
      Form().Criteria()->button(kMaximum)->click();
      QVERIFY(Form().MethodBox()->isEnabled());
      QCOMPARE(Form().Methods()->checkedId(), 0);
      Form().Methods()->button(3)->click();
      QVERIFY(!pages->isTabVisible(1));

      // The user criterion reveals page 1, whose grid lists the formula's variables; the default
      // formula a^2 gives one row, a.
      Form().Criteria()->button(kUserCriterion)->click();
      QVERIFY(pages->isTabVisible(1));
      QCOMPARE(pages->tabText(1), QString("User Criterion"));
      QTableWidget* grid = Form().Grid();
      QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Var"));
      QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Parameter"));
      QCOMPARE(grid->rowCount(), 1);
      QCOMPARE(grid->item(0, 0)->text(), QString("a"));
      QCOMPARE(Form().Formula()->text(), QString("a^2"));
      QCOMPARE(Form().Status()->text(), QString("No Error"));
      pages->setCurrentIndex(1);
      Form().Formula()->selectAll();
      // keyClicks types one character at a time, so the status is checked after a formula with the
      // unknown b and a trailing plus.
      QTest::keyClicks(Form().Formula(), "b+");
      QVERIFY(Form().Status()->text() != "No Error");
      Form().Formula()->selectAll();
      // The same formula the search tests give through the session.
      QTest::keyClicks(Form().Formula(), "e^2+0.1*(a*e)^2");
      QCOMPARE(Form().Status()->text(), QString("No Error"));

      // Back to an analytic criterion: the remembered method (Huk-Jivs) comes back after.
      Form().Criteria()->button(kIntegralE2)->click();
      QCOMPARE(pages->currentIndex(), 0);
      QVERIFY(!pages->isTabVisible(1));
      QCOMPARE(Form().Methods()->checkedId(), -1);
      Form().Criteria()->button(kT1max)->click();
      QCOMPARE(Form().Methods()->checkedId(), 3);
    });
    // Read after the window closed: the session keeps the opened block and the last criterion
    // chosen.
    QCOMPARE(Session().CriterionBlock(), 4);
    QCOMPARE(Session().settings().criterion, int(kT1max));
  }

  void escapeStopsTheSearchAndTheWindowStaysOpen() {
    OpenLoop();
    Session().ChooseCriterion(kUserCriterion);
    Session().ChooseMethod(3);
    Session().EditFormula("e^2+0.1*(a*e)^2");
    // The first parameter dialog gets "0"; the second gets "0.01" and "20", and the check below
    // expects fewer than 20 evaluations once Esc stops the search.
    answerer_->answers << QStringList{"0"} << QStringList{"0.01", "20"};
    // The keep question is answered No, so the gain must stay at its start value.
    answerer_->keep = false;
    QTimer escape;
    int presses = 0;
    // Fires every millisecond, but presses allows one Esc, sent to the form only while a search is
    // running.
    connect(&escape, &QTimer::timeout, this, [&] {
      if (Session().Searching() && Session().LastOutcome().evaluations >= 0 && presses == 0) {
        ++presses;
        QTest::keyClick(&Form(), Qt::Key_Escape);
      }
    });
    escape.start(1);
    WithWindow([&] {
      Form().OptimizeButton()->click();
      QVERIFY(Form().isVisible());
    });
    // Exactly one Esc: the search was running when it arrived and stopped on it.
    QCOMPARE(presses, 1);
    QCOMPARE(Session().LastOutcome().end, SearchEnd::Stopped);
    QVERIFY(Session().LastOutcome().evaluations < 20);
    QCOMPARE(Gain().value.ToDouble(), 1.0);  // not kept: the start value
  }

  void betterValuesAreKeptAndUndoBringsTheOldOnesBack() {
    OpenLoop();
    Session().ChooseCriterion(kUserCriterion);
    Session().ChooseMethod(3);
    Session().EditFormula("e^2+0.1*(a*e)^2");
    answerer_->answers << QStringList{"0"} << QStringList{"0.01", "20"};
    // keep keeps its default true, so the better value is written into the scheme.
    WithWindow([&] { Form().OptimizeButton()->click(); });
    const OptimizationOutcome& outcome = Session().LastOutcome();
    QVERIFY(outcome.accepted);
    // Accepted within 0.05 of 1.5585, the optimum found for the user formula.
    QVERIFY(std::fabs(Gain().value.ToDouble() - 1.5585) < 0.05);
    // The keep question is asked exactly once per search.
    QVERIFY(answerer_->messages.filter("Keep them?").size() == 1);
    QVERIFY(window_->StatusText().contains("evaluations") ||
            Form().Progress()->text().contains("evaluations"));
    // Undo restores the start value of 1 that the search replaced.
    window_->actions().Undo1->trigger();
    QCOMPARE(window_->bench().scheme().Block(3)->Parameters()[0].value.ToDouble(), 1.0);
  }

  void theMenusRunTheNonlinearCommandsAndSetTheCriterion() {
    OpenLoop();
    // Each command must speak at least once, and never with a "not available" text.
    for (QAction* a : {window_->actions().GarmonicLinearization1, window_->actions().Popov1}) {
      answerer_->messages.clear();
      a->trigger();
      QVERIFY(!answerer_->messages.isEmpty());
      QVERIFY(!answerer_->messages.join(' ').contains("not available"));
    }
    // The loop has no nonlinear block: each command says so in its own words, in the interface
    // language.
    window_->actions().Popov1->trigger();
    QVERIFY(answerer_->messages.join(' ').contains("Where is the nonlinear block ?"));
    // A study over a parameter renames the harmonic list after it.
    window_->methodForm().RelabelList(MethodList::Harmonic, {"W( K4 )", " A( K4 )"});
    QCOMPARE(window_->methodForm().List(MethodList::Harmonic)->item(0)->text(), QString("W( K4 )"));
    QCOMPARE(window_->methodForm().List(MethodList::Harmonic)->item(1)->text(),
             QString(" A( K4 )"));

    // The codes skip 43, so the i-th action pairs with the i-th criterion; e.g. Criteria[3] is
    // named "Criterion44" and sets kT1max.
    const int codes[] = {40, 41, 42, 44, 45};
    const OptimizationCriterion criteria[] = {kIntegralE2, kIntegralE2Derivative, kMaximum, kT1max,
                                              kIntegralX2};
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(window_->actions().Criteria[i]->objectName(), QString("Criterion%1").arg(codes[i]));
      window_->actions().Criteria[i]->trigger();
      QCOMPARE(Session().settings().criterion, int(criteria[i]));
    }
    QCOMPARE(window_->actions().Criteria[1]->text(), QString("Int(e^2+tau^2*(de/dt)^2)"));
  }

  void theSynthesisWindowsTakeThePlantAndShowTheRegulators() {
    // Opens the synthesis window chosen by index 2, with no scheme drawn.
    emit window_->methodForm().synthesisWindowChosen(2);  // "Regulators"
    TSystemParametersForm& plant = window_->systemParametersForm();
    QVERIFY(plant.isVisible());
    QCOMPARE(plant.windowTitle(), QString("System Parameters"));
    // Every default order of 2 gives order + 1 = 3 coefficient columns, the last headed C2.
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(plant.Entry(i).order->text(), QString("2"));
      QCOMPARE(plant.Entry(i).grid->columnCount(), 3);
      QCOMPARE(plant.Entry(i).grid->horizontalHeaderItem(2)->text(), QString("C2"));
    }
    QCOMPARE(plant.Entry(1).label->text(), QString("N1(s) order"));
    // An order the synthesis does not take is refused with its message; the window stays.
    plant.Entry(1).order->setText("10");
    plant.NextButton()->click();
    QCOMPARE(answerer_->messages.value(0), QString(kNOrderTooBig));
    QVERIFY(plant.isVisible());
    plant.Entry(1).order->clear();
    QTest::keyClicks(plant.Entry(1).order, "1");
    // The grid follows the typed order at once: order 1 gives 2 columns.
    QCOMPARE(plant.Entry(1).grid->columnCount(), 2);
    // Column 1 of row 0 is the s coefficient, making N1 = 1 + 0.5 s.
    plant.Entry(1).grid->item(0, 1)->setText("0.5");
    plant.NextButton()->click();
    TRegulatorsForm& regulators = plant.Regulators();
    QVERIFY(!plant.isVisible());
    QVERIFY(regulators.isVisible());
    QCOMPARE(regulators.windowTitle(), QString("Regulators Main Calculating"));
    QCOMPARE(regulators.Types(0)->button(3)->text(), QString("PID regulator"));
    regulators.CalculateButton()->click();
    // P on both: k = A/(3.3 B) = q p / 3.3 whatever the plant; the outer regulator with p = 12,
    // q = 1, the inner one last tuned with p = 30, q = 0.7.
    QCOMPARE(regulators.Result(0, 0)->text(), QString("k=3.63636"));
    QCOMPARE(regulators.Result(1, 0)->text(), QString("k=6.36364"));
    // The ti and td columns are checked only by their prefixes.
    for (int r = 0; r < 2; ++r) {
      QVERIFY(regulators.Result(r, 1)->text().startsWith("ti="));
      QVERIFY(regulators.Result(r, 2)->text().startsWith("td="));
    }
    // PI on the inner regulator, tuned first on N1 = 1 + 0.5 s: ti = 1.2 c = 0.6.
    regulators.Types(1)->button(2)->click();
    regulators.CalculateButton()->click();
    QVERIFY(regulators.Result(1, 0)->text().startsWith("k="));
    regulators.BackButton()->click();
    QVERIFY(plant.isVisible());
    QVERIFY(!regulators.isVisible());
    plant.close();
  }

  void theTuningTableShowsEachNewTable() {
    TTuningTableForm& form = window_->tuningTableForm();
    // Before any table exists, ShowNewTable declines to show one.
    QVERIFY(!form.ShowNewTable());  // no table made yet
    TuningState& tuning = window_->bench().analysis().state().tuning;
    tuning.table.ti = {1, 2, 3, 4};
    tuning.table.kr = {0.5, 1.5, 0, 0};
    tuning.table.limited = {true, true, false, false};
    tuning.table.failed = {false, false, false, true};
    // Raising revision is what makes the next ShowNewTable show the table; the call at the end
    // sees no new revision and returns false.
    ++tuning.revision;
    QVERIFY(form.ShowNewTable());
    QVERIFY(form.isVisible());
    QCOMPARE(form.windowTitle(), QString("Regulator synthesis"));
    QTableWidget* table = form.Table();
    QCOMPARE(table->verticalHeaderItem(0)->text(), QString("     Ti"));
    QCOMPARE(table->verticalHeaderItem(1)->text(), QString("     Kr"));
    QCOMPARE(table->columnCount(), 4);
    // Row 1 holds kr, so column 1 shows kr[1] = 1.5.
    QCOMPARE(table->item(1, 1)->text(), QString("1.5"));
    // A gain the index does not limit and a failed fit have marks of their own, and the legend
    // says which is which.
    const QString unlimited = table->item(1, 2)->text(), noFit = table->item(1, 3)->text();
    // Column 2 is not limited and column 3 failed; both show marks in place of the stored 0.
    QVERIFY(unlimited != noFit);
    QVERIFY(unlimited != "0" && noFit != "0");
    const QString legend = form.findChild<QLabel*>("TuningLegend")->text();
    QVERIFY(legend.contains(unlimited + "  Kr is not limited by M"));
    QVERIFY(legend.contains(noFit + "  no Kr found"));
    QVERIFY(form.GraphButton()->isEnabled());
    QVERIFY(!form.ShowNewTable());

    // The count window starts from the table's four Ti columns; typing 6 resizes its value grid to
    // six.
    TTiCountForm& count = form.TiCount();
    count.show();
    QCOMPARE(count.Count()->text(), QString("4"));
    QCOMPARE(count.Values()->columnCount(), 4);
    QCOMPARE(count.DrawEach()->text(), QString("Draw the graphs for every Ti"));
    count.Count()->clear();
    QTest::keyClicks(count.Count(), "6");
    QCOMPARE(count.Values()->columnCount(), 6);
    count.close();
    form.close();
  }

  void theRussianInterfaceTranslatesTheWindow() {
    window_->SwitchLanguage(Language::Russian);
    // QTRY_COMPARE retries until the title changes, as the switch can reach the form through
    // events.
    QTRY_COMPARE(Form().windowTitle(), QString("Оптимизация"));
    QCOMPARE(Form().OptimizeButton()->text(), QString("&Оптимизировать"));
    QVERIFY(window_->actions().GarmonicLinearization1->text().contains("Гармоническая"));
    QCOMPARE(window_->tuningTableForm().windowTitle(), QString("Синтез регулятора"));
    QCOMPARE(window_->tuningTableForm().TiCount().windowTitle(),
             QString("Задайте кол-во и значения  Тi "));
  }

  // The formula's status, an engine text, follows the interface language.
  void theFormulaStatusSpeaksTheInterfaceLanguage() {
    // Set before the window is opened, so the status must follow each language switch made
    // afterwards.
    Session().EditFormula("e^2");
    window_->SwitchLanguage(Language::English);
    QCOMPARE(Form().Status()->text(), QString("No Error"));
    window_->SwitchLanguage(Language::Romanian);
    QCOMPARE(Form().Status()->text(), QString::fromUtf8("Nicio eroare"));
    window_->SwitchLanguage(Language::Russian);
    QCOMPARE(Form().Status()->text(), QString("No Error"));
  }
};

// QTEST_MAIN builds the application and runs each private slot in order, with init before and
// cleanup after each one.
QTEST_MAIN(OptimizationWindowTest)
#include "OptimizationWindowTest.moc"
