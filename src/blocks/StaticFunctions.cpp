/*
 * Computes blocks whose output depends only on the present input. Most laws plug into
 * StaticFunctionOf, whose Step calls the law's Apply with the connected input. The law reads its
 * parameters through Param and writes Output. The logarithm, the power of a constant and the
 * quantizer leave Output unchanged where their value does not exist. The quantizer and the power
 * of a constant refuse a run for bad parameters before it starts. The asymmetric amplifier and the
 * inverter also report their present gain as a one-coefficient numerator. The quadratic function
 * steps on its own, sorting its inputs by selector code.
 */
#include "blocks/StaticFunctions.h"

#include <cmath>
#include <string_view>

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

// Each assert binds an enum index to the name at that position in its table, spelling included, so
// the two cannot drift apart.
static_assert(std::string_view(kParabola[Parabola::kK].name) == "K");

static_assert(std::string_view(kOneSidedLimiter[LeftLimiter::kK].name) == "k");

static_assert(std::string_view(kBinaryQuantizer[BinaryQuantizer::kWeight].name) == "Weigth 1");

static_assert(std::string_view(kExponential[ExponentialFunction::kK].name) == "k");

static_assert(std::string_view(kPowerOfConstant[PowerOfConstant::kA].name) == "A");

static_assert(std::string_view(kAsymmetric[AsymmetricAmplifier::kC].name) == "C");

static_assert(std::string_view(kUniversalInverter[UniversalInverter::kInvertBoth].name) ==
              "Kinv.Oo:");

static_assert(std::string_view(kAnalogToLogic[AnalogToLogic::kLevel].name) == "K");

static_assert(std::string_view(kQuadratic[QuadraticFunction::kUp].name) == "Up");

}  // namespace

// Example: base -2 with exponent 3 gives -8 through pow. Base -8 with exponent 1/3 returns false,
// because the exponent is not whole. Base 0 with exponent -1 returns false rather than an
// infinity, and base 0 with exponent 0 gives 1.
bool RealPower(Extended base, Extended exponent, Extended& result) {
  Extended value;
  if (base > 0)
    value = std::exp(exponent * std::log(base));
  else if (base == 0 ? exponent >= 0 : std::nearbyint(exponent) == exponent)
    value = std::pow(base, exponent);
  else
    return false;
  // Overflow is treated as having no value: exp(2000 ln 2) is infinite, so the function returns
  // false and leaves result untouched.
  if (!std::isfinite(value)) return false;
  result = value;
  return true;
}

void Modulus::Apply(Extended x) { Output = std::fabs(x); }

Parabola::Parabola() : StaticFunctionOf(kParabola) {}
void Parabola::Apply(Extended x) { Output = -Param(kK) * x * x; }

// At x = 0 the output is set to kInverseOfZero instead of dividing.
void InverseProportion::Apply(Extended x) { Output = x != 0 ? 1 / x : kInverseOfZero; }

LeftLimiter::LeftLimiter() : StaticFunctionOf(kOneSidedLimiter) {}
void LeftLimiter::Apply(Extended x) {
  const Extended a = Param(kA), b = Param(kB), k = Param(kK);
  // At x = b the slope term is 0 and the output is a, so the two branches meet. Here b itself
  // belongs to the sloped branch.
  Output = x >= b ? k * (x - b) + a : a;
}

RightLimiter::RightLimiter() : StaticFunctionOf(kOneSidedLimiter) {}
void RightLimiter::Apply(Extended x) {
  const Extended a = Param(kA), b = Param(kB), k = Param(kK);
  // At x = b the sloped branch also gives a, so the output is continuous.
  Output = x > b ? a : k * (x - b) + a;
}

BinaryQuantizer::BinaryQuantizer() : StaticFunctionOf(kBinaryQuantizer) {}
void BinaryQuantizer::Apply(Extended x) {
  // A weight set to 0 during the run: the quotient has no value, the output stays.
  if (Param(kWeight) != 0) Output = std::nearbyint(x / Param(kWeight));
}
std::string BinaryQuantizer::RunRefusal(const RunContext&) const {
  // Returns the reason when the weight is 0 at the start of a run, and an empty string otherwise.
  return Param(kWeight) == 0 ? "\"Weigth 1\" is 0: the input would be divided by zero" : "";
}

// The circular functions of a 6-byte input (exact in a double) are taken in double precision:
// exact to far below the 6-byte rounding of the output, and without the slow argument reduction
// of the extended ones.
void SineFunction::Apply(Extended x) { Output = std::sin(static_cast<double>(x)); }
void CosineFunction::Apply(Extended x) { Output = std::cos(static_cast<double>(x)); }

void TangentFunction::Apply(Extended x) {
  const Extended c = std::cos(static_cast<double>(x));
  // Only an exact double 0 takes the pole value. Near pi/2 the double cosine is tiny but non-zero,
  // so the quotient is large but computed normally.
  Output = c == 0 ? kTangentPole : std::sin(static_cast<double>(x)) / c;
}

void ArctangentFunction::Apply(Extended x) { Output = std::atan(static_cast<double>(x)); }

ExponentialFunction::ExponentialFunction() : StaticFunctionOf(kExponential) {}
void ExponentialFunction::Apply(Extended x) { Output = std::exp(Param(kK) * x); }

void LogarithmFunction::Apply(Extended x) {
  // Where x <= 0 the previous output stays.
  if (x > 0) Output = std::log(x);
}

PowerOfConstant::PowerOfConstant() : StaticFunctionOf(kPowerOfConstant) {}
void PowerOfConstant::Apply(Extended x) {
  Extended y;
  // When RealPower fails, Output keeps its previous value.
  if (RealPower(Param(kA), x, y)) Output = y;
}

std::string PowerOfConstant::RunRefusal(const RunContext&) const {
  // Only a negative A is refused. With A = 0, inputs x >= 0 give 0 or 1, and negative x keep the
  // output.
  if (Param(kA) < 0)
    return "A = " + FormatTableValue(Param(kA)) +
           ": A^x of a negative A has no real value at most x; A must be 0 or more";
  return {};
}

AsymmetricAmplifier::AsymmetricAmplifier() : StaticFunctionOf(kAsymmetric) {}
void AsymmetricAmplifier::Apply(Extended x) {
  // x equal to C takes gain B.
  Output = x >= Param(kC) ? Param(kB) * x : Param(kA) * x;
}
Polynomial AsymmetricAmplifier::Numerator() const {
  // Chooses the gain by the same x >= C test as Apply on the present input, so W matches the
  // branch the output took.
  return Polynomial::FromCoefficients({InputValue(0) >= Param(kC) ? Param(kB) : Param(kA)});
}

UniversalInverter::UniversalInverter() : StaticFunctionOf(kUniversalInverter) {}
// Tests the parameters in the same order as Apply, so W always equals the factor applied.
Extended UniversalInverter::Gain() const {
  if (Param(kInvertX) != 0) return -Param(kInvertX);
  if (Param(kInvertY) != 0) return Param(kInvertY);
  if (Param(kInvertBoth) != 0) return -Param(kInvertBoth);
  return 1;
}
void UniversalInverter::Apply(Extended x) {
  // Example: OX = 0, OY = 2, Oo = 5 gives y = 2x, and Oo is ignored.
  if (Param(kInvertX) != 0)
    Output = -x * Param(kInvertX);
  else if (Param(kInvertY) != 0)
    Output = x * Param(kInvertY);
  else if (Param(kInvertBoth) != 0)
    Output = -x * Param(kInvertBoth);
  else
    Output = x;
}
Polynomial UniversalInverter::Numerator() const { return Polynomial::FromCoefficients({Gain()}); }

AnalogToLogic::AnalogToLogic() : StaticFunctionOf(kAnalogToLogic) {}
// An input exactly at the level gives 0.
void AnalogToLogic::Apply(Extended x) { Output = x > Param(kLevel) ? 1 : 0; }

QuadraticFunction::QuadraticFunction() : BlockObject(kQuadratic) {}

void QuadraticFunction::Step(const RunContext&) {
  // Up starts from its parameter and the shift from 0, until a selector input replaces them.
  Extended up = Param(kUp), shift = 0;
  const BlockObject* signal = nullptr;
  // All three input slots are scanned. Other selector codes are skipped, and among the remaining
  // inputs the last connected one becomes the signal.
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
  // Without a signal the output keeps its value, even when selectors are connected.
  if (!signal) return;
  const Extended x = signal->Output;
  Output = Param(kK) * x * x + up * x + shift;
}

}  // namespace veltan
