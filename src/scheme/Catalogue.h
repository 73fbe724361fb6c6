// The vocabulary of cell codes: names in the block-name languages, input families and help
// anchors; for the blocks, read from their descriptors.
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
// The anchor of the element's section on the help page of blocks ("code22"); "" for no element.
std::string BlockHelpAnchor(int code);

}  // namespace veltan
