// libFuzzer target for the point-file reader: every input is read as the graph viewer reads a
// file, drawn, saved and read back (PointFileExercise.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/PointFileExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto outcome = veltan::fuzzing::ExercisePointFile(data, size);
  if (!outcome.failure.empty()) {
    std::fprintf(stderr, "point file reader invariant broken: %s\n", outcome.failure.c_str());
    std::abort();
  }
  return 0;
}
