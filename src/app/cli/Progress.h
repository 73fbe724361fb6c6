// veltan-cli on long work: one progress line on standard error when it is a terminal, the
// estimate of very large work said before it starts, and Ctrl+C, which ends the work cleanly
// with what was computed so far.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/scripted/ScriptedHost.h"

namespace veltan::cli {

// The status of a command that Ctrl+C ended.
constexpr int kInterrupted = 130;

// From now on the first Ctrl+C (SIGINT) raises InterruptFlag() and the work in progress ends at
// its next look at it; a second one ends the program at once. Nothing changes when the signal
// was ignored when the program started (a background job).
void CatchInterrupt();
// Raised by Ctrl+C; read by the loops (a signal handler may only touch a lock-free atomic).
const std::atomic<bool>& InterruptFlag();
inline bool Interrupted() { return InterruptFlag().load(std::memory_order_relaxed); }

// "H:MM:SS".
inline std::string Clock(double seconds) {
  const long long s = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds) : 0;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return buffer;
}
// A figure for the eye: six significant digits.
std::string Short(double value);

// One line on standard error, redrawn in place at most four times a second once the work has
// lasted a moment: "WHAT PERCENT | DETAIL | ELAPSED elapsed, about LEFT left". Nothing when
// standard error is not a terminal or the line is silenced; the line is wiped when the work ends
// (or the object goes), so the terminal is left as it was.
class ProgressLine {
 public:
  // `enabled` false silences the line (--quiet); `bounded`: the work may well end before its
  // whole, so the time left is an upper bound ("at most"). While the line lives, `host` wipes it
  // before each transcript line, so the two never share a line of the terminal.
  ProgressLine(std::string what, bool enabled, ScriptedHost& host, bool bounded = false);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool Shown() const { return enabled_; }
  // The work is `fraction` done (0..1; negative when unknown) and `detail` says how far; the line
  // is redrawn only when it is due, so this may be called as often as the work likes.
  void Update(double fraction, const std::function<std::string()>& detail);
  // The line as it would be drawn, without the terminal's control characters.
  static std::string Format(const std::string& what, double fraction, const std::string& detail,
                            double elapsedSeconds, bool bounded = false) {
    std::string line = what;
    const bool known = fraction >= 0 && std::isfinite(fraction);
    if (known) {
      char percent[16];
      std::snprintf(percent, sizeof percent, " %d%%",
                    static_cast<int>(std::floor(std::min(fraction, 1.0) * 100)));
      line += percent;
    }
    if (!detail.empty()) line += " | " + detail;
    line += " | " + Clock(elapsedSeconds) + " elapsed";
    if (known && fraction > 0)
      line += std::string(bounded ? ", at most " : ", about ") +
              Clock(elapsedSeconds * (1 - std::min(fraction, 1.0)) / fraction) + " left";
    return line;
  }
  void Clear();

 private:
  ScriptedHost& host_;
  std::string what_;
  bool enabled_;
  bool bounded_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point started_, lastDrawn_;
};

// Says on standard error how much work lies ahead when it exceeds `limit` block-steps (one
// block stepped once): the figure, how it is made up, and that Ctrl+C stops it.
void SayLargeWork(double blockSteps, const std::string& madeOf, const std::string& onStop);
inline constexpr double kLargeWork = 1e10;

}  // namespace veltan::cli
