// The table of the system's messages: each as the engine writes it, with "%1", "%2", ... for its
// variable parts, and its English and Romanian forms. A null English form means the engine's text
// is English already. The Russian interface shows the engine's text itself.
#pragma once

#include <span>

namespace veltan {

struct MessageText {
  const char* text;
  const char* english;
  const char* romanian;
};

std::span<const MessageText> MessageTexts();

}  // namespace veltan
