// A variable-step run evaluates its blocks several times per step, at times that go back when a
// step is retried. Each block family's representative, in a small rig, must give with the
// variable step what a fine constant step gives; a block that works with the constant step only
// makes the run a constant-step one, whatever the menu says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Catalogue.h"
#include "scheme/CellCodes.h"
#include "shell/Workbench.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

constexpr const char* kEndTime = "2";
constexpr const char* kFineStep = "0.0001";
constexpr const char* kAccuracy = "0.0001";

struct Rig {
  std::string what;
  std::function<std::vector<BlockObject*>(Scheme&)> draw;
  // What is compared: every block's output at the end, and what `extra` measures.
  std::function<std::vector<double>(const std::vector<BlockObject*>&)> extra = nullptr;
};

struct Outcome {
  std::vector<double> values;
  std::vector<std::string> errors, statuses;
  bool variable = false;  // the run was a variable-step one
};

// Runs the rig to T = 2 with the fine constant step, or with the variable step chosen in the
// menu (the dialog then asks what the run will be: end time and accuracy, or step and time).
Outcome RunRig(const Rig& rig, bool variableChosen) {
  ScriptedHost host;
  Workbench bench(host);
  const auto blocks = rig.draw(bench.scheme());
  auto& settings = bench.settings();
  settings.VariableStep = settings.VariableStepChecked = variableChosen;
  Outcome outcome;
  if (!bench.RunCommand()) {
    outcome.errors.push_back("the rig does not compile");
    return outcome;
  }
  if (settings.VariableStep)
    host.QueueAnswer({kEndTime, kAccuracy});
  else
    host.QueueAnswer({kFineStep, kEndTime});
  bench.SolveCommand();
  outcome.variable = settings.VariableStep;
  for (const BlockObject* block : blocks) outcome.values.push_back(block->Output.ToDouble());
  if (rig.extra)
    for (double value : rig.extra(blocks)) outcome.values.push_back(value);
  outcome.errors = host.Lines("error: ");
  outcome.statuses = host.Lines("status: ");
  return outcome;
}

// A ramp x = t (K = 1) through the block under test into an integrator: the block's output at
// the end and the integral of it over the run.
Rig RampThrough(const std::string& what, int code, std::vector<Extended> parameters = {}) {
  return {what, [code, parameters](Scheme& scheme) {
            return Chain(scheme, {{37, {}}, {code, parameters}, {27, {}}, {62, {}}});
          }};
}

TEST(VariableStepAgreementTest, EachFamilyAgreesWithAFineConstantStep) {
  const std::vector<Rig> rigs = {
      {"ramp source into an integrator",
       [](Scheme& scheme) {
         return Chain(scheme, {{37, {}}, {27, {}}, {62, {}}});
       }},
      {"oscillatory link in a closed loop with a summing junction",
       [](Scheme& scheme) {
         const ClosedLoop loop = DrawClosedLoop(scheme, 26, {1, 0.1L, 0.3L});
         return std::vector<BlockObject*>{loop.sum, loop.middle};
       }},
      {"aperiodic link",
       [](Scheme& scheme) {
         return Chain(scheme, {{37, {}}, {22, {1, 0.5L}}, {62, {}}});
       }},
      {"integro-differentiating link",
       [](Scheme& scheme) {
         return Chain(scheme, {{37, {}}, {24, {0.5L, 1}}, {62, {}}});
       }},
      RampThrough("transfer-function link, as entered by default", 28),
      {"controlled integrator without a control input",
       [](Scheme& scheme) {
         return Chain(scheme, {{37, {}}, {50, {}}, {62, {}}});
       }},
      RampThrough("amplifier", 30, {2}),
      RampThrough("inverter", 32),
      RampThrough("modulus", 38),
      RampThrough("sine function", 85),
      RampThrough("power of a constant", 75, {2}),
      RampThrough("asymmetric amplifier", 74, {1, 3, 1}),
      RampThrough("saturation", 67),
      RampThrough("dead zone", 69),
      RampThrough("additional-input selector", 54),
      RampThrough("pointer visualizer", 145),
      {"phase plane: the derivative of a lag's output, recorded at the end",
       [](Scheme& scheme) {
         return Chain(scheme, {{37, {}}, {22, {1, 0.1L}}, {63, {}}});
       },
       [](const std::vector<BlockObject*>& blocks) {
         // The last entry written is the second to last of the record in both runs.
         const auto& derivatives = dynamic_cast<const PhasePlane&>(*blocks[2]).Derivatives();
         return std::vector<double>{derivatives.at(derivatives.size() - 2).ToDouble()};
       }},
  };
  for (const Rig& rig : rigs) {
    SCOPED_TRACE(rig.what);
    const Outcome fine = RunRig(rig, false);
    const Outcome variable = RunRig(rig, true);
    ASSERT_EQ(std::vector<std::string>{}, fine.errors);
    ASSERT_EQ(std::vector<std::string>{}, variable.errors);
    EXPECT_TRUE(variable.variable);
    EXPECT_EQ(std::vector<std::string>{}, variable.statuses);
    ASSERT_EQ(fine.values.size(), variable.values.size());
    for (size_t i = 0; i < fine.values.size(); ++i)
      EXPECT_NEAR(fine.values[i], variable.values[i],
                  1e-3 * std::max(1.0, std::fabs(fine.values[i])))
          << "value " << i;
  }
}

// A block that counts steps, samples or sums per step makes the run a constant-step one with the
// step the dialog asked for: the very run of the constant-step menu, and the status line says
// why.
TEST(VariableStepAgreementTest, AConstantStepBlockMakesTheRunConstantStep) {
  struct Case {
    std::string what;
    int code;  // the block that works with the constant step only
    Rig rig;
    int number = 2;  // its number in the rig
  };
  const std::vector<Case> cases = {
      {"digital regulator", 102, RampThrough("", 102, {1, 0.1L, 0})},
      {"commutator",
       81,
       {"",
        [](Scheme& scheme) {
          return Chain(scheme, {{81, {0.5L}}, {27, {}}, {62, {}}});
        }},
       1},
      {"typical structure", 82, RampThrough("", 82)},
      {"optimization block", 47, RampThrough("", 47)},
      {"special-form modulator", 40, RampThrough("", 40)},
      {"second-kind modulator", 42, RampThrough("", 42)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(IsConstantStepCode(c.code));
    const Outcome constant = RunRig(c.rig, false);
    const Outcome chosenVariable = RunRig(c.rig, true);
    EXPECT_EQ(std::vector<std::string>{}, constant.errors);
    EXPECT_EQ(std::vector<std::string>{}, chosenVariable.errors);
    EXPECT_FALSE(chosenVariable.variable);
    EXPECT_EQ(constant.values, chosenVariable.values);
    EXPECT_EQ(std::vector<std::string>{}, constant.statuses);
    EXPECT_EQ(std::vector<std::string>{"status: Block " + std::to_string(c.number) + " (" +
                                       BlockName(c.code) +
                                       ") works with the constant step only: the run takes the "
                                       "constant step"},
              chosenVariable.statuses);
  }
}

// Every block code outside the constant-step set computes from the time of the evaluation and
// its state: none of them adds h or counts steps in its step.
TEST(VariableStepAgreementTest, TheConstantStepSetHoldsTheCountingAndSamplingBlocks) {
  for (int code : {35, 40, 42, 47, 102}) EXPECT_TRUE(IsConstantStepCode(code)) << code;
  for (int code : {17, 22, 28, 33, 37, 50, 54, 60, 61, 62, 63, 66, 67, 69, 70, 75, 78, 145})
    EXPECT_FALSE(IsConstantStepCode(code)) << code;
}

}  // namespace
}  // namespace veltan
