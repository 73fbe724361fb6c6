// Run settings (process-wide, not saved with the scheme) and the run state the run writes.
#pragma once

#include <cstdint>

#include "core/Real48.h"
#include "scheme/BlockObject.h"

namespace veltan {

struct RunSettings {
  Real48 StepSize = 0.01;  // h, seconds; a variable-step run sets it to the output interval
  Real48 EndTime = 10.0;   // T, seconds
  Real48 Accuracy = 0.01;  // Eps of the variable-step integration
  // Which dialog Solve shows first.
  bool VariableStep = false;
  // The "Step" submenu: "&Variable" checked. Decides the kind of run when the dialog closes.
  bool VariableStepChecked = false;
  bool TimeOfProgressChecked = true;
};

struct RunState {
  // StepSize, StepIndex and StepCount as the blocks read them.
  RunContext context;
  Real48 ModelTime;
  bool RunPrepared = false;
  bool NotEnoughMemory = false;
  bool RunAborted = false;
  bool PauseRequested = false;
  bool StopRequested = false;
  bool PortFailure = false;
  Extended ProgressScale = 0;
  std::uint8_t LastPercent = 0;
  // Wall-clock seconds the last run took, from its first step to its end (no dialog).
  double RunSeconds = 0;
};

// Variable-step run: output points of every run.
constexpr std::int32_t kVariableStepPoints = 214;
// Outputs beyond this magnitude end a run as unstable.
constexpr Extended kInstabilityLimit = 1e15L;

}  // namespace veltan
