/*
 * Tests WriteCfFile and ReadCfFile on a file in a temporary folder. The layout written is the
 * numerator's coefficient count, one coefficient per line in exponent form, an empty line, then
 * the denominator's count and coefficients. Writes are checked to read back bit for bit, to leave
 * no extra file, to keep the old file when they fail and to name an unwritable path once with its
 * reason. Reads must accept other line endings and number forms and give no value for damaged
 * input.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/CfFile.h"
#include "support/Polynomials.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;

class CfFileTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    path_ = Path("CfFile.txt").string();
  }

  // Binary mode writes the text byte for byte, so "\r\n" reaches the file as given.
  void WriteText(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string ReadText() const { return testing::ReadText(path_); }
  // Counts every entry in the folder; 1 means only the coefficient file itself.
  size_t FilesInDir() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  std::string path_;
};

TEST_F(CfFileTest, WritesCountsCoefficientsAndTheEmptyLine) {
  WriteCfFile(path_, P({1}), P({1, 2}));
  EXPECT_EQ(ReadText(),
            "1\n1.0000000000000000e+00\n\n2\n1.0000000000000000e+00\n2.0000000000000000e+00\n");
}

TEST_F(CfFileTest, RoundTripIsExact) {
  const Polynomial n = P({0.01L, -1.0L / 3, 1e37L, -2.5e-30L});
  std::vector<Extended> many;
  // 256 coefficients, a denominator of degree 255.
  for (int i = 0; i < 256; ++i) many.push_back(1.0L / (i + 3));
  const Polynomial d = Polynomial::FromCoefficients(many);
  WriteCfFile(path_, n, d);
  const auto read = ReadCfFile(path_);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->first.degree, n.degree);
  ASSERT_EQ(read->second.degree, d.degree);
  for (int i = 0; i <= n.degree; ++i)
    EXPECT_EQ(read->first.coef[i].ToBytes(), n.coef[i].ToBytes()) << i;
  for (int i = 0; i <= d.degree; ++i)
    EXPECT_EQ(read->second.coef[i].ToBytes(), d.coef[i].ToBytes()) << i;
  EXPECT_EQ(FilesInDir(), 1u);  // no temporary left behind
}

TEST_F(CfFileTest, FailedWriteKeepsThePreviousFile) {
  WriteCfFile(path_, P({1}), P({1, 1}));
  const std::string before = ReadText();

  std::vector<Extended> many(256, 1.0L / 3);
  const Polynomial big = Polynomial::FromCoefficients(many);
  // A file-size limit makes the write fail part way, like a full disk.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // 64 bytes is far below the text of 512 coefficients.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(WriteCfFile(path_, big, big), std::runtime_error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  // The failed write leaves the old content and no temporary beside it.
  EXPECT_EQ(ReadText(), before);
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(CfFileTest, UnwritablePlaceIsReported) {
  const std::string missing = Path("no such folder/CfFile.txt").string();
  try {
    WriteCfFile(missing, P({1}), P({1}));
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // Named once, with the reason: "Cannot write PATH: No such file or directory".
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("Cannot write " + missing + ": ", 0), 0u) << message;
    // 13 is the length of "Cannot write ", so the search starts just after the first mention of
    // the path.
    EXPECT_EQ(message.find(missing, 13 + missing.size()), std::string::npos) << message;
  }
}

TEST_F(CfFileTest, AcceptsOtherLayoutsOfTheSameNumbers) {
  // The second layout has no empty line between the two lists and bare integers as coefficients.
  for (const std::string text : {"1\r\n1.5\r\n\r\n2\r\n+1\r\n-2E+0000\r\n", "1\n1.5\n2\n1\n-2"}) {
    WriteText(text);
    const auto read = ReadCfFile(path_);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(read->first.coef[0].ToDouble(), 1.5);
    ASSERT_EQ(read->second.degree, 1);
    EXPECT_EQ(read->second.coef[1].ToDouble(), -2);
  }
}

TEST_F(CfFileTest, DamagedFilesReadAsNothing) {
  // Among others: counts of zero, below zero, fractional or not matching the lines; 1e39 while
  // 1e37 reads back; nan, inf, trailing text or lines; and 257 coefficients while 256 read back.
  const std::vector<std::string> damaged = {
      "",
      "abc",
      "0\n\n1\n1\n",
      "-1\n1\n\n1\n1\n",
      "1.5\n1\n\n1\n1\n",
      "2\n1\n\n1\n",
      "1\n1\n",
      "1\n1\n\n2\n1\n",
      "1\n1e39\n\n1\n1\n",
      "1\nnan\n\n1\n1\n",
      "1\ninf\n\n1\n1\n",
      "1\n1.0x\n\n1\n1\n",
      "1\n1\n\n1\n1\n7\n",
      "99999999999999999999\n1\n\n1\n1\n",
      "257\n" +
          [] {
            std::string ones;
            for (int i = 0; i < 257; ++i) ones += "1\n";
            return ones;
          }() +
          "\n1\n1\n",
      std::string(3 << 20, ' ') + "1\n1\n\n1\n1\n",
  };
  for (const std::string& text : damaged) {
    WriteText(text);
    EXPECT_FALSE(ReadCfFile(path_).has_value()) << text.substr(0, 40);
  }
  EXPECT_FALSE(ReadCfFile(Path("missing.txt").string()).has_value());
  // A folder in place of the file also reads as nothing.
  EXPECT_FALSE(ReadCfFile(folder_.string()).has_value());
}

}  // namespace
}  // namespace veltan
