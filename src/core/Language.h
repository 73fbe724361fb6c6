// The interface languages.
#pragma once

namespace veltan {

enum class Language { English, Russian, Romanian };

}  // namespace veltan
