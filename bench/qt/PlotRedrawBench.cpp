// Graph viewer redraw: five curves of 5001 points each (the most a recorder keeps) into the
// viewer's picture on the offscreen Qt canvas, as every key of a viewing redraws it.
// Target: under 10 ms a redraw. Argument: the drawing mode (1 segments, 0 crosses).
// Also a whole key of a viewing (the model lays the plot out, the window draws it) and a zoom in
// and back out, which writes and reads a zoom file; target: each well under 50 ms.
#include <stdlib.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>

#include "OffscreenApplication.h"
#include "graphs/GraphViewing.h"
#include "graphs/PlotEngine.h"
#include "platform/qt/QtCanvas.h"

namespace veltan {
namespace {

constexpr int kWidth = GraphViewing::kPictureWidth, kHeight = GraphViewing::kPictureHeight;

// Five transient responses over 50 s: damped oscillations of different frequencies and gains,
// so the curves cross the zero line and each other like recorded signals do.
void LoadCurves(PlotEngine& engine) {
  for (int slot = 1; slot <= kCurveSlots; ++slot) {
    Curve& curve = engine.Slot(slot);
    curve.caption = "Number:" + std::to_string(slot);
    for (int i = 0; i < kMaxCurvePoints; ++i) {
      const double t = i * 0.01;
      curve.x.push_back(t);
      curve.y.push_back(slot * (1 - std::exp(-0.1 * t) * std::cos(slot * 0.7 * t)));
    }
  }
}

void BM_PlotRedraw(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  QtCanvas canvas(painter);
  PlotEngine engine;
  engine.drawingMode = static_cast<int>(state.range(0));
  LoadCurves(engine);
  for (auto _ : state) {
    engine.Redraw(canvas, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  const long long points = static_cast<long long>(kCurveSlots) * kMaxCurvePoints;
  state.SetItemsProcessed(state.iterations() * points);
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PlotRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same with normalising and a logarithmic Y axis: every value is divided and its logarithm
// taken twice a redraw, and the legend is drawn.
void BM_PlotRedrawNormalisedLogarithmic(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  QtCanvas canvas(painter);
  PlotEngine engine;
  engine.normalise = true;
  engine.yAxis.logarithmic = true;
  LoadCurves(engine);
  for (auto _ : state) {
    engine.Redraw(canvas, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCurveSlots * kMaxCurvePoints);
}
BENCHMARK(BM_PlotRedrawNormalisedLogarithmic)->Unit(benchmark::kMillisecond);

// The same five recordings as a caller hands them to the viewer.
GraphRequest FiveRecordings() {
  PlotEngine engine;
  LoadCurves(engine);
  GraphRequest request;
  for (const Curve& curve : engine.curves) {
    GraphCurve& out = request.curves.emplace_back();
    out.caption = curve.caption;
    for (int i = 0; i < curve.Count(); ++i) {
      out.x.push_back(curve.x[i].ToDouble());
      out.y.push_back(curve.y[i].ToDouble());
    }
  }
  return request;
}

// A folder of its own for the zoom files, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/veltan-bench-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void BM_ViewingRedrawKey(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  QtCanvas canvas(painter);
  const ScratchFolder folder;
  GraphViewing viewing(folder.Path());
  viewing.Start(FiveRecordings());
  for (auto _ : state) {
    viewing.Press(ViewerKey::Redraw);
    viewing.Draw(canvas);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ViewingRedrawKey)->Unit(benchmark::kMillisecond);

void BM_ViewingZoomInAndOut(benchmark::State& state) {
  const ScratchFolder folder;
  GraphViewing viewing(folder.Path());
  viewing.Start(FiveRecordings());
  for (auto _ : state) {
    viewing.ZoomInto(100, 40, 400, 350);
    viewing.ZoomOut();
    viewing.Press(ViewerKey::Esc);  // back to the five recordings
    if (!viewing.IsViewing()) {
      state.SkipWithError("the rectangle held no extract");
      break;
    }
  }
}
BENCHMARK(BM_ViewingZoomInAndOut)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan

VELTAN_OFFSCREEN_BENCHMARK_MAIN()
