#include "serial/ByteCode.h"

#include <cmath>

namespace veltan {

std::uint8_t EncodeSent(Extended x) {
  if (std::isnan(x)) return 128;
  const Extended ratio = x / kByteQuantum;
  if (ratio >= 127) return 1;
  if (ratio < -128) return 255;
  // Ties to even, as the equipment's side rounds.
  const auto m = static_cast<int>(std::nearbyint(ratio));
  return m < -127 ? 255 : static_cast<std::uint8_t>(128 - m);
}

std::optional<Extended> DecodeReceived(std::uint8_t d) {
  if (d >= 128) return kByteQuantum * (d - 127);
  if (d <= 126) return kByteQuantum * (d - 128);
  return std::nullopt;
}

Extended DecodeSent(std::uint8_t b) { return kByteQuantum * (128 - b); }

std::uint8_t EncodeReply(Extended y) {
  if (std::isnan(y)) return 128;
  const Extended ratio = y / kByteQuantum;
  if (ratio >= 128) return 255;
  if (ratio <= -127) return 1;
  const auto n = static_cast<int>(std::nearbyint(ratio));
  // Neither 0 nor -q can be read back: q is nearest to values about 0, -2q to those about -q.
  if (n >= 1) return static_cast<std::uint8_t>(127 + n);
  if (n == 0) return 128;
  if (n == -1) return 126;
  return static_cast<std::uint8_t>(128 + n);
}

}  // namespace veltan
