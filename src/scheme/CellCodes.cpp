#include "scheme/CellCodes.h"

#include <algorithm>
#include <iterator>

namespace veltan {

bool IsConstantStepCode(int code) {
  static constexpr int kCodes[] = {29, 31, 34, 36, 39, 41, 44, 45, 48,
                                   64, 71, 72, 73, 76, 77, 80, 84};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes) ||
         (code >= 91 && code <= 101) || (code >= 103 && code <= 144);
}

}  // namespace veltan
