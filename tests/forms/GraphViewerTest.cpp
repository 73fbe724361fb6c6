// The graph viewer driven like a person would: keys, clicks, drags and the File menu, with the
// dialogs answered as they open.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>

#include "forms/ViewerTestSupport.h"
#include "graphs/forms/GraphViewerParts.h"
#include "graphs/forms/TPntGridForm.h"
#include "platform/qt/QtCanvas.h"
#include "shell/forms/TFormMain.h"
#include "support/CanvasCalls.h"

using namespace veltan;
using namespace veltan::testing;

namespace {

// Three curves over t = 0 .. 10 in steps of 0.01: a sine, a damped cosine and a rising
// exponential; their X ranges are all the same.
GraphRequest ThreeCurves() {
  // Each curve has 1001 points (i from 0 to 1000). The points-table row count and the cursor's
  // index steps below rely on that count.
  GraphRequest request;
  request.plotKind = 1;
  for (int c = 0; c < 3; ++c) {
    GraphCurve curve;
    curve.caption = "Number:" + std::to_string(c + 1);
    for (int i = 0; i <= 1000; ++i) {
      const double t = i * 0.01;
      curve.x.push_back(t);
      curve.y.push_back(c == 0   ? std::sin(t)
                        : c == 1 ? 0.5 * std::cos(2 * t) * std::exp(-0.2 * t)
                                 : 1 - std::exp(-t));
    }
    request.curves.push_back(curve);
  }
  return request;
}

// Only the points are compared, not the caption.
bool SameCurve(const Curve& a, const Curve& b) { return a.x == b.x && a.y == b.y; }

// A pixel of the slot's colour somewhere in the picture.
bool ShowsColour(const QImage& image, int slot) {
  // Scans every pixel and compares RGB only, with alpha masked off, stopping at the first match.
  const QRgb colour = QtCanvas::ToQColor(SlotColor(slot)).rgb();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

}  // namespace

class GraphViewerTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  // init builds a fresh viewer and answerer for every test function. The temporary folder is the
  // only thing shared between test functions.
  std::unique_ptr<TFormGraphPg> viewer_;
  std::unique_ptr<ModalAnswerer> answerer_;

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(viewer_->PictureWidget(), key, modifiers);
  }
  void Click(const char* name) {
    auto* button = viewer_->findChild<QPushButton*>(name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  Curve& Slot(int slot) { return viewer_->engine().Slot(slot); }
  // The operand combo boxes list slots from index 0, so slot a sits at index a - 1.
  void Solve(int a, const QString& op, int b) {
    viewer_->FirstOperand()->setCurrentIndex(a - 1);
    viewer_->Operator()->setCurrentText(op);
    viewer_->SecondOperand()->setCurrentIndex(b - 1);
    Click("SolveButton");
  }
  // Drags a zoom rectangle between two overlay points.
  void ZoomOnto(QPoint from, QPoint to) {
    // The zoom button toggles, so it is clicked only while unchecked; clicking a checked one would
    // switch zoom mode off.
    if (!viewer_->findChild<QPushButton*>("ZoomButton")->isChecked()) Click("ZoomButton");
    // In zoom mode the overlay must take mouse events, otherwise the drag would pass through it to
    // the picture.
    QVERIFY(!viewer_->Overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
    Drag(viewer_->Overlay(), from, to);
  }

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    viewer_ = std::make_unique<TFormGraphPg>();
    viewer_->SetPointsFolder(folder_.path());
    answerer_ = std::make_unique<ModalAnswerer>();
  }

  void cleanup() {
    viewer_.reset();
    answerer_.reset();
  }

  void slotsPointsTableAndPointCursor() {
    const GraphRequest request = ThreeCurves();
    QImage beforeCursor;
    int crossX = 0;
    constexpr int kRow = 100;  // a row of the plot away from the readouts and the horizontal hair
    // Each lambda is one step of the viewing; the count of 9 checked at the end shows that every
    // step ran.
    const ViewingResult result = RunViewing(
        *viewer_, request,
        {
            [&] {
              for (int slot = 1; slot <= 3; ++slot) {
                QCOMPARE(viewer_->Button(slot)->text(), QString("Number:%1").arg(slot));
                QVERIFY2(ShowsColour(viewer_->Picture(), slot), "every curve in its slot's colour");
              }
              QCOMPARE(viewer_->Button(4)->text(), QString("Empty"));
              // The ticks carry their values: no scale caption to multiply by.
              QVERIFY(!viewer_->ScaleXLabel()->isVisible());
              QVERIFY(!viewer_->ScaleYLabel()->isVisible());
              QVERIFY(viewer_->Button(1)->isChecked());
              Screenshot(viewer_.get(), "graph-viewer-three-curves");
              Key(Qt::Key_Right);
            },
            [&] {
              QCOMPARE(viewer_->CurrentSlot(), 2);
              QVERIFY(viewer_->Button(2)->isChecked());
              Key(Qt::Key_Left);
            },
            [&] { Key(Qt::Key_Left); },
            [&] {
              // Left from slot 1 goes to slot 5, the last of the five slots.
              QCOMPARE(viewer_->CurrentSlot(), 5);  // wraps from 1 to 5
              QVERIFY(viewer_->Button(5)->isChecked());
              Key(Qt::Key_Right);
            },
            [&] {
              QCOMPARE(viewer_->CurrentSlot(), 1);
              Click("PointsButton");
              const TPntGridForm& table = viewer_->PointsTable();
              QVERIFY(table.isVisible());
              QCOMPARE(table.Model().rowCount(), 1001);
              auto cell = [&](int row, int column) {
                return table.Model()
                    .data(table.Model().index(row, column), Qt::DisplayRole)
                    .toString();
              };
              QCOMPARE(cell(0, 0), QString("0"));
              // Column 1 holds X (row 250 gives 250 × 0.01 = 2.5), and column 2 holds Y printed
              // with 9 significant digits.
              QCOMPARE(cell(250, 1), QString("2.5"));
              QCOMPARE(cell(1, 2), QString::number(Slot(1).y[1].ToDouble(), 'g', 9));
              Screenshot(viewer_->findChild<TPntGridForm*>(), "points-table");
              beforeCursor = viewer_->Picture();
              // Up starts the point cursor, which the next step finds at index 1.
              Key(Qt::Key_Up);
            },
            [&] {
              QVERIFY(viewer_->PointCursorActive());
              QCOMPARE(viewer_->PointCursorIndex(), 1);
              QCOMPARE(viewer_->CursorXText(), QString("0.01"));
              QCOMPARE(viewer_->CursorYText(), QString::number(Slot(1).y[1].ToDouble(), 'g', 6));
              // The vertical hair inverts what lies under it.
              crossX = viewer_->engine().PixelX(0.01);
              // The XOR of the two pixels is 0xFFFFFF only when all three channels were inverted.
              QCOMPARE((viewer_->Picture().pixel(crossX, kRow) ^ beforeCursor.pixel(crossX, kRow)) &
                           0xFFFFFF,
                       0xFFFFFFu);
              Key(Qt::Key_Tab);
            },
            [&] {
              // Tab jumps a tenth of the points: 1001 / 10 = 100 in integer division, so the
              // cursor goes from 1 to 101.
              QCOMPARE(viewer_->PointCursorIndex(), 101);  // n / 10 = 100 points ahead
              Key(Qt::Key_Down);
            },
            [&] {
              QCOMPARE(viewer_->PointCursorIndex(), 100);
              // One Down from 101 reaches index 100, and X = 100 × 0.01 = 1.
              QCOMPARE(viewer_->CursorXText(), QString("1"));
              // A row of the points table moves the cursor there.
              QTableView* grid = viewer_->PointsTable().Grid();
              // The row is scrolled into view first, so that its visual rectangle is on screen and
              // the click lands on it.
              grid->scrollTo(grid->model()->index(5, 0));
              const QRect row = grid->visualRect(grid->model()->index(5, 1));
              QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
              QCOMPARE(viewer_->PointCursorIndex(), 5);
              Key(Qt::Key_Return);
            },
            [&] {
              QVERIFY(!viewer_->PointCursorActive());
              // Ending the cursor restores the pixel it inverted.
              QCOMPARE(viewer_->Picture().pixel(crossX, kRow), beforeCursor.pixel(crossX, kRow));
              Key(Qt::Key_Escape);
            },
        });
    QCOMPARE(result.stepsRun, 9);
    QVERIFY(!result.closedByDriver);
    // The exit key carries the key's code in its high byte: here Esc's 0x1B shifted left by eight.
    QCOMPARE(result.exitKey, 0x1B00);
    QVERIFY(!viewer_->isVisible());
    QVERIFY(!viewer_->PointsTable().isVisible());
    QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
  }

  void keysComeFromTheWindowsOwnWidgets() {
    const ViewingResult result = RunViewing(*viewer_, ThreeCurves(), {[&] {
      // The up-down control's keys move the point cursor instead of stepping the control.
      auto* upDown = viewer_->findChild<QSpinBox*>("UpDown");
      QVERIFY(upDown);
      QTest::keyClick(upDown, Qt::Key_Up);
      QVERIFY(viewer_->PointCursorActive());
      QCOMPARE(viewer_->PointCursorIndex(), 1);
      // The spin box's own value stays 0, because the viewer takes the key first.
      QCOMPARE(upDown->value(), 0);
      QTest::keyClick(viewer_.get(), Qt::Key_Return);  // the window itself
      QVERIFY(!viewer_->PointCursorActive());
      // A typed character is its own key code: "K" is 75, as Left.
      QTest::keyClicks(viewer_->PictureWidget(), "K");
      // The slot moves from 1 to 5, the same wrap Left gives.
      QCOMPARE(viewer_->CurrentSlot(), 5);
      // Text typed into the comment field stays there.
      Key(Qt::Key_C, Qt::ControlModifier);
      QVERIFY(viewer_->CommentEdit()->isVisible());
      QTest::keyClicks(viewer_->CommentEdit(), "K");
      QCOMPARE(viewer_->CommentEdit()->text(), QString("K"));
      // Keys typed into the comment field are not dispatched as viewer commands, so the slot stays
      // 5.
      QCOMPARE(viewer_->CurrentSlot(), 5);
      // The points table is a window of its own: Esc there brings the viewer forward.
      Click("PointsButton");
      QTest::keyClick(viewer_->PointsTable().Grid(), Qt::Key_Escape);
      // Esc in the points table does not end the viewing; the second Esc, sent to the picture,
      // does.
      QVERIFY(viewer_->IsViewing());
      Key(Qt::Key_Escape);
    }});
    QVERIFY(!result.closedByDriver);
    QCOMPARE(result.stepsRun, 1);
    QCOMPARE(result.exitKey, 0x1B00);
  }

  void navigationKeysEndTheViewing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("exitKey");
    QTest::newRow("Home") << int(Qt::Key_Home) << 0x4700;
    QTest::newRow("PgUp") << int(Qt::Key_PageUp) << 0x4900;
    QTest::newRow("End") << int(Qt::Key_End) << 0x4F00;
    QTest::newRow("PgDn") << int(Qt::Key_PageDown) << 0x5100;
    // A key of 0 stands for a click on the Esc button instead of a key press.
    QTest::newRow("Esc button") << 0 << 0x1B00;
  }

  void navigationKeysEndTheViewing() {
    QFETCH(int, key);
    QFETCH(int, exitKey);
    const ViewingResult result = RunViewing(*viewer_, ThreeCurves(), {[&] {
      if (key)
        Key(Qt::Key(key));
      else
        Click("EscButton");
    }});
    QVERIFY(!result.closedByDriver);
    QCOMPARE(result.exitKey, exitKey);
  }

  void zoomTwiceAndZoomOutTwice() {
    const GraphRequest request = ThreeCurves();
    Curve original, firstExtract, secondExtract;
    const ViewingResult result = RunViewing(
        *viewer_, request,
        {
            [&] {
              original = Slot(1);
              ZoomOnto(QPoint(100, 40), QPoint(400, 300));
            },
            [&] {
              // The zoomed view shows the extract alone, under the curve's own caption.
              QCOMPARE(viewer_->ZoomLevel(), 1);
              QCOMPARE(viewer_->Button(1)->text(), QString("Number:1"));
              QVERIFY(Slot(2).Empty());
              firstExtract = Slot(1);
              // The extract holds more than two points but fewer than the whole curve.
              QVERIFY(firstExtract.Count() > 2 && firstExtract.Count() < original.Count());
              // Each zoom level keeps its curves in a file, which the zoom-out steps below read
              // back.
              QVERIFY(QFile::exists(TFormGraphPg::ZoomFile(1)));
              // At least four labelled ticks on each axis, however far from the origin.
              QVERIFY(viewer_->engine().maxX - viewer_->engine().minX >=
                      3 * viewer_->engine().stepX);
              Screenshot(viewer_.get(), "graph-viewer-zoomed");
              ZoomOnto(QPoint(50, 50), QPoint(300, 250));
            },
            [&] {
              QCOMPARE(viewer_->ZoomLevel(), 2);
              secondExtract = Slot(1);
              QVERIFY(secondExtract.Count() > 2 && secondExtract.Count() < firstExtract.Count());
              Click("ZoomOutButton");
            },
            [&] {
              QCOMPARE(viewer_->ZoomLevel(), 1);
              // Zooming out restores the first extract exactly, point for point.
              QVERIFY(SameCurve(Slot(1), firstExtract));
              Click("ZoomOutButton");
            },
            [&] {
              // Back at the caller's curves: one Esc ends the viewing.
              QCOMPARE(viewer_->ZoomLevel(), 0);
              QVERIFY(SameCurve(Slot(1), original));
              for (int slot = 1; slot <= 3; ++slot)
                QCOMPARE(viewer_->Button(slot)->text(), QString("Number:%1").arg(slot));
              QVERIFY(!viewer_->findChild<QPushButton*>("ZoomOutButton")->isEnabled());
              QVERIFY(!viewer_->findChild<QPushButton*>("ZoomButton")->isChecked());
              ZoomOnto(QPoint(100, 40), QPoint(400, 300));
            },
            [&] {
              QCOMPARE(viewer_->ZoomLevel(), 1);
              // At a zoom level, Esc only leaves the zoom; the next Esc ends the viewing.
              Key(Qt::Key_Escape);  // one Esc leaves the zoom
            },
            [&] {
              QCOMPARE(viewer_->ZoomLevel(), 0);
              QVERIFY(SameCurve(Slot(1), original));
              QVERIFY(viewer_->IsViewing());
              Key(Qt::Key_Escape);
            },
        });
    QVERIFY(!result.closedByDriver);
    QCOMPARE(result.stepsRun, 7);
    QCOMPARE(result.exitKey, 0x1B00);
    // Zoom files are removed once the viewer closes.
    QVERIFY2(!QFile::exists(TFormGraphPg::ZoomFile(1)), "zoom files go with the viewer's close");
    QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
  }

  // A step response settling at 1 reads 1 on the axis: the ticks carry the values, and no scale
  // caption asks to be multiplied by. The caption's multiples are one View choice away.
  void ticksReadRealValues() {
    GraphRequest request;
    request.plotKind = 1;
    GraphCurve curve{"Number:4", {}, {}};
    for (int i = 0; i <= 500; ++i) {
      curve.x.push_back(i * 0.01);
      // The curve has 501 points and rises to 1 - e^-5 ≈ 0.993, so the Y ticks run up to 1.
      curve.y.push_back(1 - std::exp(-i * 0.01));
    }
    request.curves.push_back(curve);
    QStringList labels;
    const ViewingResult result =
        RunViewing(*viewer_, request,
                   {[&] {
                      // Records the drawing calls instead of painting, so the tick label texts can
                      // be read back as strings.
                      RecordingCanvas canvas;
                      viewer_->model().Draw(canvas);
                      for (const auto& text : CanvasCalls(canvas).texts)
                        labels << QString::fromStdString(text.text);
                      QVERIFY(!viewer_->ScaleYLabel()->isVisible());
                      Screenshot(viewer_.get(), "graph-viewer-values");
                      // The plot saved as a picture and as a drawing.
                      QVERIFY(viewer_->SavePicture(folder_.filePath("plot.png")));
                      QVERIFY(viewer_->SavePicture(folder_.filePath("plot.svg")));
                      viewer_->MenuAction("ValueLabels1")->trigger();
                    },
                    [&] {
                      // After ValueLabels1, the scale caption appears and the ticks count in its
                      // multiples.
                      QVERIFY(viewer_->ScaleYLabel()->isVisible());
                      QVERIFY(viewer_->ScaleYLabel()->text().startsWith("Scale(Y) = Y * "));
                      Key(Qt::Key_Escape);
                    }});
    QCOMPARE(result.stepsRun, 2);
    QVERIFY(QImage(folder_.filePath("plot.png")).width() >= GraphViewing::kPictureWidth);
    QFile svg(folder_.filePath("plot.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray drawing = svg.readAll();
    // The SVG drawing must hold the tick labels as text, such as the 0.8 on Y.
    QVERIFY(drawing.contains("<svg") && drawing.contains(">0.8<"));
    for (const char* value : {"0.2", "0.4", "0.6", "0.8", "1", "2", "4"})
      QVERIFY2(labels.contains(value), qPrintable(value + (": " + labels.join(" "))));
  }

  // The zoomed view clips the curve at the rectangle: no flat stretch along its edge, the curve
  // leaves the view where the data leaves it. The point cursor does not stop a zoom.
  void zoomClipsTheCurveAndWorksWithThePointCursor() {
    const GraphRequest request = ThreeCurves();
    std::vector<DrawnSegment> curve;
    int top = 0;
    double highest = 0;
    const ViewingResult result =
        RunViewing(*viewer_, request,
                   {[&] {
                      Key(Qt::Key_Up);  // the point cursor on
                      QVERIFY(viewer_->PointCursorActive());
                      // The sine's tops (1.0) lie above the rectangle, from the plot's left edge.
                      ZoomOnto(QPoint(86, 120), QPoint(640, 300));
                    },
                    [&] {
                      QCOMPARE(viewer_->ZoomLevel(), 1);
                      QVERIFY(!viewer_->PointCursorActive());
                      for (int i = 0; i < Slot(1).Count(); ++i)
                        highest = std::max(highest, Slot(1).y[i].ToDouble());
                      RecordingCanvas canvas;
                      viewer_->model().Draw(canvas);
                      for (const DrawnSegment& s : CanvasCalls(canvas).segments)
                        if (s.pen == SlotColor(1)) curve.push_back(s);
                      top = 4;  // the edge of the box the curves are clipped at
                      Screenshot(viewer_.get(), "graph-viewer-zoom-clipped");
                      Key(Qt::Key_Escape);
                    },
                    [&] { Key(Qt::Key_Escape); }});
    QCOMPARE(result.stepsRun, 3);
    // The sine's tops lie above the rectangle, so a maximum above 0.99 shows that the extract
    // keeps points outside it.
    QVERIFY2(highest > 0.99, "the extract keeps the points beyond the rectangle");
    QVERIFY(!curve.empty());
    // Neighbouring points lie a few pixels apart: a long stroke would be a chord across the
    // points left out, and a stroke along the edge a top that is not in the data.
    for (const DrawnSegment& s : curve) {
      // Points 0.01 apart land a few pixels apart. A stroke of 30 pixels or more would bridge
      // points that were left out.
      QVERIFY2(std::abs(s.x2 - s.x1) < 30, qPrintable(QString("%1..%2").arg(s.x1).arg(s.x2)));
      // A horizontal stroke at or above the top edge would draw a flat top that is not in the
      // data.
      QVERIFY(!(s.y1 <= top && s.y2 <= top && s.x1 != s.x2));
    }
  }

  void arithmeticCombinesAndExplains() {
    GraphRequest request = ThreeCurves();
    // Curve 3 now runs over 100 .. 110 while the others run over 0 .. 10, so no X values are
    // shared.
    for (double& x : request.curves[2].x) x += 100;  // curve 3 shares no X with the others
    struct Case {
      int a;
      QString op;
      int b;
      QString message;  // empty: the result lands in `slot`
      int slot;
    };
    // Slot 4 starts empty, so the first case fails. The two results then fill slots 5 and 4, which
    // leaves no free slot for the last case.
    const Case cases[] = {
        // The English interface: the system's Russian messages in English.
        {4, "+", 1, "One of the curves does not exist", 0},
        {1, "+", 3, "The curves have no common points", 0},
        {1, "-", 1, "", 5},
        {1, "*", 2, "", 4},
        {1, "+", 2, "Not enough space", 0},
    };
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
      Key(Qt::Key_A, Qt::ControlModifier);
      QVERIFY(viewer_->findChild<QWidget*>("ArithmeticPanel")->isVisible());
    });
    for (const Case& c : cases)
      steps.push_back([&, c] {
        answerer_->messages.clear();
        Solve(c.a, c.op, c.b);
        if (!c.message.isEmpty()) {
          QCOMPARE(answerer_->messages, QStringList{c.message});
          return;
        }
        QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
        const Curve& made = Slot(c.slot);
        QCOMPARE(QString::fromStdString(made.caption),
                 QString("%1%2%3").arg(c.a).arg(c.op).arg(c.b));
        // The result takes its point count and X values from the second operand.
        QCOMPARE(made.Count(), Slot(c.b).Count());
        QVERIFY(made.x == Slot(c.b).x);
        if (c.op == "-")  // "1-1": zeros over the curve's own X points
          for (const Real48& y : made.y) QCOMPARE(y.ToDouble(), 0.0);
        QCOMPARE(viewer_->Button(c.slot)->text(), QString::fromStdString(made.caption));
      });
    // While the point cursor runs, "Solve" ends it and the request follows that key.
    steps.push_back([&] { Key(Qt::Key_Delete); });  // empties the current slot, 1
    steps.push_back([&] {
      QVERIFY(Slot(1).Empty());
      Key(Qt::Key_Right);
    });
    steps.push_back([&] { Key(Qt::Key_Up); });
    steps.push_back([&] {
      QVERIFY(viewer_->PointCursorActive());
      // Solving while the cursor runs ends the cursor first, and the result lands in the emptied
      // slot 1.
      Solve(2, "/", 2);
    });
    steps.push_back([&] {
      QVERIFY(!viewer_->PointCursorActive());
      QCOMPARE(QString::fromStdString(Slot(1).caption), QString("2/2"));
      Key(Qt::Key_Escape);
    });
    const ViewingResult result = RunViewing(*viewer_, request, steps);
    QVERIFY(!result.closedByDriver);
    QCOMPARE(result.stepsRun, int(steps.size()));
  }

  void pointFilesThroughTheFileMenu() {
    GraphRequest request;
    GraphCurve curve{"Number:1", {}, {}};
    for (int i = 0; i < 12; ++i) {
      curve.x.push_back(-4.5 + i * 0.75);  // negative X in the first rows
      // The third in each Y value keeps it from being exact, so the saved file must round-trip
      // real values, not short decimals.
      curve.y.push_back(12.5 * i - 30 + 1.0 / 3);
    }
    request.curves = {curve};
    const QString saved = QDir(folder_.path()).filePath("curve");
    const QString text = QDir(folder_.path()).filePath("curve.txt");
    const QString damaged = QDir(folder_.path()).filePath("damaged.pnt");
    const ViewingResult result =
        RunViewing(*viewer_, request,
                   {
                       [&] {
                         // The chosen name has no extension, so saving adds .pnt.
                         answerer_->answers << ChooseFile(saved);
                         viewer_->MenuAction("SaveAs1")->trigger();
                         // The default extension is added.
                         QCOMPARE(viewer_->FileName(), saved + ".pnt");
                         QVERIFY(QFile::exists(saved + ".pnt"));
                         QVERIFY(QFile::copy(saved + ".pnt", text));
                         QFile file(damaged);
                         QVERIFY(file.open(QIODevice::WriteOnly));
                         // A valid-looking header followed by a point count that is not a number.
                         file.write(
                             "Points of  Transient process \r\nCreated by programm VELTAN\r\n\r\n"
                             "Number of points = x2\r\n");
                         file.close();
                         // Clicking slot 3 makes it the target of the next Open.
                         QTest::mouseClick(viewer_->Button(3), Qt::LeftButton);
                       },
                       [&] {
                         QCOMPARE(viewer_->CurrentSlot(), 3);
                         answerer_->answers << ChooseFile(saved + ".pnt");
                         viewer_->MenuAction("Open1")->trigger();
                         // The slot's caption comes from the file name, in upper case.
                         QCOMPARE(viewer_->Button(3)->text(), QString("CURVE"));
                         QVERIFY(Slot(3).x == Slot(1).x);
                         QVERIFY(Slot(3).y == Slot(1).y);
                         QCOMPARE(Slot(3).x[0].ToDouble(), -4.5);
                         // Another extension is not read; a damaged file says so and changes
                         // nothing.
                         QTest::mouseClick(viewer_->Button(4), Qt::LeftButton);
                         answerer_->answers << ChooseFile(text);
                         viewer_->MenuAction("Open1")->trigger();
                         // A file with another extension is refused silently: no message, and the
                         // slot stays empty.
                         QVERIFY(Slot(4).Empty());
                         QVERIFY(answerer_->messages.isEmpty());
                         answerer_->answers << ChooseFile(damaged);
                         viewer_->MenuAction("Open1")->trigger();
                         QCOMPARE(answerer_->messages, QStringList{"File read error"});
                         QVERIFY(Slot(4).Empty());
                         // Enter on an empty slot opens a file.
                         answerer_->answers << ChooseFile(saved + ".pnt");
                         // Return on an empty slot asks for a file, and the queued answer picks
                         // the saved one.
                         Key(Qt::Key_Return);
                       },
                       [&] {
                         QVERIFY(Slot(4).x == Slot(1).x);
                         Key(Qt::Key_Escape);
                       },
                   });
    QVERIFY(!result.closedByDriver);
    QCOMPARE(result.stepsRun, 3);
  }

  void commentsAxesAndThePrintedPage() {
    const ViewingResult result = RunViewing(
        *viewer_, ThreeCurves(),
        {
            [&] {
              viewer_->MenuAction("Create1")->trigger();
              viewer_->MenuAction("Create1")->trigger();
              const auto comments = viewer_->Comments();
              QCOMPARE(int(comments.size()), 2);
              QCOMPARE(comments[1]->objectName(), QString("Label2"));
              QCOMPARE(comments[1]->text(), QString("Comment 2"));
              // The second comment is named Label2, reads "Comment 2" and opens at (30, 30).
              QCOMPARE(comments[1]->pos(), QPoint(30, 30));
              QVERIFY(viewer_->findChild<QWidget*>("CommentsPanel")->isVisible());
              // The edit field writes into the selected label; dragging keeps it on the picture.
              viewer_->CommentEdit()->selectAll();
              QTest::keyClicks(viewer_->CommentEdit(), "Overshoot");
              QCOMPARE(comments[1]->text(), QString("Overshoot"));
              QVERIFY(!viewer_->PointCursorActive());
              // The drag goes far left and down, and the label is held at the left and bottom
              // edges of the picture.
              Drag(comments[1], QPoint(2, 2), QPoint(-500, 5000));
              QCOMPARE(comments[1]->pos(),
                       QPoint(0, viewer_->model().PictureHeight() - comments[1]->height()));
              viewer_->MoveComment(comments[1], QPoint(400, 40));
              QCOMPARE(comments[1]->pos(), QPoint(400, 40));
              Click("ArithmeticButton");
              Screenshot(viewer_.get(), "graph-viewer-comments-and-arithmetic");
              // Destroy removes one comment, leaving one.
              viewer_->MenuAction("Destroy1")->trigger();
              QCOMPARE(int(viewer_->Comments().size()), 1);

              // The printed page: the title text above the graph, which is on paper with its own
              // title, scale captions and curve captions.
              viewer_->TitlePad().SetText("Step response");
              const QImage page = viewer_->PrintImage();
              QCOMPARE(page.width(), viewer_->model().PictureWidth());
              // The page is taller than the picture plus the title and at least 30 rows for the
              // captions at the bottom.
              QVERIFY(page.height() >
                      viewer_->model().PictureHeight() + PlotEngine::kTitleHeight + 30);
              // Counts dark pixels (grey below 100) in a band of rows across the whole page width.
              auto inkIn = [&](int top, int bottom) {
                int ink = 0;
                for (int y = top; y < bottom; ++y)
                  for (int x = 0; x < page.width(); ++x) ink += qGray(page.pixel(x, y)) < 100;
                return ink;
              };
              QVERIFY(inkIn(0, 16) > 20);                              // "Step response"
              QVERIFY(inkIn(page.height() - 30, page.height()) > 50);  // the captions
              int white = 0;                                           // the plot is on white paper
              for (int x = PlotEngine::kLeft; x < PlotEngine::kLeft + 200; ++x)
                white += (page.pixel(x, page.height() / 2) & 0xFFFFFF) == 0xFFFFFFu;
              QVERIFY2(white > 150, qPrintable(QString::number(white)));
              if (!qEnvironmentVariable("VELTAN_SCREENSHOTS").isEmpty())
                page.save(qEnvironmentVariable("VELTAN_SCREENSHOTS") + "/graph-printed-page.png");

              // "Scale": a typed maximum of Y.
              answerer_->answers << [](QWidget* modal) {
                auto* dialog = qobject_cast<AxesDialog*>(modal);
                QVERIFY(dialog);
                // A comma is accepted as the decimal point, so "2,5" reads as 2.5.
                dialog->Limit(Axis::Y, true)->setText("2,5");
                dialog->accept();
              };
              viewer_->MenuAction("Scale1")->trigger();
            },
            [&] {
              QCOMPARE(viewer_->engine().yAxis.maximum.value_or(0), 2.5);
              QCOMPARE(viewer_->engine().maxY, 2.5);
              viewer_->close();  // ends the viewing as Esc does
            },
        });
    QCOMPARE(result.exitKey, 0x1B00);
    QVERIFY(!result.closedByDriver);
    QVERIFY(!viewer_->isVisible());
    // Closing clears the comments and puts the Y maximum back to automatic.
    QVERIFY(viewer_->Comments().empty());
    QVERIFY(!viewer_->engine().yAxis.maximum);
    QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
  }

  void mainWindowShowsGraphsInTheViewer() {
    TFormMain window(folder_.path());
    window.show();
    QString shown;
    bool pointsFolderUsed = false;
    QTimer driver;
    driver.setInterval(10);
    // The timer drives the viewer from inside ShowGraph, which returns only after the viewing has
    // ended; the checks after it rely on this.
    connect(&driver, &QTimer::timeout, [&] {
      auto* viewer = window.findChild<TFormGraphPg*>();
      if (!viewer || !viewer->IsViewing() || QApplication::activeModalWidget() != viewer) return;
      // Acts once only, on the first tick that finds the viewer modal and viewing.
      if (!shown.isEmpty()) return;
      shown = viewer->Button(1)->text() + "|" + viewer->windowTitle();
      // "Open..." starts in the Points folder of the configuration.
      answerer_->answers << [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        pointsFolderUsed = QDir(dialog->directory()) ==
                           QDir(QString::fromStdString(window.configuration().PointsFolder));
        dialog->reject();
      };
      viewer->MenuAction("Open1")->trigger();
      QTest::keyClick(viewer->PictureWidget(), Qt::Key_Escape);
    });
    driver.start();
    window.ShowGraph(ThreeCurves());
    QCOMPARE(shown, QString("Number:1|Graph viewer - Transient process"));
    QVERIFY(pointsFolderUsed);
    window.editor().Saved = true;
  }

  void axesDialogReadsLimits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<double>("value");
    QTest::newRow("Auto") << "Auto" << true << true << 0.0;
    // Case and surrounding spaces are ignored, and an empty text also means automatic.
    QTest::newRow("auto") << " auto " << true << true << 0.0;
    QTest::newRow("empty") << "" << true << true << 0.0;
    QTest::newRow("number") << "-1.5e3" << true << false << -1500.0;
    QTest::newRow("comma") << "0,25" << true << false << 0.25;
    QTest::newRow("word") << "ten" << false << false << 0.0;
    // A number beyond the double range is rejected rather than taken as infinity.
    QTest::newRow("infinite") << "1e999" << false << false << 0.0;
  }

  void axesDialogReadsLimits() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, automatic);
    QFETCH(double, value);
    // The limit starts at 7, so an automatic result is seen as the limit being reset to nullopt.
    std::optional<double> limit = 7.0;
    QCOMPARE(AxesDialog::ParseLimit(text, limit), valid);
    if (!valid) return;
    QCOMPARE(!limit.has_value(), automatic);
    if (limit) QCOMPARE(*limit, value);
  }
};

QTEST_MAIN(GraphViewerTest)
#include "GraphViewerTest.moc"
