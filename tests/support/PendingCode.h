// A block code whose model is not built yet, for the tests of how such a block is refused; 0 once
// every model is built (the tests then have nothing to refuse and skip).
#pragma once

#include "blocks/BlockFactory.h"
#include "scheme/CellCodes.h"

namespace veltan {

inline int FirstPendingCode() {
  for (int code = kFirstLargeBlockCode; code <= kLastBlockCode; ++code)
    if (!IsBlockModelBuilt(code)) return code;
  return 0;
}

}  // namespace veltan
