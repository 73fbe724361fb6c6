// The table of the system's messages: each as the engine writes it, with "%1", "%2", ... for its
// variable parts, and its English, Romanian and Russian forms. A null English form means the
// engine's text is English already. A null Russian form means the Russian interface shows the
// engine's text itself: the system's own texts, Russian or English, are shown there exactly as
// they stand; only the explanations written in English alone have a Russian form.
#pragma once

#include <span>

namespace veltan {

struct MessageText {
  const char* text;
  const char* english;
  const char* romanian;
  const char* russian;
};

std::span<const MessageText> MessageTexts();

}  // namespace veltan
