#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graphs/GraphViewing.h"
#include "graphs/PointFile.h"
#include "platform/scripted/ScriptedHost.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;
using namespace ViewerKey;

// Curves 1..count over x = 0 .. 10 in steps of 0.01; curve c is y = c * x, captioned
// "Number:c".
GraphRequest Ramps(int count, int plotKind = 1) {
  GraphRequest request;
  request.plotKind = plotKind;
  for (int c = 1; c <= count; ++c) {
    GraphCurve curve;
    curve.caption = "Number:" + std::to_string(c);
    for (int i = 0; i <= 1000; ++i) {
      curve.x.push_back(i * 0.01);
      curve.y.push_back(c * i * 0.01);
    }
    request.curves.push_back(curve);
  }
  return request;
}

bool SamePoints(const Curve& a, const Curve& b) { return a.x == b.x && a.y == b.y; }

class GraphViewingTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    viewing_ = std::make_unique<GraphViewing>(folder_.string());
  }
  void TearDown() override {
    viewing_.reset();
    TempFolderTest::TearDown();
  }

  GraphViewing& Viewing() { return *viewing_; }
  const Curve& Slot(int slot) { return viewing_->engine().Slot(slot); }
  void Press(std::initializer_list<int> keys) {
    for (int key : keys) {
      const ViewerReply reply = viewing_->Press(key);
      EXPECT_EQ(FileQuestion::None, reply.ask) << "key " << key;
      EXPECT_EQ("", reply.message) << "key " << key;
    }
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  std::unique_ptr<GraphViewing> viewing_;
};

TEST_F(GraphViewingTest, ExitKeysEndTheViewingWithTheirCode) {
  const struct {
    int key, code;
  } cases[] = {{Esc, 0x1B00}, {Home, 0x4700}, {PgUp, 0x4900}, {End, 0x4F00}, {PgDn, 0x5100}};
  for (const auto& c : cases) {
    Viewing().Start(Ramps(2));
    // Keys without an action leave the viewing as it is.
    Press({Insert, 59, 68, 'x'});
    ASSERT_TRUE(Viewing().IsViewing()) << c.key;
    Press({c.key});
    EXPECT_FALSE(Viewing().IsViewing()) << c.key;
    EXPECT_EQ(c.code, Viewing().ExitCode()) << c.key;
  }
  // Closing the window ends it as Esc does; keys after the end change nothing.
  Viewing().Start(Ramps(2));
  Press({PgDn});
  Viewing().Start(Ramps(2));
  Viewing().Close();
  EXPECT_EQ(0x1B00, Viewing().ExitCode());
  Press({Delete, Right});
  EXPECT_EQ(1, Viewing().CurrentSlot());
  EXPECT_FALSE(Slot(1).Empty());
}

TEST_F(GraphViewingTest, ArrowsSwitchSlotsAndWrap) {
  Viewing().Start(Ramps(2));
  EXPECT_EQ(1, Viewing().CurrentSlot());
  EXPECT_TRUE(Viewing().CursorEnabled());
  Press({Left});
  EXPECT_EQ(5, Viewing().CurrentSlot());
  EXPECT_FALSE(Viewing().CursorEnabled()) << "an empty slot has no point cursor";
  Press({Right, Right});
  EXPECT_EQ(2, Viewing().CurrentSlot());
  EXPECT_TRUE(Viewing().CursorEnabled());
  for (int slot : {0, 6, -1}) Viewing().SelectSlot(slot);
  EXPECT_EQ(2, Viewing().CurrentSlot());
  Viewing().SelectSlot(4);
  EXPECT_EQ(4, Viewing().CurrentSlot());
}

TEST_F(GraphViewingTest, PointCursorStepsAlongTheCurveAndReadsItsPoints) {
  Viewing().Start(Ramps(2));
  // Down first sits on point 0; Up first moves on to point 1.
  Press({Down});
  EXPECT_TRUE(Viewing().CursorActive());
  EXPECT_EQ(0, Viewing().CursorIndex());
  Press({Enter, Up});
  EXPECT_EQ(1, Viewing().CursorIndex());
  const PointCursorMark mark = Viewing().CursorMark();
  EXPECT_TRUE(mark.shown);
  // Six significant digits: the readout is the point's value as far as a person reads it.
  EXPECT_EQ("0.01", mark.xText);
  EXPECT_EQ("0.01", mark.yText);
  const PlotEngine& engine = Viewing().engine();
  EXPECT_EQ(engine.PixelX(0.01), mark.x);
  EXPECT_EQ(engine.PixelY(0.01), mark.y);

  // Tab jumps n / 10 = 100 points ahead while a whole jump fits before the last point.
  const struct {
    int from, key, to;
  } steps[] = {{1, Tab, 101},   {101, Down, 100}, {0, Down, 0},     {899, Tab, 999},
               {900, Tab, 900}, {999, Up, 1000},  {1000, Up, 1000}, {1000, Tab, 1000},
               // PgUp and PgDn move a tenth of the curve, stopping at its ends.
               {500, PgUp, 600}, {500, PgDn, 400}, {50, PgDn, 0},    {950, PgUp, 1000}};
  for (const auto& s : steps) {
    Viewing().MoveCursorTo(s.from);
    Press({s.key});
    EXPECT_EQ(s.to, Viewing().CursorIndex()) << s.from << " key " << s.key;
  }
  EXPECT_EQ("10", Viewing().CursorMark().xText);

  // While it runs the cursor takes the keys: no slot change, no deletion, no end, no zoom.
  Press({Left, Delete, PgDn, Home});
  EXPECT_EQ(1, Viewing().CurrentSlot());
  EXPECT_FALSE(Slot(1).Empty());
  EXPECT_TRUE(Viewing().IsViewing());
  EXPECT_TRUE(Viewing().CursorActive());

  // Enter leaves it, and so does choosing another slot.
  Press({Enter});
  EXPECT_FALSE(Viewing().CursorActive());
  EXPECT_FALSE(Viewing().CursorMark().shown);
  Press({Tab});
  EXPECT_EQ(100, Viewing().CursorIndex());
  Viewing().SelectSlot(2);
  EXPECT_FALSE(Viewing().CursorActive());
}

// A zoom with the point cursor on zooms, and the cursor ends with the curve it was on; a click
// puts the cursor on the point nearest to it.
TEST_F(GraphViewingTest, ZoomWithThePointCursorOnAndClicksOnThePlot) {
  Viewing().Start(Ramps(1));
  Press({Up});
  ASSERT_TRUE(Viewing().CursorActive());
  Viewing().ZoomInto(100, 40, 400, 350);
  EXPECT_EQ(1, Viewing().ZoomLevel());
  EXPECT_FALSE(Viewing().CursorActive());
  Press({Esc});
  const PlotEngine& engine = Viewing().engine();
  const Curve& curve = Slot(1);
  const int target = 321;
  Viewing().MoveCursorNear(engine.PixelX(curve.x[target].ToDouble()) + 1,
                           engine.PixelY(curve.y[target].ToDouble()));
  EXPECT_TRUE(Viewing().CursorActive());
  EXPECT_NEAR(Viewing().CursorIndex(), target, 3);
}

TEST_F(GraphViewingTest, TableRowsMoveThePointCursor) {
  Viewing().Start(Ramps(1));
  Viewing().MoveCursorTo(-1);
  EXPECT_FALSE(Viewing().CursorActive());
  Viewing().MoveCursorTo(5);  // starts the cursor there
  EXPECT_TRUE(Viewing().CursorActive());
  EXPECT_EQ(5, Viewing().CursorIndex());
  Viewing().MoveCursorTo(5000);
  EXPECT_EQ(1000, Viewing().CursorIndex());
  Press({Enter, Right});
  Viewing().MoveCursorTo(3);  // an empty slot has no points
  EXPECT_FALSE(Viewing().CursorActive());
}

TEST_F(GraphViewingTest, ZoomKeepsEachLevelInAFileAndZoomOutReadsItBack) {
  Viewing().Start(Ramps(3, 2));
  const Curve original = Slot(1);
  const unsigned long before = Viewing().Revision();
  Viewing().SetZoomTool(true);

  EXPECT_EQ("", Viewing().ZoomInto(100, 40, 400, 350).message);
  EXPECT_GT(Viewing().Revision(), before);
  EXPECT_EQ(1, Viewing().ZoomLevel());
  EXPECT_EQ(1, Viewing().ZoomDepth());
  EXPECT_TRUE(Viewing().ZoomOutEnabled());
  const std::string first = Path("mpoint1.pnt");
  EXPECT_EQ(first, Viewing().FileName());
  const PointFileResult kept = ReadPointFile(first);
  ASSERT_EQ(PointFileStatus::Read, kept.status);
  EXPECT_TRUE(SamePoints(original, kept.curve));
  // The extract alone, in the same plot kind.
  const Curve firstExtract = Slot(1);
  EXPECT_EQ(original.caption, firstExtract.caption);
  EXPECT_EQ(2, Viewing().engine().plotKind);
  for (int slot = 2; slot <= kCurveSlots; ++slot) EXPECT_TRUE(Slot(slot).Empty()) << slot;
  EXPECT_GT(firstExtract.Count(), 2);
  EXPECT_LT(firstExtract.Count(), original.Count());

  Viewing().ZoomInto(86, 8, 600, 350);
  EXPECT_EQ(2, Viewing().ZoomLevel());
  EXPECT_EQ(2, Viewing().ZoomDepth());
  const Curve secondExtract = Slot(1);
  EXPECT_LT(secondExtract.Count(), firstExtract.Count());

  // Zoom-out goes back one level at a time: the view of the last zoom is left with every slot.
  EXPECT_EQ("", Viewing().ZoomOut().message);
  EXPECT_EQ(1, Viewing().ZoomLevel());
  EXPECT_EQ(1, Viewing().ZoomDepth());
  EXPECT_TRUE(SamePoints(firstExtract, Slot(1)));
  EXPECT_EQ(original.caption, Slot(1).caption);
  EXPECT_TRUE(Viewing().ZoomToolDown());
  Viewing().ZoomOut();
  EXPECT_EQ(0, Viewing().ZoomLevel());
  EXPECT_EQ(0, Viewing().ZoomDepth());
  EXPECT_TRUE(SamePoints(original, Slot(1)));
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_EQ("Number:" + std::to_string(slot), Slot(slot).caption);
  EXPECT_FALSE(Viewing().ZoomOutEnabled());
  EXPECT_FALSE(Viewing().ZoomToolDown()) << "the zoom button is released at level 0";
  Viewing().ZoomOut();  // nothing left to go back to
  EXPECT_EQ(0, Viewing().ZoomLevel());

  // One exit key leaves a zoomed view; at the caller's view it ends the viewing.
  Viewing().ZoomInto(100, 40, 400, 350);
  Viewing().ZoomInto(86, 8, 600, 350);
  Press({Esc});
  EXPECT_EQ(1, Viewing().ZoomDepth());
  EXPECT_TRUE(SamePoints(firstExtract, Slot(1)));
  Press({PgDn});
  EXPECT_EQ(0, Viewing().ZoomDepth());
  EXPECT_TRUE(Viewing().IsViewing());
  EXPECT_TRUE(SamePoints(original, Slot(1)));
  Press({Esc});
  EXPECT_FALSE(Viewing().IsViewing());
  EXPECT_FALSE(fs::exists(first)) << "zoom files go with the viewing";
  EXPECT_FALSE(fs::exists(Path("mpoint2.pnt")));
}

// The picture grows with the window, never below its smallest size; a zoom rectangle on a grown
// picture takes the same part of the plot as on the smallest one.
TEST_F(GraphViewingTest, AGrownPictureZoomsIntoTheSamePartOfThePlot) {
  Viewing().Start(Ramps(1));
  Viewing().SetPictureSize(200, 100);
  EXPECT_EQ(GraphViewing::kPictureWidth, Viewing().PictureWidth());
  EXPECT_EQ(GraphViewing::kPictureHeight, Viewing().PictureHeight());
  Viewing().ZoomInto(200, 50, 400, 300);
  const Curve small = Slot(1);
  Press({Esc});
  // Twice the plot area: the same fractions of it.
  const int width = PlotEngine::kLeft + 2 * 574 + 5, height = PlotEngine::kTop + 2 * 357 + 20;
  const unsigned long before = Viewing().Revision();
  Viewing().SetPictureSize(width, height);
  EXPECT_GT(Viewing().Revision(), before);
  EXPECT_EQ(width - 5, Viewing().PlotRight());
  EXPECT_EQ(Viewing().engine().PixelX(Viewing().engine().maxX), width - 5);
  Viewing().ZoomInto(PlotEngine::kLeft + 2 * (200 - PlotEngine::kLeft),
                     PlotEngine::kTop + 2 * (50 - PlotEngine::kTop),
                     PlotEngine::kLeft + 2 * (400 - PlotEngine::kLeft),
                     PlotEngine::kTop + 2 * (300 - PlotEngine::kTop));
  EXPECT_TRUE(SamePoints(small, Slot(1)));
  // Comments stay on the picture when it shrinks back.
  const int comment = Viewing().CreateComment("note");
  Viewing().SetCommentSize(comment, 40, 12);
  Viewing().MoveComment(comment, width - 50, height - 20);
  Viewing().SetPictureSize(0, 0);
  EXPECT_EQ(GraphViewing::kPictureWidth - 40, Viewing().Comments().back().x);
  EXPECT_EQ(GraphViewing::kPictureHeight - 12, Viewing().Comments().back().y);
}

TEST_F(GraphViewingTest, ZoomLevelsBelongToTheirViews) {
  Viewing().Start(Ramps(2));
  const Curve second = Slot(2);
  // A rectangle around too few points makes neither a level nor a view.
  EXPECT_EQ("", Viewing().ZoomInto(86, 8, 87, 9).message);
  EXPECT_EQ(0, Viewing().ZoomLevel());
  EXPECT_EQ(0, Viewing().ZoomDepth());
  EXPECT_FALSE(fs::exists(Path("mpoint1.pnt")));
  EXPECT_EQ("", Viewing().FileName());

  Viewing().ZoomInto(100, 40, 400, 350);
  Viewing().ZoomInto(86, 8, 600, 350);
  Press({Esc});
  EXPECT_EQ(1, Viewing().ZoomDepth());
  EXPECT_EQ(1, Viewing().ZoomLevel()) << "the outer view keeps its level";
  Press({Esc});
  EXPECT_EQ(0, Viewing().ZoomLevel());
  EXPECT_FALSE(Viewing().ZoomOutEnabled());
  // So zoom-out has no view's curve to write over the caller's.
  Viewing().SelectSlot(2);
  Viewing().ZoomOut();
  EXPECT_TRUE(SamePoints(second, Slot(2)));
  EXPECT_EQ("Number:2", Slot(2).caption);
}

TEST_F(GraphViewingTest, ZoomedViewDropsTheWholeCurvesScalingAndGetsItBack) {
  Viewing().Start(Ramps(2));
  AxisSettings x, y;
  y.maximum = 50;
  y.logarithmic = true;
  Viewing().SetAxes(x, y);
  Viewing().SetNormalise(true);
  Viewing().SelectSlot(2);
  Viewing().ZoomInto(100, 40, 400, 350);
  ASSERT_EQ(1, Viewing().ZoomDepth());
  // The extract is in plotted units already.
  EXPECT_FALSE(Viewing().engine().normalise);
  EXPECT_FALSE(Viewing().engine().yAxis.logarithmic);
  // The view is the rectangle, in those units: not the typed limit of the whole curves.
  ASSERT_TRUE(Viewing().engine().yAxis.maximum);
  EXPECT_NE(50, *Viewing().engine().yAxis.maximum);
  EXPECT_LT(*Viewing().engine().yAxis.minimum, *Viewing().engine().yAxis.maximum);
  EXPECT_EQ(1, Viewing().CurrentSlot());
  Press({Esc});
  EXPECT_TRUE(Viewing().engine().normalise);
  EXPECT_TRUE(Viewing().engine().yAxis.logarithmic);
  EXPECT_EQ(50, Viewing().engine().yAxis.maximum.value_or(0));
  EXPECT_EQ(2, Viewing().CurrentSlot());
}

TEST_F(GraphViewingTest, EndingResetsTheViewAndGivesTheCallersCurvesBack) {
  Viewing().Start(Ramps(3));
  const Curve original = Slot(1);
  AxisSettings limited;
  limited.minimum = -1;
  Viewing().SetAxes(limited, limited);
  Viewing().SetNormalise(true);
  Viewing().CreateComment("Overshoot");
  Viewing().ZoomInto(100, 40, 400, 350);
  Viewing().ZoomInto(86, 8, 600, 350);
  ASSERT_EQ(2, Viewing().ZoomDepth());
  Viewing().Close();
  EXPECT_FALSE(Viewing().IsViewing());
  EXPECT_EQ(0x1B00, Viewing().ExitCode());
  EXPECT_EQ(0, Viewing().ZoomDepth());
  EXPECT_EQ(0, Viewing().ZoomLevel());
  EXPECT_TRUE(SamePoints(original, Slot(1)));
  EXPECT_EQ("Number:3", Slot(3).caption);
  EXPECT_FALSE(Viewing().engine().xAxis.minimum);
  EXPECT_FALSE(Viewing().engine().yAxis.minimum);
  EXPECT_FALSE(Viewing().engine().normalise);
  EXPECT_TRUE(Viewing().Comments().empty());
  EXPECT_EQ(1, Viewing().NextCommentNumber());
  EXPECT_FALSE(fs::exists(Path("mpoint1.pnt")));
  EXPECT_FALSE(fs::exists(Path("mpoint2.pnt")));
}

TEST_F(GraphViewingTest, SolveCombinesCurvesAndEndsARunningCursor) {
  Viewing().Start(Ramps(2));
  EXPECT_EQ("Одна из диаграмм не существует", Viewing().Solve(3, CurveOperator::Add, 1).message);
  Press({Up});
  ASSERT_TRUE(Viewing().CursorActive());
  const unsigned long before = Viewing().Revision();
  EXPECT_EQ("", Viewing().Solve(2, CurveOperator::Subtract, 1).message);
  EXPECT_FALSE(Viewing().CursorActive());
  EXPECT_GT(Viewing().Revision(), before);
  EXPECT_EQ("2-1", Slot(5).caption);
  EXPECT_TRUE(Slot(5).x == Slot(1).x);
  EXPECT_DOUBLE_EQ(10, Slot(5).y[1000].ToDouble());
}

TEST_F(GraphViewingTest, NormaliseAndAxesEndTheCursorAndRedraw) {
  Viewing().Start(Ramps(1));
  Press({Up});
  unsigned long revision = Viewing().Revision();
  Viewing().SetNormalise(true);
  EXPECT_FALSE(Viewing().CursorActive());
  EXPECT_GT(Viewing().Revision(), revision);
  Press({Up});
  revision = Viewing().Revision();
  AxisSettings x, y;
  y.maximum = 20;
  Viewing().SetAxes(x, y);
  EXPECT_FALSE(Viewing().CursorActive());
  EXPECT_GT(Viewing().Revision(), revision);
  EXPECT_EQ(20, Viewing().engine().maxY);
  // 0..20 in tens would show three ticks: the grid takes fives. The scale captions show only
  // while the ticks are multiples of them.
  EXPECT_EQ("", Viewing().ScaleText(Axis::Y));
  Viewing().SetValueLabels(false);
  EXPECT_EQ("Scale(Y) = Y * 5", Viewing().ScaleText(Axis::Y));
  revision = Viewing().Revision();
  Press({Redraw});
  EXPECT_GT(Viewing().Revision(), revision);
}

TEST_F(GraphViewingTest, DeleteEmptiesTheCurrentSlotAndEnterThenOpens) {
  Viewing().Start(Ramps(1));
  EXPECT_EQ(FileQuestion::SaveAs, Viewing().Press(Enter).ask);
  Press({Delete});
  EXPECT_TRUE(Slot(1).Empty());
  EXPECT_EQ("", Slot(1).caption);
  EXPECT_FALSE(Viewing().CursorEnabled());
  Viewing().SetValueLabels(false);
  EXPECT_EQ("Scale(X) ", Viewing().ScaleText(Axis::X));
  Press({Delete, Up});  // nothing to delete, no points for a cursor
  EXPECT_FALSE(Viewing().CursorActive());
  EXPECT_EQ(FileQuestion::Open, Viewing().Press(Enter).ask);
}

TEST_F(GraphViewingTest, PointFilesRoundTripThroughSaveAndOpen) {
  GraphRequest request;
  GraphCurve curve{"Number:1", {}, {}};
  for (int i = 0; i < 12; ++i) {
    curve.x.push_back(-4.5 + i * 0.75);  // negative X in the first rows
    curve.y.push_back(12.5 * i - 30 + 1.0 / 3);
  }
  request.curves = {curve};
  Viewing().SetPointsFolder(Path("Points"));
  Viewing().Start(request);

  // The dialogs start in the folder of point files, made on first use.
  EXPECT_EQ(Path("Points"), Viewing().SaveStart());
  EXPECT_TRUE(fs::is_directory(Path("Points")));
  // A name without extension gets ".pnt" and becomes the current file.
  const ViewerReply saved = Viewing().SaveAs(Path("curve"));
  EXPECT_EQ("", saved.unwrittenFile);
  EXPECT_EQ(Path("curve.pnt"), Viewing().FileName());
  EXPECT_EQ(Path("curve.pnt"), Viewing().SaveStart());
  fs::copy_file(Path("curve.pnt"), Path("curve.txt"));

  Press({Right});
  EXPECT_EQ(FileQuestion::Open, Viewing().Press(Enter).ask);
  EXPECT_EQ("", Viewing().Open(Path("curve.pnt")).message);
  EXPECT_EQ("CURVE", Slot(2).caption);
  EXPECT_TRUE(SamePoints(Slot(1), Slot(2)));
  EXPECT_EQ(-4.5, Slot(2).x[0].ToDouble());
  EXPECT_TRUE(Viewing().CursorEnabled());

  // Another extension is not read; a damaged file says so; a foreign one loses its caption.
  Press({Right});
  EXPECT_EQ("", Viewing().Open(Path("curve.txt")).message);
  EXPECT_TRUE(Slot(3).Empty());
  WriteText("damaged.pnt",
            "Points of  Transient process \r\nCreated by programm VELTAN\r\n\r\n"
            "Number of points = x2\r\n");
  EXPECT_EQ("File read error", Viewing().Open(Path("damaged.pnt")).message);
  EXPECT_TRUE(Slot(3).Empty());
  WriteText("foreign.pnt", "Points\r\nCreated elsewhere\r\n");
  Press({Left});
  EXPECT_EQ("", Viewing().Open(Path("foreign.pnt")).message);
  EXPECT_EQ("", Slot(2).caption);
  EXPECT_FALSE(Viewing().CursorEnabled());
  EXPECT_EQ(Path("curve.pnt"), Viewing().FileName());

  // "Save" writes the current slot to the current file.
  Press({Left});
  Viewing().engine().Slot(1).y[0] = Real48(7);
  EXPECT_EQ(FileQuestion::None, Viewing().Save().ask);
  EXPECT_EQ(7, ReadPointFile(Path("curve.pnt")).curve.y[0].ToDouble());

  // A file that cannot be written says why and keeps the current file.
  const ViewerReply failed = Viewing().SaveAs(Path("no/such/folder/c.pnt"));
  EXPECT_EQ(Path("no/such/folder/c.pnt"), failed.unwrittenFile);
  EXPECT_NE("", failed.writeError);
  EXPECT_EQ(Path("curve.pnt"), Viewing().FileName());
}

TEST_F(GraphViewingTest, SaveNeverWritesOverAZoomFile) {
  Viewing().SetPointsFolder(Path("Points"));
  Viewing().Start(Ramps(1));
  Viewing().ZoomInto(100, 40, 400, 350);
  ASSERT_EQ(Path("mpoint1.pnt"), Viewing().FileName());
  EXPECT_EQ(FileQuestion::SaveAs, Viewing().Save().ask);
  EXPECT_EQ(Path("Points"), Viewing().SaveStart());
}

TEST_F(GraphViewingTest, CurvesBeyondTheStoredRangeAreNotShown) {
  GraphRequest request = Ramps(2);
  request.curves[1].y[3] = 1e40;
  const ViewerReply reply = Viewing().Start(request);
  EXPECT_NE("", reply.message);
  EXPECT_TRUE(Viewing().IsViewing());
  for (int slot = 1; slot <= kCurveSlots; ++slot) EXPECT_TRUE(Slot(slot).Empty()) << slot;
}

TEST_F(GraphViewingTest, CommentsAreNumberedAndStayOnThePicture) {
  Viewing().Start(Ramps(1));
  EXPECT_EQ(1, Viewing().CreateComment("Comment 1"));
  EXPECT_EQ(2, Viewing().CreateComment("Comment 2"));
  EXPECT_EQ(2, Viewing().SelectedComment());
  const ViewerComment& second = Viewing().Comments()[1];
  EXPECT_EQ(GraphViewing::kCommentStart, second.x);
  EXPECT_EQ(GraphViewing::kCommentStart, second.y);
  Viewing().SetCommentText("Overshoot");
  EXPECT_EQ("Overshoot", Viewing().Comments()[1].text);

  Viewing().SetCommentSize(2, 100, 20);
  const struct {
    int x, y, expectedX, expectedY;
  } moves[] = {{-500, 5000, 0, GraphViewing::kPictureHeight - 20},
               {400, 40, 400, 40},
               {1000, -3, GraphViewing::kPictureWidth - 100, 0}};
  for (const auto& m : moves) {
    Viewing().MoveComment(2, m.x, m.y);
    EXPECT_EQ(m.expectedX, Viewing().Comments()[1].x) << m.x;
    EXPECT_EQ(m.expectedY, Viewing().Comments()[1].y) << m.y;
  }
  // A longer text moves it back inside.
  Viewing().SetCommentSize(2, 300, 20);
  EXPECT_EQ(GraphViewing::kPictureWidth - 300, Viewing().Comments()[1].x);

  Viewing().SelectComment(1);
  Viewing().DestroyComment();
  ASSERT_EQ(1u, Viewing().Comments().size());
  EXPECT_EQ(2, Viewing().Comments()[0].number);
  EXPECT_EQ(0, Viewing().SelectedComment());
  EXPECT_EQ(3, Viewing().NextCommentNumber());
}

TEST_F(GraphViewingTest, ScriptedHostLooksAtAQueuedViewingHeadless) {
  ScriptedHost host(folder_.string());
  const GraphRequest request = Ramps(1);
  // Without a queued viewing the graph is only recorded.
  host.ViewGraph(request);
  EXPECT_EQ(nullptr, host.LastViewing());

  const std::string saved = Path("step.pnt"), damaged = Path("damaged.pnt");
  WriteText("damaged.pnt",
            "Points of\r\nCreated by programm VELTAN\r\n\r\nNumber of points = ?\r\n");
  host.QueueViewing(
      {{Enter, Right, Enter, Right, Enter, Right, Enter, Home, Esc}, {saved, saved, damaged}});
  host.ViewGraph(request);
  const std::vector<std::string> expected = {
      "graph: kind 1 | Number:1 (1001 points)",
      "graph: kind 1 | Number:1 (1001 points)",
      "file: save as | " + saved,
      "file: open | " + saved,
      "file: open | " + damaged,
      "notice: File read error",
      "file: open | (cancelled)",
      "viewing: exit key 71",
  };
  EXPECT_EQ(expected, host.Transcript());
  const GraphViewing* viewing = host.LastViewing();
  ASSERT_NE(nullptr, viewing);
  EXPECT_EQ(0x4700, viewing->ExitCode());
  EXPECT_EQ("STEP", viewing->engine().Slot(2).caption);
  EXPECT_TRUE(viewing->engine().Slot(3).Empty());

  // Keys that run out close the window.
  host.QueueViewing({{Right}, {}});
  host.ViewGraph(request);
  EXPECT_EQ("viewing: exit key 27", host.Transcript().back());
}

}  // namespace
}  // namespace veltan
