#include <gtest/gtest.h>

#include "shell/MessageCatalog.h"

namespace veltan {
namespace {

TEST(MessageCatalogTest, MessagesInEachInterfaceLanguage) {
  const struct {
    const char* text;
    Language language;
    const char* shown;
  } cases[] = {
      // Russian shows the system's own texts exactly, whatever their language.
      {" Внимание! Ошибка в схеме ", Language::Russian, " Внимание! Ошибка в схеме "},
      {"Process is not stable", Language::Russian, "Process is not stable"},
      {" Внимание! Ошибка в схеме ", Language::English, " Attention! Error in the scheme "},
      {" Внимание! Ошибка в схеме ", Language::Romanian, " Atenție! Eroare în schemă "},
      {"Сохранен.", Language::English, "Saved."},
      {"Process is not stable", Language::English, "Process is not stable"},
      {"Process is not stable", Language::Romanian, "Procesul nu este stabil"},
      {"Процесс прерван пользователем", Language::English,
       "The process was interrupted by the user"},
      // Variable parts are kept; a part that is a message itself is translated too.
      {"Ошибка при попытке открыть файл /tmp/a b.shm. Попробуйте снова. Возможно файл поврежден.",
       Language::English,
       "Error while opening the file /tmp/a b.shm. Try again. The file may be damaged."},
      {"cannot read /x/y.shm, try again.", Language::Romanian,
       "nu se poate citi /x/y.shm, încercați din nou."},
      // A Russian block name inside a message takes the interface's list.
      {"Файл s.shm не открыт: блок с кодом 22 (Апериодическое звено) пока не поддерживается.",
       Language::English,
       "The file s.shm was not opened: the block with code 22 (Aperiodic link (first-order lag)) "
       "is not "
       "supported yet."},
      {"Файл s.shm не открыт: блок с кодом 22 (Апериодическое звено) пока не поддерживается.",
       Language::Romanian,
       "Fișierul s.shm nu a fost deschis: blocul cu codul 22 (Element aperiodic) nu este încă "
       "suportat."},
      // Texts the table does not know are shown as they are.
      {"Some new message", Language::English, "Some new message"},
      {"", Language::Romanian, ""},
      {"%1, try again.", Language::Romanian, "%1, încercați din nou."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TranslateMessage(c.text, c.language), c.shown)
        << c.text << " in language " << static_cast<int>(c.language);
}

TEST(MessageCatalogTest, LanguageCodes) {
  Language language = Language::Russian;
  EXPECT_TRUE(LanguageFromCode("EN", language));
  EXPECT_EQ(language, Language::English);
  EXPECT_TRUE(LanguageFromCode("ro", language));
  EXPECT_EQ(language, Language::Romanian);
  EXPECT_TRUE(LanguageFromCode("ru", language));
  EXPECT_EQ(language, Language::Russian);
  for (const char* bad : {"", "de", "english", "r"}) EXPECT_FALSE(LanguageFromCode(bad, language));
}

}  // namespace
}  // namespace veltan
