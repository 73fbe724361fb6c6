/*
 * Converts between the kept double and the 6-byte layout described with the type. FromBytes
 * restores the hidden leading bit and scales, and ToBytes inverts this through frexp.
 */
#include "core/Real48.h"

#include <cmath>

namespace veltan {

void Real48::ThrowOverflow() { throw ArithmeticOverflow(); }

Real48 Real48::FromBytes(const Bytes& bytes) {
  Real48 r;
  if (bytes[0] == 0) return r;
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  const bool negative = fraction & (std::uint64_t{1} << 39);
  fraction &= (std::uint64_t{1} << 39) - 1;
  const std::uint64_t significand = fraction | (std::uint64_t{1} << 39);
  // The significand is an integer carrying 39 fraction bits, so the power is the format exponent
  // minus 39.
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
