#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "graphs/PlotEngine.h"
#include "support/CanvasCalls.h"
#include "support/Curves.h"

namespace veltan {
namespace {

// A picture of the batch tool's size: plot area 85..663 x 7..428.
constexpr int kWidth = 668, kHeight = 448;
constexpr int kRight = kWidth - 5, kBottom = kHeight - 20;
constexpr Color kBlack = 0x000000, kGray = 0x808080, kAqua = 0x00FFFF, kLime = 0x00FF00;

using Segment = testing::DrawnSegment;
using Text = testing::DrawnText;
using testing::MakeCurve;

struct Drawing : testing::CanvasCalls {
  using CanvasCalls::CanvasCalls;

  const Text* FindText(const std::string& text) const {
    for (const Text& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
  std::vector<Segment> InColour(Color pen) const {
    std::vector<Segment> found;
    std::copy_if(segments.begin(), segments.end(), std::back_inserter(found),
                 [&](const Segment& s) { return s.pen == pen; });
    return found;
  }
  bool HasSegment(int x1, int y1, int x2, int y2, Color pen, int width) const {
    return std::any_of(segments.begin(), segments.end(), [&](const Segment& s) {
      return s.x1 == x1 && s.y1 == y1 && s.x2 == x2 && s.y2 == y2 && s.pen == pen &&
             s.width == width;
    });
  }
};

Drawing Redraw(PlotEngine& engine) {
  RecordingCanvas canvas;
  engine.Redraw(canvas, kWidth, kHeight);
  return Drawing(canvas);
}

// The Y labels as drawn at the left of the plot, top to bottom, without the origin's label.
// A label starts 25 pixels left of the plot, or further left when it is too long for that.
std::vector<std::string> YLabels(const Drawing& d) {
  std::vector<Text> labels;
  for (const Text& t : d.texts)
    if (t.x <= PlotEngine::kLeft - 25 && t.x != 13 && t.y != kBottom + 5) labels.push_back(t);
  std::sort(labels.begin(), labels.end(), [](const Text& a, const Text& b) { return a.y < b.y; });
  std::vector<std::string> texts;
  for (const Text& t : labels) texts.push_back(t.text);
  return texts;
}

// The X labels under the plot, left to right (the origin label included).
std::vector<std::string> XLabels(const Drawing& d) {
  std::vector<Text> labels;
  for (const Text& t : d.texts)
    if (t.y == kBottom + 5) labels.push_back(t);
  std::sort(labels.begin(), labels.end(), [](const Text& a, const Text& b) { return a.x < b.x; });
  std::vector<std::string> texts;
  for (const Text& t : labels) texts.push_back(t.text);
  return texts;
}

using Strings = std::vector<std::string>;

TEST(PlotEngineTest, ConstantCurveIsDrawnFromZeroToItsValue) {
  PlotEngine engine;
  engine.Slot(1) = MakeCurve({0, 1, 2, 3}, {5, 5, 5, 5});
  const Drawing d = Redraw(engine);
  EXPECT_EQ(engine.minY, 0);
  EXPECT_EQ(engine.maxY, 5);
  EXPECT_EQ(engine.stepY, 1);
  EXPECT_EQ(YLabels(d), (Strings{" 5", " 4", " 3", " 2", " 1"}));
  EXPECT_EQ(engine.ScaleCaption(Axis::Y), "Scale(Y) = Y * 1");
  // The curve runs along the top of the plot, in slot 1's colour.
  for (const Segment& s : d.InColour(kLime)) EXPECT_EQ(s.y1, PlotEngine::kTop);
  EXPECT_FALSE(d.InColour(kLime).empty());
}

TEST(PlotEngineTest, OriginAxesAndLabelsOfACurveAcrossZero) {
  PlotEngine engine;
  engine.Slot(1) = MakeCurve({0, 2, 4, 6, 8}, {-2, 0, 3, 1, 0});
  const Drawing d = Redraw(engine);

  EXPECT_EQ(engine.x0, PlotEngine::kLeft);
  // The zero line lies 2/5 of the plot height above its bottom.
  EXPECT_NEAR(kBottom - engine.y0, 0.4 * (kBottom - PlotEngine::kTop), 1.0);
  EXPECT_EQ(engine.stepX, 1);
  EXPECT_EQ(engine.stepY, 1);
  EXPECT_EQ(XLabels(d), (Strings{"0", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"}));
  EXPECT_EQ(YLabels(d), (Strings{" 3", " 2", " 1", "-1", "-2"}));
  // The origin is labelled "0" on both axes.
  for (const auto& [x, y] :
       {std::pair{PlotEngine::kLeft - 23, engine.y0 - 5}, std::pair{engine.x0 - 3, kBottom + 5}})
    EXPECT_TRUE(std::any_of(d.texts.begin(), d.texts.end(),
                            [&](const Text& t) { return t.x == x && t.y == y && t.text == "0"; }))
        << x << "," << y;

  // Both axes three pixels wide, in gray.
  EXPECT_EQ(std::count_if(d.segments.begin(), d.segments.end(),
                          [](const Segment& s) { return s.width == 3; }),
            2);
  EXPECT_TRUE(d.HasSegment(PlotEngine::kLeft, engine.y0, kWidth - 4, engine.y0, kGray, 3));
  EXPECT_TRUE(
      d.HasSegment(PlotEngine::kLeft, PlotEngine::kTop, PlotEngine::kLeft, kBottom, kGray, 3));
  // The last multiple of each axis lands on the plot's edge, with its grid line.
  EXPECT_TRUE(d.HasSegment(kRight, PlotEngine::kTop, kRight, kBottom, kGray, 1));
  EXPECT_TRUE(
      d.HasSegment(PlotEngine::kLeft, PlotEngine::kTop, kRight, PlotEngine::kTop, kGray, 1));
  EXPECT_TRUE(d.HasSegment(PlotEngine::kLeft, kBottom, kRight, kBottom, kGray, 1));
  for (const Text& t : d.texts) EXPECT_EQ(t.color, kAqua) << t.text;
  // Points land where the scales put them.
  EXPECT_EQ(engine.PixelX(8), kRight);
  EXPECT_EQ(engine.PixelY(3), PlotEngine::kTop);
  EXPECT_EQ(engine.PixelY(-2), kBottom);
}

// The power of ten just below the largest magnitude, made finer while fewer than four of its
// multiples (the origin counted) lie in the range.
TEST(PlotEngineTest, GridStepIsThePowerOfTenJustBelowTheLargestMagnitude) {
  const struct {
    double maximum;
    double step;
    Strings labels;  // the Y labels, top to bottom, without the origin's "0"
  } cases[] = {
      {9, 1, {" 9", " 8", " 7", " 6", " 5", " 4", " 3", " 2", " 1"}},
      {10, 1, {"10", " 9", " 8", " 7", " 6", " 5", " 4", " 3", " 2", " 1"}},
      {10.5, 2, {" 5", " 4", " 3", " 2", " 1"}},  // tens and fives would give 2 and 3 ticks
      {0.3, 0.1, {" 3", " 2", " 1"}},             // 3 x 0.1 is a hair above 0.3 in binary
      {0.007, 0.001, {" 7", " 6", " 5", " 4", " 3", " 2", " 1"}},
      {250000, 50000, {" 5", " 4", " 3", " 2", " 1"}},
  };
  for (const auto& c : cases) {
    PlotEngine engine;
    engine.Slot(1) = MakeCurve({0, 1}, {0, c.maximum});
    const Drawing d = Redraw(engine);
    EXPECT_DOUBLE_EQ(engine.stepY, c.step) << c.maximum;
    Strings labels = YLabels(d);
    labels.erase(std::remove(labels.begin(), labels.end(), "0"), labels.end());
    EXPECT_EQ(labels, c.labels) << c.maximum;
  }
}

TEST(PlotEngineTest, ScaleCaptionsWriteTheStepByItsSize) {
  const struct {
    double step;
    const char* text;
  } cases[] = {
      {1, "1"},
      {10000, "10000"},
      {0.1, "0.100000"},
      {0.001, "0.001000"},
      {0.0001, "0.000100"},
      {0.00001, " 1.0E-0005"},
      {0.000001, " 1.0E-0006"},
      {100000, " 1.0E+0005"},
      {1e-31, " 1.0E-0031"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlotEngine::FormatStep(c.step), c.text) << c.step;

  PlotEngine engine;
  engine.Slot(1) = MakeCurve({0, 0.002}, {0, 40});
  Redraw(engine);
  EXPECT_EQ(engine.ScaleCaption(Axis::X), "Scale(X) = X * 0.000500");
  EXPECT_EQ(engine.ScaleCaption(Axis::Y), "Scale(Y) = Y * 10");
}

TEST(PlotEngineTest, LogarithmicAxisPlotsExponentsAndLabelsPowers) {
  PlotEngine engine;
  engine.yAxis.logarithmic = true;
  engine.Slot(1) = MakeCurve({0, 1, 2, 3}, {1, 10, 100, 0});
  EXPECT_DOUBLE_EQ(engine.Transform(100, Axis::Y, 1), 2);
  EXPECT_EQ(engine.Transform(1, Axis::Y, 1), 0);
  EXPECT_DOUBLE_EQ(engine.Transform(0, Axis::Y, 1), -5);  // raised to 0.00001
  const Drawing d = Redraw(engine);
  EXPECT_EQ(engine.stepY, 1);
  const Strings labels = YLabels(d);
  EXPECT_EQ(labels, (Strings{"100", "10", "0.1", "0.01", "0.001", "0.0001", "0.00001"}));
  EXPECT_NE(d.FindText("1"), nullptr);  // the origin
  // The point 100 is drawn at the height of 2, where its label is.
  const Text* hundred = d.FindText("100");
  ASSERT_NE(hundred, nullptr);
  EXPECT_EQ(hundred->y, engine.PixelY(2) - 5);
  const auto curve = d.InColour(kLime);
  ASSERT_EQ(curve.size(), 3u);
  EXPECT_EQ(curve[1].y2, engine.PixelY(2));

  // Bases 0 and 1 are nudged off their singular values.
  const struct {
    double base, value, expected;
  } bases[] = {{2, 8, 3},
               {0, 0.01, std::log(0.01) / std::log(0.0001)},
               {1, 2, std::log(2) / std::log(1.0001)}};
  for (const auto& b : bases) {
    PlotEngine e;
    e.xAxis.logarithmic = true;
    e.xAxis.base = b.base;
    EXPECT_NEAR(e.Transform(b.value, Axis::X, 1), b.expected, 1e-9) << b.base;
  }
}

TEST(PlotEngineTest, NormalisingDividesByTheThirdFromLastValue) {
  PlotEngine engine;
  engine.normalise = true;
  engine.Slot(1) = MakeCurve({0, 1, 2, 3, 4}, {1, 2, -4, 8, 6});  // Y[n - 3] = -4
  engine.Slot(2) = MakeCurve({0, 1, 2, 3}, {3, 0, 5, 7});         // Y[n - 3] = 0: unchanged
  engine.Slot(4) = MakeCurve({0, 1}, {3, 9});                     // no entry n - 3: unchanged
  EXPECT_EQ(engine.Transform(8, Axis::Y, 1), 2);
  EXPECT_EQ(engine.Transform(7, Axis::Y, 2), 7);
  EXPECT_EQ(engine.Transform(9, Axis::Y, 4), 9);
  EXPECT_EQ(engine.Transform(8, Axis::X, 1), 8);

  const Drawing d = Redraw(engine);
  EXPECT_EQ(engine.maxY, 9);
  const Strings expected{"4", "0", std::string(11, ' '), std::string(11, ' '),
                         std::string(11, ' ')};
  const auto legend = engine.LegendTexts();
  EXPECT_EQ(Strings(legend.begin(), legend.end()), expected);
  for (int j = 1; j <= kCurveSlots; ++j) {
    const auto at = std::find_if(d.texts.begin(), d.texts.end(),
                                 [&](const Text& t) { return t.x == 13 && t.y == 27 * j - 10; });
    ASSERT_NE(at, d.texts.end()) << j;
    EXPECT_EQ(at->text, expected[j - 1]);
    EXPECT_EQ(at->color, SlotColor(j));
  }

  // The legend shows the first six characters of the divisor; none without normalising.
  engine.Slot(1).y[2] = Real48(3.14159265);
  EXPECT_EQ(engine.LegendTexts()[0], "3.1415");
  engine.normalise = false;
  EXPECT_EQ(engine.Transform(8, Axis::Y, 1), 8);
  const Drawing plain = Redraw(engine);
  EXPECT_EQ(std::count_if(plain.texts.begin(), plain.texts.end(),
                          [](const Text& t) { return t.x == 13; }),
            0);
}

// Points beyond the typed limits are not moved onto the edge: the curve is cut where it leaves
// the box around the plot, so no flat stretch appears that is not in the data.
TEST(PlotEngineTest, SegmentsOutsideThePlotAreClippedAtItsEdge) {
  PlotEngine engine;
  engine.xAxis.minimum = 0;
  engine.yAxis.maximum = 10;
  // Three points left of the typed minimum, then inside; then above the typed maximum.
  engine.Slot(1) = MakeCurve({-30, -20, -10, 5, 10, 15, 20}, {1, 2, 3, 4, 50, 60, 5});
  const Drawing d = Redraw(engine);
  const auto curve = d.InColour(kLime);
  ASSERT_FALSE(curve.empty());
  for (const Segment& s : curve) {
    for (int x : {s.x1, s.x2}) EXPECT_TRUE(x >= 83 && x <= kWidth - 1) << x;
    for (int y : {s.y1, s.y2}) EXPECT_TRUE(y >= 4 && y <= kHeight - 18) << y;
    // Nothing runs along an edge.
    EXPECT_FALSE(s.y1 == 4 && s.y2 == 4) << s.x1 << " " << s.x2;
    EXPECT_FALSE(s.x1 == 83 && s.x2 == 83) << s.y1 << " " << s.y2;
  }
  EXPECT_TRUE(d.InColour(kBlack).size() <= 1u);  // only the background
  // The stroke from X = -10 into the plot starts on the left edge, on the line between the
  // points; the rise from X = 5 to 10 ends at the top edge on its own line.
  const double slope =
      double(engine.PixelY(4) - engine.PixelY(3)) / (engine.PixelX(5) - engine.PixelX(-10));
  const int yAtEdge =
      static_cast<int>(std::lround(engine.PixelY(3) + slope * (83 - engine.PixelX(-10))));
  EXPECT_TRUE(d.HasSegment(83, yAtEdge, engine.PixelX(5), engine.PixelY(4), kLime, 1));
  const bool reachesTop = std::any_of(curve.begin(), curve.end(), [&](const Segment& s) {
    return s.x1 == engine.PixelX(5) && s.y2 == 4 && s.x2 > s.x1 && s.x2 < engine.PixelX(10);
  });
  EXPECT_TRUE(reachesTop);
  // The fall from X = 15 (above) to 20 comes in from the top edge.
  EXPECT_TRUE(std::any_of(curve.begin(), curve.end(), [&](const Segment& s) {
    return s.y1 == 4 && s.x2 == engine.PixelX(20) && s.y2 == engine.PixelY(5);
  }));
}

TEST(PlotEngineTest, PointsInOnePixelColumnAreDrawnAsOneStroke) {
  // Up, down, up again inside the column of X = 0, then over to X = 1.
  PlotEngine engine;
  engine.Slot(1) = MakeCurve({0, 0, 0, 0, 1}, {1, 3, 0, 2, 2});
  const Drawing d = Redraw(engine);
  const auto curve = d.InColour(kLime);
  ASSERT_EQ(curve.size(), 2u);
  const int x = engine.PixelX(0);
  EXPECT_TRUE(d.HasSegment(x, engine.PixelY(3), x, engine.PixelY(0), kLime, 1));
  EXPECT_TRUE(d.HasSegment(x, engine.PixelY(2), engine.PixelX(1), engine.PixelY(2), kLime, 1));
}

TEST(PlotEngineTest, NearlyFlatRangeStillSpansThePlot) {
  // Two X values one 6-byte step apart around 1e30: the origin lies far outside any int.
  PlotEngine engine;
  const Real48 a(1e30), b(1e30 * (1 + 4e-12));
  ASSERT_NE(a.ToDouble(), b.ToDouble());
  engine.Slot(1).x = {a, b};
  engine.Slot(1).y = {0, 1};
  const Drawing d = Redraw(engine);
  const auto curve = d.InColour(kLime);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_EQ(curve[0].x1, PlotEngine::kLeft);
  EXPECT_EQ(curve[0].x2, kRight);
}

TEST(PlotEngineTest, CrossModeMarksEveryPoint) {
  PlotEngine engine;
  engine.drawingMode = 2;
  engine.Slot(1) = MakeCurve({0, 1, 2}, {0, 1, 2});
  const Drawing d = Redraw(engine);
  const auto lines = d.InColour(kLime);
  ASSERT_EQ(lines.size(), 6u);  // two diagonals at each of three points
  const int x = engine.PixelX(2), y = engine.PixelY(2);
  EXPECT_TRUE(d.HasSegment(x - 3, y - 3, x + 3, y + 3, kLime, 1));
  EXPECT_TRUE(d.HasSegment(x - 3, y + 3, x + 3, y - 3, kLime, 1));
}

TEST(PlotEngineTest, EmptyCurveSetOnlyClearsThePicture) {
  PlotEngine engine;
  RecordingCanvas canvas;
  engine.Redraw(canvas, kWidth, kHeight);
  EXPECT_EQ(canvas.calls, (Strings{"brush 000000", "fill 0 0 667 447"}));
}

TEST(PlotEngineTest, LoadCopiesCurvesIntoTheirSlots) {
  PlotEngine engine;
  engine.current = 3;
  engine.Slot(5) = MakeCurve({1}, {1});
  GraphRequest request;
  request.plotKind = 2;
  request.drawingMode = 0;
  request.curves = {
      {"Number:4", {0, 1, 2}, {5, 6, 7}}, {"Number:5", {}, {}}, {"Number:6", {0, 1, 2}, {1, 2}}};
  engine.Load(request);
  EXPECT_EQ(engine.current, 1);
  EXPECT_EQ(engine.plotKind, 2);
  EXPECT_EQ(engine.drawingMode, 0);
  EXPECT_EQ(engine.Title(), " Phase  plane ");
  EXPECT_EQ(engine.Slot(1).Count(), 3);
  EXPECT_EQ(engine.Slot(1).caption, "Number:4");
  EXPECT_EQ(engine.Slot(1).y[2], 7);
  EXPECT_TRUE(engine.Slot(2).Empty());
  EXPECT_EQ(engine.Slot(3).Count(), 2);
  EXPECT_TRUE(engine.Slot(5).Empty());

  // A value no 6-byte real holds is refused and the curves stay as they were.
  request.curves = {{"bad", {0, 1}, {1, HUGE_VAL}}};
  EXPECT_THROW(engine.Load(request), ArithmeticOverflow);
  EXPECT_EQ(engine.Slot(1).caption, "Number:4");
}

TEST(PlotEngineTest, ZoomExtractTakesTheStretchAcrossTheRectangle) {
  PlotEngine engine;
  std::vector<double> xs, ys;
  for (int i = 0; i <= 10; ++i) {
    xs.push_back(i);
    ys.push_back(i);
  }
  engine.Slot(1) = MakeCurve(xs, ys);
  engine.Slot(1).caption = "Number:3";
  Redraw(engine);
  // X from 2 to 5 on the 574-pixel overlay (57.4 pixels a unit), the whole height.
  const auto extract = engine.ZoomExtract(380, 364, 200, 7);
  ASSERT_TRUE(extract.has_value());
  EXPECT_EQ(extract->caption, "Number:3");  // the curve keeps its name
  // Points 3..5 lie inside; their neighbours come along, so the view reaches its edges.
  ASSERT_EQ(extract->Count(), 5);
  EXPECT_EQ(extract->x[0], 2);
  EXPECT_EQ(extract->x[4], 6);
  const auto window = engine.ZoomBounds(380, 364, 200, 7);
  EXPECT_NEAR(window.fromX, 115.0 / 57.4, 1e-9);
  EXPECT_NEAR(window.toX, 295.0 / 57.4, 1e-9);
  // Two points are not an extract; nor is an empty current slot.
  EXPECT_FALSE(engine.ZoomExtract(200, 7, 315, 364).has_value());
  engine.current = 2;
  EXPECT_FALSE(engine.ZoomExtract(85, 7, 659, 364).has_value());

  // The extract is in plotted units: logarithms of a logarithmic axis.
  PlotEngine log;
  log.yAxis.logarithmic = true;
  log.Slot(1) = MakeCurve({1, 2, 3, 4}, {1, 10, 100, 1000});
  Redraw(log);
  const auto logExtract = log.ZoomExtract(0, 0, 700, 400);
  ASSERT_TRUE(logExtract.has_value());
  EXPECT_DOUBLE_EQ(logExtract->y[3].ToDouble(), Real48(3.0).ToDouble());
}

TEST(PlotEngineTest, ZoomExtractReadsAtMost4998Points) {
  PlotEngine engine;
  std::vector<double> xs(5001), ys(5001, 1);
  for (int i = 0; i < 5001; ++i) xs[i] = i;
  engine.Slot(1) = MakeCurve(xs, ys);
  Redraw(engine);
  const auto extract = engine.ZoomExtract(0, 0, 700, 400);
  ASSERT_TRUE(extract.has_value());
  EXPECT_EQ(extract->Count(), 4998);
}

// A zoomed extract lies far from the origin: its grid still shows at least four labelled ticks
// on each axis, in multiples of the step the caption states.
TEST(PlotEngineTest, ARangeAwayFromTheOriginKeepsFourLabelledTicks) {
  PlotEngine engine;
  engine.Slot(1) = MakeCurve({3.2, 3.3, 3.4, 3.5}, {10.1, 10.4, 10.2, 10.3});
  const Drawing d = Redraw(engine);
  EXPECT_DOUBLE_EQ(engine.stepX, 0.1);
  EXPECT_DOUBLE_EQ(engine.stepY, 0.1);
  EXPECT_EQ(XLabels(d), (Strings{"32", "33", "34", "35"}));
  EXPECT_EQ(YLabels(d), (Strings{"104", "103", "102", "101"}));
  EXPECT_EQ(engine.ScaleCaption(Axis::X), "Scale(X) = X * 0.100000");
}

TEST(PlotEngineTest, ValueLabelsWriteWhatEachTickStandsFor) {
  PlotEngine engine;
  engine.valueLabels = true;
  engine.Slot(1) = MakeCurve({0, 0.002}, {-40, 40});
  const Drawing d = Redraw(engine);
  EXPECT_EQ(XLabels(d), (Strings{"0", "0.0005", "0.0010", "0.0015", "0.0020"}));
  EXPECT_EQ(YLabels(d), (Strings{"40", "30", "20", "10", "-10", "-20", "-30", "-40"}));

  const struct {
    double value;
    const char* text;
  } numbers[] = {{0, "0"},
                 {2.5, "2.5"},
                 {-0.25, "-250e-3"},
                 {1500, "1.5e3"},
                 {0.00015, "150e-6"},
                 {999999.9, "1e6"},
                 {0.30000000000000004, "300e-3"}};
  for (const auto& n : numbers) EXPECT_EQ(EngineeringNumber(n.value), n.text) << n.value;

  // Plain decimals where they fit, engineering notation for very small or large values.
  const struct {
    double low, high;
    Strings y;
  } axes[] = {{0, 1, {"1.0", "0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"}},
              {-2, 2, {"2", "1", "-1", "-2"}},
              {0, 0.00002, {"20e-6", "15e-6", "10e-6", "5e-6"}},
              {0, 5e7, {"50e6", "40e6", "30e6", "20e6", "10e6"}}};
  for (const auto& axis : axes) {
    PlotEngine plain;
    plain.valueLabels = true;
    plain.Slot(1) = MakeCurve({0, 1}, {axis.low, axis.high});
    EXPECT_EQ(YLabels(Redraw(plain)), axis.y) << axis.high;
  }
}

// Long labels move left rather than into the plot, and neighbouring labels never overlap.
TEST(PlotEngineTest, TickLabelsStayClearOfThePlotAndOfEachOther) {
  PlotEngine engine;
  engine.valueLabels = true;
  engine.Slot(1) = MakeCurve({-123456, 123456}, {0.000001, 0.000009});
  const Drawing d = Redraw(engine);
  std::vector<Text> under;
  for (const Text& t : d.texts) {
    const int width = 6 * static_cast<int>(t.text.size());  // the recording canvas' measure
    if (t.y == kBottom + 5)
      under.push_back(t);
    else
      EXPECT_LE(t.x + width, PlotEngine::kLeft - 6) << t.text;
  }
  std::sort(under.begin(), under.end(), [](const Text& a, const Text& b) { return a.x < b.x; });
  ASSERT_GE(under.size(), 4u);
  for (size_t i = 1; i < under.size(); ++i)
    EXPECT_LT(under[i - 1].x + 6 * static_cast<int>(under[i - 1].text.size()), under[i].x)
        << under[i - 1].text << " and " << under[i].text;
}

TEST(PlotEngineTest, ADocumentCarriesItsTitleScalesAndCurveCaptions) {
  PlotEngine engine;
  engine.plotKind = 1;
  engine.style = PlotStyle::Paper();
  engine.Slot(1) = MakeCurve({0, 1, 2}, {0, 1, 4});
  engine.Slot(1).caption = "Number:2";
  engine.Slot(3) = MakeCurve({0, 1, 2}, {1, 2, 3});
  engine.Slot(3).caption = "OUT.PNT";
  RecordingCanvas canvas;
  engine.DrawDocument(canvas, kWidth, kHeight);
  const Drawing d(canvas);
  for (const char* text : {"Transient process", "Scale(X) = X * 0.500000", "Scale(Y) = Y * 1",
                           "1: Number:2", "3: OUT.PNT"})
    EXPECT_NE(d.FindText(text), nullptr) << text;
  // On paper: a white page, each curve in its own colour, black text.
  EXPECT_EQ(d.boxes.front().brush, 0xFFFFFFu);
  const PlotStyle paper = PlotStyle::Paper();
  EXPECT_FALSE(d.InColour(paper.curves[0]).empty());
  EXPECT_FALSE(d.InColour(paper.curves[2]).empty());
  EXPECT_NE(paper.curves[0], paper.curves[2]);
  EXPECT_NE(paper.patterns[0], paper.patterns[1]);
  EXPECT_EQ(d.FindText("1: Number:2")->color, 0x000000u);
  // The plot lies between the title and the captions.
  const Text* title = d.FindText("Transient process");
  const Text* scale = d.FindText("Scale(X) = X * 0.500000");
  ASSERT_NE(scale, nullptr);
  EXPECT_LT(title->y, PlotEngine::kTitleHeight);
  EXPECT_GT(scale->y, PlotEngine::kTitleHeight + engine.PixelY(0));
  EXPECT_LT(scale->y, kHeight);
}

TEST(PlotEngineTest, TitlesExistForEveryKindInEveryLanguage) {
  EXPECT_EQ(PlotTitle(1, Language::English), " Transient process ");
  EXPECT_EQ(PlotTitle(1, Language::Russian), " Переходный процесс");
  EXPECT_EQ(PlotTitle(13, Language::Russian), "Mikhailov's Godograph");
  EXPECT_EQ(PlotTitle(99, Language::English), " Graphics");
  for (Language language : {Language::English, Language::Russian, Language::Romanian}) {
    EXPECT_EQ(PlotTitle(10, language), PlotTitle(6, language));
    for (int kind = 0; kind <= 13; ++kind) EXPECT_FALSE(PlotTitle(kind, language).empty()) << kind;
  }
  // Romanian titles go into point files in the 1251 code page: plain letters only.
  for (int kind = 0; kind <= 13; ++kind)
    for (unsigned char c : PlotTitle(kind, Language::Romanian)) EXPECT_LT(c, 0x80) << kind;
}

// A viewer frames plots in the complex plane around the origin with both axes: one real root
// (no imaginary span) still gets an imaginary axis; the Nyquist plot marks (-1, j0); the phase
// plot says its unit.
TEST(PlotEngineTest, ComplexPlanePlotsShowTheOriginAndBothAxes) {
  PlotEngine roots;
  roots.readableFrames = true;
  roots.plotKind = 12;
  roots.drawingMode = 0;
  roots.Slot(1) = MakeCurve({-6}, {0});
  const Drawing field = Redraw(roots);
  EXPECT_LT(roots.minX, -6);
  EXPECT_GT(roots.maxX, 0);
  EXPECT_LT(roots.minY, -1);
  EXPECT_GT(roots.maxY, 1);
  EXPECT_FALSE(field.InColour(kLime).empty()) << "the root's cross is inside the frame";

  PlotEngine nyquist;
  nyquist.readableFrames = true;
  nyquist.plotKind = 3;
  nyquist.Slot(1) = MakeCurve({0.5, 0.3, 0.1}, {0, -0.2, -0.1});
  const Drawing plot = Redraw(nyquist);
  EXPECT_LT(nyquist.minX, -1);
  EXPECT_TRUE(plot.FindText("(-1, j0)"));

  PlotEngine phase;
  phase.readableFrames = true;
  phase.plotKind = 7;
  phase.Slot(1) = MakeCurve({0, 1, 2}, {0, -0.5, -1.2});
  EXPECT_TRUE(Redraw(phase).FindText("phase, rad"));
  // In degrees as a View choice: the axis, its unit and the values the cursor reads.
  phase.phaseInDegrees = true;
  EXPECT_TRUE(Redraw(phase).FindText("phase, deg"));
  EXPECT_NEAR(phase.minY, -1.2 * 180 / M_PI, 1e-9);
  EXPECT_NEAR(phase.Transform(-0.5, Axis::Y, 1), -0.5 * 180 / M_PI, 1e-9);
  // The batch pictures keep their frames.
  PlotEngine batch;
  batch.plotKind = 12;
  batch.Slot(1) = MakeCurve({-6, -2}, {1, -1});
  Redraw(batch);
  EXPECT_EQ(batch.maxX, -2);
}

}  // namespace
}  // namespace veltan
