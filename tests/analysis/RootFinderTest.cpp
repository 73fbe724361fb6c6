#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/RootFinder.h"
#include "analysis/RootSets.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

using testing::Root;

std::vector<Root> Found(const RootList& roots) {
  std::vector<Root> out;
  for (int t = 0; t < roots.Count(); ++t)
    out.emplace_back(static_cast<double>(roots.re[t]), static_cast<double>(roots.im[t]));
  return out;
}

// Roots as listed: largest real part first, a pair with its positive imaginary part first.
TEST(RootFinderTest, ListsRootsAsTheListingDoes) {
  struct Case {
    const char* what;
    Polynomial p;
    std::vector<Root> roots;
  };
  const Case cases[] = {
      {"s^2 + 1", P({1, 0, 1}), {{0, 1}, {0, -1}}},
      {"s^2 - 3s + 2: largest first", P({2, -3, 1}), {{2, 0}, {1, 0}}},
      {"s^3 through the c0 = 0 shortcut", P({0, 0, 0, 1}), {{0, 0}, {0, 0}, {0, 0}}},
      {"2s + 4", P({4, 2}), {{-2, 0}}},
      {"zero leading coefficients are dropped", P({4, 2, 0, 0}), {{-2, 0}}},
      {"a constant has none", P({3}), {}},
      {"the zero polynomial has none", P({0, 0, 0}), {}},
  };
  for (const auto& c : cases) {
    const auto found = Found(FindRoots(c.p));
    ASSERT_EQ(c.roots.size(), found.size()) << c.what;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_NEAR(c.roots[i].real(), found[i].real(), 1e-9) << c.what << " root " << i;
      EXPECT_NEAR(c.roots[i].imag(), found[i].imag(), 1e-9) << c.what << " root " << i;
    }
  }
}

// At x = 0 both derivatives of s^3 + 1 vanish; the step taken there is not a correction, so 0
// is never accepted as a root.
TEST(RootFinderTest, StationaryStartIsLeftNotTakenForARoot) {
  const RootList roots = FindRoots(P({1, 0, 0, 1}));
  ASSERT_TRUE(roots.Complete());
  const std::vector<Root> expected = {
      {0.5, 0.8660254037844386}, {0.5, -0.8660254037844386}, {-1, 0}};
  const auto found = Found(roots);
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_LT(std::abs(expected[i] - found[i]), 1e-9) << i;
}

TEST(RootFinderTest, FindsTheRootsPolynomialsWereBuiltFrom) {
  for (const auto& set : testing::CrossCheckSets()) {
    const RootList roots = FindRoots(set.Expand());
    EXPECT_TRUE(roots.Complete()) << set.name;
    auto expected = set.All();
    auto found = Found(roots);
    ASSERT_EQ(expected.size(), found.size()) << set.name;
    // Each expected root has a distinct found one nearby.
    for (const Root& r : expected) {
      const auto nearest = std::min_element(found.begin(), found.end(), [&](Root a, Root b) {
        return std::abs(a - r) < std::abs(b - r);
      });
      EXPECT_LT(std::abs(*nearest - r), 1e-6 * (1 + std::abs(r))) << set.name << " " << r;
      found.erase(nearest);
    }
  }
}

TEST(RootFinderTest, ShortScientificForm) {
  EXPECT_EQ(" 2.0E+00", ShortScientific1(2));
  EXPECT_EQ("-1.5E-03", ShortScientific1(-0.0015));
  EXPECT_EQ(" 0.0E+00", ShortScientific1(-0.0));
}

}  // namespace
}  // namespace veltan
