/*
 * RealRoots first drops the zero top coefficients and scales the polynomial to a leading
 * coefficient of 1. It then finds the derivative's real roots by calling itself, and uses them
 * with the bound ±(1 + max|c_i|) as the ends of intervals on which the polynomial only rises or
 * only falls. RootBetween resolves each interval whose ends differ in sign. For a polynomial in w
 * that holds only even or only odd powers, callers go through PolynomialInSquares, then RealRoots,
 * then SqrtPositives to get its positive roots.
 */
#include "nonlinear/RealRoots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltan {

namespace {

// Bisection stops when the bracket is this narrow relative to its ends; Newton's method then
// polishes the middle.
constexpr Extended kBracketWidth = 1e-3L;
// This caps the loop. The midpoint test and the width test below usually end it far sooner.
constexpr int kMaxBisections = 400;
constexpr int kMaxNewtonSteps = 60;

// The highest powers sit at the back, so popping zeros there leaves c.back() as the true leading
// coefficient.
void DropLeadingZeros(std::vector<Extended>& c) {
  while (!c.empty() && c.back() == 0) c.pop_back();
}

std::vector<Extended> Derivative(const std::vector<Extended>& c) {
  std::vector<Extended> d;
  for (size_t i = 1; i < c.size(); ++i) d.push_back(static_cast<Extended>(i) * c[i]);
  return d;
}

// Zero gets its own sign, so a value of exactly 0 never matches either end.
int Sign(Extended v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The root of the monotonic polynomial between a and b, where the values differ in sign.
Extended RootBetween(const std::vector<Extended>& c, const std::vector<Extended>& dc, Extended a,
                     Extended b) {
  Extended fa = Evaluate(c, a);
  for (int i = 0; i < kMaxBisections; ++i) {
    const Extended middle = (a + b) / 2;
    // Once a and b are adjacent representable values, the midpoint rounds onto one of them.
    if (!(middle > a && middle < b)) break;  // no representable point left between them
    const Extended fm = Evaluate(c, middle);
    if (fm == 0) return middle;
    // If the middle has the same sign as a, the sign change lies in [middle, b], so a moves up.
    if (Sign(fm) == Sign(fa)) {
      a = middle;
      fa = fm;
    } else {
      b = middle;
    }
    // The test is relative: a = 1, b = 1.002 stops, since 0.002 <= 0.001 × 2.002. A bracket with a
    // < 0 < b never meets it, because then |a| + |b| = b − a. It keeps halving until zero leaves
    // the bracket or no midpoint can be represented.
    if (b - a <= kBracketWidth * (std::fabs(a) + std::fabs(b))) break;
  }
  const Extended low = a, high = b;
  Extended x = (a + b) / 2;
  for (int i = 0; i < kMaxNewtonSteps; ++i) {
    const Extended f = Evaluate(c, x), slope = Evaluate(dc, x);
    if (f == 0 || slope == 0) break;
    const Extended next = x - f / slope;
    // The bracket holds the root; a step out of it would only wander.
    if (!(next >= low && next <= high)) break;
    if (next == x) break;
    // A step within four epsilons of |next| (at least 1) is taken, and then the loop ends.
    const bool settled = std::fabs(next - x) <= 4 * std::numeric_limits<Extended>::epsilon() *
                                                    std::max<Extended>(1, std::fabs(next));
    x = next;
    if (settled) break;
  }
  return x;
}

}  // namespace

Extended Evaluate(const std::vector<Extended>& c, Extended x) {
  Extended acc = 0;
  // Horner's rule starts from the highest coefficient. Empty coefficients give 0.
  for (size_t i = c.size(); i-- > 0;) acc = acc * x + c[i];
  return acc;
}

Extended Evaluate(const Polynomial& p, Extended x) {
  Extended acc = 0;
  for (size_t i = p.coef.size(); i-- > 0;) acc = acc * x + Extended(p.coef[i]);
  return acc;
}

std::vector<Extended> RealRoots(std::vector<Extended> c) {
  DropLeadingZeros(c);
  // With fewer than 2 coefficients only a nonzero constant or nothing is left, and neither has a
  // root.
  if (c.size() < 2) return {};
  const Extended lead = c.back();
  for (Extended& v : c) v /= lead;
  const size_t n = c.size() - 1;
  // A monic linear polynomial x + c0 has the single root −c0.
  if (n == 1) return {-c[0]};
  std::vector<Extended> dc = Derivative(c);
  // Each call lowers the degree by one, so the recursion ends at degree 1. The turning points come
  // back in ascending order.
  const std::vector<Extended> turns = RealRoots(dc);
  // Cauchy: every root lies within 1 + max |c_i| of the origin.
  Extended bound = 0;
  for (size_t i = 0; i < n; ++i) bound = std::max(bound, std::fabs(c[i]));
  bound += 1;
  std::vector<Extended> ends;
  ends.push_back(-bound);
  for (Extended t : turns)
    if (t > -bound && t < bound) ends.push_back(t);
  ends.push_back(bound);
  std::vector<Extended> roots;
  auto add = [&](Extended x) {
    if (roots.empty() || x != roots.back()) roots.push_back(x);
  };
  for (size_t i = 0; i + 1 < ends.size(); ++i) {
    const Extended a = ends[i], b = ends[i + 1];
    const Extended fa = Evaluate(c, a), fb = Evaluate(c, b);
    // A root without a sign change, such as a double root at a turning point, is found only when
    // the polynomial evaluates to exactly 0 at an end.
    if (fa == 0) add(a);
    if (fa != 0 && fb != 0 && Sign(fa) != Sign(fb)) add(RootBetween(c, dc, a, b));
  }
  // The loop tests only the left end of each interval, so the rightmost end is checked here.
  if (Evaluate(c, ends.back()) == 0) add(ends.back());
  std::sort(roots.begin(), roots.end());
  // add only skips a repeat of the previous root, so sorting and unique remove the rest.
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  return roots;
}

std::vector<Extended> RealRoots(const Polynomial& p) {
  std::vector<Extended> c;
  for (const Real48& v : p.coef) c.push_back(v);
  return RealRoots(std::move(c));
}

std::vector<Extended> SqrtPositives(const std::vector<Extended>& values) {
  std::vector<Extended> out;
  for (Extended v : values)
    if (v > 0) out.push_back(std::sqrt(v));
  return out;
}

std::vector<Extended> PolynomialInSquares(const Polynomial& p) {
  std::vector<Extended> c;
  for (const Real48& v : p.coef) c.push_back(v);
  return PolynomialInSquares(std::move(c));
}

std::vector<Extended> PolynomialInSquares(std::vector<Extended> c) {
  DropLeadingZeros(c);
  if (c.empty()) return {};
  size_t zeros = 0;
  while (c[zeros] == 0) ++zeros;
  c.erase(c.begin(), c.begin() + static_cast<long>(zeros));
  std::vector<Extended> even;
  // Only the even indices are kept, taking each step of two as one power of w².
  for (size_t i = 0; i < c.size(); i += 2) even.push_back(c[i]);
  return even;
}

}  // namespace veltan
