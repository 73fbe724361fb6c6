// The factory through which the grid and the file readers create blocks, and the descriptors of
// the block types. Its table from block code to descriptor lives with the block families
// (blocks/BlockFactory.cpp).
#pragma once

#include <memory>
#include <span>

#include "scheme/BlockDescriptor.h"
#include "scheme/BlockObject.h"

namespace veltan {

// A new block of the code's type with its defaults set; null for a code outside 17..147.
std::unique_ptr<BlockObject> CreateBlock(int code);
// False for codes whose models are not built yet: such blocks exist (input family, no
// behaviour) so the editor can hold them, but files that contain them are refused.
bool IsBlockModelBuilt(int code);
// The descriptor of a block code 17..147; null for any other code.
const BlockDescriptor* DescribeBlock(int code);
// Every descriptor, in code order.
std::span<const BlockDescriptor> BlockDescriptors();

}  // namespace veltan
