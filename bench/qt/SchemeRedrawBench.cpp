// Scheme window drawing on the offscreen Qt canvas, on the 1890 x 990 image of the scheme view:
// - the full redraw of a scheme of 255 blocks (the most a scheme holds), target under 30 ms;
// - placing one block and redrawing only the cells that changed, as the editor does;
// - opening a 255-block scheme file: reading it and drawing it whole, target under 100 ms.
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "OffscreenApplication.h"
#include "blocks/BlockFactory.h"
#include "platform/qt/QtCanvas.h"
#include "scheme/SchemeFile.h"
#include "shell/SchemePainter.h"

namespace veltan {
namespace {

constexpr int kImageWidth = 1890, kImageHeight = 990;
constexpr std::uint8_t kBlockCode = 22;  // aperiodic link
constexpr std::uint8_t kHorizontal = 5, kArrowRight = 1;
// 17 blocks a row, 15 rows: each block followed by a line piece and an arrow into the next.
constexpr int kBlocksPerRow = 17, kRows = 15;
constexpr int kColumnPitch = 5, kRowPitch = 6;

struct Position {
  int column, row;
};
Position BlockPosition(int index) {
  return {1 + (index % kBlocksPerRow) * kColumnPitch, 1 + (index / kBlocksPerRow) * kRowPitch};
}

// Places the first `blocks` blocks of the grid with the lines between them; false when the grid
// refused an element.
bool BuildScheme(Scheme& scheme, int blocks) {
  bool ok = true;
  for (int i = 0; i < blocks; ++i) {
    const auto [c, r] = BlockPosition(i);
    ok = ok && scheme.PlaceElement(c, r, kBlockCode) == PlaceResult::Placed;
    if (i % kBlocksPerRow == kBlocksPerRow - 1) continue;
    ok = ok && scheme.PlaceElement(c + 3, r + 1, kHorizontal) == PlaceResult::Placed;
    ok = ok && scheme.PlaceElement(c + 4, r + 1, kArrowRight) == PlaceResult::Placed;
  }
  return ok && scheme.BlockCount() == blocks;
}

// The scheme view's drawing: an image with a painter kept open on it.
struct SchemeImage {
  QImage image{kImageWidth, kImageHeight, QImage::Format_RGB32};
  QPainter painter{&image};
  QtCanvas canvas{painter};
};

void BM_RedrawScheme(benchmark::State& state) {
  Scheme scheme{BlockFamilies()};
  if (!BuildScheme(scheme, kBlocksPerRow * kRows)) return state.SkipWithError("scheme refused");
  SchemeImage view;
  const PaintOptions options;
  for (auto _ : state) {
    RedrawScheme(view.canvas, scheme, options);
    benchmark::ClobberMemory();
  }
  state.counters["blocks"] = scheme.BlockCount();
}
BENCHMARK(BM_RedrawScheme)->Unit(benchmark::kMillisecond);

// Collects the cells a placement changed, as the main window is told them.
class ChangedCells final : public SchemeListener {
 public:
  void CellsChanged(int left, int top, int right, int bottom) override {
    left_ = std::min(left_, left);
    top_ = std::min(top_, top);
    right_ = std::max(right_, right);
    bottom_ = std::max(bottom_, bottom);
  }
  // Redraws the changed cells with the main window's margin for numbers and labels, clipped to
  // it; returns the number of cells redrawn.
  int Redraw(Canvas& canvas, const Scheme& scheme, const PaintOptions& options) {
    if (right_ < left_) return 0;
    const int left = std::max(left_ - 7, 0), right = std::min(right_ + 7, kGridSize - 1);
    const int top = std::max(top_ - 4, 0), bottom = std::min(bottom_ + 4, kGridSize - 1);
    canvas.SetClip(left * CellWidth, top * CellHeight, (right + 1) * CellWidth - 1,
                   (bottom + 1) * CellHeight - 1);
    RedrawCells(canvas, scheme, left, top, right, bottom, options);
    canvas.ResetClip();
    left_ = top_ = kGridSize;
    right_ = bottom_ = -1;
    return (right - left + 1) * (bottom - top + 1);
  }

 private:
  int left_ = kGridSize, top_ = kGridSize, right_ = -1, bottom_ = -1;
};

// Each iteration places the 255th block or erases it again, alternately, and redraws what the
// scheme reports as changed.
void BM_PlaceBlockAndRedrawCells(benchmark::State& state) {
  const int blocks = kBlocksPerRow * kRows;
  Scheme scheme{BlockFamilies()};
  if (!BuildScheme(scheme, blocks - 1)) return state.SkipWithError("scheme refused");
  SchemeImage view;
  const PaintOptions options;
  RedrawScheme(view.canvas, scheme, options);
  ChangedCells changed;
  scheme.SetListener(&changed);
  const auto [column, row] = BlockPosition(blocks - 1);
  bool place = true;
  long long cells = 0;
  for (auto _ : state) {
    scheme.PlaceElement(column, row, place ? kBlockCode : 0);
    cells += changed.Redraw(view.canvas, scheme, options);
    place = !place;
    benchmark::ClobberMemory();
  }
  scheme.SetListener(nullptr);
  state.counters["cells_redrawn"] =
      state.iterations() ? static_cast<double>(cells) / state.iterations() : 0;
  state.counters["cells_in_grid"] = kGridSize * kGridSize;
}
BENCHMARK(BM_PlaceBlockAndRedrawCells)->Unit(benchmark::kMicrosecond);

void BM_OpenSchemeFile(benchmark::State& state) {
  QTemporaryDir folder;
  if (!folder.isValid()) return state.SkipWithError("no temporary folder");
  const std::string path = folder.filePath("full.shm").toStdString();
  {
    Scheme scheme{BlockFamilies()};
    if (!BuildScheme(scheme, kBlocksPerRow * kRows)) return state.SkipWithError("scheme refused");
    WriteSchemeFile(scheme, path);
  }
  SchemeImage view;
  const PaintOptions options;
  int blocks = 0;
  for (auto _ : state) {
    const std::unique_ptr<Scheme> scheme = ReadSchemeFile(path, BlockFamilies());
    RedrawScheme(view.canvas, *scheme, options);
    blocks = scheme->BlockCount();
    benchmark::ClobberMemory();
  }
  state.counters["blocks"] = blocks;
}
BENCHMARK(BM_OpenSchemeFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan

VELTAN_OFFSCREEN_BENCHMARK_MAIN()
