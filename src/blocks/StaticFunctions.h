// Static functions: blocks whose output is a function of the present input alone, y = f(x).
// While the input is not connected a block does nothing and keeps its output. Angles are in
// radians.
#pragma once

#include "scheme/BlockObject.h"

namespace veltan {

// b^e: exp(e ln b) for b > 0; for b = 0 and for a negative b with a whole exponent the power's
// value; false where the power is not a finite real (the caller keeps its output).
bool RealPower(Extended base, Extended exponent, Extended& result);

// The step of a function of one input: Law::Apply(x) sets Output, called only with the input
// connected and without the virtual table.
template <class Law>
class StaticFunctionOf : public BlockObject {
 public:
  void Step(const RunContext&) final {
    if (!Inputs[0]) return;
    static_cast<Law&>(*this).Apply(Inputs[0]->Output);
  }

 protected:
  using BlockObject::BlockObject;
};

// 38: y = |x|.
class Modulus final : public StaticFunctionOf<Modulus> {
 public:
  void Apply(Extended x);
};

// 43: y = -K x^2.
class Parabola final : public StaticFunctionOf<Parabola> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK };
  Parabola();
  void Apply(Extended x);
};

// 65: y = 1 / x; 1e15 at x = 0.
class InverseProportion final : public StaticFunctionOf<InverseProportion> {
 public:
  void Apply(Extended x);
};

// 98: y = k (x - b) + a for x >= b, else a.
class LeftLimiter final : public StaticFunctionOf<LeftLimiter> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kK };
  LeftLimiter();
  void Apply(Extended x);
};

// 99: y = a for x > b, else k (x - b) + a.
class RightLimiter final : public StaticFunctionOf<RightLimiter> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kK };
  RightLimiter();
  void Apply(Extended x);
};

// 77: y = round(x / w), w = "Weigth 1", halves to the even whole number.
class BinaryQuantizer final : public StaticFunctionOf<BinaryQuantizer> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kWeight };
  BinaryQuantizer();
  void Apply(Extended x);
  std::string RunRefusal(const RunContext& run) const override;
};

// 85: y = sin x.
class SineFunction final : public StaticFunctionOf<SineFunction> {
 public:
  void Apply(Extended x);
};

// 86: y = cos x.
class CosineFunction final : public StaticFunctionOf<CosineFunction> {
 public:
  void Apply(Extended x);
};

// 87: y = sin x / cos x; 2147483647 where cos x = 0.
class TangentFunction final : public StaticFunctionOf<TangentFunction> {
 public:
  void Apply(Extended x);
};

// 88: y = arctan x.
class ArctangentFunction final : public StaticFunctionOf<ArctangentFunction> {
 public:
  void Apply(Extended x);
};

// 89: y = exp(k x).
class ExponentialFunction final : public StaticFunctionOf<ExponentialFunction> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK };
  ExponentialFunction();
  void Apply(Extended x);
};

// 90: y = ln x for x > 0; unchanged otherwise.
class LogarithmFunction final : public StaticFunctionOf<LogarithmFunction> {
 public:
  void Apply(Extended x);
};

// 75: y = A^x = exp(x ln A); for A <= 0 the real power where there is one, else unchanged.
class PowerOfConstant final : public StaticFunctionOf<PowerOfConstant> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA };
  PowerOfConstant();
  void Apply(Extended x);
  // A negative A has a real power only at whole x: a run is refused.
  std::string RunRefusal(const RunContext& run) const override;
};

// 74: y = B x for x >= C, else A x;  W = B or A by the input's present value.
class AsymmetricAmplifier final : public StaticFunctionOf<AsymmetricAmplifier> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kA, kB, kC };
  AsymmetricAmplifier();
  void Apply(Extended x);
  Polynomial Numerator() const override;
};

// 49: y = -OX x if OX != 0, else OY x if OY != 0, else -Oo x if Oo != 0, else x (the first
// non-zero coefficient decides); W = that gain.
class UniversalInverter final : public StaticFunctionOf<UniversalInverter> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kInvertX, kInvertY, kInvertBoth };
  UniversalInverter();
  void Apply(Extended x);
  Polynomial Numerator() const override;

 private:
  Extended Gain() const;
};

// 48: y = 1 for x > K ("Level Zero"), else 0.
class AnalogToLogic final : public StaticFunctionOf<AnalogToLogic> {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kLevel };
  AnalogToLogic();
  void Apply(Extended x);
};

// 79: y = k x^2 + Up x + S2, x the signal; a value from selector 54 takes the place of Up, one
// from selector 55 is the output shift S2 (0 without one).
class QuadraticFunction final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kK, kUp };
  QuadraticFunction();
  void Step(const RunContext& run) override;
};

}  // namespace veltan
