// Every text a person reads in the desktop's windows has its Russian and Romanian form: each
// tr() text of the shell's windows is in both translation files and translated there, and the
// Russian texts a window passes on are messages the message catalogue translates.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/MessageCatalog.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;

const fs::path kData = VELTAN_DATA_DIR;
const fs::path kSources = kData.parent_path() / "src";
// The windows of the shell and the host that shows the system's messages.
const char* const kFolders[] = {"shell/forms", "scheme/forms", "graphs/forms", "platform/qt"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string XmlUnescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities)
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), character);
  return text;
}

// The translated sources of a .ts file (a message is translated when its translation is
// neither unfinished nor empty).
std::map<std::string, bool> Translations(const fs::path& path) {
  std::map<std::string, bool> sources;
  const std::string text = ReadFile(path);
  const std::regex message(
      R"(<source>([\s\S]*?)</source>\s*<translation([^>]*)>([\s\S]*?)</translation>)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), message);
       it != std::sregex_iterator(); ++it) {
    const std::string source = XmlUnescaped((*it)[1]);
    const bool unfinished = (*it)[2].str().find("unfinished") != std::string::npos;
    const bool translated = !unfinished && !(*it)[3].str().empty();
    sources[source] = sources.count(source) ? sources[source] && translated : translated;
  }
  return sources;
}

// The C++ string literals that start at `at` (adjacent ones joined), unescaped; `at` moves past
// them. Empty when no literal starts there.
std::string Literals(const std::string& code, size_t& at) {
  std::string text;
  for (;;) {
    size_t p = code.find_first_not_of(" \t\r\n", at);
    if (p == std::string::npos || code[p] != '"') return text;
    for (++p; p < code.size() && code[p] != '"'; ++p) {
      if (code[p] == '\\' && p + 1 < code.size()) {
        const char c = code[++p];
        text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        text += code[p];
      }
    }
    at = p + 1;
  }
}

struct Text {
  std::string file, text;
};

// The texts a window hands to tr(), QT_TRANSLATE_NOOP() or QCoreApplication::translate().
std::vector<Text> TranslatedTexts() {
  std::vector<Text> texts;
  for (const char* folder : kFolders)
    for (const auto& entry : fs::directory_iterator(kSources / folder)) {
      if (entry.path().extension() != ".cpp") continue;
      const std::string code = ReadFile(entry.path());
      const std::regex call(R"((\btr|QT_TRANSLATE_NOOP|QCoreApplication::translate)\()");
      for (auto it = std::sregex_iterator(code.begin(), code.end(), call);
           it != std::sregex_iterator(); ++it) {
        size_t at = it->position() + it->length();
        std::string text = Literals(code, at);
        // translate() and QT_TRANSLATE_NOOP() name the context first.
        if ((*it)[1] != "tr") {
          const size_t comma = code.find_first_not_of(" \t\r\n", at);
          if (comma == std::string::npos || code[comma] != ',') continue;
          at = comma + 1;
          text = Literals(code, at);
        }
        if (!text.empty()) texts.push_back({entry.path().filename().string(), text});
      }
    }
  return texts;
}

TEST(TranslationFilesTest, EveryTextOfTheShellsWindowsIsTranslatedInBothFiles) {
  const auto texts = TranslatedTexts();
  ASSERT_GT(texts.size(), 200u) << "the windows' texts were not found under " << kSources;
  for (const char* language : {"veltan_ru.ts", "veltan_ro.ts"}) {
    const auto translations = Translations(kData / "translations" / language);
    for (const Text& t : texts) {
      const auto found = translations.find(t.text);
      EXPECT_TRUE(found != translations.end() && found->second)
          << language << " lacks a translation of \"" << t.text << "\" (" << t.file << ")";
    }
  }
}

// Russian texts in a window's code are the system's own messages, which the host shows through
// the message catalogue: each must be one the catalogue knows.
TEST(TranslationFilesTest, RussianTextsOfTheWindowsAreMessagesTheCatalogueKnows) {
  int russian = 0;
  for (const char* folder : kFolders)
    for (const auto& entry : fs::directory_iterator(kSources / folder)) {
      const std::string code = ReadFile(entry.path());
      for (size_t at = 0; at < code.size(); ++at) {
        // Comments and character literals hold no texts.
        if (code.compare(at, 2, "//") == 0) {
          at = code.find('\n', at);
          if (at == std::string::npos) break;
          continue;
        }
        if (code[at] == '\'') {
          at = code.find('\'', at + (code[at + 1] == '\\' ? 3 : 2));
          continue;
        }
        if (code[at] != '"') continue;
        const std::string text = Literals(code, at);
        --at;
        // Cyrillic letters are U+0400..U+04FF: UTF-8 lead bytes 0xD0 to 0xD3.
        const bool cyrillic = std::any_of(text.begin(), text.end(), [](char c) {
          const auto byte = static_cast<unsigned char>(c);
          return byte >= 0xD0 && byte <= 0xD3;
        });
        if (!cyrillic) continue;
        ++russian;
        EXPECT_NE(TranslateMessage(text, Language::English), text)
            << entry.path().filename().string() << ": \"" << text << "\"";
      }
    }
  EXPECT_GT(russian, 0) << "no window passes a message of its own";
}

}  // namespace
}  // namespace veltan
