/*
 * Implements harmonic balance for a loop around one static nonlinearity. The linear part N/D is
 * composed around the chosen block, its phase-crossover frequencies are found as real roots, and
 * at each one the block's Characteristic gives the amplitude. HarmonicLinearization picks the
 * block, registers the marked parameters, and either solves once or runs Study. Study steps the
 * one parameter over a validated range, recomposing and solving at each point, and restores the
 * parameter's value on exit. Results and errors go into a HarmonicReport without asking or showing
 * anything.
 */
#include "nonlinear/HarmonicLinearization.h"

#include <cmath>

#include "blocks/Relays.h"
#include "nonlinear/NonlinearLoop.h"
#include "nonlinear/RealRoots.h"

namespace veltan {

namespace {

constexpr const char* kNoHarmonicBlock =
    "В схеме нет нелинейного блока (коды 66..70: идеальное реле, ограничение, ограничение и "
    "нечувствительность, нечувствительность, реле с зоной нечувствительности)";
constexpr const char* kTooManyParameters = " Too many variable parameters ";

// The plot kind titled " GarmonicLinearization ".
constexpr int kHarmonicPlotKind = 11;

}  // namespace

// With N(jw) = un + j vn and D(jw) = ud + j vd, ud*vn - un*vd equals Im(N conj D). For example, N
// = 1 and D = s^3 + 2s^2 + s give un = 1, vn = 0, ud = -2w^2 and vd = w - w^3. The crossover
// polynomial is then w^3 - w, with its crossover at w = 1.
std::vector<Extended> CrossoverFrequencies(const Polynomial& n, const Polynomial& d) {
  Polynomial un, vn, ud, vd;
  PolySplitJw(n, un, vn);
  PolySplitJw(d, ud, vd);
  Polynomial crossover, other;
  PolyProduct(crossover, ud, vn);
  PolyProduct(other, un, vd);
  PolyNegate(other);
  PolyAddTo(crossover, other);
  // The polynomial is odd in w: divided by w it is even, a polynomial in w^2.
  return SqrtPositives(RealRoots(PolynomialInSquares(crossover)));
}

HarmonicSolution SolveHarmonicBalance(const Polynomial& n, const Polynomial& d,
                                      BlockObject& nonlinear) {
  HarmonicSolution out;
  // Integrators are set aside before the Routh test, so an unstable linear part yields kNotStable
  // with no candidates.
  if (!StableApartFromIntegrators(d)) {
    out.error = kNotStable;
    return out;
  }
  const std::vector<Extended> frequencies = CrossoverFrequencies(n, d);
  // No positive root means W(jw) is never real at w > 0, or is real everywhere; either way no
  // oscillation can be balanced.
  if (frequencies.empty()) {
    out.error = kCannotSolve;
    return out;
  }
  Polynomial un, vn, ud, vd;
  PolySplitJw(n, un, vn);
  PolySplitJw(d, ud, vd);
  for (const Extended w : frequencies) {
    // At a crossover W(jw) = V_N/V_D = U_N/U_D. Where V_D vanishes (with V_N: a constant
    // numerator over a type-1 denominator) only the real parts still give it, so the pair with
    // the larger denominator is handed over.
    Extended num = Evaluate(vn, w), den = Evaluate(vd, w);
    const Extended realNum = Evaluate(un, w), realDen = Evaluate(ud, w);
    // In the example above vd(1) = 0, so the real parts' pair 1/(-2) is handed over.
    if (std::fabs(realDen) > std::fabs(den)) {
      num = realNum;
      den = realDen;
    }
    HarmonicCandidate candidate{w, 0};
    // Characteristic writes the amplitude for this W value; its return code flags an asymmetric
    // relay.
    if (nonlinear.Characteristic(candidate.amplitude, num, den) == kHarmonicAsymmetricRelay)
      out.asymmetricRelay = true;
    // A negative or NaN amplitude becomes 0, marking no oscillation at this frequency.
    if (!(candidate.amplitude > 0)) candidate.amplitude = 0;
    out.candidates.push_back(candidate);
  }
  // The candidate list is non-empty here. Since frequencies ascend, the loop leaves the highest
  // one with an amplitude, or else the highest one.
  const HarmonicCandidate* shown = &out.candidates.back();
  for (const HarmonicCandidate& candidate : out.candidates)
    if (candidate.amplitude > 0) shown = &candidate;
  out.frequency = shown->frequency;
  out.amplitude = shown->amplitude;
  return out;
}

std::string HarmonicResultText(Extended frequency, Extended amplitude) {
  return "W = " + ScientificText(frequency, 4) + ",A = " + ScientificText(amplitude, 4);
}

std::string HarmonicStudyRangeError(Extended begin, Extended end, Extended step) {
  // A zero step would divide by zero below.
  if (step == 0) return "The step must not be 0";
  // For example, begin 0, end 1 and step 0.25 give 4 steps (5 points), while step -0.25 gives -4
  // and is refused.
  const Extended count = std::trunc((end - begin) / step);
  if (count < 0) return "The step leads away from the end of the range";
  // A count of more than kMaxHarmonicStudyPoints - 1 steps means more than kMaxHarmonicStudyPoints
  // points.
  if (count > kMaxHarmonicStudyPoints - 1)
    return "Too many points: at most " + std::to_string(kMaxHarmonicStudyPoints) +
           "; choose a larger step";
  return "";
}

long HarmonicStudyCount(Extended begin, Extended end, Extended step) {
  // Unchecked: callers validate the range with HarmonicStudyRangeError first.
  return static_cast<long>(std::trunc((end - begin) / step));
}

MethodResult HarmonicStudyPlot(const HarmonicStudy& study, int methodCode) {
  MethodResult out;
  if (study.values.empty()) {
    out.error = "No harmonic linearization over a parameter has been run";
    return out;
  }
  GraphCurve curve;
  curve.caption = methodCode == 41 ? "Frecuency" : "Amlitude";
  const auto& ordinate = methodCode == 41 ? study.frequencies : study.amplitudes;
  for (size_t i = 0; i < study.values.size(); ++i) {
    // Values pass through Real48 before double, so they are plotted at Real48 precision.
    curve.x.push_back(Real48(study.values[i]).ToDouble());
    curve.y.push_back(Real48(ordinate[i]).ToDouble());
  }
  GraphRequest plot;
  plot.plotKind = kHarmonicPlotKind;
  plot.curves.push_back(std::move(curve));
  out.plots.push_back(std::move(plot));
  return out;
}

std::vector<std::string> HarmonicListCaptions(const std::string& parameter) {
  return {"W( " + parameter + " )", " A( " + parameter + " )"};
}

HarmonicStudyRange OfferedStudyRange(const ParameterRecord& parameter,
                                     const HarmonicStudyRange& last) {
  // The parameter is matched by name only.
  if (last.parameter == parameter.name) return last;
  const Extended value = parameter.value;
  // Value 3 offers 3..6 step 0.3; value 0 offers 0..1 step 0.1; value -2 offers -2..-4 step -0.2,
  // which also validates.
  const Extended end = value == 0 ? 1 : 2 * value;
  return {parameter.name, value, end, (end - value) / 10};
}

void RegisterStudyParameters(const Scheme& scheme, ParameterRegistry& registry) {
  // Only the first block that registers anything counts; later blocks' marks are never seen.
  registry.Clear();
  for (const auto& block : scheme.BlockList()) {
    block->RegisterParameters(registry);
    if (registry.Count() > 0) break;
  }
}

namespace {

void SolveOnce(const Scheme& scheme, BlockObject& nonlinear, HarmonicReport& report) {
  Polynomial n, d;
  // Composing around the block's own number gives the loop from its output back to its input.
  if (const auto error = ComposeAroundBlock(scheme, nonlinear.Number, n, d)) {
    report.errors.push_back(*error);
    report.refused = true;
    return;
  }
  report.solution = SolveHarmonicBalance(n, d, nonlinear);
  if (!report.solution.error.empty()) {
    report.errors.push_back(report.solution.error);
    report.refused = true;
    return;
  }
  // An asymmetric relay only adds a warning: the solve still counts.
  if (report.solution.asymmetricRelay) report.errors.push_back(kAsymmetricRelayMessage);
  report.solved = true;
  report.verdict = HarmonicResultText(report.solution.frequency, report.solution.amplitude);
}

void Study(const Scheme& scheme, BlockObject& nonlinear, ParameterRecord& parameter,
           const HarmonicOptions& options, HarmonicReport& report) {
  report.isStudy = true;
  // An unset range falls back to the offer from the parameter's current value.
  report.range = options.range ? *options.range : OfferedStudyRange(parameter, {});
  report.range.parameter = parameter.name;
  const HarmonicStudyRange& range = report.range;
  if (const std::string error = HarmonicStudyRangeError(range.begin, range.end, range.step);
      !error.empty()) {
    report.errors.push_back(error);
    report.refused = true;
    return;
  }
  const Extended begin = range.begin, step = range.step;
  const long count = HarmonicStudyCount(range.begin, range.end, range.step);
  // The scheme keeps its own value: the study only looks at others.
  struct Restore {
    ParameterRecord& record;
    const Real48 value;
    ~Restore() { record.value = value; }
  } restore{parameter, parameter.value};
  HarmonicStudy& study = report.study;
  study = {parameter.name, {}, {}, {}};
  bool asymmetric = false, unsolved = false;
  for (long h = 0; h <= count; ++h) {
    // Computed from h rather than accumulated, so there is no drift. For example, begin 0, step
    // 0.25 and h 2 give 0.5. The value is stored as Real48, and values records it rounded.
    parameter.value = begin + h * step;
    Polynomial n, d;
    if (const auto error = ComposeAroundBlock(scheme, nonlinear.Number, n, d)) {
      report.errors.push_back(*error);
      break;
    }
    const HarmonicSolution solution = SolveHarmonicBalance(n, d, nonlinear);
    // Only instability stops the study; kCannotSolve just records the point with amplitude 0 and
    // goes on.
    if (solution.error == kNotStable) {
      report.errors.push_back(solution.error);
      break;
    }
    unsolved = unsolved || !solution.error.empty();
    asymmetric = asymmetric || solution.asymmetricRelay;
    study.values.push_back(parameter.value);
    // The frequency is recorded as 0 wherever there is no oscillation.
    study.frequencies.push_back(solution.amplitude > 0 ? solution.frequency : 0);
    study.amplitudes.push_back(solution.amplitude);
    // Called after the point is stored, so a false answer keeps it.
    if (options.progress && !options.progress(h, count)) break;
  }
  // One message stands for all unsolved points.
  if (unsolved) report.errors.push_back(kCannotSolve);
  if (asymmetric) report.errors.push_back(kAsymmetricRelayMessage);
  for (size_t i = 0; i < study.values.size(); ++i)
    report.table.push_back(study.parameter + " =" + ScientificText(study.values[i], 4) +
                           "  W =" + ScientificText(study.frequencies[i], 4) +
                           "  A =" + ScientificText(study.amplitudes[i], 4));
}

}  // namespace

HarmonicReport HarmonicLinearization(const Scheme& scheme, ParameterRegistry& registry,
                                     const HarmonicOptions& options) {
  HarmonicReport report;
  BlockObject* nonlinear = options.block == 0
                               ? LastNonlinearBlock(scheme, IsHarmonicNonlinearity)
                               : scheme.Block(options.block);
  // A numbered block must itself be a harmonic nonlinearity.
  if (nonlinear && !IsHarmonicNonlinearity(nonlinear->Code)) nonlinear = nullptr;
  if (!nonlinear) {
    report.errors.push_back(std::string(kHarmonicImpossible) + "\n" + kNoHarmonicBlock);
    report.refused = true;
    return report;
  }
  // The first block in list order that has marked parameters gives the study's parameter.
  registry.Clear();
  // The registry is cleared even with once set, so once always solves a single time.
  if (!options.once) RegisterStudyParameters(scheme, registry);
  try {
    if (registry.Count() == 0) {
      SolveOnce(scheme, *nonlinear, report);
    } else if (registry.Count() == 1) {
      Study(scheme, *nonlinear, registry.Entry(0), options, report);
    } else {
      report.notice = kTooManyParameters;
    }
  } catch (const std::exception& error) {
    // Arithmetic overflow, a scheme too large to compose: the command ends with the message.
    report.errors.push_back(error.what());
    // A study keeps the points it had before the exception, so it is not refused; a single solve
    // is.
    report.refused = !report.isStudy;
  }
  return report;
}

}  // namespace veltan
