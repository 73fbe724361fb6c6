/*
 * Implements the recorders that store signals during a run, draw them inside their scheme cell and
 * hand them to the graph viewer or to export. The shared base owns one array per channel, sized
 * from the step count when a run's data are allocated. It also tracks how many leading points were
 * written, so views and exports stop at the points a run actually reached. Each recorder maps the
 * step index to a record index, writes its channels in Step and draws in Refresh. The optimization
 * criterion block accumulates its criterion in Output, and the frequency block hands the analysis
 * its own or a unity transfer function.
 */
#include "blocks/RecordingBlocks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "platform/Canvas.h"
#include "scheme/Scheme.h"

namespace veltan {

// Upper bound on recorded points per signal; longer runs are thinned into this many slots.
constexpr std::int64_t kMaxRecord = 5000;

int RecordIndex(std::int64_t k, std::int64_t N) {
  // N = 3000 keeps k as it is; N = 20000 maps k = 10000 to 10000 * 5000 / 20000 = 2500.
  return static_cast<int>(N <= kMaxRecord ? k : k * kMaxRecord / N);
}

// The +1 makes room for k = N: index N when N <= 5000, index 5000 otherwise.
int RecordLength(std::int64_t N) { return static_cast<int>(std::min(N, kMaxRecord) + 1); }

// --- storage ----------------------------------------------------------------------------------

void RecordingBlock::FreeRunData() {
  // Dropping the arrays makes HasRecord false, so nothing is shown or exported until the next
  // allocation.
  arrays_.clear();
  reached_ = 0;
}

void RecordingBlock::ResetState(const RunContext&) {
  Output = 0;
  // The arrays keep the previous run's values, but with reached_ at 0 none of them count as
  // reached.
  reached_ = 0;
}

int RecordingBlock::ExportedPoints(const RunContext& run) const {
  // N = 100 with 40 points reached gives 40; a complete run gives 100.
  return std::min(RecordLength(run.N) - 1, reached_);
}

bool RecordingBlock::AllocateRunData(const RunContext& run) {
  try {
    // Cleared at allocation, so a channel that is never written reads as zeros.
    arrays_.assign(arrayCount_, std::vector<Real48>(std::max(RecordLength(run.N), 1)));
    reached_ = 0;
  } catch (const std::bad_alloc&) {
    // A failed allocation leaves no arrays, so Step writes nothing and HasRecord stays false.
    arrays_.clear();
    return false;
  }
  return true;
}

void RecordingBlock::Open(OpenContext& context) {
  // The graph opens only once a run has produced results and this block recorded something.
  if (!context.run.hasResults || !HasRecord()) return;
  context.host.ViewGraph(Graph(context.run));
}

GraphCurve RecordingBlock::Curve(const std::string& caption, const std::vector<Real48>& xs,
                                 const std::vector<Real48>& ys, const RunContext& run) const {
  GraphCurve curve;
  curve.caption = caption;
  // N = 100 gives a record length of 101 and at most 99 points; fewer when the run stopped early
  // or an array is shorter.
  const int points = std::min<int>({RecordLength(run.N) - 2, reached_, static_cast<int>(xs.size()),
                                    static_cast<int>(ys.size())});
  for (int i = 0; i < points; ++i) {
    curve.x.push_back(xs[i].ToDouble());
    curve.y.push_back(ys[i].ToDouble());
  }
  return curve;
}

namespace {

// Pixel offset of the zero line inside a span of `size` pixels, measured from the low end.
int AxisOffset(Extended minimum, Extended maximum, int size) {
  // Both zero, or a range symmetric about 0, puts the axis in the middle. An all-positive range
  // puts it at the low end, an all-negative one at the high end.
  if ((minimum == 0 && maximum == 0) || maximum == std::fabs(minimum)) return size / 2;
  if (minimum >= 0) return 0;
  if (maximum <= 0) return size;
  // For a range of -1 to 3 over 30 pixels: 30 * 1 / 4 = 7.5, rounded to 8.
  return static_cast<int>(std::lround(size * std::fabs(minimum) / (std::fabs(minimum) + maximum)));
}

}  // namespace

void RecordingBlock::DrawPicture(Canvas& canvas, const std::vector<Real48>& xs,
                                 const std::vector<Real48>& ys, std::int64_t n,
                                 int paletteIndex) const {
  // The picture fills a 60 x 30 pixel box just inside the block's cell, cleared to white first.
  const int left = CellWidth * Column + 1, top = CellHeight * Row + 1;
  const int right = left + 60, bottom = top + 30;
  canvas.SetBrush(0xFFFFFF);
  canvas.FillRect(left, top, right, bottom);
  // Only the reached points: a stopped run leaves the rest unwritten.
  n = std::min<std::int64_t>(n, reached_);
  // Min and max come from at most kMaxRecord - 1 points and never read past either array.
  const std::int64_t scanned = std::min<std::int64_t>(
      {n > kMaxRecord ? kMaxRecord - 1 : n, std::int64_t(xs.size()), std::int64_t(ys.size())});
  if (scanned <= 0) return;
  Extended minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
  for (std::int64_t i = 1; i < scanned; ++i) {
    minX = std::min<Extended>(minX, xs[i]);
    maxX = std::max<Extended>(maxX, xs[i]);
    minY = std::min<Extended>(minY, ys[i]);
    maxY = std::max<Extended>(maxY, ys[i]);
  }
  // The axes are placed from the data's own ranges, so an all-zero signal lies in the middle;
  // the widened range only keeps the scale finite.
  const int axisX = left + AxisOffset(minX, maxX, 58);
  const int axisY = bottom - AxisOffset(minY, maxY, 30);
  // Widened only after the axes were placed, so the scale below never divides by zero.
  if (minX == 0 && maxX == 0) maxX = 0.0001L;
  if (minY == 0 && maxY == 0) maxY = 0.0001L;
  // For x from -1 to 3, sx = 58 / 4 = 14.5 pixels per unit.
  const Extended sx = 58 / (std::fabs(maxX) + std::fabs(minX));
  const Extended sy = 30 / (std::fabs(maxY) + std::fabs(minY));
  canvas.SetPen(SchemePaletteColor(paletteIndex));
  canvas.MoveTo(left, axisY);
  canvas.LineTo(right, axisY);
  canvas.MoveTo(axisX, top);
  canvas.LineTo(axisX, bottom);
  auto px = [&](std::int64_t i) { return axisX + static_cast<int>(std::lround(sx * xs[i])); };
  auto py = [&](std::int64_t i) { return axisY - static_cast<int>(std::lround(sy * ys[i])); };
  // Segment i joins points i and i + 1. With n = 50 reached points, last = 48 and the final
  // segment ends at point 49.
  const std::int64_t last = std::min<std::int64_t>(n, kMaxRecord - 1) - 2;
  const std::int64_t available = std::min(xs.size(), ys.size());
  for (std::int64_t i = 0; i <= last && i + 1 < available; ++i) {
    canvas.MoveTo(px(i), py(i));
    canvas.LineTo(px(i + 1), py(i + 1));
  }
}

// --- 61 ---------------------------------------------------------------------------------------

void Plotter::Step(const RunContext& run) {
  // No arrays means no allocation, or a failed one, for this run.
  if (arrays_.empty()) return;
  const int i = RecordIndex(run.k, run.N);
  for (int j = 0; j < 3; ++j) {
    const BlockObject* input = Inputs[j];
    if (!input) continue;
    // An input from the first selector goes to the X array and any other to Y. Further inputs of
    // the same kind overwrite the same slot at this index.
    Record(input->Code == kFirstSelector ? 0 : 1, i, input->Output);
  }
}

void Plotter::Refresh(Canvas& canvas, const RunContext& run) {
  if (!run.hasResults || !HasRecord()) return;
  // Drawn with N - 1 as the point count and palette entry 1.
  DrawPicture(canvas, X(), Y(), run.N - 1, 1);
}

std::vector<RecordedCurve> Plotter::RecordedCurves() const {
  if (!HasRecord()) return {};
  return {{1, X(), Y()}};
}

GraphRequest Plotter::Graph(const RunContext& run) const {
  GraphRequest request;
  request.plotKind = 2;
  request.curves.push_back(Curve("Number : " + std::to_string(Number), X(), Y(), run));
  return request;
}

// --- 62 ---------------------------------------------------------------------------------------

void TimeCharacteristics::ResetState(const RunContext& run) {
  RecordingBlock::ResetState(run);
  if (arrays_.empty()) return;
  for (int j = 0; j < 3; ++j) {
    if (!Inputs[j]) continue;
    // Point 0 holds each connected input's value at time 0, before the first step writes anything.
    Record(2 * j, 0, Inputs[j]->Output);
    Record(2 * j + 1, 0, 0);
  }
}

void TimeCharacteristics::Step(const RunContext& run) {
  if (arrays_.empty()) return;
  const int i = RecordIndex(run.k, run.N);
  // The time is the constant step times the step index.
  const Real48 time = run.h * run.k;
  for (int j = 0; j < 3; ++j) {
    if (!Inputs[j]) continue;
    // Output ends up as the value of the last connected input.
    Output = Inputs[j]->Output;
    Record(2 * j, i, Output);
    Record(2 * j + 1, i, time);
  }
}

void TimeCharacteristics::Refresh(Canvas& canvas, const RunContext& run) {
  if (!run.hasResults || !HasRecord() || !Inputs[0]) return;
  // Only the first input's curve is drawn in the cell.
  DrawPicture(canvas, Times(0), Values(0), run.N, 4);
}

std::vector<RecordedCurve> TimeCharacteristics::RecordedCurves() const {
  std::vector<RecordedCurve> curves;
  if (!HasRecord()) return curves;
  for (int j = 0; j < 3; ++j)
    if (Inputs[j]) curves.push_back({j + 1, Times(j), Values(j)});
  return curves;
}

GraphRequest TimeCharacteristics::Graph(const RunContext& run) const {
  GraphRequest request;
  request.plotKind = 1;
  for (int j = 0; j < 3; ++j) {
    if (Inputs[j])
      request.curves.push_back(
          Curve("Number:" + std::to_string(Inputs[j]->Number), Times(j), Values(j), run));
    else
      request.curves.push_back({});
  }
  return request;
}

// --- 63 ---------------------------------------------------------------------------------------

void PhasePlane::ResetState(const RunContext& run) {
  RecordingBlock::ResetState(run);
  // The first step then takes before_ from Output, which is 0 after reset, so the first derivative
  // is x / h.
  step_ = std::numeric_limits<std::int32_t>::min();
  before_ = 0;
}

void PhasePlane::Step(const RunContext& run) {
  if (!Inputs[0] || arrays_.empty()) return;
  // before_ moves on only when the step index changes, so repeated evaluations of one step all
  // difference against the same earlier value.
  if (run.k != step_) {
    step_ = run.k;
    before_ = Output;
  }
  const int i = RecordIndex(run.k, run.N);
  const Extended x = Inputs[0]->Output, y = before_;
  // With h = 0.1, before_ = 1 and x = 1.5, the derivative recorded is 0.5 / 0.1 = 5.
  Record(0, i, (x - y) / run.h);
  Record(1, i, before_);
  // Output keeps the latest input, which the next new step takes as before_.
  Output = x;
}

void PhasePlane::Refresh(Canvas& canvas, const RunContext& run) {
  if (!run.hasResults || !HasRecord()) return;
  DrawPicture(canvas, InputValues(), Derivatives(), run.N - 1, 7);
}

std::vector<RecordedCurve> PhasePlane::RecordedCurves() const {
  if (!HasRecord()) return {};
  return {{1, InputValues(), Derivatives()}};
}

GraphRequest PhasePlane::Graph(const RunContext& run) const {
  GraphRequest request;
  request.plotKind = 2;
  request.curves.push_back(
      Curve("Number : " + std::to_string(Number), InputValues(), Derivatives(), run));
  return request;
}

// --- 47 ---------------------------------------------------------------------------------------

void OptimizationBlock::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output;
  // Criteria other than 2 to 5 leave Output unchanged here.
  switch (run.criterion) {
    case 2:  // "Maximum"
      if (x > Extended(Output)) Output = x;
      break;
    case 3:  // "T1max(c)"
      if (x > Extended(maximum_)) {
        maximum_ = x;
        // Only a strictly higher value records a new time. maximum_ starts at 0 after reset, so an
        // input that never rises above 0 leaves Output at 0.
        Output = run.h * run.k;
      }
      break;
    case 4:  // "Integral(x^2)"
      // Rectangle rule: x = 2 with h = 0.01 adds 0.04 per step.
      Output = Extended(Output) + x * x * run.h;
      break;
    case 5:  // "User Criterion": the integral of f(x) by the same rectangle rule
      // Without a user criterion, Output stays where it is.
      if (run.userCriterion) Output = Extended(Output) + run.userCriterion->Value(x) * run.h;
      break;
    default:
      break;
  }
}

void OptimizationBlock::Open(OpenContext& context) {
  // Without an optimization window in the context, opening does nothing.
  if (context.optimization) context.optimization->OpenCriterionBlock(*this);
}

void OptimizationBlock::ResetState(const RunContext&) {
  Output = 0;
  maximum_ = 0;
}

// --- 60 ---------------------------------------------------------------------------------------

void FrequencyBlock::SetDefaults() {
  Entry = 1;
  // The default entry is block 1, with unit polynomials for both the analysed and the typed
  // function and zero initial conditions.
  AnalysedNumerator = AnalysedDenominator = Polynomial::Constant(1);
  OwnNumerator = OwnDenominator = Polynomial::Constant(1);
  NumeratorInitial = DenominatorInitial = Polynomial::Constant(0);
}

Polynomial FrequencyBlock::Numerator() const {
  // With any entry other than 0 the block contributes a unity numerator and denominator.
  return Entry == 0 ? OwnNumerator : Polynomial::Constant(1);
}

Polynomial FrequencyBlock::Denominator() const {
  return Entry == 0 ? OwnDenominator : Polynomial::Constant(1);
}

void FrequencyBlock::Open(OpenContext& context) {
  // Without an analysis in the context, opening does nothing.
  if (context.analysis) context.analysis->OpenProbe(*this);
}

}  // namespace veltan
