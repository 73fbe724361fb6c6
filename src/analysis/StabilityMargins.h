// Stability margins of an open loop W(s) = N(s) / D(s), read on the exact W(jw): the crossings
// are the non-negative real roots of polynomials in w^2, found with all their complex fellows and
// polished on the real line, not read off a grid.
//   phase crossing: Im W(jw) = 0 with Re W(jw) < 0; gain margin gm = 1 / |W(jw)|;
//   gain crossing:  |W(jw)| = 1; phase margin pm = arg W(jw) + 180 deg, taken in (-180, 180];
//                   delay margin dm = pm (rad) / w.
// With several crossings every one is listed and the smallest margins are named: the gain margin
// nearest 0 dB, the phase margin nearest 0, the smallest delay margin. A margin with no crossing
// is infinite.
#pragma once

#include <string>
#include <vector>

#include "analysis/MethodResult.h"
#include "core/Polynomial.h"

namespace veltan {

struct PhaseCrossing {
  double frequency = 0;  // w, rad/s
  double gain = 0;       // gm = 1 / |W(jw)|
  double gainDb = 0;     // 20 lg gm
};

struct GainCrossing {
  double frequency = 0;  // w, rad/s
  double phase = 0;      // pm, degrees
  double delay = 0;      // dm = pm (rad) / w, seconds (infinite at w = 0 with pm > 0)
};

struct StabilityMargins {
  // A reason in place of margins (a zero denominator); nothing else is set then.
  std::string error;
  // Every crossing, by ascending frequency.
  std::vector<PhaseCrossing> phaseCrossings;
  std::vector<GainCrossing> gainCrossings;
  // The crossings that give the smallest margins (-1: no crossing, the margin is infinite).
  int gainIndex = -1, phaseIndex = -1, delayIndex = -1;
  // W(jw) is real at every frequency, or of modulus 1 at every frequency: no crossing is
  // isolated, and none is listed.
  bool realEverywhere = false, unitEverywhere = false;

  // The smallest margins, infinite (and their frequencies NaN) without a crossing.
  double GainMargin() const;
  double GainMarginDb() const;
  double PhaseCrossover() const;
  double PhaseMargin() const;
  double GainCrossover() const;
  double DelayMargin() const;
};

StabilityMargins ComputeStabilityMargins(const Polynomial& n, const Polynomial& d);

// A margin or frequency as the memo, the CLI and JSON write it: "inf", "-inf", "nan", or %.10g.
std::string MarginNumber(double value);

// The Methods window's result: the margins in the memo, and the Bode plots (20 lg A and the
// phase) on a logarithmic grid around the crossings with the crossings marked, and the Nyquist
// plot with the point (-1, j0) and the unit circle.
MethodResult MarginsMethod(const Polynomial& n, const Polynomial& d);

// The grid of the marked plots: `points` frequencies evenly spaced in lg w, two decades below the
// lowest crossing (or pole or zero) to two above the highest.
std::vector<double> MarginsFrequencyGrid(const Polynomial& n, const Polynomial& d,
                                         const StabilityMargins& margins, int points = 400);

}  // namespace veltan
