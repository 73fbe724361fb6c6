/*
 * Implements the logic gates, relay contacts and controlled integrators, each telling control
 * inputs from signal inputs with IsControlSource. The controlled integrator keeps Memory beside
 * its declared k and Nu, so Open, ListParameters, NamedParameters and StoreParameter each add it
 * by hand. Its Step and its state form both call Held, and the state form shifts its output by
 * origin_ so that a held integral without memory restarts at 0.
 */
#include "blocks/LogicElements.h"

#include <string_view>

namespace veltan {

namespace {
constexpr ParameterDeclaration kIntegrator[] = {{"k", "K", 1}, {"Nu", "H y", 0}};
static_assert(std::string_view(kIntegrator[ControlledIntegrator::kNu].name) == "Nu");

}  // namespace

void NotGate::Step(const RunContext&) {
  // An unconnected input leaves the output as it was.
  if (!Inputs[0]) return;
  Output = Extended(Inputs[0]->Output) == 0 ? 1 : 0;
}

void LogicGate::Step(const RunContext&) {
  int connected = 0, truths = 0;
  for (int j = 0; j < 3; ++j) {
    if (!Inputs[j]) continue;
    ++connected;
    if (Extended(Inputs[j]->Output) != 0) ++truths;
  }
  // With no input connected both flags are false, so AND and OR-NOT give 1 and the rest give 0.
  // Two inputs with one true set both flags, giving AND 0, OR 1 and exclusive OR 1.
  const bool anyFalse = truths<connected, anyTrue = truths> 0;
  bool y = false;
  switch (Code) {
    case 92:
      y = !anyFalse;
      break;
    case 93:
      y = anyTrue;
      break;
    case 94:
      y = anyFalse;
      break;
    case 95:
      y = !anyTrue;
      break;
    default:
      // Every code not listed above, 96 included, takes the parity.
      y = truths % 2 == 1;
      break;
  }
  Output = y ? 1 : 0;
}

void RelayContact::Step(const RunContext&) {
  bool closed = false;  // a control input is not 0
  Extended signal = 0;
  for (int j = 0; j < 3; ++j) {
    const BlockObject* input = Inputs[j];
    if (!input) continue;
    if (IsControlSource(*input))
      closed = closed || Extended(input->Output) != 0;
    else
      signal = input->Output;
  }
  // Without a closed control input, code 52 passes the signal and code 53 gives 0.
  const bool passes = Code == 52 ? !closed : closed;
  Output = passes ? signal : 0;
}

// --- 50, 51 -----------------------------------------------------------------------------------

ControlledIntegrator::ControlledIntegrator() : BlockObject(kIntegrator) {}

void ControlledIntegrator::SetDefaults() {
  BlockObject::SetDefaults();
  Memory = 0;
}

void ControlledIntegrator::Open(OpenContext& context) {
  auto& p = Parameters();
  context.dialog.EditParameters({{"K", &p[0].value, &p[0].mark},
                                 {"H y", &p[1].value, &p[1].mark},
                                 {"Memory", &Memory, nullptr}});
}

void ControlledIntegrator::ListParameters(ParameterTable& table) const {
  BlockObject::ListParameters(table);
  table.ListParameter(false, "Memory", Memory);
}

std::vector<NamedParameter> ControlledIntegrator::NamedParameters() const {
  auto named = BlockObject::NamedParameters();
  named.push_back({"Memory", Extended(Memory), {}, ""});
  return named;
}

bool ControlledIntegrator::StoreParameter(std::string_view name, Extended value) {
  if (name != "Memory") return BlockObject::StoreParameter(name, value);
  Memory = Real48(value);
  return true;
}

bool ControlledIntegrator::Held(Extended& signals) const {
  bool held = false;
  signals = 0;
  for (int j = 0; j < 3; ++j) {
    const BlockObject* input = Inputs[j];
    if (!input) continue;
    const Extended x = input->Output;
    if (IsControlSource(*input))
      held = held || (Code == 50 ? x == 0 : x != 0);
    else
      signals += x;
  }
  return held;
}

void ControlledIntegrator::Step(const RunContext& run) {
  Extended signals;
  held_ = Held(signals);
  // With h = 0.1, k = 2 and signals summing to 3, each step adds 0.6.
  if (!held_)
    integral_ = Extended(integral_) + run.h * Param(kK) * signals;
  else if (Extended(Memory) == 0)
    integral_ = 0;
  Output = integral_;
}

void ControlledIntegrator::ResetState(const RunContext&) {
  const Real48 nu = Parameters()[kNu].value;
  Output = nu;
  // Code 50's integral starts at 0, so after the first step its output no longer includes Nu.
  integral_ = Code == 50 ? Real48() : nu;
  // The state starts at the output; code 50 integrates from 0 whatever Nu shows at the start.
  origin_ = Code == 50 ? nu : Real48();
  held_ = false;
}

void ControlledIntegrator::OutputFromState(const RunContext&, int offset, const StateVector& s) {
  Output = held_ && Extended(Memory) == 0 ? 0 : Extended(s[offset]) - Extended(origin_);
}

void ControlledIntegrator::StateDerivatives(const RunContext&, int offset, const StateVector& s,
                                            StateVector& ds) {
  Extended signals;
  held_ = Held(signals);
  ds[offset] = held_ ? 0 : Param(kK) * signals;
  if (held_ && Extended(Memory) == 0) origin_ = s[offset];
}

Polynomial ControlledIntegrator::Numerator() const {
  return Polynomial::FromCoefficients({Param(kK)});
}
Polynomial ControlledIntegrator::Denominator() const {
  return Polynomial::FromCoefficients({0, 1});
}

}  // namespace veltan
