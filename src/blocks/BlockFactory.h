// The block families as the factory of blocks, and the same table as plain functions for code
// that stands above the blocks (tests, tools, the parameter lists).
#pragma once

#include <memory>
#include <span>

#include "scheme/BlockFactory.h"
#include "scheme/Parameters.h"

namespace veltan {

// The factory every scheme of the program is made with.
const BlockFactory& BlockFamilies();

// A new block of the code's type with its defaults set; null for a code outside 17..147.
std::unique_ptr<BlockObject> CreateBlock(int code);
// False for codes whose models are not built yet.
bool IsBlockModelBuilt(int code);
// The parameters the code's type declares (empty for a code outside 17..147).
std::span<const ParameterDeclaration> DeclaredParameters(int code);

}  // namespace veltan
