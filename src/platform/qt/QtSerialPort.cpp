#include "platform/qt/QtSerialPort.h"

#include <QSerialPortInfo>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#endif

namespace veltan {

namespace {

SerialErrorKind KindOf(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::DeviceNotFoundError:
      return SerialErrorKind::NotFound;
    case QSerialPort::PermissionError:
      return SerialErrorKind::Permission;
    case QSerialPort::OpenError:
      return SerialErrorKind::Busy;
    // A read that fails leaves a port that cannot deliver any more (on Linux the device has
    // gone or the far end of a pseudo-terminal closed): as good as an invalid handle.
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
      return SerialErrorKind::Gone;
    case QSerialPort::UnsupportedOperationError:
      return SerialErrorKind::Unsupported;
    default:
      return SerialErrorKind::Other;
  }
}

QSerialPort::Parity ParityOf(Parity parity) {
  switch (parity) {
    case Parity::Odd:
      return QSerialPort::OddParity;
    case Parity::Even:
      return QSerialPort::EvenParity;
    case Parity::Mark:
      return QSerialPort::MarkParity;
    case Parity::Space:
      return QSerialPort::SpaceParity;
    default:
      return QSerialPort::NoParity;
  }
}

QSerialPort::StopBits StopBitsOf(StopBits stopBits) {
  switch (stopBits) {
    case StopBits::OneAndHalf:
      return QSerialPort::OneAndHalfStop;
    case StopBits::Two:
      return QSerialPort::TwoStop;
    default:
      return QSerialPort::OneStop;
  }
}

QSerialPort::FlowControl FlowOf(FlowControl flow) {
  switch (flow) {
    case FlowControl::Hardware:
      return QSerialPort::HardwareControl;
    case FlowControl::Software:
      return QSerialPort::SoftwareControl;
    default:
      return QSerialPort::NoFlowControl;
  }
}

}  // namespace

QtSerialPort::QtSerialPort(QObject* parent) : QObject(parent) {
  connect(&port_, &QSerialPort::readyRead, this, [this] {
    if (events_) events_->CharactersReceived();
  });
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::ErrorOccurred);
}

QtSerialPort::~QtSerialPort() {
  events_ = nullptr;
  Close();
}

SerialError QtSerialPort::TakeError() {
  SerialError error{KindOf(port_.error()), port_.errorString().toStdString()};
  port_.clearError();
  return error;
}

bool QtSerialPort::Apply(const SerialSettings& settings) {
  return port_.setBaudRate(settings.baudRate) &&
         port_.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)) &&
         port_.setParity(ParityOf(settings.parity)) &&
         port_.setStopBits(StopBitsOf(settings.stopBits)) &&
         port_.setFlowControl(FlowOf(settings.flowControl));
}

std::optional<SerialError> QtSerialPort::Open(const std::string& device,
                                              const SerialSettings& settings,
                                              const SerialTimeouts& timeouts) {
  Close();
  quiet_ = true;
  timeouts_ = timeouts;
  linesUnknown_ = false;
  port_.setPortName(QString::fromStdString(device));
  port_.setReadBufferSize(settings.inputBufferSize);
  if (!Apply(settings) || !port_.open(QIODevice::ReadWrite)) {
    const SerialError error = TakeError();
    if (port_.isOpen()) port_.close();
    quiet_ = false;
    return error;
  }
#ifdef Q_OS_UNIX
  // The line is ours alone, as it is for the batch program's port and the plant simulator.
  if (::flock(static_cast<int>(port_.handle()), LOCK_EX | LOCK_NB) != 0) {
    port_.close();
    quiet_ = false;
    return SerialError{SerialErrorKind::Busy, std::strerror(EBUSY)};
  }
#endif
  // Settings refused by an open device (1.5 stop bits on most systems) close it again.
  if (!Apply(settings)) {
    const SerialError error = TakeError();
    port_.close();
    quiet_ = false;
    return error;
  }
  if (settings.flowControl == FlowControl::None) {
    // DTR and RTS held low; a pseudo-terminal has no such lines, which is no error.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.clearError();
  }
  port_.clear(QSerialPort::AllDirections);
  quiet_ = false;
  if (events_) events_->PortOpened();
  return std::nullopt;
}

void QtSerialPort::Close() {
  if (!port_.isOpen()) return;
  quiet_ = true;
  port_.close();
  port_.clearError();
  quiet_ = false;
  if (events_) events_->PortClosed();
}

std::optional<SerialError> QtSerialPort::Configure(const SerialSettings& settings) {
  quiet_ = true;
  port_.setReadBufferSize(settings.inputBufferSize);
  const bool applied = Apply(settings);
  std::optional<SerialError> error;
  if (!applied) error = TakeError();
  quiet_ = false;
  return error;
}

std::optional<SerialError> QtSerialPort::Write(const std::vector<std::uint8_t>& bytes) {
  quiet_ = true;
  const qint64 written =
      port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  std::optional<SerialError> error;
  if (written < 0) error = TakeError();
  quiet_ = false;
  return error;
}

std::vector<std::uint8_t> QtSerialPort::ReadAll() {
  const QByteArray data = port_.readAll();
  return {data.begin(), data.end()};
}

LineSignals QtSerialPort::Lines() {
  LineSignals lines;
  if (!port_.isOpen() || linesUnknown_) return lines;
  quiet_ = true;
  const QSerialPort::PinoutSignals pins = port_.pinoutSignals();
  if (port_.error() != QSerialPort::NoError) {
    // A device without modem lines (a pseudo-terminal) is not asked again.
    port_.clearError();
    linesUnknown_ = true;
    quiet_ = false;
    return lines;
  }
  quiet_ = false;
  lines.known = true;
  lines.cts = pins & QSerialPort::ClearToSendSignal;
  lines.dsr = pins & QSerialPort::DataSetReadySignal;
  lines.rlsd = pins & QSerialPort::DataCarrierDetectSignal;
  lines.ring = pins & QSerialPort::RingIndicatorSignal;
  return lines;
}

std::vector<std::string> QtSerialPort::PortsPresent() const {
  std::vector<std::string> devices;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    devices.push_back(info.systemLocation().toStdString());
  return devices;
}

void QtSerialPort::ErrorOccurred(QSerialPort::SerialPortError error) {
  if (quiet_ || error == QSerialPort::NoError) return;
  SerialError taken = TakeError();
#ifdef Q_OS_UNIX
  // A line that hung up reads as the end of the file, which leaves the port's text to whatever
  // call failed before; what the line gives now to every read and write is EIO.
  pollfd watched{static_cast<int>(port_.handle()), POLLIN, 0};
  if (taken.kind == SerialErrorKind::Gone && ::poll(&watched, 1, 0) > 0 &&
      (watched.revents & (POLLHUP | POLLERR)))
    taken.text = std::strerror(EIO);
#endif
  if (events_) events_->PortError(taken);
}

}  // namespace veltan
