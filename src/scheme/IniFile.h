// Settings files in INI form: sections of key=value lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltan {

// An INI file with case-insensitive section and key names. Reading never fails: a damaged
// line is skipped. Values are UTF-8 inside, Windows-1251 in the file; a file that is valid
// UTF-8 is read as such, and text the code page cannot hold is written as UTF-8, so no
// folder name is ever garbled.
class IniFile {
 public:
  static IniFile Load(const std::string& path);  // empty when missing
  static IniFile Parse(std::string text);        // the file's bytes
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& fallback) const;
  // "1"/"0" (any integer, nonzero is true) or true/false, yes/no, on/off; else `fallback`.
  bool GetBool(const std::string& section, const std::string& key, bool fallback) const;
  // Line breaks in names and values become blanks and "=" in a key is dropped, so a value can
  // never turn into lines of its own.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  void SetBool(const std::string& section, const std::string& key, bool value);
  // Writes atomically; throws std::runtime_error on failure.
  void Save(const std::string& path) const;
  std::string Text() const;

 private:
  // Sections and keys in first-seen order, looked up case-insensitively; a repeated section or
  // key is merged into the first.
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const std::string* Find(const std::string& section, const std::string& key) const;
  // The section of that name, appended when there is none.
  Section& SectionNamed(const std::string& name);
  std::vector<Section> sections_;
};

}  // namespace veltan
