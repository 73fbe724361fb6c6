// The Methods-window routines of the regulators: "Sintez of the regulator" and the P, PI and PID
// tuning with "Показать график". Each asks what its dialogs ask, calls the typed function of
// synthesis/ and shows the record it returns.
#pragma once

#include <vector>

#include "synthesis/RegulatorSynthesis.h"
#include "synthesis/RegulatorTuning.h"

namespace veltan {

class AnalysisSession;
class FrequencyBlock;

// The synthesis from one dialog that asks the coefficients the rule reads (M1 = m0,
// N1 = n0 + n1 s, M3 = m0, N3 = n0 + n1 s + n2 s^2) and the two types, the result on the
// drawing surface.
void SynthesizeByPrompts(AnalysisSession& session);
// The dialog alone: fills `options` (false when cancelled); a type other than 1..3 is refused
// and asked again.
bool AskSynthesisOptions(AnalysisSession& session, SynthesisOptions& options);
// The synthesis list's item "Sintez of the regulator" (MethodCode 341): the one dialog.
void RunRegulatorSynthesis(AnalysisSession& session, FrequencyBlock& probe);

// Shows a report as the list's item does: the error, or the memo and plots; a PI or PID table
// is kept for "Показать график".
void PresentTuningReport(AnalysisSession& session, const TuningReport& report);
// The regulator-type list's items ("  P      -regulator", ...; MethodCode 1979..1981).
void RunRegulatorTuning(AnalysisSession& session, FrequencyBlock& probe);
// The PI or PID tuning of the last probe for the Ti values typed in the Ti window.
void RunIntegralTimeTuning(AnalysisSession& session, RegulatorType type,
                           const std::vector<Extended>& values);
// "Показать график" on the last table.
void RunIntegralTimeChoice(AnalysisSession& session);

}  // namespace veltan
