#include "shell/MessageCatalog.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "scheme/Catalogue.h"
#include "shell/MessageTexts.h"
#include "shell/RomanianText.h"

namespace veltan {

namespace {

// A message's text cut at its "%n" marks: literal pieces, and the number of each mark between.
struct Pattern {
  std::vector<std::string> literals;  // one more than the marks
  std::vector<int> marks;
  const MessageText* message;
  size_t LiteralLength() const {
    size_t n = 0;
    for (const auto& piece : literals) n += piece.size();
    return n;
  }
};

Pattern Cut(const MessageText& message) {
  Pattern pattern{{""}, {}, &message};
  const std::string text = message.text;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      pattern.marks.push_back(text[i + 1] - '0');
      pattern.literals.emplace_back();
      ++i;
    } else {
      pattern.literals.back() += text[i];
    }
  }
  return pattern;
}

// Longer literal texts first, so a general pattern never takes a text a specific one describes.
const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> all;
    for (const MessageText& message : MessageTexts()) all.push_back(Cut(message));
    std::stable_sort(all.begin(), all.end(), [](const Pattern& a, const Pattern& b) {
      return a.LiteralLength() > b.LiteralLength();
    });
    return all;
  }();
  return patterns;
}

// The variable parts of `text` by mark number, when it has the pattern's literal pieces in order.
bool Match(const Pattern& pattern, const std::string& text, std::vector<std::string>& parts) {
  const auto& literals = pattern.literals;
  const std::string& first = literals.front();
  const std::string& last = literals.back();
  if (literals.size() == 1) return text == first;
  if (text.size() < first.size() + last.size() || text.compare(0, first.size(), first) != 0 ||
      text.compare(text.size() - last.size(), last.size(), last) != 0)
    return false;
  parts.assign(10, std::string());
  size_t at = first.size();
  const size_t end = text.size() - last.size();
  for (size_t i = 0; i < pattern.marks.size(); ++i) {
    size_t next = end;
    if (i + 1 < pattern.marks.size()) {
      next = text.find(literals[i + 1], at);
      if (next == std::string::npos || next > end) return false;
    }
    const std::string part = text.substr(at, next - at);
    if (part.empty()) return false;
    parts[pattern.marks[i]] = part;
    at = next + literals[i + 1].size();
  }
  return true;
}

// A block name of the Russian list, in the target language's list.
std::string TranslatedBlockName(const std::string& name, Language language) {
  if (language == Language::Russian) return name;
  const BlockNameLanguage target =
      language == Language::Romanian ? BlockNameLanguage::Romanian : BlockNameLanguage::English;
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code) {
    if (BlockName(code, BlockNameLanguage::Russian) != name) continue;
    const std::string translated = ShownBlockName(code, target);
    return translated.empty() ? name : translated;
  }
  return name;
}

std::string Translate(const std::string& text, Language language, int depth);

// A part filled into a message: a message or a block name itself, or a list of them separated by
// "; " (the reasons why trials failed), each translated on its own.
std::string TranslatePart(const std::string& part, Language language, int depth) {
  std::string result;
  size_t start = 0;
  for (;;) {
    const size_t end = part.find("; ", start);
    const std::string piece = part.substr(start, end == std::string::npos ? end : end - start);
    const std::string translated = Translate(piece, language, depth);
    result += translated == piece ? TranslatedBlockName(piece, language) : translated;
    if (end == std::string::npos) return result;
    result += "; ";
    start = end + 2;
  }
}

std::string Translate(const std::string& text, Language language, int depth) {
  if (text.empty() || depth > 3) return text;
  std::vector<std::string> parts;
  for (const Pattern& pattern : Patterns()) {
    if (!Match(pattern, text, parts)) continue;
    const MessageText& message = *pattern.message;
    const char* form = language == Language::English    ? message.english
                       : language == Language::Romanian ? message.romanian
                                                        : message.russian;
    const std::string shape = form ? form : message.text;
    // One pass over the form, so a filled-in part is never read as a mark itself.
    std::string result;
    for (size_t i = 0; i < shape.size(); ++i) {
      if (shape[i] == '%' && i + 1 < shape.size() && shape[i + 1] >= '1' && shape[i + 1] <= '9') {
        result += TranslatePart(parts[shape[++i] - '0'], language, depth + 1);
      } else {
        result += shape[i];
      }
    }
    return result;
  }
  return text;
}

}  // namespace

std::string TranslateMessage(const std::string& text, Language language) {
  return Translate(text, language, 0);
}

bool LanguageFromCode(const std::string& code, Language& language) {
  std::string lower;
  for (const char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "en")
    language = Language::English;
  else if (lower == "ru")
    language = Language::Russian;
  else if (lower == "ro")
    language = Language::Romanian;
  else
    return false;
  return true;
}

}  // namespace veltan
