// The engine as the Python package sees it: plain records in, plain records out. Every call the
// package makes goes through this file, so a change of the engine's names is mended here alone.
// Nothing here knows Python; the bindings (Module.cpp) convert the records and release the GIL.
//
// Polynomials cross this boundary in the engine's order (ascending powers of s); the Python side
// turns them into descending arrays.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Language.h"

namespace veltan {
class ScriptedHost;
class Workbench;
}  // namespace veltan

namespace veltan::py {

// An engine error with the system's message (already in the chosen language).
class Failure : public std::runtime_error {
 public:
  enum Kind { General, Parameter, File, Interrupted, Study };
  Failure(Kind kind, const std::string& message) : std::runtime_error(message), kind(kind) {}
  Kind kind;
};

// The interface language of the messages and block names.
void SetLanguage(Language language);
Language CurrentLanguage();
// A system text as the chosen language shows it.
std::string Shown(const std::string& text);

// Called at the engine's progress points with the work's fraction done (negative: unknown);
// returns false to stop the work. The bindings look at Python's signals here.
using Watch = std::function<bool()>;

using Coefficients = std::vector<double>;  // ascending powers

// One open scheme: a workbench with a host that answers its dialogs from a queue and records
// what a person would have seen.
class Session {
 public:
  explicit Session(const std::string& programFolder);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ScriptedHost& host() { return *host_; }
  Workbench& bench() { return *bench_; }
  const std::string& path() const { return path_; }

  void Open(const std::string& path);
  void Save(const std::string& path);
  // A new scheme holding only a frequency-characteristics block (for typed transfer functions).
  void NewProbeScheme();

  // The watch of the work in progress and whether it asked to stop.
  Watch watch;
  std::atomic<bool> stop{false};
  // Held while a call works on the session (another thread is refused meanwhile).
  std::mutex busy;

  // The error lines shown since `mark` (a transcript size), untranslated.
  std::vector<std::string> ErrorsSince(size_t mark) const;
  size_t Mark() const;
  // Raises the first error shown since `mark`, translated.
  void ThrowErrorsSince(size_t mark) const;
  // Compiles the scheme (Run) when it is not compiled; raises the compiler's message.
  void Compile();
  // Clears every parameter mark and sets the given ones ("N:NAME" as pairs); raises a
  // parameter error for one that does not exist.
  void MarkParameters(const std::vector<std::pair<int, std::string>>& marks);

 private:
  std::unique_ptr<ScriptedHost> host_;
  std::unique_ptr<Workbench> bench_;
  std::string path_;
};

// --- the scheme ------------------------------------------------------------------------------

struct BlockInfo {
  int number = 0, code = 0, column = 0, row = 0;
  std::string name;
};
std::vector<BlockInfo> Blocks(Session& session);
std::vector<std::pair<std::string, double>> Parameters(Session& session, int number);
void SetParameter(Session& session, int number, const std::string& name, double value);

// --- simulation ------------------------------------------------------------------------------

struct SimulationRequest {
  std::optional<double> step, time, eps;
  bool variable = false;
};
struct RecordedCurveData {
  int recorder = 0, curve = 0, code = 0;
  std::vector<double> x, y;            // the exported points (as the CSV holds them)
  std::vector<double> graphX, graphY;  // the points the graph viewer shows
};
struct SimulationData {
  std::string end;      // "finished", "unstable", "stopped", "port failure", "failed"
  std::string message;  // the run's message, translated ("" when it finished)
  double step = 0, time = 0;
  bool variable = false;
  long steps = 0;
  double seconds = 0;         // the run's own time, first step to end
  double callSeconds = 0;     // the whole call, preparation and the points' copies included
  std::vector<RecordedCurveData> curves;
};
SimulationData Simulate(Session& session, const SimulationRequest& request);

struct StepInfoData {
  std::string error;
  double finalValue = 0, overshoot = 0, undershoot = 0, peak = 0, peakTime = 0;
  std::optional<double> riseTime, riseStart, riseEnd, settlingTime, steadyStateError;
  std::string fields;  // the line as simulate --step-info prints it
};
StepInfoData StepInfoOf(const std::vector<double>& t, const std::vector<double>& y, double band,
                        std::optional<double> inputLevel);

// --- transfer functions ----------------------------------------------------------------------

struct ComposedTransferFunction {
  int probe = 0;
  Coefficients n, d;
};
// The transfer function from block `entry` to every frequency-characteristics block.
std::vector<ComposedTransferFunction> Compose(Session& session, int entry);

// --- linear analysis (pure) ------------------------------------------------------------------

struct MemoResult {
  std::vector<std::string> memo;
  std::string verdict;
};
struct RouthData : MemoResult {
  std::vector<double> firstColumn;
  bool determinable = true;
  int rightRoots = 0;
};
RouthData Routh(const Coefficients& d);
struct HurwitzData : MemoResult {
  std::vector<double> minors;  // infinite beyond the extended range
  std::vector<std::string> texts;
  std::string verdictWord;  // "stable", "border", "unstable"
};
HurwitzData Hurwitz(const Coefficients& d);
struct MikhailovData : MemoResult {
  bool stable = false;
  std::vector<double> x, y;
};
MikhailovData Mikhailov(const Coefficients& d);
struct HodographData {
  std::vector<double> x, y;
};
HodographData MikhailovCurve(const Coefficients& d, double w0, double w1, double step);

struct RootsData {
  std::vector<double> re, im;
  int degree = 0;
  bool complete = true, byEigenvalues = false;
};
RootsData Roots(const Coefficients& p);

struct FrequencyData {
  // Per frequency: W(jw) parts and the characteristics; NaN where one does not exist.
  std::vector<double> re, im, a, db, phase;
};
FrequencyData Frequency(const Coefficients& n, const Coefficients& d, const std::vector<double>& w);

struct MarginsData {
  double gm = 0, gmDb = 0, wpc = 0, pm = 0, wgc = 0, dm = 0;
  std::vector<std::array<double, 3>> phaseCrossings, gainCrossings;
  int gainIndex = -1, phaseIndex = -1, delayIndex = -1;
  bool realEverywhere = false, unitEverywhere = false;
};
MarginsData Margins(const Coefficients& n, const Coefficients& d);
std::vector<double> MarginsGrid(const Coefficients& n, const Coefficients& d, int points);

std::vector<double> ErrorCoefficientsOf(const Coefficients& n, const Coefficients& d, int k);
std::vector<double> SquareFunctionalOf(const Coefficients& d);

// --- methods on a scheme ---------------------------------------------------------------------

struct TypedTransferFunction {
  Coefficients n, d;  // empty: composed from the scheme
};

struct DecompositionData {
  std::string xName, yName;
  std::vector<double> x, y;
  std::vector<int> cells;  // (ny + 1) rows of (nx + 1), row j along y
  int columns = 0, rows = 0;
  bool complete = true;
};
struct Sweep1 {
  int block = 0;
  std::string name;
  double begin = 0, end = 0;
  int steps = 0;
};
DecompositionData DDecomposition(Session& session, int entry, const TypedTransferFunction& typed,
                                 const Sweep1& x, const Sweep1& y);

struct HarmonicData {
  std::vector<double> frequencies, amplitudes;  // every phase crossover
  double frequency = 0, amplitude = 0;          // the oscillation reported
  bool asymmetricRelay = false;
  std::string text;  // the notice
  // A study over one parameter.
  std::string parameter;
  std::vector<double> values, studyFrequencies, studyAmplitudes;
};
// With a marked parameter and its range (begin, end, step): the study over it.
HarmonicData Harmonic(Session& session, int number,
                      const std::optional<std::pair<int, std::string>>& mark,
                      const std::array<double, 3>& range);

struct PopovData {
  bool unbounded = false;
  double kkrit = 0, q = 0;
  std::vector<double> frequencies, X, Y;
  std::string text;
  std::vector<double> hodographX, hodographY, lineX, lineY;
};
PopovData Popov(Session& session, int number, std::optional<std::array<double, 3>> range);

struct OptimizeRequest {
  int criterion = 0;  // 0..4, 6; 5 with a formula
  std::string formula;
  int method = 0;
  std::vector<std::pair<int, std::string>> marks;
  std::optional<double> limitation, tau, step, time;
  int entry = 0;
  std::optional<std::array<double, 3>> range;
};
struct OptimizeData {
  std::vector<std::string> names;
  std::vector<double> start, best;
  double bestValue = 0;
  int evaluations = 0;
  std::string end;  // "converged", "budget", "stopped"
  std::vector<std::pair<int, double>> history;
  std::vector<std::vector<double>> historyPoints;
  int failedTrials = 0;
  std::vector<std::pair<std::string, int>> failures;
  bool found = false;
};
OptimizeData Optimize(Session& session, const OptimizeRequest& request);

struct TuneRequest {
  int type = 1;  // 1 P, 2 PI, 3 PID
  int entry = 0;
  TypedTransferFunction typed;
  std::optional<double> M, alpha;
  std::optional<std::array<double, 3>> range, ti;
};
struct CurveData {
  std::string caption;
  std::vector<double> x, y;
};
struct TuneData {
  std::optional<double> kr;  // P: nothing when M does not limit the gain
  bool limited = false;
  std::vector<double> ti, kr_ti;
  std::vector<bool> tiLimited;
  std::optional<std::pair<double, double>> chosen;
  std::vector<std::string> memo;
  std::vector<CurveData> curves;
};
TuneData Tune(Session& session, const TuneRequest& request);

struct RegulatorData {
  int type = 1;
  double k = 0, ti = 0, td = 0;
  Coefficients numerator, denominator;
};
struct SynthesisData {
  RegulatorData rg1, rg2;
  std::vector<std::string> notes;
};
SynthesisData Synthesize(const Coefficients& m1, const Coefficients& n1, const Coefficients& m3,
                         const Coefficients& n3, int type1, int type2);

// --- studies ---------------------------------------------------------------------------------

struct StudyRequest {
  std::vector<std::uint8_t> bytes;  // the scheme file's contents
  std::vector<std::pair<int, std::string>> parameters;
  std::vector<std::vector<double>> points;
  std::vector<std::string> measures;
  int recorder = 0, curve = 1;
  SimulationRequest simulation;
  int threads = 1;
};
struct StudyData {
  std::vector<std::string> columns;
  std::vector<double> values;  // rows of columns.size() numbers (NaN in a row not done)
  std::vector<bool> done;
  bool stopped = false;
};
// Runs the study on `threads` threads; with `stop` raised before the call, only checks it (the
// scheme, the parameters, every point's values, the measures, the curve, the run options).
StudyData RunStudyOf(const StudyRequest& request, const std::atomic<bool>* stop,
                     const std::function<void(std::size_t, std::size_t)>& progress);
std::vector<std::vector<double>> Grid(const std::vector<std::vector<double>>& axes);
// kinds: 0 normal, 1 uniform.
std::vector<std::vector<double>> MonteCarlo(const std::vector<double>& nominal,
                                            const std::vector<int>& kinds,
                                            const std::vector<double>& relative, long long runs,
                                            unsigned long long drawsKey);

}  // namespace veltan::py
