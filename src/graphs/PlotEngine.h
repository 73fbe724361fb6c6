// The plot engine: up to five curves scaled into a picture with frame, axes, a decimal grid with
// labelled multiples, and the scale captions. It draws only through the Canvas, so the viewer,
// print images and SVG files show the same graph.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Language.h"
#include "core/Real48.h"
#include "platform/Canvas.h"
#include "platform/Host.h"

namespace veltan {

constexpr int kCurveSlots = 5;
constexpr int kMaxCurvePoints = 5001;

struct Curve {
  std::vector<Real48> x, y;  // points 0 .. Count() - 1
  std::string caption;
  bool Empty() const { return x.empty() || y.empty(); }
  int Count() const { return static_cast<int>(std::min(x.size(), y.size())); }
  void Clear() {
    x.clear();
    y.clear();
    caption.clear();
  }
};

// One axis of the axes dialog ("Scale"): limits "Auto" (empty) or a number, logarithmic switch.
struct AxisSettings {
  std::optional<double> minimum, maximum;
  bool logarithmic = false;
  double base = 10;
};

enum class Axis { X, Y };

// The sixteen-colour table of the graphs: black, maroon, green, olive, navy, purple, teal, gray,
// silver, red, lime, blue, fuchsia, aqua, yellow, white.
Color GraphColor(int index);
// Slot 1..5: lime, red, yellow, aqua, white.
Color SlotColor(int slot);
// The title of a plot kind 0..13 in a language.
std::string PlotTitle(int kind, Language language);
// Two significant digits and a four-digit exponent, right-aligned in 10 characters
// (" 1.2E+0003", "-5.0E-0001"): the scale captions' extreme steps.
std::string ShortScientific(double value);
// General format with at most `digits` significant digits ("3.14159", "1.5E-7"): the point
// cursor's readouts.
std::string SignificantNumber(double value, int digits);
// Engineering notation: a mantissa from 1 to 999 and an exponent that is a multiple of three,
// left out when 0 ("2.5", "150e-6", "1.2e3").
std::string EngineeringNumber(double value);

// How a graph is coloured: the viewer draws on black, a printed page on white.
struct PlotStyle {
  Color background = 0x000000;
  Color grid = 0x808080;    // frame, axes and grid
  Color labels = 0x00FFFF;  // tick labels
  Color text = 0xFFFFFF;    // title, scale captions and legend of a document
  std::array<Color, kCurveSlots> curves{0x00FF00, 0xFF0000, 0xFFFF00, 0x00FFFF, 0xFFFFFF};
  std::array<PenStyle, kCurveSlots> patterns{PenStyle::Solid, PenStyle::Solid, PenStyle::Solid,
                                             PenStyle::Solid, PenStyle::Solid};
  int curveWidth = 1;
  // Black on white, each curve in a colour and pattern of its own.
  static PlotStyle Paper();
};

class PlotEngine {
 public:
  // The plot area inside a picture of width x height: left 85, top 7, right width - 5,
  // bottom height - 20.
  static constexpr int kLeft = 85, kTop = 7;
  // The viewer's overlay that the zoom rectangle is drawn on, from (kLeft, kTop).
  static constexpr int kZoomOverlayWidth = 574, kZoomOverlayHeight = 357;

  std::array<Curve, kCurveSlots> curves;  // slot j is curves[j - 1] ("slots" is a Qt keyword)
  int current = 1;
  int plotKind = 0;
  int drawingMode = 1;  // 1: connected segments; otherwise a cross at every point
  bool normalise = false;
  AxisSettings xAxis, yAxis;
  Language language = Language::English;
  // The ticks are labelled with the values they stand for instead of multiples of the steps.
  bool valueLabels = false;
  // Plots in the complex plane (hodographs, the root field) are framed around the origin with
  // both axes and a margin, the Nyquist plot marks the point (-1, j0), and the phase plot says
  // its unit on the axis.
  bool readableFrames = false;
  // The phase characteristic in degrees (its values are radians).
  bool phaseInDegrees = false;
  // 180/pi for the phase characteristic in degrees, else 1: what its Y values are multiplied by.
  double PhaseFactor() const;
  PlotStyle style;

  // Results of the last redraw (transformed units, pixels).
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  double sx = 1, sy = 1;
  int x0 = 0, y0 = 0;
  double stepX = 1, stepY = 1;

  // Copies the request's curves into slots 1..5 (a curve without points leaves its slot empty),
  // makes slot 1 current and sets the plot kind and drawing mode. A value that a 6-byte real
  // cannot hold throws ArithmeticOverflow and leaves the slots as they were.
  void Load(const GraphRequest& request);
  Curve& Slot(int slot) { return curves[slot - 1]; }
  const Curve& Slot(int slot) const { return curves[slot - 1]; }

  // Clears the picture to the background and draws frame, axes, grid, labels, curves and (with
  // normalise on) the legend.
  void Redraw(Canvas& canvas, int width, int height);
  // The graph as a document that reads alone: the title above the plot, and under it the two
  // scale captions and each curve's caption beside a sample of its line.
  void DrawDocument(Canvas& canvas, int width, int height);
  // The height of a document whose plot is `plotHeight` high (`canvas` measures the captions).
  int DocumentHeight(Canvas& canvas, int width, int plotHeight) const;
  // Finds the ranges, scales, origin and grid steps of a picture of width x height as Redraw
  // does, without drawing; false (and the results as they were) when every slot is empty.
  bool Layout(int width, int height);
  // A value as plotted: logarithm for a logarithmic axis; Y of `slot` divided by |Y[n - 3]| of
  // that curve when normalising.
  double Transform(double value, Axis axis, int slot) const;
  std::string Title() const { return PlotTitle(plotKind, language); }
  // "Scale(X) = X * " / "Scale(Y) = Y * " followed by the step.
  std::string ScaleCaption(Axis axis) const;
  // The step as the scale captions write it.
  static std::string FormatStep(double step);
  // The grid step of a range: the power of ten just below the larger magnitude of its ends, made
  // finer (halves, fifths, tenths, ...) until at least four of its multiples lie in the range.
  static double TickStep(double minimum, double maximum);
  // Height of the title band of a document.
  static constexpr int kTitleHeight = 22;
  // The legend texts of slots 1..5 while normalising (11 blanks for an empty slot, or one of
  // fewer than three points, which is never divided).
  std::array<std::string, kCurveSlots> LegendTexts() const;
  // The extract of the current curve inside the pixel rectangle, in transformed units (count
  // capped at 4998), with the curve's own caption; empty when it holds 2 points or fewer. The
  // rectangle is read against the viewer's fixed 574 x 357 overlay, not the plot area.
  // The extract runs from the point before the first inside the rectangle to the point after the
  // last, so the zoomed view (limited to the rectangle) clips it at the rectangle's edges.
  std::optional<Curve> ZoomExtract(int x1, int y1, int x2, int y2) const;
  // The rectangle in transformed units.
  struct ZoomWindow {
    double fromX, toX, fromY, toY;
  };
  ZoomWindow ZoomBounds(int x1, int y1, int x2, int y2) const;
  // Pixel of a value pair after the last redraw or layout.
  int PixelX(double transformedX) const;
  int PixelY(double transformedY) const;

 private:
  // The origin in 64 bits: a nearly flat range puts it far outside the picture while the points
  // still land inside. x0 and y0 are these values saturated to int.
  long long originX_ = 0, originY_ = 0;

  void FindRanges();
  void FrameComplexPlane();
  void DrawMarks(Canvas& canvas, int width, int height) const;
  void FindScales(int width, int height);
  void DrawFrameAndGrid(Canvas& canvas, int width, int height) const;
  void DrawCurves(Canvas& canvas, int width, int height) const;
  void DrawLegend(Canvas& canvas) const;
  // 1, or |Y[n - 3]| of the slot's curve while normalising when that entry is not 0.
  double Divisor(int slot) const;
};

}  // namespace veltan
