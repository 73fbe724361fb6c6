// The zeros and poles of W(s): listed on the main window's drawing surface, written to the root
// export files, plotted as a root field; and the roots animation, which follows the poles while
// one marked parameter steps through a range.
#pragma once

#include <string>
#include <vector>

#include "analysis/MethodResult.h"
#include "analysis/RootFinder.h"

namespace veltan {

// The listing of one or more root lists, one after another, on a cyan field from (250, 240);
// "Not found roots" when none holds a root. The first text row is at y = 250. A memo line says
// when roots were taken as eigenvalues.
MethodResult RootsListing(const std::vector<RootList>& lists);
// The root field: one curve of separate points (Re, Im) per list (plot kind 12).
GraphRequest RootField(const std::vector<RootList>& lists,
                       const std::vector<std::string>& captions);
// Writes the real parts to FOLDER/mcad/root_u.prn and the imaginary parts to root_v.prn, one
// number per line, making the mcad folder when it is missing. Returns an error text or "".
std::string WriteRootFiles(const std::string& folder, const RootList& roots);

// The roots animation's steps: the parameter's value and the roots of D at each.
struct AnimationStep {
  Extended value = 0;
  RootList roots;
};
inline constexpr int kMaxAnimationSteps = 5;

}  // namespace veltan
