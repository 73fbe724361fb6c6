// A simulation as one typed call: the options the run dialog asks for, checked as the dialog
// checks them, then one run, and a record of its end and of every recorded curve. The run dialog
// is the same call with the options it was given; scripts and studies make it directly.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Host.h"
#include "scheme/Scheme.h"
#include "simulation/RunSettings.h"
#include "simulation/TransientRun.h"

namespace veltan {

struct SimulationOptions {
  Extended step = 0.01;      // h, seconds, of the constant-step run
  Extended time = 10;        // T, seconds
  Extended accuracy = 0.01;  // Eps of the variable-step run
  // The variable-step run; a scheme holding a block that works with the constant step only runs
  // with the constant step whatever this says.
  bool variableStep = false;
  // The steps of a watched constant-step run last at least their step in wall-clock time.
  bool realTime = false;
  // A run the user watches through the host: progress, messages, pictures, events, the serial
  // link. An unwatched run shows nothing; its record carries the message.
  bool watched = false;
  // Raised from elsewhere (another thread, a signal): the run ends as Stop ends it.
  const std::atomic<bool>* stop = nullptr;
};

enum class SimulationOutcome {
  Finished,  // the run reached its end time
  Unstable,  // ended early: a value beyond the limit, the integrator gave up, the port failed
  Stopped,   // ended early by Stop or the stop flag
  Refused,   // no run: the options, a block's parameters or the memory allow none
};
// "finished", "unstable", "stopped", "refused".
const char* SimulationOutcomeWord(SimulationOutcome outcome);

// A recorded curve as exported: the points the run reached, values exact in a double.
struct SimulationCurve {
  std::vector<double> x, y;
};

struct SimulationResult {
  SimulationOutcome outcome = SimulationOutcome::Refused;
  RunOutcome run = RunOutcome::Cancelled;  // how the run itself ended (Cancelled: none was made)
  std::string message;                     // why the run did not finish; "" when it did
  bool variableStep = false;               // the kind of run made
  std::int32_t stepCount = 0;  // N: steps (constant step) or output points (variable step)
  std::int32_t steps = 0;      // the steps completed or output points reached
  double step = 0;             // h of the run (the output interval of a variable-step run)
  double modelTime = 0;        // the model time reached
  // Every curve of every recorder, keyed by (recorder block number, curve number 1..3), in the
  // order the CSV export lists them. Empty when the run left no results.
  std::map<std::pair<int, int>, SimulationCurve> curves;
  bool Ran() const { return outcome != SimulationOutcome::Refused; }
};

// Whole steps in T / h; 0 when the values give no run.
std::int64_t ConstantStepCount(Extended h, Extended T);

// Stores the options' values in the settings as the run dialog stores what it was given (the
// constant-step dialog: step and time; the variable-step one: time and accuracy), checks them as
// the dialog does and makes the run's storage, sized for options.variableStep. Returns the
// dialog's message when the values give no run ("" when the run is ready). Frees the storage of
// an earlier run first.
std::string PrepareSimulation(const CompiledScheme& compiled, const SimulationOptions& options,
                              RunSettings& settings, RunState& state);

// One run of a compiled scheme with the options: prepared, run, and its record. A watched run
// shows a refusal as the dialog would.
SimulationResult Simulate(Scheme& scheme, RunSettings& settings, RunState& state, Host& host,
                          const SimulationOptions& options);

// One more run of a prepared simulation with the settings as they are (a study's next point):
// no storage is made. `withCurves` false leaves the record's curves empty.
SimulationResult RunPreparedSimulation(Scheme& scheme, RunSettings& settings, RunState& state,
                                       Host& host, const SimulationOptions& options,
                                       bool withCurves = true);

// The recorded curves of the last run, as the CSV export lists them.
std::map<std::pair<int, int>, SimulationCurve> RecordedCurvesOf(const Scheme& scheme,
                                                                const RunContext& run);

}  // namespace veltan
