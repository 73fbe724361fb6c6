// Summing junctions and the classical linear links. Each link steps by the backward-difference
// (implicit) form of its differential equation and offers a state form for variable-step runs.
// In the laws x is the input, y the output before the step and y' after it, xp the input of the
// step before, y2 the output before y, h the step, W the transfer function in p. What the links
// share (an empty input, the initial output "Nu", the history) is LinearLink's.
#pragma once

#include <string>

#include "blocks/LinearLink.h"
#include "scheme/BlockObject.h"

namespace veltan {

// 17: y = in1 + in2 + in3 over the connected inputs (0 when none).
class SummingJunction final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 18, 19: y = -in1 + in2 + in3 (Input1 is the minus input); 20: y = in1 - in2 - in3.
class SubtractingJunction final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 21: y = product of the connected inputs; a single connected input is squared.
class MultiplyingJunction final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 22: W = K / (1 + T p);  y' = (K x + y T/h) / (T/h + 1). A run is refused where the law
// divides by zero: T = -h with the constant step, T = 0 in the state form of a variable step.
class AperiodicLink final : public LinearLinkOf<AperiodicLink> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK, kT, kNu };
  AperiodicLink();
  Extended NextOutput(const RunContext& run);
  std::string RunRefusal(const RunContext& run) const override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& s,
                        StateVector& ds) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

 private:
  PreparedTerm<2> denominator_;  // T/h + 1
};

// 23: W = K p / (1 + T p);  y' = ((x - xp)/h K + y T/h) / (T/h + 1). Refused as 22.
class RealDifferentiatingLink final : public LinearLinkOf<RealDifferentiatingLink> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK, kT, kNu };
  RealDifferentiatingLink();
  Extended NextOutput(const RunContext& run);
  std::string RunRefusal(const RunContext& run) const override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& s,
                        StateVector& ds) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

 private:
  Extended Feedthrough() const override;
  PreparedTerm<2> denominator_;  // T/h + 1
};

// 24: W = (1 + Ta p) / (1 + Tb p);  y' = ((x - xp) Ta + x h + y Tb) / (h + Tb). Refused with
// Tb = -h (constant step) or Tb = 0 (variable step).
class IntegroDifferentiatingLink final : public LinearLinkOf<IntegroDifferentiatingLink> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kTa, kTb, kNu };
  IntegroDifferentiatingLink();
  Extended NextOutput(const RunContext& run);
  std::string RunRefusal(const RunContext& run) const override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& s,
                        StateVector& ds) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

 private:
  Extended Feedthrough() const override;
};

// 25: W = (1 + T p) / p;  y' = (x - xp) T + x h + y.
class PiRegulator final : public LinearLinkOf<PiRegulator> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kT, kNu };
  PiRegulator();
  Extended NextOutput(const RunContext& run);
  void StateDerivatives(const RunContext& run, int offset, const StateVector& s,
                        StateVector& ds) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

 private:
  Extended Feedthrough() const override;
};

// 26: W = k / (1 + b p + a p^2);
// y' = (k x + y b/h - a (y2 - 2 y)/h2) / (a/h2 + b/h + 1), h2 the squared step at reset.
// Refused where a/h2 + b/h + 1 = 0 (constant step) or a = 0 (variable step).
class OscillatoryLink final : public LinearLinkOf<OscillatoryLink> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK, kA, kB };
  OscillatoryLink();
  Extended NextOutput(const RunContext& run);
  std::string RunRefusal(const RunContext& run) const override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& s,
                        StateVector& ds) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

 private:
  void ResetLaw(const RunContext& run) override;
  Real48 stepSquared_;
  PreparedTerm<4> denominator_;  // a/h2 + b/h + 1
};

// 27: W = k / p;  y' = y + x k h.
class IntegratingLink final : public LinearLinkOf<IntegratingLink> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK, kNu };
  IntegratingLink();
  Extended NextOutput(const RunContext& run);
  void StateDerivatives(const RunContext& run, int offset, const StateVector& s,
                        StateVector& ds) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;
};

// 29: W = p;  y' = (x - xp) / h.
class IdealDifferentiatingLink final : public LinearLinkOf<IdealDifferentiatingLink> {
 public:
  Extended NextOutput(const RunContext& run);
  Polynomial Numerator() const override;
};

// 30: W = k;  y' = k x.
class Amplifier final : public LinearLinkOf<Amplifier> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK };
  Amplifier();
  Extended NextOutput(const RunContext& run);
  Polynomial Numerator() const override;
};

// 32: W = -1;  y' = -x.
class Inverter final : public LinearLinkOf<Inverter> {
 public:
  Extended NextOutput(const RunContext& run);
  Polynomial Numerator() const override;
};

}  // namespace veltan
