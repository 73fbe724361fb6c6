/*
 * Checks that Configuration::Load takes the three folder paths and the interface language from
 * VELTAN.INI in the program folder, writes missing paths back, and saves the language or paths on
 * request. It also checks that IniFile reads damaged or binary input and that what it writes reads
 * back the same. Each test gets its own temporary folder, cleared before and after, so no test
 * sees another's file. WriteIni and ReadIni work on raw bytes, so a test can seed exact content
 * and check that a save left the file byte-for-byte unchanged.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/Configuration.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;

class ConfigurationTest : public ::testing::Test {
 protected:
  // The folder name joins the test name and the process id, so different tests and concurrent runs
  // never share a folder.
  ConfigurationTest()
      : folder_(fs::temp_directory_path() /
                ("veltan_config_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(::getpid()))) {
    // Clearing first removes leftovers from an earlier run that was cut short with the same
    // process id.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // program_ ends in "/", so the expected paths below are built by plain concatenation, such as
    // program_ + "Schemes/".
    program_ = folder_.string() + "/";
    ini_ = program_ + "VELTAN.INI";
  }
  ~ConfigurationTest() override { fs::remove_all(folder_); }

  // Binary mode keeps bytes such as "\r\n" and non-ASCII code-page bytes exactly as written.
  void WriteIni(const std::string& text) { std::ofstream(ini_, std::ios::binary) << text; }
  std::string ReadIni() const {
    std::ifstream in(ini_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }

  fs::path folder_;
  std::string program_, ini_;
};

TEST_F(ConfigurationTest, MissingFileGivesDefaultsAndIsCreated) {
  // Load receives the folder without a trailing slash, yet ProgramFolder is expected with one, so
  // Load adds it.
  const Configuration config = Configuration::Load(folder_.string());  // no trailing "/"
  EXPECT_FALSE(config.IniExists);
  EXPECT_EQ(config.ProgramFolder, program_);
  EXPECT_EQ(config.SchemesFolder, program_ + "Schemes/");
  EXPECT_EQ(config.PointsFolder, program_ + "Points/");
  // The default Tests path has no trailing slash, unlike Schemes and Points.
  EXPECT_EQ(config.TestsFolder, program_ + "Tests");
  EXPECT_EQ(config.Chosen, Language::English);
  EXPECT_EQ(config.WriteError, "");

  const IniFile ini = IniFile::Load(ini_);
  EXPECT_EQ(ini.Get("Path", "Schemes", ""), program_ + "Schemes/");
  EXPECT_EQ(ini.Get("Path", "Points", ""), program_ + "Points/");
  EXPECT_EQ(ini.Get("Path", "Tests", ""), program_ + "Tests");

  // No language is written on closing when the file did not exist at start.
  Configuration closing = config;
  closing.Chosen = Language::Russian;
  // The bytes are captured so the check can show that SaveLanguage left the file untouched,
  // because no file existed when Load ran.
  const std::string before = ReadIni();
  closing.SaveLanguage();
  EXPECT_EQ(ReadIni(), before);

  // The next start keeps the language the first one ran in.
  const Configuration next = Configuration::Load(program_);
  EXPECT_TRUE(next.IniExists);
  EXPECT_EQ(next.Chosen, Language::English);
}

TEST_F(ConfigurationTest, LanguageAtStartIsTheLastOneThatIsTrue) {
  struct Case {
    const char* section;
    Language want;
  };
  // The last of Eng, Rus, Rom that reads true wins, and a missing or unreadable key counts as
  // true. For example, Eng=1 Rus=1 Rom=0 gives Russian, and an empty section gives Romanian. When
  // all three are false, English is used.
  const Case cases[] = {
      {"", Language::Romanian},  // no section: all three default to true
      {"[Language]\nEng=1\nRus=0\nRom=0\n", Language::English},
      {"[Language]\nEng=1\nRus=1\nRom=0\n", Language::Russian},
      {"[Language]\nEng=0\nRus=0\n", Language::Romanian},
      {"[LANGUAGE]\neng=0\nRUS=true\nrom=False\n", Language::Russian},
      {"[Language]\nEng=0\nRus=0\nRom=0\n", Language::English},      // none chosen: the default
      {"[Language]\nEng=1\nRus=maybe\nRom=0\n", Language::Russian},  // unreadable: default true
  };
  for (const Case& c : cases) {
    // Only the language section changes between cases, and the fixed Path section comes first.
    WriteIni(std::string("[Path]\nSchemes=/s/\nPoints=/p/\nTests=/t\n") + c.section);
    const Configuration config = Configuration::Load(program_);
    EXPECT_TRUE(config.IniExists);
    EXPECT_EQ(config.Chosen, c.want) << c.section;
  }
}

TEST_F(ConfigurationTest, ClosingWritesTheChosenLanguageOnly) {
  WriteIni(
      "[PATH]\nschemes=/data/schemes/\nPOINTS=/data/points/\ntests=/data/tests\n"
      "[language]\neng=1\n[Other]\nKey=kept\n");
  Configuration config = Configuration::Load(program_);
  EXPECT_EQ(config.SchemesFolder, "/data/schemes/");
  EXPECT_EQ(config.PointsFolder, "/data/points/");
  EXPECT_EQ(config.TestsFolder, "/data/tests");
  // Rus and Rom are absent and so default to true, and Rom is the last one, giving Romanian.
  // Section and key names match regardless of case.
  EXPECT_EQ(config.Chosen, Language::Romanian);

  config.Chosen = Language::Russian;
  config.SaveLanguage();
  const IniFile ini = IniFile::Load(ini_);
  EXPECT_FALSE(ini.GetBool("Language", "Eng", true));
  EXPECT_TRUE(ini.GetBool("Language", "Rus", false));
  EXPECT_FALSE(ini.GetBool("Language", "Rom", true));
  // SaveLanguage rewrites only the Language keys, and the Other section and the paths stay as they
  // were.
  EXPECT_EQ(ini.Get("Other", "Key", ""), "kept");
  EXPECT_EQ(ini.Get("Path", "Schemes", ""), "/data/schemes/");
  EXPECT_EQ(Configuration::Load(program_).Chosen, Language::Russian);
}

TEST_F(ConfigurationTest, MissingPathsAreWrittenBackAndOthersKept) {
  // A value of "ERROR" or an empty value counts as missing and is replaced by the default, while a
  // set value is kept.
  WriteIni("[Path]\nSchemes=ERROR\nPoints=\nTests=/mine/tests\n");
  const Configuration config = Configuration::Load(program_);
  EXPECT_EQ(config.SchemesFolder, program_ + "Schemes/");
  EXPECT_EQ(config.PointsFolder, program_ + "Points/");
  EXPECT_EQ(config.TestsFolder, "/mine/tests");
  const IniFile ini = IniFile::Load(ini_);
  EXPECT_EQ(ini.Get("Path", "Schemes", ""), program_ + "Schemes/");
  EXPECT_EQ(ini.Get("Path", "Points", ""), program_ + "Points/");
  EXPECT_EQ(ini.Get("Path", "Tests", ""), "/mine/tests");
  // The two-argument Get is false when the key is absent.
  EXPECT_FALSE(ini.Get("Language", "Eng"));  // an existing file gains no language section
}

TEST_F(ConfigurationTest, PathsWindowWritesTheThreeFolders) {
  Configuration config = Configuration::Load(program_);
  // SetDefaultPaths gives folders without a trailing slash, unlike the defaults Load writes.
  config.SetDefaultPaths();
  EXPECT_EQ(config.SchemesFolder, program_ + "Schemes");
  EXPECT_EQ(config.PointsFolder, program_ + "Points");
  EXPECT_EQ(config.TestsFolder, program_ + "Tests");
  config.SchemesFolder = "/home/user/Схемы";
  config.SavePaths();
  const Configuration again = Configuration::Load(program_);
  EXPECT_EQ(again.SchemesFolder, "/home/user/Схемы");
  EXPECT_EQ(again.PointsFolder, program_ + "Points");
  // Cyrillic goes to the file in the Windows-1251 code page.
  EXPECT_NE(ReadIni().find("/home/user/\xD1\xF5\xE5\xEC\xFB"), std::string::npos);
}

TEST_F(ConfigurationTest, SavingFailsLoudly) {
  WriteIni("[Path]\nSchemes=/s/\n");
  Configuration config = Configuration::Load(program_);
  fs::remove(ini_);
  // A non-empty directory at the file's path stops any write there, so both saves must throw.
  fs::create_directory(ini_);  // a folder in the way of the file
  fs::create_directory(fs::path(ini_) / "inside");
  EXPECT_THROW(config.SaveLanguage(), std::runtime_error);
  EXPECT_THROW(config.SavePaths(), std::runtime_error);

  // Load does not throw in this case. It reports the failure through WriteError and falls back to
  // the default paths.
  const Configuration blocked = Configuration::Load(program_);
  EXPECT_NE(blocked.WriteError, "");
  EXPECT_EQ(blocked.SchemesFolder, program_ + "Schemes/");
}

// ---- The INI file itself ----

TEST_F(ConfigurationTest, IniFileSkipsDamagedLines) {
  // Lines that are skipped here are a key before any section, an unclosed heading, a line without
  // "=", an empty key and a ";" line. The first of two duplicate keys wins, and only the first "="
  // splits the key from the value. Blanks around keys and values are trimmed, but a quoted value
  // keeps its inner blanks.
  std::string text =
      "Orphan=before any section\n"
      "[Path\nLost=under a broken heading\n"
      "[ Path ]\r\n"
      "  Schemes =  /a/b=c/  \r\n"
      "no equals sign\n"
      "=no key\n"
      "; comment=1\n"
      "Schemes=/second/is/ignored/\n"
      "Quoted=\"  spaced  \"\n";
  // The length 8 includes the embedded NUL, so the value is the three bytes "x", NUL, "y".
  text += std::string("Nul=x\0y\n", 8);
  // A later [path] heading merges into the same section regardless of case, and a last line with
  // no line break is still read.
  text += "\xFF\xFE\x80garbage\n[Empty]\n[path]\nPoints=/merged/";  // no final line break
  WriteIni(text);
  const IniFile ini = IniFile::Load(ini_);
  EXPECT_EQ(ini.Get("path", "SCHEMES", ""), "/a/b=c/");
  EXPECT_EQ(ini.Get("Path", "Points", ""), "/merged/");
  EXPECT_EQ(ini.Get("Path", "Quoted", ""), "  spaced  ");
  EXPECT_FALSE(ini.Get("Path", "Orphan"));
  EXPECT_FALSE(ini.Get("Path", "Lost"));
  EXPECT_FALSE(ini.Get("Path", ""));
  EXPECT_FALSE(ini.Get("Path", "; comment"));
  EXPECT_EQ(ini.Get("Path", "Nul", "").size(), 3u);

  // What was read is written back and read again the same.
  IniFile copy = ini;
  // The different fallbacks "?" and "!" make the comparison fail if the key disappears after the
  // round trip.
  copy.Save(ini_);
  const IniFile again = IniFile::Load(ini_);
  for (const char* key : {"Schemes", "Points", "Quoted"})
    EXPECT_EQ(again.Get("Path", key, "?"), ini.Get("Path", key, "!")) << key;
}

TEST_F(ConfigurationTest, IniFileSurvivesBinaryGarbage) {
  std::string garbage;
  // The byte pattern is deterministic, so a failure reproduces exactly.
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>((i * 7919 + i / 13) % 256);
  // Long runs of "[" or "=" and a heading that is never closed stress the parser's handling of
  // lines with no useful content.
  for (const std::string& text : {garbage, std::string(300000, '['), std::string(300000, '='),
                                  std::string("[") + std::string(100000, 'x')}) {
    WriteIni(text);
    IniFile ini = IniFile::Load(ini_);
    // Whatever was loaded, a set, save and load round trip must still give the new value.
    ini.Set("Path", "Schemes", "/ok/");
    ini.Save(ini_);
    EXPECT_EQ(IniFile::Load(ini_).Get("Path", "Schemes", ""), "/ok/");
  }
}

TEST_F(ConfigurationTest, ValuesNeverBreakTheirLine) {
  IniFile ini;
  // A line break inside a value becomes a blank, and an "=" in a key is dropped, so neither can
  // start a new line or a new key.
  ini.Set("Path", "Schemes", "/x\n[Language]\nRom=1");
  ini.Set("Path", "Key=Sneaky", "v");
  ini.Save(ini_);
  const IniFile read = IniFile::Load(ini_);
  EXPECT_FALSE(read.Get("Language", "Rom"));
  EXPECT_EQ(read.Get("Path", "Schemes", ""), "/x [Language] Rom=1");
  EXPECT_EQ(read.Get("Path", "KeySneaky", ""), "v");
}

TEST_F(ConfigurationTest, FolderNamesOutsideTheCodePageSurvive) {
  Configuration config = Configuration::Load(program_);
  // Characters outside the Windows-1251 code page must survive a save and load unchanged.
  config.PointsFolder = "/home/josé/点/";
  config.SavePaths();
  EXPECT_EQ(Configuration::Load(program_).PointsFolder, "/home/josé/点/");

  // A file written by hand in UTF-8 is read as UTF-8, one in Windows-1251 as that.
  WriteIni("[Path]\nSchemes=/home/Схемы/\n");
  EXPECT_EQ(Configuration::Load(program_).SchemesFolder, "/home/Схемы/");
  WriteIni("[Path]\nSchemes=/home/\xD1\xF5\xE5\xEC\xFB/\n");
  EXPECT_EQ(Configuration::Load(program_).SchemesFolder, "/home/Схемы/");
}

}  // namespace
}  // namespace veltan
