// The real-time tick counter: milliseconds in whole 10 ms ticks, counted as an ideal timer would
// count them. Ticks lie on a fixed 10 ms grid of the monotonic clock, so a tick is never lost
// when the events that would count it are late (a step that computes for a while, a busy
// machine), and a reset zeroes the count without moving the grid: a paced run whose steps end
// on ticks keeps in step with the wall clock however long each step computes.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace veltan {

class TickClock {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kTick{10};

  TickClock() : origin_(Clock::now()) {}

  // Milliseconds of whole ticks since the last reset.
  std::int32_t Ticks() const {
    const std::int64_t ms = (TicksAt(Clock::now()) - resetAt_) * kTick.count();
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()));
  }
  void Reset() { resetAt_ = TicksAt(Clock::now()); }
  // When the next tick falls.
  Clock::time_point NextTick() const { return origin_ + (TicksAt(Clock::now()) + 1) * kTick; }
  // Whole milliseconds until the next tick, rounded up (a timer armed for them fires on or just
  // after the tick).
  int MillisecondsToNextTick() const {
    const auto left = NextTick() - Clock::now();
    return static_cast<int>(
        std::max<std::int64_t>(1, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }

 private:
  std::int64_t TicksAt(Clock::time_point t) const { return (t - origin_) / kTick; }

  Clock::time_point origin_;
  std::int64_t resetAt_ = 0;
};

}  // namespace veltan
