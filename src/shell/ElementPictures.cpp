/*
 * Draws the picture of one block element inside a 62 x 32 frame on a canvas. DrawBlockPicture
 * paints the frame, wraps the canvas in a PicturePen whose coordinates are relative to the block's
 * top-left corner, and asks DescribeBlock which picture family the code belongs to. It then hands
 * the code to that family's drawer, which most often finds its entry in a constant shape table by
 * linear search. PicturePen remembers the current font size, so a run of texts of one size sets
 * the font once, and its formula helpers measure all pieces before placing them side by side. For
 * the table-driven families, a code its table does not list draws only the frame.
 */
#include "shell/ElementPictures.h"

#include <algorithm>
#include <cmath>

#include "scheme/BlockFactory.h"
#include "scheme/CellCodes.h"

namespace veltan {

// ---------------------------------------------------------------------------------------------
// The kit.

void PicturePen::Head(int tx, int ty, int dx, int dy, int length, int half) {
  // The arrowhead is `length` short strokes across the direction (dx, dy), stepping back from the
  // tip (tx, ty). The half-width grows linearly from 0 at the tip to `half` at the last stroke,
  // rounded with integer arithmetic. For length 3 and half 2: i=0 gives (0+2)/4=0, i=1 gives
  // (4+2)/4=1, i=2 gives (8+2)/4=2. A length of 1 takes the full half-width and avoids dividing by
  // zero.
  for (int i = 0; i < length; ++i) {
    const int w = length > 1 ? (2 * half * i + length - 1) / (2 * (length - 1)) : half;
    const int cx = tx - dx * i, cy = ty - dy * i;
    // A horizontal arrow (dx non-zero) needs vertical strokes, and a vertical arrow needs
    // horizontal ones.
    if (dx != 0)
      Line(cx, cy - w, cx, cy + w);
    else
      Line(cx - w, cy, cx + w, cy);
  }
}

void PicturePen::Font(int size) {
  // The cached size spares repeated SetFont calls. It stays correct only while the canvas font is
  // changed through this method.
  if (size == fontSize_) return;
  fontSize_ = size;
  canvas_.SetFont(kPictureFont, size);
}

void PicturePen::Text(int cx, int top, const char* utf8, int size) {
  // The font is set before measuring, so the width used for centring on cx matches the text that
  // is drawn.
  Font(size);
  const std::string text(utf8);
  canvas_.TextOut(x_ + cx - canvas_.TextWidth(text) / 2, y_ + top, text);
}

void PicturePen::TextLeft(int left, int top, const char* utf8, int size) {
  Font(size);
  canvas_.TextOut(x_ + left, y_ + top, utf8);
}

// Sets each piece's own font before measuring it and fills the caller's array, which must hold
// kMaxPieces entries. It returns the summed width. Pieces past kMaxPieces are ignored, with the
// same cap as in Put, so the two always agree.
int PicturePen::Measure(std::span<const FormulaPiece> pieces, int* widths) {
  int total = 0;
  for (std::size_t i = 0; i < pieces.size() && i < kMaxPieces; ++i) {
    Font(pieces[i].size);
    widths[i] = canvas_.TextWidth(pieces[i].text);
    total += widths[i];
  }
  return total;
}

void PicturePen::Put(int left, int top, std::span<const FormulaPiece> pieces, const int* widths) {
  for (std::size_t i = 0; i < pieces.size() && i < kMaxPieces; ++i) {
    Font(pieces[i].size);
    // The rise is added to the top, so a negative rise raises a piece. {"y", kSmall, -2} after "x"
    // is drawn 2 pixels higher, as an exponent.
    canvas_.TextOut(x_ + left, y_ + top + pieces[i].rise, pieces[i].text);
    left += widths[i];
  }
}

void PicturePen::Formula(int cx, int top, std::span<const FormulaPiece> pieces) {
  int widths[kMaxPieces];
  const int width = Measure(pieces, widths);
  // Centres the whole row: with a total width of 20 on cx 33, the first piece starts at x 23.
  Put(cx - width / 2, top, pieces, widths);
}

// The numerator sits at top 3, the bar at y 15 and the denominator at top 16, each line centred on
// cx.
void PicturePen::Fraction(int cx, std::span<const FormulaPiece> numerator,
                          std::span<const FormulaPiece> denominator) {
  int upper[kMaxPieces], lower[kMaxPieces];
  const int upperWidth = Measure(numerator, upper);
  const int lowerWidth = Measure(denominator, lower);
  // The bar reaches 2 pixels beyond half of the wider line on each side. Widths of 10 and 24 give
  // half 14, so the bar runs from cx-14 to cx+14.
  const int half = std::max(upperWidth, lowerWidth) / 2 + 2;
  Put(cx - upperWidth / 2, 3, numerator, upper);
  Line(cx - half, 15, cx + half, 15);
  Put(cx - lowerWidth / 2, 16, denominator, lower);
}

// The kPenUp sentinel lifts the pen, so the next point starts a new stroke with MoveTo. The first
// point of any path is also a MoveTo.
void PicturePen::Path(std::span<const PicturePoint> points) {
  bool down = false;
  for (const PicturePoint& q : points) {
    if (q.x == kPenUp.x && q.y == kPenUp.y) {
      down = false;
    } else if (down) {
      LineTo(q.x, q.y);
    } else {
      MoveTo(q.x, q.y);
      down = true;
    }
  }
}

namespace {

// Sizes of the picture texts (points of the canvas).
constexpr int kSmall = 5;
constexpr int kMedium = 6;
constexpr int kLarge = 7;
constexpr int kHuge = 9;

constexpr double kPi = 3.14159265358979;

// The block's frame is 62 x 32. Lines of the scheme meet it in the middles of its rows and
// columns; a picture's main input and output run on the middle row to the frame.
constexpr int kCentreX = 31, kCentreY = 16;
// Leads run from x 1 to 60, just inside the 0..61 rectangle that DrawBlockPicture draws.
constexpr int kFrameLeft = 1, kFrameRight = 60;

// Static characteristics: origin at the centre, the unit range -1..1 spanning 17 pixels to
// each side and 11 up and down.
constexpr int kCharLeft = 13, kCharRight = 50, kCharTop = 4, kCharBottom = 28;
// These are doubles so that pixel-to-unit conversions divide in floating point.
constexpr double kCharHalfWidth = 17, kCharHalfHeight = 11;

// Waveforms: the time axis runs right from kTimeLeft on a base line.
constexpr int kTimeLeft = 13, kTimeRight = 55;
// Waves start one pixel right of the vertical axis and stop three short of the axis end, which
// leaves room for the arrowhead. That gives pixel columns 14..52.
constexpr int kWaveFrom = kTimeLeft + 1, kWaveTo = kTimeRight - 3;

// std::lround rounds halves away from zero: 8.5 gives 9 and -8.5 gives -9.
int Round(double v) { return static_cast<int>(std::lround(v)); }

void Lead(PicturePen& p, int x1, int x2, int y) { p.Line(x1, y, x2, y); }

void CharacteristicAxes(PicturePen& p) {
  // The horizontal axis runs 13..50 and its arrow tip sits at 52. The vertical axis runs from 28
  // up to 4, with its tip at 2.
  p.Line(kCharLeft, kCentreY, kCharRight, kCentreY);
  p.Head(kCharRight + 2, kCentreY, 1, 0, 3, 2);
  p.Line(kCentreX, kCharBottom, kCentreX, kCharTop);
  p.Head(kCentreX, kCharTop - 2, 0, -1, 3, 2);
}

void TimeAxes(PicturePen& p, int base) {
  // The vertical axis is fixed at 29..6 whatever the base. The time axis lies on `base`, with its
  // tip at kTimeRight + 2 = 57.
  p.Line(kTimeLeft, 29, kTimeLeft, 6);
  p.Head(kTimeLeft, 4, 0, -1, 3, 2);
  p.Line(kTimeLeft, base, kTimeRight, base);
  p.Head(kTimeRight + 2, base, 1, 0, 3, 2);
}

// Axes of a magnitude over logarithmic frequency.
void FrequencyAxes(PicturePen& p) {
  // The origin is at (12, 28). The magnitude axis goes up to 5 and the frequency axis right to 54.
  p.Line(12, 28, 12, 5);
  p.Head(12, 3, 0, -1, 3, 2);
  p.Line(12, 28, 54, 28);
  p.Head(56, 28, 1, 0, 3, 2);
}

// A curve y(x) over the pixel columns x0..x1, sampled every `step` pixels.
template <class F>
void Plot(PicturePen& p, int x0, int x1, F y, int step = 2) {
  p.MoveTo(x0, Round(y(x0)));
  // The loop runs one step past x1 and clamps it, so the last sample lands exactly on x1 even when
  // `step` does not divide the span. For 13..52 with step 2, x goes 15, 17, ..., 51, then 53 is
  // clamped to 52.
  for (int x = x0 + step; x < x1 + step; x += step) {
    const int xx = std::min(x, x1);
    p.LineTo(xx, Round(y(xx)));
  }
}

// A characteristic v = f(u) with u and v in the unit range, over u in uFrom..uTo.
template <class F>
void PlotCharacteristic(PicturePen& p, F f, double uFrom = -1, double uTo = 1) {
  // u maps to a pixel column at 17 pixels per unit around the centre. Inside the lambda the
  // sampled column is turned back into u, and v is scaled by 11 pixels and subtracted because
  // screen y grows downwards. For u 0.5 the end column is 31 + lround(8.5) = 40.
  Plot(p, kCentreX + Round(uFrom * kCharHalfWidth), kCentreX + Round(uTo * kCharHalfWidth),
       [&](int x) { return kCentreY - kCharHalfHeight * f((x - kCentreX) / kCharHalfWidth); });
}

// A waveform v = f(s), s running 0..1 along the time axis, v scaled by `height` above `base`.
template <class F>
void PlotWave(PicturePen& p, int base, double height, F f, int step = 2) {
  // s is the fraction of the way across columns 14..52 (38 pixels), so column 33 gives s = 0.5.
  // The result lies `height` pixels per unit above `base`.
  Plot(
      p, kWaveFrom, kWaveTo,
      [&](int x) { return base - height * f(double(x - kWaveFrom) / (kWaveTo - kWaveFrom)); },
      step);
}

// A parametric curve (x(t), y(t)) for t in 0..1.
template <class F>
void PlotCurve(PicturePen& p, int samples, F point) {
  // Draws samples + 1 points, with t running from 0 to 1 inclusive. The caller rounds each point
  // to pixels.
  for (int i = 0; i <= samples; ++i) {
    const PicturePoint q = point(double(i) / samples);
    if (i == 0)
      p.MoveTo(q.x, q.y);
    else
      p.LineTo(q.x, q.y);
  }
}

// A point of the characteristic plane from tenths of the unit range.
PicturePoint Tenths(PicturePoint q) {
  // Ten tenths equal one unit, that is 17 pixels across and 11 up. For {-9, 9}: x = 31 +
  // lround(-15.3) = 16 and y = 16 - lround(9.9) = 6.
  return {kCentreX + Round(q.x * kCharHalfWidth / 10),
          kCentreY - Round(q.y * kCharHalfHeight / 10)};
}

// The shape tables put this sentinel between branches. DrawBlockPicture passes it through
// unconverted, so Path still recognises it.
constexpr PicturePoint kUp = PicturePen::kPenUp;
// This is the capacity of every points array. An entry's count must not exceed it.
constexpr int kMaxPoints = 16;

// Piecewise-linear characteristics, in tenths of the unit range, drawn bold over the axes.
struct CharacteristicShape {
  int code;
  PicturePoint points[kMaxPoints];
  // This is the number of used entries of `points`; the rest are zero-initialised and never drawn.
  int count;
};

// Each count must equal the number of points written out. Codes 71 and 72 draw several branches,
// separated by kUp.
const CharacteristicShape kCharacteristics[] = {
    {38, {{-9, 9}, {0, 0}, {9, 9}}, 3},                                // |x|
    {66, {{-10, -7}, {0, -7}, {0, 7}, {10, 7}}, 4},                    // ideal relay
    {80, {{-10, -7}, {0, -7}, {0, 7}, {10, 7}}, 4},                    // signum relay
    {67, {{-10, -7}, {-5, -7}, {5, 7}, {10, 7}}, 4},                   // saturation
    {68, {{-10, -8}, {-7, -8}, {-3, 0}, {3, 0}, {7, 8}, {10, 8}}, 6},  // with dead zone
    {69, {{-10, -6}, {-4, 0}, {4, 0}, {10, 6}}, 4},                    // dead zone
    {70, {{-10, -7}, {-4, -7}, {-4, 0}, {4, 0}, {4, 7}, {10, 7}}, 6},  // three levels
    {71, {{-10, -7}, {4, -7}, {4, 7}, {10, 7}, kUp, {10, 7}, {-4, 7}, {-4, -7}}, 8},
    {72,
     {{-6, -7},
      {-6, 0},
      {6, 0},
      {6, 7},
      {10, 7},
      kUp,
      {3, 0},
      {3, 7},
      {6, 7},
      kUp,
      {-10, -7},
      {-3, -7},
      {-3, 0}},
     13},
    {45, {{-10, -8}, {-1, -8}, {7, 8}, {-2, 8}, {-10, -8}}, 5},  // backlash
    {48, {{-10, 0}, {3, 0}, {3, 7}, {10, 7}}, 4},                // analog to logic
    {74, {{-10, -4}, {0, 0}, {7, 9}}, 3},                        // asymmetric gain
    {77,
     {{-10, -8}, {-7, -8}, {-7, -4}, {-2, -4}, {-2, 0}, {2, 0}, {2, 4}, {7, 4}, {7, 8}, {10, 8}},
     10},                                    // quantizer
    {98, {{-10, 3}, {2, 3}, {10, 10}}, 3},   // limited on the left
    {99, {{-10, -4}, {-2, 3}, {10, 3}}, 3},  // limited on the right
};

// Smooth characteristics y = f(x) with their names.
struct FunctionShape {
  int code;
  double (*f)(double);
  // These bounds limit the sampled domain where f would leave the picture or be undefined: ln
  // starts at 0.04, and tangent stops at ±0.95.
  double uFrom, uTo;
  PicturePoint labelAt;  // the label's centre and top, where the curve leaves room
  // Entries left out of the initialiser are value-initialised, so their text tests false and
  // Pieces stops there.
  FormulaPiece label[3];
};

const FunctionShape kFunctions[] = {
    {43, [](double u) { return -u * u; }, -1, 1, {47, 2}, {{"−Kx²", kSmall}}},
    {79,
     [](double u) { return 1.2 * (u + 0.25) * (u + 0.25) - 0.5; },
     -1,
     1,
     {45, 19},
     {{"x²", kMedium}}},
    {73, [](double u) { return u * u * u; }, -1, 1, {23, 3}, {{"x", kMedium}, {"y", kSmall, -2}}},
    {75,
     [](double u) { return std::exp(1.6 * u) * 0.2 - 0.05; },
     -1,
     1,
     {21, 18},
     {{"A", kMedium}, {"x", kSmall, -2}}},
    {85, [](double u) { return 0.8 * std::sin(kPi * u); }, -1, 1, {43, 18}, {{"sin", kMedium}}},
    {86, [](double u) { return 0.8 * std::cos(kPi * u); }, -1, 1, {45, 2}, {{"cos", kMedium}}},
    {87,
     [](double u) { return std::tan(u * 1.3) / 3.6; },
     -0.95,
     0.95,
     {43, 18},
     {{"tg", kMedium}}},
    {88, [](double u) { return std::atan(4 * u) / 1.6; }, -1, 1, {45, 18}, {{"arctg", kMedium}}},
    {89, [](double u) { return std::exp(2 * u) / 8 - 0.06; }, -1, 1, {22, 18}, {{"exp", kMedium}}},
    {90, [](double u) { return std::log(u) / 3.3 + 0.15; }, 0.04, 1, {22, 3}, {{"ln", kMedium}}},
};

// Waveforms drawn as bold polylines in pixels over time axes on `base`.
struct WaveShape {
  int code;
  // This is the y of the time axis. The points below are absolute pixels, not tenths.
  int base;
  PicturePoint points[kMaxPoints];
  int count;
};

// Entries with base 17 put the time axis at mid-height, so their polylines can swing below it.
// Entries with base 26 or 28 stay above it.
const WaveShape kWaves[] = {
    {33, 26, {{20, 25}, {20, 10}, {52, 10}}, 3},                                 // step
    {37, 26, {{14, 26}, {50, 8}}, 2},                                            // ramp
    {105, 26, {{14, 26}, {23, 26}, {23, 10}, {41, 10}, {41, 26}, {53, 26}}, 6},  // pulse
    {107, 26, {{14, 26}, {22, 26}, {33, 9}, {44, 26}, {53, 26}}, 5},             // triangle
    {109, 17, {{14, 24}, {27, 24}, {27, 9}, {33, 9}, {33, 24}, {46, 24}, {46, 9}, {53, 9}}, 8},
    {117, 17, {{14, 17}, {18, 8}, {30, 17}, {39, 26}, {43, 17}, {47, 8}, {53, 15}}, 7},
    {81, 17, {{14, 9}, {24, 9}, {24, 25}, {34, 25}, {34, 9}, {44, 9}, {44, 25}, {53, 25}}, 8},
    {106,
     26,
     {{18, 26},
      {18, 10},
      {23, 10},
      {23, 26},
      {29, 26},
      {29, 10},
      {34, 10},
      {34, 26},
      {40, 26},
      {40, 10},
      {45, 10},
      {45, 26},
      {53, 26}},
     13},
    {97,
     26,
     {{14, 26},
      {19, 26},
      {19, 10},
      {29, 10},
      {29, 26},
      {34, 26},
      {34, 10},
      {39, 10},
      {39, 26},
      {49, 26},
      {49, 10},
      {53, 10}},
     12},                                                                        // random binary
    {78, 28, {{14, 20}, {26, 20}, {26, 10}, {40, 10}, {40, 16}, {53, 16}}, 6},   // schedule
    {119, 26, {{14, 26}, {22, 26}, {22, 10}, {42, 10}, {42, 26}, {53, 26}}, 6},  // one-shot
};

// Waveforms given as functions of time s in 0..1.
double Triangle01(double s) {  // a triangle wave of period 1 between 0 and 1
  // Takes the fractional part, then rises to 1 at the middle of the period. For example, s 0.25
  // gives 0.5, s 0.5 gives 1 and s 1.0 gives 0.
  const double f = s - std::floor(s);
  return f < 0.5 ? 2 * f : 2 - 2 * f;
}

struct FunctionWave {
  int code;
  int base;
  // Pixels per unit of f above `base`. `bold` draws the wave at pen width 2.
  double height;
  bool bold;
  double (*f)(double);
};

// For code 110 the integer part of 2.5 s flips the sign of every other triangle. At s 0.5, 2.5 s =
// 1.25 is in an odd period, giving -Triangle01(1.25) = -0.5. Code 111 draws a triangle in even
// periods of 3 s and zero in odd ones.
const FunctionWave kFunctionWaves[] = {
    {34, 18, 9, false, [](double s) { return std::sin(2 * kPi * 1.5 * s); }},
    {40, 17, 11, false, [](double s) { return std::exp(-3 * s) * std::cos(2 * kPi * 3 * s); }},
    {103, 17, 11, false, [](double s) { return (0.2 + 0.8 * s) * std::sin(2 * kPi * 3 * s); }},
    {104, 17, 9, false, [](double s) { return std::sin(2 * kPi * (1 + 3 * s) * s); }},
    {108, 26, 16, true, [](double s) { return Triangle01(2.5 * s); }},
    {110, 17, 9, true,
     [](double s) { return (static_cast<int>(2.5 * s) % 2 == 0 ? 1 : -1) * Triangle01(2.5 * s); }},
    {111, 26, 16, true,
     [](double s) { return static_cast<int>(3 * s) % 2 == 0 ? Triangle01(3 * s) : 0.0; }},
};

// Functions of time over time axes, with their formulas.
struct TimeFunction {
  int code;
  double (*f)(double);
  // The label's top is fixed at 3 by DrawBlockPicture; only its centre varies.
  int labelX;  // the label's centre, where the curve leaves room
  FormulaPiece label[4];
};

// PlotWave draws these with height 19 over base 26, so values of about 0..1 fill the axis. Codes
// 120 and 121 return 0 below s 0.03, where the logarithm would plunge far below the axis. Code 122
// is normalised to 0 at s 0 and 1 at s 1.
const TimeFunction kTimeFunctions[] = {
    {112, [](double s) { return std::exp(2 * s - 2); }, 30, {{"a", kMedium}, {"t", kSmall, -2}}},
    {113, [](double s) { return std::sqrt(s); }, 30, {{"t", kMedium}, {"a", kSmall, -2}}},
    {114, [](double s) { return std::exp(-9 * s * s); }, 44, {{"e", kMedium}, {"-t²", kSmall, -3}}},
    {115,
     [](double s) { return 4 * s * std::exp(1 - 4 * s); },
     44,
     {{"te", kMedium}, {"-t", kSmall, -3}}},
    {116,
     [](double s) { return 9 * s * s * std::exp(2 - 6 * s); },
     44,
     {{"t²e", kMedium}, {"-kt", kSmall, -3}}},
    {118,
     [](double s) { return 0.3 + 0.2 * s - 0.9 * s * s + 1.3 * s * s * s; },
     30,
     {{"Σa", kMedium}, {"i", kSmall, 3}, {"t", kMedium}, {"i", kSmall, -2}}},
    {120,
     [](double s) { return s < 0.03 ? 0.0 : 0.75 + std::log(s) / 4.6; },
     30,
     {{"ln t", kMedium}}},
    {121,
     [](double s) { return s < 0.03 ? 0.0 : 0.75 + std::log10(s) / 2; },
     30,
     {{"lg t", kMedium}}},
    {122,
     [](double s) { return (std::exp(2.5 * s) - 1) / (std::exp(2.5) - 1); },
     30,
     {{"e", kMedium}, {"kt", kSmall, -3}}},
};

// Transfer functions written as fractions.
struct FractionShape {
  int code;
  // This is the fraction's centre. Codes 50 and 51 use 24 to leave room on the right for the
  // control text that DrawBlockPicture adds at x 46.
  int cx;
  // Unused pieces have null text and end the line in Pieces.
  FormulaPiece numerator[4];
  FormulaPiece denominator[4];
};

const FractionShape kFractions[] = {
    {22, 33, {{"K", kLarge}}, {{"Tp+1", kLarge}}},
    {23, 33, {{"Kp", kLarge}}, {{"Tp+1", kLarge}}},
    {24,
     33,
     {{"T", kLarge}, {"a", kSmall, 4}, {"p+1", kLarge}},
     {{"T", kLarge}, {"b", kSmall, 4}, {"p+1", kLarge}}},
    {25, 33, {{"Tp+1", kLarge}}, {{"p", kLarge}}},
    {26, 33, {{"k", kLarge}}, {{"ap²+bp+1", kLarge}}},
    {27, 33, {{"k", kLarge}}, {{"p", kLarge}}},
    {28,
     33,
     {{"Σa", kLarge}, {"i", kSmall, 4}, {"p", kLarge}, {"i", kSmall, -2}},
     {{"Σb", kLarge}, {"i", kSmall, 4}, {"p", kLarge}, {"i", kSmall, -2}}},
    {50, 24, {{"k", kLarge}}, {{"p", kLarge}}},
    {51, 24, {{"k", kLarge}}, {{"p", kLarge}}},
};

// Logic gates of the rectangular kind.
struct GateShape {
  int code;
  const char* symbol;
  // One input draws a single lead on the middle row. Any other count draws three leads, at rows 9,
  // 16 and 23.
  int inputs;
  // An inverted gate gets a small circle at its output.
  bool inverted;
};

const GateShape kGates[] = {{91, "1", 1, true}, {92, "&", 3, false}, {93, "≥1", 3, false},
                            {94, "&", 3, true}, {95, "≥1", 3, true}, {96, "=1", 3, false}};

// Flip-flops by their input pins; `edge` marks a clock acting on its falling edge (or the single
// input of code 44 on its rising edge).
struct FlipFlopShape {
  int code;
  const char* pins[3];
  int count;
  // The kind of edge that `edge` marks depends on `count`: FlipFlop draws a falling edge only when
  // there is more than one pin.
  bool edge;
};

const FlipFlopShape kFlipFlops[] = {
    {44, {"x"}, 1, true},        {127, {"S", "R"}, 2, false},      {128, {"J", "K"}, 2, false},
    {129, {"T"}, 1, false},      {130, {"S", "C", "R"}, 3, false}, {131, {"J", "C", "K"}, 3, false},
    {132, {"D", "C"}, 2, false}, {133, {"S", "C", "R"}, 3, true},  {134, {"J", "C", "K"}, 3, true},
    {135, {"D", "C"}, 2, true},
};

// Filters: magnitude over logarithmic frequency, and the order.
struct FilterShape {
  int code;
  // Pixel points over FrequencyAxes. An empty `order` draws no visible text.
  PicturePoint points[5];
  int count;
  const char* order;
};

const FilterShape kFilters[] = {
    {138, {{13, 9}, {30, 9}, {52, 22}}, 3, "I"},
    {139, {{13, 9}, {30, 9}, {42, 27}}, 3, "II"},
    {140, {{13, 22}, {35, 9}, {53, 9}}, 3, "I"},
    {141, {{22, 27}, {34, 9}, {53, 9}}, 3, "II"},
    {142, {{13, 26}, {25, 10}, {39, 10}, {52, 26}}, 4, ""},
    {143, {{13, 9}, {26, 9}, {33, 26}, {40, 9}, {53, 9}}, 5, ""},
};

template <class Table>
const auto* Find(const Table& table, int code) {
  // A linear search by code that returns a pointer to the first matching entry.
  for (const auto& entry : table)
    if (entry.code == code) return &entry;
  // The null is cast to the entry pointer type so that both returns deduce one type for `auto`.
  // Callers can then test the result in an if-declaration.
  return static_cast<decltype(&table[0])>(nullptr);
}

template <class Array>
std::span<const FormulaPiece> Pieces(const Array& pieces) {
  // Counts leading pieces up to the first null text. Any piece after a null is never drawn.
  std::size_t n = 0;
  while (n < std::size(pieces) && pieces[n].text) ++n;
  return {pieces, n};
}

// ---------------------------------------------------------------------------------------------
// Families of pictures.

void Gate(PicturePen& p, const GateShape& g) {
  // The gate body spans x 21..41 and y 3..28, with its symbol near the top.
  constexpr int kLeft = 21, kRight = 41, kTop = 3, kBottom = 28;
  p.Outline(kLeft, kTop, kRight, kBottom);
  p.Text((kLeft + kRight) / 2 + 1, 5, g.symbol, kLarge);
  if (g.inputs == 1)
    Lead(p, kFrameLeft, kLeft, kCentreY);
  else
    for (int y : {9, 16, 23}) Lead(p, y == kCentreY ? kFrameLeft : 11, kLeft, y);
  // The inversion circle is centred at x 44 with radius 2. The output lead then starts at x 47,
  // just past it.
  if (g.inverted) p.Circle(kRight + 3, kCentreY, 2, false);
  Lead(p, g.inverted ? kRight + 6 : kRight, kFrameRight, kCentreY);
}

void FlipFlop(PicturePen& p, const FlipFlopShape& f) {
  // The divider splits the body into an input half and an output half, and the output half carries
  // the "T" label.
  constexpr int kLeft = 19, kRight = 45, kTop = 2, kBottom = 29, kDivider = 31;
  p.Outline(kLeft, kTop, kRight, kBottom);
  p.Line(kDivider, kTop, kDivider, kBottom);
  p.Text((kDivider + kRight) / 2 + 1, 2, "T", kSmall);
  for (int i = 0; i < f.count; ++i) {
    const char* pin = f.pins[i];
    // One pin sits on the middle row, two pins at rows 8 and 24, and three at rows 8, 16 and 24.
    const int y = f.count == 1 ? kCentreY : f.count == 2 ? (i == 0 ? 8 : 24) : 8 + 8 * i;
    // A pin is dynamic when the shape has `edge` set and it is either the only input (code 44) or
    // the C pin. Only dynamic pins of multi-pin shapes get the falling-edge circle; the single
    // input gets just the wedge.
    const bool dynamic = f.edge && (f.count == 1 || pin[0] == 'C');
    const bool falling = dynamic && f.count > 1;
    // The lead stops 4 pixels short of the body when a circle has to fit in front of it.
    Lead(p, y == kCentreY ? kFrameLeft : 11, falling ? kLeft - 4 : kLeft, y);
    p.Text((kLeft + kDivider) / 2 + (dynamic ? 2 : 1), y - 5, pin, kMedium);
    if (falling) p.Circle(kLeft - 2, y, 2, false);
    // The wedge on the body edge marks a clock-driven input.
    if (dynamic) p.Polyline({{kLeft, y - 2}, {kLeft + 2, y}, {kLeft, y + 2}});
  }
  p.Text((kDivider + kRight) / 2 + 1, 11, "Q", kMedium);
  Lead(p, kRight, kFrameRight, kCentreY);
}

// A gain triangle with its factor.
void Amplifier(PicturePen& p, const char* factor, int size) {
  // The triangle's apex sits at x 46 on the middle row, where the output lead begins.
  p.Polyline({{16, 3}, {46, kCentreY}, {16, 29}, {16, 3}});
  Lead(p, kFrameLeft, 16, kCentreY);
  Lead(p, 46, kFrameRight, kCentreY);
  // Large factors start one pixel higher to stay inside the triangle.
  p.Text(27, size == kLarge ? 10 : 11, factor, size);
}

// The tag of a selector of an additional input, with its number.
void SelectorTag(PicturePen& p, const char* number) {
  p.Polyline({{16, 8}, {38, 8}, {46, kCentreY}, {38, 24}, {16, 24}, {16, 8}});
  Lead(p, kFrameLeft, 16, kCentreY);
  Lead(p, 46, kFrameRight, kCentreY);
  // The small "in " is lowered by 3 so the number stands beside it as the main text.
  p.Formula(28, 10, {{"in ", kSmall, 3}, {number, kLarge}});
}

// A switch: inputs a (top) and b (bottom), a lever to the output, the control from below.
void Switch(PicturePen& p, const char* mark) {
  Lead(p, 11, 24, 8);
  Lead(p, 11, 24, 24);
  // The dots at the ends of the a and b inputs, and at the pivot, mark the contact points. The
  // lever is drawn from the pivot up towards input a.
  p.Fill(24, 7, 25, 9);
  p.Fill(24, 23, 25, 25);
  p.Fill(39, kCentreY - 1, 40, kCentreY + 1);
  p.Line(39, kCentreY, 26, 9);
  Lead(p, 40, kFrameRight, kCentreY);
  // A dashed control line rises from the bottom. Dashes start at y 29, 25, 21 and 17, each 2
  // pixels long, so the last one ends at 15.
  for (int y = 29; y > 16; y -= 4) p.Line(33, y, 33, y - 2);
  p.TextLeft(13, 0, "a", kSmall);
  p.TextLeft(13, 16, "b", kSmall);
  p.Text(48, 19, mark, kSmall);
}

// A relay contact: the blade opens (normally open) or closes (normally closed) the path; the
// dashed line is the drive.
void Contact(PicturePen& p, bool normallyClosed) {
  Lead(p, kFrameLeft, 22, kCentreY);
  Lead(p, 39, kFrameRight, kCentreY);
  p.Fill(21, kCentreY - 1, 22, kCentreY + 1);
  if (normallyClosed) {
    // The blade rests against the fixed contact from below.
    p.Line(39, kCentreY, 39, kCentreY + 4);
    // The blade goes down and to the right from the pivot, crossing the fixed contact drawn at x
    // 39.
    p.Line(22, kCentreY, 41, kCentreY + 5);
  } else {
    p.Line(22, kCentreY, 39, kCentreY - 8);
  }
  const int blade = normallyClosed ? kCentreY + 3 : kCentreY - 4;
  // The dashes climb from y 30 and stop just below the blade, and the last dash is clipped at
  // blade + 1. For a normally open contact the blade is at 12, so dashes start at 30, 26, 22, 18
  // and 14, the last running 14..13.
  for (int y = 30; y > blade + 1; y -= 4) p.Line(31, y, 31, std::max(y - 2, blade + 1));
  p.Text(31, 1, normallyClosed ? "NC" : "NO", kSmall);
}

// The multiplicative structures: product, integral, product with the feedback of the factor.
void TypicalStructure(PicturePen& p, const char* number) {
  // Two multiplier circles with crosses sit at x 16 and 46. An integrator box between them is
  // joined to both, and a path below links the two circles.
  for (int cx : {16, 46}) {
    p.Circle(cx, 14, 4, false);
    p.Line(cx - 2, 12, cx + 2, 16);
    p.Line(cx + 2, 12, cx - 2, 16);
  }
  p.Line(20, 14, 25, 14);
  p.Outline(25, 7, 37, 21);
  p.Polyline({{33, 10}, {32, 9}, {31, 10}, {31, 18}, {30, 19}, {29, 18}});  // the integral sign
  p.Line(37, 14, 42, 14);
  p.Polyline({{16, 18}, {16, 25}, {46, 25}, {46, 18}});
  p.Text(54, 1, number, kSmall);
}

// Samples of a signal: spikes (the pulse element), flat-topped pulses (modulator of the first
// kind) or pulses following the signal (second kind).
void Pulses(PicturePen& p, int code) {
  TimeAxes(p, 26);
  // Gives pulse heights in pixels, about 6 to 16, as a function of the pixel column.
  auto height = [](double x) { return 6 + 10 * std::sin(0.4 + 0.075 * (x - 16)); };
  // Code 39 draws six bold spikes at x 16, 23, ..., 51 and returns before any label.
  if (code == 39) {
    p.Width(2);
    for (int i = 0; i < 6; ++i) p.Line(16 + 7 * i, 26, 16 + 7 * i, 26 - Round(height(16 + 7 * i)));
    p.Width(1);
    return;
  }
  for (int i = 0; i < 5; ++i) {
    const int x = 16 + 8 * i;
    p.MoveTo(x, 26);
    // Code 41 holds the height taken at the pulse's left edge across its 4 pixels. Any other code
    // follows the height pixel by pixel.
    if (code == 41) {
      const int top = 26 - Round(height(x));
      p.LineTo(x, top);
      p.LineTo(x + 4, top);
    } else {
      Plot(
          p, x, x + 4, [&](int xx) { return 26 - height(xx); }, 1);
    }
    p.LineTo(x + 4, 26);
  }
  // Code 41 is labelled "I" and any other code that reaches here "II".
  p.Text(53, 0, code == 41 ? "I" : "II", kSmall);
}

// Recorders: the plotter (y against x), the time chart, the phase plane (x' against x) and the
// frequency block (magnitude against frequency).
void Recorder(PicturePen& p, int code) {
  switch (code) {
    // A resonance curve: w = (x - 12) / 14 is 1 at column 26. There the value is 7.2 / sqrt(0.16)
    // = 18, which puts the peak at y 10.
    case 60:
      FrequencyAxes(p);
      Plot(p, 13, 52, [](int x) {
        const double w = (x - 12) / 14.0;
        return 28 - 7.2 / std::sqrt((1 - w * w) * (1 - w * w) + 0.16 * w * w);
      });
      p.TextLeft(45, 17, "ω", kSmall);
      p.TextLeft(15, 1, "A(ω)", kSmall);
      break;
    case 61:
      CharacteristicAxes(p);
      // An ellipse from two cosines shifted by 1.1 radians, drawn over 33 samples.
      PlotCurve(p, 32, [](double t) {
        return PicturePoint{kCentreX + Round(13 * std::cos(2 * kPi * t)),
                            kCentreY - Round(9 * std::cos(2 * kPi * t - 1.1))};
      });
      p.TextLeft(49, 18, "x", kSmall);
      p.TextLeft(34, 0, "y", kSmall);
      break;
    case 62:
      TimeAxes(p, 26);
      // A damped rise that settles at 1, that is 14 pixels above the base.
      PlotWave(p, 26, 14, [](double s) {
        return 1 - std::exp(-5 * s) * (std::cos(14 * s) + 0.36 * std::sin(14 * s));
      });
      p.TextLeft(52, 17, "t", kSmall);
      break;
    // Any code other than 60, 61 and 62 draws this spiral. It covers one and a half turns (a up to
    // 3π) and shrinks by exp(-0.15 a).
    default:  // 63
      CharacteristicAxes(p);
      PlotCurve(p, 60, [](double t) {
        const double a = 3 * kPi * t, r = std::exp(-0.15 * a);
        return PicturePoint{kCentreX + Round(16 * r * std::cos(a)),
                            kCentreY - Round(10 * r * std::sin(a))};
      });
      p.TextLeft(34, 0, "x'", kSmall);
      p.TextLeft(49, 18, "x", kSmall);
      break;
  }
}

// Memories of the extreme: a growing oscillation (thin) and the extreme held so far (bold).
void ExtremeMemory(PicturePen& p, bool max) {
  const double sign = max ? 1 : -1;
  // The maximum picture puts its axis low, at 20, and the minimum picture high, at 12, so the held
  // extreme has room to grow.
  const int base = max ? 20 : 12;
  auto signal = [&](double s) { return sign * std::sin(2 * kPi * 2 * s) * (0.3 + 0.7 * s); };
  TimeAxes(p, base);
  PlotWave(p, base, 7, signal, 1);
  p.Width(2);
  // `held` starts at 0 and is captured by reference. It becomes the running extreme only because
  // Plot samples columns from left to right.
  double held = 0;
  PlotWave(
      p, base, 7,
      [&](double s) {
        held = max ? std::max(held, signal(s)) : std::min(held, signal(s));
        return held;
      },
      1);
  p.Width(1);
  p.Text(47, max ? 1 : 20, max ? "max" : "min", kMedium);
}

// The on-scheme visualizers: a dial, a number display, three lamps.
void Visualizer(PicturePen& p, int code) {
  if (code == 145) {
    // Eleven ticks run over a half circle from 0 to π around (31, 28). Every fifth tick reaches
    // inwards to radius 19 instead of 21.
    for (int i = 0; i <= 10; ++i) {
      const double a = kPi * i / 10, inner = i % 5 ? 21 : 19;
      p.Line(kCentreX - Round(24 * std::cos(a)), 28 - Round(24 * std::sin(a)),
             kCentreX - Round(inner * std::cos(a)), 28 - Round(inner * std::sin(a)));
    }
    p.Width(2);
    p.Line(kCentreX, 28, kCentreX + 11, 12);
    p.Width(1);
    p.Circle(kCentreX, 28, 2, true);
  } else if (code == 146) {
    p.Outline(12, 7, 50, 24);
    p.Text(31, 9, "0.123", kMedium);
  } else {
    // Three lamps, each with three rays above it; only the first lamp, at x 14, is filled.
    for (int cx : {14, 31, 48}) {
      p.Circle(cx, 18, 5, cx == 14);
      p.Line(cx, 8, cx, 10);
      p.Line(cx - 6, 11, cx - 5, 12);
      p.Line(cx + 6, 11, cx + 5, 12);
    }
  }
}

// Pictures that belong to no family.
void Single(PicturePen& p, int code) {
  switch (code) {
    case 29:
      p.Formula(33, 8, {{"p", kHuge}});
      break;
    case 30:
      Amplifier(p, "K", kLarge);
      break;
    case 32:
      Amplifier(p, "−1", kMedium);
      break;
    case 49:
      Amplifier(p, "±k", kMedium);
      break;
    case 31:
      p.Formula(33, 9, {{"e", kHuge}, {"-τp", kMedium, -4}});
      break;
    case 64:
      p.Formula(33, 9, {{"e", kHuge}, {"-τ(u)p", kMedium, -4}});
      break;
    case 46:
      p.Formula(29, 9, {{"W", kHuge}, {"c", kMedium, 6}, {"(p)", kLarge, 2}});
      break;
    case 47:
      p.Formula(32, 7, {{"J", kHuge}, {" → opt", kMedium, 3}});
      break;
    case 35: {
      TimeAxes(p, 26);
      // Fixed pixel heights make the noise picture the same at every drawing: 21 values at 2-pixel
      // spacing from x 14 to 54.
      static constexpr int kNoise[] = {8,  14, 5, 12, 16, 3,  10, 15, 7, 13, 2,
                                       11, 17, 6, 12, 9,  14, 4,  16, 8, 11};
      p.MoveTo(14, 26 - kNoise[0]);
      for (int i = 1; i < 21; ++i) p.LineTo(14 + 2 * i, 26 - kNoise[i]);
      break;
    }
    case 36:
      TimeAxes(p, 26);
      p.Width(2);
      p.Line(22, 26, 22, 9);
      p.Width(1);
      p.Head(22, 6, 0, -1, 4, 3);
      p.Text(36, 9, "δ(t)", kMedium);
      break;
    case 65:
      CharacteristicAxes(p);
      p.Width(2);
      // Both branches leave out |u| < 0.13. At u = 0.13 the value 0.12 / u is about 0.92, still
      // inside the unit range.
      PlotCharacteristic(
          p, [](double u) { return 0.12 / u; }, 0.13, 1);
      PlotCharacteristic(
          p, [](double u) { return 0.12 / u; }, -1, -0.13);
      p.Width(1);
      p.Text(43, 19, "1/x", kMedium);
      break;
    case 76: {
      // Quantized in time and level: stairs following a smooth signal.
      TimeAxes(p, 26);
      PlotWave(
          p, 26, 17, [](double s) { return std::sin(kPi * s * 0.9); }, 1);
      p.Width(2);
      // Eight treads 5 pixels wide, from x 14 to 54, at fixed heights above the base.
      static constexpr int kStairs[] = {0, 6, 11, 15, 17, 15, 11, 6};
      p.MoveTo(14, 26);
      for (int i = 0; i < 8; ++i) {
        p.LineTo(14 + 5 * i, 26 - kStairs[i]);
        p.LineTo(19 + 5 * i, 26 - kStairs[i]);
      }
      p.Width(1);
      break;
    }
    case 82:
    case 83:
      TypicalStructure(p, code == 82 ? "1" : "2");
      break;
    case 84:
      // Comparator: + and − inputs, a switching output.
      p.Polyline({{18, 3}, {44, kCentreY}, {18, 29}, {18, 3}});
      Lead(p, 8, 18, 9);
      Lead(p, 8, 18, 23);
      Lead(p, 44, kFrameRight, kCentreY);
      p.TextLeft(20, 3, "+", kMedium);
      p.TextLeft(20, 16, "−", kMedium);
      p.Polyline({{26, 19}, {30, 19}, {30, 13}, {34, 13}});
      break;
    case 100:
    case 101:
      p.Text(32, 9, code == 100 ? "max" : "min", kLarge);
      break;
    case 102:
      p.Text(31, 3, "PID", kLarge);
      p.Polyline({{18, 27}, {24, 27}, {24, 24}, {30, 24}, {30, 21}, {36, 21}, {36, 19}, {42, 19}});
      break;
    case 123:
    case 124:
      ExtremeMemory(p, code == 123);
      break;
    case 125:
    case 126:
      Switch(p, code == 125 ? "I" : "II");
      break;
    case 136:
      p.Polyline({{20, 2}, {42, 8}, {42, 24}, {20, 30}, {20, 2}});
      for (int y : {7, 13, 19, 25}) Lead(p, 11, 20, y);
      Lead(p, 42, kFrameRight, kCentreY);
      p.Line(31, 27, 31, 31);
      p.Text(31, 10, "MX", kMedium);
      break;
    case 137:
      p.Outline(18, 2, 44, 29);
      Lead(p, kFrameLeft, 18, kCentreY);
      Lead(p, 44, kFrameRight, kCentreY);
      p.Text(31, 4, "CT", kMedium);
      p.Text(31, 16, "÷K", kMedium);
      break;
    case 144:
      // A nine-pin connector.
      p.Polyline({{15, 13}, {47, 13}, {43, 25}, {19, 25}, {15, 13}});
      // Five pins on the upper row and four on the lower one.
      for (int i = 0; i < 5; ++i) p.Fill(19 + 6 * i, 16, 20 + 6 * i, 17);
      for (int i = 0; i < 4; ++i) p.Fill(22 + 6 * i, 21, 23 + 6 * i, 22);
      p.Text(31, 1, "COM", kSmall);
      break;
    default:
      break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void DrawBlockPicture(Canvas& canvas, int code, int x, int y, Color ink, Color paper) {
  canvas.SetPen(ink, 1);
  canvas.SetBrush(paper);
  // The frame covers x..x+61 by y..y+31, the 62 x 32 cell, filled with paper.
  canvas.Rectangle(x, y, x + 61, y + 31);
  canvas.SetTextColor(ink);
  PicturePen p(canvas, x, y, ink, paper);

  const BlockDescriptor* block = DescribeBlock(code);
  // A code without a descriptor is treated as OneCell and gets only the frame.
  switch (block ? block->picture : BlockPicture::OneCell) {
    case BlockPicture::Fraction:
      if (const auto* f = Find(kFractions, code)) {
        p.Fraction(f->cx, Pieces(f->numerator), Pieces(f->denominator));
        // The controlled integrators name the control value that lets them integrate.
        if (code == 50 || code == 51) p.Text(46, 10, code == 50 ? "u≠0" : "u=0", kMedium);
      }
      break;
    case BlockPicture::Characteristic:
      if (const auto* c = Find(kCharacteristics, code)) {
        CharacteristicAxes(p);
        p.Width(2);
        PicturePoint points[kMaxPoints];
        for (int i = 0; i < c->count; ++i)
          points[i] =
              c->points[i].x == kUp.x && c->points[i].y == kUp.y ? kUp : Tenths(c->points[i]);
        p.Path({points, static_cast<std::size_t>(c->count)});
        p.Width(1);
        // Branch directions of the loops.
        if (code == 71) {
          // Arrowheads on the two vertical branches of the loop show the direction in which each
          // is traversed.
          p.Head(Tenths({4, 0}).x + 1, Tenths({0, 2}).y, 0, -1, 3, 2);
          p.Head(Tenths({-4, 0}).x - 1, Tenths({0, -2}).y, 0, 1, 3, 2);
        } else if (code == 45) {
          p.Head(Tenths({3, 0}).x + 1, Tenths({0, 1}).y, 0, -1, 3, 2);
          p.Head(Tenths({-6, 0}).x + 1, Tenths({0, -2}).y, 0, 1, 3, 2);
        } else if (code == 48) {
          p.Text(40, 2, "1", kSmall);
        } else if (code == 80) {
          p.Text(20, 2, "sgn", kMedium);
        }
      }
      break;
    case BlockPicture::Function:
      if (const auto* fn = Find(kFunctions, code)) {
        CharacteristicAxes(p);
        p.Width(2);
        PlotCharacteristic(p, fn->f, fn->uFrom, fn->uTo);
        p.Width(1);
        p.Formula(fn->labelAt.x, fn->labelAt.y, Pieces(fn->label));
      }
      break;
    case BlockPicture::Wave:
      if (const auto* w = Find(kWaves, code)) {
        TimeAxes(p, w->base);
        if (code == 119) {  // the trigger that starts the pulse
          p.Line(18, 26, 18, 15);
          p.Head(18, 13, 0, -1, 3, 2);
        }
        p.Width(2);
        p.Path({w->points, static_cast<std::size_t>(w->count)});
        p.Width(1);
        if (code == 78) p.TextLeft(18, 0, "P(t)", kMedium);
      }
      break;
    case BlockPicture::FunctionWave:
      if (const auto* fw = Find(kFunctionWaves, code)) {
        TimeAxes(p, fw->base);
        if (fw->bold) p.Width(2);
        PlotWave(p, fw->base, fw->height, fw->f, 1);
        p.Width(1);
      }
      break;
    case BlockPicture::TimeFunction:
      if (const auto* t = Find(kTimeFunctions, code)) {
        TimeAxes(p, 26);
        p.Width(2);
        PlotWave(p, 26, 19, t->f);
        p.Width(1);
        p.Formula(t->labelX, 3, Pieces(t->label));
      }
      break;
    case BlockPicture::Gate:
      if (const auto* g = Find(kGates, code)) Gate(p, *g);
      break;
    case BlockPicture::FlipFlop:
      if (const auto* ff = Find(kFlipFlops, code)) FlipFlop(p, *ff);
      break;
    case BlockPicture::Filter:
      if (const auto* filter = Find(kFilters, code)) {
        FrequencyAxes(p);
        p.Width(2);
        p.Path({filter->points, static_cast<std::size_t>(filter->count)});
        p.Width(1);
        p.Text(51, 2, filter->order, kSmall);
      }
      break;
    case BlockPicture::Pulses:
      Pulses(p, code);
      break;
    case BlockPicture::Recorder:
      Recorder(p, code);
      break;
    case BlockPicture::Contact:
      // Only code 52 draws the normally closed contact; every other contact code draws the open
      // one.
      Contact(p, code == 52);
      break;
    case BlockPicture::Selector: {
      static constexpr const char* kNumbers[] = {"1", "2", "3", "4", "5", "6"};
      // IsSelector guards the index into kNumbers. Code kFirstSelector gets "1", the next "2", and
      // so on.
      if (IsSelector(code)) SelectorTag(p, kNumbers[code - kFirstSelector]);
      break;
    }
    case BlockPicture::Visualizer:
      Visualizer(p, code);
      break;
    case BlockPicture::Single:
      Single(p, code);
      break;
    case BlockPicture::OneCell:
      break;
  }
  // Leaves the canvas pen at ink and width 1 whatever the family changed.
  canvas.SetPen(ink, 1);
}

}  // namespace veltan
