/*
 * Tests FindRoots on polynomials whose roots are known. The cases cover the order roots are listed
 * in, shrinking degrees, polynomials expanded from root sets, fixed reference roots of hard cases,
 * multiple roots, and the switch to eigenvalues. Found turns a RootList into complex numbers.
 * ExpectRootsNear pairs expected and found roots one to one, so order is checked only where roots
 * are compared by index. RootsCheck decides whether a set of roots belongs to a polynomial. When
 * the iteration's roots fail it, FindRoots returns eigenvalues and sets byEigenvalues.
 * ShortScientific1 is the text form the windows show.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/RootFinder.h"
#include "analysis/RootSets.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

using testing::Root;

// Reads re and im only up to Count(), converting each part to double.
std::vector<Root> Found(const RootList& roots) {
  std::vector<Root> out;
  for (int t = 0; t < roots.Count(); ++t)
    out.emplace_back(static_cast<double>(roots.re[t]), static_cast<double>(roots.im[t]));
  return out;
}

// Each expected root has a distinct found one within `relative` of its modulus.
void ExpectRootsNear(const std::vector<Root>& expected, std::vector<Root> found, double relative) {
  // The counts must agree first, so a missing or surplus root fails before any matching.
  ASSERT_EQ(expected.size(), found.size());
  for (const Root& r : expected) {
    // Matching is greedy: each expected root takes the nearest found root still unused, and erase
    // removes it. A double root must therefore be found twice, not matched twice to one found
    // root.
    const auto nearest = std::min_element(found.begin(), found.end(), [&](Root a, Root b) {
      return std::abs(a - r) < std::abs(b - r);
    });
    // The allowed distance is relative: with relative = 1e-9 it is 1e-6 for a root at -1000 and
    // 1e-12 for -0.001. A root at 0 would have to match exactly.
    EXPECT_LE(std::abs(*nearest - r), relative * std::abs(r)) << r << " found " << *nearest;
    found.erase(nearest);
  }
}

// Roots as listed: largest real part first, a pair with its positive imaginary part first.
TEST(RootFinderTest, ListsRootsAsTheListingDoes) {
  struct Case {
    const char* what;
    Polynomial p;
    std::vector<Root> roots;
  };
  // Zero roots, dropped leading zeros, constants and the zero polynomial cover inputs where the
  // degree shrinks or vanishes. The last two give an empty list, not an error.
  const Case cases[] = {
      {"s^2 + 1", P({1, 0, 1}), {{0, 1}, {0, -1}}},
      {"s^2 - 3s + 2: largest first", P({2, -3, 1}), {{2, 0}, {1, 0}}},
      {"s^3 through the c0 = 0 shortcut", P({0, 0, 0, 1}), {{0, 0}, {0, 0}, {0, 0}}},
      {"2s + 4", P({4, 2}), {{-2, 0}}},
      {"zero leading coefficients are dropped", P({4, 2, 0, 0}), {{-2, 0}}},
      {"a constant has none", P({3}), {}},
      {"the zero polynomial has none", P({0, 0, 0}), {}},
  };
  // Unlike ExpectRootsNear, this compares position by position with an absolute 1e-9, so the
  // listing order is checked too.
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
  // Complete() must hold before the roots are compared in order: the pair 0.5 ± j0.866 comes ahead
  // of -1 because the largest real part is listed first.
  ASSERT_TRUE(roots.Complete());
  const std::vector<Root> expected = {
      {0.5, 0.8660254037844386}, {0.5, -0.8660254037844386}, {-1, 0}};
  const auto found = Found(roots);
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_LT(std::abs(expected[i] - found[i]), 1e-9) << i;
}

TEST(RootFinderTest, FindsTheRootsPolynomialsWereBuiltFrom) {
  // Each set is expanded by Expand into a polynomial, so its roots, from All, are exact by
  // construction.
  for (const auto& set : testing::CrossCheckSets()) {
    // EXPECT rather than ASSERT lets the size check below still report on an incomplete set.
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
      // The bound 1e-6 (1 + |r|) acts as absolute near zero and relative for large roots: 2e-6 at
      // |r| = 1, about 1e-3 at |r| = 1000.
      EXPECT_LT(std::abs(*nearest - r), 1e-6 * (1 + std::abs(r))) << set.name << " " << r;
      found.erase(nearest);
    }
  }
}

// Roots within a part per billion of the roots of the same coefficients. The references were
// made with numpy 1.24 (Debian python3-numpy): numpy.roots of the coefficients, each root then
// refined by Newton's method in 60-digit decimal arithmetic on the same coefficients, because
// numpy's double-precision roots of the ill-conditioned sets are themselves off (Wilkinson's
// roots 1..10 by 6e-10, roots 1 % apart by 7e-8, Wilkinson's 1..20 by 1e-5). The coefficients
// are 6-byte reals (those of polynomials built from roots rounded to 40 significant bits).
TEST(RootFinderTest, RootsAgainstReferenceRoots) {
  struct Case {
    const char* what;
    std::vector<Extended> c;  // c0..cn
    std::vector<Root> roots;
  };
  // Each case lists the coefficients lowest first and every root with its multiplicity. The
  // reference roots for the rounded 1..20 case are complex, because they are the roots of the
  // rounded coefficients.
  const Case cases[] = {
      // clang-format off
      {"s^12 - 1",
       {
        -1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0},
       {
        {1, 0}, {0.8660254037844386, 0.5}, {0.8660254037844386, -0.5}, {0.5, 0.8660254037844386},
        {0.5, -0.8660254037844386}, {0, 1}, {0, -1}, {-0.5, 0.8660254037844386},
        {-0.5, -0.8660254037844386}, {-0.8660254037844386, 0.5}, {-0.8660254037844386, -0.5},
        {-1, 0}}},
      {"s^9 - 1",
       {
        -1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0},
       {
        {1, 0}, {0.76604444311897801, 0.64278760968653936},
        {0.76604444311897801, -0.64278760968653936}, {0.17364817766693036, 0.98480775301220802},
        {0.17364817766693036, -0.98480775301220802}, {-0.5, 0.8660254037844386},
        {-0.5, -0.8660254037844386}, {-0.93969262078590843, 0.34202014332566871},
        {-0.93969262078590843, -0.34202014332566871}}},
      {"s^30 - 1",
       {
        -1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
        0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0},
       {
        {1, 0}, {0.97814760073380569, 0.20791169081775934},
        {0.97814760073380569, -0.20791169081775934}, {0.91354545764260087, 0.40673664307580021},
        {0.91354545764260087, -0.40673664307580021}, {0.80901699437494745, 0.58778525229247314},
        {0.80901699437494745, -0.58778525229247314}, {0.66913060635885824, 0.74314482547739424},
        {0.66913060635885824, -0.74314482547739424}, {0.5, 0.8660254037844386},
        {0.5, -0.8660254037844386}, {0.30901699437494745, 0.95105651629515353},
        {0.30901699437494745, -0.95105651629515353}, {0.10452846326765347, 0.99452189536827329},
        {0.10452846326765347, -0.99452189536827329}, {-0.10452846326765347, 0.99452189536827329},
        {-0.10452846326765347, -0.99452189536827329}, {-0.30901699437494745, 0.95105651629515353},
        {-0.30901699437494745, -0.95105651629515353}, {-0.5, 0.8660254037844386},
        {-0.5, -0.8660254037844386}, {-0.66913060635885824, 0.74314482547739424},
        {-0.66913060635885824, -0.74314482547739424}, {-0.80901699437494745, 0.58778525229247314},
        {-0.80901699437494745, -0.58778525229247314}, {-0.91354545764260087, 0.40673664307580021},
        {-0.91354545764260087, -0.40673664307580021}, {-0.97814760073380569, 0.20791169081775934},
        {-0.97814760073380569, -0.20791169081775934}, {-1, 0}}},
      {"s^30 + 1",
       {
        1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
        0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0},
       {
        {0.99452189536827329, 0.10452846326765347}, {0.99452189536827329, -0.10452846326765347},
        {0.95105651629515353, 0.30901699437494745}, {0.95105651629515353, -0.30901699437494745},
        {0.8660254037844386, 0.5}, {0.8660254037844386, -0.5},
        {0.74314482547739424, 0.66913060635885824}, {0.74314482547739424, -0.66913060635885824},
        {0.58778525229247314, 0.80901699437494745}, {0.58778525229247314, -0.80901699437494745},
        {0.40673664307580021, 0.91354545764260087}, {0.40673664307580021, -0.91354545764260087},
        {0.20791169081775934, 0.97814760073380569}, {0.20791169081775934, -0.97814760073380569},
        {0, 1}, {0, -1}, {-0.20791169081775934, 0.97814760073380569},
        {-0.20791169081775934, -0.97814760073380569}, {-0.40673664307580021, 0.91354545764260087},
        {-0.40673664307580021, -0.91354545764260087}, {-0.58778525229247314, 0.80901699437494745},
        {-0.58778525229247314, -0.80901699437494745}, {-0.74314482547739424, 0.66913060635885824},
        {-0.74314482547739424, -0.66913060635885824}, {-0.8660254037844386, 0.5},
        {-0.8660254037844386, -0.5}, {-0.95105651629515353, 0.30901699437494745},
        {-0.95105651629515353, -0.30901699437494745}, {-0.99452189536827329, 0.10452846326765347},
        {-0.99452189536827329, -0.10452846326765347}}},
      {"Wilkinson's, roots 1..10",
       {
        3628800.0, -10628640.0, 12753576.0, -8409500.0, 3416930.0, -902055.0, 157773.0, -18150.0,
        1320.0, -55.0, 1.0},
       {
        {10, 0}, {9, 0}, {8, 0}, {7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
      {"Wilkinson's, roots 1..20, coefficients rounded",
       {
        2.4329020081774264e+18, -8.752948036759454e+18, 1.380375975364762e+19,
        -1.2870931245156008e+19, 8.037811822641807e+18, -3.599979517948461e+18,
        1.2066478037810545e+18, -3.11333643161174e+17, 6.30308120992809e+16,
        -1.0142299865513984e+16, 1307535010539520.0, -135585182899584.0, 11310276995376.0,
        -756111184500.0, 40171771630.0, -1672280820.0, 53327946.0, -1256850.0, 20615.0, -210.0, 1.0},
       {
        {20.196557561990126, 0}, {19.140637785566536, 1.0394666829313339},
        {19.140637785566536, -1.0394666829313339}, {17.083187089137905, 2.0904397852665073},
        {17.083187089137905, -2.0904397852665073}, {14.575101852400191, 2.5146453596578207},
        {14.575101852400191, -2.5146453596578207}, {12.08347810586465, 2.264656737904486},
        {12.08347810586465, -2.264656737904486}, {9.907945823588344, 1.5398284668144626},
        {9.907945823588344, -1.5398284668144626}, {8.1439881014815683, 0.59413318007849469},
        {8.1439881014815683, -0.59413318007849469}, {6.9297664940476817, 0},
        {6.0050235615546566, 0}, {4.9999874716323482, 0}, {3.9999870703984626, 0},
        {3.0000003209685584, 0}, {2.0000000033165302, 0}, {1.000000000013249, 0}}},
      {"five roots 1 % apart",
       {
        1.1035502399990946, 5.410600240000349, 10.610549999997602, 10.40350000000035,
        5.099999999998545, 1.0},
       {
        {-0.99997737061948599, 0}, {-1.0100937302352999, 0}, {-1.019857454239993, 0},
        {-1.0300963955304849, 0}, {-1.0399750493732811, 0}}},
      {"roots from 1e-3 to 1e3",
       {
        1.0, 1011.1009999997914, 11112.111100003123, 11112.111100003123, 1011.1009999997914, 1.0},
       {
        {-0.001000000000000214, 0}, {-0.099999999999944494, 0}, {-1, 0}, {-10.000000000005549, 0},
        {-999.99999999978593, 0}}},
      {"two close pairs",
       {
        434.7324999999255, 114.61650000000373, 99.23400000005495, 21.739999999990687,
        5.599999999998545, 1.0},
       {
        {-0.10000000002493997, 3.0000000000009677}, {-0.10000000002493997, -3.0000000000009677},
        {-0.1999999999736202, 3.099999999999127}, {-0.1999999999736202, -3.099999999999127},
        {-5.0000000000014246, 0}}},
      {"degree 30, random coefficients",
       {
        -0.1592424085415587, 0.8517386896337484, -0.45226002420349687, -0.8799027917548301,
        -0.37891308337384544, 0.43637051574432917, 0.5619311635364284, 0.07739967215923116,
        -0.37666916435227904, 0.832699458778734, 0.8561510230392742, -0.12695804858776683,
        -0.1806147951690491, 0.22649045165576354, 0.4272261308146881, 0.24023569313271764,
        -0.13407586056769105, -0.11620382510955096, 0.29199022688180776, 0.8357275777343602,
        -0.9040863559384889, -0.8207126428633273, 0.523086216554475, -0.08060529308011155,
        0.5543064761795904, 0.07878606463816595, -0.07627597052885449, 0.9083495424265493,
        -0.2632448776471392, 0.29402910329599763, 0.08695169859151974},
       {
        {1.0100971134604191, 0.20325649313716299}, {1.0100971134604191, -0.20325649313716299},
        {0.85971563547510366, 0.5129386162169064}, {0.85971563547510366, -0.5129386162169064},
        {0.81833832980932097, 0.96050843148176368}, {0.81833832980932097, -0.96050843148176368},
        {0.68685360176795118, 0.036348942138520531}, {0.68685360176795118, -0.036348942138520531},
        {0.62465297307144674, 0.79033293044420994}, {0.62465297307144674, -0.79033293044420994},
        {0.37540561032777087, 1.4263761385283804}, {0.37540561032777087, -1.4263761385283804},
        {0.36165487328635648, 0.94608128460282648}, {0.36165487328635648, -0.94608128460282648},
        {0.22731858499250129, 0}, {-0.092035982972183267, 1.0050128172025257},
        {-0.092035982972183267, -1.0050128172025257}, {-0.34718823704127588, 0.89221545531328295},
        {-0.34718823704127588, -0.89221545531328295}, {-0.41504835826088948, 1.017059186862955},
        {-0.41504835826088948, -1.017059186862955}, {-0.65219008829164127, 0.72008153655793095},
        {-0.65219008829164127, -0.72008153655793095}, {-0.80522585570001415, 0.49562699273712479},
        {-0.80522585570001415, -0.49562699273712479}, {-0.94201805713091724, 0.32125766653607879},
        {-0.94201805713091724, -0.32125766653607879}, {-1.0090130457519353, 0.12743922648852363},
        {-1.0090130457519353, -0.12743922648852363}, {-4.556837857176439, 0}}},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Polynomial p = Polynomial::FromCoefficients(c.c);
    // The coefficients must pass FromCoefficients unchanged, or the reference roots would belong
    // to another polynomial.
    ASSERT_EQ(Coefficients(p), std::vector<double>(c.c.begin(), c.c.end()));
    const RootList roots = FindRoots(p);
    // An incomplete list stops this case before the check and the matching.
    ASSERT_TRUE(roots.Complete());
    // RootsCheck must accept the finder's own answer before it is compared with the references.
    EXPECT_TRUE(RootsCheck(p, roots));
    // Roots are paired one to one within a relative 1e-9, so the order of each reference list does
    // not matter.
    ExpectRootsNear(c.roots, Found(roots), 1e-9);
  }
}

// Multiple roots move by the rounding of the arithmetic to the power one over their
// multiplicity: a double root within 3e-8, a triple one within 2e-5 (numpy.roots, in double
// precision, is off by 2.8e-8 and 1.4e-5 on the first two).
TEST(RootFinderTest, MultipleRootsWithinWhatTheirMultiplicityAllows) {
  struct Case {
    const char* what;
    Polynomial p;
    std::vector<Root> roots;
    double tolerance;
  };
  // (s + 2)^3 (s + 0.5) expands to s^4 + 6.5 s^3 + 15 s^2 + 14 s + 4, listed here lowest
  // coefficient first.
  const Case cases[] = {
      {"(s + 1)^2 (s + 2)", P({2, 5, 4, 1}), {{-1, 0}, {-1, 0}, {-2, 0}}, 3e-8},
      {"(s + 2)^3 (s + 0.5)", P({4, 14, 15, 6.5, 1}), {{-0.5, 0}, {-2, 0}, {-2, 0}, {-2, 0}}, 2e-5},
      {"(s^2 + 1)^2", P({1, 0, 2, 0, 1}), {{0, 1}, {0, -1}, {0, 1}, {0, -1}}, 3e-8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RootList roots = FindRoots(c.p);
    ASSERT_TRUE(roots.Complete());
    // The tolerance scales with each root, so the triple root -2 may be off by 4e-5 and -0.5 by
    // 1e-5. Each of the three copies of -2 must match its own found root.
    ExpectRootsNear(c.roots, Found(roots), c.tolerance);
  }
}

// The iteration alone loses roots of s^12 - 1; the check catches it and the eigenvalues take
// their place. Roots the iteration gets right stay its own; a set with a wrong or a missing
// root is refused.
TEST(RootFinderTest, RootsTheIterationGetsWrongAreTakenAsEigenvalues) {
  // c0 = -1 and c12 = 1, with eleven zeros between, make s^12 - 1.
  std::vector<Extended> c(13, 0);
  c[0] = -1;
  c[12] = 1;
  const Polynomial p = Polynomial::FromCoefficients(c);
  // The iteration's own roots of s^12 - 1 fail the check, which is the case where FindRoots turns
  // to eigenvalues.
  EXPECT_FALSE(RootsCheck(p, IteratedRoots(p)));
  const RootList roots = FindRoots(p);
  // byEigenvalues records which route produced the roots; the roots window turns it into its note.
  EXPECT_TRUE(roots.byEigenvalues);
  for (int t = 0; t < roots.Count(); ++t)
    EXPECT_NEAR(1, std::abs(Root(double(roots.re[t]), double(roots.im[t]))), 1e-15) << t;

  const Polynomial q = P({2, -3, 1});
  RootList own = FindRoots(q);
  // The iteration alone solves s^2 - 3s + 2, so the flag stays false and the check passes.
  EXPECT_FALSE(own.byEigenvalues);
  EXPECT_TRUE(RootsCheck(q, own));
  // re[0] is the root 2, listed first, and moving it by only 1e-6 is enough for RootsCheck to
  // refuse the set.
  own.re[0] += 1e-6;
  EXPECT_FALSE(RootsCheck(q, own));
  // Dropping the last root from both parts leaves one root for a quadratic, which is refused too.
  own.re.pop_back();
  own.im.pop_back();
  EXPECT_FALSE(RootsCheck(q, own));
}

TEST(RootFinderTest, ShortScientificForm) {
  // The form has one decimal, a signed two-digit exponent, and a blank in place of the sign for
  // non-negative values. -0.0 prints with a blank, not a minus.
  EXPECT_EQ(" 2.0E+00", ShortScientific1(2));
  EXPECT_EQ("-1.5E-03", ShortScientific1(-0.0015));
  EXPECT_EQ(" 0.0E+00", ShortScientific1(-0.0));
}

}  // namespace
}  // namespace veltan
