/*
 * Tests the scheme file format and its handling on disk. SchemeBytes and ParseSchemeBytes turn a
 * Scheme into bytes and back, and ReadSchemeFile and WriteSchemeFile also handle the .sdf
 * description file beside the scheme. Workbench's OpenScheme and SaveScheme report their results
 * through a ScriptedHost transcript. The cases fix this byte layout: cell records of column, row
 * and code, ended by a zero byte, then six bytes per block parameter, then the text, its length
 * byte and the mark 0x2A. BlockFileBytes and PasteBlockBytes use the same records for copy and
 * paste, relative to a marked rectangle, and a last case drives the command-line resave.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Catalogue.h"
#include "scheme/Cp1251.h"
#include "scheme/SchemeFile.h"
#include "shell/Workbench.h"
#include "support/CliRunner.h"
#include "support/HostileFiles.h"
#include "support/PendingCode.h"
#include "support/SchemeDrawing.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;

// A parameter takes six bytes. These tests write 1 as 0x81 followed by five zeros, 0.5 and 2 as
// 0x80 and 0x82 where they set those values, and 0 as all zeros.
const Bytes kOne{0x81, 0, 0, 0, 0, 0};
const Bytes kZero{0, 0, 0, 0, 0, 0};

// Joins the parts in the order given, so an expected file reads as its sections: records,
// parameters, text.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Binary mode keeps bytes such as 13 and 10 untranslated. The stream closes when out leaves scope,
// so the file is complete once the call returns.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// This is the five-block example under the folder named by VELTAN_DATA_DIR; the reading and open
// tests compare against it byte for byte.
std::string ExamplePath() { return std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm"; }

// Each case works in folder_ and relies on it being empty at the start, so counting its entries
// shows what a save left behind.
class SchemeFileTest : public testing::TempFolderTest {};

// --- writing -----------------------------------------------------------------------------------

TEST(SchemeBytesTest, AnEmptySchemeIsTerminatorAndEmptyText) {
  Scheme scheme{BlockFamilies()};
  // With no cells the file is only the zero that ends the cell records, then the empty text's
  // length 0 and the mark 0x2A.
  EXPECT_EQ(SchemeBytes(scheme), (Bytes{0x00, 0x00, 0x2A}));
}

TEST(SchemeBytesTest, ABlockIsOneRecordFollowedByItsParameters) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 5, 7, 22);
  // Block 22 at column 5, row 7 is the record 5, 7, 0x16. After the terminating zero come its
  // three parameters at their defaults: 1, 1 and 0.
  EXPECT_EQ(SchemeBytes(scheme),
            Concat({{0x05, 0x07, 0x16, 0x00}, kOne, kOne, kZero, {0x00, 0x2A}}));
}

TEST(SchemeBytesTest, CellsAreWrittenColumnByColumnAndBlocksInListOrder) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 10, 1, 30)->Parameters()[0].value = 2;
  // A line is a one-cell record whose code is the line kind, here 5 for kHorizontal, and it has no
  // parameter data.
  Put(scheme, 3, 10, kHorizontal);
  PlaceBlock(scheme, 3, 2, 17);
  PlaceBlock(scheme, 3, 20, 22)->Parameters()[1].value = 0.5L;
  Put(scheme, 9, 1, kArrowRight);
  scheme.Text = "ab";
  // Records are sorted by column, then by row, not by placement: (3,2), (3,10), (3,20), (9,1),
  // (10,1). Parameters follow the same order, so block 30 was placed first but its k = 2 comes
  // after the three values of block 22 at column 3. Junction 17 writes no parameters.
  const Bytes expected = Concat({{3, 2, 17, 3, 10, 5, 3, 20, 22, 9, 1, 1, 10, 1, 30, 0},
                                 kOne,
                                 {0x80, 0, 0, 0, 0, 0},
                                 kZero,                  // 22: K, T, Nu
                                 {0x82, 0, 0, 0, 0, 0},  // 30: k
                                 {'a', 'b', 2, 0x2A}});
  EXPECT_EQ(SchemeBytes(scheme), expected);
}

TEST(SchemeBytesTest, TextIsStoredInTheCodePageAndCutAt255Bytes) {
  Scheme scheme{BlockFamilies()};
  // Text is stored as code-page bytes, one per letter, so the five Cyrillic letters give five
  // bytes and the length 5.
  scheme.Text = "Схема";
  EXPECT_EQ(SchemeBytes(scheme), (Bytes{0, 0xD1, 0xF5, 0xE5, 0xEC, 0xE0, 5, 0x2A}));
  // 300 characters are cut to 255, so the file is the terminator, 255 text bytes, the length byte
  // and the mark. File index 255 is the last text byte, and it is a 'y' because only the first 200
  // are 'x'.
  scheme.Text = std::string(200, 'x') + std::string(100, 'y');
  const Bytes bytes = SchemeBytes(scheme);
  ASSERT_EQ(bytes.size(), 1u + 255 + 2);
  EXPECT_EQ(bytes[bytes.size() - 2], 255);
  EXPECT_EQ(bytes[255], 'y');
}

// --- reading -----------------------------------------------------------------------------------

TEST(SchemeReadTest, TheExampleReadsAndWritesBackByteForByte) {
  const auto scheme = ReadSchemeFile(ExamplePath(), BlockFamilies());
  ASSERT_EQ(scheme->BlockCount(), 5);
  // These are the example's block codes in file order. Block 3, code 22, carries K = 2 and T =
  // 0.5, which match the link 2/(0.5p+1) named in the text.
  const int codes[] = {33, 18, 22, 60, 62};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(scheme->Block(n)->Code, codes[n - 1]);
  const BlockObject& link = *scheme->Block(3);
  EXPECT_EQ(link.Parameters()[0].value.ToDouble(), 2.0);
  EXPECT_EQ(link.Parameters()[1].value.ToDouble(), 0.5);
  EXPECT_EQ(scheme->Block(1)->Parameters()[0].value.ToDouble(), 1.0);
  EXPECT_EQ(scheme->Text, "Closed loop: step, aperiodic link 2/(0.5p+1), unity negative feedback");
  EXPECT_EQ(scheme->FileName, ExamplePath());
  // Writing the parsed scheme back must reproduce the file exactly, so the reader must keep
  // everything the writer needs.
  EXPECT_EQ(SchemeBytes(*scheme), ReadBytes(ExamplePath()));
}

TEST(SchemeReadTest, ADrawnSchemeSurvivesARoundTrip) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 2, 2, 33)->Parameters()[0].value = -0.01L;
  PlaceBlock(scheme, 8, 2, 22)->Parameters()[2].value = 3.25L;
  PlaceBlock(scheme, 8, 10, 34)->Parameters()[1].value = 6.5L;
  PlaceBlock(scheme, 15, 3, 20);
  PlaceBlock(scheme, 88, 88, 30);  // the far corner of the grid
  RunRight(scheme, 3, 5, 7);
  Put(scheme, 11, 3, kTeeLeftRightDown);
  Put(scheme, 14, 3, kArrowRight);
  // The text mixes code-page letters with digits, so the conversion is checked in both directions.
  scheme.Text = "Проверка: 255";
  const Bytes bytes = SchemeBytes(scheme);

  Scheme copy{BlockFamilies()};
  ParseSchemeBytes(bytes, copy);
  // Comparing the raw grid catches any cell the reader placed, moved or dropped.
  EXPECT_EQ(std::memcmp(copy.SchemeGrid, scheme.SchemeGrid, sizeof scheme.SchemeGrid), 0);
  ASSERT_EQ(copy.BlockCount(), scheme.BlockCount());
  for (int n = 1; n <= scheme.BlockCount(); ++n) {
    const auto& a = scheme.Block(n)->Parameters();
    const auto& b = copy.Block(n)->Parameters();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].value.ToDouble(), b[i].value.ToDouble()) << n << "/" << i;
      // Every parameter read from a file comes back with mark 0.
      EXPECT_EQ(b[i].mark, 0);
    }
  }
  EXPECT_EQ(copy.Text, scheme.Text);
  EXPECT_EQ(SchemeBytes(copy), bytes);
}

TEST(SchemeReadTest, A255CharacterTextIsRestoredWhole) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 4, 4, 30);
  std::string text;
  // The characters cycle over 90 codes from '!', which includes '*' (0x2A, the mark's value). The
  // reader must therefore find the text from the length byte, not by searching for the mark. 255
  // is also the largest value a length byte can hold.
  for (int i = 0; i < 255; ++i) text += static_cast<char>('!' + i % 90);
  scheme.Text = text;
  Scheme copy{BlockFamilies()};
  ParseSchemeBytes(SchemeBytes(scheme), copy);
  EXPECT_EQ(copy.Text, text);
  EXPECT_EQ(copy.Block(1)->Parameters()[0].value.ToDouble(), 1.0);
}

TEST(SchemeReadTest, WithoutTheTextMarkTheFileHasNoText) {
  // 30 at (4,4) with k = 2, and no text part at all.
  Scheme scheme{BlockFamilies()};
  // The last byte is not 0x2A, so the reader treats all ten bytes as cells and parameters and
  // leaves Text empty.
  ParseSchemeBytes({4, 4, 30, 0, 0x82, 0, 0, 0, 0, 0}, scheme);
  EXPECT_TRUE(scheme.Text.empty());
  EXPECT_EQ(scheme.Block(1)->Parameters()[0].value.ToDouble(), 2.0);
}

TEST(SchemeReadTest, MissingParameterDataLeavesTheRemainingBlocksAtDefaults) {
  struct Case {
    const char* what;
    Bytes bytes;
    int leftAtDefaults;  // blocks with data of their own that the file did not hold
  } cases[] = {
      {"no terminator", {4, 4, 22, 10, 4, 30}, 2},
      {"no parameters", {4, 4, 22, 10, 4, 30, 0}, 2},
      {"no parameters, text", {4, 4, 22, 10, 4, 30, 0, 'x', 1, 0x2A}, 2},
      {"first block only", Concat({{4, 4, 22, 10, 4, 30, 0}, kOne, kOne, kOne, {0, 0x2A}}), 1},
      // A junction stores nothing: a file ending before it lacks nothing.
      {"all data", Concat({{4, 4, 22, 10, 4, 30, 20, 20, 17, 0}, kOne, kOne, kOne, kOne}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scheme scheme{BlockFamilies()};
    // A file that ends on a record boundary without the zero is accepted, unlike one cut inside a
    // record; its blocks keep their defaults.
    ParseSchemeBytes(c.bytes, scheme);
    // BlocksLeftAtDefaults counts the blocks with parameters whose data the file lacks. The
    // junction at (20,20) never counts, because it has no parameters.
    EXPECT_EQ(scheme.BlocksLeftAtDefaults, c.leftAtDefaults);
    ASSERT_GE(scheme.BlockCount(), 2);
    const auto& link = scheme.Block(1)->Parameters();
    // Only the cases holding the link's three parameters are longer than 20 bytes (7 or 10 record
    // bytes plus 18). The size therefore tells whether Nu was read as 1 or left at 0.
    const bool linkRead = c.bytes.size() > 20;
    EXPECT_EQ(link[2].value.ToDouble(), linkRead ? 1.0 : 0.0);  // Nu
    // Block 30's k is 1 both by default and when read from kOne, so this check holds in every
    // case.
    EXPECT_EQ(scheme.Block(2)->Parameters()[0].value.ToDouble(), 1.0);
  }
}

TEST(SchemeReadTest, TouchingBlocksOfOneCodeSurviveASave) {
  // Diagonal neighbours fool a cell-pattern search for the top-left corner.
  const Bytes bytes = Concat(
      {{1, 1, 22, 4, 4, 22, 0}, kOne, kOne, kZero, {0x82, 0, 0, 0, 0, 0}, kOne, kZero, {0, 0x2A}});
  Scheme scheme{BlockFamilies()};
  ParseSchemeBytes(bytes, scheme);
  ASSERT_EQ(scheme.BlockCount(), 2);
  // Both blocks must come back, and the rewrite must repeat both records and the second block's K
  // = 2 in place.
  EXPECT_EQ(SchemeBytes(scheme), bytes);
}

TEST(SchemeReadTest, DamagedFilesAreRefusedAsAWhole) {
  // n one-cell elements two cells apart, no parameter data, empty text.
  auto elements = [](int n) {
    Bytes bytes;
    for (int c = 1, placed = 0; placed < n; c += 2)
      for (int r = 0; r <= 90 && placed < n; r += 2, ++placed)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r), 17});
    bytes.insert(bytes.end(), {0, 0, 0x2A});
    return bytes;
  };
  Scheme full{BlockFamilies()};
  ParseSchemeBytes(elements(255), full);
  // 255 blocks is the most a file may hold; elements(256) is among the refused cases.
  EXPECT_EQ(full.BlockCount(), 255);
  const Bytes tooMany = elements(256);
  // The two text-length cases show that the length byte counts back from the mark. Nine text bytes
  // would reach into the parameter data, and 200 would reach before the file's first byte.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"code above 147", {4, 4, 148, 0, 0, 0x2A}},
      {"code 255", {4, 4, 255, 0, 0, 0x2A}},
      {"row outside the grid", {4, 91, 5, 0, 0, 0x2A}},
      {"column outside the grid", {200, 4, 5, 0, 0, 0x2A}},
      {"block leaving the grid", Concat({{89, 4, 22, 0}, kOne, kOne, kZero, {0, 0x2A}})},
      {"block leaving the grid downwards", Concat({{4, 89, 30, 0}, kOne, {0, 0x2A}})},
      {"overlapping blocks", Concat({{4, 4, 30, 5, 5, 30, 0}, kOne, kOne, {0, 0x2A}})},
      {"line on a block", Concat({{4, 4, 30, 5, 5, 5, 0}, kOne, {0, 0x2A}})},
      {"one cell twice", {4, 4, 5, 4, 4, 6, 0, 0, 0x2A}},
      {"256 blocks", tooMany},
      {"text length before the parameters", Concat({{4, 4, 30, 0}, kOne, {9, 0x2A}})},
      {"text length before the file", {0, 200, 0x2A}},
      {"ends after a column byte", {4}},
      {"ends inside a cell record", {4, 4, 30, 5}},
      {"ends inside a parameter", {4, 4, 30, 0, 0x81, 0, 0}},
      {"ends inside the second parameter", Concat({{4, 4, 22, 0}, kOne, {0x81, 0}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scheme scheme{BlockFamilies()};
    EXPECT_THROW(ParseSchemeBytes(c.bytes, scheme), SchemeFileError);
  }
  // FirstPendingCode gives a code that has no model yet, or 0 when there is none, in which case
  // this part is skipped. Reading such a block must raise UnsupportedBlockError carrying that
  // code.
  if (const int pending = FirstPendingCode()) {
    Scheme scheme{BlockFamilies()};
    try {
      ParseSchemeBytes(
          Concat({{4, 4, 30, 20, 4, static_cast<std::uint8_t>(pending), 0}, kOne, {0, 0x2A}}),
          scheme);
      ADD_FAILURE() << "a block without a model was read";
    } catch (const UnsupportedBlockError& error) {
      EXPECT_EQ(error.code, pending);
    }
  }
}

// --- files on disk -----------------------------------------------------------------------------

TEST_F(SchemeFileTest, DescriptionsGoToTheSdfFileAndComeBack) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 4, 4, 30);
  PlaceBlock(scheme, 10, 4, 22);
  scheme.Descriptions[1] = "Объект";
  scheme.Descriptions[254] = "last";
  const fs::path path = folder_ / "a.shm";
  WriteSchemeFile(scheme, path.string());
  // The description path is the scheme's path with the extension changed to .sdf, in the same
  // folder.
  EXPECT_EQ(DescriptionPath(path.string()), (folder_ / "a.sdf").string());

  const Bytes sdf = ReadBytes(folder_ / "a.sdf");
  std::string expected = "\r\n";
  expected += "\xCE\xE1\xFA\xE5\xEA\xF2\r\n";
  for (int k = 3; k <= 254; ++k) expected += "\r\n";
  expected += "last\r\n";
  EXPECT_EQ(std::string(sdf.begin(), sdf.end()), expected);

  const auto copy = ReadSchemeFile(path.string(), BlockFamilies());
  EXPECT_EQ(copy->Descriptions[0], "");
  EXPECT_EQ(copy->Descriptions[1], "Объект");
  EXPECT_EQ(copy->Descriptions[254], "last");
  EXPECT_EQ(copy->BlockCount(), 2);
}

TEST_F(SchemeFileTest, AStaleSdfIsDeletedWhenNoBlockHasADescription) {
  const fs::path path = folder_ / "b.shm";
  // A leftover .sdf from an earlier save must be deleted, or its lines would be read back as this
  // scheme's descriptions.
  WriteBytes(folder_ / "b.sdf", {'o', 'l', 'd', '\r', '\n'});
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 4, 4, 30);
  WriteSchemeFile(scheme, path.string());
  EXPECT_FALSE(fs::exists(folder_ / "b.sdf"));
  EXPECT_EQ(ReadBytes(path), SchemeBytes(scheme));
  // No temporary files are left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SchemeFileTest, OpenAndSaveReportToThePerson) {
  // ScriptedHost records each message as a prefixed line, which Transcript and Lines return for
  // checking.
  ScriptedHost host;
  Workbench bench(host);
  const fs::path saved = folder_ / "mine.shm";
  PlaceBlock(bench.scheme(), 4, 4, 30);
  // A successful save writes only the status line and makes the saved path the scheme's FileName.
  ASSERT_TRUE(bench.SaveScheme(saved.string()));
  EXPECT_EQ(host.Transcript(), std::vector<std::string>{"status: Сохранен."});
  EXPECT_EQ(bench.scheme().FileName, saved.string());

  // A damaged file and a file with a block not built yet leave the open scheme as it was.
  const fs::path damaged = folder_ / "damaged.shm";
  const fs::path pending = folder_ / "pending.shm";
  // This is 0 when every code has a model, and then the pending-file case below is skipped.
  const int code = FirstPendingCode();
  // Code 200 is above 147, so this open fails as a damaged file.
  WriteBytes(damaged, {4, 4, 200, 0, 0, 0x2A});
  EXPECT_FALSE(bench.OpenScheme(damaged.string()));
  std::vector<std::string> errors{"error: Ошибка при попытке открыть файл " + damaged.string() +
                                  ". Попробуйте снова. Возможно файл поврежден."};
  if (code) {
    WriteBytes(pending, {4, 4, static_cast<std::uint8_t>(code), 0, 0, 0x2A});
    EXPECT_FALSE(bench.OpenScheme(pending.string()));
    errors.push_back("error: Файл " + pending.string() + " не открыт: блок с кодом " +
                     std::to_string(code) + " (" + BlockName(code) + ") пока не поддерживается.");
  }
  EXPECT_FALSE(bench.OpenScheme((folder_ / "missing.shm").string()));
  errors.push_back("error: Ошибка при попытке открыть файл " + (folder_ / "missing.shm").string() +
                   ". Попробуйте снова. Возможно файл поврежден.");
  // A damaged file and a missing file share one wording. An unsupported block's message names its
  // code and BlockName.
  EXPECT_EQ(host.Lines("error: "), errors);
  // None of the failed opens replaced the scheme: it still has the one block and the saved name.
  EXPECT_EQ(bench.scheme().BlockCount(), 1);
  EXPECT_EQ(bench.scheme().FileName, saved.string());

  ASSERT_TRUE(bench.OpenScheme(ExamplePath()));
  EXPECT_EQ(bench.scheme().BlockCount(), 5);
  // A successful open puts the workbench back into Regime::Edit.
  EXPECT_EQ(bench.ModeWord, Regime::Edit);
}

TEST_F(SchemeFileTest, AFailedSaveSaysSoAndKeepsThePreviousFile) {
  ScriptedHost host;
  Workbench bench(host);
  PlaceBlock(bench.scheme(), 4, 4, 30);
  // This folder does not exist, so the save fails with no status line, and the scheme keeps its
  // default name NoName.shm.
  const fs::path target = folder_ / "missing-folder_" / "x.shm";
  EXPECT_FALSE(bench.SaveScheme(target.string()));
  ASSERT_EQ(host.Lines("error: ").size(), 1u);
  const std::string message = host.Lines("error: ")[0];
  EXPECT_EQ(message.substr(message.size() - 12), ", try again.");
  EXPECT_TRUE(host.Lines("status: ").empty());
  EXPECT_EQ(bench.scheme().FileName, "NoName.shm");

  // A folder_ in place of the target: the rename fails, nothing is destroyed or left behind.
  const fs::path blocked = folder_ / "blocked.shm";
  // With a directory where the file should go, the final rename fails. The directory must survive,
  // and no temporary file may remain, so folder_ holds one entry.
  fs::create_directory(blocked);
  EXPECT_FALSE(bench.SaveScheme(blocked.string()));
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SchemeFileTest, ASaveThatFailsMidwayKeepsTheSchemeWithItsDescriptions) {
  const std::string path = (folder_ / "plant.shm").string();
  Scheme old{BlockFamilies()};
  PlaceBlock(old, 4, 4, 30);
  old.Descriptions[0] = "old";
  WriteSchemeFile(old, path);
  const Bytes oldScheme = ReadBytes(path), oldDescriptions = ReadBytes(DescriptionPath(path));

  // A scheme file far larger than its descriptions: the disk fills up between the two.
  Scheme larger{BlockFamilies()};
  // 60 blocks of code 22 need 180 record bytes, a zero, 1080 parameter bytes and 2 end bytes, 1263
  // in all. That is well above the 800-byte limit, while the old file is 12 bytes.
  for (int i = 0; i < 60; ++i) PlaceBlock(larger, 1 + 4 * (i % 20), 1 + 4 * (i / 20), 22);
  // With or without descriptions, the failed write must leave both the old scheme and its .sdf
  // unchanged, byte for byte.
  for (const bool described : {false, true}) {
    SCOPED_TRACE(described ? "with descriptions" : "without descriptions");
    larger.Descriptions[0] = described ? "new" : "";
    {
      // FileSizeLimit applies only inside this block, so the reads that follow are not limited.
      testing::FileSizeLimit full(800);
      EXPECT_THROW(WriteSchemeFile(larger, path), std::runtime_error);
    }
    EXPECT_EQ(ReadBytes(path), oldScheme);
    EXPECT_EQ(ReadBytes(DescriptionPath(path)), oldDescriptions);
  }
}

// The description file is the scheme's name with ".sdf": a scheme that would be its own
// description file would be overwritten by the descriptions or deleted as a stale one.
TEST_F(SchemeFileTest, ASchemeThatWouldBeItsOwnDescriptionFileIsRefused) {
  // kept.sdf is a real description file and linked.shm reaches it through a symlink. self.sdf
  // links back to self.shm, so saving self.shm would write its descriptions over itself.
  WriteBytes(folder_ / "kept.sdf", {'k', 'e', 'p', 't', '\r', '\n'});
  fs::create_symlink("kept.sdf", folder_ / "linked.shm");
  fs::create_symlink("self.shm", folder_ / "self.sdf");
  WriteBytes(folder_ / "self.shm", {0, 0, 0x2A});
  struct Case {
    const char* name;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"a new name ending in .sdf", (folder_ / "new.sdf").string()},
      {"an existing .sdf file", (folder_ / "kept.sdf").string()},
      {"a link leading to a .sdf file", (folder_ / "linked.shm").string()},
      {"a scheme whose .sdf is a link back to it", (folder_ / "self.shm").string()},
  };
  // Each target must be refused both with and without descriptions, because a save without them
  // would delete the .sdf as stale.
  for (const bool described : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (described ? ", with descriptions" : ""));
      ScriptedHost host;
      Workbench bench(host);
      PlaceBlock(bench.scheme(), 4, 4, 30);
      bench.scheme().Descriptions[0] = described ? "gain" : "";
      EXPECT_FALSE(bench.SaveScheme(c.target));
      ASSERT_EQ(host.Lines("error: ").size(), 1u);
      EXPECT_NE(host.Lines("error: ")[0].find("own description file"), std::string::npos)
          << host.Lines("error: ")[0];
      EXPECT_TRUE(host.Lines("status: ").empty());
      EXPECT_EQ(bench.scheme().FileName, "NoName.shm");
    }
  }
  // After all the attempts nothing was created or changed: there is no new.sdf, kept.sdf and
  // self.shm keep their bytes, and self.sdf is still a link.
  EXPECT_FALSE(fs::exists(folder_ / "new.sdf"));
  EXPECT_EQ(ReadBytes(folder_ / "kept.sdf"), (Bytes{'k', 'e', 'p', 't', '\r', '\n'}));
  EXPECT_EQ(ReadBytes(folder_ / "self.shm"), (Bytes{0, 0, 0x2A}));
  EXPECT_TRUE(fs::is_symlink(folder_ / "self.sdf"));
}

TEST_F(SchemeFileTest, ThroughALinkTheDescriptionsGoBesideTheLinkedFile) {
  fs::create_directory(folder_ / "real");
  const std::string real = (folder_ / "real" / "r.shm").string();
  const std::string link = (folder_ / "a.shm").string();
  Scheme old{BlockFamilies()};
  PlaceBlock(old, 4, 4, 30);
  old.Descriptions[0] = "old";
  WriteSchemeFile(old, real);
  // The old scheme and its .sdf live in real/, and a.shm is a symlink to r.shm there.
  fs::create_symlink(real, link);

  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 4, 4, 30);
  scheme.Descriptions[0] = "new";
  // Saving through the link writes the descriptions beside the linked file, in real/, and none
  // beside the link.
  WriteSchemeFile(scheme, link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(DescriptionPath(link)));
  EXPECT_EQ(ReadSchemeFile(real, BlockFamilies())->Descriptions[0], "new");
  EXPECT_EQ(ReadSchemeFile(link, BlockFamilies())->Descriptions[0], "new");

  // A link whose file has no descriptions yet reads those an earlier save left beside the link.
  fs::remove(DescriptionPath(real));
  // The file beside the link is used only because real/ now has no .sdf.
  WriteBytes(DescriptionPath(link), {'b', 'e', 's', 'i', 'd', 'e', '\r', '\n'});
  EXPECT_EQ(ReadSchemeFile(link, BlockFamilies())->Descriptions[0], "beside");

  // Without descriptions, the stale files go, beside the linked file and beside the link, so
  // neither comes back at the next reading.
  WriteSchemeFile(scheme, link);
  scheme.Descriptions[0] = "";
  WriteSchemeFile(scheme, link);
  EXPECT_FALSE(fs::exists(DescriptionPath(real)));
  EXPECT_FALSE(fs::exists(DescriptionPath(link)));
  EXPECT_EQ(ReadSchemeFile(link, BlockFamilies())->Descriptions[0], "");
  EXPECT_EQ(ReadBytes(real), SchemeBytes(scheme));
}

TEST_F(SchemeFileTest, EveryByteOfTextAndDescriptionsSurvivesAResave) {
  // 0x98 has no character in the code page; every other byte has one.
  std::string all;
  // These are bytes 1 to 255, so no zero. The round trip through UTF-8 must return every one of
  // them.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);

  std::string text;
  // 128 high bytes, then 0x98 again, then " end": 133 bytes, under the 255 limit, so nothing is
  // cut.
  for (int b = 0x80; b < 0x100; ++b) text += static_cast<char>(b);
  text += "\x98 end";
  Scheme block{BlockFamilies()};
  PlaceBlock(block, 4, 4, 30);
  Bytes file = SchemeBytes(block);
  file.resize(file.size() - 2);  // the empty text's length and mark make way for the text
  file.insert(file.end(), text.begin(), text.end());
  // The length 133 and the mark take the place of the removed empty-text bytes.
  file.push_back(static_cast<std::uint8_t>(text.size()));
  file.push_back(0x2A);
  const fs::path in = folder_ / "in.shm", out = folder_ / "out.shm";
  WriteBytes(in, file);
  const std::string sdf =
      "a\x98"
      "b\r\n\x98\r\n";
  // Two description lines hold 0x98. The other 253 are absent from the file and must be written
  // back as empty lines.
  WriteBytes(folder_ / "in.sdf", Bytes(sdf.begin(), sdf.end()));

  const auto scheme = ReadSchemeFile(in.string(), BlockFamilies());
  WriteSchemeFile(*scheme, out.string());
  // The resaved scheme must equal the hand-built file, so no text byte changed between reading and
  // writing.
  EXPECT_EQ(ReadBytes(out), file);
  Bytes expected(sdf.begin(), sdf.end());
  // A written .sdf always has 255 lines: the two lines read in, then 253 empty ones for indexes 2
  // to 254.
  for (int k = 2; k < 255; ++k) expected.insert(expected.end(), {'\r', '\n'});
  EXPECT_EQ(ReadBytes(folder_ / "out.sdf"), expected);
}

TEST_F(SchemeFileTest, APipeOrDeviceInPlaceOfAFileNeverBlocksTheReader) {
  const std::string pipe = (folder_ / "pipe.shm").string();
  ASSERT_TRUE(testing::MakeFifo(pipe));
  // A FIFO with no writer could hold an open or read indefinitely. The lambda must return true in
  // time, which means the reader threw SchemeFileError.
  EXPECT_TRUE(testing::FinishesInTime([&] {
    try {
      ReadSchemeFile(pipe, BlockFamilies());
      return false;
    } catch (const SchemeFileError&) {
      return true;
    }
  }));
  // A pipe named like the descriptions leaves them empty.
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 4, 4, 30);
  const std::string path = (folder_ / "described.shm").string();
  WriteSchemeFile(scheme, path);
  // The scheme file is ordinary but its .sdf path is a FIFO. Reading must still return the one
  // block, with an empty description.
  ASSERT_TRUE(testing::MakeFifo(DescriptionPath(path)));
  EXPECT_TRUE(testing::FinishesInTime([&] {
    const auto read = ReadSchemeFile(path, BlockFamilies());
    return read->BlockCount() == 1 && read->Descriptions[0].empty();
  }));
}

// --- block files -------------------------------------------------------------------------------

TEST(BlockFileTest, TheMarkedRectangleIsWrittenCellByCellThenAllParameters) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 10, 10, 30)->Parameters()[0].value = 2;
  Put(scheme, 13, 11, kArrowRight);
  PlaceBlock(scheme, 40, 40, 30);  // outside the rectangle; its data is written all the same
  // An empty MarkedRegion gives no bytes at all, not even the terminator.
  EXPECT_TRUE(BlockFileBytes(scheme, MarkedRegion{}).empty());

  // The rectangle is columns 10 to 13 and rows 10 to 11. Every cell becomes a record, column by
  // column, with coordinates counted from 1 at the top-left. Block 30 gives (1,1,30), the arrow at
  // (13,11) gives (4,2,1), and every other cell gives code 0. After the zero come the parameters
  // of every block in the scheme: k = 2, then the outside block's 1.
  const Bytes bytes = BlockFileBytes(scheme, MarkedRegion{10, 10, 13, 11});
  Bytes expected = {1, 1, 30, 1, 2, 0, 2, 1, 0, 2, 2, 0, 3, 1, 0, 3, 2, 0, 4, 1, 0, 4, 2, 1, 0};
  expected = Concat({expected, {0x82, 0, 0, 0, 0, 0}, kOne});
  EXPECT_EQ(bytes, expected);
}

TEST(BlockFileTest, PastingPlacesAtTheCursorWithDefaultsAndMarksTheArea) {
  Scheme source{BlockFamilies()};
  PlaceBlock(source, 10, 10, 30)->Parameters()[0].value = 2;
  RunRight(source, 11, 13, 14);
  PlaceBlock(source, 15, 10, 62);
  // The region 10..17 by 10..12 is 8 columns by 3 rows, and the pasted area keeps that size at the
  // cursor.
  const Bytes bytes = BlockFileBytes(source, MarkedRegion{10, 10, 17, 12});

  Scheme target{BlockFamilies()};
  PlaceBlock(target, 27, 22, 22);  // one cell inside the target area: erased whole
  Put(target, 20, 20, kVertical);  // inside too
  PlaceBlock(target, 1, 1, 30);    // elsewhere: kept
  target.Cursor = {20, 20};
  // With the cursor at (20,20), source cell (c, r) lands at (c + 10, r + 10). Anything with a cell
  // inside the area is removed. Pasted blocks take default parameters, not the k = 2 stored in the
  // bytes.
  PasteBlockBytes(bytes, target);
  // The three blocks are the kept one at (1,1) and the pasted 30 and 62.
  ASSERT_EQ(target.BlockCount(), 3);
  EXPECT_EQ(target.BlockAt(21, 21)->Code, 30);
  EXPECT_EQ(target.BlockAt(21, 21)->Parameters()[0].value.ToDouble(), 1.0) << "defaults";
  EXPECT_EQ(target.Cell(23, 21), kHorizontal);
  EXPECT_EQ(target.Cell(24, 21), kArrowRight);
  EXPECT_EQ(target.BlockAt(25, 20)->Code, 62);
  // The cursor cell now holds the pasted block's code 30 where the vertical line was.
  EXPECT_EQ(target.Cell(20, 20), 30);
  EXPECT_EQ(target.Marked.MarkLeft, 20);
  EXPECT_EQ(target.Marked.MarkTop, 20);
  EXPECT_EQ(target.Marked.MarkRight, 27);
  EXPECT_EQ(target.Marked.MarkBottom, 22);
}

TEST(BlockFileTest, PastingNearTheEdgeDropsWhatFallsBeyondTheWorkingArea) {
  Scheme source{BlockFamilies()};
  HorizontalLine(source, 5, 10, 14);
  // These are five horizontal cells, columns 10 to 14 on row 5, and the region holds just them.
  const Bytes bytes = BlockFileBytes(source, MarkedRegion{10, 5, 14, 5});
  Scheme target{BlockFamilies()};
  // From column 85 the five cells would reach 89. Cells past GridColumns are dropped, and
  // MarkRight is clipped to GridColumns as well.
  target.Cursor = {85, 87};
  PasteBlockBytes(bytes, target);
  for (int c = 85; c <= GridColumns; ++c) EXPECT_EQ(target.Cell(c, 87), kHorizontal) << c;
  // Grid columns after GridColumns, up to kGridSize, exist but must stay 0.
  for (int c = GridColumns + 1; c < kGridSize; ++c) EXPECT_EQ(target.Cell(c, 87), 0) << c;
  EXPECT_EQ(target.Marked.MarkRight, GridColumns);
  EXPECT_EQ(target.Marked.MarkBottom, 87);
}

TEST(BlockFileTest, ADamagedBlockFileTouchesNothing) {
  Scheme target{BlockFamilies()};
  PlaceBlock(target, 20, 20, 30);
  target.Cursor = {20, 20};
  // The cases are code 148, row 0, row 92, column 92, a record cut short, and {1,1,5,2}, whose
  // second record ends after its column byte. Each must throw and leave block 30 and its cell as
  // they were.
  for (const Bytes& bytes : {Bytes{1, 1, 148, 0}, Bytes{1, 0, 5, 0}, Bytes{1, 92, 5, 0},
                             Bytes{92, 1, 5, 0}, Bytes{1, 1}, Bytes{1, 1, 5, 2}}) {
    EXPECT_THROW(PasteBlockBytes(bytes, target), SchemeFileError);
    EXPECT_EQ(target.BlockCount(), 1);
    EXPECT_EQ(target.Cell(20, 20), 30);
  }
}

// --- veltan-cli -------------------------------------------------------------------------------

class SchemeSaveCliTest : public testing::CliFolderTest {};

TEST_F(SchemeSaveCliTest, ResavingUnderADescriptionFilesNameIsRefusedNotLost) {
  const std::string target = Path("keep.sdf").string();
  // resave reads the example and writes it to the target. A .sdf target must fail with a nonzero
  // status and an error naming the target, print no save status, and create neither keep.sdf nor
  // keep.shm.
  const testing::CliResult result = Cli({"resave", ExamplePath(), target});
  EXPECT_NE(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("error: cannot save " + target), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("Сохранен."), std::string::npos) << result.out;
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(Path("keep.shm")));

  const std::string good = Path("keep.shm").string();
  // The same command to a .shm name succeeds and copies the example byte for byte.
  EXPECT_EQ(Cli({"resave", ExamplePath(), good}).status, 0);
  EXPECT_EQ(ReadBytes(good), ReadBytes(ExamplePath()));
}

}  // namespace
}  // namespace veltan
