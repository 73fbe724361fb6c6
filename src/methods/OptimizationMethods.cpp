/*
 * Runs the amplitude-minimising search on a probe, with the frequency range asked into the shared
 * analysis state. Each result goes through a temporary callback that recomposes the probe before
 * presenting it.
 */
#include "methods/OptimizationMethods.h"

#include "methods/AnalysisSession.h"
#include "methods/LinearRoutines.h"
#include "blocks/RecordingBlocks.h"
#include "optimization/OptimizationSession.h"

namespace veltan {

void RunMaxAmplitudeSearch(OptimizationSession& optimization, AnalysisSession& analysis,
                           FrequencyBlock& probe) {
  FrequencyRange& range = analysis.state().frequency;
  if (!AskFrequencyRange(analysis, range, false)) return;
  OptimizationOptions options;
  options.criterion = kMaxAmplitude;
  options.method = optimization.settings().method;
  options.entry = probe.Entry;
  options.range = range;
  // Captures analysis and probe by reference, so it is cleared right after the search.
  optimization.onResult = [&](const MethodResult& result) {
    if (analysis.Compose(probe)) analysis.Present(result);
  };
  const OptimizationOutcome& outcome = optimization.OptimizeMaxAmplitude(probe, options);
  optimization.onResult = nullptr;
  if (!outcome.accepted) analysis.Compose(probe);
}

}  // namespace veltan
