// Relays and static nonlinearities: piecewise-constant and piecewise-linear characteristics
// y = f(x - S1) + S2 of the signal x, with breakpoints on the input axis and levels on the output
// axis. S1 comes from a selector of code 54 (a shift along the input axis), S2 from one of code
// 55 (along the output axis); the inputs are read in their order, and a shift applies to a signal
// only when its selector comes first (the ideal relay, 66, keeps the shifts of the step before
// until new ones come). Sources of codes 56..59 are not signals. The hysteresis relays keep their
// output between their thresholds. While no signal is connected a relay keeps its output.
//
// For the nonlinear analysis the members give the describing function of a sinusoid
// x = A sin(wt): y1 = q(A) x + (q1(A)/w) dx/dt (HarmonicCoefficients; q1 is 0 for a
// single-valued characteristic), and the oscillation amplitude from the linear part's values at a
// phase-crossover frequency (Characteristic), the root of q(A) V_N - V_D = 0 between the
// breakpoint and 10000, found by bisection; where q rises from 0 and falls again (a dead zone
// before a level) the falling branch, whose oscillation is stable, is searched first. The formulas
// take the characteristic as symmetric about the origin, as the parameters' roles suggest (67: c =
// -a, d = -b; 69: b = -a; 70: c = -a, d = -b).
#pragma once

#include <cstdint>

#include "scheme/BlockObject.h"
#include "scheme/CellCodes.h"

namespace veltan {

// Results of HarmonicCoefficients and Characteristic.
enum HarmonicResult : std::uint8_t {
  kHarmonicOk = 0,
  // The ideal relay is not symmetric (b != -c) or switches away from 0 (Bx != 0): no amplitude.
  kHarmonicAsymmetricRelay = 1,
  // V_N = V_D = 0 at the crossover: the balance holds for every amplitude; none is returned.
  kHarmonicUndefined = 2,
  // A non-positive amplitude: the describing function has no value there.
  kHarmonicNoAmplitude = 3,
};
// What the user is told for kHarmonicAsymmetricRelay.
inline constexpr const char* kAsymmetricRelayMessage = " ( b <> c ) OR ( Vhu <> 0 ) ";

// Amplitudes searched by the bisection of Characteristic: from the breakpoint up to this.
inline constexpr Extended kLargestAmplitude = 10000;
// The bisection stops when the interval is this narrow.
inline constexpr Extended kAmplitudeTolerance = 1e-4L;

// What every member shares: the selector inputs, the step over the signal inputs, and the
// amplitude search of Characteristic.
class Relay : public BlockObject {
 public:
  void ResetState(const RunContext& run) override;
  std::uint8_t Characteristic(Extended& amplitude, Extended vN, Extended vD) override;

 protected:
  using BlockObject::BlockObject;
  // The amplitude from which the bisection searches (the breakpoint); none without one.
  virtual Extended FirstAmplitude() const { return 0; }
  // Whether Characteristic(amplitude, ...) searches q(A) V_N = V_D by bisection.
  virtual bool SearchesAmplitude() const { return true; }

  // The step over the inputs in their order: a code-54 source sets S1, a code-55 source sets S2,
  // any other selector is no signal, and each signal x gives Output := next(x - S1, S2, Output).
  // The shifts a signal sees are those received before it in this step; they start every step
  // at 0, so a shift applies only when its selector precedes the signal, except where the member
  // keeps the shifts it last received (66), from one step to the next.
  template <class F>
  void StepWith(bool keepsShifts, F&& next) {
    if (!keepsShifts) s1_ = s2_ = 0;
    for (int i = 0; i < 3; ++i) {
      const BlockObject* source = Inputs[i];
      if (!source) continue;
      if (source->Code == kShiftAlongInput)
        s1_ = source->Output;
      else if (source->Code == kShiftAlongOutput)
        s2_ = source->Output;
      else if (!IsSelector(source->Code))
        Output = next(Extended(source->Output) - Extended(s1_), Extended(s2_), Extended(Output));
    }
  }
  // The shifts start a run at 0.
  void ClearShifts() { s1_ = s2_ = 0; }

 private:
  static constexpr int kShiftAlongInput = kFirstSelector, kShiftAlongOutput = kFirstSelector + 1;
  Real48 s1_, s2_;
};

// The step of a member: Law::Next(u, S2, y), the output for the shifted input u = x - S1 and the
// output y so far; a static characteristic f(u) (Law::Curve) moved by S2, unless the member
// remembers its level (71, 72). Called without the virtual table. Law::kKeepsShifts says whether
// the member keeps its shifts from one step to the next.
template <class Law>
class RelayOf : public Relay {
 public:
  static constexpr bool kKeepsShifts = false;
  void Step(const RunContext&) final {
    StepWith(Law::kKeepsShifts, [this](Extended u, Extended s2, Extended y) -> Extended {
      Law& law = static_cast<Law&>(*this);
      if constexpr (requires { law.Next(u, s2, y); })
        return law.Next(u, s2, y);
      else
        return law.Curve(u) + s2;
    });
  }

 protected:
  using Relay::Relay;
};

// 66: f(u) = b for u >= Bx, else c.
//   q(A) = ((b - c)/(pi A)) 2 sqrt(1 - (Bx/A)^2) for A >= |Bx|, 0 below: 4b/(pi A) when
//   symmetric; the amplitude A = (4/pi) b V_N/V_D only for a symmetric relay switching at 0.
class IdealRelay final : public RelayOf<IdealRelay> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kBx, kB, kC };
  static constexpr bool kKeepsShifts = true;
  IdealRelay();
  Extended Curve(Extended u);
  std::uint8_t HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) override;
  std::uint8_t Characteristic(Extended& amplitude, Extended vN, Extended vD) override;

 private:
  bool SearchesAmplitude() const override { return false; }
};

// 67: f(u) = a for u >= b, c for u <= d, the line through (d, c) and (b, a) between.
//   q(A) = a/b for A < b, else (2a / (pi b)) (asin r + r sqrt(1 - r^2)), r = b/A.
class Saturation final : public RelayOf<Saturation> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kC, kD };
  Saturation();
  Extended Curve(Extended u);
  std::uint8_t HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) override;

 private:
  Extended FirstAmplitude() const override { return Param(kB); }
};

// 68: f(u) = 0 for f <= u <= b; a (u - b)/(c - b) for b < u < c; a for u >= c;
//   d (u - f)/(e - f) for e < u < f; d for u <= e.
//   With k = a/(c - b), P(r) = asin r + r sqrt(1 - r^2): q(A) = 0 for A < b,
//   k (1 - (2/pi) P(b/A)) for b <= A < c, (2k/pi) (P(c/A) - P(b/A)) for A >= c; with c = b it is
//   the relay with dead zone, 4a/(pi A) sqrt(1 - (b/A)^2).
class SaturationWithDeadZone final : public RelayOf<SaturationWithDeadZone> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kC, kD, kE, kF };
  SaturationWithDeadZone();
  Extended Curve(Extended u);
  std::uint8_t HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) override;

 private:
  Extended FirstAmplitude() const override { return Param(kB); }
};

// 69: f(u) = K (u - a) for u >= a, K (u - b) for u <= b, 0 between.
//   q(A) = 0 for A < a, else K - (2K/pi) (asin r + r sqrt(1 - r^2)), r = a/A.
class DeadZone final : public RelayOf<DeadZone> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kK };
  DeadZone();
  Extended Curve(Extended u);
  std::uint8_t HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) override;

 private:
  Extended FirstAmplitude() const override { return Param(kA); }
};

// 70: f(u) = a for u >= b, c for u <= d, 0 between.
//   q(A) = 0 for A < b, else (4a / (pi A)) sqrt(1 - (b/A)^2).
class RelayWithDeadZone final : public RelayOf<RelayWithDeadZone> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kC, kD };
  RelayWithDeadZone();
  Extended Curve(Extended u);
  std::uint8_t HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) override;

 private:
  Extended FirstAmplitude() const override { return Param(kB); }
};

// 71: the output becomes a + S2 when u >= b and c + S2 when u <= d (d wins where both hold), and
// keeps its value between: hysteresis between d and b; Nu at the start.
//   q(A) = ((a - c)/(pi A)) (sqrt(1 - (b/A)^2) + sqrt(1 - (d/A)^2)),
//   q1(A) = (a - c)(d - b)/(pi A^2), for A >= max(|b|, |d|); 0 below.
class HysteresisRelay final : public RelayOf<HysteresisRelay> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kC, kD, kNu };
  HysteresisRelay();
  Extended Next(Extended u, Extended s2, Extended y);
  void ResetState(const RunContext& run) override;
  std::uint8_t HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) override;

 private:
  bool SearchesAmplitude() const override { return false; }
};

// 72: the output becomes S2 when f < u < b, then a + S2 when u >= c, then d + S2 when u <= e, and
// keeps its value otherwise: on at c and off below b on the positive side, on at e and off above
// f on the negative side; 0 at the start.
//   q(A) = (a/(pi A)) (sqrt(1 - (c/A)^2) + sqrt(1 - (b/A)^2))       for A >= c
//        - (d/(pi A)) (sqrt(1 - (e/A)^2) + sqrt(1 - (f/A)^2))       for A >= -e,
//   q1(A) = a (b - c)/(pi A^2) + d (f - e)/(pi A^2), each term where its pulse is reached.
class HysteresisRelayWithDeadZone final : public RelayOf<HysteresisRelayWithDeadZone> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kC, kD, kE, kF };
  HysteresisRelayWithDeadZone();
  Extended Next(Extended u, Extended s2, Extended y);
  void ResetState(const RunContext& run) override;
  std::uint8_t HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) override;

 private:
  bool SearchesAmplitude() const override { return false; }
};

// Their steps are instantiated beside the characteristics, which they inline.
extern template class RelayOf<IdealRelay>;
extern template class RelayOf<Saturation>;
extern template class RelayOf<SaturationWithDeadZone>;
extern template class RelayOf<DeadZone>;
extern template class RelayOf<RelayWithDeadZone>;
extern template class RelayOf<HysteresisRelay>;
extern template class RelayOf<HysteresisRelayWithDeadZone>;

}  // namespace veltan
