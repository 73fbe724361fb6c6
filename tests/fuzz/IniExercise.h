// What the program does with a settings file it finds: read it, take the paths and the language
// from it, write it back and read that again. Shared by the libFuzzer target and the corpus
// replay test. The reader never refuses a file (damaged lines are skipped), so the invariants are
// that nothing escapes and that what is written reads back the same.
#pragma once

#include <cstdint>
#include <string>

#include "shell/Configuration.h"

namespace veltan::fuzzing {

struct IniOutcome {
  bool sections = false;  // the file held at least one section
  std::string failure;    // empty unless an invariant broke
};

inline IniOutcome ExerciseIni(const std::uint8_t* data, size_t size) {
  IniOutcome outcome;
  IniFile ini = IniFile::Parse(std::string(reinterpret_cast<const char*>(data), size));
  for (const char* key : {"Schemes", "Points", "Tests"}) ini.Get("Path", key, "");
  for (const char* key : {"Eng", "Rus", "Rom"}) ini.GetBool("Language", key, true);
  const std::string text = ini.Text();
  outcome.sections = !text.empty();
  if (IniFile::Parse(text).Text() != text) {
    outcome.failure = "the settings written read back otherwise";
    return outcome;
  }
  // What the program writes into it: a value with line breaks, blanks and quotes stays one value.
  ini.Set("Path", "Schemes", " \"C:\\a\nb\" ");
  ini.SetBool("Language", "Rus", true);
  const IniFile again = IniFile::Parse(ini.Text());
  if (again.Get("Path", "Schemes", "") != " \"C:\\a b\" " ||
      !again.GetBool("Language", "Rus", false))
    outcome.failure = "a value set reads back otherwise";
  return outcome;
}

}  // namespace veltan::fuzzing
