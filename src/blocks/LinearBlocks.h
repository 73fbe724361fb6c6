// Summing junctions and the classical linear links. Each link steps by the backward-difference
// (implicit) form of its differential equation and offers a state form for variable-step runs.
#pragma once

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

// 22: W = K / (1 + T p);  y' = (K x + y T/h) / (T/h + 1).
class AperiodicLink final : public BlockObject {
 public:
  AperiodicLink();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void OutputFromState(const RunContext& run, int offset, const StateVector& x) override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& x,
                        StateVector& dx) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;
};

// 23: W = K p / (1 + T p);  y' = ((x - xp)/h K + y T/h) / (T/h + 1).
class RealDifferentiatingLink final : public BlockObject {
 public:
  RealDifferentiatingLink();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void OutputFromState(const RunContext& run, int offset, const StateVector& x) override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& x,
                        StateVector& dx) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

 private:
  Real48 previousInput_;
};

// 24: W = (1 + Ta p) / (1 + Tb p);  y' = ((x - xp) Ta + x h + y Tb) / (h + Tb).
class IntegroDifferentiatingLink final : public BlockObject {
 public:
  IntegroDifferentiatingLink();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void OutputFromState(const RunContext& run, int offset, const StateVector& x) override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& x,
                        StateVector& dx) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

 private:
  Real48 previousInput_;
};

// 25: W = (1 + T p) / p;  y' = (x - xp) T + x h + y.
class PiRegulator final : public BlockObject {
 public:
  PiRegulator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void OutputFromState(const RunContext& run, int offset, const StateVector& x) override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& x,
                        StateVector& dx) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

 private:
  Real48 previousInput_;
};

// 26: W = k / (1 + b p + a p^2);
// y' = (k x + y b/h - a (y2 - 2 y)/h2) / (a/h2 + b/h + 1), h2 the squared step at reset.
class OscillatoryLink final : public BlockObject {
 public:
  OscillatoryLink();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void OutputFromState(const RunContext& run, int offset, const StateVector& x) override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& x,
                        StateVector& dx) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

 private:
  Real48 stepSquared_, y1_, y2_;
};

// 27: W = k / p;  y' = y + x k h.
class IntegratingLink final : public BlockObject {
 public:
  IntegratingLink();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void OutputFromState(const RunContext& run, int offset, const StateVector& x) override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& x,
                        StateVector& dx) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;
};

// 29: W = p;  y' = (x - xp) / h.
class IdealDifferentiatingLink final : public BlockObject {
 public:
  void SetDefaults() override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  Polynomial Numerator() const override;

 private:
  Real48 previousInput_;
};

// 30: W = k;  y' = k x.
class Amplifier final : public BlockObject {
 public:
  Amplifier();
  void Step(const RunContext& run) override;
  Polynomial Numerator() const override;
};

// 32: W = -1;  y' = -x.
class Inverter final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
  Polynomial Numerator() const override;
};

}  // namespace veltan
