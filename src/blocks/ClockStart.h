// The random sources start their generators from the clock, so no two runs draw the same
// sequence.
#pragma once

#include <chrono>

namespace veltan {

inline unsigned ClockStart() {
  return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace veltan
