#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockHarness.h"
#include "blocks/Filters.h"
#include "support/Polynomials.h"

namespace veltan {
namespace {

using testing::Harness;
using testing::kPlain;

struct TransferCase {
  int code;
  std::vector<double> parameters;
  std::vector<double> numerator, denominator;
};

TEST(FiltersTest, TransferFunctions) {
  const TransferCase cases[] = {
      {138, {2, 4}, {2}, {1, 0.25}},               // k / (1 + p/Wo)
      {139, {2, 3}, {3}, {1, 1, 0.25}},            // k / (1 + 2p/Wo + p^2/Wo^2)
      {140, {2, 4}, {0, 0.5}, {1, 0.25}},          // (k/Wo) p / (1 + p/Wo)
      {141, {2, 4}, {0, 0, 4}, {1, 1, 0.25}},      // (k/Wo)^2 p^2 / (...)
      {142, {0.5, 2, 3}, {0, 6}, {1, 2.5, 1}},     // (k/W1) p / ((1 + p/W1)(1 + p/W2))
      {143, {0.5, 2, 3}, {3, 3, 3}, {1, 2.5, 1}},  // k/(1 + p/W1) + (k/W2) p/(1 + p/W2)
      {102, {2, 3, 4}, {1}, {1}},                  // the regulator: unity
  };
  for (const auto& c : cases) {
    auto block = CreateBlock(c.code);
    for (size_t i = 0; i < c.parameters.size(); ++i) block->Parameters()[i].value = c.parameters[i];
    EXPECT_EQ(Coefficients(block->Numerator()), c.numerator) << c.code;
    EXPECT_EQ(Coefficients(block->Denominator()), c.denominator) << c.code;
  }
}

// The first-order low-pass section is the lag k / (1 + T p) with T = 1/Wo at every Wo: after
// n steps of a unit step y = k (1 - q^n), q = c / (c + 1), c = T / h.
TEST(FiltersTest, LowPassSectionIsTheLagOfItsTransferFunction) {
  for (double Wo : {1.0, 10.0, 0.25}) {
    Harness filter(138, 0.01);
    filter.Set(0, 2);
    filter.Set(1, Wo);
    filter.Feed(0, kPlain, 1);
    filter.Reset();
    const double c = 1 / (Wo * filter.run.h), q = c / (c + 1);
    for (int n = 1; n <= 300; ++n) {
      const double y = filter.Step();
      if (n % 50 == 0) {
        EXPECT_NEAR(y, 2 * (1 - std::pow(q, n)), 1e-9) << "Wo " << Wo << " n " << n;
      }
    }
  }
}

TEST(FiltersTest, HighPassAnswersTheJumpFromZeroAndSettlesToZero) {
  Harness filter(140, 0.01);
  filter.Set(0, 3);  // k
  filter.Set(1, 2);  // Wo
  filter.Feed(0, kPlain, 1);
  filter.Reset();
  const double h = filter.run.h, g = 3.0 / 2, W = 2;
  EXPECT_NEAR(filter.Step(), (1 / h * g) / (1 / (W * h) + 1), 1e-9);
  filter.StepUntil(2000);
  EXPECT_NEAR(filter.block->Output.ToDouble(), 0, 1e-9);
}

// With Wo = 1 the second-order low-pass is the oscillatory link a = 1, b = 2, k = 1, bit for bit.
TEST(FiltersTest, SecondOrderLowPassIsTheOscillatoryLink) {
  Harness filter(139, 0.01), link(26, 0.01);
  link.Set(0, 1);  // k
  link.Set(1, 1);  // a
  link.Set(2, 2);  // b
  BlockObject& x1 = filter.Feed(0);
  BlockObject& x2 = link.Feed(0);
  filter.Reset();
  link.Reset();
  for (int k = 0; k < 400; ++k) {
    x1.Output = x2.Output = std::sin(0.05 * k);
    ASSERT_EQ(filter.Step(), link.Step()) << "step " << k;
  }
}

// What is left of a constant input once the transients are gone: the gain at p = 0.
TEST(FiltersTest, SteadyStatesAreTheStaticGains) {
  struct Case {
    int code;
    std::vector<double> parameters;
    double gain;
  } cases[] = {
      {138, {2, 5}, 2}, {139, {5, 2}, 2},    {140, {2, 5}, 0},
      {141, {5, 2}, 0}, {142, {1, 5, 2}, 0}, {143, {1, 5, 2}, 2},
  };
  for (const auto& c : cases) {
    Harness filter(c.code, 0.01);
    for (size_t i = 0; i < c.parameters.size(); ++i)
      filter.Set(static_cast<int>(i), c.parameters[i]);
    filter.Feed(0, kPlain, 1);
    filter.Reset();
    EXPECT_NEAR(filter.StepUntil(5000), c.gain, 1e-6) << c.code;
  }
}

// Forced into a variable-step run, a filter follows its transfer function in state form: it
// agrees with its own difference law at a small step.
TEST(FiltersTest, StateFormFollowsTheTransferFunction) {
  struct Case {
    int code;
    std::vector<double> parameters;
  } cases[] = {
      {138, {2, 5}}, {139, {5, 2}},    {140, {2, 5}},
      {141, {5, 2}}, {142, {1, 5, 2}}, {143, {1, 5, 2}},
  };
  const double h = 1e-4;
  const int steps = 5000;  // 0.5 s
  for (const auto& c : cases) {
    Harness law(c.code, h), form(c.code, h);
    for (size_t i = 0; i < c.parameters.size(); ++i) {
      law.Set(static_cast<int>(i), c.parameters[i]);
      form.Set(static_cast<int>(i), c.parameters[i]);
    }
    law.Feed(0, kPlain, 1);
    form.Feed(0, kPlain, 1);
    law.Reset();
    form.Reset();
    const int n = form.block->Denominator().degree;
    StateVector s(n), ds(n);
    for (int k = 0; k < steps; ++k) {
      form.block->OutputFromState(form.run, 0, s);
      form.block->StateDerivatives(form.run, 0, s, ds);
      for (int i = 0; i < n; ++i) s[i] = s[i].ToDouble() + h * ds[i].ToDouble();
    }
    form.block->OutputFromState(form.run, 0, s);
    const double expected = law.StepUntil(steps);
    EXPECT_NEAR(form.block->Output.ToDouble(), expected, 2e-3 * std::max(1.0, std::fabs(expected)))
        << c.code;
  }
}

TEST(FiltersTest, DigitalRegulator) {
  struct Case {
    const char* what;
    std::vector<double> parameters;
    std::vector<double> inputs, expected;
  } cases[] = {
      {"k_p doubles and holds on 0", {2, 0, 0}, {1, 0, -3, 0}, {2, 2, -6, -6}},
      {"k_i takes the running sum", {0, 1, 0}, {1, 2, 0, 3}, {1, 3, 3, 6}},
      {"k_d takes the difference", {0, 0, 1}, {1, 3, 0, 2}, {1, 2, 2, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness regulator(102);
    for (int i = 0; i < 3; ++i) regulator.Set(i, c.parameters[i]);
    BlockObject& x = regulator.Feed(0);
    regulator.Reset();
    for (size_t i = 0; i < c.inputs.size(); ++i) {
      x.Output = c.inputs[i];
      EXPECT_EQ(regulator.Step(), c.expected[i]) << "step " << i;
    }
  }
  // Two regulators keep their own sums, and a reset clears them.
  Harness a(102), b(102);
  a.Set(1, 1);
  b.Set(1, 1);
  a.Feed(0, kPlain, 1);
  b.Feed(0, kPlain, 10);
  a.Reset();
  b.Reset();
  a.Step();
  b.Step();
  EXPECT_EQ(a.Step(), 3);  // 1 + 1 + k_p x
  EXPECT_EQ(b.Step(), 30);
  a.Reset();
  EXPECT_EQ(a.Step(), 2);
}

}  // namespace
}  // namespace veltan
