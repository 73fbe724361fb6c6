// The factory through which the grid and the file readers create blocks. The block families
// implement it (blocks/BlockFactory.h, BlockFamilies()); whoever makes a scheme passes it in, so
// the scheme layer never names a block type.
#pragma once

#include <memory>

#include "scheme/BlockDescriptor.h"
#include "scheme/BlockObject.h"

namespace veltan {

class BlockFactory {
 public:
  virtual ~BlockFactory() = default;
  // A new block of the code's type with its defaults set; null for a code outside 17..147.
  virtual std::unique_ptr<BlockObject> Create(int code) const = 0;
  // False for codes whose models are not built yet: such blocks exist (input family, no
  // behaviour) so the editor can hold them, but files that contain them are refused.
  virtual bool IsBuilt(int code) const = 0;
};

}  // namespace veltan
