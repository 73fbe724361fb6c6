#include "analysis/MethodTable.h"

#include <iterator>

namespace veltan {

namespace {

constexpr MethodItem kItems[] = {
    {MethodList::Character, "W(jw)", 51, "W", nullptr},
    {MethodList::Character, "A(w)", 52, "A", nullptr},
    {MethodList::Character, "20Lg(A)", 53, "20lgA", nullptr},
    {MethodList::Character, "Fi(w)", 54, "Fi", nullptr},
    {MethodList::Character, "Re", 55, "Re", nullptr},
    {MethodList::Character, "Im", 56, "Im", nullptr},
    {MethodList::Stability, "Rauth method", 27, "routh", nullptr},
    {MethodList::Stability, "Gurvitz method", 102, "hurwitz", nullptr},
    {MethodList::Stability, "Nykvist method", 51, "nyquist", nullptr},
    {MethodList::Stability, "Mikhailov method", 27, "mikhailov", nullptr},
    {MethodList::Stability, "Modif Godograf Popova", 60, nullptr, nullptr},
    {MethodList::Stability, "D - Composition", 27, "d-decomposition", nullptr},
    {MethodList::Quality, "Error coeficients", 101, "error-coefficients", nullptr},
    {MethodList::RegulatorType, "  P      -regulator", 1979, nullptr, nullptr},
    {MethodList::RegulatorType, "  PI     -regulator", 1980, nullptr, nullptr},
    {MethodList::RegulatorType, "  PID  -regulator ", 1981, nullptr, nullptr},
    {MethodList::Other, "Coefficients by roots", 82, nullptr, nullptr},
    {MethodList::Synthesis, "Roots animation", 311, "roots-animation", nullptr},
    {MethodList::Synthesis, "Square integral estimation", 331, nullptr, nullptr},
    {MethodList::Synthesis, "Sintez of the regulator", 341, nullptr, nullptr},
    {MethodList::RootsLevel, "Full page of roots", 103, nullptr, nullptr},
    {MethodList::RootsLevel, "Roots \"one by one\"", 104, nullptr, nullptr},
    {MethodList::RootsLevel, "Roots with overlaying", 105, nullptr, nullptr},
    {MethodList::IntegralKey, "Coeff.of I -> min using Coeff(D(s))", 106, nullptr, nullptr},
    {MethodList::IntegralKey, "Coeff.of I -> min using Roots(D(s))", 107, nullptr, nullptr},
    {MethodList::IntegralKey, "Coeff.of I -> min using Curr.(D(s))", 108, "square-functional",
     nullptr},
    {MethodList::Roots, "Chislitel", 41, "roots-n", nullptr},
    {MethodList::Roots, "Znamenatel", 42, "roots-d", nullptr},
    {MethodList::Roots, "Roots field chislitel", 43, nullptr, nullptr},
    {MethodList::Roots, "Roots field znamenatel", 44, nullptr, nullptr},
    {MethodList::Roots, "Roots field c & z simultaneously", 45, nullptr, nullptr},
    {MethodList::Harmonic, "W( +s+ )", 41, nullptr, nullptr},
    {MethodList::Harmonic, "A  ( +s+ )", 42, nullptr, nullptr},
};

}  // namespace

std::span<const MethodItem> MethodItems(MethodList list) {
  const MethodItem* first = std::begin(kItems);
  while (first != std::end(kItems) && first->list != list) ++first;
  const MethodItem* last = first;
  while (last != std::end(kItems) && last->list == list) ++last;
  return {first, last};
}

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
    case AnalysisMode::Other:
      return MethodList::RegulatorType;
    case AnalysisMode::Synthesis:
      return MethodList::Synthesis;
    case AnalysisMode::OptMaxAw:
    case AnalysisMode::None:
      break;
  }
  return MethodList::None;
}

}  // namespace veltan
