// Schemes of one nonlinear block in a loop, drawn on the grid: a step source feeds a subtracting
// element, whose output drives the nonlinear block, then a chain of linear links whose output
// comes back to the subtracting element's minus input. The nonlinear block sees
// W = -G for the chain G.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/SchemeDrawing.h"

namespace veltan::testing {

struct NonlinearLoop {
  BlockObject *source = nullptr, *subtractor = nullptr, *nonlinear = nullptr;
  std::vector<BlockObject*> links;
};

inline constexpr std::uint8_t kSubtractMinusFromBelow = 18;

// The nonlinear block (`code`, first parameters `parameters`) followed by `links`; with
// `closed` false the chain's output goes nowhere.
inline NonlinearLoop DrawNonlinearLoop(Scheme& scheme, int code,
                                       const std::vector<Extended>& parameters,
                                       const std::vector<BlockSpec>& links, bool closed = true) {
  NonlinearLoop loop;
  loop.source = PlaceBlock(scheme, 1, 1, 33);
  Put(scheme, 4, 2, kArrowRight);
  loop.subtractor = PlaceBlock(scheme, 5, 2, kSubtractMinusFromBelow);
  Put(scheme, 6, 2, kArrowRight);
  loop.nonlinear = PlaceBlock(scheme, 7, 1, static_cast<std::uint8_t>(code), parameters);
  int column = 10;
  for (const BlockSpec& link : links) {
    Put(scheme, column, 2, kArrowRight);
    loop.links.push_back(
        PlaceBlock(scheme, column + 1, 1, static_cast<std::uint8_t>(link.first), link.second));
    column += 4;
  }
  if (!closed) return loop;
  // Down from the last output, back along row 5 and up into the minus input.
  Put(scheme, column, 2, kCornerLeftDown);
  VerticalLine(scheme, column, 3, 4);
  Put(scheme, column, 5, kCornerLeftUp);
  HorizontalLine(scheme, 5, 6, column - 1);
  Put(scheme, 5, 5, kCornerUpRight);
  Put(scheme, 5, 4, kVertical);
  Put(scheme, 5, 3, kArrowUp);
  return loop;
}

// A program folder of the test's own under /tmp, removed afterwards: the methods write
// CfFile.txt into the program folder, which must not be the working folder of the tests.
class ProgramFolder {
 public:
  ProgramFolder() {
    char pattern[] = "/tmp/veltan-program-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
  }
  ~ProgramFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Aperiodic links K/(1 + T s).
inline BlockSpec Lag(Extended K, Extended T) { return {22, {K, T}}; }
// An integrator k/s.
inline BlockSpec Integrator(Extended k) { return {27, {k}}; }

}  // namespace veltan::testing
