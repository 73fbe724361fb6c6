// Romanian block names and captions as the interface shows them: the catalogue spells Romanian
// without its diacritics (ă â î ș ț); the desktop writes them.
#pragma once

#include <string>

#include "scheme/Catalogue.h"

namespace veltan {

// `text` with every word the table knows written with its diacritics; other words unchanged.
std::string WithRomanianDiacritics(const std::string& text);
// The block's name as the interface shows it in `language`.
std::string ShownBlockName(int code, BlockNameLanguage language);

}  // namespace veltan
