// The delay settings of the serial port ("Настройка задержек"): five fields in the order read
// interval, read multiplier, read constant, write multiplier, write constant. Applying them sets
// every field that holds a whole number; each other field gets its message and is emptied, and
// the rest are still applied.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/SerialPort.h"

namespace veltan {

class Messages;
class SerialLink;

constexpr int kDelayFields = 5;
using DelayTexts = std::array<std::string, kDelayFields>;

// What the fields show: the port's current values.
DelayTexts DelayTextsOf(const SerialTimeouts& timeouts);
// A whole number of milliseconds (blanks around it allowed); none for anything else.
std::optional<int> ParseDelay(const std::string& text);

// The message for field `field` whose text is refused: the "forgot" message when it is empty,
// otherwise the "mistake" message, a line break, the text and " - не число!".
std::string DelayMessage(int field, const std::string& text);

// "Установить задержеки": applies the fields to the link in one update; a refused field shows
// its message and is emptied. Returns the last refused field (which takes the focus), if any.
std::optional<int> ApplyDelays(SerialLink& link, DelayTexts& texts, Messages& messages);

}  // namespace veltan
