// Pictures of every element (arrows, line pieces, junctions and the 3 x 3 blocks) and of the
// whole scheme, drawn through the Canvas so the screen, a print image and an SVG file agree.
#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "scheme/Catalogue.h"
#include "scheme/Scheme.h"

namespace veltan {

enum class ElementStyle { Normal, Marked, Error };

struct SchemeColors {
  Color background = 0xFFFFFF;
  Color normal = 0x1A1A1A;
  Color marked = 0x0060E0;
  Color error = 0xE00000;
  Color cursor = 0x00A000;
  Color numberBox = 0xFFF4C0;
  Color label = 0x505050;        // block names
  Color description = 0x00507A;  // block descriptions
  Color bankSelection = 0xD8E6FF;
  Color bankGrid = 0xC8C8C8;
};

// Options of the main window that change the drawing.
struct PaintOptions {
  bool showNames = true;         // block names above or below the blocks
  bool showDescriptions = true;  // descriptions of the blocks
  bool namesBelow = true;        // names at +35 pixels, else -15
  bool descriptionsBelow = true;
  int labelFontSize = 6;
  BlockNameLanguage language = BlockNameLanguage::Russian;
  bool advancedEditor = false;  // frame the marked region
};

// A block's name or description as the drawing places it.
struct PlacedLabel {
  int left, top, width, height;  // pixels
  std::string text;              // cut short with an ellipsis when the room is narrower
  bool name;                     // the block's name, else its description
  int block;                     // the block's number
};
// Where the names and descriptions of the scheme's blocks go. A label is centred on its block,
// may reach over free cells up to two beside the block, is cut short rather than drawn over a
// line, a block or another label, and goes to the other side of the block (or is left out) when
// its own side has no room. `canvas` measures the texts.
std::vector<PlacedLabel> LayOutLabels(Canvas& canvas, const Scheme& scheme,
                                      const PaintOptions& options);

// One element's picture with its top-left pixel at (x, y): 21 x 11 for codes 1..21, 63 x 33 for
// blocks. Code 0 paints the background (erased cell).
void DrawElement(Canvas& canvas, int code, int x, int y, ElementStyle style,
                 const SchemeColors& colors = {});

// Clears the drawing and draws every element, the error cells, the block numbers and labels
// (the scheme's full redraw).
void RedrawScheme(Canvas& canvas, const Scheme& scheme, const PaintOptions& options,
                  const SchemeColors& colors = {});
// Redraws the cells in the rectangle (inclusive), and the blocks that touch it. The rectangle is
// widened by one cell first: where a line meets an arrow or a block depends on both cells.
// Labels that cross the redrawn area are drawn whole.
void RedrawCells(Canvas& canvas, const Scheme& scheme, int left, int top, int right, int bottom,
                 const PaintOptions& options, const SchemeColors& colors = {});
// The 3 x 3 cursor frame at the cursor cell (62 x 32 pixels).
void DrawCursor(Canvas& canvas, int column, int row, const SchemeColors& colors = {});

// Small bank: codes 0..21, 9 to a row, cells of 25 x 15; big bank: codes 22..147, 3 to a row,
// icons of 70 x 40 drawn at (k * 70 + 5, r * 40 + 10).
void DrawSmallBank(Canvas& canvas, int selectedCode, const SchemeColors& colors = {});
void DrawBigBank(Canvas& canvas, int selectedCode, const SchemeColors& colors = {});
// Which code a click in a bank picks (-1 for none).
int SmallBankCodeAt(int x, int y);
int BigBankCodeAt(int x, int y);
constexpr int kBigBankRows = 42;

}  // namespace veltan
