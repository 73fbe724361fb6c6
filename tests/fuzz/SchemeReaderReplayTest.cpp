// Replays the scheme-reader fuzz corpus and a fixed batch of mutated valid files through what the
// fuzz target does (ReaderExercise.h): a damaged file may only be refused with SchemeFileError,
// and whatever is accepted saves, reopens and saves again to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fuzz/ReaderExercise.h"
#include "blocks/BlockFactory.h"
#include "scheme/Catalogue.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;

// Runs one input; returns "" or what went wrong (a failure text or an escaped exception).
std::string Exercise(const Bytes& bytes, fuzzing::ExerciseOutcome* outcome = nullptr) {
  try {
    fuzzing::ExerciseOutcome result = fuzzing::ExerciseSchemeBytes(bytes);
    if (outcome) *outcome = result;
    return result.failure;
  } catch (const std::exception& error) {
    return std::string("exception escaped: ") + error.what();
  } catch (...) {
    return "a non-standard exception escaped";
  }
}

// Step source -> subtracting junction -> integrator -> recorder, with unity negative feedback
// from the integrator to the junction's minus input, and a Cyrillic scheme text.
Bytes ClosedLoopBuiltHere() {
  Scheme scheme{BlockFamilies()};
  scheme.PlaceElement(1, 1, 33);
  scheme.PlaceElement(4, 2, 1);
  scheme.PlaceElement(5, 2, 18);
  scheme.PlaceElement(6, 2, 1);
  scheme.PlaceElement(7, 1, 27);
  scheme.PlaceElement(10, 2, 13);
  scheme.PlaceElement(11, 2, 1);
  scheme.PlaceElement(12, 1, 62);
  scheme.PlaceElement(10, 3, 6);
  scheme.PlaceElement(10, 4, 7);
  for (int c = 6; c <= 9; ++c) scheme.PlaceElement(c, 4, 5);
  scheme.PlaceElement(5, 4, 8);
  scheme.PlaceElement(5, 3, 3);
  scheme.BlockAt(1, 1)->Parameters()[0].value = 2.5;
  scheme.BlockAt(7, 1)->Parameters()[0].value = 0.75;
  scheme.Text = "Контур с интегратором";
  return SchemeBytes(scheme);
}

// One block of every built model, each parameter set to a value of its own, and a text of 255
// characters.
Bytes EveryBuiltBlock() {
  Scheme scheme{BlockFamilies()};
  int column = 1, row = 0;
  double value = 0.125;
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code) {
    if (!IsBlockModelBuilt(code)) continue;
    scheme.PlaceElement(column, row, static_cast<std::uint8_t>(code));
    if (BlockObject* block = scheme.BlockAt(column, row))
      for (auto& record : block->Parameters()) record.value = value += 0.375;
    row += 4;
    if (row > GridRows - 2) row = 0, column += 4;
  }
  scheme.Text = std::string(255, 'x');
  return SchemeBytes(scheme);
}

struct Base {
  std::string name;
  Bytes bytes;
};

std::vector<Base> ValidFiles() {
  return {{"closed-loop.shm",
           ReadBytes(std::filesystem::path(VELTAN_DATA_DIR) / "examples" / "closed-loop.shm")},
          {"closed loop built here", ClosedLoopBuiltHere()},
          {"every built block", EveryBuiltBlock()}};
}

TEST(SchemeReaderReplayTest, ValidFilesOpenCompileAndSaveUnchanged) {
  for (const Base& base : ValidFiles()) {
    SCOPED_TRACE(base.name);
    ASSERT_GT(base.bytes.size(), 3u);
    fuzzing::ExerciseOutcome outcome;
    EXPECT_EQ(Exercise(base.bytes, &outcome), "");
    EXPECT_TRUE(outcome.parsed);
    Scheme scheme{BlockFamilies()};
    ParseSchemeBytes(base.bytes, scheme);
    EXPECT_EQ(SchemeBytes(scheme), base.bytes);
  }
  fuzzing::ExerciseOutcome outcome;
  Exercise(ValidFiles()[1].bytes, &outcome);
  EXPECT_TRUE(outcome.compiled);
}

TEST(SchemeReaderReplayTest, EveryCorpusFile) {
  const std::filesystem::path corpus =
      std::filesystem::path(VELTAN_CORPUS_DIR) / "scheme_reader_fuzzer";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  int parsed = 0, compiled = 0, runs = 0, compositions = 0;
  for (const auto& file : files) {
    fuzzing::ExerciseOutcome outcome;
    const std::string failure = Exercise(ReadBytes(file), &outcome);
    EXPECT_EQ(failure, "") << file.filename();
    parsed += outcome.parsed;
    compiled += outcome.compiled;
    runs += outcome.runs.runs;
    compositions += outcome.runs.compositions;
  }
  // The corpus reaches past the reader's refusals into the round trip, the compiler, the runs
  // and the compositions.
  EXPECT_GT(parsed, 0);
  EXPECT_GT(compiled, 0);
  EXPECT_GT(runs, 0);
  EXPECT_GT(compositions, 0);
}

// Every truncation of the valid files, then bit flips, byte changes, insertions and deletions
// at reproducible random positions.
TEST(SchemeReaderReplayTest, MutatedValidFiles) {
  std::mt19937 random(20240611);
  auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  const std::uint8_t interesting[] = {0,  1,  2,  5,  16,  17,  21,  22,  33,  42,  60, 62,
                                      87, 88, 90, 91, 127, 128, 129, 147, 148, 254, 255};
  int cases = 0;
  for (const Base& base : ValidFiles()) {
    const Bytes& valid = base.bytes;
    auto check = [&](const Bytes& mutated, const std::string& what) {
      ++cases;
      const std::string failure = Exercise(mutated);
      EXPECT_EQ(failure, "") << base.name << ", " << what;
    };
    for (size_t length = 0; length < valid.size(); ++length)
      check(Bytes(valid.begin(), valid.begin() + length), "truncated to " + std::to_string(length));
    for (int i = 0; i < 700; ++i) {
      Bytes mutated = valid;
      const size_t at = below(mutated.size());
      std::string what;
      switch (i % 4) {
        case 0: {
          const int bit = static_cast<int>(below(8));
          mutated[at] ^= static_cast<std::uint8_t>(1 << bit);
          what = "bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped";
          break;
        }
        case 1: {
          const std::uint8_t value = i % 8 == 1 ? interesting[below(std::size(interesting))]
                                                : static_cast<std::uint8_t>(below(256));
          mutated[at] = value;
          what = "byte " + std::to_string(at) + " set to " + std::to_string(value);
          break;
        }
        case 2: {
          const std::uint8_t value = interesting[below(std::size(interesting))];
          mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), value);
          what = "byte " + std::to_string(value) + " inserted at " + std::to_string(at);
          break;
        }
        default: {
          const size_t count = 1 + below(std::min<size_t>(6, mutated.size() - at));
          mutated.erase(mutated.begin() + static_cast<std::ptrdiff_t>(at),
                        mutated.begin() + static_cast<std::ptrdiff_t>(at + count));
          what = std::to_string(count) + " bytes deleted at " + std::to_string(at);
          break;
        }
      }
      check(mutated, what);
    }
  }
  EXPECT_GT(cases, 2000);
}

}  // namespace
}  // namespace veltan
