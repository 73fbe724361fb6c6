#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "blocks/BlockDriving.h"
#include "blocks/Selectors.h"

namespace veltan {
namespace {

constexpr Extended kPi = 3.14159265358979323846264338327950288L;

// A block driven by a sequence of input vectors, one per step, with the outputs expected.
struct SequenceCase {
  std::string what;
  int code;
  std::vector<Extended> parameters;
  std::vector<std::uint8_t> sources;
  std::vector<std::vector<Extended>> inputs;
  std::vector<Extended> outputs;
};

void RunSequence(const SequenceCase& c, Extended h = 0.01L) {
  SCOPED_TRACE(c.what);
  Driven d(c.code, c.parameters, c.sources, h);
  d.Reset();
  for (size_t k = 0; k < c.inputs.size(); ++k)
    ExpectNear(c.outputs[k], d.Step(c.inputs[k]), "step " + std::to_string(k), 1e-10);
}

TEST(SelectorsTest, SelectorsPassTheirInputAndChoosersTakeTheExtreme) {
  const SequenceCase cases[] = {
      {"54", 54, {}, {33}, {{2}, {-1}}, {2, -1}},
      {"59", 59, {}, {33}, {{0.5L}}, {0.5L}},
      {"maximum", 100, {}, {33, 33, 33}, {{1, 5, -2}, {-7, -8, -9}}, {5, -7}},
      {"minimum", 101, {}, {33, 33}, {{1, 5}, {8, 7}}, {1, 7}},
      {"maximum of nothing", 100, {}, {}, {{}}, {-1e14L}},
      {"minimum of nothing", 101, {}, {}, {{}}, {1e14L}},
      // The comparator: u1 from selector 54, u2 from 55, A = 1, B = -1 by default.
      {"u2 <= u1 gives A", 84, {}, {54, 55}, {{2, 1}, {1, 1}, {1, 2}}, {1, 1, -1}},
      {"operands in either order", 84, {}, {55, 33, 54}, {{2, 9, 1}}, {-1}},
      {"only u2 = -0.5 gives B", 84, {}, {55}, {{-0.5L}}, {-1}},
      {"only u1 = 0 gives A", 84, {3, 4}, {54}, {{0}}, {3}},
      {"no operand: unchanged", 84, {}, {33}, {{5}}, {0}},
  };
  for (const auto& c : cases) RunSequence(c);
}

TEST(SmallGeneratorsTest, TheTriggerToggles) {
  Driven d(44, {}, {33});
  d.Reset();
  const std::vector<Extended> in{0, 0.2L, 0.2L, 0, 0.2L, 0.1L, 0.2L};
  const std::vector<Extended> out{0, 1, 1, 1, 0, 0, 0};
  for (size_t k = 0; k < in.size(); ++k) EXPECT_EQ(d.Step(in[k]), out[k]) << k;
  // Its levels are plain values in the file and the table, set by a two-row dialog.
  OpenedBy opened;
  opened.host.QueueAnswer({"0.5", "3"});
  d.block->Open(opened.context);
  EXPECT_EQ(opened.host.Transcript().back(), "prompt: Input Parameters: | Input=0.5 | Output=3");
  EXPECT_EQ(StoredReals(*d.block), (std::vector<double>{0.5, 3}));
  EXPECT_EQ(ListedRows(*d.block),
            (std::vector<std::pair<std::string, double>>{{"Input", 0.5}, {"Output", 3}}));
  d.Reset();
  EXPECT_EQ(d.Step(1), 3);
}

TEST(SmallGeneratorsTest, TheCommutatorFlipsEveryTSeconds) {
  Driven everyStep(81, {}, {});
  everyStep.Reset();
  EXPECT_EQ(everyStep.block->Output.ToDouble(), 1.0);
  for (Extended expected : {-1, 1, -1, 1}) EXPECT_EQ(everyStep.Step({}), expected);

  Driven slow(81, {0.05L, 2, 1}, {});
  slow.Reset();
  std::vector<int> flips;
  Extended last = slow.block->Output;
  for (int k = 0; k < 30; ++k)
    if (slow.Step({}) != last) {
      flips.push_back(k);
      last = slow.block->Output;
    }
  EXPECT_EQ(flips, (std::vector<int>{4, 9, 14, 19, 24, 29}));
}

TEST(SmallGeneratorsTest, TheRandomBinarySignalHoldsZeroOrOneForTSeconds) {
  Driven d(97, {0.05L}, {});
  std::set<double> seen;
  for (int run = 0; run < 3; ++run) {
    d.Reset();
    Extended held = d.block->Output;
    seen.insert(double(held));
    for (int k = 0; k < 400; ++k) {
      const Extended y = d.Step({});
      seen.insert(double(y));
      if ((k + 1) % 5 != 0) {
        EXPECT_EQ(y, held) << "changes only every 5 steps, step " << k;
      }
      held = y;
    }
  }
  EXPECT_EQ(seen, (std::set<double>{0, 1}));
}

TEST(TypicalStructuresTest, IntegrateTheProductAndMultiplyAgain) {
  // Kx1 = 2, Kx2 = 3, Nu = 1, h = 0.1: I' = I + 0.1 * 2 u1 u2, y = u (2 or 3) * 3 * I'.
  const SequenceCase cases[] = {
      {"82: u2 from any selector", 82, {2, 3, 1}, {33, 58}, {{1, 2}, {1, 2}}, {8.4L, 10.8L}},
      {"82 without u2 keeps I", 82, {2, 3, 1}, {33}, {{5}}, {0}},
      {"83: u2 from 54, u3 from 55",
       83,
       {2, 3, 1},
       {55, 33, 54},
       {{4, 1, 2}, {4, 1, 2}},
       {16.8L, 21.6L}},
      {"83 ignores 56", 83, {2, 3, 1}, {33, 54, 56}, {{1, 2, 9}}, {0}},
      {"no signal: unchanged", 83, {2, 3, 1}, {54, 55}, {{1, 1}}, {0}},
  };
  for (const auto& c : cases) RunSequence(c, 0.1L);
}

TEST(ShapingBlocksTest, TheQuantizerFollowsARampInWholeQuantaAtMostEveryStepOX) {
  // Step OY = 1, Step OX = 0.5, h = 0.1, the input x = 0.3 t ... a slow ramp.
  Driven d(76, {1, 0.5L}, {33}, 0.1L);
  d.Reset();
  std::vector<std::pair<int, Extended>> changes;
  Extended last = 0;
  for (int k = 0; k < 100; ++k) {
    const Extended x = 0.3L * 0.1L * k;
    const Extended y = d.Step(x);
    EXPECT_LT(std::fabs(x - y), 1 + 0.3L * 0.5L) << k;
    EXPECT_EQ(y, std::round(y)) << k;
    if (y != last) {
      changes.push_back({k, y});
      last = y;
    }
  }
  // The output is looked at when |t - tq| reaches Step OX / 2 (t = 0.3 s, then every 0.5 s: steps
  // 3, 8, 13, ...); the ramp is half a quantum above the output after steps 17, 50 and 84.
  EXPECT_EQ(changes, (std::vector<std::pair<int, Extended>>{{18, 1}, {53, 2}, {88, 3}}));
}

TEST(ShapingBlocksTest, TheQuantizerJumpsWholeQuantaAndRefusesAQuantumOfZero) {
  Driven d(76, {0.5L, 0}, {33});
  d.Reset();
  EXPECT_EQ(d.Step(2.3L), 2);       // four quanta at once
  EXPECT_EQ(d.Step(-1.2L), -1);     // six back
  EXPECT_EQ(d.Step(-1.1L), -1);     // less than half a quantum away
  EXPECT_EQ(d.Step(-1.3L), -1.5L);  // more than half: one quantum
  // Every run starts its own time: the same input gives the same output.
  Driven twice(76, {1, 0.5L}, {33}, 0.1L);
  std::vector<Extended> first, second;
  for (auto* out : {&first, &second}) {
    twice.Reset();
    for (int k = 0; k < 13; ++k) out->push_back(twice.Step(0.2L * k));
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(MakeBlock(76, {0, 1})->RunRefusal(RunContext{}),
            "Step OY = 0: a quantum must be greater than 0");
  EXPECT_EQ(MakeBlock(76)->RunRefusal(RunContext{}), "");
}

TEST(ShapingBlocksTest, TheModulatorAnswersEachInputWithADampedOscillation) {
  // Zatuh = 0.5, w = 2, Faza = 0.3; h = 0.01.
  Driven d(40, {0.3L, 0.5L, 2}, {33});
  d.Reset();
  EXPECT_EQ(d.Step(0), 0) << "nothing before the first start";
  d.Step(-2);  // starts at k = 1
  for (int k = 2; k < 50; ++k) {
    const Extended t = 0.01L * (k - 1);
    ExpectNear(std::exp(-0.5L * t) * 2 * std::sin(2 * t - kPi / 2 + 0.3L), d.Step(0),
               "step " + std::to_string(k), 1e-9);
  }
  // With no damping, no frequency and no phase it holds the value that started it.
  Driven hold(40, {0, 0, 0}, {33});
  hold.Reset();
  EXPECT_EQ(hold.Step(1.5L), 1.5L);
  EXPECT_EQ(hold.Step(0), 1.5L);
  EXPECT_EQ(hold.Step(-4), -4);
  EXPECT_EQ(hold.Step(0), -4);
}

TEST(ShapingBlocksTest, TheModulatorsDialogAndTableShowZatuhWAndFazaInThatOrder) {
  OpenedBy opened;
  auto modulator = MakeBlock(40);
  opened.host.QueueAnswer({"0.1", "3", "0.2"});
  modulator->Open(opened.context);
  EXPECT_EQ(opened.host.Transcript().back(),
            "prompt: Input Parameters: | Zatuh=0.1 | w(rad/s)=3 | Faza(rad)=0.2");
  EXPECT_EQ(StoredReals(*modulator),
            (std::vector<double>{Real48(0.2L).ToDouble(), Real48(0.1L).ToDouble(), 3}));
  const auto rows = ListedRows(*modulator);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].first, "Amplitude");
  EXPECT_EQ(rows[1].first, "w");
  EXPECT_EQ(rows[2].first, "Decr");
  // The table's third row, Decr, is the phase the dialog asks first; it is set by its name.
  ASSERT_EQ(modulator->NamedParameters()[2].name, rows[2].first);
  SetParameter(*modulator, rows[2].first, 1.25L);
  EXPECT_EQ(modulator->Parameters()[0].value.ToDouble(), 1.25);
}

}  // namespace
}  // namespace veltan
