// The engine calls of the Python package, each the way veltan-cli makes it, so a script and the
// command line give the same numbers.
#include "Engine.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "analysis/DDecomposition.h"
#include "analysis/FrequencyCharacteristics.h"
#include "analysis/LinearMethods.h"
#include "analysis/Mikhailov.h"
#include "analysis/QualityEstimates.h"
#include "analysis/RootFinder.h"
#include "analysis/StabilityCriteria.h"
#include "analysis/StabilityMargins.h"
#include "blocks/RecordingBlocks.h"
#include "graphs/StepCharacteristics.h"
#include "methods/AnalysisSession.h"
#include "methods/LinearRoutines.h"
#include "methods/MethodTable.h"
#include "methods/NonlinearMethods.h"
#include "methods/SynthesisMethods.h"
#include "nonlinear/HarmonicLinearization.h"
#include "nonlinear/NonlinearLoop.h"
#include "nonlinear/PopovCriterion.h"
#include "optimization/OptimizationSession.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Catalogue.h"
#include "scheme/CellCodes.h"
#include "scheme/Parameters.h"
#include "shell/Configuration.h"
#include "shell/MessageCatalog.h"
#include "shell/Workbench.h"
#include "simulation/Simulation.h"
#include "simulation/TransientRun.h"
#include "studies/Study.h"
#include "studies/StudyPoints.h"
#include "synthesis/RegulatorSynthesis.h"
#include "synthesis/RegulatorTuning.h"

namespace veltan::py {

namespace {

// The language used by Shown and by the block names in Blocks and ParameterMessage. It is
// process-wide rather than per session, so SetLanguage changes the text of every session. It is
// atomic so that a write and a read from different threads do not race.
std::atomic<Language> g_language{Language::English};

// Stands for values that do not exist: frequency points with no value, tuning rows that are not
// limited, and study cells that a short row leaves empty.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The COM-port block: it talks to a serial device through the host.
constexpr int kComPortBlock = 144;

Polynomial ToPolynomial(const Coefficients& c) {
  // Each coefficient is checked before conversion. An empty list, more than 256 values (degree
  // 255), a NaN or infinity, or a magnitude over 1.7e38 raises a General failure instead of
  // reaching the polynomial.
  if (c.empty()) throw Failure(Failure::General, "A polynomial needs at least one coefficient");
  if (c.size() > 256) throw Failure(Failure::General, "A polynomial may have degree 255 at most");
  std::vector<Extended> values;
  for (const double v : c) {
    if (!std::isfinite(v)) throw Failure(Failure::General, "A coefficient is not a finite number");
    if (std::fabs(v) > 1.7e38) throw Failure(Failure::General, "A coefficient is beyond the range of the 6-byte reals");
    values.push_back(v);
  }
  return Polynomial::FromCoefficients(values);
}

// Converts each Real48 coefficient to double in the polynomial's own storage order.
Coefficients FromPolynomial(const Polynomial& p) {
  Coefficients c;
  for (const Real48& v : p.coef) c.push_back(v.ToDouble());
  return c;
}

// What the probes take in place of their Entry forms: the input block, or with entry 0 the typed
// transfer function.
ProbeInput InputOf(int entry, const TypedTransferFunction& typed) {
  ProbeInput input;
  input.entry = entry;
  // The typed function is used only when its numerator is non-empty. The denominator is then
  // converted too, so an empty denominator beside a non-empty numerator throws. With an empty
  // numerator the probes keep to the entry block alone.
  if (!typed.n.empty()) input.typed = {ToPolynomial(typed.n), ToPolynomial(typed.d)};
  return input;
}

// Converts and discards the typed function, so a bad coefficient raises its failure before the
// scheme is compiled or any analysis command runs.
void CheckTyped(const TypedTransferFunction& typed) {
  if (typed.n.empty()) return;
  ToPolynomial(typed.n);
  ToPolynomial(typed.d);
}

// Counts the blocks whose code is kFrequencyProbe and throws when there are none. ComposeForMethod
// calls it only as that check and ignores the count.
int Probes(Session& session) {
  int probes = 0;
  for (const auto& block : session.bench().scheme().BlockList())
    probes += block->Code == kFrequencyProbe;
  if (probes == 0)
    throw Failure(Failure::General,
                  Shown("The scheme has no frequency-characteristics block (code 60)"));
  return probes;
}

// The watch at the engine's progress points: the work stops when it says so.
class Watching {
 public:
  // Resets the stop flag and hooks one check into the host's event pump, its wait and the methods'
  // progress. When a watch is set and returns false, the check sets session.stop and also the run
  // state's StopRequested, so a running simulation halts as well. The progress hook then returns
  // false to tell the method to quit.
  explicit Watching(Session& session) : session_(session) {
    session.stop = false;
    ScriptedHost& host = session.host();
    // Captures the session by reference, so these hooks are valid only while a Watching lives.
    // Every caller keeps one inside a block scope around the work.
    auto check = [&session] {
      if (session.watch && !session.watch()) {
        session.stop = true;
        session.bench().runState().StopRequested = true;
      }
    };
    host.onProcessEvents = check;
    host.onWait = check;
    host.Methods().onProgress = [&session, check](int, int) {
      check();
      return !session.stop.load();
    };
  }
  // Unhooks all three callbacks so that later calls made without a Watching are not checked
  // against a stale watch, and no hook is left pointing at the session. The methods' drawings are
  // also cleared.
  ~Watching() {
    ScriptedHost& host = session_.host();
    host.Recorded().Clear();  // what the methods drew: nobody looks at it
    host.onProcessEvents = nullptr;
    host.onWait = nullptr;
    host.Methods().onProgress = nullptr;
  }
  // Raises the interruption when the watch stopped the work.
  void Check() const {
    // Callers invoke this after the work but still inside the Watching's scope, so the destructor
    // unhooks during the unwinding of this throw.
    if (session_.stop) throw Failure(Failure::Interrupted, "interrupted");
  }

 private:
  Session& session_;
};

// A parameter refusal as the chosen language shows it: the block's name in that language.
std::string ParameterMessage(Session& session, int number, const std::string& text) {
  // Translates the refusal text, then looks for the block's system name in parentheses. When both
  // names exist and "(system)" is found, only its first occurrence is replaced by the
  // chosen-language name. Starting the replacement at at + 1 keeps the brackets.
  std::string shown = Shown(text);
  if (const BlockObject* block = session.bench().scheme().Block(number)) {
    const std::string system = BlockName(block->Code);
    const std::string own = BlockName(block->Code, BlockNameLanguageOf(g_language));
    if (const size_t at = shown.find("(" + system + ")"); !system.empty() && !own.empty() &&
                                                          at != std::string::npos)
      shown.replace(at + 1, system.size(), own);
  }
  return shown;
}

}  // namespace

// Affects every session at once, because the language is a single global.
void SetLanguage(Language language) { g_language = language; }
Language CurrentLanguage() { return g_language; }
std::string Shown(const std::string& text) { return TranslateMessage(text, g_language); }

// --- the session -------------------------------------------------------------------------------

Session::Session(const std::string& programFolder)
    : host_(std::make_unique<ScriptedHost>(programFolder)),
      bench_(std::make_unique<Workbench>(*host_)) {
  // The host reads the session's own stop flag. The workbench is built on *host_, which relies on
  // host_ being initialised first; initialisation follows the members' declaration order in the
  // class.
  host_->interruption = &stop;
}

Session::~Session() = default;

// The current transcript length. ErrorsSince and ThrowErrorsSince take it, so that a call reports
// only the errors logged after it began.
size_t Session::Mark() const { return host_->Transcript().size(); }

// Collects the transcript lines from mark onward that start with "error: " and strips those 7
// characters. For example, "error: The scheme is empty" gives "The scheme is empty". A mark at or
// past the end yields nothing.
std::vector<std::string> Session::ErrorsSince(size_t mark) const {
  std::vector<std::string> errors;
  const auto& lines = host_->Transcript();
  for (size_t i = mark; i < lines.size(); ++i)
    if (lines[i].rfind("error: ", 0) == 0) errors.push_back(lines[i].substr(7));
  return errors;
}

void Session::ThrowErrorsSince(size_t mark) const {
  const auto errors = ErrorsSince(mark);
  // Only the first error since the mark is raised, in the chosen language; any later errors are
  // dropped.
  if (!errors.empty()) throw Failure(Failure::General, Shown(errors.front()));
}

void Session::Open(const std::string& path) {
  std::error_code error;
  // The error_code overload does not throw, so a path that cannot be read is reported as a File
  // failure. A missing path gives "cannot read", and a directory or other non-regular entry gives
  // "is not a regular file".
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status))
    throw Failure(Failure::File, "cannot read " + path);
  if (!std::filesystem::is_regular_file(status))
    throw Failure(Failure::File, path + " is not a regular file");
  const size_t mark = Mark();
  if (!bench_->OpenScheme(path)) {
    const auto errors = ErrorsSince(mark);
    // Prefers the first error the workbench logged, and falls back to the bare path message when
    // none was logged.
    throw Failure(Failure::File, errors.empty() ? "cannot read " + path : Shown(errors.front()));
  }
  // The remembered path changes only after a successful open.
  path_ = path;
}

void Session::Save(const std::string& path) {
  const size_t mark = Mark();
  // A failed write is a File failure. A write that returns true but logged errors still throws, as
  // a General failure through ThrowErrorsSince.
  if (!bench_->SaveScheme(path)) {
    const auto errors = ErrorsSince(mark);
    throw Failure(Failure::File, errors.empty() ? "Cannot write " + path : Shown(errors.front()));
  }
  ThrowErrorsSince(mark);
}

void Session::NewProbeScheme() {
  // Replaces the scheme with a new one holding a single frequency-characteristics probe at (1, 1).
  bench_->NewScheme();
  bench_->scheme().PlaceElement(1, 1, kFrequencyProbe);
}

void Session::Compile() {
  // A workbench already in Run mode is not recompiled, so repeated calls from the engine functions
  // cost nothing.
  if (bench_->ModeWord == Regime::Run) return;
  const size_t mark = Mark();
  if (!bench_->RunCommand()) {
    // Raises the first compiler error if one was logged. Otherwise the message depends on whether
    // the scheme has any blocks at all.
    ThrowErrorsSince(mark);
    throw Failure(Failure::General, Shown(bench_->scheme().BlockCount() == 0
                                              ? "The scheme is empty"
                                              : "The scheme cannot be compiled"));
  }
}

void Session::MarkParameters(const std::vector<std::pair<int, std::string>>& marks) {
  Scheme& scheme = bench_->scheme();
  // Clears every mark in the scheme first, so only the parameters listed in this call stay marked;
  // an empty list unmarks everything.
  for (const auto& block : scheme.BlockList())
    for (auto& parameter : block->Parameters()) parameter.mark = 0;
  for (const auto& [number, name] : marks) {
    BlockObject* block = scheme.Block(number);
    if (!block)
      throw Failure(Failure::Parameter, "There is no block " + std::to_string(number));
    auto& parameters = block->Parameters();
    const auto declarations = block->ParameterDeclarations();
    std::string names;
    bool found = false;
    // Matches either the declared name or the parameter's own name and marks only the first match.
    // The names seen up to that point are gathered for the refusal message.
    for (size_t i = 0; i < parameters.size() && !found; ++i) {
      const std::string own = i < declarations.size() ? declarations[i].name : parameters[i].name;
      if (own == name || parameters[i].name == name) {
        parameters[i].mark = 1;
        found = true;
      }
      names += (names.empty() ? "" : ", ") + own;
    }
    // For example, asking block 3 with parameters k and T for x raises "Block 3 has no parameter x
    // (it has k, T)". Marks set for earlier pairs in the list stay set when a later pair throws.
    if (!found)
      throw Failure(Failure::Parameter,
                    "Block " + std::to_string(number) + " has no parameter " + name +
                        (names.empty() ? " (it has none)" : " (it has " + names + ")"));
  }
}

// --- the scheme ------------------------------------------------------------------------------

std::vector<BlockInfo> Blocks(Session& session) {
  // One entry per block, with number, code, column, row and the block's name in the current
  // language.
  std::vector<BlockInfo> blocks;
  const BlockNameLanguage names = BlockNameLanguageOf(g_language);
  for (const auto& block : session.bench().scheme().BlockList())
    blocks.push_back({int(block->Number), int(block->Code), int(block->Column), int(block->Row),
                      BlockName(block->Code, names)});
  return blocks;
}

std::vector<std::pair<std::string, double>> Parameters(Session& session, int number) {
  try {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& p : session.bench().ParametersOf(number))
      out.emplace_back(p.name, double(p.value));
    return out;
  } catch (const ParameterError& error) {
    throw Failure(Failure::Parameter, ParameterMessage(session, number, error.what()));
  }
}

void SetParameter(Session& session, int number, const std::string& name, double value) {
  // NaN and infinity are refused here, before the workbench sees the value.
  if (!std::isfinite(value))
    throw Failure(Failure::Parameter, "Block " + std::to_string(number) + ": " + name +
                                          " needs a finite number");
  try {
    session.bench().SetParameter(number, name, value);
  } catch (const ParameterError& error) {
    throw Failure(Failure::Parameter, ParameterMessage(session, number, error.what()));
  }
}

// --- simulation ------------------------------------------------------------------------------

SimulationData Simulate(Session& session, const SimulationRequest& request) {
  // Taken before validation and compilation, so callSeconds covers the whole call, while
  // data.seconds is only the run state's RunSeconds.
  const auto called = std::chrono::steady_clock::now();
  // Only the values that were given are checked; a missing one falls back to the stored run
  // settings below.
  for (const auto& v : {request.step, request.time, request.eps})
    if (v && !std::isfinite(*v)) throw Failure(Failure::General, "step, time and eps need finite numbers");
  Workbench& bench = session.bench();
  RunSettings& settings = bench.settings();
  session.Compile();
  // Unwatched: nobody looks at the scheme's picture, so the blocks do not draw it. A scheme that
  // talks to a serial port runs watched, as the port's block needs the host's events and clock.
  bool serial = false;
  // One COM-port block anywhere in the scheme makes the whole run watched.
  for (const auto& block : bench.scheme().BlockList()) serial = serial || block->Code == kComPortBlock;
  SimulationOptions options;
  options.variableStep = request.variable;
  options.step = request.step ? Extended(*request.step) : Extended(settings.StepSize);
  options.time = request.time ? Extended(*request.time) : Extended(settings.EndTime);
  options.accuracy = request.eps ? Extended(*request.eps) : Extended(settings.Accuracy);
  options.watched = serial;
  // The same flag the Watching check sets, so a watch that returns false also ends the unwatched
  // run.
  options.stop = &session.stop;
  SimulationResult result;
  {
    // The watch hooks live only for the run. Check raises the interruption before any result is
    // read, and the hooks are removed even when it throws.
    Watching watching(session);
    result = bench.Simulate(options);
    watching.Check();
  }
  // A refused run raises its own message, or a generic one when the message is empty.
  if (!result.Ran())
    throw Failure(Failure::General, Shown(result.message.empty() ? "The run was refused" : result.message));
  SimulationData data;
  data.end = SimulationOutcomeWord(result.outcome);
  data.message = Shown(result.message);
  data.step = result.step;
  data.time = double(Extended(settings.EndTime));
  data.variable = result.variableStep;
  data.steps = result.stepCount;
  data.seconds = bench.runState().RunSeconds;
  // The curves as the CSV export lists them; for transient-process curves also the points the
  // graph viewer shows, which the step characteristics are read on.
  const RunContext& run = bench.runState().context;
  std::map<int, GraphRequest> graphs;
  // Graphs are gathered only when the run produced results, and only from recording blocks that
  // hold a record, keyed by block number.
  if (run.hasResults)
    for (const auto& block : bench.scheme().BlockList())
      if (const auto* recorder = dynamic_cast<const RecordingBlock*>(block.get()))
        if (recorder->HasRecord()) graphs[block->Number] = recorder->Graph(run);
  // Each curve is keyed by recorder number and curve number. Its points are moved out, which
  // leaves result's vectors empty.
  for (auto& [key, curve] : result.curves) {
    RecordedCurveData out;
    out.recorder = key.first;
    out.curve = key.second;
    if (const BlockObject* block = bench.scheme().Block(key.first)) out.code = block->Code;
    out.x = std::move(curve.x);
    out.y = std::move(curve.y);
    // Graph points are attached only for plot kind 1 and a curve number within 1..count. Curve
    // numbers are 1-based, so curve 2 of a graph with 3 curves reads curves[1].
    if (const auto g = graphs.find(key.first); g != graphs.end() && g->second.plotKind == 1 &&
                                               key.second >= 1 &&
                                               key.second <= int(g->second.curves.size())) {
      out.graphX = g->second.curves[key.second - 1].x;
      out.graphY = g->second.curves[key.second - 1].y;
    }
    data.curves.push_back(std::move(out));
  }
  data.callSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - called).count();
  return data;
}

StepInfoData StepInfoOf(const std::vector<double>& t, const std::vector<double>& y, double band,
                        std::optional<double> inputLevel) {
  // t and y must pair point for point.
  if (t.size() != y.size()) throw Failure(Failure::General, "t and y differ in length");
  // Written as negations so that NaN fails too. A band of 0.02 passes; 0, 1 and NaN are refused.
  if (!(band > 0) || !(band < 1)) throw Failure(Failure::General, "band needs a fraction between 0 and 1");
  StepInfoOptions options;
  options.band = band;
  options.inputLevel = inputLevel;
  const StepInfo info = ComputeStepInfo(t, y, options);
  StepInfoData out;
  out.error = info.error;
  out.finalValue = info.finalValue;
  out.overshoot = info.overshoot;
  out.undershoot = info.undershoot;
  out.peak = info.peak;
  out.peakTime = info.peakTime;
  out.riseTime = info.RiseTime();
  out.riseStart = info.riseStart;
  out.riseEnd = info.riseEnd;
  out.settlingTime = info.settlingTime;
  out.steadyStateError = info.steadyStateError;
  out.fields = StepInfoFields(info);
  return out;
}

// --- transfer functions ----------------------------------------------------------------------

std::vector<ComposedTransferFunction> Compose(Session& session, int entry) {
  // Entries are block numbers, so only 1..255 are accepted.
  if (entry < 1 || entry > 255)
    throw Failure(Failure::General, "entry needs a block number 1..255");
  Workbench& bench = session.bench();
  std::vector<FrequencyBlock*> probes;
  // Probes are found by type here, while Probes and Optimize compare the block code.
  for (const auto& block : bench.scheme().BlockList())
    if (auto* probe = dynamic_cast<FrequencyBlock*>(block.get())) probes.push_back(probe);
  if (probes.empty())
    throw Failure(Failure::General,
                  Shown("The scheme has no frequency-characteristics block (code 60)"));
  // Compilation follows the probe check, so a scheme without a probe is refused without compiling.
  session.Compile();
  bench.analysis().SetMode(AnalysisMode::Character);
  // Both guards hold for the whole loop below: the budget stops the loop once spent, and the
  // preset gives every probe this entry in place of its Entry form.
  AnalysisSession::CommandBudget budget(bench.analysis());
  AnalysisSession::PresetProbeInput preset(bench.analysis(), InputOf(entry, {}));
  std::vector<ComposedTransferFunction> out;
  const size_t mark = session.Mark();
  for (FrequencyBlock* probe : probes) {
    if (budget.Spent()) break;
    const size_t before = session.Mark();
    bench.OpenBlock(probe->Number);
    // A probe whose opening logs an error is skipped, and the remaining probes are still composed.
    if (!session.ErrorsSince(before).empty()) continue;
    out.push_back({int(probe->Number), FromPolynomial(probe->AnalysedNumerator),
                   FromPolynomial(probe->AnalysedDenominator)});
  }
  // Errors raise only when no probe was composed. With no probe composed and no error logged, an
  // empty list is returned.
  if (out.empty()) session.ThrowErrorsSince(mark);
  return out;
}

// --- linear analysis -------------------------------------------------------------------------

namespace {

void CopyMemo(const MethodResult& result, MemoResult& out) {
  // Memo lines and the verdict are translated, so they follow the chosen language.
  for (const auto& line : result.memo) out.memo.push_back(Shown(line));
  out.verdict = Shown(result.verdict);
}

// The criteria judge D(s) of a transfer function: the polynomial given, over N(s) = 1.
TransferFunction CriteriaInput(const Coefficients& c) {
  // The given coefficients become the denominator over a numerator of 1. A polynomial the criteria
  // refuse raises its translated reason.
  const Polynomial d = ToPolynomial(c);
  if (const auto error = CriteriaInputError(d)) throw Failure(Failure::General, Shown(*error));
  return {Polynomial::FromCoefficients(std::vector<Extended>{1}), d};
}

}  // namespace

RouthData Routh(const Coefficients& c) {
  const RouthMethodResult result = RouthOf(CriteriaInput(c));
  if (!result.error.empty()) throw Failure(Failure::General, Shown(result.error));
  RouthData out;
  const RouthResult& r = result.routh;
  // Each first-column entry is copied as a double, in the order the Routh result holds them.
  for (const Extended v : r.firstColumn) out.firstColumn.push_back(double(v));
  out.determinable = r.determinable;
  out.rightRoots = r.rightRoots;
  CopyMemo(result, out);
  return out;
}

HurwitzData Hurwitz(const Coefficients& c) {
  const HurwitzMethodResult result = HurwitzOf(CriteriaInput(c));
  if (!result.error.empty()) throw Failure(Failure::General, Shown(result.error));
  HurwitzData out;
  const HurwitzResult& r = result.hurwitz;
  for (const auto& minor : r.minors) {
    out.minors.push_back(double(minor.Value()));
    // Values and texts are kept index for index, so texts[i] describes minors[i].
    out.texts.push_back(minor.Text());
  }
  // Any verdict other than Stable or Border is reported as "unstable".
  out.verdictWord = r.verdict == HurwitzResult::Stable   ? "stable"
                    : r.verdict == HurwitzResult::Border ? "border"
                                                         : "unstable";
  CopyMemo(result, out);
  return out;
}

MikhailovData Mikhailov(const Coefficients& c) {
  MikhailovOptions options;
  // Only the criterion is wanted here, so no hodograph is built; MikhailovCurve builds it instead.
  options.hodograph = false;
  const MikhailovMethodResult result = MikhailovOf(CriteriaInput(c), options);
  if (!result.error.empty()) throw Failure(Failure::General, Shown(result.error));
  MikhailovData out;
  const MikhailovResult& r = result.criterion;
  out.stable = r.stable;
  for (const Extended v : r.x) out.x.push_back(double(v));
  for (const Extended v : r.y) out.y.push_back(double(v));
  CopyMemo(result, out);
  return out;
}

HodographData MikhailovCurve(const Coefficients& c, double w0, double w1, double step) {
  const TransferFunction w = CriteriaInput(c);
  MikhailovOptions options;
  options.range.begin = w0;
  options.range.end = w1;
  options.range.step = step;
  // The range is checked first; the method's own error and its range error are then raised in that
  // order.
  if (const auto error = FrequencyRangeError(options.range))
    throw Failure(Failure::General, Shown(*error));
  const MikhailovMethodResult result = MikhailovOf(w, options);
  if (!result.error.empty()) throw Failure(Failure::General, Shown(result.error));
  if (!result.rangeError.empty()) throw Failure(Failure::General, Shown(result.rangeError));
  HodographData out;
  // The curve is the first curve of the first plot. Empty vectors come back when the method drew
  // nothing.
  if (!result.plots.empty() && !result.plots[0].curves.empty()) {
    out.x = result.plots[0].curves[0].x;
    out.y = result.plots[0].curves[0].y;
  }
  return out;
}

RootsData Roots(const Coefficients& c) {
  const Polynomial p = ToPolynomial(c);
  const RootList roots = FindRoots(p);
  RootsData out;
  // Count can be below the degree when not every root was found; complete reports whether all were
  // found.
  for (int t = 0; t < roots.Count(); ++t) {
    out.re.push_back(double(roots.re[t]));
    out.im.push_back(double(roots.im[t]));
  }
  out.degree = roots.degree;
  out.complete = roots.Complete();
  out.byEigenvalues = roots.byEigenvalues;
  return out;
}

FrequencyData Frequency(const Coefficients& nc, const Coefficients& dc, const std::vector<double>& w) {
  const Polynomial n = ToPolynomial(nc), d = ToPolynomial(dc);
  // The frequency count is capped at 10 000 000 before any work is done.
  if (w.size() > 10'000'000) throw Failure(Failure::General, "Too many frequencies: at most 10000000");
  Polynomial p, q, r;
  // Splits W into p, q and r, so that W(w) = (p + jq)/r, as the divisions below use them.
  PolyFreqParts(n, d, q, r, p);
  auto evaluate = [](const Polynomial& poly, Extended x) {
    Extended acc = 0;
    // Horner's rule from the top coefficient down, so coef[i] multiplies x to the power i. For
    // coefficients c0, c1, c2: acc = c2, then c2*x + c1, then (c2*x + c1)*x + c0.
    for (int i = poly.degree; i >= 0; --i) acc = acc * x + Extended(poly.coef[i]);
    return acc;
  };
  // NaN where a value does not exist (W at a pole of the real axis, the logarithm of 0, the
  // phase of 0).
  auto stored = [](std::optional<Extended> v) { return v ? double(*v) : kNaN; };
  FrequencyData out;
  for (const double wd : w) {
    // A non-finite frequency gets NaN in all five outputs, so every output stays aligned with w.
    if (!std::isfinite(wd)) {
      for (auto* v : {&out.re, &out.im, &out.a, &out.db, &out.phase}) v->push_back(kNaN);
      continue;
    }
    const Extended x = wd;
    const Extended pw = evaluate(p, x), qw = evaluate(q, x), rw = evaluate(r, x);
    std::optional<Extended> re, im, a, db;
    // With r = 0 the real part, imaginary part, amplitude and decibels stay empty and become NaN.
    // The phase is still computed from p and q.
    if (rw != 0) {
      re = pw / rw;
      im = qw / rw;
      a = std::sqrt(*re * *re + *im * *im);
      // 20*log10(a): an amplitude of 10 gives 20 dB and 0.1 gives -20 dB. Zero amplitude has no
      // decibel value.
      if (*a > 0) db = 20 * std::log(*a) / std::log(Extended(10));
    }
    out.re.push_back(stored(re));
    out.im.push_back(stored(im));
    out.a.push_back(stored(a));
    out.db.push_back(stored(db));
    out.phase.push_back(stored(Phase(pw, qw)));
  }
  return out;
}

MarginsData Margins(const Coefficients& nc, const Coefficients& dc) {
  const StabilityMargins m = ComputeStabilityMargins(ToPolynomial(nc), ToPolynomial(dc));
  if (!m.error.empty()) throw Failure(Failure::General, Shown(m.error));
  MarginsData out;
  out.gm = m.GainMargin();
  out.gmDb = m.GainMarginDb();
  out.wpc = m.PhaseCrossover();
  out.pm = m.PhaseMargin();
  out.wgc = m.GainCrossover();
  out.dm = m.DelayMargin();
  // Every crossing is copied, not only the one each margin is taken from. gainIndex, phaseIndex
  // and delayIndex record which crossing each margin was taken from.
  for (const auto& c : m.phaseCrossings) out.phaseCrossings.push_back({c.frequency, c.gain, c.gainDb});
  for (const auto& c : m.gainCrossings) out.gainCrossings.push_back({c.frequency, c.phase, c.delay});
  out.gainIndex = m.gainIndex;
  out.phaseIndex = m.phaseIndex;
  out.delayIndex = m.delayIndex;
  out.realEverywhere = m.realEverywhere;
  out.unitEverywhere = m.unitEverywhere;
  return out;
}

std::vector<double> MarginsGrid(const Coefficients& nc, const Coefficients& dc, int points) {
  // At least 2 points and at most 1 000 000.
  if (points < 2 || points > 1'000'000) throw Failure(Failure::General, "points needs 2..1000000");
  const Polynomial n = ToPolynomial(nc), d = ToPolynomial(dc);
  // The margins are computed first because the grid is built from them, and their refusal is
  // raised before any grid is made.
  const StabilityMargins m = ComputeStabilityMargins(n, d);
  if (!m.error.empty()) throw Failure(Failure::General, Shown(m.error));
  return MarginsFrequencyGrid(n, d, m, points);
}

std::vector<double> ErrorCoefficientsOf(const Coefficients& nc, const Coefficients& dc, int k) {
  // k is passed through unchecked, and its refusal comes back as the result's error text.
  const ErrorCoefficients e = ComputeErrorCoefficients(ToPolynomial(nc), ToPolynomial(dc), k);
  if (!e.error.empty()) throw Failure(Failure::General, Shown(e.error));
  std::vector<double> out;
  for (const Extended v : e.C) out.push_back(double(v));
  return out;
}

std::vector<double> SquareFunctionalOf(const Coefficients& c) {
  const SquareFunctional s = ComputeSquareFunctional(ToPolynomial(c));
  if (!s.error.empty()) throw Failure(Failure::General, Shown(s.error));
  std::vector<double> out;
  for (const Extended v : s.T2) out.push_back(double(v));
  return out;
}

// --- methods on a scheme -------------------------------------------------------------------

namespace {

// Composes on every probe as an analysis command of `mode` does.
void ComposeForMethod(Session& session, AnalysisMode mode, int entry,
                      const TypedTransferFunction& typed) {
  // The order matters: the typed function is validated, a probe is required, and the scheme is
  // compiled before the analysis command runs. The preset entry applies only to that command,
  // because its scope closes before the errors are read.
  CheckTyped(typed);
  Probes(session);
  session.Compile();
  session.host().Methods().transcribe = true;
  const size_t mark = session.Mark();
  {
    AnalysisSession::PresetProbeInput preset(session.bench().analysis(), InputOf(entry, typed));
    session.bench().AnalysisCommand(mode);
  }
  session.ThrowErrorsSince(mark);
}

}  // namespace

DecompositionData DDecomposition(Session& session, int entry, const TypedTransferFunction& typed,
                                 const Sweep1& x, const Sweep1& y) {
  // Each axis needs finite ends and at least one step.
  for (const Sweep1* s : {&x, &y})
    if (s->steps < 1 || !std::isfinite(s->begin) || !std::isfinite(s->end))
      throw Failure(Failure::General, "each range needs finite ends and at least 1 step");
  // Each axis has steps + 1 values. The product is taken in double so that large step counts
  // cannot overflow int; 99 steps on each axis gives 10 000 cells.
  if (double(x.steps + 1) * double(y.steps + 1) > double(kMaxDecompositionCells))
    throw Failure(Failure::General,
                  "Too many cells: at most " + std::to_string(kMaxDecompositionCells));
  // Marks exactly the two swept parameters, which clears any marks left by earlier calls, before
  // the transfer function is composed.
  session.MarkParameters({{x.block, x.name}, {y.block, y.name}});
  ComposeForMethod(session, AnalysisMode::Stability, entry, typed);
  AnalysisSession& analysis = session.bench().analysis();
  AnalysisState& state = analysis.state();
  const MethodItem* method = FindMethod("d-decomposition");
  if (!method) throw Failure(Failure::General, "The D-decomposition is not available");
  // Each end as its form's row keeps it.
  DDecompositionOptions options;
  // The ends are converted to Real48, the precision the form's rows keep.
  options.ranges.x0 = Real48(x.begin);
  options.ranges.x1 = Real48(x.end);
  options.ranges.y0 = Real48(y.begin);
  options.ranges.y1 = Real48(y.end);
  options.ranges.nx = x.steps;
  options.ranges.ny = y.steps;
  // Cleared so that a map left by an earlier call is not read as this call's result.
  state.decompositionMap.reset();
  const size_t mark = session.Mark();
  {
    Watching watching(session);
    // The callback runs once per probe. A probe with no marked parameters is passed over, and the
    // ranges are stored only when the map is drawn.
    analysis.RunMethod(method->code, [&](FrequencyBlock& probe) {
      const auto marked = DecompositionParameters(analysis);
      if (!marked) return;
      if (ShowDDecomposition(analysis, probe, *marked, options)) state.decomposition = options.ranges;
    });
    watching.Check();
  }
  session.ThrowErrorsSince(mark);
  const auto map = state.decompositionMap;
  // No map with no logged error means the method refused silently.
  if (!map) throw Failure(Failure::General, "The D-decomposition was refused");
  DecompositionData out;
  out.xName = map->xName;
  out.yName = map->yName;
  out.columns = map->Columns();
  out.rows = map->Rows();
  for (int i = 0; i < out.columns; ++i) out.x.push_back(double(map->X(i)));
  for (int j = 0; j < out.rows; ++j) out.y.push_back(double(map->Y(j)));
  // The cells are listed row by row, so cell (i, j) sits at index j*columns + i; with 3 columns,
  // cell (1, 2) is at index 7.
  for (int j = 0; j < out.rows; ++j)
    for (int i = 0; i < out.columns; ++i) {
      out.cells.push_back(map->Cell(i, j));
      // One cell still pending marks the whole map as incomplete.
      if (map->Cell(i, j) == kCellPending) out.complete = false;
    }
  return out;
}

HarmonicData Harmonic(Session& session, int number,
                      const std::optional<std::pair<int, std::string>>& mark,
                      const std::array<double, 3>& range) {
  HarmonicOptions options;
  options.block = number;
  // Without a marked parameter the balance is solved once. With one, the study sweeps that
  // parameter over range, which is checked first.
  options.once = !mark;
  if (mark) {
    const std::string error = HarmonicStudyRangeError(Real48(range[0]), Real48(range[1]), Real48(range[2]));
    if (!error.empty()) throw Failure(Failure::General, Shown(error));
    options.range = HarmonicStudyRange{"", Real48(range[0]), Real48(range[1]), Real48(range[2])};
    session.MarkParameters({*mark});
  } else {
    // Unmarks every parameter, so that no earlier mark turns this into a study.
    session.MarkParameters({});
  }
  session.Compile();
  ScriptedHost& host = session.host();
  host.Methods().transcribe = true;
  AnalysisSession& analysis = session.bench().analysis();
  const size_t before = session.Mark();
  HarmonicReport report;
  {
    Watching watching(session);
    // The balance reports progress through its own callback, not the host's hooks, so the watch is
    // checked here too. Unlike the Watching check, this does not set StopRequested.
    options.progress = [&session](long, long) {
      if (session.watch && !session.watch()) session.stop = true;
      return !session.stop.load();
    };
    // A fresh registry for each call.
    ParameterRegistry registry;
    report = HarmonicLinearization(session.bench().scheme(), registry, options);
    watching.Check();
  }
  // Copied before the report is moved into PresentHarmonicReport.
  const HarmonicReport result = report;
  PresentHarmonicReport(analysis, std::move(report));
  // Errors logged while presenting are raised before the refusal and notice checks.
  session.ThrowErrorsSince(before);
  if (result.refused) throw Failure(Failure::General, "No nonlinear block for harmonic balance");
  HarmonicData out;
  for (size_t i = before; i < host.Transcript().size(); ++i)
    if (host.Transcript()[i].rfind("notice: ", 0) == 0) out.text = Shown(host.Transcript()[i].substr(8));
  // A study returns its table whether or not a single solution was found.
  if (result.isStudy) {
    const HarmonicStudy& study = result.study;
    out.parameter = study.parameter;
    for (size_t i = 0; i < study.values.size(); ++i) {
      out.values.push_back(double(study.values[i]));
      out.studyFrequencies.push_back(double(study.frequencies[i]));
      out.studyAmplitudes.push_back(double(study.amplitudes[i]));
    }
    return out;
  }
  // An unsolved balance raises its notice as the failure text.
  if (!result.solved) throw Failure(Failure::General, Shown(result.notice));
  const HarmonicSolution& solution = result.solution;
  for (const auto& c : solution.candidates) {
    out.frequencies.push_back(double(c.frequency));
    out.amplitudes.push_back(double(c.amplitude));
  }
  out.frequency = double(solution.frequency);
  out.amplitude = double(solution.amplitude);
  out.asymmetricRelay = solution.asymmetricRelay;
  return out;
}

PopovData Popov(Session& session, int number, std::optional<std::array<double, 3>> range) {
  PopovOptions options;
  options.block = number;
  // Without a range only the criterion is computed; with one, the range is checked and a hodograph
  // is requested.
  if (range) {
    FrequencyRange frequencies;
    frequencies.begin = Real48((*range)[0]);
    frequencies.end = Real48((*range)[1]);
    frequencies.step = Real48((*range)[2]);
    if (const auto error = FrequencyRangeError(frequencies))
      throw Failure(Failure::General, Shown(*error));
    options.hodograph = frequencies;
  }
  session.Compile();
  session.host().Methods().transcribe = true;
  const PopovReport report = PopovCriterion(session.bench().scheme(), options);
  // The message box as the command shows it; the hodograph is read from the report.
  PopovReport verdict = report;
  // The hodograph is dropped only from the presented copy; the original report keeps it for
  // reading below.
  verdict.hodograph.reset();
  const size_t before = session.Mark();
  PresentPopovReport(session.bench().analysis(), verdict);
  // The report's own error is checked before any errors logged while presenting it.
  if (!report.error.empty()) throw Failure(Failure::General, Shown(report.error));
  session.ThrowErrorsSince(before);
  const PopovLine& line = report.line;
  PopovData out;
  out.unbounded = line.unbounded;
  // An unbounded line reports infinity as kkrit.
  out.kkrit = line.unbounded ? std::numeric_limits<double>::infinity() : double(line.kkrit);
  out.q = double(line.q);
  for (size_t i = 0; i < line.frequencies.size(); ++i) {
    out.frequencies.push_back(double(line.frequencies[i]));
    out.X.push_back(double(line.X[i]));
    out.Y.push_back(double(line.Y[i]));
  }
  out.text = KkritText(line);
  if (report.hodograph) {
    if (!report.hodograph->error.empty())
      throw Failure(Failure::General, Shown(report.hodograph->error));
    for (const auto& plot : report.hodograph->plots)
      for (const auto& curve : plot.curves) {
        // The curve captioned "Line" is the line. The first other curve is the hodograph, and any
        // further curves are ignored.
        if (curve.caption == "Line") {
          out.lineX = curve.x;
          out.lineY = curve.y;
        } else if (out.hodographX.empty()) {
          out.hodographX = curve.x;
          out.hodographY = curve.y;
        }
      }
  }
  return out;
}

OptimizeData Optimize(Session& session, const OptimizeRequest& request) {
  const int criterion = request.criterion;
  // Criteria run from 0 to kMaxAmplitude; a negative value or any value above it is refused.
  if (criterion < 0 || criterion > kMaxAmplitude)
    throw Failure(Failure::General, "criterion needs 0..4, 6 or a formula");
  if (request.method < 0 || request.method >= kWindowMethods)
    throw Failure(Failure::General, "method needs 0..5");
  for (const auto& v : {request.limitation, request.tau, request.step, request.time})
    if (v && !std::isfinite(*v)) throw Failure(Failure::General, "a setting is not a finite number");
  Workbench& bench = session.bench();
  session.MarkParameters(request.marks);
  session.Compile();
  OptimizationSession& optimization = bench.optimization();
  // Each setting as its dialog row would keep it.
  auto stored = [](std::optional<double> v, Real48 fallback) { return v ? Real48(*v) : fallback; };
  OptimizationOptions options;
  options.criterion = criterion;
  options.method = request.method;
  if (criterion == kUserCriterion) options.formula = request.formula;
  options.Limitation = stored(request.limitation, optimization.settings().Limitation);
  // With no tau given, 1 is used.
  options.tau = stored(request.tau, 1);
  options.step = stored(request.step, bench.settings().StepSize);
  options.time = stored(request.time, bench.settings().EndTime);
  options.entry = request.entry;
  // The analysis state's frequency range is the default, and a given range replaces all three of
  // its values.
  options.range = bench.analysis().state().frequency;
  if (request.range) {
    options.range.begin = Real48((*request.range)[0]);
    options.range.end = Real48((*request.range)[1]);
    options.range.step = Real48((*request.range)[2]);
  }
  FrequencyBlock* probe = nullptr;
  // The maximum-amplitude criterion works on the first block with the probe code and needs one to
  // exist.
  if (criterion == kMaxAmplitude) {
    for (const auto& block : bench.scheme().BlockList())
      if (block->Code == kFrequencyProbe) {
        probe = dynamic_cast<FrequencyBlock*>(block.get());
        break;
      }
    if (!probe)
      throw Failure(Failure::General,
                    Shown("The scheme has no frequency-characteristics block (code 60)"));
  }
  OptimizeData out;
  // Each improvement appends the evaluation count and value to history and the point to
  // historyPoints, so the two stay the same length.
  optimization.onImprovement = [&](int evaluations, Extended value, std::span<const Extended> x) {
    out.history.emplace_back(evaluations, double(value));
    out.historyPoints.emplace_back();
    for (const Extended v : x) out.historyPoints.back().push_back(double(v));
  };
  // The search reads the session's stop flag, which the Watching check sets.
  optimization.stop = &session.stop;
  const size_t before = session.Mark();
  {
    Watching watching(session);
    if (probe) {
      // The entry given is the probe's Entry from now on, as its dialog would have set it.
      if (request.entry) probe->Entry = static_cast<std::uint8_t>(request.entry);
      // Results are presented only during the maximum-amplitude search, and the hook is removed
      // right after it.
      optimization.onResult = [&](const MethodResult& result) { bench.analysis().Present(result); };
      optimization.OptimizeMaxAmplitude(*probe, options);
      optimization.onResult = nullptr;
    } else {
      optimization.Optimize(options);
    }
  }
  // Unhooked after the search so later searches do not write into this call's output.
  optimization.onImprovement = nullptr;
  optimization.stop = nullptr;
  const OptimizationOutcome& outcome = optimization.LastOutcome();
  // A search that never started raises a logged error if there is one, otherwise a generic
  // failure.
  if (!outcome.searched) {
    session.ThrowErrorsSince(before);
    throw Failure(Failure::General, "The search did not start");
  }
  out.names = outcome.names;
  for (const Extended v : outcome.start) out.start.push_back(double(v));
  // Only as many best values as there are parameter names are copied.
  for (size_t i = 0; i < outcome.names.size() && i < outcome.best.size(); ++i)
    out.best.push_back(double(outcome.best[i]));
  out.bestValue = double(outcome.bestValue);
  out.evaluations = outcome.evaluations;
  out.end = outcome.end == SearchEnd::Converged ? "converged"
            : outcome.end == SearchEnd::Budget  ? "budget"
                                                : "stopped";
  out.failedTrials = outcome.failedTrials;
  for (const auto& [why, count] : outcome.failures) out.failures.emplace_back(Shown(why), count);
  // A best value below kPenalty means at least one trial gave a criterion.
  out.found = outcome.bestValue < kPenalty;
  // The interruption takes precedence over the not-found failure, and the copied results are not
  // returned with it.
  if (session.stop) throw Failure(Failure::Interrupted, "interrupted");
  if (!out.found) {
    const auto errors = session.ErrorsSince(before);
    // Unlike elsewhere in this file, the last logged error is raised here, not the first.
    throw Failure(Failure::General,
                  errors.empty() ? Shown("No trial gave a criterion: the parameters keep their values")
                                 : Shown(errors.back()));
  }
  return out;
}

TuneData Tune(Session& session, const TuneRequest& request) {
  // Only types 1 to 3 are accepted.
  if (request.type < 1 || request.type > 3) throw Failure(Failure::General, "type needs P, PI or PID");
  FrequencyRange frequencies;
  // The range and the integral times are checked only when given; otherwise the stored state's
  // values are used below.
  if (request.range) {
    frequencies.begin = Real48((*request.range)[0]);
    frequencies.end = Real48((*request.range)[1]);
    frequencies.step = Real48((*request.range)[2]);
    if (const auto error = FrequencyRangeError(frequencies))
      throw Failure(Failure::General, Shown(*error));
  }
  if (request.ti) {
    const auto& ti = *request.ti;
    const std::string error = IntegralTimesError(Real48(ti[0]), Real48(ti[1]), Real48(ti[2]));
    if (!error.empty()) throw Failure(Failure::General, Shown(error));
  }
  for (const auto& v : {request.M, request.alpha})
    if (v && !std::isfinite(*v)) throw Failure(Failure::General, "M and alpha need finite numbers");
  // Composes the transfer function as an analysis command of the Other mode does. The probe
  // composed last then holds N and D.
  ComposeForMethod(session, AnalysisMode::Other, request.entry, request.typed);
  ScriptedHost& host = session.host();
  AnalysisSession& analysis = session.bench().analysis();
  FrequencyBlock* probe = analysis.LastProbeBlock();
  if (!probe) throw Failure(Failure::General, "The transfer function was not composed");
  // The graph count is recorded so that only the graphs drawn by this call are returned.
  const size_t graphs = host.Graphs().size();
  const size_t before = session.Mark();
  const auto w = analysis.Analysed(*probe);
  if (!w) {
    session.ThrowErrorsSince(before);
    throw Failure(Failure::General, "The transfer function was not composed");
  }
  // Each value as its dialog row would keep it.
  const TuningState& state = analysis.state().tuning;
  TuningOptions options;
  options.type = static_cast<RegulatorType>(request.type);
  // The given M, or kOfferedOscillationIndex, goes through Real48 so it has the precision a dialog
  // row keeps.
  options.M = Extended(Real48(request.M ? Extended(*request.M) : kOfferedOscillationIndex));
  options.range = request.range ? frequencies : analysis.state().frequency;
  options.tiBegin = request.ti ? Real48((*request.ti)[0]) : state.tiBegin;
  options.tiEnd = request.ti ? Real48((*request.ti)[1]) : state.tiEnd;
  options.tiStep = request.ti ? Real48((*request.ti)[2]) : state.tiStep;
  options.alpha = request.alpha ? Real48(*request.alpha) : state.alpha;
  // Each trial is not drawn.
  options.drawEach = false;
  TuningReport report;
  {
    Watching watching(session);
    // The tuner reports through its own callback, so the watch is checked here. A stop set here is
    // raised by watching.Check.
    options.progress = [&session](int, int) {
      if (session.watch && !session.watch()) session.stop = true;
      return !session.stop.load();
    };
    report = TuneRegulator(w->N, w->D, options);
    watching.Check();
  }
  PresentTuningReport(analysis, report);
  session.ThrowErrorsSince(before);
  TuneData out;
  // A P regulator gives a single fit, and kr is filled only when that fit is limited.
  if (options.type == RegulatorType::P) {
    if (!report.fit.error.empty()) throw Failure(Failure::General, Shown(report.fit.error));
    out.limited = report.fit.limited;
    if (report.fit.limited) out.kr = double(report.fit.kr);
  } else {
    const TuningTable& table = report.table;
    for (size_t i = 0; i < table.ti.size(); ++i) {
      out.ti.push_back(double(table.ti[i]));
      // A row that is not limited gets NaN in place of its kr.
      out.kr_ti.push_back(table.limited[i] ? double(table.kr[i]) : kNaN);
      out.tiLimited.push_back(table.limited[i]);
    }
    if (report.chosen)
      out.chosen = std::make_pair(double(table.ti[*report.chosen]), double(table.kr[*report.chosen]));
    analysis.Present(report.choice);
  }
  for (size_t i = before; i < host.Transcript().size(); ++i)
    if (host.Transcript()[i].rfind("memo: ", 0) == 0) out.memo.push_back(host.Transcript()[i].substr(6));
  for (size_t g = graphs; g < host.Graphs().size(); ++g)
    for (const auto& curve : host.Graphs()[g].curves)
      out.curves.push_back({curve.caption, curve.x, curve.y});
  return out;
}

SynthesisData Synthesize(const Coefficients& m1, const Coefficients& n1, const Coefficients& m3,
                         const Coefficients& n3, int type1, int type2) {
  // Each regulator type must be 1, 2 or 3.
  for (int t : {type1, type2})
    if (t < 1 || t > 3) throw Failure(Failure::General, "types need P, PI or PID");
  SynthesisOptions options;
  options.plant = {ToPolynomial(m1), ToPolynomial(n1), ToPolynomial(m3), ToPolynomial(n3)};
  options.type1 = type1;
  options.type2 = type2;
  const SynthesisResult result = veltan::Synthesize(options);
  if (!result.error.empty()) throw Failure(Failure::General, Shown(result.error));
  SynthesisData out;
  // The same copy is applied to both regulators through pairs of pointers, the first regulator
  // first.
  for (auto [from, to] : {std::pair{&result.rg1, &out.rg1}, std::pair{&result.rg2, &out.rg2}}) {
    to->type = from->type;
    to->k = double(from->k);
    to->ti = double(from->ti);
    to->td = double(from->td);
    to->numerator = FromPolynomial(from->numerator);
    to->denominator = FromPolynomial(from->denominator);
  }
  for (const auto& note : result.notes) out.notes.push_back(Shown(note));
  return out;
}

// --- studies -------------------------------------------------------------------------------

namespace {

SimulationOptions OptionsOf(const SimulationRequest& request) {
  SimulationOptions options;
  // A Study failure, unlike the same check in Simulate.
  for (const auto& v : {request.step, request.time, request.eps})
    if (v && !std::isfinite(*v)) throw Failure(Failure::Study, "step, time and eps need finite numbers");
  // Only the fields given overwrite the option defaults.
  if (request.step) options.step = *request.step;
  if (request.time) options.time = *request.time;
  if (request.eps) options.accuracy = *request.eps;
  options.variableStep = request.variable;
  return options;
}

}  // namespace

StudyData RunStudyOf(const StudyRequest& request, const std::atomic<bool>* stop,
                     const std::function<void(std::size_t, std::size_t)>& progress) {
  Study study;
  for (const auto& [block, name] : request.parameters) study.parameters.push_back({block, name});
  study.points = request.points;
  study.measures = request.measures;
  study.recorder = request.recorder;
  study.curve = request.curve;
  study.simulation = OptionsOf(request.simulation);
  study.threads = request.threads;
  StudySource source;
  source.bytes = request.bytes;
  // An empty scheme source is refused before the study runs.
  if (source.bytes.empty()) throw Failure(Failure::Study, "The scheme file is empty");
  StudyTable table;
  try {
    table = RunStudy(source, study, progress, stop);
  } catch (const StudyError& error) {
    // A study's own error becomes a Study failure in the chosen language.
    throw Failure(Failure::Study, Shown(error.what()));
  }
  StudyData out;
  out.columns = table.columns;
  out.done = table.done;
  out.stopped = table.stopped;
  out.values.reserve(table.rows.size() * table.columns.size());
  // The table is flattened row by row. A row shorter than the column count is padded with NaN, so
  // 3 columns and a row of 2 values give a NaN third cell; entries beyond the column count are
  // dropped.
  for (const auto& row : table.rows)
    for (std::size_t c = 0; c < table.columns.size(); ++c)
      out.values.push_back(c < row.size() ? row[c] : kNaN);
  return out;
}

std::vector<std::vector<double>> Grid(const std::vector<std::vector<double>>& axes) {
  try {
    // A StudyError from the grid becomes a Study failure in the chosen language.
    return GridPoints(axes, axes.size() + 8);
  } catch (const StudyError& error) {
    throw Failure(Failure::Study, Shown(error.what()));
  }
}

std::vector<std::vector<double>> MonteCarlo(const std::vector<double>& nominal,
                                            const std::vector<int>& kinds,
                                            const std::vector<double>& relative, long long runs,
                                            unsigned long long drawsKey) {
  // Each parameter needs a kind and a relative tolerance, so all three lists must have the same
  // length.
  if (kinds.size() != nominal.size() || relative.size() != nominal.size())
    throw Failure(Failure::Study, "a tolerance for each parameter");
  std::vector<Tolerance> tolerances;
  for (std::size_t i = 0; i < kinds.size(); ++i)
    tolerances.push_back({kinds[i] == 1 ? ToleranceKind::Uniform : ToleranceKind::Normal, relative[i]});
  try {
    // drawsKey is passed through unchanged, and the points come back as MonteCarloPoints gives
    // them.
    return MonteCarloPoints(nominal, tolerances, runs, drawsKey, nominal.size() + 8);
  } catch (const StudyError& error) {
    throw Failure(Failure::Study, Shown(error.what()));
  }
}

}  // namespace veltan::py
