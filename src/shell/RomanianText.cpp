/*
 * Rewrites text word by word: each maximal run of word bytes that exactly matches a table entry is
 * replaced by its spelling with diacritics, and every other byte is copied unchanged.
 * ShownBlockName applies this to catalogue names only for Romanian and returns other languages'
 * names as they are.
 */
#include "shell/RomanianText.h"

#include <cctype>
#include <string_view>

namespace veltan {

namespace {

struct Word {
  std::string_view plain, written;
};

// Whole words of the catalogue's Romanian names and captions (ș and ț with the comma below).
constexpr Word kWords[] = {
    {"adaugatoare", "adăugătoare"},
    {"arctangenta", "arctangentă"},
    {"banda", "bandă"},
    {"caracteristica", "caracteristică"},
    {"comandata", "comandată"},
    {"corectie", "corecție"},
    {"data", "dată"},
    {"dupa", "după"},
    {"exponentiala", "exponențială"},
    {"ferestrau", "ferăstrău"},
    {"frecventa", "frecvență"},
    {"Functia", "Funcția"},
    {"functie", "funcție"},
    {"in", "în"},
    {"inchis", "închis"},
    {"inmultire", "înmulțire"},
    {"intirziere", "întârziere"},
    {"intrarii", "intrării"},
    {"legatura", "legătură"},
    {"memorizarii", "memorizării"},
    {"Numarator", "Numărător"},
    {"numarare", "numărare"},
    {"patratica", "pătratică"},
    {"polinomiala", "polinomială"},
    {"proportionalitatii", "proporționalității"},
    {"retine", "reține"},
    {"Sageata", "Săgeată"},
    {"saturatie", "saturație"},
    {"scadere", "scădere"},
    {"SI", "ȘI"},
    {"si", "și"},
    {"stinga", "stânga"},
    {"sumarii", "sumării"},
    {"tangenta", "tangentă"},
    {"tipica", "tipică"},
    {"treapta", "treaptă"},
    {"vizualizarii", "vizualizării"},
    {"zona", "zonă"},
};

// Linear, case-sensitive lookup, so "in" becomes "în" but "In" stays as it is; an unknown word is
// returned as the same view.
std::string_view Written(std::string_view word) {
  for (const Word& w : kWords)
    if (w.plain == word) return w.written;
  return word;
}

// Letters, and the bytes of letters already written with diacritics, so a written word is
// never matched again.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalpha(byte) || byte >= 0x80;
}

}  // namespace

std::string ShownBlockName(int code, BlockNameLanguage language) {
  const std::string name = BlockName(code, language);
  return language == BlockNameLanguage::Romanian ? WithRomanianDiacritics(name) : name;
}

std::string WithRomanianDiacritics(const std::string& text) {
  std::string out;
  // Each replacement lengthens the text, since a diacritic takes two UTF-8 bytes where the plain
  // letter took one: "dupa" (4 bytes) becomes "după" (5).
  out.reserve(text.size() + 8);
  size_t i = 0;
  while (i < text.size()) {
    if (!IsWordByte(text[i])) {
      out += text[i++];
      continue;
    }
    // A word is looked up only whole, so "in banda," yields "în", " ", "bandă", "," and "inchis"
    // never matches the shorter entry "in".
    size_t end = i;
    while (end < text.size() && IsWordByte(text[end])) ++end;
    out += Written(std::string_view(text).substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace veltan
