/*
 * Holds the step rules of three blocks. The backlash block's output stays put while the input is
 * inside a band around it and follows the input's slope outside it; the block also supplies the
 * two harmonic-balance coefficients and refuses a run with a zero a or k. The signum relay outputs
 * a level whose sign flips either every Tnep seconds or when the input falls d below a peak it has
 * passed. The power block raises a base input to an exponent input. Parameters are read through
 * Param with the kA, kK, kNu, kD and kTnep indices.
 */
#include "blocks/Backlash.h"

#include <cmath>
#include <string_view>

#include "blocks/Relays.h"
#include "blocks/Selectors.h"
#include "blocks/StaticFunctions.h"
#include "blocks/StepTime.h"

namespace veltan {

namespace {

constexpr ParameterDeclaration kBacklash[] = {
    {"a", "a", 1, kNotZero}, {"k", "k", 1, kNotZero}, {"Nu", "Nu", 0}};
constexpr ParameterDeclaration kSignumRelay[] = {
    {"d", "d", 1}, {"Nu", "Nu", 1}, {"Tnep", "Tnep", 0}};
constexpr Extended kPi = 3.14159265358979323846264338327950288L;
// Below every input: no peak passed yet.
constexpr Extended kNoPeak = -1.7e38L;

// These asserts tie kNu and kTnep to the rows of the same name, so reordering a table breaks the
// build rather than reading the wrong parameter.
static_assert(std::string_view(kBacklash[Backlash::kNu].name) == "Nu");

static_assert(std::string_view(kSignumRelay[SignumRelay::kTnep].name) == "Tnep");

}  // namespace

// --- 45 ---------------------------------------------------------------------------------------

Backlash::Backlash() : BlockObject(kBacklash) {}

void Backlash::ResetState(const RunContext&) { Output = Param(kNu); }

void Backlash::Step(const RunContext&) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, y = Output, a = Param(kA), k = Param(kK);
  const Extended a2 = a * a;
  // The output holds while lower <= x <= upper. Example: a=1, k=1, y=0 gives the band [-1, 1];
  // x=1.5 sets y=0.5*1/1=0.5, and the next band's upper edge is 1+0.5=1.5, so the output then
  // follows x only as it rises further.
  const Extended upper = a + a2 * y / k, lower = a2 * y / k - a;
  if (x > upper)
    Output = (x - a) * k / a2;
  else if (x < lower)
    Output = (x + a) * k / a2;
}

std::uint8_t Backlash::HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) {
  q = q1 = 0;
  if (!(amplitude > 0)) return kHarmonicNoAmplitude;
  const Extended a = std::fabs(Param(kA)), k = Param(kK);
  // An amplitude below a never leaves the dead band, so both coefficients stay 0 and the result is
  // still OK.
  if (a == 0 || amplitude < a) return kHarmonicOk;
  const Extended slope = k / (a * a), r = a / amplitude, B = 1 - 2 * r;
  q = slope / kPi * (kPi / 2 + std::asin(B) + 2 * B * std::sqrt(r * (1 - r)));
  q1 = -4 * slope * a / (kPi * amplitude) * (1 - r);
  return kHarmonicOk;
}

std::string Backlash::RunRefusal(const RunContext&) const {
  if (Param(kA) == 0) return "a is 0: the slope k/a^2 would divide by zero";
  if (Param(kK) == 0) return "k is 0: the edges a^2 y/k would divide by zero";
  return {};
}

// --- 80 ---------------------------------------------------------------------------------------

SignumRelay::SignumRelay() : BlockObject(kSignumRelay) {}

void SignumRelay::ResetState(const RunContext&) {
  nextReversal_ = Param(kTnep);
  peak_ = kNoPeak;
  time_ = 0;
  counter_ = 1;
  armed_ = false;
  previousInput_ = 0;
  level_ = Param(kNu);
  Output = level_;
}

void SignumRelay::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, h = run.h, period = Param(kTnep);
  time_ = Extended(time_) + h;
  const Extended t = time_;
  // A timed reversal takes precedence; otherwise, after the first step, a falling or level input
  // on a step where the counter is 1 arms the relay with the previous input as the peak.
  if (period > 0 && TimeReached(t, nextReversal_, h)) {
    nextReversal_ = Extended(nextReversal_) + period;
    level_ = -Extended(level_);
  } else if (t > h) {
    if (x - Extended(previousInput_) <= 0) {
      // Falling (or level): the first such step marks the peak just passed.
      if (counter_ == 1) {
        armed_ = true;
        peak_ = previousInput_;
      }
      ++counter_;
    }
  } else {
    // On the first step only the input is remembered; no fall can be judged yet.
    previousInput_ = x;
  }
  // Once armed, a drop of at least d below the peak flips the level and restarts the peak search.
  if (armed_ && Extended(peak_) - x >= Param(kD)) {
    level_ = -Extended(level_);
    armed_ = false;
    counter_ = 1;
  }
  Output = level_;
  previousInput_ = x;
}

// --- 73 ---------------------------------------------------------------------------------------

void PowerFunction::Step(const RunContext&) {
  const BlockObject *base = nullptr, *exponent = nullptr;
  // A selector input supplies the exponent and any other input the base; if two inputs fall on the
  // same side, the later one wins.
  for (int i = 0; i < 3; ++i) {
    if (!Inputs[i]) continue;
    (IsSelectorInput(Inputs[i]) ? exponent : base) = Inputs[i];
  }
  if (!base || !exponent) return;
  Extended y;
  // When RealPower fails, the previous output is kept.
  if (RealPower(base->Output, exponent->Output, y)) Output = y;
}

}  // namespace veltan
