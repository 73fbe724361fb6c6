// D-decomposition: over a rectangle of two scheme parameters, the number of right-half-plane
// roots of the characteristic polynomial D(s) by Routh's table, cell by cell. The sweep runs on
// worker threads, each composing on a scheme of its own parsed from the scheme's bytes, so the
// user's scheme is never touched; the map fills as cells finish.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Polynomial.h"
#include "platform/Canvas.h"

namespace veltan {

// The ranges and cell counts, kept between runs.
struct DecompositionRanges {
  Real48 x0 = 0, x1 = 10, y0 = 0, y1 = 10;
  int nx = 20, ny = 20;
};

// The most cells a sweep may hold, and the longest it may be expected to take.
inline constexpr long kMaxDecompositionCells = 4'000'000;
inline constexpr double kMaxDecompositionSeconds = 3600;

// A cell's value: the number of right roots, or one of these.
inline constexpr int kCannotDetermine = -1;
inline constexpr int kCellPending = -2;

// The map of a sweep: points x_i = X0 + i dx (i = 0..NX), y_j = Y0 + j dy (j = 0..NY), each the
// centre of a cell. Cells are written by the workers and read by the window as they finish.
class DecompositionMap {
 public:
  DecompositionMap(std::string xName, std::string yName, const DecompositionRanges& ranges);

  const std::string xName, yName;
  const Extended x0, x1, y0, y1;
  const int nx, ny;

  int Columns() const { return nx + 1; }
  int Rows() const { return ny + 1; }
  long CellCount() const { return static_cast<long>(Columns()) * Rows(); }
  // The parameter values of a cell, as the blocks hold them (6-byte reals).
  Extended X(int i) const { return Real48(x0 + i * (x1 - x0) / nx); }
  Extended Y(int j) const { return Real48(y0 + j * (y1 - y0) / ny); }
  int Cell(int i, int j) const { return cells_[Index(i, j)].load(std::memory_order_relaxed); }
  void SetCell(int i, int j, int value) {
    cells_[Index(i, j)].store(value, std::memory_order_relaxed);
  }
  long Index(int i, int j) const { return static_cast<long>(j) * Columns() + i; }
  // Cells finished so far.
  long Done() const { return done_.load(); }
  void CountDone() { done_.fetch_add(1); }

 private:
  std::unique_ptr<std::atomic<int>[]> cells_;
  std::atomic<long> done_{0};
};

// Where the map lies on the "D Composition" picture, and which parameter values a pixel of it
// stands for. Cell (i, j) is centred on (kx (x_i - X0), ky (Y1 - y_j)) and cw x ch pixels large.
struct MapGeometry {
  static constexpr int kLeft = 70, kTop = 30, kWidth = 500, kHeight = 400;
  static constexpr int kPictureWidth = 780, kPictureHeight = 480;
  explicit MapGeometry(const DecompositionMap& map);
  double kx, ky;
  int cw, ch;
  // Inclusive cell rectangle in map pixels (from the map's top-left corner).
  struct Rect {
    int left, top, right, bottom;
  };
  Rect CellRect(const DecompositionMap& map, int i, int j) const;
  // The parameter values at a map pixel.
  std::pair<Extended, Extended> ValueAt(const DecompositionMap& map, int mx, int my) const;
};

// The colour of a cell value, and the legend's rows (value, text key).
Color DecompositionColor(int rightRoots);
struct DecompositionCaptions {
  std::string title = "D Composition", fiveAndMore = "5 and more",
              cannotDetermine = "Can't determine", legend = "Legend",
              rightRoots = "Number of Right roots:";
};
// Draws the picture: the map with its axis values and parameter names, and the legend.
void DrawDecompositionMap(Canvas& canvas, const DecompositionMap& map,
                          const DecompositionCaptions& captions);
// The read-out of a pixel: "X = value   Y = value", 5 significant digits.
std::string DecompositionReadout(const DecompositionMap& map, int mx, int my);

// A parameter of a block: block number and 0-based index of its record.
struct ParameterLocation {
  int block = 0, index = 0;
};

struct DecompositionJob {
  std::vector<std::uint8_t> schemeBytes;  // the scheme as its file holds it
  int entry = 0, probe = 0;               // the composition's input block and probe
  Polynomial typedD;                      // D for every cell when entry is 0
  ParameterLocation x, y;
};

// The sweep's workers. Start runs them; the caller polls Finished and Done (on the map), may
// Cancel, and reads Error once finished: the first composition that was refused, reported once.
class DecompositionSweep {
 public:
  DecompositionSweep(DecompositionJob job, DecompositionMap& map, int threads);
  ~DecompositionSweep();
  DecompositionSweep(const DecompositionSweep&) = delete;
  DecompositionSweep& operator=(const DecompositionSweep&) = delete;

  void Start();
  bool Finished() const { return running_.load() == 0; }
  void Cancel() {
    cancelled_ = true;
    stop_.store(true);
  }
  bool Cancelled() const { return cancelled_; }
  // Waits for every worker.
  void Join();
  const std::string& Error() const { return error_; }

 private:
  void Work();

  DecompositionJob job_;
  DecompositionMap& map_;
  int threads_;
  std::vector<std::thread> workers_;
  std::atomic<long> next_{0};
  std::atomic<int> running_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  bool cancelled_ = false;
  std::string error_;
};

// The whole sweep on `threads` workers, waiting for it; returns the error ("" none).
std::string RunDecompositionSweep(const DecompositionJob& job, DecompositionMap& map, int threads);

// The number of right roots of D by Routh's table, -1 when it cannot be determined or D = 0.
int DecompositionCellValue(const Polynomial& d);

}  // namespace veltan
