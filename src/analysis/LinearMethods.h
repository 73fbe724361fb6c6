// The linear analyses as typed calls: each method has an options record (what its form asks,
// with the form's defaults) and a pure function of the transfer function and the options that
// returns a result record. The record is a MethodResult (the memo lines, the verdict, the surface
// texts and the plots the windows show) carrying the method's numbers as typed fields beside it,
// so the desktop, veltan-cli and the tests read one and the same computation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/FrequencyCharacteristics.h"
#include "analysis/MethodResult.h"
#include "analysis/Mikhailov.h"
#include "analysis/QualityEstimates.h"
#include "analysis/RootFinder.h"
#include "analysis/StabilityCriteria.h"
#include "analysis/StabilityMargins.h"
#include "analysis/TransferFunction.h"
#include "analysis/TransferFunctionRoots.h"

namespace veltan {

// --- frequency characteristics ----------------------------------------------------------------

// The characteristic drawn; the numbers are the Methods window's codes of the items.
enum class CharacteristicKind : int {
  FrequencyResponse = 51,  // W(jw): Re along the horizontal axis, Im along the vertical
  Amplitude = 52,          // A(w)
  LogAmplitude = 53,       // 20 lg A(w)
  Phase = 54,              // the phase, radians
  RealPart = 55,           // Re W(jw)
  ImaginaryPart = 56,      // Im W(jw)
};

struct FrequencyCharacteristicOptions {
  CharacteristicKind characteristic = CharacteristicKind::FrequencyResponse;
  FrequencyRange range;  // 0 .. 5, step 0.01
};

struct FrequencyCharacteristicResult : MethodResult {
  CharacteristicKind characteristic = CharacteristicKind::FrequencyResponse;
  // The points drawn (those where the value exists): abscissa and ordinate, as plotted.
  std::vector<double> x, y;
};

FrequencyCharacteristicResult FrequencyCharacteristicOf(const TransferFunction& w,
                                                        const FrequencyCharacteristicOptions& options);

// --- stability margins ------------------------------------------------------------------------

struct MarginsOptions {};  // the margins choose their own frequencies

struct MarginsResult : MethodResult {
  StabilityMargins margins;
};

MarginsResult MarginsOf(const TransferFunction& w, const MarginsOptions& options = {});

// --- algebraic criteria -----------------------------------------------------------------------

struct RouthOptions {};

struct RouthMethodResult : MethodResult {
  RouthResult routh;
  bool stable = false;  // judged, and no right root
};

RouthMethodResult RouthOf(const TransferFunction& w, const RouthOptions& options = {});

struct HurwitzOptions {};

struct HurwitzMethodResult : MethodResult {
  HurwitzResult hurwitz;
};

HurwitzMethodResult HurwitzOf(const TransferFunction& w, const HurwitzOptions& options = {});

// --- Mikhailov's criterion --------------------------------------------------------------------

struct MikhailovOptions {
  FrequencyRange range{0, 2, 0.01, 0};  // the hodograph's, on a linear grid
  bool hodograph = true;                // false: the verdict alone
};

struct MikhailovMethodResult : MethodResult {
  MikhailovResult criterion;
  // The range made no grid: the verdict stands, the hodograph is not drawn.
  std::string rangeError;
};

// The verdict's memo lines and notice, then the hodograph's plot (none when the criterion was
// refused or the range makes no grid).
MikhailovMethodResult MikhailovOf(const TransferFunction& w, const MikhailovOptions& options);

// --- error coefficients -----------------------------------------------------------------------

struct ErrorCoefficientsOptions {
  int count = 3;  // k: C0..Ck
};

struct ErrorCoefficientsResult : MethodResult {
  std::vector<Extended> C;
  // C0 .. Ck at full precision, for a results panel ("C0 = 1").
  std::vector<std::string> values;
};

ErrorCoefficientsResult ErrorCoefficientsOf(const TransferFunction& w,
                                            const ErrorCoefficientsOptions& options);

// --- the square functional ----------------------------------------------------------------------

struct SquareFunctionalResult : MethodResult {
  Polynomial polynomial;  // the characteristic polynomial judged
  std::vector<Extended> T2;  // T1^2 .. Tn^2
};

// Of the characteristic polynomial c0 + c1 s + ... + cn s^n (order 1..kMaxPrintedOrder).
struct SquareFunctionalByCoefficientsOptions {
  std::vector<Extended> coefficients{1, 1};
};
SquareFunctionalResult SquareFunctionalOfCoefficients(
    const SquareFunctionalByCoefficientsOptions& options);

// Of the polynomial with the given roots (1..kMaxPrintedOrder of them; a complex root comes with
// its conjugate).
struct SquareFunctionalByRootsOptions {
  std::vector<Extended> re{-1}, im{0};
};
SquareFunctionalResult SquareFunctionalOfRoots(const SquareFunctionalByRootsOptions& options);

// Of D(s) of the transfer function.
SquareFunctionalResult SquareFunctionalOfDenominator(const TransferFunction& w);

// --- roots ----------------------------------------------------------------------------------------

// Which roots: the list of N's or D's, or the root field of N, D or both (the items' codes).
enum class RootsShown : int {
  Numerator = 41,
  Denominator = 42,
  NumeratorField = 43,
  DenominatorField = 44,
  BothFields = 45,
};

struct RootsOptions {
  RootsShown shown = RootsShown::Denominator;
};

struct RootsResult : MethodResult {
  std::optional<RootList> numerator, denominator;
  // The roots at full precision, for a results panel ("s0 = -0.5 + j0.866025").
  std::vector<std::string> values;
  // "Found 2 of 3 roots" for each list an iteration left incomplete.
  std::vector<std::string> incomplete;
  // The root field, for the field items; shown after the listing.
  std::optional<GraphRequest> field;
  // The list the root export files take: the last with roots.
  const RootList* Exported() const;
};

RootsResult RootsOf(const TransferFunction& w, const RootsOptions& options);

// The roots as a results panel lists them.
std::vector<std::string> RootValues(const std::vector<RootList>& lists);

// --- roots animation ----------------------------------------------------------------------------

struct RootsAnimationOptions {
  Extended begin = 50, end = 70;
  int steps = 5;  // 2 .. kMaxAnimationSteps
};

// " Maximum points may be 5 " / " Minimum points may be 2 " when the step count is out of
// bounds; nothing when it is good.
std::optional<std::string> RootsAnimationRefusal(const RootsAnimationOptions& options);
// The parameter's value at step v (1-based).
Extended RootsAnimationValue(const RootsAnimationOptions& options, int v);

}  // namespace veltan
