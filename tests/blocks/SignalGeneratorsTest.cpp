/*
 * Tests the signal generator blocks by type code. Most cases build a Harness for one code, set the
 * leading parameters by index, reset it and step it to listed step indices, then compare the
 * output with a closed-form value of t = k h. The other tests do three things. They connect the
 * controlled generators and the one-shots to a source block returned by Feed, whose Output can be
 * changed between steps. They answer parameter dialogs through a ScriptedHost, whose queued
 * answers fill the prompts in order. They read the stored values back through BinaryWriter and
 * BinaryReader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockHarness.h"
#include "blocks/SignalGenerators.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Parameters.h"
#include "scheme/SchemeFile.h"
#include "support/Opening.h"

namespace veltan {
namespace {

using testing::Harness;
using testing::kPlain;

// A generator with the given parameters, stepped from reset with h = 0.01; at each listed step
// index (after that step) the output is as given.
struct WaveCase {
  const char* what;
  int code;
  std::vector<double> parameters;  // from the first; the rest keep their defaults
  // Each pair is a step index k and the output expected from the Step that follows StepUntil(k);
  // with h = 0.01, k = 100 is t = 1, so the single pulse with T1 = 1 is 0 at k = 99 and 2 at k =
  // 100.
  std::vector<std::pair<int, double>> samples;
};

TEST(SignalGeneratorsTest, WaveformsAndFunctionsOfTime) {
  const double e = std::exp(1.0);
  const WaveCase cases[] = {
      {"single pulse, A for T1 <= t <= T2",
       105,
       {2, 1, 2},
       {{0, 0}, {99, 0}, {100, 2}, {150, 2}, {201, 0}}},
      {"pulse train: A for ti of every T",
       106,
       {3, 0.5, 1},
       {{0, 3}, {49, 3}, {51, 0}, {99, 0}, {100, 3}, {151, 0}}},
      {"triangle pulse",
       107,
       {},
       {{0, 0}, {100, 0}, {150, 0.5}, {200, 1}, {250, 0.5}, {300, 0}, {400, 0}}},
      {"saw-tooth: up over ti, down over T - ti",
       108,
       {},
       {{0, 0}, {50, 0.5}, {100, 1}, {150, 0.5}, {199, 0.01}, {200, 0.01}, {250, 0.5}}},
      {"square wave: B for t-, then A for t+",
       109,
       {},
       {{0, -1}, {49, -1}, {50, 1}, {99, 1}, {100, 1}, {101, -1}, {149, -1}, {150, 1}}},
      {"alternating saw-tooth",
       110,
       {},
       {{100, 1}, {199, 0.01}, {200, 0.01}, {300, -1}, {400, -0.01}, {500, 1}}},
      {"saw-tooth every other period",
       111,
       {},
       {{100, 1}, {200, 0.01}, {300, 0}, {400, 0}, {500, 1}}},
      {"alternating rise time",
       117,
       {1, 2, 0.5},
       {{50, 1}, {100, 2.0 / 3}, {200, 0.01 / 1.5}, {350, -1}, {375, -0.5}, {401, 0.02}}},
      {"a^t", 112, {2}, {{0, 1}, {100, 2}, {300, 8}}},
      {"a^t with a = 0", 112, {0}, {{0, 0}, {100, 0}}},
      {"a^t with a < 0 holds", 112, {-2}, {{0, 0}, {100, 0}}},
      {"t^a", 113, {2}, {{0, 0}, {100, 1}, {300, 9}}},
      {"t^a with a < 0 is 0 at t = 0", 113, {-1}, {{0, 0}, {200, 0.5}}},
      {"exp(-t^2)",
       114,
       {},
       {{0, 1}, {100, 1 / e}, {899, std::exp(-8.99 * 8.99)}, {900, 0}, {1000, 0}}},
      {"t exp(-t)", 115, {}, {{0, 0}, {100, 1 / e}}},
      {"A t^2 exp(-k t)", 116, {2, 1}, {{0, 0}, {100, 2 / e}, {200, 8 / (e * e)}}},
      {"ln(A t), held at t = 0", 120, {e}, {{0, 0}, {100, 1}}},
      {"ln(A t) with A < 0 holds", 120, {-1}, {{0, 0}, {100, 0}}},
      {"lg(A t)", 121, {10}, {{0, 0}, {100, 1}, {1000, 2}}},
      {"exp(k t)", 122, {2}, {{0, 1}, {100, e * e}}},
      {"polynomial 1 + t^2", 118, {2, 1, 0, 1}, {{0, 1}, {100, 2}, {300, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness generator(c.code);
    // For 118 the first parameter is the degree, so SetDegree runs before the loop: only then do
    // indices 1 to 3 name existing coefficients. With {2, 1, 0, 1} the polynomial is 1 + t^2, so k
    // = 300 (t = 3) gives 10.
    if (c.code == 118)
      static_cast<PolynomialGenerator&>(*generator.block).SetDegree(c.parameters[0]);
    for (size_t i = 0; i < c.parameters.size(); ++i)
      generator.Set(static_cast<int>(i), c.parameters[i]);
    generator.Reset();
    for (const auto& [k, expected] : c.samples) {
      generator.StepUntil(k);
      // The tolerance grows with the value once it is above 1: for an expected 8 it is 8e-9, for
      // an expected 0 it stays 1e-9.
      EXPECT_NEAR(generator.Step(), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
          << "k = " << k;
    }
  }
}

TEST(SignalGeneratorsTest, ExpOfTimeStartsAtOneAfterReset) {
  Harness generator(122);
  // Output is set to 7 first, so the check shows that Reset itself writes exp(k * 0) = 1 rather
  // than leaving an earlier value.
  generator.block->Output = 7;
  generator.Reset();
  EXPECT_EQ(generator.block->Output.ToDouble(), 1);
}

// 103 and 104 take the controlled quantity only from an input through a selector, and keep
// their own time, which moves only while the input is connected.
TEST(SignalGeneratorsTest, ControlledHarmonicGenerators) {
  Harness amplitude(103, 0.1L);
  amplitude.Set(1, 2);  // w
  amplitude.Reset();
  // This step has no input connected, so the generator's own time does not move; that is why the
  // first connected step below still sees tau = h.
  amplitude.Step();
  EXPECT_EQ(amplitude.block->Output.ToDouble(), 0) << "nothing while the input is empty";
  // Feed connects a selector-54 source with output 3 to input 0 and returns it. With w = 2 and h =
  // 0.1 the expected value is 3 sin(2 * 0.1).
  BlockObject& a = amplitude.Feed(0, 54, 3);
  EXPECT_NEAR(amplitude.Step(), 3 * std::sin(0.2), 1e-11) << "tau = h at its first step";
  // The new source value takes effect at the next step, and tau is now 0.2, so the output is 1 *
  // sin(2 * 0.2).
  a.Output = 1;
  EXPECT_NEAR(amplitude.Step(), std::sin(0.4), 1e-11);

  Harness plain(103, 0.1L);
  // Here Feed comes before Reset. A kPlain source is not a selector, so it supplies no amplitude.
  plain.Feed(0, kPlain, 3);
  plain.Reset();
  EXPECT_EQ(plain.Step(), 0) << "a plain input leaves the amplitude at 0";

  Harness frequency(104, 0.1L);
  frequency.Set(0, 2);    // A
  frequency.Set(1, 0.5);  // Phase
  // The selector-55 source supplies the frequency 3. With A = 2 and Phase = 0.5, the first step
  // (tau = 0.1) gives 2 sin(0.1 * 3 + 0.5).
  frequency.Feed(0, 55, 3);
  frequency.Reset();
  EXPECT_NEAR(frequency.Step(), 2 * std::sin(0.1 * 3 + 0.5), 1e-11);
}

// One non-zero step arms the one-shot: +-A for its duration t, then 0; two one-shots keep their
// own pulses.
TEST(SignalGeneratorsTest, OneShotsGiveOnePulseEach) {
  Harness first(119, 0.1L), second(119, 0.1L);
  first.Set(0, 2);
  first.Set(1, 0.5);
  // Only the duration is set on the second one-shot; its input stays 0 for the whole run.
  second.Set(1, 0.3);
  BlockObject& trigger = first.Feed(0, kPlain, -1);
  second.Feed(0, kPlain, 0);
  first.Reset();
  second.Reset();
  std::vector<double> a, b;
  for (int k = 0; k < 9; ++k) {
    a.push_back(first.Step());
    b.push_back(second.Step());
    // The trigger is -1 only during the first step, so the pulse length comes from t alone and not
    // from how long the input stays non-zero.
    trigger.Output = 0;
  }
  // With h = 0.1 and t = 0.5 the pulse covers five steps, and the negative trigger gives -A = -2.
  EXPECT_EQ(a, (std::vector<double>{-2, -2, -2, -2, -2, 0, 0, 0, 0}));
  EXPECT_EQ(b, (std::vector<double>(9, 0))) << "the other one-shot was never triggered";
}

// The members are built in declaration order, and dialog and opening take the members declared
// before them, so this order must be kept.
struct Opened {
  ScriptedHost host;
  ParameterDialog dialog{host};
  RunContext run;
  Opening opening{host, dialog, run};
};

// Dialogs in their own order; the file and the table in the declared order; the table's row
// reaches its own parameter.
TEST(SignalGeneratorsTest, DialogOrderDiffersFromFileOrder) {
  struct Case {
    int code;
    std::vector<std::string> answers;
    std::string prompt;
    // These are the Real48 values SaveToFile writes, read until the reader is at its end, so every
    // value written takes part in the comparison.
    std::vector<double> stored;
    // The row counts from 1; NamedParameters().at(tableRow - 1) supplies the name that
    // SetParameter writes 9 to.
    int tableRow;
    std::vector<double> afterTableEdit;  // the table row set to 9
  } cases[] = {
      {103, {"2", "0.5"}, "prompt: Input Parameters: | w=2 | Phase=0.5", {0.5, 2}, 1, {9, 2}},
      {110,
       {"3", "0.25", "4"},
       "prompt: Input Parameters: | A=3 | ti=0.25 | T=4",
       {3, 4, 0.25},
       2,
       {3, 9, 0.25}},
      {108,
       {"3", "0.25", "4"},
       "prompt: Input Parameters: | A=3 | ti=0.25 | T=4",
       {3, 0.25, 4},
       2,
       {3, 9, 4}},
  };
  // For 110 the dialog asks for A, ti, T, but the answers 3, 0.25, 4 are stored as 3, 4, 0.25. Row
  // 2 then reaches the value held second, the 4 from T, and afterTableEdit shows it as 9.
  for (const auto& c : cases) {
    Opened opened;
    auto block = CreateBlock(c.code);
    opened.host.QueueAnswer(c.answers);
    block->Open(opened.opening.context);
    EXPECT_EQ(opened.host.Transcript().back(), c.prompt);
    BinaryWriter out;
    block->SaveToFile(out);
    BinaryReader in(out.Bytes());
    std::vector<double> stored;
    while (!in.AtEnd()) stored.push_back(in.ReadReal48().ToDouble());
    EXPECT_EQ(stored, c.stored) << c.code;
    SetParameter(*block, block->NamedParameters().at(c.tableRow - 1).name, 9);
    std::vector<double> values;
    for (const auto& record : block->Parameters()) values.push_back(record.value.ToDouble());
    EXPECT_EQ(values, c.afterTableEdit) << c.code;
  }
}

TEST(SignalGeneratorsTest, PolynomialDegreeCoefficientsAndFile) {
  Opened opened;
  auto block = CreateBlock(118);
  auto& polynomial = static_cast<PolynomialGenerator&>(*block);
  // Three pages are queued: the degree, then the coefficients six to a page, a0 to a5 and then a6
  // and a7.
  opened.host.QueueAnswer({"7.4"});
  opened.host.QueueAnswer({"1", "2", "3", "4", "5", "6"});
  opened.host.QueueAnswer({"7", "8"});
  block->Open(opened.opening.context);
  const auto prompts = opened.host.Lines("prompt: ");
  ASSERT_EQ(prompts.size(), 3u);
  // The prompt shows 7.4 as answered, yet the degree becomes 7 and Parameters()[0] holds 7.
  EXPECT_EQ(prompts[0], "prompt: Function | n=7.4");
  EXPECT_EQ(prompts[1], "prompt: Function | a0=1 | a1=2 | a2=3 | a3=4 | a4=5 | a5=6");
  EXPECT_EQ(prompts[2], "prompt: Function | a6=7 | a7=8");
  ASSERT_EQ(polynomial.Degree(), 7);
  EXPECT_EQ(block->Parameters()[0].value.ToDouble(), 7);

  // A smaller degree keeps the coefficients it keeps; a cancelled page changes nothing.
  opened.host.QueueAnswer({"2"});
  // Degree 2 is answered and then the first coefficient page is cancelled: the degree stays 7, so
  // the cancel also drops the new degree.
  opened.host.QueueCancel();
  block->Open(opened.opening.context);
  EXPECT_EQ(polynomial.Degree(), 7);
  opened.host.QueueAnswer({"2"});
  // An empty answer accepts the page as shown, so at degree 2 the block keeps a0 to a2, and a2 is
  // still 3.
  opened.host.QueueAnswer({});
  block->Open(opened.opening.context);
  ASSERT_EQ(polynomial.Degree(), 2);
  EXPECT_EQ(block->Parameters()[3].value.ToDouble(), 3);  // a2

  // The file: n, then the coefficients; read back into a fresh block.
  BinaryWriter out;
  block->SaveToFile(out);
  // Four Real48 values of six bytes each: n, a0, a1 and a2.
  EXPECT_EQ(out.Bytes().size(), 4u * 6);
  auto copy = CreateBlock(118);
  BinaryReader in(out.Bytes());
  copy->LoadFromFile(in);
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(copy->Parameters().size(), 4u);
  EXPECT_EQ(copy->Parameters()[3].value.ToDouble(), 3);

  // A degree outside 0..50 in a file is refused, not allocated.
  for (double n : {-1.0, 51.0, 1e30}) {
    BinaryWriter bad;
    bad.WriteReal48(n);
    auto victim = CreateBlock(118);
    BinaryReader badIn(bad.Bytes());
    EXPECT_THROW(victim->LoadFromFile(badIn), SchemeFileError) << n;
  }

  // n or a coefficient by name, without a dialog; a degree is a whole number from 0 to 50.
  SetParameter(*block, "a2", -1);
  EXPECT_EQ(block->Parameters()[3].value.ToDouble(), -1);
  // 2.5 is not a whole number, and -1 and 51 lie outside 0 to 50. Each one throws ParameterError
  // and leaves the degree at 2.
  for (Extended n : {2.5L, -1.0L, 51.0L})
    EXPECT_THROW(SetParameter(*block, "n", n), ParameterError);
  ASSERT_EQ(polynomial.Degree(), 2);
  SetParameter(*block, "n", 3);
  EXPECT_EQ(polynomial.Degree(), 3);
  // Index 4 is a3, after n, a0, a1 and a2.
  EXPECT_EQ(block->Parameters()[4].value.ToDouble(), 1) << "a new coefficient starts at 1";

  // Only the coefficients take part in optimization.
  for (auto& record : block->Parameters()) record.mark = 1;
  ParameterRegistry registry;
  block->RegisterParameters(registry);
  // Every record is marked, yet at degree 3 only the four coefficients a0 to a3 are counted; n is
  // left out.
  EXPECT_EQ(registry.Count(), 4);
}

}  // namespace
}  // namespace veltan
