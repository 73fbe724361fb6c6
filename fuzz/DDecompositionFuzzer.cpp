// libFuzzer target for the D-decomposition: the map and its picture, a sweep checked cell against
// composition, and the command with its forms answered (DDecompositionExercise.h). Crashes, leaks
// and undefined behaviour are reported by the sanitizers; a broken invariant aborts with its text.
#include <cstdio>
#include <cstdlib>

#include "fuzz/DDecompositionExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto outcome = veltan::fuzzing::ExerciseDDecomposition(data, size);
  if (!outcome.failure.empty()) {
    std::fprintf(stderr, "D-decomposition invariant broken: %s\n", outcome.failure.c_str());
    std::abort();
  }
  return 0;
}
