// The factory through which the grid and the file readers create blocks. Its table from block
// code to block type lives with the block families (blocks/BlockFactory.cpp).
#pragma once

#include <memory>

#include "scheme/BlockObject.h"

namespace veltan {

// A new block of the code's type with its defaults set; null for a code outside 17..147.
std::unique_ptr<BlockObject> CreateBlock(int code);
// False for codes whose models are not built yet: such blocks exist (input family, no
// behaviour) so the editor can hold them, but files that contain them are refused.
bool IsBlockModelBuilt(int code);

}  // namespace veltan
