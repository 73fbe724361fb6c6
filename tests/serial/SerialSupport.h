// Serial lines for tests: equipment played by the test at the far end of a pseudo-terminal, a
// socat pair for end-to-end runs, and programs started in the background.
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
#include "serial/PseudoTerminal.h"
#include "serial/SerialLink.h"

namespace veltan::testing {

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
