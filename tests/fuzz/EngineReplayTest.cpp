// Replays the corpora of the fuzz targets that reach the engine (optimization, harmonic balance,
// D-decomposition, the serial link, the command line) through what the targets do, and checks
// that each corpus still reaches past the refusals into the work it was kept for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/CliExercise.h"
#include "fuzz/Corpus.h"
#include "fuzz/DDecompositionExercise.h"
#include "fuzz/HarmonicExercise.h"
#include "fuzz/OptimizeExercise.h"
#include "fuzz/SerialExercise.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;

// Runs every file of the corpus through `exercise`, expecting no failure and no exception, and
// hands each outcome to `tally`.
template <typename Exercise, typename Tally>
void Replay(const std::string& target, Exercise exercise, Tally tally) {
  const auto files = fuzzing::CorpusFiles(target);
  ASSERT_FALSE(files.empty()) << target;
  for (const auto& file : files) {
    const Bytes bytes = ReadBytes(file);
    try {
      const auto outcome = exercise(bytes.data(), bytes.size());
      EXPECT_EQ(outcome.failure, "") << target << "/" << file.filename().string();
      tally(outcome);
    } catch (const std::exception& error) {
      ADD_FAILURE() << target << "/" << file.filename().string()
                    << ": exception escaped: " << error.what();
    }
  }
}

TEST(EngineFuzzReplayTest, Optimization) {
  int searched = 0, evaluations = 0;
  Replay("optimize_fuzzer", fuzzing::ExerciseOptimize, [&](const fuzzing::OptimizeOutcome& o) {
    searched += o.searched;
    evaluations += o.evaluations;
  });
  EXPECT_GT(searched, 0);
  EXPECT_GT(evaluations, 0);
}

TEST(EngineFuzzReplayTest, HarmonicBalance) {
  int crossovers = 0, solved = 0;
  Replay("harmonic_fuzzer", fuzzing::ExerciseHarmonic, [&](const fuzzing::HarmonicOutcome& o) {
    crossovers += o.crossovers;
    solved += o.solved;
  });
  EXPECT_GT(crossovers, 0);
  EXPECT_GT(solved, 0);
}

TEST(EngineFuzzReplayTest, DDecomposition) {
  int cells = 0;
  Replay("ddecomposition_fuzzer", fuzzing::ExerciseDDecomposition,
         [&](const fuzzing::DDecompositionOutcome& o) { cells += o.cells; });
  EXPECT_GT(cells, 0);
}

TEST(EngineFuzzReplayTest, SerialLink) {
  int opened = 0, received = 0;
  Replay("serial_fuzzer", fuzzing::ExerciseSerial, [&](const fuzzing::SerialOutcome& o) {
    opened += o.opened;
    received += o.received;
  });
  EXPECT_GT(opened, 0);
  EXPECT_GT(received, 0);
}

TEST(EngineFuzzReplayTest, CommandLine) {
  int parsed = 0, ran = 0;
  Replay("cli_fuzzer", fuzzing::ExerciseCli, [&](const fuzzing::CliOutcome& o) {
    parsed += o.parsed;
    ran += o.ran;
  });
  EXPECT_GT(parsed, 0);
  EXPECT_GT(ran, 0);
}

}  // namespace
}  // namespace veltan
