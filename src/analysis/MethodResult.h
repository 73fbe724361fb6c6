// What an analysis method hands back for the windows to show: memo lines, a verdict, texts on
// the main window's drawing surface, and plots for the graph viewer. Methods compute this record
// from their inputs; the analysis session shows it, on the desktop and in batch use alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Host.h"

namespace veltan {

struct SurfaceText {
  int x = 0, y = 0;
  std::string text;
};

struct SurfaceFill {
  int left = 0, top = 0, right = -1, bottom = -1;  // negative: to the surface's edge
  Color color = 0;
};

struct MethodResult {
  // An error box in place of a result; nothing else is shown.
  std::string error;
  // The result memo: cleared first when clearMemo, then these lines.
  bool clearMemo = false;
  std::vector<std::string> memo;
  // The drawing surface: cleared first when clearSurface, then the fill and the texts, then a
  // wait for a key or click when waitOnSurface.
  bool clearSurface = false;
  std::optional<SurfaceFill> fill;
  std::vector<SurfaceText> surface;
  bool waitOnSurface = false;
  // The verdict in an information box ("" none), shown after the memo and the surface.
  std::string verdict;
  // Plots for the graph viewer, shown in order.
  std::vector<GraphRequest> plots;
};

}  // namespace veltan
