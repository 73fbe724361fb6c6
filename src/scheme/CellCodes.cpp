#include "scheme/CellCodes.h"

#include <algorithm>
#include <iterator>

namespace veltan {

bool IsConstantStepCode(int code) {
  // A variable-step run evaluates its blocks several times per step, at times that go back when
  // a step is retried, so a block whose law counts steps or adds h per step, samples its input
  // or a source once per step, or sums per step gives its result only with the constant step:
  // 35 draws a new value per step; 40 restarts on a sample and counts steps from it; 42 samples
  // by periods; 47 sums its criterion per step; 81, 82 and 83 add h to a time or an integral;
  // 102 sums its input per step.
  static constexpr int kCodes[] = {29, 31, 34, 35, 36, 39, 40, 41, 42, 44, 45, 47, 48,
                                   64, 71, 72, 73, 76, 77, 80, 81, 82, 83, 84, 102};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes) ||
         (code >= 91 && code <= 101) || (code >= 103 && code <= 144);
}

}  // namespace veltan
