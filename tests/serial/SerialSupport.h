// Serial lines for tests: a pseudo-terminal whose far end the test holds and plays the
// equipment on, a fake port for the link's own logic, and a socat pair for end-to-end runs.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SerialPort.h"
#include "platform/scripted/ScriptedHost.h"
#include "serial/SerialLink.h"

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

// Equipment at the far end of a pseudo-terminal, answering each character the link sends with
// `answer(character)` (nothing for none). Serve() is called at the run's waits: it takes every
// character sent so far and makes sure the answers have reached the link before it returns, so
// a run with simulated ticks sees them at a fixed step.
class Equipment {
 public:
  Equipment(PseudoTerminal& line, ScriptedHost& host,
            std::function<std::optional<std::uint8_t>(std::uint8_t)> answer)
      : line_(line), host_(host), answer_(std::move(answer)) {}

  void Serve() {
    SerialLink& link = *host_.Serial();
    if (!link.Connected() || received.size() >= link.SentCount()) return;
    const auto bytes = line_.Read(link.SentCount() - received.size());
    const std::uint64_t before = link.ReceivedCount();
    std::uint64_t answers = 0;
    for (const std::uint8_t byte : bytes) {
      received.push_back(byte);
      if (const auto reply = answer_(byte)) {
        line_.Write(*reply);
        ++answers;
      }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (link.Connected() && link.ReceivedCount() < before + answers &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      host_.SerialDevice().Poll();
    }
  }

  std::vector<std::uint8_t> received;

 private:
  PseudoTerminal& line_;
  ScriptedHost& host_;
  std::function<std::optional<std::uint8_t>(std::uint8_t)> answer_;
};

// A socat pseudo-terminal pair: two linked terminal devices named by symbolic links.
class SocatPair {
 public:
  SocatPair(const std::filesystem::path& a, const std::filesystem::path& b) : a_(a), b_(b) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const std::string left = "pty,raw,echo=0,link=" + a.string();
      const std::string right = "pty,raw,echo=0,link=" + b.string();
      ::execlp("socat", "socat", left.c_str(), right.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(std::filesystem::exists(a) && std::filesystem::exists(b)) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~SocatPair() { Stop(); }
  SocatPair(const SocatPair&) = delete;
  SocatPair& operator=(const SocatPair&) = delete;

  static bool Available() { return std::system("command -v socat >/dev/null 2>&1") == 0; }
  bool Ready() const {
    return pid_ > 0 && std::filesystem::exists(a_) && std::filesystem::exists(b_);
  }
  // The line is cut: both terminals go away.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  std::filesystem::path a_, b_;
  pid_t pid_ = -1;
};

// A program started in the background, ended (if still running) when the test is done.
class Background {
 public:
  explicit Background(std::vector<std::string> args) {
    pid_ = ::fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Background() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace veltan::testing
