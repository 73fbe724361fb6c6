// Blocks that show a signal on the scheme picture while a run goes on. They draw in the steps
// that the run marks as display frames (at display rate, never every step) and again in Refresh,
// so the picture always ends with the run's last state; Refresh draws from what the block kept,
// never through its inputs. A block whose top-left cell is (c, r) draws only inside its own
// place, the pixels (21c + 1, 11r + 1) .. (21c + 61, 11r + 31).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scheme/BlockObject.h"

namespace veltan {

// 145: a dial with eleven ticks and a needle; y = x. The needle's angle from the left is
// (x - Min) pi / (Max - Min), held to 0 .. pi; Max = Min makes Min := Max - 1.
class PointerVisualizer final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kMin, kMax };
  PointerVisualizer();
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void Refresh(Canvas& canvas, const RunContext& run) override;
  // The needle's angle for the value v: 0 on the left, pi on the right.
  Extended NeedleAngle(Extended v) const;

 private:
  void Draw(Canvas& canvas) const;
  bool shown_ = false;  // the block took a value since the last reset
};

// 146: the value as text, rounded to 5 decimals and cut to 7 characters; y = x.
class DigitalVisualizer final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void Refresh(Canvas& canvas, const RunContext& run) override;
  // The text shown for v. A number whose whole part needs more than 7 characters is shown in
  // exponent form, so that cutting never changes its magnitude.
  static std::string DisplayText(Extended v);

 private:
  void Draw(Canvas& canvas) const;
  bool shown_ = false;
};

// 147: three lamps. A plain input or one through selector 54 drives lamp 1, selector 55 lamp 2,
// selector 56 lamp 3; a lamp shows its colour (red, green, yellow) while its input is at or above
// its level LevUp, purple below. The output is not changed.
class DiodeVisualizer final : public BlockObject {
 public:
  enum Lamp : std::int8_t { kDark = -1, kBelow = 0, kLit = 1 };
  DiodeVisualizer();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void Refresh(Canvas& canvas, const RunContext& run) override;
  // The state of lamp i (0..2): dark until an input drives it.
  Lamp LampState(int i) const { return lamps_[i]; }

 private:
  void Draw(Canvas& canvas) const;
  std::array<Lamp, 3> lamps_{kDark, kDark, kDark};
};

}  // namespace veltan
