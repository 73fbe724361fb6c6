// The vocabulary of cell codes: names in the block-name languages and input families.
#pragma once

#include <cstdint>
#include <string>

#include "scheme/CellCodes.h"

namespace veltan {

enum class InputFamily : std::uint8_t;

// Russian names serve the Russian and English interfaces; Romanian names the Romanian one.
enum class BlockNameLanguage { Russian, Romanian };

// The element's name, or "" when the code has none in that language.
std::string BlockName(int code, BlockNameLanguage language = BlockNameLanguage::Russian);
// The LinkInputs family of a block code 17..147 (Single for other codes).
InputFamily InputFamilyOf(int code);

}  // namespace veltan
