#include "graphs/PlotEngine.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace veltan {

namespace {

constexpr Color kBlack = 0x000000;
constexpr const char* kFont = "DejaVu Sans";
constexpr int kLabelSize = 7, kLegendSize = 8, kCaptionSize = 8, kTitleSize = 10;
// Room kept between neighbouring tick labels.
constexpr int kLabelGap = 4;

// Ranges start inverted at the edge of the 6-byte range, so the first point sets them.
constexpr double kRangeStart = 1.7e38;
// A range of exactly zero is widened to this, so no scale divides by zero.
constexpr double kTinyRange = 1e-35;
// A multiple that equals a limit up to the rounding of decimal steps still lies inside it.
constexpr double kRoundingSlack = 1e-9;
constexpr int kZoomCountCap = 4998;

// Nearest integer (ties to even), saturated: a value scaled by a nearly flat range can leave any
// integer type, and such points are clamped onto the picture's edges anyway.
long long Nint(double value) {
  constexpr double kLimit = 1e18;
  if (std::isnan(value)) return 0;
  return static_cast<long long>(std::rint(std::clamp(value, -kLimit, kLimit)));
}

int Saturate(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The nearest double to 10^e, exactly as the decimal literal would be.
double PowerOfTen(int e) {
  char text[16];
  std::snprintf(text, sizeof text, "1e%d", e);
  return std::strtod(text, nullptr);
}

// The power of ten just below m: starting from 1e-30, g grows by tens while g < m; the step is
// g / 10.
double GridStep(double m) {
  int e = -30;
  while (e < 308 && PowerOfTen(e) < m) ++e;
  return PowerOfTen(e - 1);
}

double EffectiveBase(double base) {
  if (!(base > 0)) return 0.0001;
  if (base == 1) return 1.0001;
  return base;
}

// How an axis plots a value (after normalisation, for Y): itself, or its logarithm to the axis
// base, a value below 0.00001 raised to it and exactly 0 for 1.
class AxisScale {
 public:
  explicit AxisScale(const AxisSettings& axis)
      : logarithmic_(axis.logarithmic), lnBase_(std::log(EffectiveBase(axis.base))) {}
  double operator()(double value) const {
    if (!logarithmic_) return value;
    if (value == 1) return 0;
    return std::log(std::max(value, 0.00001)) / lnBase_;
  }

 private:
  bool logarithmic_;
  double lnBase_;
};

// The general number format: fixed-point when the value is at least 0.00001 and has no more
// integer digits than `digits`, otherwise mantissa and exponent ("1E20", "2.5E-7"); at most
// `digits` significant digits, trailing zeros dropped.
std::string GeneralNumber(double value, int digits) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF";
  char text[64];
  std::snprintf(text, sizeof text, "%.*E", digits - 1, value);
  std::string scientific = text;
  const auto e = scientific.find('E');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  auto stripZeros = [](std::string s) {
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  };
  if (std::fabs(value) >= 0.00001 && exponent < digits) {
    std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), value);
    return stripZeros(text);
  }
  return stripZeros(scientific.substr(0, e)) + "E" + (exponent < 0 ? "-" : "") +
         std::to_string(std::abs(exponent));
}

// The decimals a tick value needs for its axis's step (steps are 1, 2 or 5 times a power of ten).
int StepDecimals(double step) {
  return std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
}

// A tick value as a plain decimal with the decimals of its step ("0.8", "-1.5", "120").
std::string PlainTick(double value, double step) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", StepDecimals(step), value);
  std::string s = text;
  if (s.find_first_not_of("-0.") == std::string::npos) return "0";  // no "-0.0"
  return s;
}

// Plain decimals fit when the longest of an axis's labels has at most six characters besides its
// sign; otherwise the axis is labelled in engineering notation.
bool PlainTicksFit(long long first, long long last, double step) {
  constexpr size_t kWidest = 6;
  for (long long multiple : {first, last}) {
    std::string text = PlainTick(multiple * step, step);
    if (!text.empty() && text[0] == '-') text.erase(0, 1);
    if (text.size() > kWidest) return false;
  }
  return true;
}

// A grid multiple as its label: the multiple in a field of 2, or the value it stands for (always
// on a logarithmic axis) as a plain decimal or, where that does not fit, in engineering notation.
std::string GridLabel(long long multiple, double step, const AxisSettings& axis, bool values,
                      bool plain) {
  if (axis.logarithmic)
    return GeneralNumber(std::pow(EffectiveBase(axis.base), multiple * step), 6);
  if (multiple == 0) return "0";
  if (values) return plain ? PlainTick(multiple * step, step) : EngineeringNumber(multiple * step);
  char text[32];
  std::snprintf(text, sizeof text, "%2lld", multiple);
  return text;
}

// The multiples of `step` inside [minimum, maximum], the limits taken with the slack of decimal
// rounding.
std::pair<long long, long long> Multiples(double step, double minimum, double maximum) {
  const double slack = kRoundingSlack * std::max(std::fabs(minimum), std::fabs(maximum));
  const double first = std::ceil((minimum - slack) / step),
               last = std::floor((maximum + slack) / step);
  constexpr double kMost = 1e6;  // never a grid of more lines than that
  if (!(first <= last) || last - first > kMost) return {1, 0};
  return {static_cast<long long>(first), static_cast<long long>(last)};
}

// A limit typed in the axes dialog, when it is a usable number.
std::optional<double> TypedLimit(const std::optional<double>& typed) {
  if (typed && std::isfinite(*typed)) return typed;
  return std::nullopt;
}

// Transformed values are plotted as they are but kept as 6-byte reals, which saturate.
Real48 Saturated(double value) { return Real48(std::clamp(value, -Real48::kMax, Real48::kMax)); }

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

}  // namespace

Color GraphColor(int index) {
  static constexpr Color kColors[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0x0000FF,
                                        0xFF00FF, 0x00FFFF, 0xFFFF00, 0xFFFFFF};
  return index >= 0 && index < 16 ? kColors[index] : kBlack;
}

PlotStyle PlotStyle::Paper() {
  PlotStyle paper;
  paper.background = 0xFFFFFF;
  paper.grid = 0xA0A0A0;
  paper.labels = 0x000000;
  paper.text = 0x000000;
  paper.curves = {0x007A00, 0xD00000, 0x0030D0, 0xB06000, 0x000000};
  paper.patterns = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                    PenStyle::Solid};
  paper.curveWidth = 2;
  return paper;
}

Color SlotColor(int slot) {
  static constexpr int kSlotColors[kCurveSlots] = {10, 9, 14, 13, 15};
  return slot >= 1 && slot <= kCurveSlots ? GraphColor(kSlotColors[slot - 1]) : kBlack;
}

std::string PlotTitle(int kind, Language language) {
  // Kind 10 is drawn like kind 6 and shares its title. Romanian is written without diacritics:
  // titles go into point files in the 1251 code page, which lacks them.
  static constexpr const char* kEnglish[14] = {" Graphics",
                                               " Transient process ",
                                               " Phase  plane ",
                                               " Amplitude phase frequency characteristic",
                                               " Amplitude phase characteristic",
                                               " Amplitude frequency characteristic",
                                               " Logarithmic amplitude frequency response curve",
                                               " Phase frequency characteristic",
                                               "Re (w) ",
                                               "Im (w) ",
                                               " Logarithmic amplitude frequency response curve",
                                               " GarmonicLinearization ",
                                               "Roots field",
                                               "Mikhailov's Godograph"};
  static constexpr const char* kRussian[14] = {" Графики ",
                                               " Переходный процесс",
                                               " Фазовая плоскость",
                                               " А Ф Ч Х ",
                                               " А Ф Х ",
                                               " А Ч Х ",
                                               " Л А Ч Х ",
                                               " Ф Ч Х ",
                                               "Re (w) ",
                                               "Im (w) ",
                                               " Л А Ч Х ",
                                               " Гармоническая линеаризация ",
                                               "Поле корней",
                                               "Mikhailov's Godograph"};
  static constexpr const char* kRomanian[14] = {" Grafice",
                                                " Proces tranzitoriu ",
                                                " Planul fazelor ",
                                                " Caracteristica amplitudine-faza-frecventa",
                                                " Caracteristica amplitudine-faza",
                                                " Caracteristica amplitudine-frecventa",
                                                " Caracteristica logaritmica amplitudine-frecventa",
                                                " Caracteristica faza-frecventa",
                                                "Re (w) ",
                                                "Im (w) ",
                                                " Caracteristica logaritmica amplitudine-frecventa",
                                                " Liniarizare armonica ",
                                                "Campul radacinilor",
                                                "Hodograful lui Mihailov"};
  if (kind < 0 || kind > 13) kind = 0;
  switch (language) {
    case Language::Russian:
      return kRussian[kind];
    case Language::Romanian:
      return kRomanian[kind];
    default:
      return kEnglish[kind];
  }
}

void PlotEngine::Load(const GraphRequest& request) {
  std::array<Curve, kCurveSlots> loaded;
  const size_t count = std::min<size_t>(request.curves.size(), kCurveSlots);
  for (size_t i = 0; i < count; ++i) {
    const GraphCurve& source = request.curves[i];
    if (source.x.empty() || source.y.empty()) continue;
    const size_t n = std::min(source.x.size(), source.y.size());
    Curve& curve = loaded[i];
    curve.x.assign(source.x.begin(), source.x.begin() + n);
    curve.y.assign(source.y.begin(), source.y.begin() + n);
    curve.caption = source.caption;
  }
  curves = std::move(loaded);
  current = 1;
  plotKind = request.plotKind;
  drawingMode = request.drawingMode;
  if (request.logarithmicX) xAxis.logarithmic = true;
}

double PlotEngine::Divisor(int slot) const {
  if (!normalise || slot < 1 || slot > kCurveSlots) return 1;
  const Curve& curve = Slot(slot);
  // A curve of fewer than three points has no entry n - 3 and stays as it is.
  const int n = curve.Count();
  if (n < 3) return 1;
  const double d = std::fabs(curve.y[n - 3].ToDouble());
  return d == 0 ? 1 : d;
}

double PlotEngine::Transform(double value, Axis axis, int slot) const {
  return axis == Axis::X ? AxisScale(xAxis)(value)
                         : AxisScale(yAxis)(value / Divisor(slot) * PhaseFactor());
}

void PlotEngine::FindRanges() {
  minX = minY = kRangeStart;
  maxX = maxY = -kRangeStart;
  const AxisScale plotX(xAxis), plotY(yAxis);
  for (int slot = 1; slot <= kCurveSlots; ++slot) {
    const Curve& curve = Slot(slot);
    if (curve.Empty()) continue;
    const double divisor = Divisor(slot);
    const int n = curve.Count();
    for (int i = 0; i < n; ++i) {
      const double x = plotX(curve.x[i].ToDouble());
      const double y = plotY(curve.y[i].ToDouble() / divisor * PhaseFactor());
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (readableFrames) FrameComplexPlane();
  // Typed limits are values of their axis, never normalised.
  auto typed = [](const std::optional<double>& limit, const AxisSettings& axis, double& target) {
    if (const auto value = TypedLimit(limit)) target = AxisScale(axis)(*value);
  };
  typed(xAxis.minimum, xAxis, minX);
  typed(xAxis.maximum, xAxis, maxX);
  typed(yAxis.minimum, yAxis, minY);
  typed(yAxis.maximum, yAxis, maxY);
  if (minY == maxY) minY = 0;
  if (minX == 0 && maxX == 0) maxX = kTinyRange;
  if (minY == 0 && maxY == 0) maxY = kTinyRange;
}

namespace {

constexpr int kNyquistKind = 3, kPhaseKind = 7;

bool ComplexPlaneKind(int kind) { return kind == 3 || kind == 4 || kind == 12 || kind == 13; }

}  // namespace

double PlotEngine::PhaseFactor() const {
  constexpr double kDegreesPerRadian = 57.295779513082320876798;
  return phaseInDegrees && plotKind == kPhaseKind ? kDegreesPerRadian : 1.0;
}

void PlotEngine::FrameComplexPlane() {
  if (!ComplexPlaneKind(plotKind) || xAxis.logarithmic || yAxis.logarithmic || normalise) return;
  if (minX > maxX || minY > maxY) return;  // nothing plotted
  // The origin and both axes are in view; the Nyquist plot shows the critical point too.
  minX = std::min(minX, plotKind == kNyquistKind ? -1.0 : 0.0);
  maxX = std::max(maxX, 0.0);
  minY = std::min(minY, 0.0);
  maxY = std::max(maxY, 0.0);
  // Real roots alone (or imaginary ones alone) leave one axis without a span: it gets a span
  // about the origin of a quarter of the other's on each side.
  const double spanX = maxX - minX, spanY = maxY - minY;
  if (spanY < spanX / 100) {
    const double half = std::max({std::fabs(minY), std::fabs(maxY), spanX / 4});
    minY = -half;
    maxY = half;
  } else if (spanX < spanY / 100) {
    const double half = std::max({std::fabs(minX), std::fabs(maxX), spanY / 4});
    minX = -half;
    maxX = half;
  }
  if (maxX == minX || maxY == minY) return;  // a single point at the origin
  // Points keep off the frame by a twentieth of the span.
  const double marginX = (maxX - minX) / 20, marginY = (maxY - minY) / 20;
  minX -= marginX;
  maxX += marginX;
  minY -= marginY;
  maxY += marginY;
}

void PlotEngine::DrawMarks(Canvas& canvas, int width, int height) const {
  if (!readableFrames) return;
  const int right = width - 5, bottom = height - 20;
  canvas.SetFont(kFont, kLegendSize);
  canvas.SetTextColor(style.labels);
  if (plotKind == kNyquistKind && !xAxis.logarithmic && !yAxis.logarithmic && !normalise) {
    const int x = PixelX(-1), y = PixelY(0);
    if (x >= kLeft && x <= right && y >= kTop && y <= bottom) {
      constexpr Color kRed = 0xFF0000;
      canvas.SetPenStyle(PenStyle::Solid);
      canvas.SetPen(kRed, 2);
      canvas.MoveTo(x - 5, y);
      canvas.LineTo(x + 6, y);
      canvas.MoveTo(x, y - 5);
      canvas.LineTo(x, y + 6);
      canvas.SetTextColor(kRed);
      canvas.TextOut(x + 4, y + 3, "(-1, j0)");
    }
  }
  if (plotKind == kPhaseKind) {
    const bool degrees = phaseInDegrees;
    const char* unit = language == Language::Russian ? (degrees ? "фаза, град" : "фаза, рад")
                       : language == Language::Romanian ? (degrees ? "faza, grade" : "faza, rad")
                                                        : (degrees ? "phase, deg" : "phase, rad");
    canvas.TextOut(kLeft + 4, kTop + 2, unit);
  }
}

void PlotEngine::FindScales(int width, int height) {
  const double plotWidth = (width - 5) - kLeft, plotHeight = (height - 20) - kTop;
  sx = plotWidth / (minX == maxX ? std::fabs(maxX) : std::fabs(maxX - minX));
  sy = plotHeight / (minY == maxY ? std::fabs(maxY) : std::fabs(maxY - minY));
  originX_ = kLeft - Nint(minX * sx);
  originY_ = (height - 20) + Nint(minY * sy);
  x0 = Saturate(originX_);
  y0 = Saturate(originY_);
  stepX = TickStep(minX, maxX);
  stepY = TickStep(minY, maxY);
}

double PlotEngine::TickStep(double minimum, double maximum) {
  const double base = GridStep(std::max(std::fabs(maximum), std::fabs(minimum)));
  // Halves, fifths, tenths of the power of ten, and so on down by decades.
  static constexpr double kDivisors[] = {1, 2, 5};
  double decade = 1;
  for (int tries = 0; tries < 30; ++tries) {
    for (double divisor : kDivisors) {
      const double step = base / (divisor * decade);
      const auto [first, last] =
          Multiples(step, std::min(minimum, maximum), std::max(minimum, maximum));
      if (last - first + 1 >= 4) return step;
    }
    decade *= 10;
  }
  return base;
}

int PlotEngine::PixelX(double transformedX) const {
  return Saturate(originX_ + Nint(transformedX * sx));
}

int PlotEngine::PixelY(double transformedY) const {
  return Saturate(originY_ - Nint(transformedY * sy));
}

bool PlotEngine::Layout(int width, int height) {
  if (std::all_of(curves.begin(), curves.end(), [](const Curve& c) { return c.Empty(); }))
    return false;
  FindRanges();
  FindScales(width, height);
  return true;
}

void PlotEngine::Redraw(Canvas& canvas, int width, int height) {
  canvas.SetBrush(style.background);
  canvas.FillRect(0, 0, width - 1, height - 1);
  if (!Layout(width, height)) return;
  DrawFrameAndGrid(canvas, width, height);
  DrawCurves(canvas, width, height);
  DrawMarks(canvas, width, height);
  if (normalise) DrawLegend(canvas);
}

void PlotEngine::DrawFrameAndGrid(Canvas& canvas, int width, int height) const {
  const int right = width - 5, bottom = height - 20;
  const Color gray = style.grid;
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPen(gray, 1);
  canvas.SetBrush(style.background);
  canvas.Rectangle(kLeft - 3, kTop - 2, right + 3, bottom + 2);

  canvas.SetPen(gray, 3);
  const bool xAxisShown = kTop <= originY_ && originY_ <= bottom;
  if (xAxisShown) {
    canvas.MoveTo(kLeft, y0);
    canvas.LineTo(width - 4, y0);
  }
  const long long yAxisX = std::min<long long>(originX_, width - 3);
  const bool yAxisShown = kLeft <= yAxisX && yAxisX <= right;
  if (yAxisShown) {
    canvas.MoveTo(static_cast<int>(yAxisX), kTop);
    canvas.LineTo(static_cast<int>(yAxisX), height - 20);
  }
  canvas.SetPen(gray, 1);
  canvas.FillRect(40, bottom + 1, width, bottom + 15);

  // Labels grow a little with a large picture, so they stay legible beside a large plot.
  const int labelSize = std::min(10, kLabelSize + std::max(0, height - 448) / 150);
  const int labelRaise = 5 * labelSize / kLabelSize;
  canvas.SetFont(kFont, labelSize);
  canvas.SetTextColor(style.labels);
  // Labels are placed where the grid puts them, moved only as far as a longer text needs: a Y
  // label never reaches into the plot, an X label is centred on its line, and one that would
  // touch its neighbour is left out (its grid line stays).
  const auto [firstX, lastX] = Multiples(stepX, minX, maxX);
  const auto [firstY, lastY] = Multiples(stepY, minY, maxY);
  const bool plainX = PlainTicksFit(firstX, lastX, stepX),
             plainY = PlainTicksFit(firstY, lastY, stepY);
  int lastXLabelRight = INT_MIN;
  auto vertical = [&](long long multiple) {
    const long long px = originX_ + Nint(multiple * stepX * sx);
    if (px < kLeft || px > right) return;
    const int x = static_cast<int>(px);
    if (multiple != 0) {
      canvas.MoveTo(x, kTop);
      canvas.LineTo(x, bottom);
    }
    const std::string label = GridLabel(multiple, stepX, xAxis, valueLabels, plainX);
    const int labelWidth = canvas.TextWidth(label);
    int left = multiple == 0 ? x0 - 3 : labelWidth <= 14 ? x - 4 : x - labelWidth / 2;
    left = std::clamp(left, 0, std::max(0, width - labelWidth - 1));
    if (left < lastXLabelRight + kLabelGap) return;
    canvas.TextOut(left, bottom + 5, label);
    lastXLabelRight = left + labelWidth;
  };
  int lastYLabelTop = INT_MAX;
  auto horizontal = [&](long long multiple) {
    const long long py = originY_ - Nint(multiple * stepY * sy);
    if (py < kTop || py > bottom) return;
    const int y = static_cast<int>(py);
    if (multiple != 0) {
      canvas.MoveTo(kLeft, y);
      canvas.LineTo(right, y);
    }
    const std::string label = GridLabel(multiple, stepY, yAxis, valueLabels, plainY);
    const int labelWidth = canvas.TextWidth(label);
    const int left =
        std::max(0, std::min(multiple == 0 ? kLeft - 23 : kLeft - 25, kLeft - 6 - labelWidth));
    // Labels go from the bottom up; one too close above the last is left out.
    const int labelHeight = 2 * labelRaise + 1;
    if (y > lastYLabelTop - labelHeight) return;
    canvas.TextOut(left, y - labelRaise, label);
    lastYLabelTop = y;
  };
  for (long long k = firstX; k <= lastX; ++k) vertical(k);
  for (long long k = firstY; k <= lastY; ++k) horizontal(k);
}

namespace {

// Liang-Barsky: the part of the segment a-b inside the box, or nothing.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double left, double top,
                 double right, double bottom) {
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double x0 = ax, y0 = ay;
  ax = x0 + t0 * dx;
  ay = y0 + t0 * dy;
  bx = x0 + t1 * dx;
  by = y0 + t1 * dy;
  return true;
}

int RoundPixel(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

void PlotEngine::DrawCurves(Canvas& canvas, int width, int height) const {
  // Curves are clipped at the box around the plot: a point outside it (beyond a typed limit or a
  // zoomed view's edge) is not moved onto the edge, its segments end where they leave the box.
  const int maxPixelX = width - 1, maxPixelY = height - 18;
  constexpr int kMinPixelX = 83, kMinPixelY = 4;
  const AxisScale plotX(xAxis), plotY(yAxis);
  auto insideBox = [&](const Point& p) {
    return p.x >= kMinPixelX && p.x <= maxPixelX && p.y >= kMinPixelY && p.y <= maxPixelY;
  };
  std::vector<Point> points;
  std::vector<std::pair<double, double>> exact;
  for (int slot = 1; slot <= kCurveSlots; ++slot) {
    const Curve& curve = Slot(slot);
    if (curve.Empty()) continue;
    const Color color = style.curves[slot - 1];
    canvas.SetPenStyle(style.patterns[slot - 1]);
    const double divisor = Divisor(slot);
    const int n = curve.Count();
    std::optional<Color> pen;
    // The cross just drawn, in the current pen: drawing it again would change no pixel.
    std::optional<Point> lastCross;
    auto usePen = [&](Color colour) {
      if (pen == colour) return;
      canvas.SetPen(colour, colour == color ? style.curveWidth : 1);
      pen = colour;
      lastCross.reset();
    };
    auto cross = [&](Point p) {
      if (lastCross == p || !insideBox(p)) return;
      canvas.MoveTo(p.x - 3, p.y - 3);
      canvas.LineTo(p.x + 3, p.y + 3);
      canvas.MoveTo(p.x - 3, p.y + 3);
      canvas.LineTo(p.x + 3, p.y - 3);
      lastCross = p;
    };
    std::optional<Point> penAt;
    auto stroke = [&](Point from, Point to) {
      usePen(color);
      if (penAt != from) canvas.MoveTo(from.x, from.y);
      canvas.LineTo(to.x, to.y);
      penAt = to;
    };
    // Thousands of points share a few hundred pixel columns. Consecutive segments inside one
    // column cover exactly the span between their extreme ends: they are drawn as that one
    // stroke, which leaves the picture unchanged.
    struct ColumnRun {
      int x, low, high;
    };
    std::optional<ColumnRun> run;
    auto flush = [&] {
      if (run) stroke({run->x, run->low}, {run->x, run->high});
      run.reset();
    };
    points.resize(n);
    exact.resize(n);
    for (int i = 0; i < n; ++i) {
      const double x = plotX(curve.x[i].ToDouble());
      const double y = plotY(curve.y[i].ToDouble() / divisor * PhaseFactor());
      points[i] = {PixelX(x), PixelY(y)};
      constexpr double kFar = 1e9;
      exact[i] = {std::clamp(static_cast<double>(originX_) + x * sx, -kFar, kFar),
                  std::clamp(static_cast<double>(originY_) - y * sy, -kFar, kFar)};
    }
    if (drawingMode != 1) {
      // Separate points: a cross at each, a single point too (one root of a root field).
      usePen(color);
      for (int i = 0; i < n; ++i) cross(points[i]);
      continue;
    }
    for (int i = 0; i + 1 < n; ++i) {
      Point a = points[i], b = points[i + 1];
      if (!insideBox(a) || !insideBox(b)) {
        double ax = exact[i].first, ay = exact[i].second, bx = exact[i + 1].first,
               by = exact[i + 1].second;
        if (!ClipSegment(ax, ay, bx, by, kMinPixelX, kMinPixelY, maxPixelX, maxPixelY)) continue;
        if (!insideBox(a)) a = {RoundPixel(ax), RoundPixel(ay)};
        if (!insideBox(b)) b = {RoundPixel(bx), RoundPixel(by)};
      }
      if (a.x == b.x) {
        // A clipped segment may start apart from the run: it joins it only where it touches.
        if (run && run->x == a.x && a.y >= run->low && a.y <= run->high) {
          run->low = std::min(run->low, b.y);
          run->high = std::max(run->high, b.y);
          continue;
        }
        flush();
        run = ColumnRun{a.x, std::min(a.y, b.y), std::max(a.y, b.y)};
        continue;
      }
      flush();
      stroke(a, b);
    }
    flush();
  }
  canvas.SetPenStyle(PenStyle::Solid);
}

std::array<std::string, kCurveSlots> PlotEngine::LegendTexts() const {
  std::array<std::string, kCurveSlots> texts;
  for (int slot = 1; slot <= kCurveSlots; ++slot) {
    const Curve& curve = Slot(slot);
    const int n = curve.Count();
    if (n < 3) {
      texts[slot - 1] = std::string(11, ' ');
      continue;
    }
    texts[slot - 1] = GeneralNumber(std::fabs(curve.y[n - 3].ToDouble()), 15).substr(0, 6);
  }
  return texts;
}

void PlotEngine::DrawLegend(Canvas& canvas) const {
  const auto texts = LegendTexts();
  canvas.SetFont(kFont, kLegendSize);
  for (int j = 1; j <= kCurveSlots; ++j) {
    canvas.SetTextColor(style.curves[j - 1]);
    canvas.TextOut(13, 27 * j - 10, texts[j - 1]);
  }
}

std::string ShortScientific(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1E", value);
  std::string result = text;
  if (const auto e = result.find('E'); e != std::string::npos) {
    const int exponent = std::atoi(result.c_str() + e + 1);
    std::snprintf(text, sizeof text, "%sE%c%04d", result.substr(0, e).c_str(),
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    result = text;
  }
  if (result.size() < 10) result.insert(0, 10 - result.size(), ' ');
  return result;
}

std::string SignificantNumber(double value, int digits) { return GeneralNumber(value, digits); }

std::string EngineeringNumber(double value) {
  if (value == 0 || !std::isfinite(value)) return GeneralNumber(value, 6);
  int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3)) * 3;
  auto mantissa = [&](int e) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5g", value / std::pow(10.0, e));
    return std::string(text);
  };
  std::string m = mantissa(exponent);
  // Rounding may carry the mantissa to 1000.
  if (std::fabs(std::strtod(m.c_str(), nullptr)) >= 1000) m = mantissa(exponent += 3);
  return exponent == 0 ? m : m + "e" + std::to_string(exponent);
}

namespace {

// Draws onto another canvas moved by (dx, dy): the plot below a document's title.
class ShiftedCanvas final : public Canvas {
 public:
  ShiftedCanvas(Canvas& target, int dx, int dy) : target_(target), dx_(dx), dy_(dy) {}
  void SetPen(Color color, int width) override { target_.SetPen(color, width); }
  void SetPenStyle(PenStyle style) override { target_.SetPenStyle(style); }
  void SetBrush(Color color) override { target_.SetBrush(color); }
  void MoveTo(int x, int y) override { target_.MoveTo(x + dx_, y + dy_); }
  void LineTo(int x, int y) override { target_.LineTo(x + dx_, y + dy_); }
  void Rectangle(int l, int t, int r, int b) override {
    target_.Rectangle(l + dx_, t + dy_, r + dx_, b + dy_);
  }
  void FillRect(int l, int t, int r, int b) override {
    target_.FillRect(l + dx_, t + dy_, r + dx_, b + dy_);
  }
  void Ellipse(int l, int t, int r, int b) override {
    target_.Ellipse(l + dx_, t + dy_, r + dx_, b + dy_);
  }
  void SetFont(const std::string& family, int size, bool bold) override {
    target_.SetFont(family, size, bold);
  }
  void SetTextColor(Color color) override { target_.SetTextColor(color); }
  void TextOut(int x, int y, const std::string& text) override {
    target_.TextOut(x + dx_, y + dy_, text);
  }
  int TextWidth(const std::string& text) override { return target_.TextWidth(text); }
  void SetClip(int l, int t, int r, int b) override {
    target_.SetClip(l + dx_, t + dy_, r + dx_, b + dy_);
  }
  void ResetClip() override { target_.ResetClip(); }

 private:
  Canvas& target_;
  int dx_, dy_;
};

}  // namespace

namespace {

constexpr int kDocumentLine = 16, kSample = 26, kEntryGap = 18, kDocumentMargin = 8;

// One curve's caption under a document's plot.
struct LegendEntry {
  int slot, x, row;
  std::string text;
};

// The captions of the non-empty slots, in rows that fit the width.
std::vector<LegendEntry> LayOutLegend(const PlotEngine& engine, Canvas& canvas, int width) {
  canvas.SetFont(kFont, kCaptionSize);
  std::vector<LegendEntry> entries;
  int x = kDocumentMargin, row = 0;
  for (int slot = 1; slot <= kCurveSlots; ++slot) {
    const Curve& curve = engine.Slot(slot);
    if (curve.Empty()) continue;
    const std::string text = std::to_string(slot) + ": " + curve.caption;
    const int entryWidth = kSample + 6 + canvas.TextWidth(text);
    if (x > kDocumentMargin && x + entryWidth > width - kDocumentMargin) {
      x = kDocumentMargin;
      ++row;
    }
    entries.push_back({slot, x, row, text});
    x += entryWidth + kEntryGap;
  }
  return entries;
}

int CaptionBandHeight(const std::vector<LegendEntry>& entries) {
  const int rows = entries.empty() ? 0 : entries.back().row + 1;
  return 4 + kDocumentLine * (1 + rows) + 2;
}

}  // namespace

int PlotEngine::DocumentHeight(Canvas& canvas, int width, int plotHeight) const {
  return kTitleHeight + plotHeight + CaptionBandHeight(LayOutLegend(*this, canvas, width));
}

void PlotEngine::DrawDocument(Canvas& canvas, int width, int height) {
  const std::vector<LegendEntry> entries = LayOutLegend(*this, canvas, width);
  const int plotHeight = std::max(60, height - kTitleHeight - CaptionBandHeight(entries));
  constexpr int kLine = kDocumentLine, kMargin = kDocumentMargin;

  canvas.SetBrush(style.background);
  canvas.FillRect(0, 0, width - 1, height - 1);
  canvas.SetFont(kFont, kTitleSize, true);
  canvas.SetTextColor(style.text);
  std::string title = Title();
  title.erase(0, title.find_first_not_of(' '));
  title.erase(title.find_last_not_of(' ') + 1);
  canvas.TextOut(std::max(kMargin, (width - canvas.TextWidth(title)) / 2), 4, title);

  ShiftedCanvas plot(canvas, 0, kTitleHeight);
  Redraw(plot, width, plotHeight);

  int y = kTitleHeight + plotHeight + 4;
  canvas.SetFont(kFont, kCaptionSize);
  canvas.SetTextColor(style.text);
  // The scale captions say what the ticks are multiples of; ticks that carry their values need
  // none.
  if (!valueLabels && Layout(width, plotHeight)) {
    canvas.TextOut(kLeft, y, ScaleCaption(Axis::X));
    canvas.TextOut(std::max(kLeft + 200, width / 2), y, ScaleCaption(Axis::Y));
  }
  y += kLine;
  for (const LegendEntry& entry : entries) {
    const int top = y + entry.row * kLine, middle = top + kLine / 2 - 2;
    canvas.SetPenStyle(style.patterns[entry.slot - 1]);
    canvas.SetPen(style.curves[entry.slot - 1], std::max(2, style.curveWidth));
    canvas.MoveTo(entry.x, middle);
    canvas.LineTo(entry.x + kSample, middle);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetTextColor(style.text);
    canvas.TextOut(entry.x + kSample + 6, top, entry.text);
  }
}

std::string PlotEngine::FormatStep(double step) {
  if (step >= 1 && step < 100000) return std::to_string(static_cast<long long>(step));
  if (step > 0.00001 && step < 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", step);
    return text;
  }
  return ShortScientific(step);
}

std::string PlotEngine::ScaleCaption(Axis axis) const {
  return axis == Axis::X ? "Scale(X) = X * " + FormatStep(stepX)
                         : "Scale(Y) = Y * " + FormatStep(stepY);
}

PlotEngine::ZoomWindow PlotEngine::ZoomBounds(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const double unitX = (maxX - minX) / kZoomOverlayWidth;
  const double unitY = (maxY - minY) / kZoomOverlayHeight;
  return {minX + (x1 - kLeft) * unitX, minX + (x2 - kLeft) * unitX, maxY - (y2 - kTop) * unitY,
          maxY - (y1 - kTop) * unitY};
}

std::optional<Curve> PlotEngine::ZoomExtract(int x1, int y1, int x2, int y2) const {
  if (current < 1 || current > kCurveSlots || Slot(current).Empty()) return std::nullopt;
  const ZoomWindow window = ZoomBounds(x1, y1, x2, y2);
  const Curve& curve = Slot(current);
  const int n = std::min(curve.Count(), kZoomCountCap);
  const AxisScale plotX(xAxis), plotY(yAxis);
  const double divisor = Divisor(current);
  std::vector<double> xs(n), ys(n);
  int first = -1, last = -1, inside = 0;
  for (int i = 0; i < n; ++i) {
    xs[i] = plotX(curve.x[i].ToDouble());
    ys[i] = plotY(curve.y[i].ToDouble() / divisor * PhaseFactor());
    if (xs[i] < window.fromX || xs[i] > window.toX || ys[i] < window.fromY || ys[i] > window.toY)
      continue;
    if (first < 0) first = i;
    last = i;
    ++inside;
  }
  if (inside <= 2) return std::nullopt;
  // The stretch of the curve from the point before its first inside the rectangle to the point
  // after its last, excursions included: the view clips it at the rectangle's edges, so it
  // shows the curve as it is rather than a chord where points left the rectangle.
  first = std::max(0, first - 1);
  last = std::min(n - 1, last + 1);
  Curve extract;
  for (int i = first; i <= last; ++i) {
    extract.x.push_back(Saturated(xs[i]));
    extract.y.push_back(Saturated(ys[i]));
  }
  // The curve keeps its name: the zoom shows where it came from.
  extract.caption = curve.caption;
  return extract;
}

}  // namespace veltan
