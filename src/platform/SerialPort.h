// A serial port as the platform provides it: a device opened with line settings, characters
// written and received, the modem lines, and notifications delivered in the user-interface
// thread. The system's own port semantics (port names, the received character, failures during a
// run) live in serial/SerialLink over this interface. The desktop implements it with the
// toolkit's serial port; the scripted host with the POSIX terminal interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltan {

enum class Parity : std::uint8_t { None, Odd, Even, Mark, Space };
enum class StopBits : std::uint8_t { One, OneAndHalf, Two };
// None: no CTS or DSR output flow, DTR and RTS held low, no XON/XOFF either way.
enum class FlowControl : std::uint8_t { None, Hardware, Software };

struct SerialSettings {
  std::int32_t baudRate = 9600;
  int dataBits = 8;  // 5..8
  Parity parity = Parity::None;
  StopBits stopBits = StopBits::One;
  FlowControl flowControl = FlowControl::None;
  bool discardNull = true;  // received NUL characters are dropped
  int inputBufferSize = 65536;
  int outputBufferSize = 65536;
  bool operator==(const SerialSettings&) const = default;
};

// Serial communication timeouts in milliseconds: the interval allowed between two received
// characters (-1: a read returns at once with what has arrived), and per-character multiplier
// and constant of the total time allowed for a whole read and for a whole write (0 and 0: no
// limit).
struct SerialTimeouts {
  int readInterval = -1;
  int readMultiplier = 5;
  int readConstant = 0;
  int writeMultiplier = 0;
  int writeConstant = 0;
  bool operator==(const SerialTimeouts&) const = default;
};

// The modem status lines; `known` is false where the device has none (a pseudo-terminal).
struct LineSignals {
  bool known = false;
  bool cts = false, dsr = false, rlsd = false, ring = false;
};

enum class SerialErrorKind : std::uint8_t {
  NotFound,     // no such device
  Permission,   // no permission to open it
  Busy,         // opened by another program
  Gone,         // the handle is no longer valid: the device vanished or the far end closed
  Unsupported,  // a setting the device cannot take
  Other,
};

struct SerialError {
  SerialErrorKind kind = SerialErrorKind::Other;
  std::string text;  // the system's text for the error
};

// Notifications of a port, delivered in the user-interface thread.
class SerialPortEvents {
 public:
  virtual ~SerialPortEvents() = default;
  virtual void PortOpened() = 0;
  virtual void PortClosed() = 0;
  // Characters have been received; ReadAll takes them.
  virtual void CharactersReceived() = 0;
  // An error of an open port outside any call (a read failed, the device vanished).
  virtual void PortError(const SerialError& error) = 0;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  void SetEvents(SerialPortEvents* events) { events_ = events; }

  // Opens the device (a path such as /dev/ttyS0) with all settings applied; the error when it
  // cannot be opened or configured (the port is then closed).
  virtual std::optional<SerialError> Open(const std::string& device, const SerialSettings& settings,
                                          const SerialTimeouts& timeouts) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Settings changed while open; the error when the device refuses one.
  virtual std::optional<SerialError> Configure(const SerialSettings& settings) = 0;
  virtual void SetTimeouts(const SerialTimeouts& timeouts) = 0;
  // Sends the characters (queued when the line cannot take them yet).
  virtual std::optional<SerialError> Write(const std::vector<std::uint8_t>& bytes) = 0;
  // Every character received so far and not yet taken, without waiting.
  virtual std::vector<std::uint8_t> ReadAll() = 0;
  virtual LineSignals Lines() = 0;
  // Device paths of the serial ports present.
  virtual std::vector<std::string> PortsPresent() const = 0;

 protected:
  SerialPortEvents* events_ = nullptr;
};

}  // namespace veltan
