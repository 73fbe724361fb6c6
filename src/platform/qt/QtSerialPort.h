// The desktop's serial port on the toolkit's serial port. It lives in the user-interface thread,
// so its notifications (characters received, errors) arrive there, when the run lets events
// through.
#pragma once

#include <QObject>
#include <QSerialPort>

#include "platform/SerialPort.h"

namespace veltan {

class QtSerialPort final : public QObject, public SerialPort {
  Q_OBJECT
 public:
  explicit QtSerialPort(QObject* parent = nullptr);
  ~QtSerialPort() override;

  std::optional<SerialError> Open(const std::string& device, const SerialSettings& settings,
                                  const SerialTimeouts& timeouts) override;
  void Close() override;
  bool IsOpen() const override { return port_.isOpen(); }
  std::optional<SerialError> Configure(const SerialSettings& settings) override;
  // The toolkit's port reads and writes by events; the delays are kept as the port's settings.
  void SetTimeouts(const SerialTimeouts& timeouts) override { timeouts_ = timeouts; }
  std::optional<SerialError> Write(const std::vector<std::uint8_t>& bytes) override;
  std::vector<std::uint8_t> ReadAll() override;
  LineSignals Lines() override;
  std::vector<std::string> PortsPresent() const override;

 private:
  // The port's current error as the system tells it, cleared.
  SerialError TakeError();
  // Applies the settings to the port (open or not); false at the first one it refuses.
  bool Apply(const SerialSettings& settings);
  void ErrorOccurred(QSerialPort::SerialPortError error);

  QSerialPort port_;
  SerialTimeouts timeouts_;
  bool linesUnknown_ = false;
  // Errors of calls that return them are not notified a second time.
  bool quiet_ = false;
};

}  // namespace veltan
