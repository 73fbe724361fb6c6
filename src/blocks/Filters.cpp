/*
 * Implements the filters' step laws from two backward-difference section helpers. Each filter's
 * transfer function is a coefficient list in ascending powers of p, for example {1, 1/Wo} for 1 +
 * p/Wo. Filter<Law> adds the refusal of bad frequencies and the state-space form shared by all
 * five filters; the digital regulator stands apart. NextOutput computes y' from the current input,
 * the output before the step and, where a filter has an inner section, a field cleared in
 * ResetLaw. The state-form methods rebuild Numerator and Denominator on every call, so each
 * filter's step law and polynomials must describe the same filter.
 */
#include "blocks/Filters.h"

#include <string_view>

namespace veltan {

namespace {

// The filters' laws divide by their frequencies.
constexpr ParameterDeclaration kGainFirst[] = {{"k", "k", 1},
                                               {"Wo", "Wo", 1, kNotZero, "rad/s"}};
constexpr ParameterDeclaration kFrequencyFirst[] = {{"Wo", "Wo", 1, kNotZero, "rad/s"},
                                                    {"k", "k", 1}};
constexpr ParameterDeclaration kBand[] = {
    {"W1", "W1", 0.1, kNotZero, "rad/s"}, {"W2", "W2", 1, kNotZero, "rad/s"}, {"k", "k", 1}};
constexpr ParameterDeclaration kRegulator[] = {
    {"k_p-reg", "k_p-reg", 1}, {"k_i-reg", "k_i-reg", 0}, {"k_d-reg", "k_d-reg", 0}};

// HP(u; g, W) from the section's previous input up and output z.
Extended HighPass(Extended u, Extended up, Extended z, Extended g, Extended W, Extended h) {
  // Example: W = 1, h = 0.1 gives 1/(W h) = 10 and the divisor 11. With g = 1 and a step of the
  // input from up = 0 to u = 1 at z = 0, the result is (10 + 0) / 11 ≈ 0.909, which then decays as
  // u stays put.
  return ((u - up) / h * g + z / (W * h)) / (1 / (W * h) + 1);
}

// LP(u; g, W) from the section's output z.
Extended LowPass(Extended u, Extended z, Extended g, Extended W, Extended h) {
  // Example: g = 1, W = 1, h = 0.1, u = 1 from z = 0 gives 1/11 ≈ 0.0909, then (1 + 0.909)/11 ≈
  // 0.1736. At rest z = (g u + 10 z)/11 gives z = g u, which is the link's static gain.
  return (g * u + z / (W * h)) / (1 / (W * h) + 1);
}

// Indices of the frequency parameters: Wo second (k, Wo), Wo first (Wo, k), W1 and W2 (W1, W2, k).
constexpr int kSecondIsFrequency[] = {1};
constexpr int kFirstIsFrequency[] = {0};
// W1 and W2 sit at positions 0 and 1 of kBand, and k is at position 2.
constexpr int kBothAreFrequencies[] = {0, 1};

// The indices name the declared parameters.
static_assert(std::string_view(kGainFirst[LowPassFilter::kWo].name) == "Wo");
static_assert(std::string_view(kFrequencyFirst[SecondOrderLowPassFilter::kK].name) == "k");
static_assert(std::string_view(kBand[BandPassFilter::kW2].name) == "W2");
static_assert(std::string_view(kRegulator[DigitalRegulator::kDerivative].name) == "k_d-reg");

}  // namespace

// Checks the frequencies in the order Frequencies lists them and returns the message for the first
// bad one; an empty string lets the run go on. The zero test must come first, because the second
// test computes 1/(W h).
template <class Law>
std::string Filter<Law>::RunRefusal(const RunContext& run) const {
  for (int i : Frequencies()) {
    const Extended W = this->Param(i);
    const std::string name = this->ParameterDeclarations()[i].name;
    if (W == 0)
      return name + " = 0: a frequency of 0 divides the filter's law by zero; give " + name +
             " a value other than 0";
    // An exact equality test. Example: h = 0.01 and W = -100 give 1/(-1) + 1 = 0. A value merely
    // close to -1/h passes.
    if (1 / (W * run.h) + 1 == 0)
      return name + " = " + FormatTableValue(W) + " with the step " + FormatTableValue(run.h) +
             ": the law divides by 1/(" + name + " h) + 1 = 0; give " + name +
             " another value or take another step";
  }
  return {};
}

// y = s_n + d x, where d = N_n / D_n is the direct feedthrough. It is nonzero only when the
// numerator reaches the denominator's degree. For the band-stop filter d = (k/(W1 W2)) / (1/(W1
// W2)) = k; for the low-pass filter, N of degree 0 gives d = 0. The code assumes deg D is at least
// 1, since it reads s[offset + n - 1].
template <class Law>
void Filter<Law>::OutputFromState(const RunContext&, int offset, const StateVector& s) {
  const Polynomial N = this->Numerator(), D = this->Denominator();
  const int n = D.degree;
  const Extended d = n <= N.degree ? Extended(N.coef[n]) / Extended(D.coef[n]) : 0;
  this->Output = Extended(s[offset + n - 1]) + d * this->InputValue(0);
}

// Observer canonical form. Example, the low-pass k/(1 + p/Wo): D = {1, 1/Wo}, lead = 1/Wo, n = 1,
// a0 = Wo, top = 0, b = k, c = k Wo. This gives ds = -Wo s + k Wo x with y = s, that is dy/dt = Wo
// (k x - y).
template <class Law>
void Filter<Law>::StateDerivatives(const RunContext&, int offset, const StateVector& s,
                                   StateVector& ds) {
  const Polynomial N = this->Numerator(), D = this->Denominator();
  const int n = D.degree;
  const Extended lead = D.coef[n];
  const Extended top = n <= N.degree ? Extended(N.coef[n]) : 0;
  const Extended x = this->InputValue(0), last = s[offset + n - 1];
  for (int i = 0; i < n; ++i) {
    const Extended a = Extended(D.coef[i]) / lead;
    const Extended b = i <= N.degree ? Extended(N.coef[i]) : 0;
    const Extended c = (b - top * a) / lead;
    ds[offset + i] = (i > 0 ? Extended(s[offset + i - 1]) : 0) - a * last + c * x;
  }
}

// --- 138 --------------------------------------------------------------------------------------

LowPassFilter::LowPassFilter() : Filter(kGainFirst) {}

std::span<const int> LowPassFilter::Frequencies() const { return kSecondIsFrequency; }

Extended LowPassFilter::NextOutput(const RunContext& run) {
  return LowPass(Input(), Output, Param(kK), Param(kWo), run.h);
}

Polynomial LowPassFilter::Numerator() const { return Polynomial::FromCoefficients({Param(kK)}); }
Polynomial LowPassFilter::Denominator() const {
  return Polynomial::FromCoefficients({1, 1 / Param(kWo)});
}

// --- 139 --------------------------------------------------------------------------------------

SecondOrderLowPassFilter::SecondOrderLowPassFilter() : Filter(kFrequencyFirst) {}

std::span<const int> SecondOrderLowPassFilter::Frequencies() const { return kFirstIsFrequency; }

// h² is computed once per run. This holds only because the filters run with a constant step.
void SecondOrderLowPassFilter::ResetLaw(const RunContext& run) { stepSquared_ = run.h * run.h; }

// Derived from a y'' + b y' + y = k x with y'' ≈ (y' - 2y + y2)/h² and the first derivative ≈ (y'
// - y)/h, solved for y'. This gives y'(a/h² + b/h + 1) = k x + b y/h - a(y2 - 2y)/h².
Extended SecondOrderLowPassFilter::NextOutput(const RunContext& run) {
  const Extended x = Input(), y = Output, y2 = PreviousOutput();
  const Extended Wo = Param(kWo), k = Param(kK), h = run.h, h2 = stepSquared_;
  const Extended a = 1 / (Wo * Wo), b = 2 / Wo;
  return (k * x + y * b / h - a * (y2 - 2 * y) / h2) / (a / h2 + b / h + 1);
}

Polynomial SecondOrderLowPassFilter::Numerator() const {
  return Polynomial::FromCoefficients({Param(kK)});
}
Polynomial SecondOrderLowPassFilter::Denominator() const {
  const Extended Wo = Param(kWo);
  return Polynomial::FromCoefficients({1, 2 / Wo, 1 / (Wo * Wo)});
}

// --- 140 --------------------------------------------------------------------------------------

HighPassFilter::HighPassFilter() : Filter(kGainFirst) {}

std::span<const int> HighPassFilter::Frequencies() const { return kSecondIsFrequency; }

Extended HighPassFilter::NextOutput(const RunContext& run) {
  const Extended k = Param(kK), Wo = Param(kWo);
  // The gain k/Wo makes the step law match the numerator (k/Wo) p.
  return HighPass(Input(), PreviousInput(), Output, k / Wo, Wo, run.h);
}

Polynomial HighPassFilter::Numerator() const {
  return Polynomial::FromCoefficients({0, Param(kK) / Param(kWo)});
}
Polynomial HighPassFilter::Denominator() const {
  return Polynomial::FromCoefficients({1, 1 / Param(kWo)});
}

// --- 141 --------------------------------------------------------------------------------------

SecondOrderHighPassFilter::SecondOrderHighPassFilter() : Filter(kFrequencyFirst) {}

std::span<const int> SecondOrderHighPassFilter::Frequencies() const { return kFirstIsFrequency; }

void SecondOrderHighPassFilter::ResetLaw(const RunContext&) { section_ = 0; }

// The order of steps matters. The second section's previous input is the first section's output
// before this step, so that output is saved in previous before section_ is overwritten. The second
// section's own z is the block's Output.
Extended SecondOrderHighPassFilter::NextOutput(const RunContext& run) {
  const Extended Wo = Param(kWo), g = Param(kK) / Wo, h = run.h;
  const Real48 previous = section_;
  section_ = HighPass(Input(), PreviousInput(), previous, g, Wo, h);
  return HighPass(section_, previous, Output, g, Wo, h);
}

// Two equal sections give g² p² / (1 + p/Wo)², and (1 + p/Wo)² expands to 1 + 2p/Wo + p²/Wo².
Polynomial SecondOrderHighPassFilter::Numerator() const {
  const Extended g = Param(kK) / Param(kWo);
  return Polynomial::FromCoefficients({0, 0, g * g});
}
Polynomial SecondOrderHighPassFilter::Denominator() const {
  const Extended Wo = Param(kWo);
  return Polynomial::FromCoefficients({1, 2 / Wo, 1 / (Wo * Wo)});
}

// --- 142 --------------------------------------------------------------------------------------

BandPassFilter::BandPassFilter() : Filter(kBand) {}

std::span<const int> BandPassFilter::Frequencies() const { return kBothAreFrequencies; }

void BandPassFilter::ResetLaw(const RunContext&) { section_ = 0; }

// section_ serves as both the high-pass section's z and the low-pass section's input. The low-pass
// section reads it after this step's update, with gain 1 so that k enters only once.
Extended BandPassFilter::NextOutput(const RunContext& run) {
  const Extended W1 = Param(kW1), W2 = Param(kW2), k = Param(kK), h = run.h;
  section_ = HighPass(Input(), PreviousInput(), section_, k / W1, W1, h);
  return LowPass(section_, Output, 1, W2, h);
}

Polynomial BandPassFilter::Numerator() const {
  return Polynomial::FromCoefficients({0, Param(kK) / Param(kW1)});
}
Polynomial BandPassFilter::Denominator() const {
  const Extended W1 = Param(kW1), W2 = Param(kW2);
  // (1 + p/W1)(1 + p/W2) expanded.
  return Polynomial::FromCoefficients({1, 1 / W1 + 1 / W2, 1 / (W1 * W2)});
}

// --- 143 --------------------------------------------------------------------------------------

BandStopFilter::BandStopFilter() : Filter(kBand) {}

std::span<const int> BandStopFilter::Frequencies() const { return kBothAreFrequencies; }

void BandStopFilter::ResetLaw(const RunContext&) { lowPass_ = highPass_ = 0; }

// Two parallel branches fed by the same x, each keeping its own output. The high-pass branch takes
// the block's previous input as its up.
Extended BandStopFilter::NextOutput(const RunContext& run) {
  const Extended W1 = Param(kW1), W2 = Param(kW2), k = Param(kK), h = run.h, x = Input();
  lowPass_ = LowPass(x, lowPass_, k, W1, h);
  highPass_ = HighPass(x, PreviousInput(), highPass_, k / W2, W2, h);
  return Extended(lowPass_) + Extended(highPass_);
}

// Over the common denominator: k(1 + p/W2) + (k/W2) p (1 + p/W1) = k + 2k p/W2 + k p²/(W1 W2).
Polynomial BandStopFilter::Numerator() const {
  const Extended W1 = Param(kW1), W2 = Param(kW2), k = Param(kK);
  return Polynomial::FromCoefficients({k, 2 * k / W2, k / (W1 * W2)});
}
Polynomial BandStopFilter::Denominator() const {
  const Extended W1 = Param(kW1), W2 = Param(kW2);
  return Polynomial::FromCoefficients({1, 1 / W1 + 1 / W2, 1 / (W1 * W2)});
}

// --- 102 --------------------------------------------------------------------------------------

DigitalRegulator::DigitalRegulator() : BlockObject(kRegulator) {}

// Example: k_p = 1, k_i = 0.5, k_d = 2 with the inputs 1 then 3. The first step gives S = 1, d =
// 1, y = 1 + 0.5 + 2 = 3.5. The second gives S = 4, d = 2, y = 3 + 2 + 4 = 9.
void DigitalRegulator::Step(const RunContext&) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output;
  // A zero input leaves S, xp and y unchanged. The difference term therefore always measures from
  // the last nonzero input.
  if (x == 0) return;
  sum_ = Extended(sum_) + x;
  const Extended d = x - Extended(previousInput_);
  previousInput_ = x;
  Output = Param(kProportional) * x + Param(kIntegral) * Extended(sum_) + Param(kDerivative) * d;
}

void DigitalRegulator::ResetState(const RunContext&) {
  Output = 0;
  sum_ = previousInput_ = 0;
}

}  // namespace veltan
