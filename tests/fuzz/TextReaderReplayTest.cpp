// Replays the point-file and settings-file fuzz corpora, and mutations of valid files, through
// what the fuzz targets do (PointFileExercise.h, IniExercise.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/Corpus.h"
#include "fuzz/IniExercise.h"
#include "fuzz/PointFileExercise.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;

// Copies each character as one byte, so escaped bytes above 127 pass through unchanged.
Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Catches what escapes, so one input cannot end the replay.
template <typename Exercise>
std::string Failure(Exercise exercise, const Bytes& bytes, bool& accepted) {
  // `accepted` only ever becomes true, once any input ends without a failure. Exceptions not
  // derived from std::exception are not caught here.
  try {
    const auto outcome = exercise(bytes.data(), bytes.size());
    accepted = accepted || outcome.failure.empty();
    return outcome.failure;
  } catch (const std::exception& error) {
    return std::string("exception escaped: ") + error.what();
  }
}

// Six points with x = 0, 0.5 … 2.5. Odd i gives -1e37, even i gives 3.25e-12 × i, so the values
// are 0, 6.5e-12 and 1.3e-11.
Bytes ValidPointFile() {
  Curve curve;
  for (int i = 0; i < 6; ++i) {
    curve.x.push_back(0.5 * i);
    curve.y.push_back(i % 2 ? -1e37 : 3.25e-12 * i);
  }
  return FromText(PointFileText(curve, "Transient", false));
}

// Each corpus file must pass and at least one must be read. The valid file must read too. Then 600
// reproducible mutations (seed 20241003) use bytes from numbers, blanks, line ends, 0 and 0xFF.
TEST(PointFileReplayTest, EveryCorpusFileAndMutationsOfAValidFile) {
  int read = 0;
  for (const auto& file : fuzzing::CorpusFiles("point_file_fuzzer")) {
    const Bytes bytes = ReadBytes(file);
    const auto outcome = fuzzing::ExercisePointFile(bytes.data(), bytes.size());
    EXPECT_EQ(outcome.failure, "") << file.filename();
    read += outcome.read;
  }
  EXPECT_GT(read, 0);
  const Bytes valid = ValidPointFile();
  ASSERT_TRUE(fuzzing::ExercisePointFile(valid.data(), valid.size()).read);
  bool accepted = false;
  for (const Bytes& mutated : fuzzing::Mutations(
           valid, {'0', '9', '.', '-', '+', 'E', ' ', '\r', '\n', 0, 0xFF}, 600, 20241003))
    EXPECT_EQ(Failure(fuzzing::ExercisePointFile, mutated, accepted), "")
        << std::string(mutated.begin(), mutated.end());
}

TEST(IniReplayTest, EveryCorpusFileAndMutationsOfAValidFile) {
  int withSections = 0;
  for (const auto& file : fuzzing::CorpusFiles("ini_fuzzer")) {
    const Bytes bytes = ReadBytes(file);
    const auto outcome = fuzzing::ExerciseIni(bytes.data(), bytes.size());
    EXPECT_EQ(outcome.failure, "") << file.filename();
    withSections += outcome.sections;
  }
  EXPECT_GT(withSections, 0);
  // Two sections plus a lower-case repeat of the first, a quoted value with blanks, a comment
  // line, and a value of bytes above 127.
  const Bytes valid = FromText(
      "[Path]\r\nSchemes=/home/user/VELTAN/Schemes/\r\nPoints=\" spaced \"\r\n; note\r\n"
      "[Language]\r\nEng=0\r\nRus=yes\r\n[path]\r\nTests=\xCF\xF0\xE8\xEC\xE5\xF0\r\n");
  bool accepted = false;
  for (const Bytes& mutated : fuzzing::Mutations(
           valid, {'[', ']', '=', '"', ';', ' ', '\r', '\n', 0, 0xD0, 0xFF}, 600, 20241004))
    EXPECT_EQ(Failure(fuzzing::ExerciseIni, mutated, accepted), "")
        << std::string(mutated.begin(), mutated.end());
}

}  // namespace
}  // namespace veltan
