#include "nonlinear/HarmonicLinearization.h"

#include <cmath>

#include "methods/AnalysisSession.h"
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
  if (!StableApartFromIntegrators(d)) {
    out.error = kNotStable;
    return out;
  }
  const std::vector<Extended> frequencies = CrossoverFrequencies(n, d);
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
    if (std::fabs(realDen) > std::fabs(den)) {
      num = realNum;
      den = realDen;
    }
    HarmonicCandidate candidate{w, 0};
    if (nonlinear.Characteristic(candidate.amplitude, num, den) == kHarmonicAsymmetricRelay)
      out.asymmetricRelay = true;
    if (!(candidate.amplitude > 0)) candidate.amplitude = 0;
    out.candidates.push_back(candidate);
  }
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
  if (step == 0) return "The step must not be 0";
  const Extended count = std::trunc((end - begin) / step);
  if (count < 0) return "The step leads away from the end of the range";
  if (count > kMaxHarmonicStudyPoints - 1)
    return "Too many points: at most " + std::to_string(kMaxHarmonicStudyPoints) +
           "; choose a larger step";
  return "";
}

long HarmonicStudyCount(Extended begin, Extended end, Extended step) {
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

namespace {

void SolveOnce(AnalysisSession& session, const Scheme& scheme, BlockObject& nonlinear) {
  Host& host = session.host();
  Polynomial n, d;
  if (const auto error = ComposeAroundBlock(scheme, nonlinear.Number, n, d)) {
    host.ShowError(*error);
    return;
  }
  const HarmonicSolution solution = SolveHarmonicBalance(n, d, nonlinear);
  if (!solution.error.empty()) {
    host.ShowError(solution.error);
    return;
  }
  if (solution.asymmetricRelay) host.ShowError(kAsymmetricRelayMessage);
  host.ShowMessage(HarmonicResultText(solution.frequency, solution.amplitude));
}

// Asks the study's range until it makes one; false when cancelled.
bool AskStudyRange(AnalysisSession& session, const ParameterRecord& parameter,
                   HarmonicStudyRange& range) {
  if (range.parameter != parameter.name) {
    const Extended value = parameter.value;
    const Extended end = value == 0 ? 1 : 2 * value;
    range = {parameter.name, value, end, (end - value) / 10};
  }
  const std::string begin = parameter.name + "(beg)", end = parameter.name + "(end)",
                    step = parameter.name + "(step)";
  for (;;) {
    if (!session.dialog().EditValues({{begin.c_str(), &range.begin, nullptr},
                                      {end.c_str(), &range.end, nullptr},
                                      {step.c_str(), &range.step, nullptr}}))
      return false;
    const std::string error = HarmonicStudyRangeError(range.begin, range.end, range.step);
    if (error.empty()) return true;
    session.host().ShowError(error);
  }
}

void Study(AnalysisSession& session, const Scheme& scheme, BlockObject& nonlinear,
           ParameterRecord& parameter) {
  Host& host = session.host();
  HarmonicStudyRange& range = session.state().harmonicRange;
  if (!AskStudyRange(session, parameter, range)) return;
  const Extended begin = range.begin, step = range.step;
  const long count = HarmonicStudyCount(range.begin, range.end, range.step);
  // The scheme keeps its own value: the study only looks at others.
  struct Restore {
    ParameterRecord& record;
    const Real48 value;
    ~Restore() { record.value = value; }
  } restore{parameter, parameter.value};
  HarmonicStudy study{parameter.name, {}, {}, {}};
  bool asymmetric = false, unsolved = false;
  host.ClearProgress();
  const int width = host.ProgressStripWidth();
  for (long h = 0; h <= count; ++h) {
    parameter.value = begin + h * step;
    Polynomial n, d;
    if (const auto error = ComposeAroundBlock(scheme, nonlinear.Number, n, d)) {
      host.ShowError(*error);
      break;
    }
    const HarmonicSolution solution = SolveHarmonicBalance(n, d, nonlinear);
    if (solution.error == kNotStable) {
      host.ShowError(solution.error);
      break;
    }
    unsolved = unsolved || !solution.error.empty();
    asymmetric = asymmetric || solution.asymmetricRelay;
    study.values.push_back(parameter.value);
    study.frequencies.push_back(solution.amplitude > 0 ? solution.frequency : 0);
    study.amplitudes.push_back(solution.amplitude);
    host.AdvanceProgress(count == 0 ? width : static_cast<int>(h * width / count));
    host.ProcessEvents();
    if (host.EscapePressed()) break;
  }
  host.ClearProgress();
  if (unsolved) host.ShowError(kCannotSolve);
  if (asymmetric) host.ShowError(kAsymmetricRelayMessage);
  if (study.values.empty()) return;
  MethodsWindow& window = host.Methods();
  window.ShowMethods(MethodList::Harmonic, false);
  window.RelabelList(MethodList::Harmonic, HarmonicListCaptions(study.parameter));
  MethodResult table;
  for (size_t i = 0; i < study.values.size(); ++i)
    table.memo.push_back(study.parameter + " =" + ScientificText(study.values[i], 4) +
                         "  W =" + ScientificText(study.frequencies[i], 4) +
                         "  A =" + ScientificText(study.amplitudes[i], 4));
  session.Present(table);
  session.state().harmonicStudy = std::move(study);
}

void HarmonicLinearization(AnalysisSession& session, int number) {
  Scheme* scheme = session.RunScheme();
  if (!scheme) return;
  BlockObject* nonlinear = number == 0 ? LastNonlinearBlock(*scheme, IsHarmonicNonlinearity)
                                       : scheme->Block(number);
  if (nonlinear && !IsHarmonicNonlinearity(nonlinear->Code)) nonlinear = nullptr;
  if (!nonlinear) {
    session.host().ShowError(std::string(kHarmonicImpossible) + "\n" + kNoHarmonicBlock);
    return;
  }
  // The first block in list order that has marked parameters gives the study's parameter.
  ParameterRegistry& registry = session.registry();
  registry.Clear();
  for (const auto& block : scheme->BlockList()) {
    block->RegisterParameters(registry);
    if (registry.Count() > 0) break;
  }
  if (registry.Count() == 0) {
    SolveOnce(session, *scheme, *nonlinear);
  } else if (registry.Count() == 1) {
    Study(session, *scheme, *nonlinear, registry.Entry(0));
  } else {
    session.host().ShowNotice(kTooManyParameters);
  }
}

}  // namespace

void RunHarmonicLinearization(AnalysisSession& session, int number) {
  try {
    HarmonicLinearization(session, number);
  } catch (const std::exception& error) {
    // Arithmetic overflow, a scheme too large to compose: the command ends with the message.
    session.host().ShowError(error.what());
  }
}

void RunHarmonicStudyPlot(AnalysisSession& session) {
  session.Present(HarmonicStudyPlot(session.state().harmonicStudy, CodeNumber(session.methodCode)));
}

}  // namespace veltan
