// The byte code of the COM-port block: one signed value per character, in quanta of 5/128, as
// the equipment on the line speaks it. The code is not symmetric: the character sent for x and
// the value read back from the same character differ (an echoing device returns about -x), and
// the character 127 received means "no new value".
#pragma once

#include <cstdint>
#include <optional>

#include "core/Real48.h"

namespace veltan {

// One step of the code: the codes span about +-5 units.
constexpr Extended kByteQuantum = 0.0390625L;  // 5/128

// The character sent for x: m = x / q rounded to the nearest integer (ties to even) and limited
// to 127; 128 - m, or 255 when m < -127. So 1..255, with 128 for x = 0.
std::uint8_t EncodeSent(Extended x);
// The value of a received character d: q (d - 127) for d >= 128, q (d - 128) for d <= 126;
// none for 127 (the output keeps its value).
std::optional<Extended> DecodeReceived(std::uint8_t d);

// The equipment's side of the same code.
// The value a character sent by the block stands for: q (128 - b).
Extended DecodeSent(std::uint8_t b);
// The character that makes the block read the value nearest to y among those the code holds
// (q, 2q ... 128q and -2q ... -127q; never NUL, which a port may drop).
std::uint8_t EncodeReply(Extended y);

}  // namespace veltan
