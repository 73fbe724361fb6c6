// The optimization's routine started from the analysis: "Optim Max A(w)" on a probe.
#pragma once

namespace veltan {

class AnalysisSession;
class FrequencyBlock;
class OptimizationSession;

// Asks the frequency range, moves the marked parameters (at most three) until the largest
// |W(jw)| of the probe is smallest, shows the values found with A(w) there, and composes the
// probe again at the values the parameters keep.
void RunMaxAmplitudeSearch(OptimizationSession& optimization, AnalysisSession& analysis,
                           FrequencyBlock& probe);

}  // namespace veltan
