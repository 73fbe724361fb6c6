// The base of the links with one signal input whose step is a law y' = f(x, y, xp, h): the
// classical linear links, and the delays, transfer functions and filters built the same way.
#pragma once

#include <array>
#include <limits>

#include "scheme/BlockObject.h"

namespace veltan {

// What every such link does, so that a type states only its law (x the input, y the output
// before the step, xp the input of the step before, y2 the output before y, h the step):
// - Step (LinearLinkOf): nothing while the input is empty, output and state keep their values;
//   otherwise Output := the law's NextOutput, rounded once when stored, then xp := x, y2 := y.
// - ResetState: y := the declared parameter "Nu" (the initial output), 0 when there is none;
//   xp := 0, y2 := 0; then ResetLaw sets the type's own state.
// - OutputFromState: y := s[i] + D x, s[i] the link's first state and D the direct feedthrough
//   of the state form (0 unless the numerator is of the denominator's degree).
class LinearLink : public BlockObject {
 public:
  void SetDefaults() override;
  void ResetState(const RunContext& run) final;
  void OutputFromState(const RunContext& run, int offset, const StateVector& s) override;

 protected:
  explicit LinearLink(std::span<const ParameterDeclaration> declarations = {});

  // Sets the type's own state at reset (after y and xp).
  virtual void ResetLaw(const RunContext& /*run*/) {}
  // D of the state form's output y = s[i] + D x.
  virtual Extended Feedthrough() const { return 0; }

  // x, the value at the input; only while the input is connected (within NextOutput).
  Extended Input() const { return Inputs[0]->Output; }
  // xp, the input of the previous step (0 after a reset).
  Extended PreviousInput() const { return previousInput_; }
  // y2, the output before y (0 after a reset).
  Extended PreviousOutput() const { return previousOutput_; }
  // Stores the step's output and moves the history on by one step.
  void Advance(Extended next) {
    const Real48 x = Inputs[0]->Output;  // read before the store: the link may feed itself
    const Real48 y = Output;
    Output = next;
    previousInput_ = x;
    previousOutput_ = y;
  }

 private:
  Real48 previousInput_, previousOutput_;
  int initialOutput_ = -1;  // index of "Nu" among the parameters, -1 without one
};

// The step of a link whose law is Law::NextOutput(const RunContext&): the output y' of this step,
// called once per step and only with the input connected. The law is called directly, not
// through the virtual table: it is the inner loop of every run.
//   class AperiodicLink final : public LinearLinkOf<AperiodicLink> { ... };
template <class Law>
class LinearLinkOf : public LinearLink {
 public:
  void Step(const RunContext& run) final {
    if (!Inputs[0]) return;
    Advance(static_cast<Law&>(*this).NextOutput(run));
  }

 protected:
  using LinearLink::LinearLink;
};

// A term of a law computed only from values that stay put while a run goes on (parameters, the
// step): it is computed again only when one of them differs from the values it was last
// computed from, whatever changed them (a reset, the real-time step, the run-time panel, the
// parameter table, a parameter schedule), so a change takes effect at the very next step. The
// term must be the very subexpression the law would evaluate, in Extended, so that no output
// changes by a bit: T/h + 1 may be kept, but y T/h is (y T)/h, not y (T/h).
// The arguments are 6-byte values and steps, which are never -0, so comparing values suffices.
template <int N>
class PreparedTerm {
 public:
  template <class Compute>
  Extended For(const std::array<Extended, N>& arguments, Compute&& compute) {
    bool same = true;
    for (int i = 0; i < N; ++i) same = same && Extended(arguments_[i]) == arguments[i];
    if (!same) [[unlikely]] {
      for (int i = 0; i < N; ++i) arguments_[i] = static_cast<double>(arguments[i]);
      value_ = compute();
    }
    return value_;
  }

 private:
  // Kept as doubles, which hold 6-byte values exactly (anything else only never compares equal).
  // NaN equals nothing: the first use computes.
  std::array<double, N> arguments_ = Filled(std::numeric_limits<double>::quiet_NaN());
  Extended value_ = 0;

  static constexpr std::array<double, N> Filled(double value) {
    std::array<double, N> a{};
    a.fill(value);
    return a;
  }
};

}  // namespace veltan
