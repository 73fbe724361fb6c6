#include "scheme/CellCodes.h"

#include <algorithm>
#include <iterator>

namespace veltan {

bool IsConstantStepCode(int code) {
  // 81, 82 and 83 add h to a time or an integral at every step, which a variable-step run calls
  // several times per point.
  static constexpr int kCodes[] = {29, 31, 34, 36, 39, 41, 44, 45, 48, 64,
                                   71, 72, 73, 76, 77, 80, 81, 82, 83, 84};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes) ||
         (code >= 91 && code <= 101) || (code >= 103 && code <= 144);
}

}  // namespace veltan
