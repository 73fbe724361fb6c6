// veltan-plant: a simulated plant at the far end of a serial line, for trying the COM-port block
// without equipment. It answers every character received with one character: the output of a
// first-order lag K / (T s + 1) in the block's byte code, after the input the character carries
// has acted on the lag for one step H:
//   u = q (128 - b),   y := y + (1 - exp(-H / T)) (K u - y)   (T = 0: y := K u),
// answered as the character the block reads as the value nearest to y.
// With --echo it returns each character as it came (a loop-back plug).
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "serial/ByteCode.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

int Usage(const char* problem) {
  std::fprintf(stderr,
               "veltan-plant: %s\n"
               "usage: veltan-plant DEVICE [--gain K] [--time-constant T] [--step H] [--echo]\n"
               "                    [--log FILE]\n"
               "  answers each character received on DEVICE with the output of the lag\n"
               "  K / (T s + 1) (defaults K = 1, T = 0.5 s, H = 0.01 s) in the byte code of the\n"
               "  COM-port block; --log writes one line per character: received answered\n",
               problem);
  return 2;
}

bool ParseNumber(const char* text, double& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && errno == 0 && std::isfinite(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no device");
  std::string device;
  double gain = 1, timeConstant = 0.5, step = 0.01;
  bool echo = false;
  std::FILE* log = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto number = [&](double& value) { return i + 1 < argc && ParseNumber(argv[++i], value); };
    if (arg == "--gain") {
      if (!number(gain)) return Usage("--gain needs a number");
    } else if (arg == "--time-constant") {
      if (!number(timeConstant) || timeConstant < 0)
        return Usage("--time-constant needs a number of at least 0");
    } else if (arg == "--step") {
      if (!number(step) || step <= 0) return Usage("--step needs a positive number");
    } else if (arg == "--echo") {
      echo = true;
    } else if (arg == "--log") {
      if (i + 1 >= argc) return Usage("--log needs a file");
      log = std::fopen(argv[++i], "w");
      if (!log) {
        std::fprintf(stderr, "veltan-plant: cannot write %s: %s\n", argv[i], std::strerror(errno));
        return 1;
      }
    } else if (arg.rfind("--", 0) == 0 || !device.empty()) {
      return Usage(("unexpected argument " + arg).c_str());
    } else {
      device = arg;
    }
  }
  if (device.empty()) return Usage("no device");

  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "veltan-plant: cannot open %s: %s\n", device.c_str(),
                 std::strerror(errno));
    return 1;
  }
  // The line is ours alone, as it is for the workbench's port.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    std::fprintf(stderr, "veltan-plant: cannot open %s: %s\n", device.c_str(),
                 std::strerror(EBUSY));
    return 1;
  }
  termios t{};
  if (::tcgetattr(fd, &t) != 0) {
    std::fprintf(stderr, "veltan-plant: %s: %s\n", device.c_str(), std::strerror(errno));
    return 1;
  }
  // 9600 baud, 8 data bits, no parity, one stop bit, no flow control: the block's defaults.
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CSTOPB | CRTSCTS);
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &t);

  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  const double share = timeConstant > 0 ? 1 - std::exp(-step / timeConstant) : 1;
  long double y = 0;
  long answered = 0;
  int status = 0;
  while (!stopRequested) {
    pollfd watched{fd, POLLIN, 0};
    const int ready = ::poll(&watched, 1, 200);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) continue;
    unsigned char received[256];
    const ssize_t n = ::read(fd, received, sizeof received);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      // The line has gone: the other end closed it (EIO on a pseudo-terminal), or it failed.
      if (n < 0 && errno != EIO) {
        std::fprintf(stderr, "veltan-plant: %s: %s\n", device.c_str(), std::strerror(errno));
        status = 1;
      }
      break;
    }
    for (ssize_t i = 0; i < n; ++i) {
      unsigned char answer = received[i];
      if (!echo) {
        const long double u = veltan::DecodeSent(received[i]);
        y += share * (gain * u - y);
        answer = veltan::EncodeReply(y);
      }
      if (::write(fd, &answer, 1) != 1) {
        std::fprintf(stderr, "veltan-plant: %s: %s\n", device.c_str(), std::strerror(errno));
        stopRequested = 1;
        status = 1;
        break;
      }
      ++answered;
      if (log) {
        std::fprintf(log, "%d %d\n", received[i], answer);
        std::fflush(log);
      }
    }
  }
  std::fprintf(stderr, "veltan-plant: %ld characters answered\n", answered);
  if (log) std::fclose(log);
  ::close(fd);
  return status;
}
