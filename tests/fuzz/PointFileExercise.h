// What the graph viewer does with a file handed to it as a point file: read it, show the curve
// in each kind of plot the input picks, save it again and read the saved copy back. Shared by the
// libFuzzer target and the corpus replay test. The input is hostile: the reader may refuse it
// with a status; any exception escapes to the caller, and a broken invariant is returned as a
// failure text.
#pragma once

#include <cstdint>
#include <string>

#include "graphs/PlotEngine.h"
#include "graphs/PointFile.h"
#include "graphs/SvgCanvas.h"

namespace veltan::fuzzing {

struct PointFileOutcome {
  bool read = false;    // the reader took the file
  std::string failure;  // empty unless an invariant broke
};

inline PointFileOutcome ExercisePointFile(const std::uint8_t* data, size_t size) {
  PointFileOutcome outcome;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const PointFileResult result = ParsePointFileText(text, "fuzzed.pnt");
  if (result.status != PointFileStatus::Read) {
    if (!result.curve.x.empty() || !result.curve.caption.empty())
      outcome.failure = "a refused file left a curve behind";
    return outcome;
  }
  outcome.read = true;
  const Curve& curve = result.curve;
  if (curve.x.size() != curve.y.size() || curve.Count() > kMaxPointFileCount) {
    outcome.failure = "the curve read has " + std::to_string(curve.x.size()) + " x and " +
                      std::to_string(curve.y.size()) + " y values";
    return outcome;
  }
  // Saved and read back, the curve is the same point for point.
  const PointFileResult again =
      ParsePointFileText(PointFileText(curve, "FUZZED", size % 2 == 0), "fuzzed.pnt");
  if (again.status != PointFileStatus::Read || again.curve.x != curve.x ||
      again.curve.y != curve.y) {
    outcome.failure = "the saved curve reads back otherwise";
    return outcome;
  }
  // Drawn as the viewer draws it, in the plot kind and scale the input's length picks.
  PlotEngine engine;
  engine.plotKind = static_cast<int>(size % 14);
  engine.xAxis.logarithmic = size % 3 == 0;
  engine.yAxis.logarithmic = size % 5 == 0;
  engine.Slot(1) = curve;
  SvgCanvas canvas(668, 448);
  engine.Redraw(canvas, 668, 448);
  return outcome;
}

}  // namespace veltan::fuzzing
