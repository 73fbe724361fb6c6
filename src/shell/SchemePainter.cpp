#include "shell/SchemePainter.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <optional>

#include "scheme/LinePieces.h"
#include "shell/ElementPictures.h"
#include "shell/RomanianText.h"

namespace veltan {

namespace {

// Sides of a cell. A line open to a side meets that side's edge at its middle: x + 10 on the
// horizontal edges, y + 5 on the vertical ones.
enum Side : unsigned { kRight = kSideRight, kLeft = kSideLeft, kDown = kSideDown, kUp = kSideUp };
constexpr unsigned kAllSides = kRight | kLeft | kDown | kUp;
constexpr int kMidX = 10, kMidY = 5;
constexpr int kCellRight = CellWidth - 1, kCellBottom = CellHeight - 1;
constexpr int kBlockWidth = 3 * CellWidth, kBlockHeight = 3 * CellHeight;

unsigned Opposite(unsigned side) {
  switch (side) {
    case kRight:
      return kLeft;
    case kLeft:
      return kRight;
    case kDown:
      return kUp;
    default:
      return kDown;
  }
}

// The side an arrow's head points to.
unsigned HeadSide(int code) {
  static constexpr unsigned kHeads[5] = {0, kRight, kLeft, kUp, kDown};
  return kHeads[code];
}

Color InkOf(ElementStyle style, const SchemeColors& colors) {
  switch (style) {
    case ElementStyle::Marked:
      return colors.marked;
    case ElementStyle::Error:
      return colors.error;
    default:
      return colors.normal;
  }
}

void Segment(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// Half lines from the middle of the cell to each side in `sides`.
void HalfLines(Canvas& canvas, int x, int y, unsigned sides) {
  const int cx = x + kMidX, cy = y + kMidY;
  if ((sides & (kLeft | kRight)) == (kLeft | kRight)) {
    Segment(canvas, x, cy, x + kCellRight, cy);
  } else {
    if (sides & kLeft) Segment(canvas, x, cy, cx, cy);
    if (sides & kRight) Segment(canvas, cx, cy, x + kCellRight, cy);
  }
  if ((sides & (kUp | kDown)) == (kUp | kDown)) {
    Segment(canvas, cx, y, cx, y + kCellBottom);
  } else {
    if (sides & kUp) Segment(canvas, cx, y, cx, cy);
    if (sides & kDown) Segment(canvas, cx, cy, cx, y + kCellBottom);
  }
}

void LinePiece(Canvas& canvas, int code, int x, int y, Color ink) {
  canvas.SetPen(ink, 1);
  const int cx = x + kMidX, cy = y + kMidY;
  if (code == 11) {
    // The horizontal line hops over the vertical one: they do not join.
    Segment(canvas, cx, y, cx, y + kCellBottom);
    Segment(canvas, x, cy, cx - 4, cy);
    canvas.LineTo(cx - 3, cy - 2);
    canvas.LineTo(cx - 2, cy - 3);
    canvas.LineTo(cx + 2, cy - 3);
    canvas.LineTo(cx + 3, cy - 2);
    canvas.LineTo(cx + 4, cy);
    canvas.LineTo(x + kCellRight, cy);
    return;
  }
  HalfLines(canvas, x, y, OpenSides(code));
  // Branch points carry a dot; the four-way junction a round one.
  canvas.SetBrush(ink);
  if (code == 12)
    canvas.Ellipse(cx - 2, cy - 2, cx + 2, cy + 2);
  else if (code > 12)
    canvas.FillRect(cx - 1, cy - 1, cx + 1, cy + 1);
}

// An arrow: the head at the cell's edge on its side, the shaft from the middle, and tails from
// the middle to each side in `tails`.
void Arrow(Canvas& canvas, int code, int x, int y, Color ink, unsigned tails) {
  canvas.SetPen(ink, 1);
  HalfLines(canvas, x, y, tails | HeadSide(code));
  PicturePen pen(canvas, x, y, ink, ink);
  switch (code) {
    case 1:
      pen.Head(kCellRight, kMidY, 1, 0, 6, 3);
      break;
    case 2:
      pen.Head(0, kMidY, -1, 0, 6, 3);
      break;
    case 3:
      pen.Head(kMidX, 0, 0, -1, 5, 3);
      break;
    default:
      pen.Head(kMidX, kCellBottom, 0, 1, 5, 3);
      break;
  }
}

// Fills the part of the junction circle (radius 5) between its diagonals on the top or bottom.
void MinusSector(Canvas& canvas, int cx, int cy, bool below) {
  static constexpr int kHalfWidths[] = {0, 1, 2, 3, 3};
  for (int dy = 1; dy <= 4; ++dy) {
    const int yy = below ? cy + dy : cy - dy;
    Segment(canvas, cx - kHalfWidths[dy], yy, cx + kHalfWidths[dy], yy);
  }
}

// Summing (+), subtracting (the minus entries' sectors filled) and multiplying (x) junctions.
void Junction(Canvas& canvas, int code, int x, int y, Color ink, Color paper) {
  const int cx = x + kMidX, cy = y + kMidY;
  canvas.SetPen(ink, 1);
  Segment(canvas, x, cy, cx - 5, cy);
  Segment(canvas, cx + 5, cy, x + kCellRight, cy);
  canvas.SetBrush(paper);
  canvas.Ellipse(cx - 5, y, cx + 5, y + kCellBottom);
  switch (code) {
    case 17:
      Segment(canvas, cx - 2, cy, cx + 2, cy);
      Segment(canvas, cx, cy - 2, cx, cy + 2);
      break;
    case 21:
      Segment(canvas, cx - 2, cy - 2, cx + 2, cy + 2);
      Segment(canvas, cx + 2, cy - 2, cx - 2, cy + 2);
      break;
    default:
      Segment(canvas, cx - 3, cy - 3, cx + 3, cy + 3);
      Segment(canvas, cx + 3, cy - 3, cx - 3, cy + 3);
      // 18: the minus enters from below, 19: from above, 20: both vertical entries.
      if (code != 19) MinusSector(canvas, cx, cy, true);
      if (code != 18) MinusSector(canvas, cx, cy, false);
      break;
  }
}

void CellPicture(Canvas& canvas, int code, int x, int y, Color ink, Color paper, unsigned tails) {
  if (code <= 4)
    Arrow(canvas, code, x, y, ink, tails);
  else if (code <= 16)
    LinePiece(canvas, code, x, y, ink);
  else
    Junction(canvas, code, x, y, ink, paper);
}

unsigned DefaultTail(int code) { return Opposite(HeadSide(code)); }

void Background(Canvas& canvas, const SchemeColors& colors, int left, int top, int right,
                int bottom) {
  canvas.SetBrush(colors.background);
  canvas.FillRect(left, top, right, bottom);
}

// A digit of 3 x 5 pixels, one row of three bits (left bit first) per line.
void PixelDigit(Canvas& canvas, int digit, int x, int y) {
  static constexpr unsigned char kRows[10][5] = {
      {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
      {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
  for (int row = 0; row < 5; ++row) {
    const unsigned bits = kRows[digit % 10][row];
    for (int column = 0; column < 3;) {
      if (!(bits & (4u >> column))) {
        ++column;
        continue;
      }
      int end = column;
      while (end + 1 < 3 && (bits & (4u >> (end + 1)))) ++end;
      canvas.FillRect(x + column, y + row, x + end, y + row);
      column = end + 1;
    }
  }
}

// The eraser of the small bank (code 0).
void Eraser(Canvas& canvas, int x, int y, Color ink, Color paper) {
  PicturePen pen(canvas, x, y, ink, paper);
  canvas.SetPen(ink, 1);
  // A slanted block, its far half solid, wiping out a dotted line.
  pen.Polyline({{3, 8}, {8, 1}, {17, 1}, {12, 8}, {3, 8}});
  for (int row = 2; row <= 7; ++row) {
    const int shift = (8 - row) * 5 / 7;
    pen.Line(8 + shift, row, 12 + shift, row);
  }
  for (int dot = 1; dot < 20; dot += 3) pen.Fill(dot, 10, dot, 10);
}

// ---------------------------------------------------------------------------------------------
// The scheme.

struct CellArea {
  int left, top, right, bottom;  // cells, inclusive
  bool Contains(int c, int r) const { return c >= left && c <= right && r >= top && r <= bottom; }
  int PixelLeft() const { return left * CellWidth; }
  int PixelTop() const { return top * CellHeight; }
  int PixelRight() const { return right * CellWidth + kCellRight; }
  int PixelBottom() const { return bottom * CellHeight + kCellBottom; }
};

class SchemeDrawing {
 public:
  SchemeDrawing(Canvas& canvas, const Scheme& scheme, const PaintOptions& options,
                const SchemeColors& colors)
      : canvas_(canvas), scheme_(scheme), options_(options), colors_(colors) {
    for (const GridCell& cell : scheme.ErrorList)
      if (Scheme::InGrid(cell.column, cell.row)) errors_.set(cell.column * kGridSize + cell.row);
  }

  void Draw(const CellArea& area, bool labelsCrossingOnly);

 private:
  bool IsError(int c, int r) const {
    return Scheme::InGrid(c, r) && errors_.test(c * kGridSize + r);
  }
  ElementStyle CellStyle(int c, int r) const {
    if (IsError(c, r)) return ElementStyle::Error;
    return scheme_.Marked.Contains(c, r) ? ElementStyle::Marked : ElementStyle::Normal;
  }
  ElementStyle BlockStyle(const BlockObject& block) const;
  unsigned ArrowTails(int code, int c, int r) const;
  void DrawBlockJoins(const BlockObject& block);
  void DrawNumber(const BlockObject& block);
  void DrawLabels(const CellArea* crossing);
  void DrawMarkFrame(const CellArea& area);

  Canvas& canvas_;
  const Scheme& scheme_;
  const PaintOptions& options_;
  const SchemeColors& colors_;
  std::bitset<kGridSize * kGridSize> errors_;
};

ElementStyle SchemeDrawing::BlockStyle(const BlockObject& block) const {
  const int size = ElementSize(block.Code);
  for (int c = block.Column; c < block.Column + size; ++c)
    for (int r = block.Row; r < block.Row + size; ++r)
      if (IsError(c, r)) return ElementStyle::Error;
  return scheme_.Marked.Contains(block.Column, block.Row) ? ElementStyle::Marked
                                                          : ElementStyle::Normal;
}

// The sides from which lines reach an arrow; with none, the tail opposite its head.
unsigned SchemeDrawing::ArrowTails(int code, int c, int r) const {
  unsigned tails = 0;
  const unsigned head = HeadSide(code);
  for (unsigned side : {kRight, kLeft, kDown, kUp}) {
    if (side == head) continue;
    const int nc = c + (side == kRight) - (side == kLeft);
    const int nr = r + (side == kDown) - (side == kUp);
    const int neighbour = scheme_.Cell(nc, nr);
    // A line piece open towards the arrow, or an element that starts a line through it.
    if ((OpenSides(neighbour) & Opposite(side)) ||
        (side == DefaultTail(code) && neighbour >= kFirstBlockCode))
      tails |= side;
  }
  return tails ? tails : DefaultTail(code);
}

// The block's frame is 62 x 32 in its 63 x 33 cells: a line meeting its right or bottom side
// needs the last pixel in between.
void SchemeDrawing::DrawBlockJoins(const BlockObject& block) {
  const int x = block.Column * CellWidth, y = block.Row * CellHeight;
  for (int i = 0; i < 3; ++i) {
    const int right = scheme_.Cell(block.Column + 3, block.Row + i);
    if (right == 1 || right == 2 || (OpenSides(right) & kLeft)) {
      canvas_.SetBrush(InkOf(CellStyle(block.Column + 3, block.Row + i), colors_));
      const int yy = y + i * CellHeight + kMidY;
      canvas_.FillRect(x + kBlockWidth - 1, yy, x + kBlockWidth - 1, yy);
    }
    const int below = scheme_.Cell(block.Column + i, block.Row + 3);
    if (below == 3 || below == 4 || (OpenSides(below) & kUp)) {
      canvas_.SetBrush(InkOf(CellStyle(block.Column + i, block.Row + 3), colors_));
      const int xx = x + i * CellWidth + kMidX;
      canvas_.FillRect(xx, y + kBlockHeight - 1, xx, y + kBlockHeight - 1);
    }
  }
}

// The number in the box at the block's top-left corner, in digits of 3 x 5 pixels (a text font
// is not legible at that size): the first digit at (x + 4, y + 2), the box growing to the right
// by 4 pixels for each further digit.
void SchemeDrawing::DrawNumber(const BlockObject& block) {
  const int x = block.Column * CellWidth, y = block.Row * CellHeight;
  const Color ink = InkOf(BlockStyle(block), colors_);
  char digits[4];
  const int count = std::snprintf(digits, sizeof digits, "%d", block.Number);
  canvas_.SetPen(ink, 1);
  canvas_.SetBrush(colors_.numberBox);
  canvas_.Rectangle(x + 1, y + 1, x + 4 + 4 * count, y + 8);
  canvas_.SetBrush(ink);
  for (int i = 0; i < count; ++i) PixelDigit(canvas_, digits[i] - '0', x + 4 + 4 * i, y + 2);
}

// Cells a label may take beside its block on each side, when they are free.
constexpr int kLabelOverhang = 2;
constexpr const char* kEllipsis = "\u2026";

// `text` cut to `width` pixels of the canvas' font with an ellipsis; empty when not even one
// character fits.
std::string Elided(Canvas& canvas, const std::string& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // Drop one UTF-8 character from the end, and blanks before the ellipsis.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty()) cut.pop_back();
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    if (!cut.empty() && canvas.TextWidth(cut + kEllipsis) <= width) return cut + kEllipsis;
  }
  return {};
}

// Names and descriptions, centred on the block, 35 pixels below its top or 15 above it; when
// both go to the same side the description takes the next line outwards. A label is cut short
// rather than drawn over a line or another label.
void SchemeDrawing::DrawLabels(const CellArea* crossing) {
  const std::vector<PlacedLabel> labels = LayOutLabels(canvas_, scheme_, options_);
  for (const PlacedLabel& label : labels) {
    if (crossing &&
        (label.left + label.width < crossing->PixelLeft() || label.left > crossing->PixelRight() ||
         label.top + label.height < crossing->PixelTop() || label.top > crossing->PixelBottom()))
      continue;
    canvas_.SetTextColor(label.name ? colors_.label : colors_.description);
    canvas_.TextOut(label.left, label.top, label.text);
  }
}

// The frame of the marked region, clipped to the area being drawn.
void SchemeDrawing::DrawMarkFrame(const CellArea& area) {
  const MarkedRegion& m = scheme_.Marked;
  if (!options_.advancedEditor || m.Empty()) return;
  const int l = m.MarkLeft * CellWidth, t = m.MarkTop * CellHeight;
  const int r = m.MarkRight * CellWidth + kCellRight, b = m.MarkBottom * CellHeight + kCellBottom;
  const int al = area.PixelLeft(), at = area.PixelTop();
  const int ar = area.PixelRight(), ab = area.PixelBottom();
  canvas_.SetPen(colors_.marked, 1);
  for (int yy : {t, b}) {
    const int x1 = std::max(l, al), x2 = std::min(r, ar);
    if (yy >= at && yy <= ab && x1 <= x2) Segment(canvas_, x1, yy, x2, yy);
  }
  for (int xx : {l, r}) {
    const int y1 = std::max(t, at), y2 = std::min(b, ab);
    if (xx >= al && xx <= ar && y1 <= y2) Segment(canvas_, xx, y1, xx, y2);
  }
}

void SchemeDrawing::Draw(const CellArea& area, bool labelsCrossingOnly) {
  for (int c = area.left; c <= area.right; ++c)
    for (int r = area.top; r <= area.bottom; ++r) {
      const int code = scheme_.Cell(c, r);
      const int x = c * CellWidth, y = r * CellHeight;
      if (IsConnector(code) || IsOneCellElement(code)) {
        const Color ink = InkOf(CellStyle(c, r), colors_);
        CellPicture(canvas_, code, x, y, ink, colors_.background,
                    IsArrow(code) ? ArrowTails(code, c, r) : 0);
      } else if (code == 0 && IsError(c, r)) {
        // A line ran into an empty cell.
        canvas_.SetPen(colors_.error, 1);
        Segment(canvas_, x + 6, y + 1, x + 14, y + 9);
        Segment(canvas_, x + 14, y + 1, x + 6, y + 9);
      }
    }
  const auto& blocks = scheme_.BlockList();
  auto inArea = [&](const BlockObject& b) {
    return IsLargeBlock(b.Code) && area.Contains(b.Column, b.Row);
  };
  for (const auto& block : blocks)
    if (inArea(*block)) {
      DrawBlockPicture(canvas_, block->Code, block->Column * CellWidth, block->Row * CellHeight,
                       InkOf(BlockStyle(*block), colors_), colors_.background);
      DrawBlockJoins(*block);
    }
  DrawMarkFrame(area);
  for (const auto& block : blocks)
    if (inArea(*block)) DrawNumber(*block);
  if (options_.showNames || options_.showDescriptions)
    DrawLabels(labelsCrossingOnly ? &area : nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::vector<PlacedLabel> LayOutLabels(Canvas& canvas, const Scheme& scheme,
                                      const PaintOptions& options) {
  std::vector<PlacedLabel> placed;
  if (!options.showNames && !options.showDescriptions) return placed;
  canvas.SetFont(kPictureFont, options.labelFontSize);
  // Canvas font sizes are points of 4/3 pixel.
  const int lineHeight = options.labelFontSize * 4 / 3 + 2;
  // A column is free for a label when no element stands in the rows its text covers.
  auto columnFree = [&](int column, int top) {
    for (int row = (top + 1) / CellHeight; row <= (top + lineHeight - 2) / CellHeight; ++row)
      if (!Scheme::InGrid(column, row) || scheme.Cell(column, row) != 0) return false;
    return true;
  };
  auto place = [&](const BlockObject& block, const std::string& text, int top, bool name) {
    const int column = block.Column;
    for (int c = column; c < column + 3; ++c)
      if (!columnFree(c, top)) return false;
    auto freeRun = [&](int step) {
      int n = 0;
      while (n < kLabelOverhang && columnFree(column + (step > 0 ? 2 : 0) + step * (n + 1), top))
        ++n;
      return n;
    };
    const int overhang = std::min(freeRun(-1), freeRun(1));
    const std::string shown = Elided(canvas, text, (3 + 2 * overhang) * CellWidth - 2);
    if (shown.empty()) return false;
    const int width = canvas.TextWidth(shown);
    const int left = block.Column * CellWidth + (3 * CellWidth) / 2 - width / 2;
    for (const PlacedLabel& other : placed)
      if (left < other.left + other.width && other.left < left + width &&
          top < other.top + lineHeight && other.top < top + lineHeight)
        return false;
    placed.push_back({left, top, width, lineHeight, shown, name, block.Number});
    return true;
  };
  for (const auto& block : scheme.BlockList()) {
    if (!IsLargeBlock(block->Code)) continue;
    const int y = block->Row * CellHeight;
    const int below = y + 35, above = y - 15;
    // The name on its side, else on the other; the description outward of it on the same side.
    std::optional<bool> nameBelow;
    if (options.showNames) {
      const std::string text = ShownBlockName(block->Code, options.language);
      if (!text.empty()) {
        for (bool side : {options.namesBelow, !options.namesBelow})
          if (place(*block, text, side ? below : above, true)) {
            nameBelow = side;
            break;
          }
      }
    }
    if (options.showDescriptions && block->Number >= 1 && block->Number <= kMaxBlocks) {
      const std::string& text = scheme.Descriptions[block->Number - 1];
      if (!text.empty()) {
        for (bool side : {options.descriptionsBelow, !options.descriptionsBelow}) {
          int top = side ? below : above;
          if (nameBelow == side) top += side ? lineHeight : -lineHeight;
          if (place(*block, text, top, false)) break;
        }
      }
    }
  }
  return placed;
}

void DrawElement(Canvas& canvas, int code, int x, int y, ElementStyle style,
                 const SchemeColors& colors) {
  const Color ink = InkOf(style, colors);
  if (IsLargeBlock(code)) {
    // The frame covers all but the last column and row of the block's cells.
    Background(canvas, colors, x + kBlockWidth - 1, y, x + kBlockWidth - 1, y + kBlockHeight - 1);
    Background(canvas, colors, x, y + kBlockHeight - 1, x + kBlockWidth - 2, y + kBlockHeight - 1);
    DrawBlockPicture(canvas, code, x, y, ink, colors.background);
    return;
  }
  Background(canvas, colors, x, y, x + kCellRight, y + kCellBottom);
  if (IsConnector(code) || IsOneCellElement(code))
    CellPicture(canvas, code, x, y, ink, colors.background, IsArrow(code) ? DefaultTail(code) : 0);
}

void RedrawScheme(Canvas& canvas, const Scheme& scheme, const PaintOptions& options,
                  const SchemeColors& colors) {
  Background(canvas, colors, 0, 0, kGridSize * CellWidth - 1, kGridSize * CellHeight - 1);
  SchemeDrawing(canvas, scheme, options, colors).Draw({0, 0, kGridSize - 1, kGridSize - 1}, false);
}

void RedrawCells(Canvas& canvas, const Scheme& scheme, int left, int top, int right, int bottom,
                 const PaintOptions& options, const SchemeColors& colors) {
  CellArea area{std::max(left - 1, 0), std::max(top - 1, 0), std::min(right + 1, kGridSize - 1),
                std::min(bottom + 1, kGridSize - 1)};
  if (area.left > area.right || area.top > area.bottom) return;
  // Take in every block that reaches into the area, until none sticks out.
  for (bool grown = true; grown;) {
    grown = false;
    for (const auto& block : scheme.BlockList()) {
      const int size = ElementSize(block->Code);
      const int l = block->Column, t = block->Row;
      const int r = std::min(l + size - 1, kGridSize - 1),
                b = std::min(t + size - 1, kGridSize - 1);
      if (r < area.left || l > area.right || b < area.top || t > area.bottom) continue;
      if (l < area.left || t < area.top || r > area.right || b > area.bottom) {
        area = {std::min(area.left, l), std::min(area.top, t), std::max(area.right, r),
                std::max(area.bottom, b)};
        grown = true;
      }
    }
  }
  Background(canvas, colors, area.PixelLeft(), area.PixelTop(), area.PixelRight(),
             area.PixelBottom());
  SchemeDrawing(canvas, scheme, options, colors).Draw(area, true);
}

void DrawCursor(Canvas& canvas, int column, int row, const SchemeColors& colors) {
  const int x = column * CellWidth, y = row * CellHeight;
  PicturePen pen(canvas, x, y, colors.cursor, colors.background);
  canvas.SetPen(colors.cursor, 1);
  pen.Outline(0, 0, kBlockWidth - 2, kBlockHeight - 2);
  pen.Outline(1, 1, kBlockWidth - 3, kBlockHeight - 3);
}

// ---------------------------------------------------------------------------------------------
// The banks.

namespace {
constexpr int kSmallColumns = 9, kSmallCellWidth = 25, kSmallCellHeight = 15;
constexpr int kSmallCodes = 22;  // 0..21
constexpr int kSmallRows = (kSmallCodes + kSmallColumns - 1) / kSmallColumns;
constexpr int kSmallLeft = 1, kSmallTop = 9;  // the grid; pictures sit 2 pixels inside
constexpr int kBigColumns = 3, kBigWidth = 70, kBigHeight = 40, kBigLeft = 5, kBigTop = 10;
constexpr int kBigInset = 4;  // the 62 x 32 picture centred in its 70 x 40 place
}  // namespace

void DrawSmallBank(Canvas& canvas, int selectedCode, const SchemeColors& colors) {
  Background(canvas, colors, 0, 0, kSmallLeft + kSmallColumns * kSmallCellWidth + 1,
             kSmallTop + kSmallRows * kSmallCellHeight + 1);
  for (int code = 0; code < kSmallCodes; ++code) {
    const int k = code % kSmallColumns, r = code / kSmallColumns;
    const int left = kSmallLeft + k * kSmallCellWidth, top = kSmallTop + r * kSmallCellHeight;
    const bool selected = code == selectedCode;
    SchemeColors slot = colors;
    if (selected) slot.background = colors.bankSelection;
    Background(canvas, slot, left + 1, top + 1, left + kSmallCellWidth - 1,
               top + kSmallCellHeight - 1);
    PicturePen grid(canvas, left, top, colors.bankGrid, colors.background);
    canvas.SetPen(colors.bankGrid, 1);
    grid.Outline(0, 0, kSmallCellWidth, kSmallCellHeight);
    const int x = k * kSmallCellWidth + 3, y = r * kSmallCellHeight + 11;
    const ElementStyle style = selected ? ElementStyle::Marked : ElementStyle::Normal;
    if (code == 0)
      Eraser(canvas, x, y, InkOf(style, colors), slot.background);
    else
      DrawElement(canvas, code, x, y, style, slot);
  }
  if (selectedCode >= 0 && selectedCode < kSmallCodes) {
    const int k = selectedCode % kSmallColumns, r = selectedCode / kSmallColumns;
    PicturePen frame(canvas, kSmallLeft + k * kSmallCellWidth, kSmallTop + r * kSmallCellHeight,
                     colors.marked, colors.background);
    canvas.SetPen(colors.marked, 1);
    frame.Outline(0, 0, kSmallCellWidth, kSmallCellHeight);
  }
}

void DrawBigBank(Canvas& canvas, int selectedCode, const SchemeColors& colors) {
  Background(canvas, colors, 0, 0, kBigLeft + kBigColumns * kBigWidth + kBigLeft - 1,
             kBigTop + kBigBankRows * kBigHeight + kBigTop - 1);
  for (int code = kFirstLargeBlockCode; code <= kMaxCode; ++code) {
    const int k = (code - 22) % kBigColumns, r = (code - 22) / kBigColumns;
    const int left = k * kBigWidth + kBigLeft, top = r * kBigHeight + kBigTop;
    SchemeColors slot = colors;
    ElementStyle style = ElementStyle::Normal;
    if (code == selectedCode) {
      slot.background = colors.bankSelection;
      style = ElementStyle::Marked;
      Background(canvas, slot, left, top, left + kBigWidth - 1, top + kBigHeight - 1);
      PicturePen frame(canvas, left, top, colors.marked, colors.background);
      canvas.SetPen(colors.marked, 1);
      frame.Outline(0, 0, kBigWidth - 1, kBigHeight - 1);
    }
    DrawElement(canvas, code, left + kBigInset, top + kBigInset, style, slot);
  }
}

int SmallBankCodeAt(int x, int y) {
  if (x < kSmallLeft || y < kSmallTop) return -1;
  const int k = (x - kSmallLeft) / kSmallCellWidth, r = (y - kSmallTop) / kSmallCellHeight;
  if (k >= kSmallColumns) return -1;
  const int code = k + kSmallColumns * r;
  return code < kSmallCodes ? code : -1;
}

int BigBankCodeAt(int x, int y) {
  if (x < 0 || y < 0) return -1;
  // Truncating division: a click in the margin left of or above the first icons picks them.
  const int k = (x - kBigLeft) / kBigWidth, r = (y - kBigTop) / kBigHeight;
  if (k >= kBigColumns || r >= kBigBankRows) return -1;
  return 22 + kBigColumns * r + k;
}

}  // namespace veltan
