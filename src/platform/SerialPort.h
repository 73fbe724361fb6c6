// The serial link to outside equipment as a run sees it: one character out per step and the
// last character received. The desktop's port and a scripted one for tests implement it.
#pragma once

#include <cstdint>
#include <optional>

namespace veltan {

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Sends one character; false when the port failed.
  virtual bool Write(std::uint8_t byte) = 0;
  // The last character received since the port was opened, if any.
  virtual std::optional<std::uint8_t> LastReceived() const = 0;
  // The port has gone away (closed far end, removed device): a run ends at the next step.
  virtual bool Failed() const = 0;
};

}  // namespace veltan
