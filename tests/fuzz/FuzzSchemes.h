// The schemes the engine fuzz targets build from their input: a unity negative feedback loop
// whose links, their parameters and their marks come from the input. A step (block 1) feeds a
// subtracting junction (block 2) whose output e drives the links in a row; e also feeds an
// optimization block (4) and a frequency-characteristics block (5); the last link's output comes
// back to the junction's minus input. The first link is block 3, the further ones 6, 7, ...
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "scheme/CellCodes.h"
#include "scheme/Scheme.h"

namespace veltan::fuzzing {

inline constexpr int kLoopSource = 1, kLoopJunction = 2, kLoopFirstLink = 3, kLoopCriterion = 4,
                     kLoopProbe = 5;
// The most links a loop holds and the most parameters of each the input sets.
inline constexpr int kMostLinks = 4, kMostSetParameters = 4;

// Linear links: aperiodic, real differentiating, integro-differentiating, PI, oscillatory,
// integrating, ideal differentiating, amplifier, transport delay, inverter.
inline constexpr int kLinearLinks[] = {22, 23, 24, 25, 26, 27, 29, 30, 31, 32};
// The static nonlinearities harmonic balance treats.
inline constexpr int kHarmonicNonlinearities[] = {66, 67, 68, 69, 70};

struct LinkSpec {
  int code = 22;
  std::vector<Extended> values;  // the first parameters; NaN keeps the default
  unsigned marks = 0;            // bit i marks parameter i as variable
};

// A value a block's parameter can hold (a 6-byte real), or NaN to keep the default.
inline Extended ParameterValue(FuzzInput& in) {
  if (!in.Flag()) return std::numeric_limits<Extended>::quiet_NaN();
  const Extended value = in.Real();
  return std::isfinite(value) && std::fabs(value) <= Real48::kMax
             ? value
             : std::numeric_limits<Extended>::quiet_NaN();
}

inline LinkSpec ReadLink(FuzzInput& in, std::span<const int> codes) {
  LinkSpec link;
  link.code = codes[in.Byte() % codes.size()];
  const int count = in.Int(0, kMostSetParameters);
  for (int i = 0; i < count; ++i) link.values.push_back(ParameterValue(in));
  link.marks = in.Byte() & 0x0F;
  return link;
}

// Builds the loop; the input's marks are set as given. Returns false when an element was
// refused (it never is for the codes above).
inline bool DrawLoop(Scheme& scheme, const std::vector<LinkSpec>& links) {
  bool placed = true;
  auto put = [&](int column, int row, int code) {
    placed = scheme.PlaceElement(column, row, static_cast<std::uint8_t>(code)) ==
                 PlaceResult::Placed &&
             placed;
  };
  auto vertical = [&](int column, int first, int last) {
    for (int r = first; r <= last; ++r) put(column, r, 6);
  };
  put(1, 1, 33);
  put(4, 2, kArrowRight);
  put(5, 2, 18);  // minus input from below
  put(6, 2, 13);
  int column = 8;
  for (const LinkSpec& link : links) {
    put(column - 1, 2, kArrowRight);
    put(column, 1, link.code);
    if (BlockObject* block = scheme.BlockAt(column, 1)) {
      auto& parameters = block->Parameters();
      for (size_t i = 0; i < parameters.size(); ++i) {
        if (i < link.values.size() && !std::isnan(link.values[i]))
          parameters[i].value = Real48(link.values[i]);
        parameters[i].mark = (link.marks >> i) & 1;
      }
    }
    column += 4;
  }
  const int out = column - 1;
  vertical(6, 3, 5);
  put(6, 6, 14);
  put(7, 6, kArrowRight);
  put(8, 5, kOptimizationCriterion);
  vertical(6, 7, 9);
  put(6, 10, 8);
  put(7, 10, kArrowRight);
  put(8, 9, kFrequencyProbe);
  put(out, 2, 10);
  vertical(out, 3, 12);
  put(out, 13, 7);
  for (int c = 6; c <= out - 1; ++c) put(c, 13, 5);
  put(5, 13, 8);
  vertical(5, 4, 12);
  put(5, 3, kArrowUp);
  return placed;
}

// The loop's links from the input: `first` chooses the first link's code, the others are linear.
inline std::vector<LinkSpec> ReadLinks(FuzzInput& in, std::span<const int> first) {
  std::vector<LinkSpec> links;
  const int count = in.Int(1, kMostLinks);
  links.push_back(ReadLink(in, first));
  for (int i = 1; i < count; ++i) links.push_back(ReadLink(in, kLinearLinks));
  return links;
}

}  // namespace veltan::fuzzing
