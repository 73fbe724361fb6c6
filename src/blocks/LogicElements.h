// Logic elements, relay contacts, additional-input selectors and controlled integrators. A logic
// value is any number: 0 is false and anything else true; logic outputs are exactly 1 or 0. A
// block that has control inputs tells them from signal inputs by the block feeding them: the
// output of an additional-input selector (codes 54..59) is a control input.
#pragma once

#include "scheme/BlockObject.h"
#include "scheme/CellCodes.h"

namespace veltan {

// Whether `source` feeds its block a control input: it is an additional-input selector.
inline bool IsControlSource(const BlockObject& source) { return IsSelector(source.Code); }

// 91: y = 1 when x = 0, else 0; nothing while the input is empty.
class NotGate final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// Over the connected inputs (up to three):
// 92 AND:     y = 0 when any input is 0, else 1 (1 with none connected);
// 93 OR:      y = 1 when any input is not 0, else 0;
// 94 AND-NOT: y = 1 when any input is 0, else 0;
// 95 OR-NOT:  y = 0 when any input is not 0, else 1 (1 with none connected);
// 96 exclusive OR: y = 1 when an odd number of inputs is not 0, else 0 (parity, as a chain of
//    two-input exclusive ORs).
class LogicGate final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 52: normally closed, y = 0 while a control input is not 0, else y = the signal;
// 53: normally open, y = the signal while a control input is not 0, else 0.
// The signal is the last signal input (0 without one). W = 1.
class RelayContact final : public BlockObject {
 public:
  void Step(const RunContext& run) override;
};

// 50, 51: W = k / p. The sum of the signal inputs is integrated, y' = y + h k (x1 + x2 + x3),
// while the control inputs let it: 50 integrates while its control input is not 0, 51 while it
// is 0. Held, the output keeps the integral when Memory is not 0 and is 0 (the integral cleared)
// when Memory is 0. Reset: y = Nu with the integral 0 (50) or Nu (51).
// "k" and "Nu" are parameters; Memory is a plain value that files do not keep.
class ControlledIntegrator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK, kNu };
  ControlledIntegrator();
  void SetDefaults() override;
  void Open(OpenContext& context) override;
  void ListParameters(ParameterTable& table) const override;
  std::vector<NamedParameter> NamedParameters() const override;
  bool StoreParameter(std::string_view name, Extended value) override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  // State form: ds = k (x1 + x2 + x3) while integrating, 0 while held; y = s - s0, where s0 is
  // moved to s while held with Memory 0, so the integral starts again from 0 as in Step.
  void OutputFromState(const RunContext& run, int offset, const StateVector& s) override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& s,
                        StateVector& ds) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

  Real48 Memory;

 private:
  // Whether the control inputs hold the integral now; the sum of the signal inputs.
  bool Held(Extended& signals) const;
  Real48 integral_;
  bool held_ = false;
  Real48 origin_;  // s0 of the state form
};

}  // namespace veltan
