// libFuzzer target for the optimization: the searches, the user criterion's formula and the
// optimization of a feedback loop (OptimizeExercise.h). Crashes, leaks and undefined behaviour are
// reported by the sanitizers; a broken invariant aborts with its text.
#include <cstdio>
#include <cstdlib>

#include "fuzz/OptimizeExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto outcome = veltan::fuzzing::ExerciseOptimize(data, size);
  if (!outcome.failure.empty()) {
    std::fprintf(stderr, "optimization invariant broken: %s\n", outcome.failure.c_str());
    std::abort();
  }
  return 0;
}
