// The vocabulary of cell codes: names in the block-name languages and input families.
#pragma once

#include <cstdint>
#include <string>

#include "scheme/CellCodes.h"

namespace veltan {

enum class InputFamily : std::uint8_t;

// Each interface language has its list of names.
enum class BlockNameLanguage { Russian, Romanian, English };

// The element's name, or "" when the code has none in that language.
std::string BlockName(int code, BlockNameLanguage language = BlockNameLanguage::Russian);
// The LinkInputs family of a block code 17..147 (Single for other codes).
InputFamily InputFamilyOf(int code);

}  // namespace veltan
