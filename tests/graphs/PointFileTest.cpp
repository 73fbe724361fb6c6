/*
 * Checks the point-file writer and reader against each other and against fixed text. PointFileText
 * builds the exact CRLF text, WritePointFile stores it in code page 1251, and ReadPointFile or
 * ParsePointFileText turns the text and a path back into a status and a curve. The curve's caption
 * comes from the file name. Each test works in a temporary folder from TempFolderTest, through
 * Path and Put. Damaged or cut input must map to one specific status with an empty curve, and
 * PointFileMessage gives no text for Read, NotOurs and NotPntName.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "graphs/PointFile.h"
#include "scheme/Cp1251.h"
#include "support/Curves.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;

using testing::MakeCurve;
using testing::ReadText;

// Wraps the base fixture's path helper so tests deal in plain string paths inside their temporary
// folder.
class PointFileTest : public testing::TempFolderTest {
 protected:
  std::string Path(const std::string& name) const { return TempFolderTest::Path(name).string(); }
  // Writes the bytes unchanged in binary mode, so CRLF stays CRLF. The temporary ofstream closes
  // at the end of the statement, before the returned path reaches a reader.
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
};

using namespace std::string_literals;

// Expected text for three points: a header with the count and the step kind, a line holding one
// NUL byte, column heads, then numbered rows with X and Y as 14-digit mantissas and four-digit
// exponents, and a closing empty line. The s suffix keeps the embedded NUL, which a plain
// char-pointer literal would cut off.
const std::string kSmallFile =
    "Points of  Transient process \r\n"
    "Created by programm VELTAN\r\n"
    "\r\n"
    "Number of points = 3\r\n"
    "Step is constant\r\n"
    "\0\r\n"
    "             X                   Y\r\n"
    "1.    0.00000000000000E+0000    1.25000000000000E+0001\r\n"
    "2.   -1.25000000000000E-0001    3.33333333333485E-0001\r\n"
    "3.    1.70141183460314E+0038   -2.93873587705572E-0039\r\n"
    "\r\n"s;

TEST_F(PointFileTest, WritesTheExactLinesOfASmallFile) {
  // The largest and the smallest magnitudes of the 6-byte format keep their four-digit exponents.
  const Curve curve = MakeCurve({0, -0.125, Real48::kMax}, {12.5, 1.0 / 3, -0x1p-128});
  // The title is appended after "Points of " exactly as given, blanks included, which is why the
  // first line has two blanks after "of". Passing false selects "Step is constant".
  EXPECT_EQ(kSmallFile, PointFileText(curve, " Transient process ", false));

  // The empty curve and the variable step.
  EXPECT_EQ(
      "Points of  Graphics\r\nCreated by programm VELTAN\r\n\r\nNumber of points = 0\r\n"
      "Step is variable\r\n" +
          "\0\r\n             X                   Y\r\n\r\n"s,
      PointFileText(Curve{}, " Graphics", true));
}

TEST_F(PointFileTest, TheFileIsInCodePage1251AndReadsBack) {
  // A Cyrillic file name checks that the path reaches the filesystem intact and that the caption,
  // which is the name without its extension, is upper-cased.
  const std::string path = Path("отклик.pnt");
  const Curve curve = MakeCurve({0, 1}, {2, 3});
  WritePointFile(path, curve, " Переходный процесс", false);
  const std::string bytes = ReadText(path);
  // The stored bytes equal the whole UTF-8 text converted to code page 1251, title included.
  EXPECT_EQ(Utf8ToCp1251(PointFileText(curve, " Переходный процесс", false)), bytes);
  // Fourteen bytes are the 11 of "Points of  " plus three title characters of one byte each; UTF-8
  // would need two bytes per character.
  EXPECT_EQ("Points of  \xCF\xE5\xF0", bytes.substr(0, 14));

  const PointFileResult read = ReadPointFile(path);
  ASSERT_EQ(PointFileStatus::Read, read.status);
  EXPECT_EQ("ОТКЛИК", read.curve.caption);
  // Real48 values compare exactly, so the text form must carry every bit of each 6-byte value
  // back.
  EXPECT_EQ(curve.x, read.curve.x);
  EXPECT_EQ(curve.y, read.curve.y);
}

TEST_F(PointFileTest, TenThousandPointsWithNegativeValuesComeBackExactly) {
  // The fixed seed gives the same values on every run.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  // A mantissa below 10 times at most 1e37 stays under the largest 6-byte value,
  // 1.70141183460314E+38.
  std::uniform_int_distribution<int> exponent(-37, 37);
  Curve curve;
  for (int i = 0; i < 10000; ++i) {
    // Negative X in the first rows, where the index field is shortest.
    curve.x.push_back(Real48(i < 9 ? -(i + 1) * 0.1L : (i - 5000) * 0.37L));
    curve.y.push_back(Real48(mantissa(random) * std::pow(10.0L, exponent(random))));
  }
  const std::string path = Path("long.pnt");
  // Passing true writes "Step is variable". The title does not affect the caption read back, which
  // comes from the file name.
  WritePointFile(path, curve, " Phase  plane ", true);
  const PointFileResult read = ReadPointFile(path);
  ASSERT_EQ(PointFileStatus::Read, read.status);
  EXPECT_EQ("LONG", read.curve.caption);
  // With 10000 rows, the index field runs from one digit ("1.") to five ("10000.").
  ASSERT_EQ(10000, read.curve.Count());
  EXPECT_EQ(curve.x, read.curve.x);
  EXPECT_EQ(curve.y, read.curve.y);
  EXPECT_LT(read.curve.x[0].ToDouble(), 0);
}

TEST_F(PointFileTest, OnlyNamesEndingInPntAreRead) {
  const struct {
    std::string name;
    PointFileStatus status;
    std::string caption;
  } cases[] = {
      {"curve.pnt", PointFileStatus::Read, "CURVE"},
      {"Curve.PNT", PointFileStatus::Read, "CURVE"},
      {"my.step.PnT", PointFileStatus::Read, "MY.STEP"},
      {"curve.txt", PointFileStatus::NotPntName, ""},
      {"curve.pnt.txt", PointFileStatus::NotPntName, ""},
      {"curve", PointFileStatus::NotPntName, ""},
      {"curve.pn", PointFileStatus::NotPntName, ""},
      {"curve.pntx", PointFileStatus::NotPntName, ""},
  };
  for (const auto& c : cases) {
    const PointFileResult read = ReadPointFile(Put(c.name, kSmallFile));
    EXPECT_EQ(c.status, read.status) << c.name;
    EXPECT_EQ(c.caption, read.curve.caption) << c.name;
    EXPECT_EQ(c.status == PointFileStatus::Read ? 3 : 0, read.curve.Count()) << c.name;
    // A name with the wrong extension is not worth a message: the text stays empty for NotPntName,
    // as it does for Read.
    EXPECT_EQ("", PointFileMessage(read.status)) << c.name;
  }
  // Only the last path component counts, so a dot in a folder name neither supplies nor hides the
  // extension.
  EXPECT_EQ(PointFileStatus::Read, ParsePointFileText(kSmallFile, "/some/dir.d/x.pnt").status);
  EXPECT_EQ(PointFileStatus::NotPntName, ParsePointFileText(kSmallFile, "/dir.pnt/x").status);
}

TEST_F(PointFileTest, AMissingFileOrAFolderIsAReadError) {
  // Both paths pass the name check but cannot be read as a file, so both give Unreadable.
  fs::create_directory(Path("folder.pnt"));
  for (const std::string& path : {Path("missing.pnt"), Path("folder.pnt")}) {
    const PointFileResult read = ReadPointFile(path);
    EXPECT_EQ(PointFileStatus::Unreadable, read.status) << path;
    EXPECT_EQ("File read error", PointFileMessage(read.status));
  }
}

// The small file with its line `number` (1-based) replaced.
std::string WithLine(int number, const std::string& replacement) {
  std::string text;
  size_t start = 0;
  for (int line = 1; start < kSmallFile.size(); ++line) {
    const size_t end = kSmallFile.find("\r\n", start);
    text += line == number ? replacement : kSmallFile.substr(start, end - start);
    text += "\r\n";
    // Skips the CRLF. Because kSmallFile ends in CRLF, find never returns npos here, and start
    // lands exactly on size() after the last line.
    start = end + 2;
  }
  return text;
}

TEST_F(PointFileTest, DamagedFilesAreReportedNeverMisread) {
  const struct {
    std::string what;
    std::string text;
    PointFileStatus status;
  } cases[] = {
      {"foreign second line", WithLine(2, "Created by another program"), PointFileStatus::NotOurs},
      {"second line with a blank", WithLine(2, "Created by programm VELTAN "),
       PointFileStatus::NotOurs},
      {"empty file", "", PointFileStatus::NotOurs},
      {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), PointFileStatus::NotOurs},
      {"count not a number", WithLine(4, "Number of points = abc"), PointFileStatus::CountInvalid},
      {"count missing", WithLine(4, "Number of points = "), PointFileStatus::CountInvalid},
      {"count negative", WithLine(4, "Number of points = -3"), PointFileStatus::CountInvalid},
      {"count too wide", WithLine(4, "Number of points = 100003"), PointFileStatus::CountInvalid},
      {"count with junk", WithLine(4, "Number of points = 3x"), PointFileStatus::CountInvalid},
      {"line 4 missing", kSmallFile.substr(0, kSmallFile.find("Number")),
       PointFileStatus::CountInvalid},
      {"more points than lines", WithLine(4, "Number of points = 99999"), PointFileStatus::Damaged},
      {"X not a number", WithLine(9, "2.   abc    3.3E-0001"), PointFileStatus::Damaged},
      {"Y missing", WithLine(9, "2.   -1.0E-0003"), PointFileStatus::Damaged},
      {"junk after Y", WithLine(9, "2.   -1.0E-0003   2.5 7"), PointFileStatus::Damaged},
      {"glued numbers", WithLine(9, "2.   -1.0E-0003-2.5"), PointFileStatus::Damaged},
      {"no index field", WithLine(9, "   -1.0E-0003   2.5"), PointFileStatus::Damaged},
      {"infinity", WithLine(9, "2.   inf   2.5"), PointFileStatus::Damaged},
      {"not a number", WithLine(9, "2.   1   nan"), PointFileStatus::Damaged},
      {"beyond the 6-byte range", WithLine(9, "2.   1.0E+0039   2.5"), PointFileStatus::Damaged},
      {"beyond double", WithLine(9, "2.   1.0E+9999   2.5"), PointFileStatus::Damaged},
      {"cut inside the last point", kSmallFile.substr(0, kSmallFile.rfind("E-0039")),
       PointFileStatus::Damaged},
      {"cut before the column heads", kSmallFile.substr(0, kSmallFile.find("      ")),
       PointFileStatus::Damaged},
      // Leniency that costs nothing: blanks around the count, bare LF, plain number forms.
      {"count in blanks", WithLine(4, "Number of points =  3  "), PointFileStatus::Read},
      {"plain numbers", WithLine(9, "2. -0.001 +0.25"), PointFileStatus::Read},
  };
  for (const auto& c : cases) {
    const PointFileResult read = ParsePointFileText(c.text, "case.pnt");
    EXPECT_EQ(c.status, read.status) << c.what;
    if (c.status == PointFileStatus::Read) {
      EXPECT_EQ(3, read.curve.Count()) << c.what;
    } else {
      // A failed parse never hands back some of the points or a caption.
      EXPECT_TRUE(read.curve.Empty()) << c.what;
      EXPECT_EQ("", read.curve.caption) << c.what;
    }
    const bool silent = c.status == PointFileStatus::Read || c.status == PointFileStatus::NotOurs;
    // NotOurs is silent like Read, so a file from another program gets no message, while
    // CountInvalid and Damaged both show "File read error".
    EXPECT_EQ(silent ? "" : "File read error", PointFileMessage(read.status)) << c.what;
  }
}

TEST_F(PointFileTest, LineFeedsWithoutCarriageReturnsRead) {
  std::string text = kSmallFile;
  // Erases each CR in turn, leaving bare LF line ends; each search starts again from the
  // beginning.
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  const PointFileResult read = ParsePointFileText(text, "lf.pnt");
  ASSERT_EQ(PointFileStatus::Read, read.status);
  EXPECT_EQ(Real48(-0.125), read.curve.x[1]);
  EXPECT_EQ(Real48(12.5), read.curve.y[0]);
}

// Every cut of the file and every byte replaced by junk: nothing crashes, and a file read as
// whole holds all the points its count promises.
TEST_F(PointFileTest, CutAndGarbledFilesNeverPassForWhole) {
  // Offset just past the third row's CRLF. The final empty line is optional, so every prefix at
  // least this long must read and every shorter one must not.
  const size_t lastPointEnd = kSmallFile.rfind("\r\n\r\n") + 2;
  for (size_t length = 0; length < kSmallFile.size(); ++length) {
    const PointFileResult read = ParsePointFileText(kSmallFile.substr(0, length), "cut.pnt");
    EXPECT_EQ(length >= lastPointEnd, read.status == PointFileStatus::Read) << length;
  }
  for (size_t at = 0; at < kSmallFile.size(); ++at) {
    // Each junk byte breaks the file differently: NUL and 0xFF as binary bytes, LF as an extra
    // line end, and '9', 'E' and '-' as characters that can still look numeric.
    for (char junk : {'\0', '\xff', '\n', '9', 'E', '-'}) {
      std::string text = kSmallFile;
      text[at] = junk;
      const PointFileResult read = ParsePointFileText(text, "junk.pnt");
      // A garbled file may still read, for example when one digit changes, but it must then hold
      // all three points.
      if (read.status == PointFileStatus::Read) {
        EXPECT_EQ(3, read.curve.Count()) << at;
      }
    }
  }
}

TEST_F(PointFileTest, WritingRefusesWhatCouldNotBeReadBack) {
  Curve huge;
  // One point past kMaxPointFileCount would give a count the reader refuses, so the write must
  // throw.
  huge.x.assign(kMaxPointFileCount + 1, Real48(1));
  huge.y = huge.x;
  const std::string path = Put("kept.pnt", kSmallFile);
  EXPECT_THROW(WritePointFile(path, huge, " Graphics", false), std::runtime_error);
  EXPECT_EQ(kSmallFile, ReadText(path));  // the previous file survives
  // A write into a folder that does not exist must also throw std::runtime_error.
  EXPECT_THROW(WritePointFile(Path("missing/x.pnt"), MakeCurve({1}, {1}), " Graphics", false),
               std::runtime_error);
}

}  // namespace
}  // namespace veltan
