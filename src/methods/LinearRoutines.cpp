/*
 * Runs the linear analysis methods of the Methods window, mostly on the transfer function that the
 * last opening of a probe composed. Each Run* routine asks for its inputs through the session's
 * dialog and keeps ranges and counts in session.state(), so they are offered again next time, then
 * hands them to a Show* call. A Show* call computes a MethodResult with the matching *Of or helper
 * function, passes it to session.Present and returns it, keeping in the state what later methods
 * reuse: roots, animation steps and the D-decomposition map. The roots animation steps a marked
 * parameter and recomposes the probe at each value. The D-decomposition sweeps two marked
 * parameters on worker threads while the calling thread polls the progress.
 */
#include "methods/LinearRoutines.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "analysis/Composition.h"
#include "analysis/ResultValues.h"
#include "blocks/RecordingBlocks.h"
#include "scheme/AtomicFile.h"
#include "scheme/Parameters.h"
#include "scheme/SchemeFile.h"

namespace veltan {

namespace {

// %.17g prints enough significant digits for a double to read back unchanged; the Extended value
// is narrowed to double first.
std::string Number(Extended value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
  return buffer;
}

// Asks an order between 1 and kMaxPrintedOrder under `label`; false when cancelled.
bool AskOrder(AnalysisSession& session, const char* label, int& order) {
  // Repeats until the rounded value lies in 1..kMaxPrintedOrder or the dialog is cancelled; a
  // refused value gets a notice and is offered again as typed, and 2.6 is taken as 3 when in
  // range.
  Real48 value = order;
  for (;;) {
    if (!session.dialog().EditValues({{label, &value, nullptr}})) return false;
    const Extended rounded = std::round(Extended(value));
    if (rounded > kMaxPrintedOrder) {
      session.host().ShowNotice(" Maximum points may be 5 ");
    } else if (rounded < 1) {
      session.host().ShowNotice(" Minimum points may be 1 ");
    } else {
      order = static_cast<int>(rounded);
      return true;
    }
  }
}

// Matches by address, not by name: a record is found only when the registry entry is the very
// object that a block holds.
std::optional<ParameterLocation> Locate(const Scheme& scheme, const ParameterRecord* record) {
  for (const auto& block : scheme.BlockList()) {
    const auto& parameters = block->Parameters();
    for (size_t i = 0; i < parameters.size(); ++i)
      if (&parameters[i] == record) return ParameterLocation{block->Number, static_cast<int>(i)};
  }
  return std::nullopt;
}

// The marked parameters of the scheme in the Run regime, registered afresh; null without one.
Scheme* RegisterMarked(AnalysisSession& session) {
  Scheme* scheme = session.RunScheme();
  if (!scheme) return nullptr;
  ParameterRegistry& registry = session.registry();
  // Cleared first so that entries from an earlier scheme or run do not stay; each block then
  // registers its own parameters.
  registry.Clear();
  for (const auto& block : scheme->BlockList()) block->RegisterParameters(registry);
  return scheme;
}

}  // namespace

bool AskFrequencyRange(AnalysisSession& session, FrequencyRange& range, bool offerLog) {
  for (;;) {
    // A copy is edited, and range takes the typed begin, end and step only after the dialog is
    // accepted.
    FrequencyRange asked = range;
    // logPoints is edited as a Real48 field and rounded below.
    Real48 points = asked.logPoints;
    std::vector<ParameterDialog::Row> rows = {{"w(begin)", &asked.begin, nullptr},
                                              {"w(end)", &asked.end, nullptr},
                                              {"step", &asked.step, nullptr}};
    // The log-points row is offered only with offerLog; otherwise points keeps the previous
    // logPoints.
    if (offerLog) rows.push_back({"log points (0: step)", &points, nullptr});
    if (!session.dialog().EditValues(rows)) return false;
    const Extended rounded = std::round(Extended(points));
    // Values that round below 0 or above kMaxFrequencyPoints become -1 and leave range.logPoints
    // unchanged; 3.6 becomes 4 and is kept, while -2 becomes -1 and is dropped.
    asked.logPoints = rounded < 0 ? -1 : rounded > kMaxFrequencyPoints ? -1 : int(rounded);
    // Begin, end and step are written back before the check, so a refused range is offered again
    // as typed.
    range.begin = asked.begin;
    range.end = asked.end;
    range.step = asked.step;
    if (asked.logPoints >= 0) range.logPoints = asked.logPoints;
    const auto error = FrequencyRangeError(asked);
    if (!error) return true;
    // An empty range is asked again without a word.
    if (asked.begin != asked.end) session.host().ShowError(*error);
  }
}

// --- the typed calls --------------------------------------------------------------------------

FrequencyCharacteristicResult ShowFrequencyCharacteristic(
    AnalysisSession& session, const TransferFunction& w,
    const FrequencyCharacteristicOptions& options) {
  FrequencyCharacteristicResult result = FrequencyCharacteristicOf(w, options);
  // The returned result is the same one presented, so a caller can inspect it after display.
  session.Present(result);
  return result;
}

bool ConfirmNyquist(AnalysisSession& session) {
  // A No answer changes nothing; a Yes switches the session to the Character mode with the
  // frequency-response code and records the request as Nyquist's.
  if (!session.host().Methods().AskYesNo("Главная ОС должна быть разомкнута. Продолжить?"))
    return false;
  session.SetMode(AnalysisMode::Character);
  session.methodCode = MethodCode::FrequencyResponse;
  session.state().nyquist = true;
  return true;
}

MarginsResult ShowMargins(AnalysisSession& session, const TransferFunction& w,
                          const MarginsOptions& options) {
  MarginsResult result = MarginsOf(w, options);
  session.Present(result);
  return result;
}

RouthMethodResult ShowRouth(AnalysisSession& session, const TransferFunction& w,
                            const RouthOptions& options) {
  RouthMethodResult result = RouthOf(w, options);
  session.Present(result);
  return result;
}

HurwitzMethodResult ShowHurwitz(AnalysisSession& session, const TransferFunction& w,
                                const HurwitzOptions& options) {
  HurwitzMethodResult result = HurwitzOf(w, options);
  session.Present(result);
  return result;
}

MikhailovMethodResult ShowMikhailov(AnalysisSession& session, const TransferFunction& w,
                                    const MikhailovOptions& options) {
  MikhailovMethodResult result = MikhailovOf(w, options);
  // The verdict comes first with its plots removed; the hodograph follows as a separate
  // presentation only when there is no range error, and otherwise the range error is shown
  // instead.
  MethodResult verdict = result;
  verdict.plots.clear();
  session.Present(verdict);
  if (!result.rangeError.empty()) {
    session.host().ShowError(result.rangeError);
  } else if (!result.plots.empty()) {
    MethodResult hodograph;
    hodograph.plots = result.plots;
    session.Present(hodograph);
  }
  return result;
}

ErrorCoefficientsResult ShowErrorCoefficients(AnalysisSession& session, const TransferFunction& w,
                                              const ErrorCoefficientsOptions& options) {
  // Only counts in 0..kMaxErrorCoefficient are remembered for the next dialog; others still go to
  // ErrorCoefficientsOf.
  if (options.count >= 0 && options.count <= kMaxErrorCoefficient)
    session.state().errorCoefficientCount = options.count;
  ErrorCoefficientsResult result = ErrorCoefficientsOf(w, options);
  // The coefficients at full precision for the results panel.
  if (result.error.empty()) ShowResultValues(session.host().Methods(), result.values);
  session.Present(result);
  return result;
}

RootsResult ShowRoots(AnalysisSession& session, const TransferFunction& w,
                      const RootsOptions& options) {
  RootsResult result = RootsOf(w, options);
  // Each root list found replaces the stored one; a side not computed keeps its earlier roots.
  if (result.numerator) session.state().numeratorRoots = result.numerator;
  if (result.denominator) session.state().denominatorRoots = result.denominator;
  if (result.error.empty()) ShowResultValues(session.host().Methods(), result.values);
  session.Present(result);
  // After an error no notices, files or root field follow.
  if (!result.error.empty()) return result;
  for (const std::string& notice : result.incomplete) session.host().ShowNotice(notice);
  // Root files are written only when the result has a list to export; a non-empty returned text
  // reports a failed write.
  if (const RootList* exported = result.Exported()) {
    const std::string written = WriteRootFiles(session.host().ProgramFolder(), *exported);
    if (!written.empty()) session.host().ShowError(written);
  }
  // The root field plot, when there is one, is presented last and on its own.
  if (result.field) {
    MethodResult field;
    field.plots.push_back(*result.field);
    session.Present(field);
  }
  return result;
}

const SquareFunctionalResult& ShowSquareFunctional(AnalysisSession& session,
                                                   const SquareFunctionalResult& result) {
  session.Present(result);
  return result;
}

ModifiedHodographResult ModifiedHodographOf(const TransferFunction& w,
                                            const ModifiedHodographOptions& options) {
  ModifiedHodographResult result;
  // Only the MethodResult part is assigned; the critical line is added only when the hodograph has
  // no error.
  static_cast<MethodResult&>(result) = ModifiedHodograph(w.N, w.D, options.range);
  if (result.error.empty()) result.line = PopovCriticalLine(w.N, w.D);
  return result;
}

ModifiedHodographResult ShowModifiedHodograph(AnalysisSession& session, const TransferFunction& w,
                                              const ModifiedHodographOptions& options) {
  ModifiedHodographResult result = ModifiedHodographOf(w, options);
  session.Present(result);
  return result;
}

ParameterRecord* AnimatedParameter(AnalysisSession& session) {
  // Exactly one marked parameter is needed; none, or two or more, give a notice and null.
  if (!RegisterMarked(session)) return nullptr;
  ParameterRegistry& registry = session.registry();
  if (registry.Count() == 0) {
    session.host().ShowNotice(" Variable paramter not choised ");
    return nullptr;
  }
  if (registry.Count() >= 2) {
    session.host().ShowNotice(" Too many variable parameters ");
    return nullptr;
  }
  return &registry.Entry(0);
}

std::vector<AnimationStep> ShowRootsAnimation(AnalysisSession& session, FrequencyBlock& probe,
                                              ParameterRecord& parameter,
                                              const RootsAnimationOptions& options) {
  // Refused options end the call before the parameter is touched.
  if (const auto refusal = RootsAnimationRefusal(options)) {
    session.host().ShowNotice(*refusal);
    return {};
  }
  // The value is saved, stepped through RootsAnimationValue for v = 1..steps with a recomposition
  // each time, and restored at the end.
  const Real48 original = parameter.value;
  std::vector<AnimationStep> kept;
  for (int v = 1; v <= options.steps; ++v) {
    parameter.value = RootsAnimationValue(options, v);
    const auto w = session.Compose(probe);
    // A failed composition ends the loop; the steps done so far are kept.
    if (!w) break;
    // tmpfile.txt is rewritten at each step with a header such as "step:2 Num:3" (step number and
    // denominator degree), followed by every entry of D.coef, one per line.
    std::string text = "step:" + std::to_string(v) + " Num:" + std::to_string(w->D.degree) + "\n";
    for (const Real48& c : w->D.coef) text += Number(c) + "\n";
    const std::string written = WriteResultFile(
        (std::filesystem::path(session.host().ProgramFolder()) / "tmpfile.txt").string(), text);
    if (!written.empty()) session.host().ShowError(written);
    // Only the denominator's roots are found and kept for the step.
    AnimationStep current{parameter.value, FindRoots(w->D)};
    MethodResult listing = RootsListing({current.roots});
    if (listing.error.empty())
      ShowResultValues(session.host().Methods(), RootValues({current.roots}));
    // The step caption is drawn at surface position (250, 240).
    listing.surface.push_back({250, 240, "Step N " + std::to_string(v)});
    session.Present(listing);
    kept.push_back(std::move(current));
  }
  // The scheme keeps its own value: the animation only looked at others.
  parameter.value = original;
  // Recomposed with the restored value so that the probe's stored function matches the scheme
  // again.
  session.Compose(probe);
  // Nothing is stored when no step succeeded; otherwise the steps replace the previous animation
  // and the RootsLevel list opens.
  if (kept.empty()) return kept;
  session.state().animationParameter = parameter.name;
  session.state().animation = kept;
  session.host().Methods().ShowMethodList(MethodList::RootsLevel);
  return kept;
}

std::optional<MarkedPair> DecompositionParameters(AnalysisSession& session) {
  Scheme* scheme = session.RunScheme();
  if (!scheme || !scheme->Compiled) return std::nullopt;
  // The return value is not needed here: the scheme was already checked above.
  RegisterMarked(session);
  ParameterRegistry& registry = session.registry();
  int marked = 0;
  for (const auto& block : scheme->BlockList())
    for (const auto& record : block->Parameters()) marked += record.mark != 0;
  if (marked != 2 || registry.Count() != 2) {
    session.host().ShowNotice("The number of the checked coefficients must be 2");
    return std::nullopt;
  }
  // The first registered parameter becomes X and the second Y.
  const auto xAt = Locate(*scheme, &registry.Entry(0)), yAt = Locate(*scheme, &registry.Entry(1));
  if (!xAt || !yAt) return std::nullopt;
  return MarkedPair{registry.Entry(0).name, registry.Entry(1).name, *xAt, *yAt};
}

std::optional<std::string> DecompositionOptionsError(const DDecompositionOptions& options) {
  const DecompositionRanges& r = options.ranges;
  // Written as a negated test, so NaN bounds fail as well.
  if (!(r.x1 > r.x0 && r.y1 > r.y0)) return std::string("The ranges need begin < end");
  if (r.nx <= 0 || r.ny <= 0) return std::string("The map needs at least one cell each way");
  // Grid points are counted, one more than the intervals in each direction, in Extended so large
  // counts cannot overflow int; nx = 100 and ny = 50 give 101 * 51 = 5151.
  const Extended cells = (Extended(r.nx) + 1) * (Extended(r.ny) + 1);
  if (cells > kMaxDecompositionCells)
    return "A map of " + FormatGeneral(cells, 12, 2) + " cells is too large: at most " +
           std::to_string(kMaxDecompositionCells);
  return std::nullopt;
}

std::shared_ptr<const DecompositionMap> ShowDDecomposition(AnalysisSession& session,
                                                           FrequencyBlock& probe,
                                                           const MarkedPair& marked,
                                                           const DDecompositionOptions& options) {
  Scheme* scheme = session.RunScheme();
  if (!scheme || !scheme->Compiled) return nullptr;
  if (const auto error = DecompositionOptionsError(options)) {
    session.host().ShowError(*error);
    return nullptr;
  }
  DecompositionJob job;
  job.entry = probe.Entry;
  job.probe = probe.Number;
  job.x = marked.x;
  job.y = marked.y;
  // One composition first, on the scheme as it is: a refusal is reported once, and its time
  // tells how long the sweep would take.
  const auto started = std::chrono::steady_clock::now();
  // Entry 0 needs no composition: the typed denominator is used and is also given to the job.
  Polynomial n = Polynomial::Constant(1), d = Polynomial::Constant(1);
  if (job.entry == 0) {
    d = job.typedD = probe.OwnDenominator;
  } else {
    CompositionResult result;
    try {
      // Composed without a shared budget, unlike AnalysisSession::Compose.
      result = ComposeTransferFunction(scheme->Compiled->BlocksByNumber,
                                       scheme->Compiled->Connections, job.entry, job.probe, n, d);
    } catch (const std::exception& error) {
      result = {false, error.what()};
    }
    if (!result.ok) {
      session.host().ShowError(result.message);
      return nullptr;
    }
  }
  // Refused when the trimmed denominator's degree is above kMaxCriteriaDegree; the message comes
  // from CriteriaInputError.
  if (TrimmedDenominator(d).degree > kMaxCriteriaDegree) {
    session.host().ShowError(*CriteriaInputError(d));
    return nullptr;
  }
  // The elapsed time includes the trial composition.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const int wanted = options.threads > 0 ? options.threads : session.state().decompositionThreads;
  // Thread count: options.threads when positive, else the stored setting, else
  // hardware_concurrency, with a floor of 1 because that call may return 0.
  const int threads = wanted > 0 ? wanted : int(std::max(1u, std::thread::hardware_concurrency()));
  auto map = std::make_shared<DecompositionMap>(marked.xName, marked.yName, options.ranges);
  // One composition's time per cell, spread over the threads; 0.02 s, 5151 cells and 4 threads
  // give about 25.8 s.
  const double expected = seconds * map->CellCount() / threads;
  if (expected > kMaxDecompositionSeconds) {
    session.host().ShowError(
        "A map of " + std::to_string(map->CellCount()) + " cells would take about " +
        std::to_string(static_cast<long>(expected / 60)) + " minutes; choose fewer cells");
    return nullptr;
  }
  // The job carries the scheme as bytes rather than as a pointer.
  job.schemeBytes = SchemeBytes(*scheme);

  MethodsWindow& window = session.host().Methods();
  // Stored before the sweep starts, so the state keeps the map even when the sweep later fails.
  session.state().decompositionMap = map;
  window.OpenProgressWindow("D Composition", static_cast<int>(map->CellCount()));
  window.OpenDecompositionMap(*map);
  DecompositionSweep sweep(std::move(job), *map, threads);
  sweep.Start();
  // Polling on the calling thread: every 15 ms the progress window gets the count of finished
  // cells and the map is redrawn; a false return from ProgressWindowAt cancels the sweep once.
  for (;;) {
    // Finished is read before the refresh, so the last redraw already shows every cell the sweep
    // completed.
    const bool finished = sweep.Finished();
    if (!window.ProgressWindowAt(static_cast<int>(map->Done())) && !sweep.Cancelled())
      sweep.Cancel();
    window.RefreshDecompositionMap();
    if (finished) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  // Joined after the loop, so no worker is still running once the map is returned or dropped.
  sweep.Join();
  window.CloseProgressWindow();
  if (!sweep.Error().empty()) {
    window.CloseDecompositionMap();
    session.host().ShowError(sweep.Error());
    return nullptr;
  }
  // On success the map window stays open.
  window.HoldDecompositionMap();
  return map;
}

// --- the Methods window's routines --------------------------------------------------------------

void RunFrequencyCharacteristic(AnalysisSession& session, FrequencyBlock& probe) {
  const auto w = session.Analysed(probe);
  if (!w) return;
  // Choosing the plain frequency response from the list clears the Nyquist flag that
  // ConfirmNyquist sets.
  if (session.methodCode == MethodCode::FrequencyResponse) session.state().nyquist = false;
  if (!AskFrequencyRange(session, session.state().frequency, true)) return;
  ShowFrequencyCharacteristic(
      session, *w,
      {static_cast<CharacteristicKind>(CodeNumber(session.methodCode)), session.state().frequency});
}

void RunNyquist(AnalysisSession& session, FrequencyBlock& probe) {
  const auto w = session.Analysed(probe);
  // Nyquist asks for confirmation before the range, and a No ends the method.
  if (!w || !ConfirmNyquist(session)) return;
  if (!AskFrequencyRange(session, session.state().frequency, true)) return;
  ShowFrequencyCharacteristic(session, *w,
                              {CharacteristicKind::FrequencyResponse, session.state().frequency});
}

void RunStabilityMargins(AnalysisSession& session, FrequencyBlock& probe) {
  if (const auto w = session.Analysed(probe)) ShowMargins(session, *w);
}

void RunRouth(AnalysisSession& session, FrequencyBlock& probe) {
  if (const auto w = session.Analysed(probe)) ShowRouth(session, *w);
}

void RunHurwitz(AnalysisSession& session, FrequencyBlock& probe) {
  if (const auto w = session.Analysed(probe)) ShowHurwitz(session, *w);
}

void RunMikhailov(AnalysisSession& session, FrequencyBlock& probe) {
  const auto w = session.Analysed(probe);
  if (!w) return;
  // The verdict comes before the hodograph's range is asked.
  const MikhailovMethodResult verdict = ShowMikhailov(session, *w, {{}, false});
  if (!verdict.error.empty()) return;
  FrequencyRange& range = session.state().hodograph;
  // The hodograph's range has no log points: logPoints is reset and its row is not offered.
  range.logPoints = 0;
  if (!AskFrequencyRange(session, range, false)) return;
  MikhailovOptions options{range, true};
  MethodResult hodograph;
  // Recomputed with the chosen range, and only its plots are presented.
  hodograph.plots = MikhailovOf(*w, options).plots;
  session.Present(hodograph);
}

void RunDDecomposition(AnalysisSession& session, FrequencyBlock& probe) {
  const auto marked = DecompositionParameters(session);
  if (!marked) return;
  DDecompositionOptions options;
  DecompositionRanges& ranges = session.state().decomposition;
  const std::string labels[] = {marked->xName + "(begin)", marked->xName + "(end)",
                                marked->yName + "(begin)", marked->yName + "(end)"};
  // Asked until the ranges and counts make a map.
  do {
    if (!session.dialog().EditValues({{labels[0].c_str(), &ranges.x0, nullptr},
                                      {labels[1].c_str(), &ranges.x1, nullptr},
                                      {labels[2].c_str(), &ranges.y0, nullptr},
                                      {labels[3].c_str(), &ranges.y1, nullptr}}))
      return;
  } while (!(ranges.x1 > ranges.x0 && ranges.y1 > ranges.y0));
  // Counts are rounded; non-positive counts silently repeat the dialog, and too large a map shows
  // an error and repeats it; 200 by 300 makes 201 * 301 = 60501 cells.
  for (;;) {
    Real48 nx = ranges.nx, ny = ranges.ny;
    if (!session.dialog().EditValues({{"Num. of X", &nx, nullptr}, {"Num. of Y", &ny, nullptr}}))
      return;
    const Extended rx = std::round(Extended(nx)), ry = std::round(Extended(ny));
    if (!(rx > 0 && ry > 0)) continue;
    const Extended cells = (rx + 1) * (ry + 1);
    if (cells > kMaxDecompositionCells) {
      session.host().ShowError("A map of " + FormatGeneral(cells, 12, 2) +
                               " cells is too large: at most " +
                               std::to_string(kMaxDecompositionCells));
      continue;
    }
    // Stored in the state only once accepted, so the next run offers them.
    ranges.nx = static_cast<int>(rx);
    ranges.ny = static_cast<int>(ry);
    options.ranges = ranges;
    break;
  }
  ShowDDecomposition(session, probe, *marked, options);
}

void RunErrorCoefficients(AnalysisSession& session, FrequencyBlock& probe) {
  const auto w = session.Analysed(probe);
  if (!w) return;
  Real48 unusedCount = 0, unusedList = 0, k = session.state().errorCoefficientCount;
  if (!session.dialog().EditValues({{"Input quantity of koef:", &unusedCount, nullptr},
                                    {" C[0],C[1],.... C[k]  ", &unusedList, nullptr},
                                    {"k", &k, nullptr}}))
    return;
  // k is truncated and clamped to -1..1000 before it goes into the options: 4.8 gives 4, -7 gives
  // -1.
  const Extended truncated = std::trunc(Extended(k));
  ShowErrorCoefficients(session, *w,
                        {truncated < -1     ? -1
                         : truncated > 1000 ? 1000
                                            : static_cast<int>(truncated)});
}

void RunSquareIntegralEstimation(AnalysisSession& session, FrequencyBlock&) {
  // Computes nothing: it opens the IntegralKey list, from which the integral estimates are chosen.
  session.host().Methods().ShowMethodList(MethodList::IntegralKey);
}

void RunSquareFunctionalByCoefficients(AnalysisSession& session, FrequencyBlock&) {
  // Order 1 is the default; order + 1 coefficients C0..Corder are then asked, each starting at 1,
  // and cancelling any of them abandons the method.
  int order = 1;
  if (!AskOrder(session, "Polinom order:", order)) return;
  SquareFunctionalByCoefficientsOptions options;
  options.coefficients.clear();
  for (int i = 0; i <= order; ++i) {
    Real48 value = 1;
    const std::string label = "C" + std::to_string(i);
    if (!session.dialog().EditValues({{label.c_str(), &value, nullptr}})) return;
    options.coefficients.push_back(value);
  }
  ShowSquareFunctional(session, SquareFunctionalOfCoefficients(options));
}

void RunSquareFunctionalByRoots(AnalysisSession& session, FrequencyBlock&) {
  int count = 1;
  if (!AskOrder(session, "Number of roots", count)) return;
  SquareFunctionalByRootsOptions options;
  options.re.clear();
  options.im.clear();
  // One dialog per root, numbered from 1, each starting at -1 + 0i.
  for (int i = 1; i <= count; ++i) {
    Real48 x = -1, y = 0;
    const std::string reLabel = "Re(RootN" + std::to_string(i) + ")";
    const std::string imLabel = "Im(RootN" + std::to_string(i) + ")";
    if (!session.dialog().EditValues(
            {{reLabel.c_str(), &x, nullptr}, {imLabel.c_str(), &y, nullptr}}))
      return;
    options.re.push_back(x);
    options.im.push_back(y);
  }
  ShowSquareFunctional(session, SquareFunctionalOfRoots(options));
}

void RunSquareFunctionalOfD(AnalysisSession& session, FrequencyBlock& probe) {
  if (const auto w = session.Analysed(probe))
    ShowSquareFunctional(session, SquareFunctionalOfDenominator(*w));
}

void RunRoots(AnalysisSession& session, FrequencyBlock& probe) {
  // The number of the method code selects which roots are shown.
  if (const auto w = session.Analysed(probe))
    ShowRoots(session, *w, {static_cast<RootsShown>(CodeNumber(session.methodCode))});
}

void RunRootsAnimation(AnalysisSession& session, FrequencyBlock& probe) {
  ParameterRecord* parameter = AnimatedParameter(session);
  if (!parameter) return;
  const std::string beginLabel = parameter->name + "(begin)", endLabel = parameter->name + "(end)";
  // Each start of the method offers 50..70 in 5 steps.
  Real48 begin = 50, end = 70, steps = 5;
  RootsAnimationOptions options;
  for (;;) {
    if (!session.dialog().EditValues({{beginLabel.c_str(), &begin, nullptr},
                                      {endLabel.c_str(), &end, nullptr},
                                      {"Steps count", &steps, nullptr}}))
      return;
    const Extended rounded = std::round(Extended(steps));
    // Steps are clamped to -1..kMaxAnimationSteps+1 before the check, so RootsAnimationRefusal
    // sees out-of-range counts just past the limits rather than an int overflow.
    options = {begin, end, int(std::clamp<Extended>(rounded, -1, kMaxAnimationSteps + 1))};
    const auto refusal = RootsAnimationRefusal(options);
    if (!refusal) break;
    session.host().ShowNotice(*refusal);
  }
  ShowRootsAnimation(session, probe, *parameter, options);
}

void RunRootsLevel(AnalysisSession& session, FrequencyBlock&) {
  // Uses the steps that the last ShowRootsAnimation kept in the state.
  const auto& steps = session.state().animation;
  if (steps.empty()) {
    session.host().ShowError("No roots animation has been run");
    return;
  }
  std::vector<RootList> lists;
  std::vector<std::string> captions;
  for (size_t v = 0; v < steps.size(); ++v) {
    lists.push_back(steps[v].roots);
    captions.push_back("Step N " + std::to_string(v + 1));
  }
  // Shows the steps first..last together in one RootField and returns the key that closed the
  // viewer.
  auto plot = [&](size_t first, size_t last) {  // steps first..last as one plot
    return session.host().ViewGraph(
        RootField({lists.begin() + first, lists.begin() + last + 1},
                  {captions.begin() + first, captions.begin() + last + 1}));
  };
  // n is at least 1 here, so n - 1 cannot wrap.
  const size_t n = lists.size();
  switch (session.methodCode) {
    case MethodCode::RootsFullPage:
      plot(0, n - 1);
      break;
    case MethodCode::RootsOneByOne:
      // One set at a time: PgUp goes back, Home and End to the first and last, Esc stops,
      // any other key goes on.
      for (size_t v = 0; v < n;) {
        // With 4 steps, End on the second step shows the fourth, and End on the fourth ends the
        // loop.
        const int key = plot(v, v);
        if (key == GraphViewer::kExitEsc) break;
        if (key == GraphViewer::kExitPgUp)
          v = v > 0 ? v - 1 : 0;
        else if (key == GraphViewer::kExitHome)
          v = 0;
        else if (key == GraphViewer::kExitEnd)
          v = n - 1 == v ? n : n - 1;
        else
          ++v;
      }
      break;
    default:
      // Growing plots: steps 1..v+1 together, until Esc or until every step is shown.
      for (size_t v = 0; v < n; ++v)
        if (plot(0, v) == GraphViewer::kExitEsc) break;
      break;
  }
}

}  // namespace veltan
