// Curves of the graph viewer written as plain numbers in a test.
#pragma once

#include <string>
#include <vector>

#include "graphs/PlotEngine.h"

namespace veltan::testing {

// Each value is rounded to a 6-byte real as the viewer stores it.
inline Curve MakeCurve(const std::vector<double>& x, const std::vector<double>& y,
                       std::string caption = "") {
  Curve curve;
  for (double v : x) curve.x.push_back(Real48(v));
  for (double v : y) curve.y.push_back(Real48(v));
  curve.caption = std::move(caption);
  return curve;
}

}  // namespace veltan::testing
