// libFuzzer target for the command line: veltan-cli's global options, each command's option parsing
// and the command's own checks, in-process (CliExercise.h). Crashes, leaks and undefined behaviour
// are reported by the sanitizers; a broken invariant aborts with its text.
#include <cstdio>
#include <cstdlib>

#include "fuzz/CliExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto outcome = veltan::fuzzing::ExerciseCli(data, size);
  if (!outcome.failure.empty()) {
    std::fprintf(stderr, "command line invariant broken: %s\n", outcome.failure.c_str());
    std::abort();
  }
  return 0;
}
