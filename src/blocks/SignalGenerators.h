// Signal generators: periodic waveforms, single pulses and functions of the model time. Each step
// takes the time t = h k from the run's step and step index (the controlled harmonic generators
// keep a time of their own). None has a transfer function of its own, and all run with a constant
// step only. Their states (period start, sign, rise time) are cleared by ResetState.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "scheme/BlockObject.h"

namespace veltan {

// 103: y = a sin(w tau + Phase), the amplitude a taken from an input through a selector.
// 104: y = A sin(w tau + Phase), the frequency w taken from an input through a selector.
// Nothing while the input is empty; otherwise tau += h (0 after reset), and an input through a
// selector (54..59) sets the controlled quantity (0 after reset), another leaves it as it was.
class AmplitudeControlledGenerator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kPhase, kW };
  AmplitudeControlledGenerator();
  void Open(OpenContext& context) override;  // rows w, Phase
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Extended tau_ = 0;
  Real48 amplitude_;
};

class FrequencyControlledGenerator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kPhase };
  FrequencyControlledGenerator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Extended tau_ = 0;
  Real48 frequency_;
};

// 105: y = A for T1 <= t <= T2, else 0.
class RectangularPulseGenerator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kT1, kT2 };
  RectangularPulseGenerator();
  void Step(const RunContext& run) override;
};

// 106: pulses of height A and width ti every T: a period starts (t0 := t) when T <= t - t0;
// y = A while t - t0 <= ti, else 0.
class PulseTrainGenerator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kTi, kT };
  PulseTrainGenerator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Extended periodStart_ = 0;
};

// 107: y = A (t - t1)/(t2 - t1) for t1 < t <= t2, A (1 - (t - t2)/(t3 - t2)) for t2 < t <= t3,
// else 0.
class TrianglePulseGenerator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kT1, kT2, kT3 };
  TrianglePulseGenerator();
  void Step(const RunContext& run) override;
};

// The triangle of the saw-tooth generators, u the time since the period began, r the rise time:
// A u / r while u <= r, then A (1 - (u - r)/(T - r)); r = 0 gives A (1 - u/T), r = T gives A u/T.
Extended TriangleShape(Extended u, Extended r, Extended T, Extended A);

// 108: the triangle, rising over ti and falling over T - ti, every T. When T <= t - t0 a new
// period starts instead (t0 := t) and the output keeps its value for that step.
class SawtoothGenerator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kTi, kT };
  SawtoothGenerator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Extended periodStart_ = 0;
};

// 110: the triangle of 108 times s = +1, -1, +1, ... changing at every period;
// 111: times s = 1, 0, 1, ... (every other period);
// 117: as 110, the rise time taking ti and T - ti by turns.
// Declared A, T, ti (the file order); the dialog asks A, ti, T.
class AlternatingSawtoothGenerator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kT, kTi };
  AlternatingSawtoothGenerator();
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Extended periodStart_ = 0;
  int sign_ = 1;
  Extended rise_ = 0;
};

// 109: B for t- seconds, then A for t+ seconds, repeating: when t - t0 >= t- + t+ a new period
// starts (t0 := t, the output kept for that step); else y = A when t - t0 > t-, else B.
class SquareWaveGenerator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kLow, kHigh };
  SquareWaveGenerator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Extended periodStart_ = 0;
};

// Functions of the time t = h k, by code:
// 112: y = a^t for a > 0, 0 for a = 0, unchanged for a < 0;
// 113: y = t^a (0 at t = 0);
// 114: y = exp(-t^2), exactly 0 from t = 9 on;
// 115: y = t exp(-t);
// 116: y = A t^2 exp(-k t);
// 120: y = ln(A t), unchanged where A t <= 0;
// 121: y = lg(A t) = ln(A t) / ln 10, unchanged where A t <= 0;
// 122: y = exp(k t), 1 after reset.
// A run of 120 or 121 with A <= 0 is refused: A t is never positive and the output would hold.
template <int kCode>
class TimeFunctionGenerator final : public BlockObject {
 public:
  TimeFunctionGenerator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  std::string RunRefusal(const RunContext& run) const override;
};

// 118: y = a0 + a1 t + ... + an t^n. The parameters are n (rounded to a whole degree 0..50)
// and the coefficients a0..an; the file holds n, then the coefficients. Only the coefficients
// are registered.
class PolynomialGenerator final : public BlockObject {
 public:
  std::vector<NamedParameter> NamedParameters() const override;
  bool StoreParameter(std::string_view name, Extended value) override;
  static constexpr int kMaxDegree = 50;
  PolynomialGenerator();
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void RegisterParameters(ParameterRegistry& registry) override;
  void SaveToFile(BinaryWriter& out) const override;
  void LoadFromFile(BinaryReader& in) override;
  int Degree() const { return static_cast<int>(Parameters().size()) - 2; }
  // Sets the degree (rounded, held to 0..kMaxDegree), keeping the coefficients it keeps; new
  // ones are 1.
  void SetDegree(Extended n);
};

// 119: a one-shot. While the input is not 0 the pulse is armed with the input's sign; while armed
// the pulse is A for its duration t (tau, the time since it was armed, below t; tau += h), then 0,
// and it disarms. y = pulse x sign. Each one-shot keeps its own pulse.
class OneShotGenerator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kT };
  OneShotGenerator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  bool armed_ = false;
  int sign_ = 1;
  Real48 pulse_;
  Extended tau_ = 0;
};

}  // namespace veltan
