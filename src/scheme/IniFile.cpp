/*
 * Reads and writes settings text in INI form. Load reads the file's bytes. Parse turns them into
 * sections_, converting from Windows-1251 first unless the text is strict UTF-8. Get, GetBool and
 * Find look names up without regard to ASCII case. Set cleans names and values so that every entry
 * stays one line. Text serializes with CRLF line ends, quoting values where needed. Save picks the
 * code page or UTF-8 and writes the file atomically.
 */
#include "scheme/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "scheme/AtomicFile.h"
#include "scheme/Cp1251.h"

namespace veltan {

namespace {

// The size limit passed to ReadWholeFile: 1 << 20 = 1048576 bytes. When the read yields nothing,
// Load returns an empty file.
constexpr size_t kLargestIniFile = 1 << 20;

// Only ASCII letters are folded, so Cyrillic names that differ in case compare as different.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

constexpr const char* kBlanks = " \t\v\f\r";

// std::strchr also finds the terminating NUL of kBlanks, so '\0' has to be excluded by hand.
bool IsBlank(char c) { return std::strchr(kBlanks, c) != nullptr && c != '\0'; }

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  // For example, "  a b \r" becomes "a b", and a line of blanks becomes empty.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Strict UTF-8 (no overlong forms, no surrogates): a file passing this was written as UTF-8.
bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int length;
    char32_t c;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      // 0xC0 and 0xC1 are left out because they can only begin overlong two-byte forms.
      length = 2, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, c = b & 0x07;
    } else {
      return false;
    }
    // A sequence cut short by the end of the text fails the test.
    if (text.size() - i < static_cast<size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // For example, E0 80 80 decodes to 0, which is below 0x800 and so overlong; ED A0 80 decodes
    // to 0xD800, a surrogate.
    if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
        (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
      return false;
    i += length;
  }
  return true;
}

// Names and values stay on their own line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

}  // namespace

// A missing or unreadable file gives an IniFile with no sections.
IniFile IniFile::Load(const std::string& path) {
  const auto bytes = ReadWholeFile(path, kLargestIniFile);
  if (!bytes) return {};
  return Parse(std::string(bytes->begin(), bytes->end()));
}

IniFile IniFile::Parse(std::string text) {
  IniFile ini;
  // The UTF-8 byte-order mark is dropped before the test, so a file that has one is not taken for
  // code-page text; pure ASCII passes IsUtf8 unchanged.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  if (!IsUtf8(text)) text = Cp1251ToUtf8(text);

  Section* current = nullptr;
  size_t begin = 0;
  // The `<=` also reads a last line that has no '\n'. With "a\n", the second pass reads an empty
  // line at begin 2 and the loop ends at begin 3.
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    // A NUL or CR inside a line reads as a blank, also where it decides what the line is: a
    // line that is written back then reads back the same.
    const std::string line = Trim(OneLine(text.substr(begin, end - begin)));
    begin = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      if (close == std::string::npos) {
        current = nullptr;  // a damaged heading: its keys belong nowhere
        continue;
      }
      // Text after ']' is ignored: "[ab]cd" opens section "ab". Because SectionNamed may append to
      // sections_, `current` is taken again at each heading.
      current = &ini.SectionNamed(Trim(line.substr(1, close - 1)));
      continue;
    }
    const size_t equals = line.find('=');
    // Key lines before the first valid heading are dropped.
    if (!current || equals == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (key.empty()) continue;
    // Quotes are stripped only when they sit at both ends, which undoes the quoting Text adds: "\"
    // x \"" reads as "  x ".
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    const bool known = std::any_of(current->entries.begin(), current->entries.end(),
                                   [&](const Entry& e) { return SameName(e.key, key); });
    // For a repeated key the first value wins.
    if (!known) current->entries.push_back({key, value});
  }
  return ini;
}

// Appending may reallocate sections_, so a reference returned earlier must not be kept across a
// later call.
IniFile::Section& IniFile::SectionNamed(const std::string& name) {
  for (Section& s : sections_)
    if (SameName(s.name, name)) return s;
  sections_.push_back({name, {}});
  return sections_.back();
}

// Returns the first match in section order.
const std::string* IniFile::Find(const std::string& section, const std::string& key) const {
  for (const Section& s : sections_) {
    if (!SameName(s.name, section)) continue;
    for (const Entry& e : s.entries)
      if (SameName(e.key, key)) return &e.value;
  }
  return nullptr;
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  if (const std::string* value = Find(section, key)) return *value;
  return std::nullopt;
}

std::string IniFile::Get(const std::string& section, const std::string& key,
                         const std::string& fallback) const {
  const std::string* value = Find(section, key);
  return value ? *value : fallback;
}

bool IniFile::GetBool(const std::string& section, const std::string& key, bool fallback) const {
  const std::string* value = Find(section, key);
  if (!value || value->empty()) return fallback;
  long number = 0;
  const char* first = value->data();
  const char* last = first + value->size();
  // The whole value must be an integer: "2" and "-1" are true. "1x" fails here and, since it is no
  // word either, gives the fallback.
  if (auto [end, error] = std::from_chars(first, last, number); error == std::errc() && end == last)
    return number != 0;
  for (const char* yes : {"true", "yes", "on"})
    if (SameName(*value, yes)) return true;
  for (const char* no : {"false", "no", "off"})
    if (SameName(*value, no)) return false;
  return fallback;
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  std::string name = Trim(OneLine(section));
  // A ']' would end the heading early, so it is removed: "a]b" becomes "ab".
  name.erase(std::remove(name.begin(), name.end(), ']'), name.end());
  std::string cleanKey = OneLine(key);
  // Parse splits a line at its first '=', so an '=' in a key would move text into the value. The
  // key is trimmed after the removal.
  cleanKey.erase(std::remove(cleanKey.begin(), cleanKey.end(), '='), cleanKey.end());
  cleanKey = Trim(cleanKey);
  // Parse skips empty keys, so one could never be read back.
  if (cleanKey.empty()) return;
  // The value is not trimmed; Text quotes outer blanks so that they survive reading.
  const std::string cleanValue = OneLine(value);
  Section& target = SectionNamed(name);
  for (Entry& e : target.entries)
    if (SameName(e.key, cleanKey)) {
      e.value = cleanValue;
      return;
    }
  target.entries.push_back({cleanKey, cleanValue});
}

void IniFile::SetBool(const std::string& section, const std::string& key, bool value) {
  // "1" and "0" read back through the integer path of GetBool.
  Set(section, key, value ? "1" : "0");
}

std::string IniFile::Text() const {
  std::string text;
  for (const Section& s : sections_) {
    // Sections are separated by an empty line.
    if (!text.empty()) text += "\r\n";
    text += "[" + s.name + "]\r\n";
    for (const Entry& e : s.entries) {
      // Blanks at either end would be trimmed away on reading; quotes keep them.
      const bool quote = !e.value.empty() && (IsBlank(e.value.front()) || IsBlank(e.value.back()) ||
                                              (e.value.front() == '"' && e.value.back() == '"'));
      text += e.key + "=" + (quote ? "\"" + e.value + "\"" : e.value) + "\r\n";
    }
  }
  return text;
}

void IniFile::Save(const std::string& path) const {
  const std::string text = Text();
  const std::string codePage = Utf8ToCp1251(text);
  // The code page lacks most scripts; such text is kept as UTF-8 rather than garbled.
  WriteFileAtomically(path, Cp1251ToUtf8(codePage) == text ? codePage : text);
}

}  // namespace veltan
