// The Methods window's routines of the linear analyses, and the typed calls they are made of.
// A routine asks its form, fills the method's options and calls the method's Show function,
// which computes the result record (a pure function of analysis/LinearMethods), shows it
// through the session and keeps what later items read (the roots, the map, the animation).
// veltan-cli calls the Show functions with options built from its arguments, so no form's
// layout can change what it computes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/DDecomposition.h"
#include "analysis/LinearMethods.h"
#include "analysis/TransferFunctionRoots.h"
#include "methods/AnalysisSession.h"
#include "nonlinear/PopovCriterion.h"

namespace veltan {

class FrequencyBlock;
struct ParameterRecord;

// Asks "w(begin)", "w(end)", "step" (and, with `offerLog`, the points of a logarithmic grid) on
// one form, offering `range`, until the answer makes a grid; false when the form is cancelled.
bool AskFrequencyRange(AnalysisSession& session, FrequencyRange& range, bool offerLog);

// --- the typed calls --------------------------------------------------------------------------

FrequencyCharacteristicResult ShowFrequencyCharacteristic(
    AnalysisSession& session, const TransferFunction& w,
    const FrequencyCharacteristicOptions& options);
// Nyquist's criterion is W(jw) of the open loop: asks whether the main loop is open and, when
// it is, sets the session up for the plot (the Character mode, code 51). False: not confirmed.
bool ConfirmNyquist(AnalysisSession& session);
MarginsResult ShowMargins(AnalysisSession& session, const TransferFunction& w,
                          const MarginsOptions& options = {});
RouthMethodResult ShowRouth(AnalysisSession& session, const TransferFunction& w,
                            const RouthOptions& options = {});
HurwitzMethodResult ShowHurwitz(AnalysisSession& session, const TransferFunction& w,
                                const HurwitzOptions& options = {});
// The verdict, then the hodograph (or the range's error).
MikhailovMethodResult ShowMikhailov(AnalysisSession& session, const TransferFunction& w,
                                    const MikhailovOptions& options);
ErrorCoefficientsResult ShowErrorCoefficients(AnalysisSession& session, const TransferFunction& w,
                                              const ErrorCoefficientsOptions& options);
// The listing, a notice for each incomplete list, the root export files, then the field; the
// roots are kept for later items.
RootsResult ShowRoots(AnalysisSession& session, const TransferFunction& w,
                      const RootsOptions& options);
// Any of the square functional's three ways, shown.
const SquareFunctionalResult& ShowSquareFunctional(AnalysisSession& session,
                                                   const SquareFunctionalResult& result);

// Popov's modified hodograph X = Re W(jw), Y = w Im W(jw) over a range, with the critical line
// and gain (its numbers in `line`).
struct ModifiedHodographOptions {
  FrequencyRange range;  // 0 .. 5, step 0.01
};
struct ModifiedHodographResult : MethodResult {
  PopovLine line;
};
ModifiedHodographResult ModifiedHodographOf(const TransferFunction& w,
                                            const ModifiedHodographOptions& options);
ModifiedHodographResult ShowModifiedHodograph(AnalysisSession& session, const TransferFunction& w,
                                              const ModifiedHodographOptions& options);

// The one marked parameter the roots animation steps; a notice and null when none or several
// are marked.
ParameterRecord* AnimatedParameter(AnalysisSession& session);
// The animation on `probe`'s composition with `parameter` stepping as the options say: each
// step's roots listed as they come; the steps kept for the level items (nothing kept when no
// step was composed). The parameter keeps its own value. Empty when refused (said).
std::vector<AnimationStep> ShowRootsAnimation(AnalysisSession& session, FrequencyBlock& probe,
                                              ParameterRecord& parameter,
                                              const RootsAnimationOptions& options);

// The two marked parameters a D-decomposition maps, by name and place; a notice and nothing
// when not exactly two are marked.
struct MarkedPair {
  std::string xName, yName;
  ParameterLocation x, y;
};
std::optional<MarkedPair> DecompositionParameters(AnalysisSession& session);

struct DDecompositionOptions {
  DecompositionRanges ranges;  // 0..10 by 20 cells on each axis
  int threads = 0;             // 0: the session's setting (every core by default)
};
// A range the map cannot take, or nothing: x(end) > x(begin), y(end) > y(begin), at least one
// cell each way, at most kMaxDecompositionCells in all.
std::optional<std::string> DecompositionOptionsError(const DDecompositionOptions& options);
// Sweeps the map with its progress window and keeps it in the session; null when refused (the
// error shown) or when the options make no map (their error shown).
std::shared_ptr<const DecompositionMap> ShowDDecomposition(AnalysisSession& session,
                                                           FrequencyBlock& probe,
                                                           const MarkedPair& marked,
                                                           const DDecompositionOptions& options);

// --- the Methods window's routines --------------------------------------------------------------

void RunFrequencyCharacteristic(AnalysisSession& session, FrequencyBlock& probe);
void RunNyquist(AnalysisSession& session, FrequencyBlock& probe);
void RunStabilityMargins(AnalysisSession& session, FrequencyBlock& probe);
void RunRouth(AnalysisSession& session, FrequencyBlock& probe);
void RunHurwitz(AnalysisSession& session, FrequencyBlock& probe);
void RunMikhailov(AnalysisSession& session, FrequencyBlock& probe);
void RunDDecomposition(AnalysisSession& session, FrequencyBlock& probe);
// "Error coeficients" (101), "Square integral estimation" (331) and its three ways of giving the
// polynomial (106, 107, 108).
void RunErrorCoefficients(AnalysisSession& session, FrequencyBlock& probe);
void RunSquareIntegralEstimation(AnalysisSession& session, FrequencyBlock& probe);
void RunSquareFunctionalByCoefficients(AnalysisSession& session, FrequencyBlock& probe);
void RunSquareFunctionalByRoots(AnalysisSession& session, FrequencyBlock& probe);
void RunSquareFunctionalOfD(AnalysisSession& session, FrequencyBlock& probe);
// The roots list (41..45), the roots animation (311) and its three ways of showing the steps
// (103..105).
void RunRoots(AnalysisSession& session, FrequencyBlock& probe);
void RunRootsAnimation(AnalysisSession& session, FrequencyBlock& probe);
void RunRootsLevel(AnalysisSession& session, FrequencyBlock& probe);

}  // namespace veltan
