// A pseudo-terminal for tests: the program opens its terminal end, the test holds the other.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace veltan::testing {

// A pseudo-terminal: the program opens its terminal end (Path()); the test holds the other end.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
      path_ = ::ptsname(master_);
  }
  ~PseudoTerminal() { Close(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Ready() const { return master_ >= 0 && !path_.empty(); }
  const std::string& Path() const { return path_; }
  int MasterFd() const { return master_; }

  // Reads until `count` characters have come (or a second has passed); returns them all.
  std::vector<std::uint8_t> Read(size_t count) {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (master_ >= 0 && bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
      pollfd watched{master_, POLLIN, 0};
      if (::poll(&watched, 1, 20) <= 0) continue;
      std::uint8_t buffer[256];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
  }
  void Write(std::uint8_t byte) {
    if (master_ >= 0) (void)!::write(master_, &byte, 1);
  }
  // The far end goes away.
  void Close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string path_;
};

}  // namespace veltan::testing
