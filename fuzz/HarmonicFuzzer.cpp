// libFuzzer target for the harmonic balance: real roots, crossover frequencies and harmonic balance
// of typed linear parts, and the command on a loop with a nonlinear block (HarmonicExercise.h).
// Crashes, leaks and undefined behaviour are reported by the sanitizers; a broken invariant aborts
// with its text.
#include <cstdio>
#include <cstdlib>

#include "fuzz/HarmonicExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto outcome = veltan::fuzzing::ExerciseHarmonic(data, size);
  if (!outcome.failure.empty()) {
    std::fprintf(stderr, "harmonic balance invariant broken: %s\n", outcome.failure.c_str());
    std::abort();
  }
  return 0;
}
