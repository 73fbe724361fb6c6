/*
 * Implements the static nonlinearities and the hysteresis relays. Each maps its input through a
 * piecewise curve, or, for the hysteresis kinds, through a Next rule that can keep the previous
 * output between thresholds. Each also supplies describing-function coefficients q and q1 for a
 * given amplitude. The shared Characteristic looks for the amplitude at which q times vN equals
 * vD, first with a logarithmic scan and then by bisection; the ideal relay solves it in closed
 * form instead. Parameters come from the declaration tables through Param, and static_asserts tie
 * the last enum index of each class to its table.
 */
#include "blocks/Relays.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "blocks/Selectors.h"

namespace veltan {

namespace {

// Each table's order defines its class's index enum; the values are the defaults.
constexpr ParameterDeclaration kIdealRelay[] = {{"Bx", "Bx", 0}, {"b", "b", 1}, {"c", "c", -1}};
constexpr ParameterDeclaration kSaturation[] = {
    {"a", "a", 1}, {"b", "b", 1}, {"c", "c", -1}, {"d", "d", -1}};
constexpr ParameterDeclaration kSaturationWithDeadZone[] = {{"a", "a", 1},    {"b", "b", 0.5},
                                                            {"c", "c", 1},    {"d", "d", -1},
                                                            {"e", "e", -0.5}, {"f", "f", -1}};
constexpr ParameterDeclaration kDeadZone[] = {{"a", "a", 1}, {"b", "b", -1}, {"K", "K", 1}};
constexpr ParameterDeclaration kRelayWithDeadZone[] = {
    {"a", "a", 1}, {"b", "b", 1}, {"c", "c", -1}, {"d", "d", -1}};
constexpr ParameterDeclaration kHysteresisRelay[] = {
    {"a", "a", 1}, {"b", "b", 0.5}, {"c", "c", -1}, {"d", "d", -0.5}, {"Nu", "Nu", 1}};
constexpr ParameterDeclaration kHysteresisWithDeadZone[] = {{"a", "a", 1},    {"b", "b", 0.3},
                                                            {"c", "c", 0.5},  {"d", "d", -1},
                                                            {"e", "e", -0.5}, {"f", "f", -0.3}};

constexpr Extended kPi = 3.14159265358979323846264338327950288L;

// sqrt(1 - r^2), 0 beyond |r| = 1.
Extended Cosine(Extended r) { return std::sqrt(std::max<Extended>(0, 1 - r * r)); }

// asin r + r sqrt(1 - r^2): the first harmonic of a saturation, with r = breakpoint / amplitude.
Extended SaturationTerm(Extended r) {
  // Clamping keeps asin in its domain. For r = 0.5: 0.5236 + 0.5 * 0.8660 = 0.9566.
  r = std::clamp<Extended>(r, -1, 1);
  return std::asin(r) + r * Cosine(r);
}

// The first harmonic of a relay of height `level` switched on for |u| beyond `on`:
// (4 level / (pi A)) sqrt(1 - (on/A)^2).
Extended RelayTerm(Extended level, Extended on, Extended amplitude) {
  // Level 1 switched on at 0 with amplitude 2 gives 4 / (2 pi) = 0.6366.
  return 4 * level / (kPi * amplitude) * Cosine(on / amplitude);
}

// The indices name the declared parameters.
static_assert(std::string_view(kIdealRelay[IdealRelay::kC].name) == "c");
// A reordered table makes one of these checks fail at compile time, not at run time.
static_assert(std::string_view(kSaturation[Saturation::kD].name) == "d");
static_assert(std::string_view(kSaturationWithDeadZone[SaturationWithDeadZone::kF].name) == "f");
static_assert(std::string_view(kDeadZone[DeadZone::kK].name) == "K");
static_assert(std::string_view(kRelayWithDeadZone[RelayWithDeadZone::kD].name) == "d");
static_assert(std::string_view(kHysteresisRelay[HysteresisRelay::kNu].name) == "Nu");
static_assert(std::string_view(kHysteresisWithDeadZone[HysteresisRelayWithDeadZone::kF].name) ==
              "f");

}  // namespace

// --- common -----------------------------------------------------------------------------------

void Relay::ResetState(const RunContext&) {
  Output = 0;
  ClearShifts();
}

std::uint8_t Relay::Characteristic(Extended& amplitude, Extended vN, Extended vD) {
  amplitude = 0;
  // Classes that do not search for an amplitude report success with amplitude 0.
  if (!SearchesAmplitude()) return kHarmonicOk;
  // With both sides zero every amplitude balances, so no amplitude is reported.
  if (vN == 0 && vD == 0) return kHarmonicUndefined;
  auto residual = [&](Extended a) {
    Extended q = 0, q1 = 0;
    HarmonicCoefficients(a, q, q1);
    // Zero where the describing function q times vN equals vD.
    return q * vN - vD;
  };
  // A breakpoint at 0 or below: the describing function starts just above 0.
  const Extended first = std::max(FirstAmplitude(), kAmplitudeTolerance);
  // Also true when the bound is NaN: no search, amplitude 0.
  if (!(first < kLargestAmplitude)) return kHarmonicOk;
  // A describing function that rises from 0 and falls again (a dead zone before a level) meets a
  // gain twice, and the ends of the whole range then have the same sign: the falling branch,
  // where the oscillation is stable, is searched first, then the rising one.
  const Extended sign = vN < 0 ? -1 : 1;
  // Multiplying by the sign of vN makes the scan find the peak of the describing function,
  // whichever sign the gain has.
  Extended peak = first, highest = residual(first) * sign;
  constexpr int kScan = 400;
  for (int i = 1; i <= kScan; ++i) {
    // The 400 points are spaced evenly on a log scale; i = 200 lands on the geometric mean of
    // first and kLargestAmplitude.
    const Extended a = first * std::pow(kLargestAmplitude / first, Extended(i) / kScan);
    const Extended r = residual(a) * sign;
    if (r > highest) {
      highest = r;
      peak = a;
    }
  }
  // The falling branch is tried before the rising one. A branch whose ends show no sign change, or
  // an empty branch, is skipped.
  for (auto [low, high] : {std::pair{peak, kLargestAmplitude}, std::pair{first, peak}}) {
    Extended rLow = residual(low);
    const Extended rHigh = residual(high);
    if (!(low < high) || (rLow < 0) == (rHigh < 0)) continue;
    while (high - low > kAmplitudeTolerance) {
      const Extended middle = (low + high) / 2;
      const Extended r = residual(middle);
      // low always keeps the sign of rLow, so the root stays between low and high.
      if ((r < 0) == (rLow < 0)) {
        low = middle;
        rLow = r;
      } else {
        high = middle;
      }
    }
    // The first bracketed root is returned, which is the falling-branch root when both branches
    // have one.
    amplitude = (low + high) / 2;
    return kHarmonicOk;
  }
  // No sign change on either branch: success, with amplitude still 0.
  return kHarmonicOk;
}

// --- 66 ---------------------------------------------------------------------------------------

IdealRelay::IdealRelay() : RelayOf(kIdealRelay) {}

// An input exactly at the threshold gives the upper level.
Extended IdealRelay::Curve(Extended u) { return u >= Param(kBx) ? Param(kB) : Param(kC); }

std::uint8_t IdealRelay::HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) {
  q = q1 = 0;
  if (!(amplitude > 0)) return kHarmonicNoAmplitude;
  const Extended bx = Param(kBx), b = Param(kB), c = Param(kC);
  // Below the threshold |Bx| the relay never switches, so q stays 0; the height used is half the
  // gap between the two levels.
  if (amplitude >= std::fabs(bx)) q = RelayTerm((b - c) / 2, bx, amplitude);
  return kHarmonicOk;
}

std::uint8_t IdealRelay::Characteristic(Extended& amplitude, Extended vN, Extended vD) {
  amplitude = 0;
  const Extended bx = Param(kBx), b = Param(kB), c = Param(kC);
  // The closed form holds only for a relay symmetric about 0 that switches at 0.
  if (bx != 0 || b != -c) return kHarmonicAsymmetricRelay;
  if (vD == 0) return vN == 0 ? kHarmonicUndefined : kHarmonicOk;
  // b = 1, vN = 2, vD = 1 gives 8 / pi = 2.546; a negative result is clamped to 0.
  amplitude = std::max<Extended>(0, 4 / kPi * b * vN / vD);
  return kHarmonicOk;
}

// --- 67 ---------------------------------------------------------------------------------------

Saturation::Saturation() : RelayOf(kSaturation) {}

Extended Saturation::Curve(Extended u) {
  const Extended a = Param(kA), b = Param(kB), c = Param(kC), d = Param(kD);
  if (u >= b) return a;
  if (u <= d) return c;
  // a = 1, b = 1, c = -1, d = -1 and u = 0.5 give 1.5 * 2 / 2 - 1 = 0.5.
  return (u - d) * (a - c) / (b - d) + c;  // d < u < b: b - d > 0
}

std::uint8_t Saturation::HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) {
  q = q1 = 0;
  if (!(amplitude > 0)) return kHarmonicNoAmplitude;
  const Extended a = Param(kA), b = Param(kB);
  // Below the breakpoint the curve is linear, so q is simply the slope a / b.
  if (amplitude < b)
    q = a / b;
  else if (b == 0)
    q = RelayTerm(a, 0, amplitude);  // no linear part: an ideal relay of height a
  else
    q = 2 * a / (kPi * b) * SaturationTerm(b / amplitude);
  return kHarmonicOk;
}

// --- 68 ---------------------------------------------------------------------------------------

SaturationWithDeadZone::SaturationWithDeadZone() : RelayOf(kSaturationWithDeadZone) {}

Extended SaturationWithDeadZone::Curve(Extended u) {
  const Extended a = Param(kA), b = Param(kB), c = Param(kC), d = Param(kD), e = Param(kE),
                 f = Param(kF);
  if (u >= c) return a;
  // Linear ramp from 0 at b up to a at c; the ramps on the negative side mirror it between f and
  // e.
  if (u > b) return (u - b) * a / (c - b);  // b < u < c: c - b > 0
  if (u >= f) return 0;
  if (u > e) return (u - f) * d / (e - f);  // e < u < f: e - f < 0
  return d;
}

std::uint8_t SaturationWithDeadZone::HarmonicCoefficients(Extended amplitude, Extended& q,
                                                          Extended& q1) {
  q = q1 = 0;
  if (!(amplitude > 0)) return kHarmonicNoAmplitude;
  const Extended a = Param(kA), b = Param(kB), c = Param(kC);
  // An amplitude inside the dead zone never reaches the ramp, so q stays 0.
  if (amplitude < b) return kHarmonicOk;
  // Equal breakpoints leave no linear part: the relay with a dead zone is the limit.
  if (c == b) {
    q = RelayTerm(a, b, amplitude);
    return kHarmonicOk;
  }
  const Extended k = a / (c - b);
  const Extended pb = SaturationTerm(b / amplitude);
  // Below c the swing only enters the ramp; above c it crosses the whole ramp and the saturation,
  // so both breakpoints contribute.
  q = amplitude < c ? k * (1 - 2 / kPi * pb) : 2 * k / kPi * (SaturationTerm(c / amplitude) - pb);
  return kHarmonicOk;
}

// --- 69 ---------------------------------------------------------------------------------------

DeadZone::DeadZone() : RelayOf(kDeadZone) {}

Extended DeadZone::Curve(Extended u) {
  const Extended a = Param(kA), b = Param(kB), K = Param(kK);
  if (u >= a) return K * (u - a);
  if (u <= b) return K * (u - b);
  return 0;
}

std::uint8_t DeadZone::HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) {
  q = q1 = 0;
  if (!(amplitude > 0)) return kHarmonicNoAmplitude;
  const Extended a = Param(kA), K = Param(kK);
  // a = 1, K = 1 and amplitude 2 give 1 - 2 / pi * 0.9566 = 0.391.
  if (amplitude >= a) q = K - 2 * K / kPi * SaturationTerm(a / amplitude);
  return kHarmonicOk;
}

// --- 70 ---------------------------------------------------------------------------------------

RelayWithDeadZone::RelayWithDeadZone() : RelayOf(kRelayWithDeadZone) {}

Extended RelayWithDeadZone::Curve(Extended u) {
  if (u >= Param(kB)) return Param(kA);
  if (u <= Param(kD)) return Param(kC);
  return 0;
}

std::uint8_t RelayWithDeadZone::HarmonicCoefficients(Extended amplitude, Extended& q,
                                                     Extended& q1) {
  q = q1 = 0;
  if (!(amplitude > 0)) return kHarmonicNoAmplitude;
  const Extended a = Param(kA), b = Param(kB);
  // The swing must reach b to switch at all; below that q stays 0.
  if (amplitude >= b) q = RelayTerm(a, b, amplitude);
  return kHarmonicOk;
}

// --- 71 ---------------------------------------------------------------------------------------

HysteresisRelay::HysteresisRelay() : RelayOf(kHysteresisRelay) {}

void HysteresisRelay::ResetState(const RunContext& run) {
  Relay::ResetState(run);
  // The output starts at Nu rather than 0, which sets the relay's initial branch.
  Output = Param(kNu);
}

Extended HysteresisRelay::Next(Extended u, Extended s2, Extended y) {
  // When u meets both thresholds the second test decides; between d and b the previous output is
  // returned unchanged.
  if (u >= Param(kB)) y = Param(kA) + s2;
  if (u <= Param(kD)) y = Param(kC) + s2;
  return y;
}

std::uint8_t HysteresisRelay::HarmonicCoefficients(Extended amplitude, Extended& q, Extended& q1) {
  q = q1 = 0;
  if (!(amplitude > 0)) return kHarmonicNoAmplitude;
  const Extended a = Param(kA), c = Param(kC), d = Param(kD);
  // Where the off threshold d lies above the on threshold b, d alone switches (no loop).
  const Extended b = std::max<Extended>(Param(kB), d);
  if (amplitude < std::max(std::fabs(b), std::fabs(d))) return kHarmonicOk;
  // For a = 1, c = -1, b = 0.5, d = -0.5 and amplitude 1: q = 2 / pi * (0.866 + 0.866) = 1.103 and
  // q1 = 2 * (-1) / pi = -0.637.
  q = (a - c) / (kPi * amplitude) * (Cosine(b / amplitude) + Cosine(d / amplitude));
  q1 = (a - c) * (d - b) / (kPi * amplitude * amplitude);
  return kHarmonicOk;
}

// --- 72 ---------------------------------------------------------------------------------------

HysteresisRelayWithDeadZone::HysteresisRelayWithDeadZone() : RelayOf(kHysteresisWithDeadZone) {}

// Unlike the plain hysteresis relay, the output starts at 0.
void HysteresisRelayWithDeadZone::ResetState(const RunContext& run) { Relay::ResetState(run); }

Extended HysteresisRelayWithDeadZone::Next(Extended u, Extended s2, Extended y) {
  const Extended a = Param(kA), b = Param(kB), c = Param(kC), d = Param(kD), e = Param(kE),
                 f = Param(kF);
  // Strictly between f and b the output is s2; in the bands from b to c and from e to f the
  // previous y is kept.
  if (f < u && u < b) y = s2;
  if (u >= c) y = a + s2;
  if (u <= e) y = d + s2;
  return y;
}

std::uint8_t HysteresisRelayWithDeadZone::HarmonicCoefficients(Extended amplitude, Extended& q,
                                                               Extended& q1) {
  q = q1 = 0;
  if (!(amplitude > 0)) return kHarmonicNoAmplitude;
  const Extended a = Param(kA), c = Param(kC), d = Param(kD), e = Param(kE);
  // Off thresholds beyond the on thresholds switch nothing: the pulse ends where it began.
  const Extended b = std::min<Extended>(Param(kB), c), f = std::max<Extended>(Param(kF), e);
  const Extended A = amplitude, A2 = amplitude * amplitude;
  // The positive pulse counts only when the swing reaches both c and |b|.
  if (A >= c && A >= std::fabs(b)) {
    q += a / (kPi * A) * (Cosine(c / A) + Cosine(b / A));
    q1 += a * (b - c) / (kPi * A2);
  }
  // The negative pulse counts only when the swing reaches -e and |f|; its level d enters with the
  // opposite sign.
  if (A >= -e && A >= std::fabs(f)) {
    q -= d / (kPi * A) * (Cosine(e / A) + Cosine(f / A));
    q1 += d * (f - e) / (kPi * A2);
  }
  return kHarmonicOk;
}

// Explicit instantiations, so each RelayOf class is compiled once in this file.
template class RelayOf<IdealRelay>;
template class RelayOf<Saturation>;
template class RelayOf<SaturationWithDeadZone>;
template class RelayOf<DeadZone>;
template class RelayOf<RelayWithDeadZone>;
template class RelayOf<HysteresisRelay>;
template class RelayOf<HysteresisRelayWithDeadZone>;

}  // namespace veltan
