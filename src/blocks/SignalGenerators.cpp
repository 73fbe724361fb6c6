/*
 * Steps and resets of the signal generators. Most compute their output from the run time t = h k
 * alone. The controlled generators instead advance their own clock by h on each step that has a
 * connected input, and take the amplitude or frequency from a selector source. The periodic
 * generators remember when their current period began and restart it once a full period has
 * passed; ResetState clears that start along with the output. The polynomial generator keeps the
 * degree n in its first parameter record and the coefficients after it, and resizes them whenever
 * the degree is set, edited or loaded.
 */
#include "blocks/SignalGenerators.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "blocks/ParameterDialogs.h"
#include "scheme/CellCodes.h"
#include "scheme/SchemeFile.h"

namespace veltan {

namespace {

constexpr ParameterDeclaration kAmplitudeControlled[] = {{"Phase", "Phase", 0}, {"w", "w", 1}};
constexpr ParameterDeclaration kFrequencyControlled[] = {{"A", "A", 1}, {"Phase", "Phase", 0}};
constexpr ParameterDeclaration kRectangularPulse[] = {
    {"A", "A", 1}, {"T1", "T1", 1}, {"T2", "T2", 2}};
constexpr ParameterDeclaration kPulseTrain[] = {{"A", "A", 1}, {"ti", "ti", 0.5}, {"T", "T", 1}};
constexpr ParameterDeclaration kTrianglePulse[] = {
    {"A", "A", 1}, {"t1", "t1", 1}, {"t2", "t2", 2}, {"t3", "t3", 3}};
constexpr ParameterDeclaration kSawtooth[] = {{"A", "A", 1}, {"ti", "ti", 1}, {"T", "T", 2}};
constexpr ParameterDeclaration kAlternatingSawtooth[] = {
    {"A", "A", 1}, {"T", "T", 2}, {"ti", "ti", 1}};
constexpr ParameterDeclaration kSquareWave[] = {
    {"A", "A", 1}, {"B", "B", -1}, {"t-", "t-", 0.5}, {"t+", "t+", 0.5}};
constexpr ParameterDeclaration kBase[] = {{"a", "a", 1}};
// ln(A t) and lg(A t) exist for t > 0 only with A > 0.
constexpr ParameterDeclaration kGain[] = {{"A", "A", 1, kPositive}};
constexpr ParameterDeclaration kGaussianRise[] = {{"A", "A", 1}, {"k", "k", 0.1}};
constexpr ParameterDeclaration kRate[] = {{"k", "k", 1}};
constexpr ParameterDeclaration kPolynomial[] = {{"n", "n", 0}, {"a0", "a0", 1}};
constexpr ParameterDeclaration kOneShot[] = {{"A", "A", 1}, {"t", "t", 1}};

// Parameter lists of the templated time functions, by code; codes 114 and 115 get none.
constexpr std::span<const ParameterDeclaration> TimeFunctionDeclarations(int code) {
  switch (code) {
    case 112:
    case 113:
      return kBase;
    case 116:
      return kGaussianRise;
    case 120:
    case 121:
      return kGain;
    case 122:
      return kRate;
    default:
      return {};
  }
}

// Run time of step k, as h k; the periodic generators compare it with the start of their period.
Extended Time(const RunContext& run) { return run.h * run.k; }

static_assert(std::string_view(kAmplitudeControlled[AmplitudeControlledGenerator::kW].name) == "w");

static_assert(std::string_view(kFrequencyControlled[FrequencyControlledGenerator::kPhase].name) ==
              "Phase");

static_assert(std::string_view(kRectangularPulse[RectangularPulseGenerator::kT2].name) == "T2");

static_assert(std::string_view(kPulseTrain[PulseTrainGenerator::kT].name) == "T");

static_assert(std::string_view(kTrianglePulse[TrianglePulseGenerator::kT3].name) == "t3");

static_assert(std::string_view(kSawtooth[SawtoothGenerator::kT].name) == "T");

static_assert(std::string_view(kAlternatingSawtooth[AlternatingSawtoothGenerator::kTi].name) ==
              "ti");

static_assert(std::string_view(kSquareWave[SquareWaveGenerator::kHigh].name) == "t+");

static_assert(std::string_view(kOneShot[OneShotGenerator::kT].name) == "t");

}  // namespace

// --- 103, 104 ---------------------------------------------------------------------------------

AmplitudeControlledGenerator::AmplitudeControlledGenerator() : BlockObject(kAmplitudeControlled) {}

// The dialog asks for w before Phase, although Phase is stored first.
void AmplitudeControlledGenerator::Open(OpenContext& context) {
  EditParametersInOrder(context, *this, {kW, kPhase});
}

void AmplitudeControlledGenerator::Step(const RunContext& run) {
  const BlockObject* input = Inputs[0];
  if (!input) return;
  // The clock advances before use, so the first step already evaluates the sine at tau = h. A
  // source that is not a selector still drives the clock but leaves the amplitude as it was, which
  // is 0 after a reset.
  tau_ += run.h;
  if (IsSelector(input->Code)) amplitude_ = input->Output;
  Output = Extended(amplitude_) * std::sin(tau_ * Param(kW) + Param(kPhase));
}

void AmplitudeControlledGenerator::ResetState(const RunContext&) {
  Output = 0;
  tau_ = 0;
  amplitude_ = 0;
}

FrequencyControlledGenerator::FrequencyControlledGenerator() : BlockObject(kFrequencyControlled) {}

void FrequencyControlledGenerator::Step(const RunContext& run) {
  const BlockObject* input = Inputs[0];
  if (!input) return;
  tau_ += run.h;
  if (IsSelector(input->Code)) frequency_ = input->Output;
  Output = Param(kA) * std::sin(tau_ * Extended(frequency_) + Param(kPhase));
}

void FrequencyControlledGenerator::ResetState(const RunContext&) {
  Output = 0;
  tau_ = 0;
  frequency_ = 0;
}

// --- 105, 106, 107 ----------------------------------------------------------------------------

RectangularPulseGenerator::RectangularPulseGenerator() : BlockObject(kRectangularPulse) {}

void RectangularPulseGenerator::Step(const RunContext& run) {
  const Extended t = Time(run);
  // A between T1 and T2, both ends included, and 0 elsewhere.
  Output = Param(kT1) <= t && t <= Param(kT2) ? Param(kA) : 0;
}

PulseTrainGenerator::PulseTrainGenerator() : BlockObject(kPulseTrain) {}

void PulseTrainGenerator::Step(const RunContext& run) {
  const Extended t = Time(run);
  // The period restarts at the first step where t is at least T past its start. The pulse lasts
  // while t - periodStart_ is at most ti, so with ti >= T the output stays at A.
  if (Param(kT) <= t - periodStart_) periodStart_ = t;
  Output = t - periodStart_ > Param(kTi) ? 0 : Param(kA);
}

void PulseTrainGenerator::ResetState(const RunContext&) {
  Output = 0;
  periodStart_ = 0;
}

TrianglePulseGenerator::TrianglePulseGenerator() : BlockObject(kTrianglePulse) {}

void TrianglePulseGenerator::Step(const RunContext& run) {
  const Extended t = Time(run), A = Param(kA), t1 = Param(kT1), t2 = Param(kT2), t3 = Param(kT3);
  // The strict lower bounds keep t1 = t2 or t2 = t3 from dividing by zero, because that branch
  // then never holds. Example: A = 1, t1 = 1, t2 = 2, t3 = 3 gives 0.5 at t = 1.5 and 0.5 at t =
  // 2.5.
  if (t1 < t && t <= t2)
    Output = A * (t - t1) / (t2 - t1);
  else if (t2 < t && t <= t3)
    Output = A * (1 - (t - t2) / (t3 - t2));
  else
    Output = 0;
}

// --- 108, 110, 111, 117 -----------------------------------------------------------------------

Extended TriangleShape(Extended u, Extended r, Extended T, Extended A) {
  // r = 0 and r = T are handled apart because the general formula would divide by r or by T - r.
  // With A = 1, r = 1, T = 2: u = 0.5 gives 0.5, and u = 1.5 gives 0.5.
  if (r == 0) return A * (1 - u / T);
  if (r == T) return A * u / T;
  return u <= r ? A * u / r : A * (1 - (u - r) / (T - r));
}

SawtoothGenerator::SawtoothGenerator() : BlockObject(kSawtooth) {}

void SawtoothGenerator::Step(const RunContext& run) {
  const Extended t = Time(run), u = t - periodStart_, T = Param(kT);
  // The step that ends a period only restarts it and keeps the previous output.
  if (T <= u) {
    periodStart_ = t;
    return;
  }
  Output = TriangleShape(u, Param(kTi), T, Param(kA));
}

void SawtoothGenerator::ResetState(const RunContext&) {
  Output = 0;
  periodStart_ = 0;
}

AlternatingSawtoothGenerator::AlternatingSawtoothGenerator() : BlockObject(kAlternatingSawtooth) {}

void AlternatingSawtoothGenerator::Open(OpenContext& context) {
  EditParametersInOrder(context, *this, {kA, kTi, kT});
}

void AlternatingSawtoothGenerator::Step(const RunContext& run) {
  const Extended t = Time(run), u = t - periodStart_, T = Param(kT);
  if (T <= u) {
    periodStart_ = t;
    // Code 111 toggles the sign between 1 and 0, so every other period outputs 0; any other code
    // flips it between +1 and -1. Code 117 also swaps the rise and fall times: with T = 2 and ti =
    // 0.5 the rise takes 1.5 in the second period and 0.5 in the third.
    sign_ = Code == 111 ? 1 - sign_ : -sign_;
    if (Code == 117) rise_ = T - rise_;
    return;
  }
  Output = sign_ * TriangleShape(u, rise_, T, Param(kA));
}

void AlternatingSawtoothGenerator::ResetState(const RunContext&) {
  Output = 0;
  periodStart_ = 0;
  sign_ = 1;
  // ti is read at each reset, so a change to it takes effect with the next run.
  rise_ = Param(kTi);
}

// --- 109 --------------------------------------------------------------------------------------

SquareWaveGenerator::SquareWaveGenerator() : BlockObject(kSquareWave) {}

void SquareWaveGenerator::Step(const RunContext& run) {
  const Extended t = Time(run), u = t - periodStart_, low = Param(kLow), high = Param(kHigh);
  if (u >= low + high) {
    periodStart_ = t;
    return;
  }
  // B for the first t- of each period and A for the remaining t+; u = t- itself still gives B.
  Output = u > low ? Param(kA) : Param(kB);
}

void SquareWaveGenerator::ResetState(const RunContext&) {
  Output = 0;
  periodStart_ = 0;
}

// --- 112..116, 120..122 -----------------------------------------------------------------------

template <int kCode>
TimeFunctionGenerator<kCode>::TimeFunctionGenerator()
    : BlockObject(TimeFunctionDeclarations(kCode)) {}

template <int kCode>
void TimeFunctionGenerator<kCode>::ResetState(const RunContext&) {
  // Code 122 starts at e^0 = 1, the value of its curve at t = 0.
  Output = kCode == 122 ? 1 : 0;
}

template <int kCode>
void TimeFunctionGenerator<kCode>::Step(const RunContext& run) {
  const Extended t = Time(run);
  if constexpr (kCode == 112) {
    const Extended a = Param(0);
    // A negative base leaves the output as it was; a = 0 gives 0, even at t = 0.
    if (a > 0)
      Output = std::pow(a, t);
    else if (a == 0)
      Output = 0;
  } else if constexpr (kCode == 113) {
    // t = 0 is set to 0 rather than left to pow, which would be infinite there for a negative
    // exponent.
    Output = t == 0 ? 0 : std::pow(t, Param(0));
  } else if constexpr (kCode == 114) {
    // Cut to 0 from t = 9 on, where exp(-81) is negligible.
    Output = t >= 9 ? 0 : std::exp(-t * t);
  } else if constexpr (kCode == 115) {
    Output = t * std::exp(-t);
  } else if constexpr (kCode == 116) {
    Output = Param(0) * t * t * std::exp(-Param(1) * t);
  } else if constexpr (kCode == 120 || kCode == 121) {
    // The logarithm exists only for a positive argument; elsewhere the output holds.
    const Extended x = Param(0) * t;
    if (x > 0) Output = kCode == 120 ? std::log(x) : std::log(x) / std::log(10.0L);
  } else if constexpr (kCode == 122) {
    Output = std::exp(Param(0) * t);
  }
}

template <int kCode>
std::string TimeFunctionGenerator<kCode>::RunRefusal(const RunContext&) const {
  if constexpr (kCode == 120 || kCode == 121) {
    if (Param(0) <= 0)
      return "A = " + FormatTableValue(Param(0)) +
             ": the logarithm of A t needs A t > 0, which a run with A <= 0 never reaches; A "
             "must be greater than 0";
  }
  return {};
}

// Each code that Step's chain handles is instantiated here, where the member definitions live.
template class TimeFunctionGenerator<112>;
template class TimeFunctionGenerator<113>;
template class TimeFunctionGenerator<114>;
template class TimeFunctionGenerator<115>;
template class TimeFunctionGenerator<116>;
template class TimeFunctionGenerator<120>;
template class TimeFunctionGenerator<121>;
template class TimeFunctionGenerator<122>;

// --- 118 --------------------------------------------------------------------------------------

PolynomialGenerator::PolynomialGenerator() : BlockObject(kPolynomial) {}

void PolynomialGenerator::SetDegree(Extended n) {
  // Rounded and clamped to 0..kMaxDegree: n = 2.6 gives degree 3 and five records, n then a0..a3.
  // Coefficients added above the previous degree start at 1 with their names, and a smaller degree
  // drops the highest ones.
  const int degree = static_cast<int>(std::lround(std::clamp<Extended>(n, 0, kMaxDegree)));
  auto& records = Parameters();
  const int old = Degree();
  records.resize(degree + 2);
  for (int i = old + 1; i <= degree; ++i) {
    records[i + 1].value = 1;
    records[i + 1].name = "a" + std::to_string(i);
    records[i + 1].mark = 0;
  }
  records[0].value = degree;
}

void PolynomialGenerator::Open(OpenContext& context) {
  auto& records = Parameters();
  constexpr const char* kHeading = "Function";
  Real48 n = records[0].value;
  // n is edited on a copy, so cancelling here changes nothing.
  if (!context.dialog.EditParameters({{"n", &n, nullptr}}, kHeading)) return;
  const int degree = static_cast<int>(std::lround(std::clamp<Extended>(n, 0, kMaxDegree)));
  // The coefficients are asked on a copy, a page of up to six at a time; a cancelled page keeps
  // the block as it was.
  std::vector<ParameterRecord> coefficients(records.begin() + 1, records.end());
  coefficients.resize(degree + 1);
  for (int i = Degree() + 1; i <= degree; ++i) coefficients[i] = {1, 0, "a" + std::to_string(i)};
  // Pages of six: degree 7 asks for a0..a5, then a6 and a7. The block is replaced only after the
  // last page is accepted.
  for (int first = 0; first <= degree; first += 6) {
    std::vector<ParameterDialog::Row> rows;
    for (int i = first; i <= degree && i < first + 6; ++i)
      rows.push_back({coefficients[i].name.c_str(), &coefficients[i].value, &coefficients[i].mark});
    if (!context.dialog.EditParameters(rows, kHeading)) return;
  }
  records.resize(1);
  records.insert(records.end(), coefficients.begin(), coefficients.end());
  records[0].value = degree;
}

// The degree and the coefficients a0..an by their own names, whatever the registry made of them.
std::vector<NamedParameter> PolynomialGenerator::NamedParameters() const {
  const auto& records = Parameters();
  std::vector<NamedParameter> named;
  named.push_back({"n", Extended(records[0].value), WholeFrom(0, kMaxDegree), ""});
  for (size_t i = 1; i < records.size(); ++i)
    named.push_back({"a" + std::to_string(i - 1), Extended(records[i].value), {}, ""});
  return named;
}

// A coefficient is found only among a0..an of the degree held, so storing a higher one must come
// after the n that makes room for it. An unknown name returns false.
bool PolynomialGenerator::StoreParameter(std::string_view name, Extended value) {
  if (name == "n") {
    SetDegree(value);
    return true;
  }
  auto& records = Parameters();
  for (size_t i = 1; i < records.size(); ++i)
    if (name == "a" + std::to_string(i - 1)) {
      records[i].value = Real48(value);
      return true;
    }
  return false;
}

void PolynomialGenerator::Step(const RunContext& run) {
  const Extended t = Time(run);
  const auto& records = Parameters();
  // a0 plus each coefficient times the matching power of t: a0 = 1, a1 = 2, a2 = 3 at t = 2 give 1
  // + 4 + 12 = 17.
  Extended y = records[1].value, power = 1;
  for (size_t i = 2; i < records.size(); ++i) {
    power *= t;
    y += Extended(records[i].value) * power;
  }
  Output = y;
}

void PolynomialGenerator::RegisterParameters(ParameterRegistry& registry) {
  // The degree is not a value to optimize: only the coefficients are registered.
  auto& records = Parameters();
  for (size_t i = 1; i < records.size(); ++i) registry.RegisterParameter(records[i], Number);
}

void PolynomialGenerator::SaveToFile(BinaryWriter& out) const {
  // n as the degree held, so that it always tells how many coefficients follow.
  out.WriteReal48(Degree());
  for (size_t i = 1; i < Parameters().size(); ++i) out.WriteReal48(Parameters()[i].value);
}

void PolynomialGenerator::LoadFromFile(BinaryReader& in) {
  const Extended n = in.ReadReal48();
  // The accepted range rounds to 0..kMaxDegree; anything else, NaN included, throws before the
  // block is touched.
  if (!(n > -0.5L && n < kMaxDegree + 0.5L))
    throw SchemeFileError("a block parameter in the file is out of range");
  SetDegree(n);
  auto& records = Parameters();
  // Exactly degree + 1 coefficients follow n in the file.
  for (size_t i = 1; i < records.size(); ++i) records[i].value = in.ReadReal48();
}

// --- 119 --------------------------------------------------------------------------------------

OneShotGenerator::OneShotGenerator() : BlockObject(kOneShot) {}

void OneShotGenerator::Step(const RunContext& run) {
  if (Inputs[0]) {
    const Extended x = Inputs[0]->Output;
    // A non-zero input arms the pulse and sets its sign. While the pulse is armed, further inputs
    // change only the sign and do not restart the timer.
    if (x != 0) {
      armed_ = true;
      sign_ = x > 0 ? 1 : -1;
    }
  }
  if (armed_) {
    // The pulse lasts while tau_ < t: with t = 1 and h = 0.25 it holds A for four steps and drops
    // to 0 on the fifth, which also disarms it.
    if (Param(kT) > tau_) {
      pulse_ = Parameters()[0].value;
      tau_ += run.h;
    } else {
      pulse_ = 0;
      tau_ = 0;
      armed_ = false;
    }
  }
  Output = sign_ * Extended(pulse_);
}

void OneShotGenerator::ResetState(const RunContext&) {
  Output = 0;
  armed_ = false;
  sign_ = 1;
  pulse_ = 0;
  tau_ = 0;
}

}  // namespace veltan
