#include "blocks/LinearBlocks.h"

namespace veltan {

namespace {

constexpr ParameterDeclaration kAperiodic[] = {{"K", "K", 1}, {"T", "T", 1}, {"Nu", "H y", 0}};
constexpr ParameterDeclaration kIntegroDifferentiating[] = {
    {"Ta", "Ta", 1}, {"Tb", "Tb", 1}, {"Nu", "H y", 0}};
constexpr ParameterDeclaration kPi[] = {{"T", "T", 1}, {"Nu", "H y", 0}};
constexpr ParameterDeclaration kOscillatory[] = {{"k", "k", 1}, {"a", "a", 1}, {"b", "b", 1}};
constexpr ParameterDeclaration kIntegrating[] = {{"k", "K", 1}, {"Nu", "H y", 0}};
constexpr ParameterDeclaration kAmplifier[] = {{"k", "K", 1}};

Extended Value(const BlockObject* input) { return input ? Extended(input->Output) : 0; }

}  // namespace

void SummingJunction::Step(const RunContext&) {
  Extended sum = 0;
  for (int i = 0; i < 3; ++i)
    if (Inputs[i]) sum += Extended(Inputs[i]->Output);
  Output = sum;
}

void SubtractingJunction::Step(const RunContext&) {
  // Input1 carries the opposite sign of Input2 and Input3.
  const Extended first = Value(Inputs[0]);
  const Extended rest = Value(Inputs[1]) + Value(Inputs[2]);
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
  if (connected == 0) return;
  if (connected == 1) product *= product;
  Output = product;
}

// --- 22 ---------------------------------------------------------------------------------------

AperiodicLink::AperiodicLink() : BlockObject(kAperiodic) {}

void AperiodicLink::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, y = Output, K = Param(0), T = Param(1);
  Output = (K * x + y * T / run.h) / (T / run.h + 1);
}

void AperiodicLink::ResetState(const RunContext&) { Output = Param(2); }

void AperiodicLink::OutputFromState(const RunContext&, int offset, const StateVector& s) {
  Output = s[offset];
}

void AperiodicLink::StateDerivatives(const RunContext&, int offset, const StateVector&,
                                     StateVector& ds) {
  const Extended K = Param(0), T = Param(1), y = Output;
  ds[offset] = -y / T + Value(Inputs[0]) * K / T;
}

Polynomial AperiodicLink::Numerator() const { return Polynomial::FromCoefficients({Param(0)}); }
Polynomial AperiodicLink::Denominator() const {
  return Polynomial::FromCoefficients({1, Param(1)});
}

// --- 23 ---------------------------------------------------------------------------------------

RealDifferentiatingLink::RealDifferentiatingLink() : BlockObject(kAperiodic) {}

void RealDifferentiatingLink::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, y = Output, K = Param(0), T = Param(1);
  Output = ((x - Extended(previousInput_)) / run.h * K + y * T / run.h) / (T / run.h + 1);
  previousInput_ = x;
}

void RealDifferentiatingLink::ResetState(const RunContext&) {
  Output = Param(2);
  previousInput_ = 0;
}

void RealDifferentiatingLink::OutputFromState(const RunContext&, int offset, const StateVector& s) {
  Output = Extended(s[offset]) + Param(0) / Param(1) * Value(Inputs[0]);
}

void RealDifferentiatingLink::StateDerivatives(const RunContext&, int offset, const StateVector& s,
                                               StateVector& ds) {
  const Extended K = Param(0), T = Param(1);
  ds[offset] = -Extended(s[offset]) / T - Value(Inputs[0]) * K / T / T;
}

Polynomial RealDifferentiatingLink::Numerator() const {
  return Polynomial::FromCoefficients({0, Param(0)});
}
Polynomial RealDifferentiatingLink::Denominator() const {
  return Polynomial::FromCoefficients({1, Param(1)});
}

// --- 24 ---------------------------------------------------------------------------------------

IntegroDifferentiatingLink::IntegroDifferentiatingLink() : BlockObject(kIntegroDifferentiating) {}

void IntegroDifferentiatingLink::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, y = Output, Ta = Param(0), Tb = Param(1);
  Output = ((x - Extended(previousInput_)) * Ta + x * run.h + y * Tb) / (run.h + Tb);
  previousInput_ = x;
}

void IntegroDifferentiatingLink::ResetState(const RunContext&) {
  Output = Param(2);
  previousInput_ = 0;
}

void IntegroDifferentiatingLink::OutputFromState(const RunContext&, int offset,
                                                 const StateVector& s) {
  Output = Extended(s[offset]) + Param(0) / Param(1) * Value(Inputs[0]);
}

void IntegroDifferentiatingLink::StateDerivatives(const RunContext&, int offset,
                                                  const StateVector& s, StateVector& ds) {
  const Extended Ta = Param(0), Tb = Param(1);
  ds[offset] = -Extended(s[offset]) / Tb + Value(Inputs[0]) * (1 - Ta / Tb) / Tb;
}

Polynomial IntegroDifferentiatingLink::Numerator() const {
  return Polynomial::FromCoefficients({1, Param(0)});
}
Polynomial IntegroDifferentiatingLink::Denominator() const {
  return Polynomial::FromCoefficients({1, Param(1)});
}

// --- 25 ---------------------------------------------------------------------------------------

PiRegulator::PiRegulator() : BlockObject(kPi) {}

void PiRegulator::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, y = Output, T = Param(0);
  Output = (x - Extended(previousInput_)) * T + x * run.h + y;
  previousInput_ = x;
}

void PiRegulator::ResetState(const RunContext&) {
  Output = Param(1);
  previousInput_ = 0;
}

void PiRegulator::OutputFromState(const RunContext&, int offset, const StateVector& s) {
  Output = Extended(s[offset]) + Param(0) * Value(Inputs[0]);
}

void PiRegulator::StateDerivatives(const RunContext&, int offset, const StateVector&,
                                   StateVector& ds) {
  ds[offset] = Value(Inputs[0]);
}

Polynomial PiRegulator::Numerator() const { return Polynomial::FromCoefficients({1, Param(0)}); }
Polynomial PiRegulator::Denominator() const { return Polynomial::FromCoefficients({0, 1}); }

// --- 26 ---------------------------------------------------------------------------------------

OscillatoryLink::OscillatoryLink() : BlockObject(kOscillatory) {}

void OscillatoryLink::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, y = Output, k = Param(0), a = Param(1), b = Param(2);
  const Extended h = run.h, h2 = stepSquared_;
  const Real48 next = (k * x + y * b / h - a * (Extended(y2_) - 2 * y) / h2) / (a / h2 + b / h + 1);
  Output = next;
  y2_ = y1_;
  y1_ = next;
}

void OscillatoryLink::ResetState(const RunContext& run) {
  Output = 0;
  y1_ = 0;
  y2_ = 0;
  stepSquared_ = run.h * run.h;
}

void OscillatoryLink::OutputFromState(const RunContext&, int offset, const StateVector& s) {
  Output = s[offset];
}

void OscillatoryLink::StateDerivatives(const RunContext&, int offset, const StateVector& s,
                                       StateVector& ds) {
  const Extended k = Param(0), a = Param(1), b = Param(2);
  const Extended s0 = s[offset], s1 = s[offset + 1];
  ds[offset] = s1;
  ds[offset + 1] = (k * Value(Inputs[0]) - b * s1 - s0) / a;
}

Polynomial OscillatoryLink::Numerator() const { return Polynomial::FromCoefficients({Param(0)}); }
Polynomial OscillatoryLink::Denominator() const {
  return Polynomial::FromCoefficients({1, Param(2), Param(1)});
}

// --- 27 ---------------------------------------------------------------------------------------

IntegratingLink::IntegratingLink() : BlockObject(kIntegrating) {}

void IntegratingLink::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  Output = Extended(Output) + Extended(Inputs[0]->Output) * Param(0) * run.h;
}

void IntegratingLink::ResetState(const RunContext&) { Output = Param(1); }

void IntegratingLink::OutputFromState(const RunContext&, int offset, const StateVector& s) {
  Output = s[offset];
}

void IntegratingLink::StateDerivatives(const RunContext&, int offset, const StateVector&,
                                       StateVector& ds) {
  ds[offset] = Value(Inputs[0]) * Param(0);
}

Polynomial IntegratingLink::Numerator() const { return Polynomial::FromCoefficients({Param(0)}); }
Polynomial IntegratingLink::Denominator() const { return Polynomial::FromCoefficients({0, 1}); }

// --- 29, 30, 32 -------------------------------------------------------------------------------

void IdealDifferentiatingLink::SetDefaults() {
  BlockObject::SetDefaults();
  previousInput_ = 0;
}

void IdealDifferentiatingLink::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output;
  Output = (x - Extended(previousInput_)) / run.h;
  previousInput_ = x;
}

void IdealDifferentiatingLink::ResetState(const RunContext&) {
  Output = 0;
  previousInput_ = 0;
}

Polynomial IdealDifferentiatingLink::Numerator() const {
  return Polynomial::FromCoefficients({0, 1});
}

Amplifier::Amplifier() : BlockObject(kAmplifier) {}

void Amplifier::Step(const RunContext&) {
  if (!Inputs[0]) return;
  Output = Param(0) * Extended(Inputs[0]->Output);
}

Polynomial Amplifier::Numerator() const { return Polynomial::FromCoefficients({Param(0)}); }

void Inverter::Step(const RunContext&) {
  if (!Inputs[0]) return;
  Output = -Extended(Inputs[0]->Output);
}

Polynomial Inverter::Numerator() const { return Polynomial::FromCoefficients({-1}); }

}  // namespace veltan
