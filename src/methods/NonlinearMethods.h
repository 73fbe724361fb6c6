// The Methods-window routines of the nonlinear analysis: "Garmonic &Linearization" with its
// study's plots, "&Popov" and "Modif Godograf Popova". Each asks what its dialogs ask, calls the
// typed function of nonlinear/ and shows the record it returns.
#pragma once

#include "nonlinear/HarmonicLinearization.h"
#include "nonlinear/PopovCriterion.h"

namespace veltan {

class AnalysisSession;
class FrequencyBlock;

// The command "Garmonic &Linearization" of the compiled scheme in the session: one solve, or a
// study when one parameter is marked. The nonlinear block is block `number`, or with 0 the last
// in list order of those harmonic balance treats.
void RunHarmonicLinearization(AnalysisSession& session, int number = 0);
// Shows a report as the command does (the errors, the message box, the study's relabelled
// Harmonic list and memo table) and keeps a study's points for the list's plots.
void PresentHarmonicReport(AnalysisSession& session, HarmonicReport report);
// The Harmonic list's items: the last study's frequency or amplitude plot.
void RunHarmonicStudyPlot(AnalysisSession& session);

// The command "&Popov" on the compiled scheme in the session, for block `number` or with 0 the
// last in list order of those the criterion treats.
void RunPopov(AnalysisSession& session, int number = 0);
// Shows a report as the command does: the error or the message box, then the hodograph.
void PresentPopovReport(AnalysisSession& session, const PopovReport& report);
// The linear part the criterion reads around block `number`, -N/D; an error shown and false
// when it cannot be composed.
bool PopovLinearPart(AnalysisSession& session, int number, Polynomial& n, Polynomial& d);
// The stability list's item "Modif Godograf Popova" on the probe's transfer function.
void RunModifiedHodograph(AnalysisSession& session, FrequencyBlock& probe);

}  // namespace veltan
