#include "app/cli/Progress.h"

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>

namespace veltan::cli {

namespace {

// The program's one piece of global state: a signal handler reaches nothing else, and may touch
// only a lock-free atomic.
std::atomic<bool> interrupt{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { interrupt.store(true, std::memory_order_relaxed); }

// Work shorter than this shows no line; the line is redrawn at most this often.
constexpr auto kQuietStart = std::chrono::milliseconds(400);
constexpr auto kRedraw = std::chrono::milliseconds(250);

}  // namespace

void CatchInterrupt() {
  struct sigaction previous {};
  if (::sigaction(SIGINT, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // The second Ctrl+C finds the default action again and ends the program.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
}

const std::atomic<bool>& InterruptFlag() { return interrupt; }

std::string Short(double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

ProgressLine::ProgressLine(std::string what, bool enabled, ScriptedHost& host, bool bounded)
    : host_(host),
      what_(std::move(what)),
      enabled_(enabled && ::isatty(STDERR_FILENO) == 1),
      bounded_(bounded),
      started_(std::chrono::steady_clock::now()),
      lastDrawn_(started_) {
  if (enabled_) host_.beforeEcho = [this] { Clear(); };
}

ProgressLine::~ProgressLine() {
  Clear();
  if (enabled_) host_.beforeEcho = nullptr;
}

void ProgressLine::Update(double fraction, const std::function<std::string()>& detail) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - started_ < kQuietStart || (drawn_ && now - lastDrawn_ < kRedraw)) return;
  lastDrawn_ = now;
  drawn_ = true;
  const std::string line = Format(what_, fraction, detail(),
                                  std::chrono::duration<double>(now - started_).count(), bounded_);
  // Back to the line's start, the line, the rest of the old one wiped.
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  drawn_ = false;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

void SayLargeWork(double blockSteps, const std::string& madeOf, const std::string& onStop) {
  if (!(blockSteps > kLargeWork)) return;
  std::fprintf(stderr, "veltan-cli: this is about %.2g block-steps of work (%s); Ctrl+C %s\n",
               blockSteps, madeOf.c_str(), onStop.c_str());
  std::fflush(stderr);
}

}  // namespace veltan::cli
