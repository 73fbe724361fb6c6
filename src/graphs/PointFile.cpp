#include "graphs/PointFile.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "scheme/AtomicFile.h"
#include "scheme/Cp1251.h"

namespace veltan {

namespace {

constexpr std::string_view kSignature = "Created by programm VELTAN";
constexpr std::string_view kEol = "\r\n";
// Characters 20..24 of line 4 hold the count.
constexpr size_t kCountColumn = 19, kCountWidth = 5;
// The largest file worth reading: 99 999 points of 60-odd characters fit with room to spare.
constexpr size_t kReadLimit = size_t{16} << 20;

// A number in a field of 23: sign or blank, d.dddddddddddddd, "E", exponent sign, four digits.
// Every 6-byte real has at most 12 significant decimal digits, so 15 give it back exactly.
void AppendNumber(std::string& out, double value) {
  char digits[40];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
  std::string_view text(digits, error == std::errc() ? end - digits : 0);
  const size_t e = text.find('e');
  if (e == std::string_view::npos) throw std::runtime_error("cannot format a point value");
  std::string_view mantissa = text.substr(0, e);
  out += mantissa.front() == '-' ? '-' : ' ';
  if (mantissa.front() == '-') mantissa.remove_prefix(1);
  out += mantissa;
  out += 'E';
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  out += exponent < 0 ? '-' : '+';
  char field[16];
  std::snprintf(field, sizeof field, "%04d", std::abs(exponent));
  out += field;
}

std::string UpperCaseName(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if ((c == 0xD0 || c == 0xD1) && i + 1 < utf8.size()) {
      // Cyrillic а..я (U+0430..U+044F) and ѐ..џ (U+0450..U+045F) to their capitals.
      const char32_t point = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      char32_t upper = point;
      if (point >= 0x430 && point <= 0x44F) upper = point - 0x20;
      if (point >= 0x450 && point <= 0x45F) upper = point - 0x50;
      out += static_cast<char>(0xC0 | (upper >> 6));
      out += static_cast<char>(0x80 | (upper & 0x3F));
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The name after the last '/', split at its last '.' (a name without '.' has no extension).
struct NameParts {
  std::string base, extension;
};

NameParts SplitName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

bool IsPntExtension(const std::string& extension) {
  if (extension.size() != 4 || extension[0] != '.') return false;
  const char* const pnt = "pnt";
  for (int i = 0; i < 3; ++i)
    if ((extension[i + 1] | 0x20) != pnt[i]) return false;
  return true;
}

// Lines ending in LF, a CR before it dropped. Text after the last LF is not a line: a file cut
// inside a point line must not pass the cut number for the whole one.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  bool Next(std::string_view& line) {
    const size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return false;
    line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view rest_;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view& s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal real as the file writes it (also without exponent or with a '+' sign); no infinities,
// NaNs or hexadecimal forms.
bool ReadNumber(std::string_view& s, double& value) {
  SkipBlanks(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  const bool startsWithDigit =
      !s.empty() && (IsDigit(s.front()) || (s.front() == '.' && s.size() > 1 && IsDigit(s[1])));
  if (!startsWithDigit) return false;
  const auto [end, error] =
      std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (error != std::errc()) return false;
  if (end != s.data() + s.size() && !IsBlank(*end)) return false;
  s.remove_prefix(end - s.data());
  if (negative) value = -value;
  return true;
}

// "k.   X   Y": the index field is skipped, X and Y must be the rest of the line.
bool ReadPoint(std::string_view line, Real48& x, Real48& y) {
  SkipBlanks(line);
  size_t digits = 0;
  while (digits < line.size() && IsDigit(line[digits])) ++digits;
  if (digits == 0 || digits >= line.size() || line[digits] != '.') return false;
  line.remove_prefix(digits + 1);
  double xv, yv;
  if (!ReadNumber(line, xv) || !ReadNumber(line, yv)) return false;
  SkipBlanks(line);
  if (!line.empty()) return false;
  try {
    x = Real48(xv);
    y = Real48(yv);
  } catch (const ArithmeticOverflow&) {
    return false;  // beyond the 6-byte range
  }
  return true;
}

// The count field: an unsigned decimal integer, blanks around it allowed. A sixth digit right
// after the field means the count does not fit and would be misread.
bool ReadCount(std::string_view line, int& count) {
  if (line.size() <= kCountColumn) return false;
  if (line.size() > kCountColumn + kCountWidth && IsDigit(line[kCountColumn + kCountWidth]))
    return false;
  std::string_view field = line.substr(kCountColumn, kCountWidth);
  SkipBlanks(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
  if (field.empty()) return false;
  for (char c : field)
    if (!IsDigit(c)) return false;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), count);
  return error == std::errc() && end == field.data() + field.size();
}

PointFileResult Parse(std::string_view text, const std::string& path) {
  PointFileResult result;
  const NameParts name = SplitName(path);
  if (!IsPntExtension(name.extension)) {
    result.status = PointFileStatus::NotPntName;
    return result;
  }
  LineReader lines(text);
  std::string_view line;
  lines.Next(line);  // title
  if (!lines.Next(line) || line != kSignature) {
    result.status = PointFileStatus::NotOurs;
    return result;
  }
  lines.Next(line);  // empty
  int count = 0;
  if (!lines.Next(line) || !ReadCount(line, count)) {
    result.status = PointFileStatus::CountInvalid;
    return result;
  }
  for (int skipped = 0; skipped < 3; ++skipped) {  // step kind, the character 0, column heads
    if (!lines.Next(line)) {
      result.status = PointFileStatus::Damaged;
      return result;
    }
  }
  Curve& curve = result.curve;
  curve.x.resize(count);
  curve.y.resize(count);
  for (int k = 0; k < count; ++k) {
    if (!lines.Next(line) || !ReadPoint(line, curve.x[k], curve.y[k])) {
      result.status = PointFileStatus::Damaged;
      curve.Clear();
      return result;
    }
  }
  curve.caption = UpperCaseName(name.base);
  return result;
}

}  // namespace

std::string PointFileText(const Curve& curve, const std::string& plotTitle, bool variableStep) {
  const int n = curve.Count();
  std::string text;
  text.reserve(200 + static_cast<size_t>(n) * 64);
  text.append("Points of ").append(plotTitle).append(kEol);
  text.append(kSignature).append(kEol);
  text.append(kEol);
  text.append("Number of points = ").append(std::to_string(n)).append(kEol);
  text.append(variableStep ? "Step is variable" : "Step is constant").append(kEol);
  text.push_back('\0');
  text.append(kEol);
  text.append(13, ' ').append("X").append(19, ' ').append("Y").append(kEol);
  for (int k = 1; k <= n; ++k) {
    text.append(std::to_string(k)).append(".   ");
    AppendNumber(text, curve.x[k - 1].ToDouble());
    text.append("   ");
    AppendNumber(text, curve.y[k - 1].ToDouble());
    text.append(kEol);
  }
  text.append(kEol);
  return text;
}

void WritePointFile(const std::string& path, const Curve& curve, const std::string& plotTitle,
                    bool variableStep) {
  if (curve.Count() > kMaxPointFileCount)
    throw std::runtime_error("a point file holds at most " + std::to_string(kMaxPointFileCount) +
                             " points");
  WriteFileAtomically(path, Utf8ToCp1251(PointFileText(curve, plotTitle, variableStep)));
}

std::string PointFileMessage(PointFileStatus status) {
  switch (status) {
    case PointFileStatus::CountInvalid:
    case PointFileStatus::Damaged:
    case PointFileStatus::Unreadable:
      return "File read error";
    default:
      return "";
  }
}

PointFileResult ParsePointFileText(const std::string& text, const std::string& path) {
  return Parse(text, path);
}

PointFileResult ReadPointFile(const std::string& path) {
  if (!IsPntExtension(SplitName(path).extension)) return {PointFileStatus::NotPntName, {}};
  // Only the first kReadLimit bytes can matter: lines cut there end the text unterminated.
  const auto bytes = ReadFileStart(path, kReadLimit);
  if (!bytes) return {PointFileStatus::Unreadable, {}};
  return Parse(std::string(bytes->begin(), bytes->end()), path);
}

}  // namespace veltan
