/*
 * Holds the fixed table of the Methods window's items and three lookups over it. The table keeps
 * each list's items next to each other, because MethodItems returns only the first unbroken run of
 * items that match a list. ListForMode turns an analysis mode into the list to show, and
 * MethodItems gives that list's items. FindMethod finds an item by the name veltan-cli uses.
 */
#include "methods/MethodTable.h"

#include <iterator>

#include "methods/LinearRoutines.h"
#include "methods/NonlinearMethods.h"
#include "methods/SynthesisMethods.h"

namespace veltan {

namespace {

// Items that share a code and a routine differ only in their caption or batch name: Nyquist reuses
// 51 beside W(jw), and Routh, Mikhailov and D-decomposition all run as 27. The harmonic items
// leave run null and set runAlone.
constexpr MethodItem kItems[] = {
    {MethodList::Character, "W(jw)", MethodCode::FrequencyResponse, "W", RunFrequencyCharacteristic},
    {MethodList::Character, "A(w)", MethodCode::Amplitude, "A", RunFrequencyCharacteristic},
    {MethodList::Character, "20Lg(A)", MethodCode::LogAmplitude, "20lgA", RunFrequencyCharacteristic},
    {MethodList::Character, "Fi(w)", MethodCode::Phase, "Fi", RunFrequencyCharacteristic},
    {MethodList::Character, "Re", MethodCode::RealPart, "Re", RunFrequencyCharacteristic},
    {MethodList::Character, "Im", MethodCode::ImaginaryPart, "Im", RunFrequencyCharacteristic},
    {MethodList::Character, "Margins", MethodCode::Margins, "margins", RunStabilityMargins},
    {MethodList::Stability, "Rauth method", MethodCode::StabilityCriterion, "routh", RunRouth},
    {MethodList::Stability, "Gurvitz method", MethodCode::Hurwitz, "hurwitz", RunHurwitz},
    {MethodList::Stability, "Nykvist method", MethodCode::FrequencyResponse, "nyquist", RunNyquist},
    {MethodList::Stability, "Mikhailov method", MethodCode::StabilityCriterion, "mikhailov", RunMikhailov},
    {MethodList::Stability, "Modif Godograf Popova", MethodCode::ModifiedHodograph, nullptr, RunModifiedHodograph},
    {MethodList::Stability, "D - Composition", MethodCode::StabilityCriterion, "d-decomposition", RunDDecomposition},
    {MethodList::Quality, "Error coeficients", MethodCode::ErrorCoefficients, "error-coefficients", RunErrorCoefficients},
    {MethodList::RegulatorType, "  P      -regulator", MethodCode::PRegulator, nullptr, RunRegulatorTuning},
    {MethodList::RegulatorType, "  PI     -regulator", MethodCode::PIRegulator, nullptr, RunRegulatorTuning},
    {MethodList::RegulatorType, "  PID  -regulator ", MethodCode::PIDRegulator, nullptr, RunRegulatorTuning},
    {MethodList::Other, "Coefficients by roots", MethodCode::CoefficientsByRoots, nullptr, nullptr},
    {MethodList::Synthesis, "Roots animation", MethodCode::RootsAnimation, "roots-animation", RunRootsAnimation},
    {MethodList::Synthesis, "Square integral estimation", MethodCode::SquareIntegralEstimation, nullptr,
     RunSquareIntegralEstimation},
    {MethodList::Synthesis, "Sintez of the regulator", MethodCode::RegulatorSynthesis, nullptr, RunRegulatorSynthesis},
    {MethodList::RootsLevel, "Full page of roots", MethodCode::RootsFullPage, nullptr, RunRootsLevel},
    {MethodList::RootsLevel, "Roots \"one by one\"", MethodCode::RootsOneByOne, nullptr, RunRootsLevel},
    {MethodList::RootsLevel, "Roots with overlaying", MethodCode::RootsOverlaid, nullptr, RunRootsLevel},
    {MethodList::IntegralKey, "Coeff.of I -> min using Coeff(D(s))", MethodCode::SquareFunctionalByCoefficients, nullptr,
     RunSquareFunctionalByCoefficients},
    {MethodList::IntegralKey, "Coeff.of I -> min using Roots(D(s))", MethodCode::SquareFunctionalByRoots, nullptr,
     RunSquareFunctionalByRoots},
    {MethodList::IntegralKey, "Coeff.of I -> min using Curr.(D(s))", MethodCode::SquareFunctionalOfD, "square-functional",
     RunSquareFunctionalOfD},
    {MethodList::Roots, "Chislitel", MethodCode::NumeratorRoots, "roots-n", RunRoots},
    {MethodList::Roots, "Znamenatel", MethodCode::DenominatorRoots, "roots-d", RunRoots},
    {MethodList::Roots, "Roots field chislitel", MethodCode::NumeratorRootField, nullptr, RunRoots},
    {MethodList::Roots, "Roots field znamenatel", MethodCode::DenominatorRootField, nullptr, RunRoots},
    {MethodList::Roots, "Roots field c & z simultaneously", MethodCode::BothRootFields, nullptr, RunRoots},
    {MethodList::Harmonic, "W( +s+ )", MethodCode::HarmonicFrequency, nullptr, nullptr, RunHarmonicStudyPlot},
    {MethodList::Harmonic, "A  ( +s+ )", MethodCode::HarmonicAmplitude, nullptr, nullptr, RunHarmonicStudyPlot},
};

}  // namespace

// For Stability the first scan stops at the "Rauth method" item and the second stops at the first
// Quality item, which gives six items. A list that has no items gives an empty span at the end of
// the table.
std::span<const MethodItem> MethodItems(MethodList list) {
  const MethodItem* first = std::begin(kItems);
  while (first != std::end(kItems) && first->list != list) ++first;
  // Starting the second scan at first keeps last from coming before first, so the span is valid
  // even when the list has no items.
  const MethodItem* last = first;
  while (last != std::end(kItems) && last->list == list) ++last;
  return {first, last};
}

// The search is an exact, case-sensitive match of the whole name, and the first matching item
// wins.
const MethodItem* FindMethod(const std::string& batchName) {
  for (const MethodItem& item : kItems)
    if (item.batchName && batchName == item.batchName) return &item;
  return nullptr;
}

MethodList ListForMode(AnalysisMode mode) {
  switch (mode) {
    case AnalysisMode::Character:
      return MethodList::Character;
    case AnalysisMode::Stability:
      return MethodList::Stability;
    case AnalysisMode::Quality:
      return MethodList::Quality;
    case AnalysisMode::Root:
      return MethodList::Roots;
    // The Other mode shows the regulator types, not the Other list.
    case AnalysisMode::Other:
      return MethodList::RegulatorType;
    case AnalysisMode::Synthesis:
      return MethodList::Synthesis;
    // These modes have no list here, so they fall through to MethodList::None.
    case AnalysisMode::OptMaxAw:
    case AnalysisMode::None:
      break;
  }
  // The return after the switch also covers any mode value that has no case.
  return MethodList::None;
}

}  // namespace veltan
