#include "analysis/CfFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "scheme/AtomicFile.h"

namespace veltan {

namespace {

constexpr int kMaxCoefficients = 256;
// Far above the largest file the writer produces; anything bigger is not a coefficient file.
constexpr size_t kMaxFileSize = 1 << 20;

// Every Real48 is exact in a double; 17 significant digits read back to the same double.
void AppendPolynomial(std::string& text, const Polynomial& p) {
  text += std::to_string(p.degree + 1) + "\n";
  char buffer[64];
  for (int i = 0; i <= p.degree; ++i) {
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(PolyCoef(p, i)),
                      std::chars_format::scientific, 16);
    text.append(buffer, result.ptr);
    text += '\n';
  }
}

// Whitespace-separated tokens: line breaks, the empty line and CR-LF endings all separate alike.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}

  std::optional<std::string_view> Next() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ == text_.size()) return std::nullopt;
    const size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

std::optional<Polynomial> ReadPolynomial(Tokens& tokens) {
  const auto countToken = tokens.Next();
  if (!countToken) return std::nullopt;
  int count = 0;
  const char* end = countToken->data() + countToken->size();
  const auto counted = std::from_chars(countToken->data(), end, count);
  if (counted.ec != std::errc() || counted.ptr != end || count < 1 || count > kMaxCoefficients)
    return std::nullopt;
  std::vector<Extended> coefficients;
  for (int i = 0; i < count; ++i) {
    auto token = tokens.Next();
    if (!token) return std::nullopt;
    if (token->size() > 1 && token->front() == '+') token->remove_prefix(1);
    double value = 0;
    const char* last = token->data() + token->size();
    const auto parsed = std::from_chars(token->data(), last, value);
    if (parsed.ec != std::errc() || parsed.ptr != last || !std::isfinite(value) ||
        std::fabs(value) > Real48::kMax)
      return std::nullopt;
    coefficients.push_back(value);
  }
  try {
    return Polynomial::FromCoefficients(coefficients);
  } catch (const ArithmeticOverflow&) {  // rounds up past the largest 6-byte value
    return std::nullopt;
  }
}

}  // namespace

void WriteCfFile(const std::string& path, const Polynomial& n, const Polynomial& d) {
  if (!n.Present() || !d.Present())
    throw std::invalid_argument("Cannot write " + path + ": the transfer function is absent");
  std::string text;
  AppendPolynomial(text, n);
  text += '\n';
  AppendPolynomial(text, d);
  try {
    WriteFileAtomically(path, text);
  } catch (const std::runtime_error& error) {
    // The writer names the file and the reason already ("cannot write PATH: ..."); the message
    // shown starts with a capital.
    std::string message = error.what();
    if (!message.empty()) message[0] = static_cast<char>(std::toupper(message[0]));
    throw std::runtime_error(message);
  }
}

std::optional<std::pair<Polynomial, Polynomial>> ReadCfFile(const std::string& path) {
  const auto bytes = ReadWholeFile(path, kMaxFileSize);
  if (!bytes) return std::nullopt;
  Tokens tokens(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  auto n = ReadPolynomial(tokens);
  if (!n) return std::nullopt;
  auto d = ReadPolynomial(tokens);
  if (!d) return std::nullopt;
  if (tokens.Next()) return std::nullopt;  // trailing matter: not a file this program wrote
  return std::make_pair(std::move(*n), std::move(*d));
}

}  // namespace veltan
