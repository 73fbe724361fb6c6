// The settings file VELTAN.INI (sections "Path" and "Language") and the interface language.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Language.h"
#include "scheme/Catalogue.h"
#include "scheme/IniFile.h"

namespace veltan {

BlockNameLanguage BlockNameLanguageOf(Language language);

struct Configuration {
  std::string ProgramFolder;  // ends with "/"
  std::string SchemesFolder, PointsFolder, TestsFolder;
  bool IniExists = false;  // the settings file existed at start
  Language Chosen = Language::English;
  std::string WriteError;  // why writing the settings at start failed ("" when it did not)

  std::string IniPath() const;
  // Start-up: reads the paths (writing back the defaults of missing ones) and, when the file
  // existed, the language (the last of Eng, Rus, Rom that is true wins). A file created here
  // also records English, the language the interface starts in, so the next start keeps it.
  static Configuration Load(const std::string& programFolder);
  // Closing: when the file existed at start, writes the chosen language. Throws
  // std::runtime_error when the file cannot be written.
  void SaveLanguage() const;
  // The paths window's OK: writes the three folders. Throws std::runtime_error on failure.
  void SavePaths() const;
  // The paths window's default button: program folder + "Schemes", "Points", "Tests".
  void SetDefaultPaths();
};

}  // namespace veltan
