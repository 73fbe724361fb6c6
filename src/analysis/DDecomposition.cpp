/*
 * Builds, draws and runs the D-decomposition map. A DecompositionMap holds one atomic int per grid
 * point, all pending at first. DecompositionSweep's workers take cells from a shared counter, set
 * the two marked parameters of a scheme parsed for that worker alone to the cell's values, compose
 * or reuse D, and store the Routh right-root count. DrawDecompositionMap and DecompositionReadout
 * read the map through MapGeometry at any moment, so a picture drawn mid-sweep shows finished
 * cells over the pending fill. The first refused composition or exception stops every worker and
 * is kept as the sweep's error.
 */
#include "analysis/DDecomposition.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "analysis/Composition.h"
#include "analysis/StabilityCriteria.h"
#include "blocks/BlockFactory.h"
#include "scheme/SchemeCompiler.h"
#include "scheme/SchemeFile.h"

namespace veltan {

// --- the map ------------------------------------------------------------------------------------

DecompositionMap::DecompositionMap(std::string xName, std::string yName,
                                   const DecompositionRanges& ranges)
    : xName(std::move(xName)),
      yName(std::move(yName)),
      x0(ranges.x0),
      x1(ranges.x1),
      y0(ranges.y0),
      y1(ranges.y1),
      nx(ranges.nx),
      ny(ranges.ny),
      cells_(new std::atomic<int>[CellCount()]) {
  // Every cell starts pending, so drawing it before a worker reaches it only shows the pending
  // fill.
  for (long i = 0; i < CellCount(); ++i) cells_[i].store(kCellPending);
}

// With the default ranges 0..10 and nx = ny = 20: kx = 500/10 = 50 and cw = lround(0.5 * 50) + 1 =
// 26; ky = 40 and ch = lround(0.5 * 40) + 1 = 21. The extra pixel makes neighbouring cells overlap
// by one rather than leave gaps.
MapGeometry::MapGeometry(const DecompositionMap& map)
    : kx(kWidth / static_cast<double>(map.x1 - map.x0)),
      ky(kHeight / static_cast<double>(map.y1 - map.y0)),
      cw(static_cast<int>(std::lround((map.x1 - map.x0) / map.nx * kx)) + 1),
      ch(static_cast<int>(std::lround((map.y1 - map.y0) / map.ny * ky)) + 1) {}

MapGeometry::Rect MapGeometry::CellRect(const DecompositionMap& map, int i, int j) const {
  Rect r;
  // The rectangle is centred on the grid point, so edge cells reach past the map: with the
  // defaults, cell i = 0 gets left = -13 and right = 13, and the drawing clamps it.
  r.left = static_cast<int>(std::lround(kx * static_cast<double>(map.X(i) - map.x0) - cw / 2.0));
  r.right = r.left + cw;
  // y grows downwards, so y1 maps to pixel 0; with the defaults, j = 0 gives bottom = lround(400 +
  // 10.5) = 411 and top = 390.
  r.bottom = static_cast<int>(std::lround(ky * static_cast<double>(map.y1 - map.Y(j)) + ch / 2.0));
  r.top = r.bottom - ch;
  return r;
}

std::pair<Extended, Extended> MapGeometry::ValueAt(const DecompositionMap& map, int mx,
                                                   int my) const {
  // Inverse of the centre mapping: with the defaults, pixel (250, 200) reads x = 5 and y = 10 - 5
  // = 5.
  return {map.x0 + mx / kx, map.y1 - my / ky};
}

Color DecompositionColor(int rightRoots) {
  switch (rightRoots) {
    case 0:
      return 0x008000;  // green
    case 1:
      return 0x0000FF;  // blue
    case 2:
      return 0xFFFF00;  // yellow
    case 3:
      return 0x00FFFF;  // aqua
    case 4:
      return 0x00FF00;  // lime
    case kCannotDetermine:
      return 0xFF0000;  // red
    // Same colour as the map's background fill, so pending cells and unpainted area look alike.
    case kCellPending:
      return 0x808080;
    default:
      return 0xFFFFFF;  // 5 and more
  }
}

void DrawDecompositionMap(Canvas& canvas, const DecompositionMap& map,
                          const DecompositionCaptions& captions) {
  using G = MapGeometry;
  const MapGeometry geometry(map);
  canvas.SetPen(0xFFFFFF);
  canvas.SetBrush(0xFFFFFF);
  canvas.FillRect(0, 0, G::kPictureWidth - 1, G::kPictureHeight - 1);
  canvas.SetBrush(DecompositionColor(kCellPending));
  // Pending cells are skipped below; this fill stands for all of them at once.
  canvas.FillRect(G::kLeft, G::kTop, G::kLeft + G::kWidth - 1, G::kTop + G::kHeight - 1);
  // Edge cells overhang the map (see CellRect), so the clip and the clamping keep them inside the
  // frame.
  canvas.SetClip(G::kLeft, G::kTop, G::kLeft + G::kWidth - 1, G::kTop + G::kHeight - 1);
  for (int j = 0; j < map.Rows(); ++j)
    for (int i = 0; i < map.Columns(); ++i) {
      const int value = map.Cell(i, j);
      if (value == kCellPending) continue;
      const auto r = geometry.CellRect(map, i, j);
      canvas.SetBrush(DecompositionColor(value));
      // FillRect is given inclusive corners, so right - 1 and bottom - 1 paint exactly cw x ch
      // pixels before clamping.
      canvas.FillRect(std::max(0, r.left) + G::kLeft, std::max(0, r.top) + G::kTop,
                      std::min(G::kWidth - 1, r.right - 1) + G::kLeft,
                      std::min(G::kHeight - 1, r.bottom - 1) + G::kTop);
    }
  canvas.ResetClip();
  canvas.SetPen(0x000000);
  // The frame is drawn one pixel outside the map area, so it never covers cells.
  canvas.MoveTo(G::kLeft - 1, G::kTop - 1);
  canvas.LineTo(G::kLeft + G::kWidth, G::kTop - 1);
  canvas.LineTo(G::kLeft + G::kWidth, G::kTop + G::kHeight);
  canvas.LineTo(G::kLeft - 1, G::kTop + G::kHeight);
  canvas.LineTo(G::kLeft - 1, G::kTop - 1);

  canvas.SetFont("DejaVu Sans", 9);
  canvas.SetTextColor(0x000000);
  auto number = [](Extended v) { return FormatGeneral(v, 5, 2); };
  const std::string x1 = number(map.x1), y0 = number(map.y0), y1 = number(map.y1);
  canvas.TextOut(G::kLeft, G::kTop + G::kHeight + 4, number(map.x0));
  canvas.TextOut(G::kLeft + G::kWidth - canvas.TextWidth(x1), G::kTop + G::kHeight + 4, x1);
  canvas.TextOut(G::kLeft + (G::kWidth - canvas.TextWidth(map.xName)) / 2,
                 G::kTop + G::kHeight + 20, map.xName);
  canvas.TextOut(G::kLeft - 6 - canvas.TextWidth(y1), G::kTop, y1);
  canvas.TextOut(G::kLeft - 6 - canvas.TextWidth(y0), G::kTop + G::kHeight - 14, y0);
  canvas.TextOut(G::kLeft - 6 - canvas.TextWidth(map.yName), G::kTop + G::kHeight / 2 - 7,
                 map.yName);
  canvas.SetFont("DejaVu Sans", 10, true);
  canvas.TextOut(G::kLeft, 6, captions.title);

  // The legend.
  const int lx = G::kLeft + G::kWidth + 20;
  canvas.TextOut(lx, G::kTop, captions.legend);
  canvas.SetFont("DejaVu Sans", 9);
  canvas.TextOut(lx, G::kTop + 22, captions.rightRoots);
  // The value 5 stands for every count of five or more, which DecompositionColor maps to one
  // colour.
  const std::pair<int, std::string> rows[] = {{0, "0"},
                                              {1, "1"},
                                              {2, "2"},
                                              {3, "3"},
                                              {4, "4"},
                                              {5, captions.fiveAndMore},
                                              {kCannotDetermine, captions.cannotDetermine}};
  int y = G::kTop + 44;
  for (const auto& [value, text] : rows) {
    canvas.SetPen(0x000000);
    canvas.SetBrush(DecompositionColor(value));
    canvas.Rectangle(lx, y, lx + 24, y + 14);
    canvas.TextOut(lx + 32, y, text);
    y += 22;
  }
}

std::string DecompositionReadout(const DecompositionMap& map, int mx, int my) {
  const auto [x, y] = MapGeometry(map).ValueAt(map, mx, my);
  return map.xName + " = " + FormatGeneral(x, 5, 2) + "   " + map.yName + " = " +
         FormatGeneral(y, 5, 2);
}

// --- the sweep ----------------------------------------------------------------------------------

int DecompositionCellValue(const Polynomial& d) {
  const Polynomial trimmed = TrimmedDenominator(d);
  // A trimmed D that is the zero constant has no Routh table; the cell is marked undeterminable.
  if (trimmed.degree == 0 && PolyCoef(trimmed, 0) == 0) return kCannotDetermine;
  return RouthRightRoots(trimmed);
}

DecompositionSweep::DecompositionSweep(DecompositionJob job, DecompositionMap& map, int threads)
    : job_(std::move(job)), map_(map), threads_(std::max(1, threads)) {}

DecompositionSweep::~DecompositionSweep() {
  // Workers capture this, so they must be stopped and joined before the members they read are
  // destroyed.
  Cancel();
  Join();
}

void DecompositionSweep::Start() {
  // Set before any thread exists, so Finished cannot read 0 while the workers are still being
  // spawned.
  running_.store(threads_);
  for (int t = 0; t < threads_; ++t) workers_.emplace_back([this] { Work(); });
}

void DecompositionSweep::Join() {
  for (auto& worker : workers_)
    if (worker.joinable()) worker.join();
  // Cleared so a second Join, as from the destructor after RunDecompositionSweep, has nothing to
  // wait for.
  workers_.clear();
}

void DecompositionSweep::Work() {
  auto fail = [this](const std::string& message) {
    // Only the first failure stores its message, so error_ has a single writer; stop_ then ends
    // every worker's loop at its next cell.
    if (!failed_.exchange(true)) error_ = message;
    stop_.store(true);
  };
  try {
    // A scheme of this worker's own: never shared with another thread.
    Scheme scheme(BlockFamilies());
    // Parsing and compiling inside the worker keeps each parameter write below local to this
    // thread's scheme.
    ParseSchemeBytes(job_.schemeBytes, scheme);
    if (CompileScheme(scheme) != CompileResult::Ok)
      throw std::runtime_error(" Внимание! Ошибка в схеме ");
    const CompiledScheme& compiled = *scheme.Compiled;
    // Returns a reference into the block's parameter record, so assigning x or y below changes
    // what the composition reads.
    auto record = [&](const ParameterLocation& at) -> Real48& {
      BlockObject* block = scheme.Block(at.block);
      if (!block || at.index < 0 || at.index >= static_cast<int>(block->Parameters().size()))
        throw std::runtime_error("The marked parameter is not in the scheme");
      return block->Parameters()[at.index].value;
    };
    Real48& x = record(job_.x);
    Real48& y = record(job_.y);
    const long total = map_.CellCount();
    // stop_ is tested before fetch_add, so a stopped worker takes no further cell; each cell index
    // goes to exactly one worker.
    for (long cell; !stop_.load() && (cell = next_.fetch_add(1)) < total;) {
      // Row-major order: with 21 columns, cell 45 is i = 3, j = 2.
      const int i = static_cast<int>(cell % map_.Columns()),
                j = static_cast<int>(cell / map_.Columns());
      int value = kCannotDetermine;
      try {
        x = map_.X(i);
        y = map_.Y(j);
        Polynomial n = Polynomial::Constant(1), d = Polynomial::Constant(1);
        // With no entry block, D was given directly and does not depend on the parameters, so
        // every cell gets the same value.
        if (job_.entry == 0) {
          d = job_.typedD;
        } else {
          const CompositionResult result = ComposeTransferFunction(
              compiled.BlocksByNumber, compiled.Connections, job_.entry, job_.probe, n, d);
          // A refused composition leaves this cell pending and stops the whole sweep, since the
          // same scheme would be refused everywhere.
          if (!result.ok) {
            fail(result.message);
            break;
          }
        }
        value = DecompositionCellValue(d);
      } catch (const ArithmeticOverflow&) {
        value = kCannotDetermine;  // this cell's numbers leave the 6-byte range
      }
      // Written and counted only after the value is final, so Done never counts a cell still being
      // computed.
      map_.SetCell(i, j, value);
      map_.CountDone();
    }
  } catch (const std::exception& error) {
    // Parse, compile or parameter errors, and any exception from a cell other than overflow, end
    // this worker and the sweep.
    fail(error.what());
  }
  // Reached on every exit path, including break and caught exceptions, so Finished eventually
  // becomes true.
  running_.fetch_sub(1);
}

std::string RunDecompositionSweep(const DecompositionJob& job, DecompositionMap& map, int threads) {
  DecompositionSweep sweep(job, map, threads);
  sweep.Start();
  sweep.Join();
  // Read after Join, once no worker can still write error_; empty when nothing failed.
  return sweep.Error();
}

}  // namespace veltan
