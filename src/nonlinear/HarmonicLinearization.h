// Harmonic balance: a loop of one static nonlinear block and a linear part W(s) = N(s)/D(s)
// (seen from the block's output back to its input) oscillates at a frequency w where W(jw) is
// real, with the amplitude A at which the describing function q(A) satisfies q(A) W(jw) = 1.
// Solved once, or over a range of one marked parameter with the frequency and amplitude plotted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/MethodResult.h"
#include "core/Polynomial.h"
#include "scheme/BlockObject.h"
#include "scheme/Parameters.h"
#include "scheme/Scheme.h"

namespace veltan {

inline constexpr const char* kHarmonicImpossible = "Гармоническая линеаризация невозможна";
inline constexpr const char* kNotStable = " System not stabil ";
inline constexpr const char* kCannotSolve = "I am can't solve this problem";

struct HarmonicCandidate {
  Extended frequency = 0;
  Extended amplitude = 0;  // 0: no oscillation at this frequency
};

struct HarmonicSolution {
  // kNotStable or kCannotSolve; nothing else is then set.
  std::string error;
  // The ideal relay is not symmetric or switches away from 0: its amplitudes are 0.
  bool asymmetricRelay = false;
  std::vector<HarmonicCandidate> candidates;  // ascending frequency
  // The oscillation reported: the highest candidate frequency with an amplitude, or, when none
  // has one, the highest candidate with amplitude 0.
  Extended frequency = 0, amplitude = 0;
};

// The phase-crossover frequencies w > 0 of W = N/D, where Im(N(jw) conj D(jw)) = 0, ascending.
// None when that polynomial is identically 0 (W real at every frequency).
std::vector<Extended> CrossoverFrequencies(const Polynomial& n, const Polynomial& d);

// Harmonic balance with `nonlinear`'s amplitude operation (Characteristic) at every crossover.
HarmonicSolution SolveHarmonicBalance(const Polynomial& n, const Polynomial& d,
                                      BlockObject& nonlinear);

// "W = " + frequency + ",A = " + amplitude, each in the 11-character scientific form.
std::string HarmonicResultText(Extended frequency, Extended amplitude);

// The range of the parameter study, as offered again.
struct HarmonicStudyRange {
  std::string parameter;  // the parameter the range was last given for
  Real48 begin = 0, end = 1, step = 0.1;
};

// The points of a study over one parameter: for each value, the oscillation's frequency (0 when
// there is no oscillation) and amplitude.
struct HarmonicStudy {
  std::string parameter;
  std::vector<Extended> values, frequencies, amplitudes;
};

// The most points one study may take.
inline constexpr long kMaxHarmonicStudyPoints = 10000;

// The number of steps of a study (count + 1 points), or an error text when the range does not
// make one: a zero step, a step leading away from the end, too many points.
std::string HarmonicStudyRangeError(Extended begin, Extended end, Extended step);
long HarmonicStudyCount(Extended begin, Extended end, Extended step);

// The study's plot for the Harmonic list's item 41 (frequency) or 42 (amplitude) against the
// parameter.
MethodResult HarmonicStudyPlot(const HarmonicStudy& study, int methodCode);
// The Harmonic list's captions for a study over `parameter`.
std::vector<std::string> HarmonicListCaptions(const std::string& parameter);

// What "Garmonic &Linearization" asks, as values.
struct HarmonicOptions {
  // The nonlinear block: 0 the last in list order of those harmonic balance treats.
  int block = 0;
  // Solve once even when parameters are marked.
  bool once = false;
  // The study's range over the one marked parameter. Unset: the range offered for a parameter
  // seen for the first time, from its value to twice it (0 to 1 for 0) in ten steps.
  std::optional<HarmonicStudyRange> range;
  // Called after each point of a study with the point's index h and the study's count (h runs
  // 0..count); false ends the study with the points so far.
  std::function<bool(long h, long count)> progress;
};

// What "Garmonic &Linearization" found, in the order the command shows it.
struct HarmonicReport {
  // Error boxes, in order. After a refusal (no nonlinear block, a linear part that cannot be
  // composed, an unsolvable balance of one solve) nothing else is set.
  std::vector<std::string> errors;
  bool refused = false;
  // A notice in place of a result (more than one marked parameter).
  std::string notice;
  // One solve: the balance and its message box "W = ...,A = ...".
  bool solved = false;
  HarmonicSolution solution;
  std::string verdict;
  // A study over one marked parameter: its points (none when it ended before the first) and the
  // Methods window's memo table of them.
  bool isStudy = false;
  HarmonicStudyRange range;
  HarmonicStudy study;
  std::vector<std::string> table;
};

// The range offered for `parameter` when the last one given was for another.
HarmonicStudyRange OfferedStudyRange(const ParameterRecord& parameter,
                                     const HarmonicStudyRange& last);
// Registers the marked parameters of the first block in list order that has any: the study's
// parameter when there is exactly one.
void RegisterStudyParameters(const Scheme& scheme, ParameterRegistry& registry);
// "Garmonic &Linearization" on the compiled scheme: one solve, or the study over the one
// marked parameter (which keeps its own value afterwards). Asks nothing and shows nothing.
HarmonicReport HarmonicLinearization(const Scheme& scheme, ParameterRegistry& registry,
                                     const HarmonicOptions& options);

}  // namespace veltan
