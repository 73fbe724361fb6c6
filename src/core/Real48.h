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
#include <cmath>
#include <cstdint>
#include <limits>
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
  // NOLINTNEXTLINE: implicit on purpose, like a store
  Real48(Extended value) : value_(static_cast<double>(Round(value))) {}

  static Real48 FromExtended(Extended value) { return Real48(value); }
  static Real48 FromBytes(const Bytes& bytes);
  Bytes ToBytes() const;

  Extended ToExtended() const { return value_; }
  double ToDouble() const { return value_; }
  operator Extended() const { return value_; }  // NOLINT: reads promote to extended

  // Largest finite magnitude: (2 - 2^-39) * 2^126.
  static constexpr double kMax = 1.7014118346031449e38;  // 2^127 - 2^87

 private:
  // The value rounded to the format, still extended: exact in a double.
  static Extended Round(Extended value);
  [[noreturn]] static void ThrowOverflow();
  double value_ = 0.0;
};

// Every block stores its output through this at every step, so it is inline, stays in the FPU
// registers and has one rarely taken branch. The significand is cut to 40 bits by splitting:
// with g = x (2^24 + 1), the sum g + (x - g) is x rounded to 64 - 24 bits, to nearest with ties
// to even, when the FPU rounds so (the default x87 mode: 64-bit precision, to nearest even).
inline Extended Real48::Round(Extended value) {
  static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must be the x87 type");
  const Extended splitter = 16777217.0L;  // 2^24 + 1
  const Extended scaled = value * splitter;
  const Extended rounded = scaled + (value - scaled);
  const Extended magnitude = std::fabs(rounded);
  // Beyond the largest 6-byte value, and NaN (from infinities and NaNs, and from the extended
  // encodings no arithmetic produces), is the host's overflow.
  if (!(magnitude <= Extended{kMax})) [[unlikely]]
    ThrowOverflow();
  // Below the smallest, 2^-128, the value flushes to +0 (so does -0).
  Extended result = magnitude < 0x1p-128L ? 0 : rounded;
#if defined(__GNUC__)
  // Keeps the choice on the FPU stack, so that the store to the double is one FPU store instead
  // of a trip through memory into a vector register.
  __asm__("" : "+t"(result));
#endif
  return result;
}

}  // namespace veltan
