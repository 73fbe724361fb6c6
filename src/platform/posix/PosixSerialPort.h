// A serial port on a POSIX terminal device (a serial line, a USB adapter, or one
// end of a pseudo-terminal pair) driven without a toolkit. Nothing runs behind the caller's back:
// characters are taken and failures noticed when the host pumps events (Poll, WaitUntil), which
// the run does at its fixed points, as the desktop's event loop would.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SerialPort.h"

namespace veltan {

class PosixSerialPort final : public SerialPort {
 public:
  PosixSerialPort() = default;
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  std::optional<SerialError> Open(const std::string& device, const SerialSettings& settings,
                                  const SerialTimeouts& timeouts) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  std::optional<SerialError> Configure(const SerialSettings& settings) override;
  void SetTimeouts(const SerialTimeouts& timeouts) override { timeouts_ = timeouts; }
  std::optional<SerialError> Write(const std::vector<std::uint8_t>& bytes) override;
  std::vector<std::uint8_t> ReadAll() override;
  LineSignals Lines() override;
  std::vector<std::string> PortsPresent() const override;

  // Sends what is queued, takes what has arrived and notifies; notices a vanished device.
  void Poll();
  // Waits until the deadline, or less when characters arrive, then polls.
  void WaitUntil(std::chrono::steady_clock::time_point deadline);

  const std::string& DevicePath() const { return device_; }
  const SerialTimeouts& Timeouts() const { return timeouts_; }

 private:
  // Writes as much of the queue as the line takes now.
  std::optional<SerialError> Flush();
  // The port failed under the caller: the device is closed and the error notified.
  void Vanished(const SerialError& error);

  // Gives the device back with the terminal settings it had before the port was opened.
  void Release();

  int fd_ = -1;
  std::string device_;
  // The device's terminal settings before it was opened, restored when it is closed.
  termios original_{};
  bool restore_ = false;
  SerialSettings settings_;
  SerialTimeouts timeouts_;
  std::vector<std::uint8_t> received_;
  std::vector<std::uint8_t> queued_;
};

}  // namespace veltan
