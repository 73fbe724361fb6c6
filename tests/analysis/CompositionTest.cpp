/*
 * Checks how a hand-built block scheme is folded into one transfer function N/D, and the
 * polynomial determinant that lies beneath it. The local Scheme holds TestBlock objects whose
 * numerator and denominator are fixed polynomials, and numbers them from 1 in the order they are
 * added. On Compose it turns its recorded arcs into a ConnectionMatrix and calls
 * ComposeTransferFunction, which writes into the Scheme's public N and D. The cases cover open
 * chains, negative, positive and self loops, a loop without a summing block, deep nesting,
 * independence from numbering, refusals that must leave N and D untouched, and determinant signs
 * and size limits. Polynomials are ascending coefficient lists, so P({1, 2}) is 1 + 2s.
 */
#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <vector>

#include "analysis/Composition.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

using Complex = std::complex<long double>;

// Horner evaluation from the highest coefficient down: for p = 1 + 2s at s = 3, acc goes 2, then 2
// * 3 + 1 = 7. It runs in long double complex so the deep-loop test can compare against a closed
// form at a tight tolerance.
Complex Eval(const Polynomial& p, Complex s) {
  Complex acc = 0;
  for (int i = p.degree; i >= 0; --i) acc = acc * s + Extended(p.coef[i]);
  return acc;
}

// Block with a fixed transfer function n/d; the narrowing cast keeps only the low byte of the
// code, which holds every code used here.
class TestBlock final : public BlockObject {
 public:
  TestBlock(int code, Polynomial n, Polynomial d) : n_(std::move(n)), d_(std::move(d)) {
    Code = static_cast<std::uint8_t>(code);
  }
  Polynomial Numerator() const override { return n_; }
  Polynomial Denominator() const override { return d_; }

 private:
  Polynomial n_, d_;
};

// Block codes used by the scheme; kLink blocks carry the test's own N/D, while the others get 1/1
// through Add's defaults.
constexpr int kSum = 17, kSubtract = 18, kMultiply = 21, kLink = 22, kStep = 33, kProbe = 60;

// A compiled scheme built by hand: blocks numbered in the order they are added.
class Scheme {
 public:
  // Returns the new block's 1-based number, which is the vector's size after the push; Link and
  // Compose both work in these numbers.
  int Add(int code, Polynomial n = P({1}), Polynomial d = P({1})) {
    // owned_ keeps each block alive while blocks_ hands the composer raw pointers in the same
    // order; when the vector grows it moves the unique_ptrs and not the blocks, so earlier
    // pointers stay valid.
    owned_.push_back(std::make_unique<TestBlock>(code, std::move(n), std::move(d)));
    blocks_.push_back(owned_.back().get());
    return static_cast<int>(blocks_.size());
  }
  // kind 1: ordinary input, 2: minus input.
  void Link(int from, int to, int kind = 1) { links_.push_back({from, to, kind}); }

  // Arcs are stored 1-based and shifted to 0-based matrix indices here, and a repeated arc between
  // the same pair overwrites the earlier kind. Entry and probe stay 1-based, and N and D receive
  // the result.
  CompositionResult Compose(int entry, int probe) {
    ConnectionMatrix matrix(static_cast<int>(blocks_.size()));
    for (const auto& l : links_)
      matrix.At(l.from - 1, l.to - 1) = static_cast<std::uint8_t>(l.kind);
    return ComposeTransferFunction(blocks_, matrix, entry, probe, N, D);
  }

  // Result slots start at 1/1; a test may preset them to see whether a refused composition touches
  // them.
  Polynomial N = P({1});
  Polynomial D = P({1});

 private:
  struct Arc {
    int from, to, kind;
  };
  std::vector<std::unique_ptr<TestBlock>> owned_;
  std::vector<BlockObject*> blocks_;
  std::vector<Arc> links_;
};

TEST(CompositionTest, SingleAperiodicLink) {
  Scheme s;
  const int step = s.Add(kStep);
  const int link = s.Add(kLink, P({1}), P({1, 2}));  // 1 / (2s + 1)
  const int probe = s.Add(kProbe);
  s.Link(step, link);
  s.Link(link, probe);
  const CompositionResult result = s.Compose(step, probe);
  ASSERT_TRUE(result.ok) << result.message;
  // A lone link between source and probe passes through unchanged.
  EXPECT_EQ(Coefficients(s.N), (std::vector<double>{1}));
  EXPECT_EQ(Coefficients(s.D), (std::vector<double>{1, 2}));
}

// The result must not depend on how the blocks happen to be numbered.
class FeedbackLoopTest : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(FeedbackLoopTest, UnityNegativeFeedbackGivesD0PlusN0) {
  // order[i] is the position at which block i (step, subtractor, link, probe) is added.
  const std::vector<int>& order = GetParam();
  Scheme s;
  // The outer loop walks positions and the inner loop finds which role sits there, so number[i] =
  // order[i] + 1. With {1, 3, 0, 2} the link is block 1, the step 2, the probe 3 and the
  // subtractor 4.
  std::vector<int> number(4);
  for (int position = 0; position < 4; ++position)
    for (int i = 0; i < 4; ++i)
      if (order[i] == position) {
        const int codes[] = {kStep, kSubtract, kLink, kProbe};
        // Only the link (role 2) has a transfer function: N0 = 1 + 2s over D0 = s + s^2.
        number[i] = i == 2 ? s.Add(kLink, P({1, 2}), P({0, 1, 1})) : s.Add(codes[i]);
      }
  const int step = number[0], subtract = number[1], link = number[2], probe = number[3];
  s.Link(step, subtract);
  // Kind 2 feeds the link's output into the subtractor's minus input, closing the loop negatively.
  s.Link(link, subtract, 2);
  s.Link(subtract, link);
  s.Link(link, probe);
  const CompositionResult result = s.Compose(step, probe);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Coefficients(s.N), (std::vector<double>{1, 2}));     // N0 = 1 + 2s
  EXPECT_EQ(Coefficients(s.D), (std::vector<double>{1, 3, 1}));  // D0 + N0 = s^2 + s + 1 + 2s
}

// Four numberings, the identity and its reverse among them, and each must give the same
// polynomials.
INSTANTIATE_TEST_SUITE_P(Numberings, FeedbackLoopTest,
                         ::testing::Values(std::vector<int>{0, 1, 2, 3},
                                           std::vector<int>{3, 2, 1, 0},
                                           std::vector<int>{1, 3, 0, 2},
                                           std::vector<int>{2, 0, 3, 1}));

TEST(CompositionTest, PositiveFeedbackAndSecondSource) {
  // A second step source into the summing point contributes nothing.
  Scheme s;
  const int step = s.Add(kStep);
  const int other = s.Add(kStep);
  const int sum = s.Add(kSum);
  // G = 2/(s + 1) with its output added back: G / (1 - G) = 2 / (s + 1 - 2) = 2 / (s - 1).
  const int link = s.Add(kLink, P({2}), P({1, 1}));
  const int probe = s.Add(kProbe);
  s.Link(step, sum);
  // other is a source but not the entry, so only the path from step counts.
  s.Link(other, sum);
  s.Link(link, sum);
  s.Link(sum, link);
  s.Link(link, probe);
  const CompositionResult result = s.Compose(step, probe);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Coefficients(s.N), (std::vector<double>{2}));
  EXPECT_EQ(Coefficients(s.D), (std::vector<double>{-1, 1}));  // s + 1 - 2
}

TEST(CompositionTest, BlockFeedingItselfKeepsItsLoop) {
  Scheme s;
  const int step = s.Add(kStep);
  const int link = s.Add(kLink, P({1}), P({2, 1}));
  const int probe = s.Add(kProbe);
  s.Link(step, link);
  // A diagonal entry of kind 1 returns the link's output to its own input as positive feedback, so
  // 1/(s + 2) becomes 1/(s + 2 - 1).
  s.Link(link, link);
  s.Link(link, probe);
  const CompositionResult result = s.Compose(step, probe);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Coefficients(s.N), (std::vector<double>{1}));
  EXPECT_EQ(Coefficients(s.D), (std::vector<double>{1, 1}));  // 1/(s+2) closed positively: 1/(s+1)
}

TEST(CompositionTest, LoopWithoutSummingElementTerminates) {
  // 1 -> 2 -> 3 -> probe, with 3 feeding back into 2: W = G2 G3 / (1 - G2 G3).
  Scheme s;
  const int step = s.Add(kStep);
  const int g2 = s.Add(kLink, P({1}), P({1, 1}));
  const int g3 = s.Add(kLink, P({3}), P({0, 1}));
  const int probe = s.Add(kProbe);
  s.Link(step, g2);
  s.Link(g2, g3);
  s.Link(g3, g2);
  s.Link(g3, probe);
  const CompositionResult result = s.Compose(step, probe);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Coefficients(s.N), (std::vector<double>{3}));
  // G2 G3 = 3 / (s^2 + s), so W = 3 / (s^2 + s - 3), which is ascending {-3, 1, 1}.
  EXPECT_EQ(Coefficients(s.D), (std::vector<double>{-3, 1, 1}));
}

TEST(CompositionTest, ProbeWatchingTheEntryGivesUnity) {
  Scheme s;
  const int step = s.Add(kStep);
  const int probe = s.Add(kProbe);
  // Entry and probe are joined directly with nothing between them, so W = 1.
  s.Link(step, probe);
  const CompositionResult result = s.Compose(step, probe);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Coefficients(s.N), (std::vector<double>{1}));
  EXPECT_EQ(Coefficients(s.D), (std::vector<double>{1}));
}

TEST(CompositionTest, ThirtyLinksInThreeNestedLoops) {
  // step -> S1 -> S2 -> S3 -> G1 .. G27 -> probe; G9 -| S3, G18 -| S2, G27 -| S1; G = 1/(s+1).
  Scheme s;
  const int step = s.Add(kStep);
  const int s1 = s.Add(kSubtract), s2 = s.Add(kSubtract), s3 = s.Add(kSubtract);
  std::vector<int> g;
  // Each G contributes one pole, so D must reach degree 27.
  for (int i = 0; i < 27; ++i) g.push_back(s.Add(kLink, P({1}), P({1, 1})));
  const int probe = s.Add(kProbe);
  s.Link(step, s1);
  s.Link(s1, s2);
  s.Link(s2, s3);
  s.Link(s3, g[0]);
  for (int i = 0; i + 1 < 27; ++i) s.Link(g[i], g[i + 1]);
  // g[8] closes the innermost loop after nine links, g[17] the middle one after eighteen, and
  // g[26] the outer one after all 27.
  s.Link(g[8], s3, 2);
  s.Link(g[17], s2, 2);
  s.Link(g[26], s1, 2);
  s.Link(g[26], probe);
  const CompositionResult result = s.Compose(step, probe);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(s.D.degree, 27);
  // A degree-27 product is not compared coefficient by coefficient. Instead N/D is evaluated at
  // three points and checked, with relative tolerance 1e-8, against the nested closed form: each
  // stage of nine links is g9 = 1/(z + 1)^9, and each subtractor turns its forward path F into F /
  // (1 + F).
  for (Complex z : {Complex(0.3L, 0.7L), Complex(-0.2L, 1.5L), Complex(2, 0)}) {
    const Complex g9 = std::pow(1.0L / (z + 1.0L), 9);
    const Complex c1 = g9 / (1.0L + g9);
    const Complex c2 = c1 * g9 / (1.0L + c1 * g9);
    const Complex c3 = c2 * g9 / (1.0L + c2 * g9);
    const Complex w = Eval(s.N, z) / Eval(s.D, z);
    EXPECT_LT(std::abs(w - c3), 1e-8L * std::abs(c3)) << z;
  }
}

TEST(CompositionTest, RefusalsLeaveNAndDUnchanged) {
  struct Case {
    const char* name;
    int entry;
    bool multiplier;
    bool hugeDegrees;
    const char* message;
  };
  // Blocks are numbered step 1, link 2, middle 3, probe 4 and unconnected step 5, which fixes the
  // block numbers in the messages.
  const std::vector<Case> cases = {
      {"multiplying block", 1, true, false, "Nedopustimyi block : 3"},
      {"entry not connected", 5, false, false, "No path from block 5 to block 4"},
      {"no entry", 0, false, false, "No entry block"},
      {"degree past 255", 1, false, true, "The transfer function exceeds degree 255"},
  };
  for (const Case& c : cases) {
    Scheme s;
    const int step = s.Add(kStep);
    // With hugeDegrees the link's denominator has 201 coefficients (degree 200) and the middle's
    // has 101 (degree 100), so the chain's denominator reaches degree 300.
    const int link = s.Add(
        kLink, P({1}),
        c.hugeDegrees ? Polynomial::FromCoefficients(std::vector<Extended>(201, 1)) : P({1, 1}));
    const int middle =
        c.multiplier
            ? s.Add(kMultiply)
            : s.Add(kLink, P({1}),
                    c.hugeDegrees ? Polynomial::FromCoefficients(std::vector<Extended>(101, 1))
                                  : P({1, 1}));
    const int probe = s.Add(kProbe);
    s.Add(kStep);  // block 5, feeding nothing
    s.Link(step, link);
    s.Link(link, middle);
    s.Link(middle, probe);
    // Preset values that no successful composition of this chain would give, so any write on a
    // refusal shows.
    s.N = P({7});
    s.D = P({8, 9});
    const CompositionResult result = s.Compose(c.entry, probe);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_EQ(result.message, c.message) << c.name;
    EXPECT_EQ(Coefficients(s.N), (std::vector<double>{7})) << c.name;
    EXPECT_EQ(Coefficients(s.D), (std::vector<double>{8, 9})) << c.name;
  }
}

TEST(CompositionTest, DenseSchemeIsRefusedNotExpandedForever) {
  Scheme s;
  const int step = s.Add(kStep);
  std::vector<int> sums;
  // Forty summing blocks are each linked to every other: 40 * 39 = 1560 arcs, far more loops than
  // the composer will expand.
  for (int i = 0; i < 40; ++i) sums.push_back(s.Add(kSum));
  const int probe = s.Add(kProbe);
  s.Link(step, sums[0]);
  for (int a : sums)
    for (int b : sums)
      if (a != b) s.Link(a, b);
  s.Link(sums.back(), probe);
  const CompositionResult result = s.Compose(step, probe);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "Scheme too large to compose");
  // Only N is checked as untouched here.
  EXPECT_EQ(Coefficients(s.N), (std::vector<double>{1}));
}

TEST(CompositionTest, DeterminantSignsFollowPermutationParity) {
  // Permutation matrices of 4 columns: the determinant is the permutation's sign.
  struct Case {
    std::vector<int> columns;
    double sign;
  };
  const std::vector<Case> cases = {
      {{0, 1, 2, 3}, 1}, {{1, 0, 2, 3}, -1}, {{1, 2, 0, 3}, 1},
      {{3, 2, 1, 0}, 1}, {{3, 0, 1, 2}, -1}, {{2, 3, 0, 1}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<Polynomial>> m(4, std::vector<Polynomial>(4));
    // Each row r has a single 1 in column columns[r], and the other entries stay
    // default-constructed, which the determinant treats as zero. For example, {1, 2, 0, 3} is a
    // 3-cycle, an even permutation, so the sign is +1; {3, 0, 1, 2} is a 4-cycle, odd, so the sign
    // is -1.
    for (int r = 0; r < 4; ++r) m[r][c.columns[r]] = P({1});
    EXPECT_EQ(Coefficients(PolyMatrixDeterminant(m)), (std::vector<double>{c.sign}));
  }
}

TEST(CompositionTest, DeterminantOfPolynomialEntries) {
  Polynomial absent;
  // | s+1   2    .  |
  // |  1    s    3  |  = (s+1)(s*s - 3) - 2(s - 0) = s^3 + s^2 - 5s - 3
  // |  .    1    s  |
  const std::vector<std::vector<Polynomial>> m = {
      {P({1, 1}), P({2}), absent}, {P({1}), P({0, 1}), P({3})}, {absent, P({1}), P({0, 1})}};
  EXPECT_EQ(Coefficients(PolyMatrixDeterminant(m)), (std::vector<double>{-3, -5, 1, 1}));

  // A 1 x 1 determinant keeps the entry's coefficients as given, trailing zero included.
  EXPECT_EQ(Coefficients(PolyMatrixDeterminant({{P({2, 0})}})), (std::vector<double>{2, 0}));
  // An all-absent matrix gives the zero polynomial {0}, as does the next one, whose first column
  // is all absent.
  EXPECT_EQ(Coefficients(PolyMatrixDeterminant({{absent}})), (std::vector<double>{0}));
  EXPECT_EQ(Coefficients(PolyMatrixDeterminant({{absent, P({1})}, {absent, P({1})}})),
            (std::vector<double>{0}));

  // An all-ones 12 x 12 matrix would have the value 0, yet the call is expected to throw
  // CompositionTooLarge rather than return.
  std::vector<std::vector<Polynomial>> dense(12, std::vector<Polynomial>(12, P({1})));
  EXPECT_THROW(PolyMatrixDeterminant(dense), CompositionTooLarge);
}

}  // namespace
}  // namespace veltan
