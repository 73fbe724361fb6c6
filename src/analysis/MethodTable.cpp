/*
 * A fixed table of the items each methods list offers (the list, the caption, a numeric code, an
 * optional batch name, and the routine to run), plus three lookups over it. MethodItems hands out
 * the run of items for one list, FindMethod looks an item up by its batch name, and ListForMode
 * picks the list an analysis mode shows. All three only read the table, so the table's order is
 * what they rely on.
 */
#include "analysis/MethodTable.h"

#include <iterator>

#include "analysis/DDecomposition.h"
#include "analysis/FrequencyCharacteristics.h"
#include "analysis/Mikhailov.h"
#include "analysis/QualityEstimates.h"
#include "analysis/StabilityCriteria.h"
#include "analysis/StabilityMargins.h"
#include "analysis/TransferFunctionRoots.h"
#include "methods/NonlinearMethods.h"
#include "methods/SynthesisMethods.h"

namespace veltan {

namespace {

// Items of one list must stay adjacent, because MethodItems returns only the first unbroken run of
// a list. Codes repeat across lists (51 is both "W(jw)" and "Nykvist method"; 27 appears three
// times), so a code means something only together with its list. Entries with a null batch name
// cannot be reached by FindMethod. The Harmonic entries leave the fifth member null and fill a
// sixth.
constexpr MethodItem kItems[] = {
    {MethodList::Character, "W(jw)", 51, "W", RunFrequencyCharacteristic},
    {MethodList::Character, "A(w)", 52, "A", RunFrequencyCharacteristic},
    {MethodList::Character, "20Lg(A)", 53, "20lgA", RunFrequencyCharacteristic},
    {MethodList::Character, "Fi(w)", 54, "Fi", RunFrequencyCharacteristic},
    {MethodList::Character, "Re", 55, "Re", RunFrequencyCharacteristic},
    {MethodList::Character, "Im", 56, "Im", RunFrequencyCharacteristic},
    {MethodList::Character, "Margins", 57, "margins", RunStabilityMargins},
    {MethodList::Stability, "Rauth method", 27, "routh", RunRouth},
    {MethodList::Stability, "Gurvitz method", 102, "hurwitz", RunHurwitz},
    {MethodList::Stability, "Nykvist method", 51, "nyquist", RunNyquist},
    {MethodList::Stability, "Mikhailov method", 27, "mikhailov", RunMikhailov},
    {MethodList::Stability, "Modif Godograf Popova", 60, nullptr, RunModifiedHodograph},
    {MethodList::Stability, "D - Composition", 27, "d-decomposition", RunDDecomposition},
    {MethodList::Quality, "Error coeficients", 101, "error-coefficients", RunErrorCoefficients},
    {MethodList::RegulatorType, "  P      -regulator", 1979, nullptr, RunRegulatorTuning},
    {MethodList::RegulatorType, "  PI     -regulator", 1980, nullptr, RunRegulatorTuning},
    {MethodList::RegulatorType, "  PID  -regulator ", 1981, nullptr, RunRegulatorTuning},
    {MethodList::Other, "Coefficients by roots", 82, nullptr, nullptr},
    {MethodList::Synthesis, "Roots animation", 311, "roots-animation", RunRootsAnimation},
    {MethodList::Synthesis, "Square integral estimation", 331, nullptr,
     RunSquareIntegralEstimation},
    {MethodList::Synthesis, "Sintez of the regulator", 341, nullptr, RunRegulatorSynthesis},
    {MethodList::RootsLevel, "Full page of roots", 103, nullptr, RunRootsLevel},
    {MethodList::RootsLevel, "Roots \"one by one\"", 104, nullptr, RunRootsLevel},
    {MethodList::RootsLevel, "Roots with overlaying", 105, nullptr, RunRootsLevel},
    {MethodList::IntegralKey, "Coeff.of I -> min using Coeff(D(s))", 106, nullptr,
     RunSquareFunctionalByCoefficients},
    {MethodList::IntegralKey, "Coeff.of I -> min using Roots(D(s))", 107, nullptr,
     RunSquareFunctionalByRoots},
    {MethodList::IntegralKey, "Coeff.of I -> min using Curr.(D(s))", 108, "square-functional",
     RunSquareFunctionalOfD},
    {MethodList::Roots, "Chislitel", 41, "roots-n", RunRoots},
    {MethodList::Roots, "Znamenatel", 42, "roots-d", RunRoots},
    {MethodList::Roots, "Roots field chislitel", 43, nullptr, RunRoots},
    {MethodList::Roots, "Roots field znamenatel", 44, nullptr, RunRoots},
    {MethodList::Roots, "Roots field c & z simultaneously", 45, nullptr, RunRoots},
    {MethodList::Harmonic, "W( +s+ )", 41, nullptr, nullptr, RunHarmonicStudyPlot},
    {MethodList::Harmonic, "A  ( +s+ )", 42, nullptr, nullptr, RunHarmonicStudyPlot},
};

}  // namespace

// Gives a view into the table, not a copy; it stays valid for the program's life because the table
// is static.
std::span<const MethodItem> MethodItems(MethodList list) {
  // Scans to the first item of the list; if none exists, first ends at the table's end and the
  // span is empty.
  const MethodItem* first = std::begin(kItems);
  while (first != std::end(kItems) && first->list != list) ++first;
  // Extends while the list matches, so Stability yields the six items from "Rauth method" to "D -
  // Composition", and Roots yields five.
  const MethodItem* last = first;
  while (last != std::end(kItems) && last->list == list) ++last;
  return {first, last};
}

// The batch name must match exactly, case included, as with "roots-d" for the denominator's roots;
// an unknown name gives nullptr.
const MethodItem* FindMethod(const std::string& batchName) {
  // The null check comes first so that items without a batch name are skipped rather than
  // compared.
  for (const MethodItem& item : kItems)
    if (item.batchName && batchName == item.batchName) return &item;
  return nullptr;
}

// Maps a mode to its list.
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
    // Maps Other to the regulator-type list, not to MethodList::Other.
    case AnalysisMode::Other:
      return MethodList::RegulatorType;
    case AnalysisMode::Synthesis:
      return MethodList::Synthesis;
    // OptMaxAw and None have no list and fall through to None. RootsLevel, IntegralKey, Other and
    // Harmonic are never returned here.
    case AnalysisMode::OptMaxAw:
    case AnalysisMode::None:
      break;
  }
  return MethodList::None;
}

}  // namespace veltan
