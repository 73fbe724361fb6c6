/*
 * Holds the shared code for block parameters. Breach checks a typed value against a ParameterRule
 * and words the failure. The registry stores pointers to marked records and renames them after
 * their block. FormatParameter and ParseParameterText convert between values and the dialog's
 * text, and FormatGeneral/FormatTableValue produce the table's text. Show fills a ParameterPrompt
 * with the rows, parses what the user changed, and writes every row back only after the prompt is
 * accepted.
 */
#include "scheme/Parameters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Host.h"

namespace veltan {

namespace {
constexpr Extended kPi = 3.1415926535897932385L;
}

std::string ParameterRule::Breach(Extended value) const {
  if (!std::isfinite(static_cast<double>(value))) return "must be a finite number";
  auto bound = [](double v) { return FormatTableValue(v); };
  const bool hasLow = std::isfinite(low), hasHigh = std::isfinite(high);
  // Only the low end can be open. With kPositive (low 0, open), the value 0 counts as below,
  // giving "must be greater than 0".
  const bool below = hasLow && (lowOpen ? value <= low : value < low);
  const bool above = hasHigh && value > high;
  // Range messages come first; nonZero and whole are checked only for values inside the range.
  if (below || above) {
    if (hasLow && hasHigh)
      return "must be from " + bound(low) + " to " + bound(high);
    if (hasLow)
      return lowOpen ? "must be greater than " + bound(low) : "must be " + bound(low) + " or more";
    return "must be " + bound(high) + " or less";
  }
  if (nonZero && value == 0) return "must not be 0";
  // With WholeFrom(1, 10), 2.5 passes the range test and gets "must be a whole number".
  if (whole && value != std::trunc(value)) return "must be a whole number";
  return {};
}

bool ParameterRegistry::RegisterParameter(ParameterRecord& record, int blockNumber) {
  // Unmarked records succeed without being stored.
  if (record.mark == 0) return true;
  // When the registry is full, this returns before the record is renamed.
  if (count_ >= kCapacity) return false;
  entries_[count_++] = &record;
  std::string name;
  // Digits are dropped first, so a record already named "K5" registered under block 7 becomes
  // "K7", not "K57".
  for (char c : record.name)
    if (!std::isdigit(static_cast<unsigned char>(c))) name += c;
  // Only the last three digits are used: block 1234 would give "K234".
  name += std::to_string(blockNumber % 1000);
  if (name.size() > 254) name.resize(254);
  record.name = name;
  return true;
}

std::string FormatParameter(Extended value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%14.11Lf", value);
  std::string s = buffer;
  // Strip trailing zeros while the character before the last is also a zero.
  while (s.size() >= 2 && s[s.size() - 2] == '0' && s.back() == '0') s.pop_back();
  return s;
}

std::optional<Extended> ParseParameterText(const std::string& input) {
  std::string text = input;
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.erase(text.begin());
  while (!text.empty() && isBlank(text.back())) text.pop_back();
  Extended factor = 1;
  // Only "Pi" and "pi" are recognized, not "PI": "2pi" means 2 × pi, and "-pi" becomes "-1" times
  // pi.
  if (text.size() >= 2 && (text.compare(text.size() - 2, 2, "Pi") == 0 ||
                           text.compare(text.size() - 2, 2, "pi") == 0)) {
    text.resize(text.size() - 2);
    factor = kPi;
    // "pi" and "-pi" stand for one pi.
    if (text.empty() || text == "-" || text == "+") text += "1";
  }
  if (text.empty()) return std::nullopt;
  // Plain decimal syntax only: [sign] digits [. digits] [e [sign] digits].
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  // Leftover text such as "1,5", "0x10" or "inf" rejects the input, so strtold sees only plain
  // decimal syntax.
  if (i != text.size()) return std::nullopt;
  const Extended number = std::strtold(text.c_str(), nullptr);
  // An overflow such as "1e5000" gives infinity and is refused.
  if (!std::isfinite(number)) return std::nullopt;
  const Extended value = number * factor;
  // Values beyond Real48::kMax are refused.
  if (std::fabs(value) > Real48::kMax) return std::nullopt;
  return value;
}

std::string FormatGeneral(Extended value, int precision, int exponentDigits) {
  // Zero is returned at once, so -0 also prints as "0".
  if (value == 0) return "0";
  char buffer[64];
  // The value is rounded to `precision` digits first, so the exponent is the rounded one:
  // 999999999.7 at 9 digits becomes 1.00000000e+09, with exponent 9.
  std::snprintf(buffer, sizeof buffer, "%.*Le", precision - 1, value);
  // buffer: [-]d.ddddde[+-]xx ; decide fixed or scientific from the rounded exponent
  const char* e = std::strchr(buffer, 'e');
  const int exponent = std::atoi(e + 1);
  auto stripZeros = [](std::string s) {
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
  };
  // At 9 digits, 0.000012345 has exponent -5 and stays fixed ("0.000012345"), while 1.2e-6 becomes
  // "1.2E-0006". An exponent of 9 or more gives, for example, "1E+0010".
  if (exponent >= precision || exponent < -5) {
    std::string mantissa = stripZeros(std::string(buffer, static_cast<size_t>(e - buffer)));
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%0*d", exponent < 0 ? '-' : '+', exponentDigits,
                  std::abs(exponent));
    return mantissa + exp;
  }
  // precision - 1 - exponent decimals keep `precision` significant digits: 123.456 has exponent 2,
  // takes 6 decimals ("123.456000") and is stripped to "123.456".
  std::snprintf(buffer, sizeof buffer, "%.*Lf", std::max(0, precision - 1 - exponent), value);
  return stripZeros(buffer);
}

std::string FormatTableValue(Extended value) { return FormatGeneral(value, 9, 4); }

bool ParameterDialog::EditParameters(const std::vector<Row>& rows, const char* caption) {
  return Show(rows, true, caption);
}

bool ParameterDialog::EditValues(const std::vector<Row>& rows, const char* caption) {
  return Show(rows, false, caption);
}

bool ParameterDialog::Show(const std::vector<Row>& rows, bool withMarks, const char* caption) {
  const int n = static_cast<int>(rows.size());
  std::vector<Extended> values(n);
  // Each row's value pointer is dereferenced, so every row needs one.
  for (int i = 0; i < n; ++i) values[i] = *rows[i].value;
  std::vector<PromptRow> prompt(n);
  for (int i = 0; i < n; ++i) {
    prompt[i].label = rows[i].label;
    prompt[i].text = FormatParameter(values[i]);
    prompt[i].markEnabled = withMarks && rows[i].mark != nullptr;
    // The mark box is checked only when it is enabled and the stored mark is nonzero.
    prompt[i].mark = prompt[i].markEnabled && *rows[i].mark != 0;
  }
  // On cancel nothing is written.
  if (!prompt_.PromptParameters(caption, prompt)) return false;
  // Parse everything first so a row that fails leaves the block unchanged. A row left as shown
  // keeps its value: 11 decimals cannot show every value (1e-12 shows as 0.0).
  for (int i = 0; i < n; ++i) {
    if (prompt[i].text == FormatParameter(values[i])) continue;
    const auto parsed = ParseParameterText(prompt[i].text);
    // A text that does not parse keeps the previous value.
    if (parsed) values[i] = *parsed;
  }
  // Every value is written back, but a mark is written only where its box was enabled.
  for (int i = 0; i < n; ++i) {
    *rows[i].value = Real48(values[i]);
    if (prompt[i].markEnabled) *rows[i].mark = prompt[i].mark ? 1 : 0;
  }
  return true;
}

void ParameterTable::ListParameter(bool first, const std::string& name, Extended value) {
  // A first parameter fills the row already there (the block's row); any other parameter, or a
  // first one with no rows yet, appends a row.
  if (!first || rows.empty()) rows.push_back({});
  rows.back().parameter = name;
  rows.back().value = FormatTableValue(value);
  // The exact value is kept beside the 9-digit text.
  rows.back().exactValue = value;
}

}  // namespace veltan
