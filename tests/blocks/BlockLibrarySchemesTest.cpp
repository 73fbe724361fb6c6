// The library's blocks in drawn schemes, compiled and run as a person runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/DelayLinks.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Catalogue.h"
#include "scheme/CellCodes.h"
#include "shell/Workbench.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

// Every code of the delays, relays, transfer-function links, pulse elements, static functions,
// selectors, shaping blocks, small generators, typical structures and the backlash.
const std::vector<int> kLibraryCodes = {28, 31, 38, 39, 40, 41, 42, 43, 44, 45,  46, 48, 49,
                                        54, 55, 56, 57, 58, 59, 64, 65, 66, 67,  68, 69, 70,
                                        71, 72, 73, 74, 75, 76, 77, 79, 80, 81,  82, 83, 84,
                                        85, 86, 87, 88, 89, 90, 97, 98, 99, 100, 101};
// Blocks that take no input: a generator feeds the recorder directly.
bool TakesNoInput(int code) { return code == 81 || code == 97; }

// Solves with the constant step h = 0.01 to T = 1 and returns the error lines.
std::vector<std::string> Solve(Workbench& bench, ScriptedHost& host,
                               std::vector<std::string> answers = {"0.01", "1"}) {
  if (!bench.RunCommand()) return {"error: the scheme does not compile"};
  host.QueueAnswer(std::move(answers));
  bench.SolveCommand();
  return host.Lines("error: ");
}

TEST(BlockLibrarySchemesTest, EveryBlockRunsInASmallScheme) {
  for (int code : kLibraryCodes) {
    ScriptedHost host;
    Workbench bench(host);
    std::vector<BlockSpec> chain;
    if (!TakesNoInput(code)) chain.push_back({34, {}});  // a sine of amplitude 1
    chain.push_back({code, {}});
    chain.push_back({62, {}});
    Chain(bench.scheme(), chain);
    EXPECT_EQ(Solve(bench, host), std::vector<std::string>{}) << code;
    EXPECT_TRUE(bench.runState().context.hasResults) << code;
  }
}

// A step of C = 2 into an ideal relay (66), whose output axis a second step of 0.5 shifts through
// selector 55 from below; the relay feeds the recorder. The selector's block comes after the
// signal's among the relay's inputs, so the shift applies from the step after it arrived.
//
//   [33] --> [66] --> [62]
//             ^
//   [33] --> [55] -+
TEST(BlockLibrarySchemesTest, ASelectorFeedsTheAdditionalInputItsCodeNames) {
  ScriptedHost host;
  Workbench bench(host);
  Scheme& scheme = bench.scheme();
  PlaceBlock(scheme, 1, 1, 33, {2});
  RunRight(scheme, 2, 4, 8);
  BlockObject* relay = PlaceBlock(scheme, 9, 1, 66);
  RunRight(scheme, 2, 12, 12);
  PlaceBlock(scheme, 13, 1, 62);
  PlaceBlock(scheme, 1, 5, 33, {0.5L});
  RunRight(scheme, 6, 4, 4);
  BlockObject* selector = PlaceBlock(scheme, 5, 5, 55);
  HorizontalLine(scheme, 6, 8, 9);
  Put(scheme, 10, 6, kCornerLeftUp);
  Put(scheme, 10, 5, kVertical);
  Put(scheme, 10, 4, kArrowUp);
  EXPECT_EQ(Solve(bench, host), std::vector<std::string>{});
  EXPECT_EQ(relay->Inputs[1], selector);
  EXPECT_EQ(relay->Output.ToDouble(), 1.5);
}

TEST(BlockLibrarySchemesTest, ARunThatABlockCannotMakeIsRefusedNamingBlockAndParameter) {
  struct Case {
    std::string what;
    int code;
    std::vector<Extended> parameters;
    bool variable;
    std::string error;
  };
  const Case cases[] = {
      {"a negative delay",
       31,
       {-1},
       false,
       "error: Block 2 (Звено запаздывания): T = -1 is negative; a delay is 0 or more"},
      {"a buffer beyond reason",
       31,
       {1e6},
       false,
       "error: Block 2 (Звено запаздывания): T = 1000000 with the step 0.00001 keeps 50000001 past "
       "values, more than 50000000; take a larger step or a shorter delay"},
      {"a zero quantum",
       76,
       {0, 1},
       false,
       "error: Block 2 (Универсальный квантователь): Step OY = 0: a quantum must be greater than "
       "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHost host;
    Workbench bench(host);
    Chain(bench.scheme(), {{33, {}}, {c.code, c.parameters}, {62, {}}});
    bench.settings().VariableStepChecked = c.variable;
    // The run dialog asks for the constant step: a delay in the scheme switches the variable
    // step off on entering the Run regime, though the menu may choose it again.
    const auto answers = c.parameters[0] == 1e6 ? std::vector<std::string>{"0.00001", "500"}
                                                : std::vector<std::string>{"0.01", "1"};
    EXPECT_EQ(Solve(bench, host, answers), std::vector<std::string>{c.error});
    EXPECT_FALSE(bench.runState().context.hasResults);
    // The scheme stays ready: with the parameter mended the next Solve runs.
    bench.scheme().Block(2)->Parameters()[0].value = 0.5L;
    bench.settings().VariableStepChecked = false;
    host.QueueAnswer({"0.01", "1"});
    bench.SolveCommand();
    EXPECT_EQ(host.Lines("error: ").size(), 1u);
    EXPECT_TRUE(bench.runState().context.hasResults);
  }
}

// Parameters with which a block's law would divide by zero, or would never move the output, are
// refused before the run with the block and the parameter named; mended, the scheme runs.
TEST(BlockLibrarySchemesTest, ParametersALawCannotComputeWithAreRefusedBeforeTheRun) {
  struct Case {
    std::string what;
    int code;
    std::vector<Extended> refused, mended;
    bool variable;
    std::vector<std::string> answers;  // the run dialog: step and time, or time and accuracy
    std::string reason;
  };
  const std::vector<std::string> constant = {"0.01", "1"}, variable = {"1", "0.01"};
  const Case cases[] = {
      {"aperiodic link, T = -h",
       22,
       {1, -0.01L},
       {1, 0.5L},
       false,
       constant,
       "T = -0.01 is minus the step 0.01: the law divides by T + h = 0; give T another value or "
       "take another step"},
      {"aperiodic link, T = 0 with the variable step",
       22,
       {1, 0},
       {1, 0.5L},
       true,
       variable,
       "T = 0: the variable-step run divides by T; give it a value other than 0 or take the "
       "constant step"},
      {"real differentiating link, T = -h",
       23,
       {1, -0.01L},
       {1, 0.5L},
       false,
       constant,
       "T = -0.01 is minus the step 0.01: the law divides by T + h = 0; give T another value or "
       "take another step"},
      {"integro-differentiating link, Tb = -h",
       24,
       {1, -0.01L},
       {1, 0.5L},
       false,
       constant,
       "Tb = -0.01 is minus the step 0.01: the law divides by Tb + h = 0; give Tb another value "
       "or take another step"},
      {"integro-differentiating link, Tb = 0 with the variable step",
       24,
       {1, 0},
       {1, 0.5L},
       true,
       variable,
       "Tb = 0: the variable-step run divides by Tb; give it a value other than 0 or take the "
       "constant step"},
      {"oscillatory link, a/h^2 + b/h + 1 = 0",
       26,
       {1, 0.25L, -1},
       {1, 1, 1},
       false,
       {"0.5", "10"},
       "a = 0.25, b = -1 with the step 0.5: the law divides by a/h^2 + b/h + 1 = 0; change a or b "
       "or take another step"},
      {"oscillatory link, a = 0 with the variable step",
       26,
       {1, 0, 1},
       {1, 1, 1},
       true,
       variable,
       "a = 0: the variable-step run divides by a; give it a value other than 0 (a link with a = "
       "0 is the aperiodic link with T = b) or take the constant step"},
      {"low-pass filter, Wo = 0",
       138,
       {1, 0},
       {1, 1},
       false,
       constant,
       "Wo = 0: a frequency of 0 divides the filter's law by zero; give Wo a value other than 0"},
      {"high-pass filter, Wo = 0",
       140,
       {1, 0},
       {1, 1},
       false,
       constant,
       "Wo = 0: a frequency of 0 divides the filter's law by zero; give Wo a value other than 0"},
      {"band-pass filter, W1 = 0",
       142,
       {0, 1, 1},
       {0.1L, 1, 1},
       false,
       constant,
       "W1 = 0: a frequency of 0 divides the filter's law by zero; give W1 a value other than 0"},
      {"band-pass filter, W2 = -1/h",
       142,
       {0.1L, -2, 1},
       {0.1L, 1, 1},
       false,
       {"0.5", "10"},
       "W2 = -2 with the step 0.5: the law divides by 1/(W2 h) + 1 = 0; give W2 another value or "
       "take another step"},
      {"second-order low-pass filter, Wo = 0",
       139,
       {0, 1},
       {1, 1},
       false,
       constant,
       "Wo = 0: a frequency of 0 divides the filter's law by zero; give Wo a value other than 0"},
      {"power of a constant, A < 0",
       75,
       {-2},
       {2},
       false,
       constant,
       "A = -2: A^x of a negative A has no real value at most x; A must be 0 or more"},
      {"logarithm of A t, A < 0",
       120,
       {-1},
       {1},
       false,
       constant,
       "A = -1: the logarithm of A t needs A t > 0, which a run with A <= 0 never reaches; A "
       "must be greater than 0"},
      {"decimal logarithm of A t, A = 0",
       121,
       {0},
       {1},
       false,
       constant,
       "A = 0: the logarithm of A t needs A t > 0, which a run with A <= 0 never reaches; A must "
       "be greater than 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHost host;
    Workbench bench(host);
    const bool generator = c.code >= 103;  // takes no input
    std::vector<BlockSpec> chain;
    if (!generator) chain.push_back({33, {}});
    chain.push_back({c.code, c.refused});
    chain.push_back({62, {}});
    BlockObject* block = Chain(bench.scheme(), chain)[generator ? 0 : 1];
    bench.settings().VariableStep = bench.settings().VariableStepChecked = c.variable;
    EXPECT_EQ(Solve(bench, host, c.answers),
              std::vector<std::string>{"error: Block " + std::to_string(block->Number) + " (" +
                                       BlockName(c.code) + "): " + c.reason});
    EXPECT_FALSE(bench.runState().context.hasResults);
    for (size_t i = 0; i < c.mended.size(); ++i) block->Parameters()[i].value = c.mended[i];
    host.QueueAnswer(c.answers);
    bench.SolveCommand();
    EXPECT_EQ(host.Lines("error: ").size(), 1u);
    EXPECT_TRUE(bench.runState().context.hasResults);
  }
}

TEST(BlockLibrarySchemesTest, TheDelayShiftsAStepByTInARun) {
  ScriptedHost host;
  Workbench bench(host);
  const auto blocks = Chain(bench.scheme(), {{33, {1}}, {31, {0.25L}}, {62, {}}});
  ASSERT_TRUE(bench.RunCommand());
  host.QueueAnswer({"0.01", "1"});
  bench.SolveCommand();
  ASSERT_TRUE(host.Lines("error: ").empty());
  EXPECT_EQ(blocks[1]->Output.ToDouble(), 1.0);
  const auto& line = static_cast<const DelayLink&>(*blocks[1]).Line();
  EXPECT_EQ(line.Length(), 26);
}

}  // namespace
}  // namespace veltan
