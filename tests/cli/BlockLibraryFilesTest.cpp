// The second block library through veltan-cli: a scheme of every such block read and written
// back unchanged, and the bundled test schemes, each simulated with the run dialog's defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/LogicElements.h"
#include "blocks/SignalGenerators.h"
#include "blocks/BlockFactory.h"
#include "scheme/SchemeFile.h"
#include "shell/Configuration.h"
#include "support/CliRunner.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;

using testing::CliFolderTest;
using testing::ReadBytes;
using testing::SplitLines;

// The block codes of this library.
std::vector<int> LibraryCodes() {
  std::vector<int> codes{50, 51, 52, 53, 54, 55, 78, 102, 145, 146, 147};
  for (int code = 91; code <= 96; ++code) codes.push_back(code);
  for (int code = 103; code <= 143; ++code) codes.push_back(code);
  std::sort(codes.begin(), codes.end());
  return codes;
}

class BlockLibraryFilesTest : public CliFolderTest {};

TEST_F(BlockLibraryFilesTest, EveryBlockIsWrittenBackByteForByte) {
  Scheme scheme{BlockFamilies()};
  int column = 1, row = 1;
  double value = 0.25;
  for (int code : LibraryCodes()) {
    ASSERT_TRUE(IsBlockModelBuilt(code)) << code;
    BlockObject* block = PlaceBlock(scheme, column, row, static_cast<std::uint8_t>(code));
    ASSERT_NE(block, nullptr);
    if (code == 118) static_cast<PolynomialGenerator&>(*block).SetDegree(3);
    if (code == 50) static_cast<ControlledIntegrator&>(*block).Memory = 1;
    for (size_t i = 0; i < block->Parameters().size(); ++i)
      if (code != 118 || i > 0) block->Parameters()[i].value = value += 0.375;
    row += 4;
    if (row > 80) row = 1, column += 4;
  }
  scheme.Text = "Библиотека блоков";
  const std::string in = Path("library.shm").string(), out = Path("again.shm").string();
  WriteSchemeFile(scheme, in);
  const auto result = Cli({"resave", in, out});
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(ReadBytes(out), ReadBytes(in));

  // What was written is what the blocks hold: every parameter row comes back.
  const auto info = Cli({"info", in});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("  n = 3\n"), std::string::npos) << "the polynomial generator's degree";
  EXPECT_NE(info.out.find("  a3 = "), std::string::npos) << "and its last coefficient";
  EXPECT_NE(info.out.find("  Memory = 0\n"), std::string::npos) << "Memory is not kept in files";
}

// The test schemes of the bank's help menu, by the codes they show.
const std::map<std::string, std::vector<int>> kTestSchemes = {
    {"1.sht", {45}},        {"3.sht", {71}},     {"4.sht", {72}},     {"5.sht", {38, 65, 68, 69}},
    {"6.sht", {85, 86}},    {"7.sht", {87, 88}}, {"8.sht", {89, 90}}, {"9.sht", {84, 106, 111}},
    {"10.sht", {91}},       {"11.sht", {92}},    {"12.sht", {93}},    {"13.sht", {94}},
    {"14.sht", {95, 96}},   {"15.sht", {133}},   {"17.sht", {129}},   {"18.sht", {132}},
    {"20.sht", {100, 101}},
};

const fs::path kTests = fs::path(VELTAN_DATA_DIR) / "tests";

TEST_F(BlockLibraryFilesTest, EveryTestSchemeWhoseBlocksExistIsBundled) {
  for (const auto& [file, codes] : kTestSchemes) {
    const bool built = std::all_of(codes.begin(), codes.end(), IsBlockModelBuilt);
    if (!built) continue;
    ASSERT_TRUE(fs::exists(kTests / file)) << file;
    // It shows the blocks it is offered for.
    const auto info = Cli({"info", (kTests / file).string()});
    ASSERT_EQ(info.status, 0) << file << info.err;
    std::set<int> present;
    for (const std::string& line : SplitLines(info.out)) {
      std::istringstream in(line);
      int number, code;
      if (line.empty() || line[0] == ' ' || !(in >> number >> code)) continue;
      present.insert(code);
    }
    for (int code : codes) EXPECT_TRUE(present.count(code)) << file << " lacks code " << code;
  }
}

TEST_F(BlockLibraryFilesTest, EveryBundledTestSchemeRunsAndItsRecorderShowsACurve) {
  int schemes = 0;
  for (const auto& entry : fs::directory_iterator(kTests)) {
    if (entry.path().extension() != ".sht") continue;
    ++schemes;
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(kTestSchemes.count(name)) << name << " is offered for no block";
    const std::string csv = Path(name + ".csv").string();
    const auto result = Cli({"simulate", entry.path().string(), "--csv", csv});
    EXPECT_EQ(result.status, 0) << name << "\n" << result.out << result.err;
    EXPECT_EQ(result.out.find("error:"), std::string::npos) << name << "\n" << result.out;
    // Some recorded curve changes in time.
    std::map<std::string, std::set<std::string>> values;  // "block,curve" -> y values
    const auto lines = SplitLines(testing::ReadText(csv));
    ASSERT_GT(lines.size(), 1u) << name;
    for (size_t i = 1; i < lines.size(); ++i) {
      std::istringstream in(lines[i]);
      std::string block, curve, point, x, y;
      std::getline(in, block, ',');
      std::getline(in, curve, ',');
      std::getline(in, point, ',');
      std::getline(in, x, ',');
      std::getline(in, y, ',');
      values[block + "," + curve].insert(y);
    }
    const bool varies = std::any_of(values.begin(), values.end(),
                                    [](const auto& curve) { return curve.second.size() > 1; });
    EXPECT_TRUE(varies) << name << " records only constant curves";
  }
  EXPECT_GT(schemes, 0);
}

// Every test scheme has a heading and a text in both description files; the Romanian one for the
// Romanian interface, the other, Russian with English, for the other two.
TEST_F(BlockLibraryFilesTest, EveryTestSchemeHasItsDescriptions) {
  for (const char* file : {"Descript.dts", "Descriere.dts"}) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::exists(kTests / file));
    const IniFile descriptions = IniFile::Load((kTests / file).string());
    for (const auto& [scheme, codes] : kTestSchemes) {
      EXPECT_FALSE(descriptions.Get(scheme, "TF1", "").empty()) << scheme;
      EXPECT_FALSE(descriptions.Get(scheme, "TF", "").empty()) << scheme;
      const std::string height = descriptions.Get(scheme, "Prm", "");
      EXPECT_GT(std::atoi(height.c_str()), 0) << scheme;
    }
  }
  // Written in the Windows-1251 code page of the block files, not in UTF-8.
  const auto bytes = ReadBytes(kTests / "Descript.dts");
  const std::string cp1251Heading = "\xCB\xFE\xF4\xF2";  // "Люфт"
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(cp1251Heading), std::string::npos);
}

// The desktop's default tests folder is "Tests" beside the program: the build puts copies of the
// bundled test schemes there.
TEST_F(BlockLibraryFilesTest, TheDefaultTestsFolderOfTheBuildHoldsTheTestSchemes) {
  const fs::path programFolder = fs::path(VELTAN_CLI).parent_path();
  const fs::path tests = Configuration::Load(Path("program").string()).TestsFolder;
  EXPECT_EQ(tests.filename(), "Tests");
  for (const auto& entry : fs::directory_iterator(kTests)) {
    const fs::path copy = programFolder / "Tests" / entry.path().filename();
    ASSERT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(ReadBytes(copy), ReadBytes(entry.path())) << copy;
  }
}

}  // namespace
}  // namespace veltan
