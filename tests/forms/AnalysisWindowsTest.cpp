// The analysis windows driven like a person would: Enter on the probe, the Methods window's
// lists, the roots window, the D Composition map and its read-out.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "analysis/forms/TDCompositionForm.h"
#include "analysis/forms/TMethodForm.h"
#include "analysis/forms/TRootsForm.h"
#include "forms/ViewerTestSupport.h"
#include "graphs/forms/TFormGraphPg.h"
#include "scheme/forms/TGMenu21Form.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"

using namespace veltan;
using veltan::testing::Screenshot;

namespace {

// Answers modal windows as they open: parameter dialogs get the queued texts, message boxes are
// recorded and closed, graph viewings are ended with Esc.
class Answerer : public QObject {
 public:
  Answerer() {
    connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
    timer_.start(20);
  }
  QList<QStringList> answers;
  QStringList messages;
  int viewings = 0;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      box->done(QMessageBox::Yes);
    } else if (auto* viewer = qobject_cast<TFormGraphPg*>(modal)) {
      if (viewer->IsViewing()) {
        ++viewings;
        QTest::keyClick(viewer, Qt::Key_Escape);
      }
    } else if (auto* dialog = qobject_cast<TGMenu21Form*>(modal)) {
      if (!answers.isEmpty()) {
        const QStringList texts = answers.takeFirst();
        for (int i = 0; i < texts.size(); ++i) dialog->Edit(i)->setText(texts[i]);
      }
      dialog->accept();
    }
  }
  QTimer timer_;
};

}  // namespace

class AnalysisWindowsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

 private slots:
  // Enter on the probe in the Run regime opens the Methods window with the character list and
  // W(s); choosing "A(w)" asks the range and shows the graph.
  void enterOnTheProbeOpensTheMethodsWindow() {
    TFormMain window(folder_.path());
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Answerer answerer;
    QVERIFY(window.OpenScheme(VELTAN_DATA_DIR "/examples/closed-loop.shm"));
    window.actions().Run2->trigger();
    QCOMPARE(window.bench().ModeWord, Regime::Run);
    Scheme& scheme = window.bench().scheme();
    const BlockObject* probe = scheme.Block(4);
    scheme.Cursor = {probe->Column, probe->Row};
    answerer.answers << QStringList{"1"};
    QTest::keyClick(&window.schemeView(), Qt::Key_Return);
    TMethodForm& methods = window.methodForm();
    QVERIFY(methods.isVisible());
    QCOMPARE(methods.ListShown(), MethodList::Character);
    QCOMPARE(methods.DenominatorMemo()->toPlainText(), QString("b 0 =   3.00000\nb 1 =   0.50000"));

    answerer.answers << QStringList{"0", "5", "0.05", "0"};
    QListWidget* list = methods.List(MethodList::Character);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(answerer.viewings, 1);
    QVERIFY2(answerer.messages.isEmpty(), qPrintable(answerer.messages.join("; ")));
    window.bench().EditCommand();
    methods.close();
    window.close();
  }

  void rootsWindowSolvesATypedPolynomial() {
    TFormMain window(folder_.path());
    TRootsForm& roots = window.methodForm().RootsForm();
    roots.show();
    QVERIFY(!roots.SolveButton()->isEnabled());
    roots.OrderEdit()->setText("2");
    QTest::mouseClick(roots.OkButton(), Qt::LeftButton);
    QCOMPARE(roots.Coefficients()->columnCount(), 3);
    const char* texts[] = {"2", "-3", "1"};  // s^2 - 3s + 2
    for (int i = 0; i < 3; ++i) roots.Coefficients()->item(0, i)->setText(texts[i]);
    QTest::mouseClick(roots.SolveButton(), Qt::LeftButton);
    QCOMPARE(roots.Roots()->item(0, 0)->text(), QString(" 2.0E+00"));
    QCOMPARE(roots.Roots()->item(0, 1)->text(), QString(" 1.0E+00"));
    QVERIFY(roots.OkButton()->isEnabled());
    // s^12 - 1: the iteration's roots fail their check; the eigenvalues take their place and a
    // message says so.
    Answerer answerer;
    roots.OrderEdit()->setText("12");
    QTest::mouseClick(roots.OkButton(), Qt::LeftButton);
    for (int i = 0; i <= 12; ++i)
      roots.Coefficients()->item(0, i)->setText(i == 0 ? "-1" : i == 12 ? "1" : "0");
    QTest::mouseClick(roots.SolveButton(), Qt::LeftButton);
    QTRY_COMPARE(answerer.messages.size(), 1);
    QCOMPARE(roots.Roots()->item(0, 0)->text(), QString(" 1.0E+00"));
    QCOMPARE(roots.Roots()->item(0, 11)->text(), QString("-1.0E+00"));
    roots.close();
    window.close();
  }

  // Dragging over the map reads the parameter values under the cursor.
  void decompositionMapReadsOutUnderTheCursor() {
    DecompositionMap map("K", "T", DecompositionRanges{0, 10, 1, 3, 10, 4});
    for (int j = 0; j < map.Rows(); ++j)
      for (int i = 0; i < map.Columns(); ++i) map.SetCell(i, j, i < 6 ? 0 : (j < 2 ? 2 : -1));
    TDCompositionForm form;
    form.SetMap(&map);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Screenshot(&form, "d-composition");
    const QPoint inside(MapGeometry::kLeft + 250, MapGeometry::kTop + 200);
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, inside);
    QCOMPARE(form.Readout(), QString::fromStdString(DecompositionReadout(map, 250, 200)));
    QTest::mouseMove(&form, inside + QPoint(50, 0));
    QCOMPARE(form.Readout(), QString::fromStdString(DecompositionReadout(map, 300, 200)));
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, inside + QPoint(50, 0));
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
  }
};

QTEST_MAIN(AnalysisWindowsTest)
#include "AnalysisWindowsTest.moc"
