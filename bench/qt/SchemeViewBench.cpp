// The scheme view keeps its picture as drawing calls and draws them anew on every paint:
// - recording the full redraw of a scheme of 255 blocks (labels laid out included);
// - placing one block and recording the redraw of the cells that changed, as the editor does;
// - painting a 1600 x 900 window of the picture at 100 % and at 200 %, target under 16 ms (one
//   frame);
// and how many calls the picture keeps after many placements (it must not grow without bound).
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "OffscreenApplication.h"
#include "blocks/BlockFactory.h"
#include "platform/qt/PictureCanvas.h"
#include "shell/SchemePainter.h"

namespace veltan {
namespace {

constexpr std::uint8_t kBlockCode = 22;  // aperiodic link
constexpr std::uint8_t kHorizontal = 5, kArrowRight = 1;
constexpr int kBlocksPerRow = 17, kRows = 15;
constexpr int kColumnPitch = 5, kRowPitch = 6;

struct Position {
  int column, row;
};
Position BlockPosition(int index) {
  return {1 + (index % kBlocksPerRow) * kColumnPitch, 1 + (index / kBlocksPerRow) * kRowPitch};
}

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

// Redraws what a placement changed, with the main window's margin and clip.
class ChangedCells final : public SchemeListener {
 public:
  ChangedCells(Canvas& canvas, const Scheme& scheme) : canvas_(canvas), scheme_(scheme) {}
  void CellsChanged(int left, int top, int right, int bottom) override {
    left = std::max(left - 7, 0);
    right = std::min(right + 7, kGridSize - 1);
    top = std::max(top - 4, 0);
    bottom = std::min(bottom + 4, kGridSize - 1);
    canvas_.SetClip(left * CellWidth, top * CellHeight, (right + 1) * CellWidth - 1,
                    (bottom + 1) * CellHeight - 1);
    RedrawCells(canvas_, scheme_, left, top, right, bottom, PaintOptions{});
    canvas_.ResetClip();
  }

 private:
  Canvas& canvas_;
  const Scheme& scheme_;
};

void BM_RecordFullRedraw(benchmark::State& state) {
  Scheme scheme{BlockFamilies()};
  if (!BuildScheme(scheme, kBlocksPerRow * kRows)) return state.SkipWithError("scheme refused");
  PictureCanvas picture;
  for (auto _ : state) {
    RedrawScheme(picture, scheme, PaintOptions{});
    benchmark::ClobberMemory();
  }
  state.counters["calls"] = picture.Size();
}
BENCHMARK(BM_RecordFullRedraw)->Unit(benchmark::kMillisecond);

void BM_PlaceBlockAndRecordCells(benchmark::State& state) {
  const int blocks = kBlocksPerRow * kRows;
  Scheme scheme{BlockFamilies()};
  if (!BuildScheme(scheme, blocks - 1)) return state.SkipWithError("scheme refused");
  PictureCanvas picture;
  RedrawScheme(picture, scheme, PaintOptions{});
  const int fresh = picture.Size();
  ChangedCells changed(picture, scheme);
  scheme.SetListener(&changed);
  const auto [column, row] = BlockPosition(blocks - 1);
  bool place = true;
  for (auto _ : state) {
    scheme.PlaceElement(column, row, place ? kBlockCode : 0);
    place = !place;
    benchmark::ClobberMemory();
  }
  scheme.SetListener(nullptr);
  state.counters["calls_after_a_full_redraw"] = fresh;
  state.counters["calls_after_the_edits"] = picture.Size();
}
BENCHMARK(BM_PlaceBlockAndRecordCells)->Unit(benchmark::kMicrosecond);

void BM_PaintWindow(benchmark::State& state) {
  const double scale = state.range(0) / 100.0;
  Scheme scheme{BlockFamilies()};
  if (!BuildScheme(scheme, kBlocksPerRow * kRows)) return state.SkipWithError("scheme refused");
  PictureCanvas picture;
  RedrawScheme(picture, scheme, PaintOptions{});
  QImage window(1600, 900, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&window);
    painter.fillRect(window.rect(), Qt::white);
    painter.scale(scale, scale);
    picture.Replay(painter, QRect(0, 0, int(1600 / scale) + 1, int(900 / scale) + 1));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintWindow)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan

VELTAN_OFFSCREEN_BENCHMARK_MAIN()
