// The transient run of a compiled scheme. Preparing a run (the run dialog, the recordings'
// storage) is apart from running it (one run with the settings as they are), so a search can
// prepare once and run many times without a dialog and without allocating.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "scheme/Scheme.h"
#include "simulation/Integrator.h"
#include "simulation/RunSettings.h"

namespace veltan {

enum class RunOutcome {
  Cancelled,  // the run dialog was cancelled: no run
  Completed,
  Aborted,           // constant step: unstable, stopped or port failure; results kept
  IntegratorFailed,  // variable step ended with an integrator outcome other than Ok
  Refused,           // a block's parameters give no run with this step, or no memory: no run
};

struct RunOptions {
  // A run the user watches: progress, run controls, messages, pictures and events. A search
  // runs without them and reports once at its end.
  bool interactive = true;
  // A stop raised from elsewhere (a signal, another thread): looked at every few thousand steps
  // and at each evaluation of the variable-step run; the run then ends as Stop ends it.
  const std::atomic<bool>* stop = nullptr;
  // The constant-step loop in its plainest form: every block called through the virtual table
  // and every check made after every block. It gives the same results as the grouped loop
  // (used otherwise) bit for bit; tests compare the two.
  bool blockByBlock = false;
};

struct RunReport {
  RunOutcome outcome = RunOutcome::Completed;
  std::string message;  // why the run did not complete; "" when it did
  // The run ended by Stop, Esc or a stop raised from elsewhere.
  bool stopped = false;
  // How the variable-step integration ended (Ok for a constant-step run).
  IntegratorOutcome integrator = IntegratorOutcome::Ok;
  // Steps completed (constant step) or output points reached (variable step).
  std::int32_t steps = 0;
};

// The run dialog (asked again until its values give a run) and the storage for it. False when
// the dialog was cancelled. Frees the storage of an earlier run first.
bool PrepareRun(const CompiledScheme& compiled, RunSettings& settings, RunState& state, Host& host,
                ParameterDialog& dialog);
// The storage alone, for the step count and step in state.context. False (nothing held) when
// there is not enough memory.
bool AllocateRunStorage(const CompiledScheme& compiled, RunState& state);
void FreeRunStorage(const CompiledScheme& compiled, RunState& state);

class TransientRun final : private IntegratedSystem {
 public:
  TransientRun(Scheme& scheme, RunSettings& settings, RunState& state, Host& host)
      : scheme_(scheme), settings_(settings), state_(state), host_(host) {}

  // One run with the prepared storage: constant or variable step as settings.VariableStep says.
  RunReport Run(const RunOptions& options = {});
  // Whether a watched constant-step run is paced to the clock, instead of the host's time mode.
  void ChooseTimeMode(bool realTime) { realTimeChoice_ = realTime; }

 private:
  RunReport ConstantStepLoop();
  // Plans the grouped constant-step loop for the run order; leaves the plan empty where a block
  // can raise Stop or a port failure within a step (the loop then checks after every block).
  void PlanSteps();
  // One step of the blocks in run order; true when the step stopped at a block (unstable,
  // Stop or a port failure).
  bool StepBlockByBlock(const RunContext& run);
  bool StepGrouped(const RunContext& run);
  // Finds the chain the wavefront runs; leaves it empty where the run order gives none.
  void PlanWavefront();
  // The last step of a wavefront batch from step k: no events, frames or stop looks fall between
  // its steps. k itself when no batch of two steps or more fits.
  std::int32_t WavefrontEnd(std::int32_t k) const;
  // Steps k .. k + steps - 1 as a wavefront. False, with the chain's outputs as they were before
  // it, when a block went beyond the limit or overflowed: the steps are then run again in order.
  bool RunWavefront(RunContext& run, std::int32_t k, std::int32_t steps);
  RunReport VariableStepRun();
  // IntegratedSystem: block outputs from the states, then their derivatives.
  bool Derivatives(Extended t, const StateVector& x, StateVector& dx) override;
  bool OutputPoint(Extended t) override;
  void LendContext();
  // Whether a display frame is due now (at most one per frame interval); starts a new interval
  // when it is.
  bool FrameDue();
  // After a step drawn as a display frame: lets the picture reach the screen.
  void ShowFrame();
  void ShowProgress(Extended t, std::int64_t k);
  void FinishRun();
  // Why the first block in run order refuses to run with its parameters and this step; "" when
  // none does.
  std::string BlockRefusal() const;
  // A run that does not start: the message, and the controls as before the run.
  RunReport Refuse(const std::string& message);
  // Shows the curves so far and waits until Continue or Stop.
  void Pause(std::int32_t k);
  // A message box in a watched run; the report carries it either way.
  void Report(RunReport& report, RunOutcome outcome, const std::string& message);

  Scheme& scheme_;
  RunSettings& settings_;
  RunState& state_;
  Host& host_;
  RunOptions options_;
  std::optional<bool> realTimeChoice_;
  VariableStepIntegrator integrator_;
  // A stretch of blocks next to each other in run order, stepped by one function: blocks of one
  // type are called without the virtual table. The function returns the index in the stretch
  // of the block whose output went beyond the instability limit, or count when none did.
  struct StepGroup {
    std::int32_t (*step)(BlockObject* const* blocks, std::int32_t count, const RunContext& run);
    std::int32_t first = 0;
    std::int32_t count = 0;
  };
  std::vector<StepGroup> plan_;
  // The wavefront's chain within the run order: step sources before it, recorders of its last
  // link after it. chainCount_ is 0 when the run has no wavefront.
  std::int32_t chainFirst_ = 0;
  std::int32_t chainCount_ = 0;
  std::vector<Real48> chainSaved_;
  // Each link's stepper; chainLagsOnly_ when every link is an aperiodic one (stepped directly).
  std::vector<std::int32_t (*)(BlockObject* const*, std::int32_t, const RunContext&)> chainSteps_;
  bool chainLagsOnly_ = false;
  std::vector<BlockObject*> stateful_;
  std::vector<int> offsets_;
  std::vector<int> stateCounts_;
  StateVector states_;
  int stateCount_ = 0;
  std::chrono::steady_clock::time_point started_;
  int progressX_ = 0;
  bool displayFrames_ = false;  // the watched scheme holds blocks that draw during the run
  std::chrono::steady_clock::time_point lastFrame_;
};

// The first block, in number order, that works with the constant step only; null when none does.
const BlockObject* FirstConstantStepBlock(const CompiledScheme& compiled);

// The model time as the run's counter shows it: rounded to the step and with as many decimals as
// the step has, since a sum of many steps drifts in its last digits (2000.0002 for 2000 s).
std::string ShownModelTime(Extended t, Extended h);

// The Solve command on a compiled and linked scheme: the run dialog, then one watched run. A
// scheme holding a block that works with the constant step only runs with the constant step
// whatever the menu says, and the status line says so.
RunOutcome Solve(Scheme& scheme, RunSettings& settings, RunState& state, Host& host,
                 ParameterDialog& dialog);

}  // namespace veltan
