// What harmonic balance does with hostile input, from one structured input:
//   - the real roots of a polynomial, its reduction to a polynomial in w^2, and the crossover
//     frequencies and harmonic balance of a linear part N/D typed from the input against one of
//     the nonlinear blocks with parameters from the input;
//   - the "Garmonic Linearization" command on a feedback loop whose first link is a nonlinear
//     block, once, or as a study over one marked parameter of at most 40 points, and the
//     study's plots.
// Shared by the libFuzzer target and the corpus replay test. Any exception escapes to the
// caller; a broken invariant is returned as a failure text.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "methods/AnalysisSession.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSchemes.h"
#include "methods/NonlinearMethods.h"
#include "nonlinear/NonlinearLoop.h"
#include "nonlinear/RealRoots.h"
#include "platform/Folders.h"
#include "platform/scripted/ScriptedHost.h"
#include "blocks/BlockFactory.h"
#include "shell/Workbench.h"

namespace veltan::fuzzing {

// The highest degree of a typed polynomial, and the most points of a parameter study.
inline constexpr int kFuzzDegree = 8;
inline constexpr long kFuzzStudyPoints = 40;

struct HarmonicOutcome {
  int crossovers = 0;  // crossover frequencies found
  int solved = 0;      // solutions with an oscillation
  std::string failure;
};

namespace detail {

// A polynomial of 6-byte coefficients from the input; coefficients out of that range are 0.
inline Polynomial ReadPolynomial(FuzzInput& in) {
  const int degree = in.Int(0, kFuzzDegree);
  std::vector<Extended> c;
  for (int i = 0; i <= degree; ++i) {
    const Extended v = in.Real();
    c.push_back(std::isfinite(v) && std::fabs(v) <= Real48::kMax ? v : 0);
  }
  return Polynomial::FromCoefficients(c);
}

// A number as a form or the command line stores it: a 6-byte real (NaN when it cannot be one).
inline Extended Stored(Extended v) {
  return std::isfinite(v) && std::fabs(v) <= Real48::kMax
             ? Extended(Real48(v))
             : std::numeric_limits<Extended>::quiet_NaN();
}

// The study's range as stored; false when a value cannot be.
inline bool ReadStudyRange(FuzzInput& in, Extended& begin, Extended& end, Extended& step,
                           bool stepGiven, int points) {
  begin = Stored(in.Real()), end = Stored(in.Real());
  step = Stored(stepGiven ? in.Real() : (end - begin) / points);
  return !std::isnan(begin) && !std::isnan(end) && !std::isnan(step);
}

inline std::string CheckAscendingFinite(const std::vector<Extended>& values, const char* what) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (!std::isfinite(values[i])) return std::string(what) + " not finite";
    if (i > 0 && !(values[i - 1] < values[i])) return std::string(what) + " not ascending";
  }
  return {};
}

inline std::string ExerciseTyped(FuzzInput& in, HarmonicOutcome& outcome) {
  // The real roots of any coefficients, with the arithmetic's extremes.
  std::vector<Extended> c(in.Int(0, kFuzzDegree + 1));
  for (Extended& v : c) v = in.Real();
  const std::vector<Extended> roots = RealRoots(c);
  bool finite = true;
  for (Extended v : c) finite = finite && std::isfinite(v) && std::fabs(v) < 1e100L;
  if (finite) {
    if (std::string failure = CheckAscendingFinite(roots, "real roots"); !failure.empty())
      return failure;
    for (Extended root : SqrtPositives(roots))
      if (!(root > 0)) return "a positive root's square root is not positive";
  }
  PolynomialInSquares(c);

  // Harmonic balance of a typed linear part against a nonlinear block.
  const Polynomial n = ReadPolynomial(in), d = ReadPolynomial(in);
  const int code = kHarmonicNonlinearities[in.Byte() % std::size(kHarmonicNonlinearities)];
  std::unique_ptr<BlockObject> block = CreateBlock(code);
  if (!block) return "no block of code " + std::to_string(code);
  block->SetDefaults();
  for (auto& parameter : block->Parameters())
    if (const Extended v = ParameterValue(in); !std::isnan(v)) parameter.value = v;
  // Coefficients whose products leave the 6-byte range end the command with the overflow's
  // message (RunHarmonicLinearization catches it); anything else must hold.
  try {
    const std::vector<Extended> crossovers = CrossoverFrequencies(n, d);
    outcome.crossovers += static_cast<int>(crossovers.size());
    if (std::string failure = CheckAscendingFinite(crossovers, "crossover frequencies");
        !failure.empty())
      return failure;
    for (Extended w : crossovers)
      if (!(w > 0)) return "a crossover frequency is not positive";
    const HarmonicSolution solution = SolveHarmonicBalance(n, d, *block);
    if (!solution.error.empty() && !solution.candidates.empty())
      return "a failed solution has candidates";
    for (const HarmonicCandidate& candidate : solution.candidates)
      if (!(candidate.amplitude >= 0) || !(candidate.frequency > 0))
        return "a candidate with a negative amplitude or frequency";
    if (solution.error.empty() && !(solution.amplitude >= 0)) return "a negative amplitude";
    outcome.solved += solution.amplitude > 0;
    HarmonicResultText(solution.frequency, solution.amplitude);
  } catch (const ArithmeticOverflow&) {
  }

  // The study's range checks.
  Extended begin, end, step;
  if (ReadStudyRange(in, begin, end, step, true, 1) &&
      HarmonicStudyRangeError(begin, end, step).empty()) {
    const long count = HarmonicStudyCount(begin, end, step);
    if (count < 0 || count >= kMaxHarmonicStudyPoints)
      return "an accepted study range of " + std::to_string(count) + " steps";
  }
  return {};
}

inline std::string ExerciseCommand(FuzzInput& in, HarmonicOutcome& outcome) {
  ScriptedHost host(InstanceTempFolder());
  host.escapeAfterChecks = 4000;
  Workbench bench(host);
  auto scheme = std::make_unique<Scheme>(BlockFamilies());
  const std::vector<LinkSpec> links = ReadLinks(in, kHarmonicNonlinearities);
  if (!DrawLoop(*scheme, links)) return "the loop could not be drawn";
  bench.AdoptScheme(std::move(scheme));
  if (!bench.RunCommand()) return {};
  const int number = in.Flag() ? 0 : in.Int(0, 8);
  // The study's range as typed; one of more points than the bound is not tried.
  const int points = in.Int(1, kFuzzStudyPoints);
  const bool stepGiven = in.Flag();
  Extended begin, end, step;
  if (!ReadStudyRange(in, begin, end, step, stepGiven, points)) return {};
  const std::vector<std::string> range = {FormatParameter(begin), FormatParameter(end),
                                          FormatParameter(step)};
  if (HarmonicStudyRangeError(begin, end, step).empty() &&
      HarmonicStudyCount(begin, end, step) > kFuzzStudyPoints)
    return {};
  host.QueueAnswer(range);
  AnalysisSession& session = bench.analysis();
  RunHarmonicLinearization(session, number);
  const HarmonicStudy& study = session.state().harmonicStudy;
  if (study.values.size() != study.frequencies.size() ||
      study.values.size() != study.amplitudes.size())
    return "the study's arrays differ in length";
  if (study.values.size() > static_cast<size_t>(kFuzzStudyPoints) + 2)
    return "the study took more points than its range holds";
  for (int code : {41, 42}) {
    session.methodCode = static_cast<MethodCode>(code);
    RunHarmonicStudyPlot(session);
  }
  outcome.solved += !study.values.empty();
  return {};
}

}  // namespace detail

inline HarmonicOutcome ExerciseHarmonic(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  HarmonicOutcome outcome;
  outcome.failure = in.Byte() % 2 ? detail::ExerciseCommand(in, outcome)
                                  : detail::ExerciseTyped(in, outcome);
  return outcome;
}

}  // namespace veltan::fuzzing
