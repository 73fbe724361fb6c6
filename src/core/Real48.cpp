#include "core/Real48.h"

#include <cmath>
#include <cstring>

namespace veltan {

namespace {

// x87 extended: 64-bit significand with explicit integer bit, 15-bit exponent (bias 16383).
struct ExtendedBits {
  std::uint64_t mantissa;
  std::uint16_t signExponent;
};

constexpr int kFractionBits = 39;
constexpr int kDroppedBits = 64 - 1 - kFractionBits;  // 24 low bits of the extended significand

}  // namespace

double Real48::Round(Extended value) {
  static_assert(sizeof(Extended) >= 10, "Extended must be the x87 80-bit type");
  if (value == 0) return 0.0;
  if (!std::isfinite(value)) throw ArithmeticOverflow();
  ExtendedBits bits{};
  std::memcpy(&bits, &value, 10);
  const bool negative = bits.signExponent & 0x8000;
  int exponent = (bits.signExponent & 0x7FFF) - 16383;
  std::uint64_t mantissa = bits.mantissa;
  if ((bits.signExponent & 0x7FFF) == 0) {  // extended denormal: far below the 6-byte range
    return 0.0;
  }
  // Round the significand to 40 bits, ties to even.
  const std::uint64_t dropped = mantissa & ((std::uint64_t{1} << kDroppedBits) - 1);
  std::uint64_t kept = mantissa >> kDroppedBits;
  const std::uint64_t half = std::uint64_t{1} << (kDroppedBits - 1);
  if (dropped > half || (dropped == half && (kept & 1))) ++kept;
  if (kept >> (kFractionBits + 1)) {  // carried into a new leading bit
    kept >>= 1;
    ++exponent;
  }
  const int biased = exponent + 129;
  if (biased <= 0) return 0.0;  // below the smallest 6-byte value: flushes to zero
  if (biased > 255) throw ArithmeticOverflow();
  // Assemble the double directly: the 39 fraction bits go to the top of its 52.
  const std::uint64_t fraction = kept & ((std::uint64_t{1} << kFractionBits) - 1);
  const std::uint64_t doubleBits = (std::uint64_t{negative} << 63) |
                                   (static_cast<std::uint64_t>(exponent + 1023) << 52) |
                                   (fraction << (52 - kFractionBits));
  double result;
  std::memcpy(&result, &doubleBits, sizeof result);
  return result;
}

Real48 Real48::FromBytes(const Bytes& bytes) {
  Real48 r;
  if (bytes[0] == 0) return r;
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  const bool negative = fraction & (std::uint64_t{1} << 39);
  fraction &= (std::uint64_t{1} << 39) - 1;
  const std::uint64_t significand = fraction | (std::uint64_t{1} << 39);
  const double magnitude = std::ldexp(static_cast<double>(significand), bytes[0] - 129 - 39);
  r.value_ = negative ? -magnitude : magnitude;
  return r;
}

Real48::Bytes Real48::ToBytes() const {
  Bytes bytes{};
  if (value_ == 0.0) return bytes;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value_), &exponent);  // in [0.5, 1)
  // value = fraction * 2^exponent = (1 + f/2^39) * 2^(exponent - 1)
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 40));
  std::uint64_t f = significand & ((std::uint64_t{1} << 39) - 1);
  if (value_ < 0) f |= std::uint64_t{1} << 39;
  bytes[0] = static_cast<std::uint8_t>(exponent - 1 + 129);
  for (int i = 1; i <= 5; ++i) {
    bytes[i] = static_cast<std::uint8_t>(f & 0xFF);
    f >>= 8;
  }
  return bytes;
}

}  // namespace veltan
