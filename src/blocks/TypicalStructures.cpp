/*
 * Implements block codes 82 and 83. Each step sorts the inputs into the signal and the selector
 * values, adds h Kx1 u1 u2 to an integral kept rounded to the 6-byte format, and outputs that
 * integral times Kx2 and a selector value. ResetState loads the integral from Nu.
 */
#include "blocks/TypicalStructures.h"

#include <string_view>

#include "blocks/Selectors.h"

namespace veltan {

namespace {
constexpr ParameterDeclaration kStructure[] = {
    {"Kx1", "Kx1", 1}, {"Kx2", "Kx2", 1}, {"Nu", "Nu", 0}};
constexpr int kSecondStructure = 83;
static_assert(std::string_view(kStructure[TypicalStructure::kNu].name) == "Nu");

}  // namespace

TypicalStructure::TypicalStructure() : BlockObject(kStructure) {}

void TypicalStructure::ResetState(const RunContext&) {
  integral_ = Param(kNu);
  Output = 0;
}

void TypicalStructure::Step(const RunContext& run) {
  const BlockObject* signal = nullptr;
  Extended u2 = 0, u3 = 0;
  const bool second = Code == kSecondStructure;
  // A later input overrides an earlier one of the same role. For code 83, selectors other than the
  // first two are ignored.
  for (int i = 0; i < 3; ++i) {
    const BlockObject* source = Inputs[i];
    if (!source) continue;
    if (!IsSelectorInput(source))
      signal = source;
    else if (!second || source->Code == kFirstSelector)
      u2 = source->Output;
    else if (source->Code == kFirstSelector + 1)
      u3 = source->Output;
  }
  if (!signal) return;
  const Extended u1 = signal->Output;
  // The output uses the updated integral. With Kx1 = Kx2 = 1, h = 0.1, u1 = 2, u2 = 3 and Nu = 0,
  // this gives I = 0.6 and y = 1.8.
  integral_ = Extended(integral_) + run.h * (Param(kKx1) * u1 * u2);
  Output = (second ? u3 : u2) * Param(kKx2) * Extended(integral_);
}

}  // namespace veltan
