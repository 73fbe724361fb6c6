// libFuzzer target for the serial link: the byte code, port names, delay fields and scripts of what
// is done to the link over a pretend port (SerialExercise.h). Crashes, leaks and undefined
// behaviour are reported by the sanitizers; a broken invariant aborts with its text.
#include <cstdio>
#include <cstdlib>

#include "fuzz/SerialExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto outcome = veltan::fuzzing::ExerciseSerial(data, size);
  if (!outcome.failure.empty()) {
    std::fprintf(stderr, "serial link invariant broken: %s\n", outcome.failure.c_str());
    std::abort();
  }
  return 0;
}
