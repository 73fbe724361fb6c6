// Popov's criterion in its graphical form. With the linear part W(s) of a loop closed through a
// static nonlinearity in the sector [0, K] (negative feedback), the loop is absolutely stable when
// a straight line through (-1/K, 0) leaves the modified hodograph
//   X(w) = Re W(jw),  Y(w) = w Im W(jw)
// on its right: X(w) - q Y(w) + 1/K > 0 for every w > 0 and some real q (q >= 0 when W has an
// integrator). For a line of slope 1/q the best K is 1/g(q) with g(q) = sup_w (q Y(w) - X(w)),
// so the critical gain is
//   Kkrit = 1 / min_q g(q).
// g is the supremum of functions affine in q, hence convex; it is minimised over the line's angle
// atan(q) by golden section. Each g(q) is exact: the supremum over w is taken at the points where
// a line of that angle touches the hodograph, the real roots of d/dw (q Y - X), or at w -> 0 or
// w -> infinity.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/FrequencyCharacteristics.h"
#include "analysis/MethodResult.h"
#include "core/Polynomial.h"
#include "scheme/Scheme.h"

namespace veltan {

inline constexpr const char* kWhereIsNonlinearBlock = "Где нелинейный блок ?";
inline constexpr const char* kOnlyForHigherOrder = " Only for n > 2 ";

// The critical line X - q Y = -1/Kkrit and the characteristic points of the hodograph.
struct PopovLine {
  // " System not stabil " or "I am can't solve this problem"; nothing else is then set.
  std::string error;
  // A line through the origin keeps the hodograph on its right: every K is admissible.
  bool unbounded = false;
  Extended kkrit = 0;  // 0: no line keeps the hodograph on its right
  Extended q = 0;
  // The points where X(w) is extreme (dX/dw = 0): frequency, X, Y.
  std::vector<Extended> frequencies, X, Y;
};

// The critical line of the linear part W = N/D, of any degree.
PopovLine PopovCriticalLine(const Polynomial& n, const Polynomial& d);
// The command's computation: refuses a denominator of degree 0..2 (" Only for n > 2 ") and a
// hodograph no line keeps on its right ("I am can't solve this problem").
PopovLine PopovCriticalGain(const Polynomial& n, const Polynomial& d);

// q Y(w) - X(w) at its supremum over w > 0 (g(q) above); +infinity when unbounded.
Extended PopovSupremum(const Polynomial& n, const Polynomial& d, Extended q);

// "Kkrit = " followed by K in the 12-character scientific form.
std::string KkritText(const PopovLine& line);

// The modified hodograph of W = N/D over the range, "Godograf", with the critical line, "Line",
// and the critical gain in the memo.
MethodResult ModifiedHodograph(const Polynomial& n, const Polynomial& d,
                               const FrequencyRange& range);

// What "&Popov" asks, as values.
struct PopovOptions {
  // The nonlinear block: 0 the last in list order of those the criterion treats.
  int block = 0;
  // With a range, the modified hodograph with the critical line too ("Modif Godograf Popova").
  std::optional<FrequencyRange> hodograph;
};

// What "&Popov" found.
struct PopovReport {
  // The refusal shown in an error box; nothing else is then set but the linear part when it was
  // composed.
  std::string error;
  int block = 0;         // the nonlinear block
  Polynomial n, d;       // the linear part as the criterion reads it, -N/D
  PopovLine line;        // Kkrit, the line's slope q, the characteristic points
  std::string verdict;   // "Kkrit = ..."
  std::optional<MethodResult> hodograph;
};

// The linear part the criterion reads around block `number` (0: the last of the kinds it
// treats) of the compiled scheme, -N/D; the refusal's text when there is none.
std::string ComposePopovLinearPart(const Scheme& scheme, int& number, Polynomial& n,
                                   Polynomial& d);
// "&Popov" on the compiled scheme. Asks nothing and shows nothing.
PopovReport PopovCriterion(const Scheme& scheme, const PopovOptions& options);

}  // namespace veltan
