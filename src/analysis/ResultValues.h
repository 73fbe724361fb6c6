// The values of a result at full precision, one named value a line ("s0 = -0.5 + j0.866025"),
// for a Methods window that lists them in a results panel where they stay selectable. The
// surface texts round them for the picture; batch use shows the memo and surface texts only.
#pragma once

#include <string>
#include <vector>

#include "platform/MethodsWindow.h"

namespace veltan {

class ResultValuesView {
 public:
  virtual ~ResultValuesView() = default;
  // Comes before the result's surface texts: a window listing the values leaves those out.
  virtual void ShowResultValues(const std::vector<std::string>& values) = 0;
};

// Hands the values to the window when it lists values; other windows show nothing more.
inline void ShowResultValues(MethodsWindow& window, const std::vector<std::string>& values) {
  if (auto* view = dynamic_cast<ResultValuesView*>(&window)) view->ShowResultValues(values);
}

}  // namespace veltan
