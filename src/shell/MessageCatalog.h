// The system's own messages in the interface languages. The engine speaks in the texts it always
// used (Russian for some messages, English for others); a host shows them in the language of its
// interface. The forms come from one table of texts, some with parts (file names, block codes,
// reasons) filled in. The Russian interface keeps the system's own texts unchanged, whatever their
// language, and shows the rest in Russian.
#pragma once

#include <string>

#include "core/Language.h"

namespace veltan {

// `text` as the interface in `language` shows it; a text the table does not know stays as it is.
std::string TranslateMessage(const std::string& text, Language language);

// The language a code names: "en", "ru" or "ro" (any letter case); false for any other text.
bool LanguageFromCode(const std::string& code, Language& language);

}  // namespace veltan
