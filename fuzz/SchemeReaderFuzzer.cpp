// libFuzzer target for the scheme-file reader: every input goes through what a user would do with
// the file (open, save, reopen, run; paste as a block file, save, reopen, run). Crashes, leaks and
// undefined behaviour are reported by the sanitizers; an escaping exception other than
// SchemeFileError ends in std::terminate; a broken invariant aborts with its text.
#include <cstdio>
#include <cstdlib>

#include "fuzz/ReaderExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const veltan::fuzzing::ExerciseOutcome outcome = veltan::fuzzing::ExerciseSchemeBytes(data, size);
  if (!outcome.failure.empty()) {
    std::fprintf(stderr, "scheme reader invariant broken: %s\n", outcome.failure.c_str());
    std::abort();
  }
  return 0;
}
