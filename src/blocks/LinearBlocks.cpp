/*
 * Implements the junctions' steps and the classical links' laws. LinearLinkOf::Step calls each
 * link's NextOutput once per step while its input is connected. StateDerivatives and Feedthrough
 * give the state form of a variable-step run. Numerator and Denominator give W in ascending powers
 * of p, so {1, T} is 1 + T p. RunRefusal names a parameter and step that would make a law divide
 * by zero.
 */
#include "blocks/LinearBlocks.h"

#include <string_view>

namespace veltan {

namespace {

// Each table lists the parameters in the order of its link's enum; a link whose table has no "Nu"
// starts its output at 0.
constexpr ParameterDeclaration kAperiodic[] = {{"K", "K", 1}, {"T", "T", 1}, {"Nu", "H y", 0}};
constexpr ParameterDeclaration kIntegroDifferentiating[] = {
    {"Ta", "Ta", 1}, {"Tb", "Tb", 1}, {"Nu", "H y", 0}};
constexpr ParameterDeclaration kPi[] = {{"T", "T", 1}, {"Nu", "H y", 0}};
constexpr ParameterDeclaration kOscillatory[] = {{"k", "k", 1}, {"a", "a", 1}, {"b", "b", 1}};
constexpr ParameterDeclaration kIntegrating[] = {{"k", "K", 1}, {"Nu", "H y", 0}};
constexpr ParameterDeclaration kAmplifier[] = {{"k", "K", 1}};

// Why a first-order law with the time constant T (named `name`) cannot run: the difference law
// divides by its `divisor` (T/h + 1, or h + T), 0 at T = -h; the state form by T. "" when it can.
std::string TimeConstantRefusal(const char* name, Extended T, Extended divisor,
                                const RunContext& run) {
  // A variable-step run checks only T = 0, because the state form divides by T, so T = -h passes
  // there; with the constant step h = 0.1, T = -0.1 gives T/h + 1 = 0 and is refused.
  if (run.variableStep) {
    if (T == 0)
      return std::string(name) + " = 0: the variable-step run divides by " + name +
             "; give it a value other than 0 or take the constant step";
    return {};
  }
  if (divisor == 0)
    return std::string(name) + " = " + FormatTableValue(T) + " is minus the step " +
           FormatTableValue(run.h) + ": the law divides by " + name + " + h = 0; give " + name +
           " another value or take another step";
  return {};
}

// The indices name the declared parameters.
static_assert(std::string_view(kAperiodic[AperiodicLink::kT].name) == "T");
static_assert(std::string_view(kAperiodic[AperiodicLink::kNu].name) == "Nu");
static_assert(std::string_view(kIntegroDifferentiating[IntegroDifferentiatingLink::kTb].name) ==
              "Tb");
static_assert(std::string_view(kPi[PiRegulator::kT].name) == "T");
static_assert(std::string_view(kOscillatory[OscillatoryLink::kB].name) == "b");
static_assert(std::string_view(kIntegrating[IntegratingLink::kK].name) == "k");
static_assert(std::string_view(kAmplifier[Amplifier::kK].name) == "k");

}  // namespace

void SummingJunction::Step(const RunContext&) {
  Extended sum = 0;
  // The sum is accumulated in Extended and stored once.
  for (int i = 0; i < 3; ++i)
    if (Inputs[i]) sum += Extended(Inputs[i]->Output);
  Output = sum;
}

void SubtractingJunction::Step(const RunContext&) {
  // Input1 carries the opposite sign of Input2 and Input3.
  const Extended first = InputValue(0);
  const Extended rest = InputValue(1) + InputValue(2);
  // Code 20 gives in1 - in2 - in3 and any other code gives -in1 + in2 + in3, so inputs 5, 2, 1
  // give 2 and -2.
  Output = Code == 20 ? first - rest : -first + rest;
}

void MultiplyingJunction::Step(const RunContext&) {
  Extended product = 1;
  int connected = 0;
  for (int i = 0; i < 3; ++i)
    if (Inputs[i]) {
      product *= Extended(Inputs[i]->Output);
      ++connected;
    }
  // With no input connected the output keeps its previous value rather than taking the empty
  // product 1.
  if (connected == 0) return;
  // A lone connected input x is squared: x = 3 gives 9.
  if (connected == 1) product *= product;
  Output = product;
}

// --- 22 ---------------------------------------------------------------------------------------

AperiodicLink::AperiodicLink() : LinearLinkOf(kAperiodic) {}

Extended AperiodicLink::NextOutput(const RunContext& run) {
  const Extended x = Input(), y = Output, K = Param(kK), T = Param(kT), h = run.h;
  // This comes from T (y' - y)/h + y' = K x, and the divisor is recomputed only when T or h
  // changes. K = 2, T = 1, h = 0.1, x = 1 and y = 0 give 2/11 ≈ 0.182.
  const Extended denominator = denominator_.For({T, h}, [&] { return T / h + 1; });
  return (K * x + y * T / h) / denominator;
}

void AperiodicLink::StateDerivatives(const RunContext&, int offset, const StateVector&,
                                     StateVector& ds) {
  const Extended K = Param(kK), T = Param(kT), y = Output;
  // Here dy/dt = (K x - y)/T, which is why T = 0 is refused with a variable step.
  ds[offset] = -y / T + InputValue(0) * K / T;
}

std::string AperiodicLink::RunRefusal(const RunContext& run) const {
  const Extended T = Param(kT);
  return TimeConstantRefusal("T", T, T / run.h + 1, run);
}

Polynomial AperiodicLink::Numerator() const { return Polynomial::FromCoefficients({Param(kK)}); }
Polynomial AperiodicLink::Denominator() const {
  return Polynomial::FromCoefficients({1, Param(kT)});
}

// --- 23 ---------------------------------------------------------------------------------------

RealDifferentiatingLink::RealDifferentiatingLink() : LinearLinkOf(kAperiodic) {}

Extended RealDifferentiatingLink::NextOutput(const RunContext& run) {
  const Extended x = Input(), y = Output, K = Param(kK), T = Param(kT), h = run.h;
  const Extended denominator = denominator_.For({T, h}, [&] { return T / h + 1; });
  // This comes from T (y' - y)/h + y' = K (x - xp)/h. K = 1, T = 1, h = 0.1, x stepping from 0 to
  // 1 and y = 0 give 10/11 ≈ 0.909.
  return ((x - PreviousInput()) / h * K + y * T / h) / denominator;
}

std::string RealDifferentiatingLink::RunRefusal(const RunContext& run) const {
  const Extended T = Param(kT);
  return TimeConstantRefusal("T", T, T / run.h + 1, run);
}

// K p/(1 + T p) = K/T - (K/T)/(1 + T p), so K/T is the direct term and the state carries the
// second part, T ds/dt = -s - (K/T) x.
Extended RealDifferentiatingLink::Feedthrough() const { return Param(kK) / Param(kT); }

void RealDifferentiatingLink::StateDerivatives(const RunContext&, int offset, const StateVector& s,
                                               StateVector& ds) {
  const Extended K = Param(kK), T = Param(kT);
  ds[offset] = -Extended(s[offset]) / T - InputValue(0) * K / T / T;
}

Polynomial RealDifferentiatingLink::Numerator() const {
  return Polynomial::FromCoefficients({0, Param(kK)});
}
Polynomial RealDifferentiatingLink::Denominator() const {
  return Polynomial::FromCoefficients({1, Param(kT)});
}

// --- 24 ---------------------------------------------------------------------------------------

IntegroDifferentiatingLink::IntegroDifferentiatingLink() : LinearLinkOf(kIntegroDifferentiating) {}

Extended IntegroDifferentiatingLink::NextOutput(const RunContext& run) {
  const Extended x = Input(), y = Output, Ta = Param(kTa), Tb = Param(kTb);
  // This is Tb (y' - y)/h + y' = x + Ta (x - xp)/h multiplied by h. Ta = 2, Tb = 1, h = 0.1, x
  // stepping from 0 to 1 and y = 0 give 2.1/1.1 ≈ 1.909.
  return ((x - PreviousInput()) * Ta + x * run.h + y * Tb) / (run.h + Tb);
}

std::string IntegroDifferentiatingLink::RunRefusal(const RunContext& run) const {
  const Extended Tb = Param(kTb);
  return TimeConstantRefusal("Tb", Tb, run.h + Tb, run);
}

// W = Ta/Tb + (1 - Ta/Tb)/(1 + Tb p), and the state carries the second part.
Extended IntegroDifferentiatingLink::Feedthrough() const { return Param(kTa) / Param(kTb); }

void IntegroDifferentiatingLink::StateDerivatives(const RunContext&, int offset,
                                                  const StateVector& s, StateVector& ds) {
  const Extended Ta = Param(kTa), Tb = Param(kTb);
  ds[offset] = -Extended(s[offset]) / Tb + InputValue(0) * (1 - Ta / Tb) / Tb;
}

Polynomial IntegroDifferentiatingLink::Numerator() const {
  return Polynomial::FromCoefficients({1, Param(kTa)});
}
Polynomial IntegroDifferentiatingLink::Denominator() const {
  return Polynomial::FromCoefficients({1, Param(kTb)});
}

// --- 25 ---------------------------------------------------------------------------------------

PiRegulator::PiRegulator() : LinearLinkOf(kPi) {}

Extended PiRegulator::NextOutput(const RunContext& run) {
  const Extended x = Input(), y = Output, T = Param(kT);
  // Nothing here divides, so the link has no run refusal.
  return (x - PreviousInput()) * T + x * run.h + y;
}

// W = T + 1/p, so T x is the direct term and the state is the integral of x.
Extended PiRegulator::Feedthrough() const { return Param(kT); }

void PiRegulator::StateDerivatives(const RunContext&, int offset, const StateVector&,
                                   StateVector& ds) {
  ds[offset] = InputValue(0);
}

Polynomial PiRegulator::Numerator() const { return Polynomial::FromCoefficients({1, Param(kT)}); }
Polynomial PiRegulator::Denominator() const { return Polynomial::FromCoefficients({0, 1}); }

// --- 26 ---------------------------------------------------------------------------------------

OscillatoryLink::OscillatoryLink() : LinearLinkOf(kOscillatory) {}

Extended OscillatoryLink::NextOutput(const RunContext& run) {
  const Extended x = Input(), y = Output, y2 = PreviousOutput();
  const Extended k = Param(kK), a = Param(kA), b = Param(kB), h = run.h, h2 = stepSquared_;
  const Extended denominator = denominator_.For({a, b, h, h2}, [&] { return a / h2 + b / h + 1; });
  // This comes from a (y' - 2y + y2)/h2 + b (y' - y)/h + y' = k x, with h2 the squared step stored
  // at reset and kept among the cached divisor's keys.
  return (k * x + y * b / h - a * (y2 - 2 * y) / h2) / denominator;
}

std::string OscillatoryLink::RunRefusal(const RunContext& run) const {
  const Extended a = Param(kA), b = Param(kB), h = run.h;
  if (run.variableStep) {
    if (a == 0)
      return "a = 0: the variable-step run divides by a; give it a value other than 0 (a link "
             "with a = 0 is the aperiodic link with T = b) or take the constant step";
    return {};
  }
  // The law's squared step is kept as a 6-byte value; one beyond its range ends the run at the
  // start as unstable, which says enough.
  Extended h2;
  try {
    h2 = Real48(h * h);
  } catch (const ArithmeticOverflow&) {
    return {};
  }
  // This uses the same Real48 rounding of h squared that ResetLaw stores, so a zero here is the
  // law's zero divisor.
  if (a / h2 + b / h + 1 == 0)
    return "a = " + FormatTableValue(a) + ", b = " + FormatTableValue(b) + " with the step " +
           FormatTableValue(h) +
           ": the law divides by a/h^2 + b/h + 1 = 0; change a or b or "
           "take another step";
  return {};
}

// The squared step is rounded to 6 bytes once per reset, and NextOutput reuses it every step.
void OscillatoryLink::ResetLaw(const RunContext& run) { stepSquared_ = run.h * run.h; }

void OscillatoryLink::StateDerivatives(const RunContext&, int offset, const StateVector& s,
                                       StateVector& ds) {
  const Extended k = Param(kK), a = Param(kA), b = Param(kB);
  const Extended s0 = s[offset], s1 = s[offset + 1];
  ds[offset] = s1;
  // s holds y and dy/dt, and a y'' + b y' + y = k x is solved for y''; there is no direct term, so
  // y = s[offset].
  ds[offset + 1] = (k * InputValue(0) - b * s1 - s0) / a;
}

Polynomial OscillatoryLink::Numerator() const { return Polynomial::FromCoefficients({Param(kK)}); }
Polynomial OscillatoryLink::Denominator() const {
  return Polynomial::FromCoefficients({1, Param(kB), Param(kA)});
}

// --- 27 ---------------------------------------------------------------------------------------

IntegratingLink::IntegratingLink() : LinearLinkOf(kIntegrating) {}

Extended IntegratingLink::NextOutput(const RunContext& run) {
  const Extended x = Input(), y = Output, k = Param(kK);
  // Backward Euler on dy/dt = k x uses this step's input: k = 2, h = 0.1, x = 1 and y = 0 give
  // 0.2.
  return y + x * k * run.h;
}

void IntegratingLink::StateDerivatives(const RunContext&, int offset, const StateVector&,
                                       StateVector& ds) {
  ds[offset] = InputValue(0) * Param(kK);
}

Polynomial IntegratingLink::Numerator() const { return Polynomial::FromCoefficients({Param(kK)}); }
Polynomial IntegratingLink::Denominator() const { return Polynomial::FromCoefficients({0, 1}); }

// --- 29, 30, 32 -------------------------------------------------------------------------------

Extended IdealDifferentiatingLink::NextOutput(const RunContext& run) {
  // xp is 0 after a reset, so an input of 1 on the first step with h = 0.01 gives 100.
  return (Input() - PreviousInput()) / run.h;
}

Polynomial IdealDifferentiatingLink::Numerator() const {
  return Polynomial::FromCoefficients({0, 1});
}

Amplifier::Amplifier() : LinearLinkOf(kAmplifier) {}

Extended Amplifier::NextOutput(const RunContext&) { return Param(kK) * Input(); }

Polynomial Amplifier::Numerator() const { return Polynomial::FromCoefficients({Param(kK)}); }

Extended Inverter::NextOutput(const RunContext&) { return -Input(); }

Polynomial Inverter::Numerator() const { return Polynomial::FromCoefficients({-1}); }

}  // namespace veltan
