/*
 * Steps of the selector-family blocks: a selector copies its one input, the maximum and minimum
 * selectors fold their connected inputs, and the comparator picks parameter A or B from operands
 * recognised by the first two selector codes.
 */
#include "blocks/Selectors.h"

#include <algorithm>
#include <string_view>

namespace veltan {

namespace {
constexpr ParameterDeclaration kComparator[] = {{"A", "A", 1}, {"B", "B", -1}};
// Starting value of the fold, so with no input connected the maximum gives -1e14 and the minimum
// 1e14.
constexpr Extended kNoExtreme = 1e14L;
static_assert(std::string_view(kComparator[Comparator::kB].name) == "B");

}  // namespace

void InputSelector::Step(const RunContext &) {
  if (Inputs[0]) Output = Inputs[0]->Output;
}

void MaximumSelector::Step(const RunContext &) {
  Extended m = -kNoExtreme;
  for (int i = 0; i < 3; ++i)
    if (Inputs[i]) m = std::max(m, Extended(Inputs[i]->Output));
  Output = m;
}

void MinimumSelector::Step(const RunContext &) {
  Extended m = kNoExtreme;
  for (int i = 0; i < 3; ++i)
    if (Inputs[i]) m = std::min(m, Extended(Inputs[i]->Output));
  Output = m;
}

Comparator::Comparator() : BlockObject(kComparator) {}

void Comparator::Step(const RunContext &) {
  const BlockObject *first = nullptr, *second = nullptr;
  for (int i = 0; i < 3; ++i) {
    if (!Inputs[i]) continue;
    // A later input with the same selector code replaces an earlier one; sources of any other code
    // are never operands.
    if (Inputs[i]->Code == kFirstSelector) first = Inputs[i];
    if (Inputs[i]->Code == kFirstSelector + 1) second = Inputs[i];
  }
  if (first && second)
    Output = Extended(second->Output) <= Extended(first->Output) ? Param(kA) : Param(kB);
  else if (first || second)
    Output = Extended((first ? first : second)->Output) >= 0 ? Param(kA) : Param(kB);
}

}  // namespace veltan
