// libFuzzer target for the settings-file reader (IniExercise.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/IniExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto outcome = veltan::fuzzing::ExerciseIni(data, size);
  // A non-empty failure text means the exercise found a broken invariant, and the abort makes
  // libFuzzer record the input as a crash.
  if (!outcome.failure.empty()) {
    std::fprintf(stderr, "settings reader invariant broken: %s\n", outcome.failure.c_str());
    std::abort();
  }
  return 0;
}
