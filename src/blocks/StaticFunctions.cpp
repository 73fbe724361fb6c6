#include "blocks/StaticFunctions.h"

#include <cmath>

#include "blocks/Selectors.h"

namespace veltan {

namespace {

constexpr ParameterDeclaration kParabola[] = {{"K", "K", 1}};
constexpr ParameterDeclaration kOneSidedLimiter[] = {{"a", "a", 1}, {"b", "b", 1}, {"k", "k", 1}};
constexpr ParameterDeclaration kBinaryQuantizer[] = {{"Weigth 1", "Weigth 1", 1, kNotZero}};
constexpr ParameterDeclaration kExponential[] = {{"k", "K", 1}};
constexpr ParameterDeclaration kPowerOfConstant[] = {{"A", "A", 1, kNotNegative}};
constexpr ParameterDeclaration kAsymmetric[] = {{"A", "A", 1}, {"B", "B", 1}, {"C", "C", 0}};
constexpr ParameterDeclaration kUniversalInverter[] = {
    {"Kinv.OX:", "Kinv.OX:", 0}, {"Kinv.OY:", "Kinv.OY:", 0}, {"Kinv.Oo:", "Kinv.Oo:", 0}};
constexpr ParameterDeclaration kAnalogToLogic[] = {{"K", "Level Zero", 1}};
constexpr ParameterDeclaration kQuadratic[] = {{"k", "k", 1}, {"Up", "Up", 0}};

// Where the division 1/x has no value: the largest output a run tolerates.
constexpr Extended kInverseOfZero = 1e15L;
// The tangent where the cosine is exactly 0.
constexpr Extended kTangentPole = 2147483647.0L;

}  // namespace

bool RealPower(Extended base, Extended exponent, Extended& result) {
  Extended value;
  if (base > 0)
    value = std::exp(exponent * std::log(base));
  else if (base == 0 ? exponent >= 0 : std::nearbyint(exponent) == exponent)
    value = std::pow(base, exponent);
  else
    return false;
  if (!std::isfinite(value)) return false;
  result = value;
  return true;
}

void Modulus::Apply(Extended x) { Output = std::fabs(x); }

Parabola::Parabola() : StaticFunctionOf(kParabola) {}
void Parabola::Apply(Extended x) { Output = -Param(0) * x * x; }

void InverseProportion::Apply(Extended x) { Output = x != 0 ? 1 / x : kInverseOfZero; }

LeftLimiter::LeftLimiter() : StaticFunctionOf(kOneSidedLimiter) {}
void LeftLimiter::Apply(Extended x) {
  const Extended a = Param(0), b = Param(1), k = Param(2);
  Output = x >= b ? k * (x - b) + a : a;
}

RightLimiter::RightLimiter() : StaticFunctionOf(kOneSidedLimiter) {}
void RightLimiter::Apply(Extended x) {
  const Extended a = Param(0), b = Param(1), k = Param(2);
  Output = x > b ? a : k * (x - b) + a;
}

BinaryQuantizer::BinaryQuantizer() : StaticFunctionOf(kBinaryQuantizer) {}
void BinaryQuantizer::Apply(Extended x) {
  // A weight set to 0 during the run: the quotient has no value, the output stays.
  if (Param(0) != 0) Output = std::nearbyint(x / Param(0));
}
std::string BinaryQuantizer::RunRefusal(const RunContext&) const {
  return Param(0) == 0 ? "\"Weigth 1\" is 0: the input would be divided by zero" : "";
}

// The circular functions of a 6-byte input (exact in a double) are taken in double precision:
// exact to far below the 6-byte rounding of the output, and without the slow argument reduction
// of the extended ones.
void SineFunction::Apply(Extended x) { Output = std::sin(static_cast<double>(x)); }
void CosineFunction::Apply(Extended x) { Output = std::cos(static_cast<double>(x)); }

void TangentFunction::Apply(Extended x) {
  const Extended c = std::cos(static_cast<double>(x));
  Output = c == 0 ? kTangentPole : std::sin(static_cast<double>(x)) / c;
}

void ArctangentFunction::Apply(Extended x) { Output = std::atan(static_cast<double>(x)); }

ExponentialFunction::ExponentialFunction() : StaticFunctionOf(kExponential) {}
void ExponentialFunction::Apply(Extended x) { Output = std::exp(Param(0) * x); }

void LogarithmFunction::Apply(Extended x) {
  if (x > 0) Output = std::log(x);
}

PowerOfConstant::PowerOfConstant() : StaticFunctionOf(kPowerOfConstant) {}
void PowerOfConstant::Apply(Extended x) {
  Extended y;
  if (RealPower(Param(0), x, y)) Output = y;
}

std::string PowerOfConstant::RunRefusal(const RunContext&) const {
  if (Param(0) < 0)
    return "A = " + FormatTableValue(Param(0)) +
           ": A^x of a negative A has no real value at most x; A must be 0 or more";
  return {};
}

AsymmetricAmplifier::AsymmetricAmplifier() : StaticFunctionOf(kAsymmetric) {}
void AsymmetricAmplifier::Apply(Extended x) {
  Output = x >= Param(2) ? Param(1) * x : Param(0) * x;
}
Polynomial AsymmetricAmplifier::Numerator() const {
  return Polynomial::FromCoefficients({InputValue(0) >= Param(2) ? Param(1) : Param(0)});
}

UniversalInverter::UniversalInverter() : StaticFunctionOf(kUniversalInverter) {}
Extended UniversalInverter::Gain() const {
  if (Param(0) != 0) return -Param(0);
  if (Param(1) != 0) return Param(1);
  if (Param(2) != 0) return -Param(2);
  return 1;
}
void UniversalInverter::Apply(Extended x) {
  if (Param(0) != 0)
    Output = -x * Param(0);
  else if (Param(1) != 0)
    Output = x * Param(1);
  else if (Param(2) != 0)
    Output = -x * Param(2);
  else
    Output = x;
}
Polynomial UniversalInverter::Numerator() const { return Polynomial::FromCoefficients({Gain()}); }

AnalogToLogic::AnalogToLogic() : StaticFunctionOf(kAnalogToLogic) {}
void AnalogToLogic::Apply(Extended x) { Output = x > Param(0) ? 1 : 0; }

QuadraticFunction::QuadraticFunction() : BlockObject(kQuadratic) {}

void QuadraticFunction::Step(const RunContext&) {
  Extended up = Param(1), shift = 0;
  const BlockObject* signal = nullptr;
  for (int i = 0; i < 3; ++i) {
    const BlockObject* source = Inputs[i];
    if (!source) continue;
    if (source->Code == kFirstSelector)
      up = source->Output;
    else if (source->Code == kFirstSelector + 1)
      shift = source->Output;
    else if (!IsSelectorInput(source))
      signal = source;
  }
  if (!signal) return;
  const Extended x = signal->Output;
  Output = Param(0) * x * x + up * x + shift;
}

}  // namespace veltan
