#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "platform/scripted/RecordingCanvas.h"
#include "shell/SchemePainter.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

// The recorded calls turned back into what they draw, each with the colour it is drawn in.
struct Segment {
  int x1, y1, x2, y2;
  Color pen;
};
struct Box {  // rect, fill and ellipse
  std::string kind;
  int left, top, right, bottom;
  Color pen, brush;
};
struct Label {
  int x, y;
  std::string text;
  Color color;
};

struct Drawing {
  std::vector<Segment> segments;
  std::vector<Box> boxes;
  std::vector<Label> texts;

  explicit Drawing(const RecordingCanvas& canvas) {
    Color pen = 0, brush = 0, text = 0;
    int x = 0, y = 0;
    for (const std::string& call : canvas.calls) {
      std::istringstream in(call);
      std::string name;
      in >> name;
      if (name == "pen") {
        in >> std::hex >> pen;
      } else if (name == "brush") {
        in >> std::hex >> brush;
      } else if (name == "textcolor") {
        in >> std::hex >> text;
      } else if (name == "move") {
        in >> x >> y;
      } else if (name == "line") {
        int x2, y2;
        in >> x2 >> y2;
        segments.push_back({x, y, x2, y2, pen});
        x = x2;
        y = y2;
      } else if (name == "rect" || name == "fill" || name == "ellipse") {
        Box b{name, 0, 0, 0, 0, pen, brush};
        in >> b.left >> b.top >> b.right >> b.bottom;
        boxes.push_back(b);
      } else if (name == "text") {
        Label t{0, 0, "", text};
        in >> t.x >> t.y;
        std::getline(in, t.text);
        t.text.erase(0, 1);
        texts.push_back(t);
      }
    }
  }

  // Whether some segment passes through the pixel (axis-parallel segments, or an end point).
  bool Reaches(int px, int py) const {
    return std::any_of(segments.begin(), segments.end(), [&](const Segment& s) {
      if (s.x1 == s.x2 && s.x1 == px)
        return py >= std::min(s.y1, s.y2) && py <= std::max(s.y1, s.y2);
      if (s.y1 == s.y2 && s.y1 == py)
        return px >= std::min(s.x1, s.x2) && px <= std::max(s.x1, s.x2);
      return (s.x1 == px && s.y1 == py) || (s.x2 == px && s.y2 == py);
    });
  }
  int CountBoxes(const std::string& kind, int l, int t, int r, int b) const {
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [&](const Box& x) {
      return x.kind == kind && x.left == l && x.top == t && x.right == r && x.bottom == b;
    }));
  }
  const Box* FindBox(const std::string& kind, int l, int t, int r, int b) const {
    for (const Box& x : boxes)
      if (x.kind == kind && x.left == l && x.top == t && x.right == r && x.bottom == b) return &x;
    return nullptr;
  }
};

// Everything drawn lies inside the rectangle (texts by their top-left corner).
void ExpectInside(const Drawing& d, int l, int t, int r, int b, const std::string& what) {
  auto in = [&](int x, int y) { return x >= l && x <= r && y >= t && y <= b; };
  for (const Segment& s : d.segments)
    EXPECT_TRUE(in(s.x1, s.y1) && in(s.x2, s.y2))
        << what << ": line " << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2;
  for (const Box& x : d.boxes)
    EXPECT_TRUE(in(x.left, x.top) && in(x.right, x.bottom))
        << what << ": " << x.kind << " " << x.left << "," << x.top << " - " << x.right << ","
        << x.bottom;
  for (const Label& x : d.texts)
    EXPECT_TRUE(in(x.x, x.y)) << what << ": text " << x.text << " at " << x.x << "," << x.y;
}

constexpr int kX = 42, kY = 33;  // an element drawn at cell (2, 3)

TEST(SchemePainterTest, EveryPictureStaysInsideItsRectangleInItsStyleColour) {
  const SchemeColors colors;
  const struct {
    ElementStyle style;
    Color ink;
  } styles[] = {{ElementStyle::Normal, colors.normal},
                {ElementStyle::Marked, colors.marked},
                {ElementStyle::Error, colors.error}};
  for (const auto& style : styles)
    for (int code = 1; code <= kMaxCode; ++code) {
      RecordingCanvas canvas;
      DrawElement(canvas, code, kX, kY, style.style, colors);
      const Drawing d(canvas);
      const int w = code >= 22 ? 63 : 21, h = code >= 22 ? 33 : 11;
      const std::string what = "code " + std::to_string(code);
      ExpectInside(d, kX, kY, kX + w - 1, kY + h - 1, what);
      for (const Segment& s : d.segments) EXPECT_EQ(s.pen, style.ink) << what;
      for (const Box& b : d.boxes)
        if (b.kind != "fill") {
          EXPECT_EQ(b.pen, style.ink) << what << " " << b.kind;
        }
      for (const Label& t : d.texts) EXPECT_EQ(t.color, style.ink) << what << " " << t.text;
    }
}

TEST(SchemePainterTest, ErasedCellIsOnlyBackground) {
  RecordingCanvas canvas;
  DrawElement(canvas, 0, kX, kY, ElementStyle::Normal);
  const Drawing d(canvas);
  EXPECT_TRUE(d.segments.empty());
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.CountBoxes("fill", kX, kY, kX + 20, kY + 10), 1);
  EXPECT_EQ(d.boxes[0].brush, SchemeColors{}.background);
}

TEST(SchemePainterTest, LinePiecesMeetTheEdgesTheyAreOpenTo) {
  // Sides a piece is open to: right, left, down, up.
  const struct {
    int code;
    bool right, left, down, up;
  } cases[] = {
      {5, 1, 1, 0, 0},
      {6, 0, 0, 1, 1},
      {7, 0, 1, 0, 1},
      {8, 1, 0, 0, 1},
      {9, 1, 0, 1, 0},
      {10, 0, 1, 1, 0},
      {11, 1, 1, 1, 1},
      {12, 1, 1, 1, 1},
      {13, 1, 1, 1, 0},
      {14, 1, 0, 1, 1},
      {15, 0, 1, 1, 1},
      {16, 1, 1, 0, 1},
      // Arrows: the head at the side it points to, the shaft from the opposite side.
      {1, 1, 1, 0, 0},
      {2, 1, 1, 0, 0},
      {3, 0, 0, 1, 1},
      {4, 0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    RecordingCanvas canvas;
    DrawElement(canvas, c.code, kX, kY, ElementStyle::Normal);
    const Drawing d(canvas);
    EXPECT_EQ(d.Reaches(kX + 20, kY + 5), c.right) << "code " << c.code << " right";
    EXPECT_EQ(d.Reaches(kX, kY + 5), c.left) << "code " << c.code << " left";
    EXPECT_EQ(d.Reaches(kX + 10, kY + 10), c.down) << "code " << c.code << " down";
    EXPECT_EQ(d.Reaches(kX + 10, kY), c.up) << "code " << c.code << " up";
    // A closed side is not touched anywhere along its edge.
    for (const Segment& s : d.segments) {
      if (!c.right) {
        EXPECT_TRUE(s.x1 < kX + 20 && s.x2 < kX + 20) << "code " << c.code;
      }
      if (!c.left) {
        EXPECT_TRUE(s.x1 > kX && s.x2 > kX) << "code " << c.code;
      }
      if (!c.down) {
        EXPECT_TRUE(s.y1 < kY + 10 && s.y2 < kY + 10) << "code " << c.code;
      }
      if (!c.up) {
        EXPECT_TRUE(s.y1 > kY && s.y2 > kY) << "code " << c.code;
      }
    }
  }
}

TEST(SchemePainterTest, CrossingLeavesTheHorizontalLineOpenWhereTheVerticalPasses) {
  RecordingCanvas canvas;
  DrawElement(canvas, 11, kX, kY, ElementStyle::Normal);
  const Drawing d(canvas);
  // The vertical line runs through the middle; the horizontal one hops over it.
  int horizontalAtMiddle = 0;
  for (const Segment& s : d.segments)
    if (s.y1 == kY + 5 && s.y2 == kY + 5 && std::min(s.x1, s.x2) <= kX + 10 &&
        std::max(s.x1, s.x2) >= kX + 10)
      ++horizontalAtMiddle;
  EXPECT_EQ(horizontalAtMiddle, 0);
  EXPECT_TRUE(d.Reaches(kX + 10, kY + 5));
  EXPECT_TRUE(d.boxes.size() == 1);  // the background only: no junction dot
}

TEST(SchemePainterTest, SubtractingJunctionShowsItsMinusEntries) {
  // Horizontal strokes above or below the middle row fill the minus sectors: 18 takes the minus
  // from below, 19 from above, 20 from both; 17 and 21 have none.
  const struct {
    int code;
    bool below, above;
  } cases[] = {{17, false, false},
               {18, true, false},
               {19, false, true},
               {20, true, true},
               {21, false, false}};
  for (const auto& c : cases) {
    RecordingCanvas canvas;
    DrawElement(canvas, c.code, kX, kY, ElementStyle::Normal);
    const Drawing d(canvas);
    bool below = false, above = false;
    for (const Segment& s : d.segments)
      if (s.y1 == s.y2 && s.x1 != s.x2) {
        below |= s.y1 > kY + 5;
        above |= s.y1 < kY + 5;
      }
    EXPECT_EQ(below, c.below) << "code " << c.code;
    EXPECT_EQ(above, c.above) << "code " << c.code;
    // The junction joins lines from all four sides.
    EXPECT_TRUE(d.Reaches(kX, kY + 5) && d.Reaches(kX + 20, kY + 5)) << "code " << c.code;
    EXPECT_TRUE(d.FindBox("ellipse", kX + 5, kY, kX + 15, kY + 10)) << "code " << c.code;
  }
}

TEST(SchemePainterTest, BankPicks) {
  const struct {
    int x, y, code;
  } big[] = {
      {5, 10, 22},     {74, 49, 22},     {75, 10, 23},    {145, 10, 24}, {214, 10, 24},
      {215, 10, -1},   {400, 10, -1},    {0, 0, 22},      {5, 50, 25},   {5, 41 * 40 + 10, 145},
      {75, 1689, 146}, {145, 1689, 147}, {145, 1690, -1}, {-1, 20, -1},  {20, -1, -1},
  };
  for (const auto& c : big) EXPECT_EQ(BigBankCodeAt(c.x, c.y), c.code) << c.x << "," << c.y;

  for (int code = 0; code <= 21; ++code) {
    const int k = code % 9, r = code / 9;
    EXPECT_EQ(SmallBankCodeAt(k * 25 + 3 + 10, r * 15 + 11 + 5), code);
  }
  EXPECT_EQ(SmallBankCodeAt(4 * 25 + 13, 2 * 15 + 16), -1);  // row 2 holds 18..21 only
  EXPECT_EQ(SmallBankCodeAt(9 * 25 + 5, 16), -1);
  EXPECT_EQ(SmallBankCodeAt(10, 2), -1);
}

// The block frames (62 x 32) that a drawing holds, by their top-left corners.
std::vector<std::pair<int, int>> BlockFrames(const Drawing& d) {
  std::vector<std::pair<int, int>> frames;
  for (const Box& b : d.boxes)
    if (b.kind == "rect" && b.right - b.left == 61 && b.bottom - b.top == 31)
      frames.push_back({b.left, b.top});
  return frames;
}

TEST(SchemePainterTest, EveryBigBankIconPicksItsOwnCodeAndTheSelectedOneIsHighlighted) {
  const SchemeColors colors;
  RecordingCanvas canvas;
  DrawBigBank(canvas, 100, colors);
  const Drawing d(canvas);
  const auto frames = BlockFrames(d);
  ASSERT_EQ(frames.size(), 126u);
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_EQ(BigBankCodeAt(frames[i].first + 31, frames[i].second + 16), 22 + int(i));
  // Code 100 is in row 26, column 0: its place is filled with the selection colour and its
  // picture drawn in the marked colour.
  const int left = 5, top = 26 * 40 + 10;
  const Box* place = d.FindBox("fill", left, top, left + 69, top + 39);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->brush, colors.bankSelection);
  const Box* frame = d.FindBox("rect", left + 4, top + 4, left + 65, top + 35);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->pen, colors.marked);
  EXPECT_EQ(d.FindBox("rect", 75 + 4, top + 4, 75 + 65, top + 35)->pen, colors.normal);
}

TEST(SchemePainterTest, SmallBankDrawsEachElementWhereItIsPicked) {
  const SchemeColors colors;
  RecordingCanvas canvas;
  DrawSmallBank(canvas, 12, colors);
  const Drawing d(canvas);
  // Each element clears its cell of 21 x 11 first; that cell's middle picks the element.
  std::vector<int> picked;
  for (const Box& b : d.boxes)
    if (b.kind == "fill" && b.right - b.left == 20 && b.bottom - b.top == 10)
      picked.push_back(SmallBankCodeAt(b.left + 10, b.top + 5));
  std::vector<int> expected;
  for (int code = 1; code <= 21; ++code) expected.push_back(code);
  EXPECT_EQ(picked, expected);
  // The crossing (12 = 3 + 9) is selected.
  bool marked = false;
  for (const Segment& s : d.segments)
    marked |= s.pen == colors.marked && s.x1 >= 3 * 25 + 3 && s.x1 <= 3 * 25 + 23 &&
              s.y1 >= 15 + 11 && s.y1 <= 15 + 21;
  EXPECT_TRUE(marked);
}

struct SchemeFixture : ::testing::Test {
  Scheme scheme{BlockFamilies()};
  PaintOptions options;
  SchemeColors colors;
  SchemeFixture() { options.showNames = false; }
  Drawing Redraw() {
    RecordingCanvas canvas;
    RedrawScheme(canvas, scheme, options, colors);
    return Drawing(canvas);
  }
  // The names and descriptions written (the pictures' own texts left out).
  std::vector<Label> Labels(const Drawing& d) const {
    std::vector<Label> labels;
    for (const Label& t : d.texts)
      if (t.color == colors.label || t.color == colors.description) labels.push_back(t);
    return labels;
  }
};

using SchemeDrawingTest = SchemeFixture;

TEST_F(SchemeDrawingTest, ClearsTheDrawingAndDrawsEachBlockOnceWithItsNumber) {
  ASSERT_EQ(scheme.PlaceElement(4, 3, 22), PlaceResult::Placed);
  RecordingCanvas canvas;
  RedrawScheme(canvas, scheme, options, colors);
  ASSERT_FALSE(canvas.calls.empty());
  const Drawing d(canvas);
  ASSERT_FALSE(d.boxes.empty());
  EXPECT_EQ(d.boxes[0].kind, "fill");
  EXPECT_EQ(d.boxes[0].left, 0);
  EXPECT_EQ(d.boxes[0].top, 0);
  EXPECT_EQ(d.boxes[0].right, 91 * 21 - 1);
  EXPECT_EQ(d.boxes[0].bottom, 91 * 11 - 1);
  EXPECT_EQ(d.boxes[0].brush, colors.background);

  EXPECT_EQ(BlockFrames(d), (std::vector<std::pair<int, int>>{{84, 33}}));
  const Box* box = d.FindBox("rect", 85, 34, 92, 41);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->brush, colors.numberBox);
  // The digit "1" is drawn from (x * 21 + 4, y * 11 + 2), inside the box.
  int left = 1000, top = 1000, right = 0, bottom = 0;
  for (const Box& b : d.boxes)
    if (b.kind == "fill" && b.brush == colors.normal && b.left >= 86 && b.right <= 91 &&
        b.top >= 35 && b.bottom <= 40) {
      left = std::min(left, b.left);
      top = std::min(top, b.top);
      right = std::max(right, b.right);
      bottom = std::max(bottom, b.bottom);
    }
  EXPECT_EQ(left, 88);
  EXPECT_EQ(top, 35);
  EXPECT_LE(right, 91);
  EXPECT_EQ(bottom, 39);
}

TEST_F(SchemeDrawingTest, NumberBoxGrowsForEachFurtherDigit) {
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(scheme.PlaceElement(1 + 4 * i, 1, 30), PlaceResult::Placed);
  const Drawing d = Redraw();
  EXPECT_EQ(d.CountBoxes("rect", 22, 12, 29, 19), 1);                     // block 1
  EXPECT_EQ(d.CountBoxes("rect", 37 * 21 + 1, 12, 37 * 21 + 12, 19), 1);  // block 10
}

// The pen of the segments drawn inside a cell's rectangle.
std::vector<Color> PensIn(const Drawing& d, int column, int row, int width = 21, int height = 11) {
  std::vector<Color> pens;
  const int l = column * 21, t = row * 11;
  for (const Segment& s : d.segments)
    if (s.x1 >= l && s.x1 < l + width && s.y1 >= t && s.y1 < t + height &&
        std::find(pens.begin(), pens.end(), s.pen) == pens.end())
      pens.push_back(s.pen);
  return pens;
}

TEST_F(SchemeDrawingTest, ElementsTakeTheNormalMarkedOrErrorColour) {
  scheme.PlaceElement(3, 3, 5);
  scheme.PlaceElement(6, 3, 5);
  scheme.PlaceElement(9, 3, 5);
  scheme.PlaceElement(12, 2, 22);
  scheme.PlaceElement(20, 2, 22);
  scheme.PlaceElement(26, 3, 17);
  scheme.Marked = {6, 1, 25, 5};                           // (9, 3) and both blocks are marked ...
  scheme.ErrorList = {{9, 3}, {12, 2}, {30, 3}, {26, 3}};  // ... but errors win
  const Drawing d = Redraw();
  EXPECT_EQ(PensIn(d, 3, 3), std::vector<Color>{colors.normal});
  EXPECT_EQ(PensIn(d, 6, 3), std::vector<Color>{colors.marked});
  EXPECT_EQ(PensIn(d, 9, 3), std::vector<Color>{colors.error});
  EXPECT_EQ(PensIn(d, 26, 3), std::vector<Color>{colors.error});
  EXPECT_EQ(d.FindBox("rect", 12 * 21, 22, 12 * 21 + 61, 22 + 31)->pen, colors.error);
  EXPECT_EQ(d.FindBox("rect", 20 * 21, 22, 20 * 21 + 61, 22 + 31)->pen, colors.marked);
  // A line that ran into an empty cell leaves a mark there.
  EXPECT_EQ(PensIn(d, 30, 3), std::vector<Color>{colors.error});
}

TEST_F(SchemeDrawingTest, ArrowTailsFollowTheLinesThatReachThem) {
  // Arrow right at (5, 5): which of its sides connect, by what lies around it.
  const int x = 5 * 21, y = 5 * 11;
  const struct {
    const char* name;
    int column, row, code;
    bool left, up, down;
  } cases[] = {
      {"alone", -1, -1, 0, true, false, false},
      {"line from the left", 4, 5, 5, true, false, false},
      {"line from above", 5, 4, 6, false, true, false},
      {"corner from below", 5, 6, 8, false, false, true},
      {"piece above closed downwards", 5, 4, 5, true, false, false},
      {"block on the left", 2, 4, 22, true, false, false},
  };
  for (const auto& c : cases) {
    scheme.Clear();
    scheme.PlaceElement(5, 5, 1);
    if (c.code) scheme.PlaceElement(c.column, c.row, static_cast<std::uint8_t>(c.code));
    const Drawing d = Redraw();
    EXPECT_EQ(d.Reaches(x, y + 5), c.left) << c.name;
    EXPECT_EQ(d.Reaches(x + 10, y), c.up) << c.name;
    EXPECT_EQ(d.Reaches(x + 10, y + 10), c.down) << c.name;
    EXPECT_TRUE(d.Reaches(x + 20, y + 5)) << c.name;
  }
}

TEST_F(SchemeDrawingTest, LinesLeavingABlockJoinItsFrame) {
  // The frame of a block at (2, 2) ends one pixel short of its right and bottom cells' edges.
  scheme.PlaceElement(2, 2, 22);
  scheme.PlaceElement(5, 3, 5);  // from the middle row to the right
  scheme.PlaceElement(2, 5, 6);  // from the left column downwards
  scheme.PlaceElement(5, 2, 9);  // a corner open to the right and down: not towards the block
  const Drawing d = Redraw();
  EXPECT_EQ(d.CountBoxes("fill", 42 + 62, 22 + 16, 42 + 62, 22 + 16), 1);
  EXPECT_EQ(d.CountBoxes("fill", 42 + 10, 22 + 32, 42 + 10, 22 + 32), 1);
  EXPECT_EQ(d.CountBoxes("fill", 42 + 62, 22 + 5, 42 + 62, 22 + 5), 0);
  EXPECT_TRUE(d.Reaches(42 + 63, 22 + 16));
}

TEST_F(SchemeDrawingTest, RedrawCellsTouchesOnlyItsAreaAndWholeBlocks) {
  scheme.PlaceElement(10, 10, 22);
  scheme.PlaceElement(30, 30, 27);
  for (int c = 5; c <= 9; ++c) scheme.PlaceElement(c, 11, 5);
  for (int r = 13; r <= 20; ++r) scheme.PlaceElement(12, r, 6);
  scheme.Marked = {2, 2, 40, 40};
  options.advancedEditor = true;
  RecordingCanvas canvas;
  RedrawCells(canvas, scheme, 12, 13, 13, 15, options, colors);
  const Drawing d(canvas);
  // Widened by one cell to (11..14, 12..16), then taking in the block at (10..12, 10..12).
  const int l = 10 * 21, t = 10 * 11, r = 14 * 21 + 20, b = 16 * 11 + 10;
  ASSERT_FALSE(d.boxes.empty());
  EXPECT_EQ(d.boxes[0].kind, "fill");
  EXPECT_EQ(d.boxes[0].left, l);
  EXPECT_EQ(d.boxes[0].top, t);
  EXPECT_EQ(d.boxes[0].right, r);
  EXPECT_EQ(d.boxes[0].bottom, b);
  ExpectInside(d, l, t, r, b, "redraw");
  EXPECT_EQ(BlockFrames(d), (std::vector<std::pair<int, int>>{{210, 110}}));
  EXPECT_EQ(d.CountBoxes("rect", 211, 111, 218, 118), 1);  // its number
  EXPECT_TRUE(d.Reaches(12 * 21 + 10, 16 * 11 + 10));      // the vertical line
}

TEST_F(SchemeDrawingTest, LabelsAboveOrBelowTheBlock) {
  scheme.PlaceElement(4, 6, 22);
  scheme.Descriptions[0] = "plant";
  options.showNames = true;
  const std::string name = "Апериодическое звено";
  const int nameLeft = 84 + 31 - 20 * 6 / 2, plantLeft = 84 + 31 - 5 * 6 / 2;
  const int below = 66 + 35, above = 66 - 15, line = 6 * 4 / 3 + 2;
  const struct {
    bool namesBelow, descriptionsBelow;
    int nameTop, descriptionTop;
  } cases[] = {{true, true, below, below + line},
               {false, true, above, below},
               {true, false, below, above},
               {false, false, above, above - line}};
  for (const auto& c : cases) {
    options.namesBelow = c.namesBelow;
    options.descriptionsBelow = c.descriptionsBelow;
    const std::vector<Label> labels = Labels(Redraw());
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, name);
    EXPECT_EQ(labels[0].color, colors.label);
    EXPECT_EQ(labels[0].x, nameLeft);
    EXPECT_EQ(labels[0].y, c.nameTop);
    EXPECT_EQ(labels[1].text, "plant");
    EXPECT_EQ(labels[1].color, colors.description);
    EXPECT_EQ(labels[1].x, plantLeft);
    EXPECT_EQ(labels[1].y, c.descriptionTop);
  }
  options.showDescriptions = false;
  options.language = BlockNameLanguage::Romanian;
  const std::vector<Label> labels = Labels(Redraw());
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "Element aperiodic");
}

// Labels never cover a line, a block or each other: a long name is cut short with an ellipsis,
// moves to the other side of its block when a line runs along its own side, and is left out
// when both sides are taken (the window shows it when the mouse rests on the block).
TEST_F(SchemeDrawingTest, LabelsKeepClearOfLinesBlocksAndEachOther) {
  options.showNames = true;
  auto overlap = [](const Label& a, const Label& b) {
    const int aw = 6 * static_cast<int>(a.text.size()), bw = 6 * static_cast<int>(b.text.size());
    return a.x < b.x + bw && b.x < a.x + aw && a.y == b.y;
  };
  // Two long names side by side, one free column between the blocks.
  scheme.PlaceElement(4, 6, 136);
  scheme.PlaceElement(8, 6, 136);
  std::vector<Label> labels = Labels(Redraw());
  ASSERT_EQ(labels.size(), 2u);
  for (const Label& label : labels) {
    EXPECT_NE(label.text.find("\u2026"), std::string::npos) << label.text;
    EXPECT_LT(label.text.size(), BlockName(136).size());
  }
  EXPECT_FALSE(overlap(labels[0], labels[1]));

  // A line along the row under the first block: its name goes above it.
  HorizontalLine(scheme, 9, 2, 7);
  labels = Labels(Redraw());
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].y, 66 - 15);
  EXPECT_EQ(labels[1].y, 66 + 35);
  const auto layout = [&] {
    RecordingCanvas measure;
    return LayOutLabels(measure, scheme, options);
  };
  for (const PlacedLabel& label : layout())
    for (int c = label.left / CellWidth; c <= (label.left + label.width) / CellWidth; ++c)
      EXPECT_EQ(scheme.Cell(c, (label.top + 5) / CellHeight), 0) << label.text;

  // With a line above it too, the first block's name is left out.
  HorizontalLine(scheme, 4, 2, 7);
  labels = Labels(Redraw());
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(layout().front().block, 2);
}

TEST_F(SchemeDrawingTest, PartialRedrawRepaintsLabelsCrossingItsArea) {
  scheme.PlaceElement(4, 6, 22);   // its name lies on row 9
  scheme.PlaceElement(40, 6, 22);  // far away
  options.showNames = true;
  RecordingCanvas canvas;
  RedrawCells(canvas, scheme, 8, 9, 8, 9, options, colors);
  const Drawing d(canvas);
  const std::vector<Label> labels = Labels(d);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].y, 66 + 35);
  EXPECT_TRUE(BlockFrames(d).empty());
}

TEST_F(SchemeDrawingTest, MarkedRegionIsFramedInTheAdvancedEditorOnly) {
  scheme.Marked = {2, 2, 4, 3};
  for (bool advanced : {false, true}) {
    options.advancedEditor = advanced;
    const Drawing d = Redraw();
    bool top = false, right = false;
    for (const Segment& s : d.segments) {
      top |= s.pen == colors.marked && s.y1 == 22 && s.y2 == 22 && s.x1 == 42 && s.x2 == 104;
      right |= s.pen == colors.marked && s.x1 == 104 && s.x2 == 104 && s.y1 == 22 && s.y2 == 43;
    }
    EXPECT_EQ(top, advanced);
    EXPECT_EQ(right, advanced);
  }
}

TEST(SchemePainterTest, CursorFramesThreeByThreeCells) {
  const SchemeColors colors;
  RecordingCanvas canvas;
  DrawCursor(canvas, 3, 4, colors);
  const Drawing d(canvas);
  ExpectInside(d, 63, 44, 63 + 61, 44 + 31, "cursor");
  EXPECT_TRUE(d.Reaches(63, 44) && d.Reaches(124, 75));
  for (const Segment& s : d.segments) EXPECT_EQ(s.pen, colors.cursor);
}

}  // namespace
}  // namespace veltan
