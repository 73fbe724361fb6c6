#include "shell/MessageCatalog.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "scheme/Catalogue.h"

namespace veltan {

namespace {

// A message as the engine writes it, with "%1", "%2", ... for its variable parts, and its English
// and Romanian forms (null English: the text is English already).
struct Message {
  const char* text;
  const char* english;
  const char* romanian;
};

// clang-format off
constexpr Message kMessages[] = {
    // Files.
    {"Ошибка при попытке открыть файл %1. Попробуйте снова. Возможно файл поврежден.",
     "Error while opening the file %1. Try again. The file may be damaged.",
     "Eroare la deschiderea fișierului %1. Încercați din nou. Fișierul poate fi deteriorat."},
    {"Файл %1 не открыт: блок с кодом %2 (%3) пока не поддерживается.",
     "The file %1 was not opened: the block with code %2 (%3) is not supported yet.",
     "Fișierul %1 nu a fost deschis: blocul cu codul %2 (%3) nu este încă suportat."},
    {"%1, try again.", nullptr, "%1, încercați din nou."},
    {"cannot read %1", nullptr, "nu se poate citi %1"},
    {"Cannot write %1", nullptr, "Nu se poate scrie %1"},
    {"Cannot write %1: %2", nullptr, "Nu se poate scrie %1: %2"},
    {"cannot create %1: %2", nullptr, "nu se poate crea %1: %2"},
    {"cannot write %1", nullptr, "nu se poate scrie %1"},
    {"cannot replace %1: %2", nullptr, "nu se poate înlocui %1: %2"},
    {"file ends inside a cell record", nullptr,
     "fișierul se termină în interiorul unei înregistrări de celulă"},
    {"file ends inside the parameters of a block", nullptr,
     "fișierul se termină în interiorul parametrilor unui bloc"},
    {"damaged cell record", nullptr, "înregistrare de celulă deteriorată"},
    {"more than 255 blocks", nullptr, "mai mult de 255 de blocuri"},
    {"scheme text length points outside the file", nullptr,
     "lungimea textului schemei indică în afara fișierului"},
    {"a block parameter in the file is out of range", nullptr,
     "un parametru de bloc din fișier este în afara domeniului"},
    {"cell code %1 at (%2, %3) is not an element", nullptr,
     "codul de celulă %1 la (%2, %3) nu este un element"},
    {"element at (%1, %2) lies outside the grid", nullptr,
     "elementul de la (%1, %2) se află în afara rețelei"},
    {"element at (%1, %2) overlaps another element", nullptr,
     "elementul de la (%1, %2) se suprapune peste alt element"},
    {"block code %1 (%2) is not supported yet", nullptr,
     "codul de bloc %1 (%2) nu este încă suportat"},
    {"Undo snapshot not saved: %1", nullptr, "Copia pentru anulare nu a fost salvată: %1"},
    {"File read error", nullptr, "Eroare la citirea fișierului"},
    {"a point file holds at most %1 points", nullptr,
     "un fișier de puncte conține cel mult %1 puncte"},
    // Confirmations in the status line.
    {"Создан.", "Created.", "Creat."},
    {"Открыт.", "Opened.", "Deschis."},
    {"Сохранен.", "Saved.", "Salvat."},
    {"Opened.", nullptr, "Deschis."},
    {"Saved.", nullptr, "Salvat."},
    {"Test scheme loaded.", nullptr, "Schema de test a fost încărcată."},
    {"Файл не найден !", "File not found !", "Fișierul nu a fost găsit !"},
    {"Файл \"Descript.dts\" не найден !", "The file \"Descript.dts\" was not found !",
     "Fișierul \"Descript.dts\" nu a fost găsit !"},
    {"Это тестовая схема, ее изменять нельзя. Для редактирования запомните ее под другим именем",
     "This is a test scheme: it cannot be changed. To edit it, save it under another name",
     "Aceasta este o schemă de test: nu poate fi modificată. Pentru a o edita, salvați-o sub alt "
     "nume"},
    // The scheme and its regimes.
    {" Внимание! Ошибка в схеме ", " Attention! Error in the scheme ", " Atenție! Eroare în schemă "},
    {"Solve in Run Regime only !", nullptr, "Rezolvarea numai în regimul Lansare !"},
    {"A scheme holds at most 255 blocks", nullptr, "O schemă conține cel mult 255 de blocuri"},
    {"The scheme is empty", nullptr, "Schema este goală"},
    // The run.
    {"Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to 2147483647", nullptr,
     "Step(s) și Time(s) trebuie să fie pozitive, cu Time(s) / Step(s) de la 1 la 2147483647"},
    {" Not enough memory", nullptr, " Memorie insuficientă"},
    {"Not enough memory", nullptr, "Memorie insuficientă"},
    {"Process is not stable", nullptr, "Procesul nu este stabil"},
    {"Процесс прерван пользователем", "The process was interrupted by the user",
     "Procesul a fost întrerupt de utilizator"},
    {"Неверные входные параметры ", "Invalid input parameters ", "Parametri de intrare incorecți "},
    {"Процесс нестабильный ", "The process is unstable ", "Procesul este instabil "},
    {"Not ensure precision ", "Precision not ensured ", "Precizia nu este asigurată "},
    {"Прервано пользователем ", "Interrupted by the user ", "Întrerupt de utilizator "},
    {"Arithmetic overflow", nullptr, "Depășire aritmetică"},
    // Graphs.
    {"Одна из диаграмм не существует", "One of the curves does not exist",
     "Una dintre diagrame nu există"},
    {"Нет обших точек", "The curves have no common points", "Curbele nu au puncte comune"},
    {"Hет места", "Not enough space", "Nu-i loc "},
    {"Not enough space", nullptr, "Nu-i loc "},
    // Analysis.
    {"Orders m and n must lie between 0 and 255", nullptr,
     "Ordinele m și n trebuie să fie între 0 și 255"},
    {"%1: not available yet", nullptr, "%1: încă indisponibil"},
    {"No entry block", nullptr, "Nu există bloc de intrare"},
    {"No block %1", nullptr, "Nu există blocul %1"},
    {"No path from block %1 to block %2", nullptr, "Nu există cale de la blocul %1 la blocul %2"},
    {"No path from block %1 to the input of block %2", nullptr,
     "Nu există cale de la blocul %1 la intrarea blocului %2"},
    {"Nedopustimyi block : %1", "Inadmissible block : %1", "Bloc inadmisibil : %1"},
    {"The characteristic polynomial of the scheme is zero", nullptr,
     "Polinomul caracteristic al schemei este zero"},
    {"The transfer function exceeds degree 255", nullptr,
     "Funcția de transfer depășește gradul 255"},
    {"Arithmetic overflow in the transfer function", nullptr,
     "Depășire aritmetică în funcția de transfer"},
    {"The scheme has no frequency-characteristics block (code 60)", nullptr,
     "Schema nu are bloc de caracteristici în frecvență (codul 60)"},
};
// clang-format on

// A message's text cut at its "%n" marks: literal pieces, and the number of each mark between.
struct Pattern {
  std::vector<std::string> literals;  // one more than the marks
  std::vector<int> marks;
  const Message* message;
  size_t LiteralLength() const {
    size_t n = 0;
    for (const auto& piece : literals) n += piece.size();
    return n;
  }
};

Pattern Cut(const Message& message) {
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
    for (const Message& message : kMessages) all.push_back(Cut(message));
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
  const BlockNameLanguage target =
      language == Language::Romanian ? BlockNameLanguage::Romanian : BlockNameLanguage::English;
  for (int code = kFirstBlockCode; code <= kLastBlockCode; ++code) {
    if (BlockName(code, BlockNameLanguage::Russian) != name) continue;
    const std::string translated = BlockName(code, target);
    return translated.empty() ? name : translated;
  }
  return name;
}

std::string Translate(const std::string& text, Language language, int depth) {
  if (language == Language::Russian || text.empty() || depth > 3) return text;
  std::vector<std::string> parts;
  for (const Pattern& pattern : Patterns()) {
    if (!Match(pattern, text, parts)) continue;
    const Message& message = *pattern.message;
    const char* form = language == Language::English ? message.english : message.romanian;
    const std::string shape = form ? form : message.text;
    // One pass over the form, so a filled-in part is never read as a mark itself.
    std::string result;
    for (size_t i = 0; i < shape.size(); ++i) {
      if (shape[i] == '%' && i + 1 < shape.size() && shape[i + 1] >= '1' && shape[i + 1] <= '9') {
        const std::string& part = parts[shape[++i] - '0'];
        const std::string translated = Translate(part, language, depth + 1);
        result += translated == part ? TranslatedBlockName(part, language) : translated;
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
