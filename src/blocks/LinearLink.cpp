/*
 * Builds the part all linear links share: the constructor finds the initial-output parameter, and
 * reset restores Nu and clears the history before the type's ResetLaw runs.
 */
#include "blocks/LinearLink.h"

#include <string_view>

namespace veltan {

LinearLink::LinearLink(std::span<const ParameterDeclaration> declarations)
    : BlockObject(declarations) {
  // A table without "Nu" leaves the index at -1, and reset then starts the output at 0.
  for (size_t i = 0; i < declarations.size(); ++i)
    if (std::string_view(declarations[i].name) == "Nu") initialOutput_ = static_cast<int>(i);
}

void LinearLink::SetDefaults() {
  BlockObject::SetDefaults();
  previousInput_ = 0;
  previousOutput_ = 0;
}

void LinearLink::ResetState(const RunContext& run) {
  Output = initialOutput_ >= 0 ? Param(initialOutput_) : 0;
  previousInput_ = 0;
  previousOutput_ = 0;
  ResetLaw(run);
}

void LinearLink::OutputFromState(const RunContext&, int offset, const StateVector& s) {
  Output = Extended(s[offset]) + Feedthrough() * InputValue(0);
}

}  // namespace veltan
