// The transient run of a compiled scheme: preparation (run dialog and storage), the
// constant-step loop and the variable-step integration, with their messages.
#pragma once

#include <chrono>
#include <string>

#include "platform/Host.h"
#include "scheme/Scheme.h"
#include "simulation/RunSettings.h"

namespace veltan {

enum class RunOutcome {
  Cancelled,  // the run dialog was cancelled: no run
  Completed,
  Aborted,           // constant step: unstable, stopped or port failure; results kept
  IntegratorFailed,  // variable step ended with a result code; the Run regime is re-entered
};

// Result codes of the variable-step integrator.
enum IntegratorResult : int {
  kIntegratorOk = 0,
  kInvalidInput = 1,
  kUnstable = 2,
  kPrecisionLost = 3,
  kInterrupted = 5,
};
// The message for a result code ("" for success).
std::string IntegratorMessage(int result);

class TransientRun {
 public:
  TransientRun(Scheme& scheme, RunSettings& settings, RunState& state, Host& host,
               ParameterDialog& dialog)
      : scheme_(scheme), settings_(settings), state_(state), host_(host), dialog_(dialog) {}

  // Solve on a compiled and linked scheme.
  RunOutcome Solve();

 private:
  bool Prepare();
  RunOutcome ConstantStepLoop();
  RunOutcome VariableStepRun();
  int Integrate(StateVector& x, Extended T, Extended H, Extended hmin, Extended eps);
  // f(x, t): block outputs from the states, derivatives into dx. False when Esc ended the run.
  bool Derivatives(const StateVector& x, StateVector& dx);
  bool RungeKuttaStep(const StateVector& x, const StateVector& k1, Extended h, StateVector& out);
  void ShowProgress(Extended t, std::int64_t k);
  void FinishRun();
  // Shows the curves so far and waits until Continue or Stop.
  void Pause(std::int32_t k);

  Scheme& scheme_;
  RunSettings& settings_;
  RunState& state_;
  Host& host_;
  ParameterDialog& dialog_;
  std::vector<BlockObject*> stateful_;
  std::vector<int> offsets_;
  int stateCount_ = 0;
  std::chrono::steady_clock::time_point started_;
  int progressX_ = 0;
};

}  // namespace veltan
