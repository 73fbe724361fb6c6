// Filters built from first-order sections, and the digital regulator. In the laws x is the
// input, y the output before the step and y' after it, xp the input of the step before, h the
// step. The sections are the backward-difference forms of the linear links:
//   high-pass HP(u; g, W), the real differentiating link g p / (1 + p/W):
//     z' = ((u - up)/h g + z/(W h)) / (1/(W h) + 1);
//   low-pass LP(u; g, W), the aperiodic link g / (1 + p/W) with T = 1/W:
//     z' = (g u + z/(W h)) / (1/(W h) + 1).
// Each section keeps its own previous input and output. Filters run with a constant step; should
// a run integrate them with a variable step, they follow their transfer function in state form.
#pragma once

#include <span>
#include <string>

#include "blocks/LinearLink.h"
#include "scheme/BlockObject.h"

namespace veltan {

// A filter whose transient run follows Law and whose state form is that of its transfer
// function N(p)/D(p), n = deg D states s1..sn: y = sn + d x, ds1 = -a0 sn + c0 x,
// dsi = s(i-1) - a(i-1) sn + c(i-1) x, with D divided by its leading coefficient (a), the
// numerator's own leading term d and c = N - d a over the same divisor.
//
// A run is refused while a frequency W of a section is 0 or -1/h, where its law divides by zero
// (1/(W h) and 1/(W h) + 1).
template <class Law>
class Filter : public LinearLinkOf<Law> {
 public:
  void OutputFromState(const RunContext& run, int offset, const StateVector& s) override;
  std::string RunRefusal(const RunContext& run) const override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& s,
                        StateVector& ds) override;

 protected:
  explicit Filter(std::span<const ParameterDeclaration> declarations)
      : LinearLinkOf<Law>(declarations) {}
  // The indices of the parameters that are frequencies of its sections.
  virtual std::span<const int> Frequencies() const = 0;
};

// 138: W = k / (1 + p/Wo);  y' = LP(x; k, Wo).
class LowPassFilter final : public Filter<LowPassFilter> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK, kWo };
  LowPassFilter();
  Extended NextOutput(const RunContext& run);
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;
  std::span<const int> Frequencies() const override;
};

// 139: W = k / (1 + 2p/Wo + p^2/Wo^2), the oscillatory link with a = 1/Wo^2, b = 2/Wo:
// y' = (k x + y b/h - a (y2 - 2 y)/h2) / (a/h2 + b/h + 1), y2 the output before y, h2 = h^2 at
// reset.
class SecondOrderLowPassFilter final : public Filter<SecondOrderLowPassFilter> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kWo, kK };
  SecondOrderLowPassFilter();
  Extended NextOutput(const RunContext& run);
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;
  std::span<const int> Frequencies() const override;

 private:
  void ResetLaw(const RunContext& run) override;
  Real48 stepSquared_;
};

// 140: W = (k/Wo) p / (1 + p/Wo);  y' = HP(x; k/Wo, Wo).
class HighPassFilter final : public Filter<HighPassFilter> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK, kWo };
  HighPassFilter();
  Extended NextOutput(const RunContext& run);
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;
  std::span<const int> Frequencies() const override;
};

// 141: W = (k/Wo)^2 p^2 / (1 + 2p/Wo + p^2/Wo^2);  z' = HP(x; k/Wo, Wo), y' = HP(z'; k/Wo, Wo).
class SecondOrderHighPassFilter final : public Filter<SecondOrderHighPassFilter> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kWo, kK };
  SecondOrderHighPassFilter();
  Extended NextOutput(const RunContext& run);
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;
  std::span<const int> Frequencies() const override;

 private:
  void ResetLaw(const RunContext& run) override;
  Real48 section_;
};

// 142: W = (k/W1) p / ((1 + p/W1)(1 + p/W2));  z' = HP(x; k/W1, W1), y' = LP(z'; 1, W2).
class BandPassFilter final : public Filter<BandPassFilter> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kW1, kW2, kK };
  BandPassFilter();
  Extended NextOutput(const RunContext& run);
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;
  std::span<const int> Frequencies() const override;

 private:
  void ResetLaw(const RunContext& run) override;
  Real48 section_;
};

// 143: W = k / (1 + p/W1) + (k/W2) p / (1 + p/W2);  y' = LP(x; k, W1) + HP(x; k/W2, W2).
class BandStopFilter final : public Filter<BandStopFilter> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kW1, kW2, kK };
  BandStopFilter();
  Extended NextOutput(const RunContext& run);
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;
  std::span<const int> Frequencies() const override;

 private:
  void ResetLaw(const RunContext& run) override;
  Real48 lowPass_, highPass_;
};

// 102: a discrete PID law on the running sum S of its inputs: in a step with x != 0,
// S := S + x, y = k_p x + k_i S + k_d (x - xp), xp := x; a step with x = 0 or no input leaves
// everything as it is. Each regulator keeps its own S and xp, cleared at reset with y.
class DigitalRegulator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kProportional, kIntegral, kDerivative };
  DigitalRegulator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Real48 sum_, previousInput_;
};

}  // namespace veltan
