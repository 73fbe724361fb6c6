// A fuzz input read as a structure: small choices, bounded counts, numbers and short texts taken
// from the front of the bytes. Past the end every read gives its smallest value, so any input,
// even an empty one, decodes to a valid structure, and a byte changed by the fuzzer changes one
// field of it.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/Real48.h"

namespace veltan::fuzzing {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Flag() { return Byte() & 1; }
  // A whole number in lowest..highest.
  int Int(int lowest, int highest) {
    const unsigned span = static_cast<unsigned>(highest - lowest) + 1;
    unsigned value = Byte();
    if (span > 256) value = value << 8 | Byte();
    return lowest + static_cast<int>(value % span);
  }
  // Mostly values a person would type (-128..128 in steps of 1/256), sometimes one of the values
  // that break arithmetic, sometimes any double at all.
  Extended Real() {
    const std::uint8_t kind = Byte();
    if (kind < 200) {
      const auto raw = static_cast<std::int16_t>(Byte() << 8 | Byte());
      return raw / 256.0L;
    }
    if (kind < 240) {
      static constexpr Extended kSpecial[] = {0,     -0.0L, 1,     -1,     0.5,   3,      10,
                                              100,   1e-5,  1e-12, 1e-300, 1e15,  1e16,   1e30,
                                              1e300, -1e300, 1e-4, 10000,  0.001, 3.14159265358979L};
      return kSpecial[(kind - 200) % std::size(kSpecial)];
    }
    if (kind < 250) {
      static constexpr Extended kBroken[] = {std::numeric_limits<double>::infinity(),
                                             -std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::quiet_NaN(),
                                             std::numeric_limits<double>::max(),
                                             std::numeric_limits<double>::denorm_min()};
      return kBroken[(kind - 240) % std::size(kBroken)];
    }
    double value = 0;
    std::uint8_t bytes[sizeof value] = {};
    for (auto& b : bytes) b = Byte();
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
  // A text of at most `longest` bytes: a length byte, then the bytes.
  std::string Text(size_t longest) {
    const size_t length = Byte() % (longest + 1);
    std::string text;
    for (size_t i = 0; i < length && !Empty(); ++i) text += static_cast<char>(Byte());
    return text;
  }
  // Everything not read yet.
  std::string Rest() {
    std::string text(reinterpret_cast<const char*>(data_ + at_), size_ - std::min(at_, size_));
    at_ = size_;
    return text;
  }

 private:
  const std::uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace veltan::fuzzing
