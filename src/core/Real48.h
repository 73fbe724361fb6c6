// The 6-byte real in which every block value, parameter, coefficient and file number is kept.
//
// Layout (storage order): byte 0 = biased exponent e (bias 129, e = 0 means zero); bytes 1..5 =
// 39-bit fraction f, little-endian, with the sign in bit 7 of byte 5.
// value = (-1)^s * (1 + f / 2^39) * 2^(e - 129).
//
// A Real48 holds a value already rounded to that format; every such value is exact in a double,
// so the value is kept as a double and arithmetic is done in `Extended` (long double).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

namespace veltan {

using Extended = long double;

// Raised when a value does not fit the 6-byte format (the host's arithmetic overflow).
class ArithmeticOverflow : public std::runtime_error {
 public:
  ArithmeticOverflow() : std::runtime_error("Arithmetic overflow") {}
};

class Real48 {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  constexpr Real48() = default;
  // Rounds to the nearest 6-byte value (ties to even); throws ArithmeticOverflow when out of range.
  Real48(Extended value) : value_(Round(value)) {}  // NOLINT: implicit on purpose, like a store

  static Real48 FromExtended(Extended value) { return Real48(value); }
  static Real48 FromBytes(const Bytes& bytes);
  Bytes ToBytes() const;

  Extended ToExtended() const { return value_; }
  double ToDouble() const { return value_; }
  operator Extended() const { return value_; }  // NOLINT: reads promote to extended

  // Largest finite magnitude: (2 - 2^-39) * 2^126.
  static constexpr double kMax = 1.7014118346031449e38;  // 2^127 - 2^87

 private:
  static double Round(Extended value);
  double value_ = 0.0;
};

}  // namespace veltan
