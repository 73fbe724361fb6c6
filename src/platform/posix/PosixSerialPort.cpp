/*
 * Drives a POSIX terminal device as a non-blocking serial port. Open locks and configures the
 * device, and Write queues characters and sends what the line takes at once. Nothing else happens
 * until the host calls Poll, directly or through WaitUntil. Poll sends the rest of the queue,
 * gathers everything that has arrived into a buffer that ReadAll empties, and notifies the events
 * object. A device found gone is handed to Vanished, which releases it and sends PortError and
 * then PortClosed; Release puts back the terminal settings saved at Open.
 */
#include "platform/posix/PosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "serial/PortNames.h"

namespace veltan {

namespace {

// Maps an errno value to an error kind with the system's text. EWOULDBLOCK, which a lock held by
// another process gives, takes EBUSY's text, so that case reads as busy.
SerialError SystemError(int code) {
  SerialErrorKind kind = SerialErrorKind::Other;
  switch (code) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
      kind = SerialErrorKind::NotFound;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      kind = SerialErrorKind::Permission;
      break;
    case EBUSY:
    case EWOULDBLOCK:
      kind = SerialErrorKind::Busy;
      code = EBUSY;
      break;
    case EIO:
    case EBADF:
    case EPIPE:
      kind = SerialErrorKind::Gone;
      break;
    default:
      break;
  }
  return {kind, std::strerror(code)};
}

// Only the rates listed are taken: 9600 gives B9600, while 14400 gives nothing, which Configure
// reports as Unsupported.
std::optional<speed_t> SpeedCode(std::int32_t rate) {
  static constexpr struct {
    std::int32_t rate;
    speed_t code;
  } kSpeeds[] = {{50, B50},         {75, B75},         {110, B110},       {134, B134},
                 {150, B150},       {200, B200},       {300, B300},       {600, B600},
                 {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
                 {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
                 {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};
  for (const auto& speed : kSpeeds)
    if (speed.rate == rate) return speed.code;
  return std::nullopt;
}

}  // namespace

PosixSerialPort::~PosixSerialPort() {
  // Cleared first so the Close below notifies no one.
  events_ = nullptr;
  Close();
}

std::optional<SerialError> PosixSerialPort::Open(const std::string& device,
                                                    const SerialSettings& settings,
                                                    const SerialTimeouts& timeouts) {
  // A device already open is closed first, with its PortClosed notification.
  Close();
  // Non-blocking, so neither this open nor any later read or write waits on the line; O_NOCTTY
  // keeps the device from becoming the controlling terminal.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SystemError(errno);
  // Closes the descriptor on failures before fd_ owns it; after that, Release does the closing.
  auto fail = [fd](const SerialError& error) {
    ::close(fd);
    return error;
  };
  // A file that is not a terminal is refused with ENOTTY's text and the kind Other.
  if (!::isatty(fd)) return fail(SystemError(ENOTTY));
  // Another program of ours holding the line has it locked; the exclusive mode keeps others out.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(SystemError(errno));
  ::ioctl(fd, TIOCEXCL);
  // Settings are put back at release only when they could be read here.
  restore_ = ::tcgetattr(fd, &original_) == 0;
  fd_ = fd;
  device_ = device;
  timeouts_ = timeouts;
  // Configure works on fd_, so fd_ is set first; a refused setting releases the device and leaves
  // the port closed without any notification.
  if (const auto error = Configure(settings)) {
    Release();
    return error;
  }
  // What the line held before the port was opened is not for this exchange.
  ::tcflush(fd_, TCIOFLUSH);
  // Emptied only once the port is open, so nothing from a former session is read or sent.
  received_.clear();
  queued_.clear();
  if (events_) events_->PortOpened();
  return std::nullopt;
}

void PosixSerialPort::Release() {
  if (fd_ < 0) return;
  // A terminal must not be left raw (and without echo) for whoever uses it next. What is still
  // queued is dropped rather than waited for: the line may be stuck.
  if (restore_) ::tcsetattr(fd_, TCSANOW, &original_);
  restore_ = false;
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

void PosixSerialPort::Close() {
  // Closing a closed port does nothing; received_ is kept, so characters that arrived can still be
  // taken after closing.
  if (fd_ < 0) return;
  Release();
  queued_.clear();
  if (events_) events_->PortClosed();
}

std::optional<SerialError> PosixSerialPort::Configure(const SerialSettings& settings) {
  // Kept even while closed, when nothing else happens; Write and Poll take their buffer limits
  // from it.
  settings_ = settings;
  if (fd_ < 0) return std::nullopt;
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return SystemError(errno);
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  const auto speed = SpeedCode(settings.baudRate);
  // Every refusal below returns before tcsetattr, so the device keeps the settings it had.
  if (!speed)
    return SerialError{SerialErrorKind::Unsupported,
                       "The speed " + std::to_string(settings.baudRate) + " is not supported"};
  ::cfsetispeed(&t, *speed);
  ::cfsetospeed(&t, *speed);
  t.c_cflag &= ~CSIZE;
  switch (settings.dataBits) {
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    case 8:
      t.c_cflag |= CS8;
      break;
    default:
      return SerialError{SerialErrorKind::Unsupported,
                         std::to_string(settings.dataBits) + " data bits are not supported"};
  }
  // CMSPAR fixes the parity bit: with PARODD it is always 1 (Mark), without it always 0 (Space).
  t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
  switch (settings.parity) {
    case Parity::None:
      break;
    case Parity::Odd:
      t.c_cflag |= PARENB | PARODD;
      break;
    case Parity::Even:
      t.c_cflag |= PARENB;
      break;
    case Parity::Mark:
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case Parity::Space:
      t.c_cflag |= PARENB | CMSPAR;
      break;
  }
  switch (settings.stopBits) {
    case StopBits::One:
      t.c_cflag &= ~CSTOPB;
      break;
    case StopBits::Two:
      t.c_cflag |= CSTOPB;
      break;
    case StopBits::OneAndHalf:
      return SerialError{SerialErrorKind::Unsupported, "1.5 stop bits are not supported"};
  }
  t.c_cflag &= ~CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (settings.flowControl == FlowControl::Hardware) t.c_cflag |= CRTSCTS;
  if (settings.flowControl == FlowControl::Software) t.c_iflag |= IXON | IXOFF;
  // Reads return at once with whatever has arrived, even nothing.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) return SystemError(errno);
  if (settings.flowControl == FlowControl::None) {
    // DTR and RTS held low; a pseudo-terminal has no such lines, which is no error.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
  }
  return std::nullopt;
}

std::optional<SerialError> PosixSerialPort::Write(const std::vector<std::uint8_t>& bytes) {
  // A closed port fails with EBADF's text, of kind Gone.
  if (fd_ < 0) return SystemError(EBADF);
  // The queue holds at most outputBufferSize characters (at least one); a write that would
  // overflow it is refused whole, so with a limit of 65536 and 65000 characters queued, a
  // 600-character write adds nothing.
  if (queued_.size() + bytes.size() > static_cast<size_t>(std::max(settings_.outputBufferSize, 1)))
    return SerialError{SerialErrorKind::Other, "The output buffer is full"};
  queued_.insert(queued_.end(), bytes.begin(), bytes.end());
  const auto error = Flush();
  // A line that has gone closes the port and notifies PortClosed; other errors leave the port open
  // with the unsent characters queued.
  if (error && error->kind == SerialErrorKind::Gone) Close();
  return error;
}

std::optional<SerialError> PosixSerialPort::Flush() {
  while (!queued_.empty()) {
    // Sent characters leave the queue and the rest is tried again; a zero-length write counts as
    // EIO, an error of kind Gone.
    const ssize_t n = ::write(fd_, queued_.data(), queued_.size());
    if (n > 0) {
      queued_.erase(queued_.begin(), queued_.begin() + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // sent at the next poll
    return SystemError(n < 0 ? errno : EIO);
  }
  return std::nullopt;
}

std::vector<std::uint8_t> PosixSerialPort::ReadAll() {
  std::vector<std::uint8_t> taken;
  // Swapping hands out the buffer without copying and leaves received_ empty.
  taken.swap(received_);
  return taken;
}

LineSignals PosixSerialPort::Lines() {
  LineSignals signals;
  int bits = 0;
  // A closed port, or a device where TIOCMGET fails, gives known = false.
  if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &bits) != 0) return signals;
  signals.known = true;
  signals.cts = bits & TIOCM_CTS;
  signals.dsr = bits & TIOCM_DSR;
  signals.rlsd = bits & TIOCM_CAR;
  signals.ring = bits & TIOCM_RNG;
  return signals;
}

std::vector<std::string> PosixSerialPort::PortsPresent() const { return SerialDevicesPresent(); }

void PosixSerialPort::Vanished(const SerialError& error) {
  // The error reaches listeners before the closing.
  Release();  // a device that has gone takes no settings: that failure is no news
  queued_.clear();
  if (events_) events_->PortError(error);
  if (events_) events_->PortClosed();
}

void PosixSerialPort::Poll() {
  if (fd_ < 0) return;
  // Queued characters go out first; a vanished device ends the poll, while another write failure
  // is notified and reading goes on.
  if (const auto error = Flush()) {
    if (error->kind == SerialErrorKind::Gone) return Vanished(*error);
    if (events_) events_->PortError(*error);
  }
  pollfd watched{fd_, POLLIN, 0};
  // A zero timeout only samples the device; if poll itself fails, this round reads nothing.
  if (::poll(&watched, 1, 0) < 0) return;
  const bool hungUp = watched.revents & (POLLHUP | POLLERR | POLLNVAL);
  bool arrived = false;
  std::uint8_t buffer[512];
  // Reads until the device has nothing more, since one poll may find more than the buffer's 512
  // characters.
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      received_.insert(received_.end(), buffer, buffer + n);
      arrived = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Any other read failure is taken as the device gone, whatever its kind: characters read this
    // round are announced first, then the port is closed.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      const SerialError error = SystemError(errno);
      if (arrived && events_) events_->CharactersReceived();
      return Vanished({SerialErrorKind::Gone, error.text});
    }
    break;
  }
  // Only the newest characters are kept when more arrive than the input buffer holds.
  const size_t limit = static_cast<size_t>(std::max(settings_.inputBufferSize, 1));
  // With a limit of 4 and 6 characters held, the oldest 2 are erased.
  if (received_.size() > limit) received_.erase(received_.begin(), received_.end() - limit);
  if (arrived && events_) events_->CharactersReceived();
  // A hang-up counts as the device gone only in a round that read nothing, so characters arriving
  // with it are delivered first and the next poll closes the port; fd_ >= 0 skips this when the
  // port was closed during this poll.
  if (hungUp && !arrived && fd_ >= 0) Vanished(SystemError(EIO));
}

void PosixSerialPort::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  // A past deadline polls at once, and a closed port just sleeps; otherwise ppoll ends at the
  // deadline or earlier when input or a hang-up is reported. For example, 1.25 s left becomes 1 s
  // and 250000000 ns.
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left > std::chrono::steady_clock::duration::zero()) {
    if (fd_ < 0) {
      std::this_thread::sleep_until(deadline);
    } else {
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      const timespec timeout{static_cast<time_t>(ns / 1000000000),
                             static_cast<long>(ns % 1000000000)};
      pollfd watched{fd_, POLLIN, 0};
      ::ppoll(&watched, 1, &timeout, nullptr);
    }
  }
  Poll();
}

}  // namespace veltan
