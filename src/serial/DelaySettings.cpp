/*
 * Converts between the serial port's five timeouts and the texts of the delay fields, and applies
 * edited texts to a SerialLink. Field maps a field index to its timeout member, and both
 * DelayTextsOf and ApplyDelays use it, so the two share one field order. ParseDelay decides which
 * texts are accepted, and DelayMessage picks the matching message from kMessages.
 */
#include "serial/DelaySettings.h"

#include <charconv>

#include "platform/Host.h"
#include "serial/SerialLink.h"

namespace veltan {

namespace {

struct FieldMessages {
  const char* empty;
  const char* mistaken;
};

// The entries follow the same field order as Field; each holds the message for an empty field and
// for a mistaken one.
constexpr FieldMessages kMessages[kDelayFields] = {
    {"Вы забыли ввести максимальное время для чтения задержек",
     "Допущена ошибка при вводе максимального времени для чтения задержек"},
    {"Вы забыли ввести множитель для чтения задержек",
     "Допущена ошибка при вводе множителя для чтения задержек"},
    {"Вы забыли ввести константу для чтения задержек",
     "Допущена ошибка при вводе константы для чтения задержек"},
    {"Вы забыли ввести множитель для записи задержек",
     "Допущена ошибка при вводе множителя для записи задержек"},
    {"Вы забыли ввести константу для записи задержек",
     "Допущена ошибка при вводе константы для записи задержек"},
};

// Any index above 3, not only 4, yields writeConstant.
int* Field(SerialTimeouts& timeouts, int field) {
  switch (field) {
    case 0:
      return &timeouts.readInterval;
    case 1:
      return &timeouts.readMultiplier;
    case 2:
      return &timeouts.readConstant;
    case 3:
      return &timeouts.writeMultiplier;
    default:
      return &timeouts.writeConstant;
  }
}

}  // namespace

DelayTexts DelayTextsOf(const SerialTimeouts& timeouts) {
  // The copy exists because Field takes a non-const reference.
  SerialTimeouts copy = timeouts;
  DelayTexts texts;
  for (int field = 0; field < kDelayFields; ++field)
    texts[field] = std::to_string(*Field(copy, field));
  return texts;
}

std::optional<int> ParseDelay(const std::string& text) {
  // Only spaces are trimmed, not tabs; an all-blank text is refused.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const size_t last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // A leading "+" is skipped unless a "-" follows it, so " +20 " gives 20 while "+-5" and a lone
  // "+" are refused.
  if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
  int value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // The whole trimmed text must be read, and the value must fit in an int: "2x" and values out of
  // int range give none.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string DelayMessage(int field, const std::string& text) {
  const FieldMessages& messages = kMessages[field];
  // A text of spaces alone gets the "forgot" message.
  if (text.find_first_not_of(' ') == std::string::npos) return messages.empty;
  return std::string(messages.mistaken) + "\n" + text + " - не число!";
}

std::optional<int> ApplyDelays(SerialLink& link, DelayTexts& texts, Messages& messages) {
  std::optional<int> focus;
  // Starts from the link's current values, so a refused field keeps its old timeout.
  SerialTimeouts timeouts = link.Timeouts();
  link.BeginUpdate();
  for (int field = 0; field < kDelayFields; ++field) {
    if (const auto value = ParseDelay(texts[field])) {
      *Field(timeouts, field) = *value;
      // Each accepted field is pushed at once; BeginUpdate and EndUpdate bracket all of the calls.
      link.SetTimeouts(timeouts);
      continue;
    }
    messages.ShowError(DelayMessage(field, texts[field]));
    texts[field].clear();
    // A later refusal overwrites an earlier one, so the last refused field is returned.
    focus = field;
  }
  link.EndUpdate();
  return focus;
}

}  // namespace veltan
