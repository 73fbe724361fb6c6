/*
 * Loads the folders and the interface language from VELTAN.INI in the program folder and writes
 * them back. Load fills each missing folder with a default under the program folder and writes the
 * language keys into a new file. It saves only when something was added, and a save failure is
 * kept in WriteError rather than thrown. SaveLanguage and SavePaths rewrite their keys later.
 */
#include "shell/Configuration.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "scheme/AtomicFile.h"
#include "scheme/Cp1251.h"

namespace veltan {

namespace {

// A value read as exactly this text counts as missing, like an absent key.
constexpr const char* kMissing = "ERROR";

std::string WithSlash(std::string folder) {
  // "/opt/v" becomes "/opt/v/", and an empty folder becomes "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

BlockNameLanguage BlockNameLanguageOf(Language language) {
  switch (language) {
    case Language::Romanian:
      return BlockNameLanguage::Romanian;
    case Language::English:
      return BlockNameLanguage::English;
    // Any other language names blocks in Russian.
    default:
      return BlockNameLanguage::Russian;
  }
}

std::string Configuration::IniPath() const { return ProgramFolder + "VELTAN.INI"; }

void Configuration::SetDefaultPaths() {
  SchemesFolder = ProgramFolder + "Schemes";
  PointsFolder = ProgramFolder + "Points";
  TestsFolder = ProgramFolder + "Tests";
}

Configuration Configuration::Load(const std::string& programFolder) {
  Configuration config;
  config.ProgramFolder = WithSlash(programFolder);
  std::error_code ignored;
  // Recorded before the first save can create the file, so IniExists tells whether the file
  // existed at start.
  config.IniExists = std::filesystem::is_regular_file(config.IniPath(), ignored);
  IniFile ini = IniFile::Load(config.IniPath());

  bool missing = false;
  const auto readPath = [&](const char* key, const std::string& fallback) {
    std::string value = ini.Get("Path", key, kMissing);
    // An empty folder would silently mean the current directory.
    if (value == kMissing || value.empty()) {
      value = fallback;
      ini.Set("Path", key, value);
      missing = true;
    }
    return value;
  };
  config.SchemesFolder = readPath("Schemes", config.ProgramFolder + "Schemes/");
  config.PointsFolder = readPath("Points", config.ProgramFolder + "Points/");
  config.TestsFolder = readPath("Tests", config.ProgramFolder + "Tests");

  // In an existing file GetBool defaults each key to true, so a file without the section ends in
  // Romanian; Eng=1, Rus=0, Rom=0 gives English.
  if (config.IniExists) {
    // Switched to in this order, so the last one that is true wins.
    if (ini.GetBool("Language", "Eng", true)) config.Chosen = Language::English;
    if (ini.GetBool("Language", "Rus", true)) config.Chosen = Language::Russian;
    if (ini.GetBool("Language", "Rom", true)) config.Chosen = Language::Romanian;
  } else {
    // Without this a file created now would lack the section, and its defaults would switch
    // the next start to Romanian.
    ini.SetBool("Language", "Eng", true);
    ini.SetBool("Language", "Rus", false);
    ini.SetBool("Language", "Rom", false);
  }
  // Saved only when a default was written or the file is new, and a failure does not stop the
  // start.
  if (missing || !config.IniExists) {
    try {
      ini.Save(config.IniPath());
    } catch (const std::exception& error) {
      config.WriteError = error.what();
    }
  }
  return config;
}

void Configuration::SaveLanguage() const {
  // Does nothing when there was no file at Load, even if Load has created one since.
  if (!IniExists) return;
  IniFile ini = IniFile::Load(IniPath());
  // The key of the chosen language is written true and the others false, so the next Load reads
  // back the same choice.
  ini.SetBool("Language", "Eng", Chosen == Language::English);
  ini.SetBool("Language", "Rus", Chosen == Language::Russian);
  ini.SetBool("Language", "Rom", Chosen == Language::Romanian);
  // Errors from Save reach the caller here.
  ini.Save(IniPath());
}

void Configuration::SavePaths() const {
  // Loads the file first so its other sections survive; the paths are written even when the file
  // did not exist.
  IniFile ini = IniFile::Load(IniPath());
  ini.Set("Path", "Schemes", SchemesFolder);
  ini.Set("Path", "Points", PointsFolder);
  ini.Set("Path", "Tests", TestsFolder);
  ini.Save(IniPath());
}

}  // namespace veltan
