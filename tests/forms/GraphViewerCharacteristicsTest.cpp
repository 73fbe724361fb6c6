// The graph viewer's step-characteristics command driven from its menu: the band is asked, the
// characteristics are listed in a message box and their points are marked on the picture.
#include <QInputDialog>
#include <QTemporaryDir>
#include <cmath>

#include "forms/ViewerTestSupport.h"

using namespace veltan;
using namespace veltan::testing;

namespace {

// A unit step (curve 1) and the response of 1 / (s^2 + 0.6 s + 1) to it (curve 2).
GraphRequest StepAndResponse() {
  GraphRequest request;
  request.plotKind = 1;
  GraphCurve input{"Number:1", {}, {}}, output{"Number:2", {}, {}};
  // The denominator s^2 + 0.6 s + 1 has natural frequency 1 and damping 0.3, so the damped
  // frequency is sqrt(1 - 0.09) ≈ 0.954.
  const double zeta = 0.3, damped = std::sqrt(1 - zeta * zeta);
  // Samples t from 0 to 20 in steps of 0.01, which gives 2001 points per curve.
  for (int i = 0; i <= 2000; ++i) {
    const double t = i * 0.01;
    input.x.push_back(t);
    input.y.push_back(1);
    output.x.push_back(t);
    // This is the standard underdamped step response. Its peak overshoot is exp(-π · 0.3 / 0.954)
    // ≈ 0.372, the 37 % the message is checked for.
    output.y.push_back(1 - std::exp(-zeta * t) *
                               (std::cos(damped * t) + zeta / damped * std::sin(damped * t)));
  }
  request.curves = {input, output};
  return request;
}

}  // namespace

class GraphViewerCharacteristicsTest : public QObject {
  Q_OBJECT

 private slots:
  void listsAndMarksTheCurrentCurve() {
    QTemporaryDir folder;
    TFormGraphPg viewer;
    viewer.SetPointsFolder(folder.path());
    ModalAnswerer answerer;
    QImage before, after;
    answerer.answers << [](QWidget* modal) {
      auto* dialog = qobject_cast<QInputDialog*>(modal);
      QVERIFY2(dialog, modal->metaObject()->className());
      // Answers the band question with 5, which the message then reports as "Settling time (5 %)".
      dialog->setDoubleValue(5);
      dialog->accept();
    };
    RunViewing(viewer, StepAndResponse(),
               {[&] {
                  // Right makes the response in slot 2 the current curve, so the characteristics
                  // are computed for it and its error is taken against curve 1.
                  QTest::keyClick(viewer.PictureWidget(), Qt::Key_Right);
                  QCOMPARE(viewer.model().CurrentSlot(), 2);
                  // Lets the viewer repaint before each grab, so the two images differ only by
                  // what the command drew.
                  QApplication::processEvents();
                  before = viewer.PictureWidget()->grab().toImage();
                  viewer.MenuAction("Characteristics1")->trigger();
                  QApplication::processEvents();
                  after = viewer.PictureWidget()->grab().toImage();
                }});
    QCOMPARE(answerer.messages.size(), 1);
    const QString text = answerer.messages.front();
    QVERIFY2(text.contains("Settling time (5 %)"), qPrintable(text));
    QVERIFY2(text.contains("Overshoot: 37."), qPrintable(text));
    QVERIFY2(text.contains("Steady-state error against curve 1:"), qPrintable(text));
    QCOMPARE(viewer.model().Marks().size(), size_t(4));
    // The marks must show in the picture, not only in the model.
    QVERIFY(before != after);
  }
};

QTEST_MAIN(GraphViewerCharacteristicsTest)
#include "GraphViewerCharacteristicsTest.moc"
