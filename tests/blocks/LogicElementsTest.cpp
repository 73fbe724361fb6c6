#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockHarness.h"
#include "blocks/LogicElements.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Parameters.h"
#include "support/Opening.h"

namespace veltan {
namespace {

using testing::Harness;
using testing::kPlain;

struct GateCase {
  int code;
  std::vector<std::optional<double>> inputs;  // nullopt: not connected
  double expected;
};

TEST(LogicElementsTest, GatesOverTheConnectedInputs) {
  const auto none = std::nullopt;
  const GateCase cases[] = {
      {91, {0}, 1},
      {91, {0.3}, 0},
      {91, {-2}, 0},
      {92, {0.5, -2}, 1},  // any non-zero value is true
      {92, {1, 0, 1}, 0},
      {92, {1, none, 1}, 1},
      {92, {}, 1},
      {93, {0, 0, 0.1}, 1},
      {93, {0, 0}, 0},
      {93, {}, 0},
      {94, {1, 1}, 0},
      {94, {1, 0}, 1},
      {94, {}, 0},
      {95, {0, 0}, 1},
      {95, {0, 3}, 0},
      {95, {}, 1},
      // Exclusive OR: 1 when an odd number of inputs is true.
      {96, {1, 0}, 1},
      {96, {0, 1}, 1},
      {96, {1, 1}, 0},
      {96, {0, 0}, 0},
      {96, {1, 1, 1}, 1},
      {96, {1, 1, 0}, 0},
      {96, {2, none, 0}, 1},
      {96, {0.5, -0.5}, 0},
      {96, {}, 0},
  };
  for (const auto& c : cases) {
    Harness gate(c.code);
    for (size_t i = 0; i < c.inputs.size(); ++i)
      if (c.inputs[i]) gate.Feed(static_cast<int>(i), kPlain, *c.inputs[i]);
    gate.Reset();
    EXPECT_EQ(gate.Step(), c.expected) << "code " << c.code << " case " << (&c - cases);
  }
}

TEST(LogicElementsTest, NotGateWithoutInputKeepsItsOutput) {
  Harness gate(91);
  gate.Reset();
  gate.block->Output = 1;
  EXPECT_EQ(gate.Step(), 1);
}

struct ContactCase {
  int code;
  std::optional<double> control;  // through selector 54
  std::optional<double> signal;
  double expected;
};

TEST(LogicElementsTest, RelayContactsPassTheSignalByTheirControlInput) {
  const auto none = std::nullopt;
  const ContactCase cases[] = {
      {53, 0, 5, 0},     // normally open: an open contact passes nothing
      {53, 1, 5, 5},     // closed by the control input
      {53, -0.2, 5, 5},  // any non-zero control
      {53, none, 5, 0},  // no control input: open
      {53, 1, none, 0},  // no signal
      {52, 0, 5, 5},     // normally closed passes while the control is 0
      {52, 1, 5, 0},    {52, none, -3, -3},
  };
  for (const auto& c : cases) {
    Harness contact(c.code);
    if (c.control) contact.Feed(0, 54, *c.control);
    if (c.signal) contact.Feed(1, kPlain, *c.signal);
    contact.Reset();
    EXPECT_EQ(contact.Step(), c.expected) << "code " << c.code << " case " << (&c - cases);
  }
  // A control input through the second selector counts as well; the last signal input wins.
  Harness contact(53);
  contact.Feed(0, 55, 1);
  contact.Feed(1, kPlain, 2);
  contact.Feed(2, kPlain, 7);
  contact.Reset();
  EXPECT_EQ(contact.Step(), 7);
}

TEST(LogicElementsTest, SelectorsPassTheirInput) {
  for (int code : {54, 55}) {
    Harness selector(code);
    selector.Reset();
    EXPECT_EQ(selector.Step(), 0) << "without an input nothing changes";
    selector.Feed(0, kPlain, -1.5);
    EXPECT_EQ(selector.Step(), -1.5);
  }
}

// The controlled integrators over a sequence of control values, with h = 0.1, k = 2 and a
// signal of 1: each integrating step adds 0.2.
struct IntegratorCase {
  const char* what;
  int code;
  double memory, nu;
  std::vector<double> controls;  // per step, through selector 54
  std::vector<double> expected;  // output after each step
};

TEST(LogicElementsTest, ControlledIntegratorsIntegrateHoldOrClearByTheirControl) {
  const IntegratorCase cases[] = {
      {"50 with its control at 0 and no memory stays at 0", 50, 0, 0, {0, 0, 0}, {0, 0, 0}},
      {"50 integrates while the control is not 0", 50, 0, 0, {1, 1, 0.5}, {0.2, 0.4, 0.6}},
      {"50 with memory freezes the integral", 50, 1, 0, {1, 1, 0, 0, 1}, {0.2, 0.4, 0.4, 0.4, 0.6}},
      {"50 without memory clears it", 50, 0, 0, {1, 1, 0, 1}, {0.2, 0.4, 0, 0.2}},
      {"50 starts from 0 whatever Nu", 50, 0, 5, {1}, {0.2}},
      {"51 integrates while the control is 0", 51, 0, 0, {0, 0, 1, 0}, {0.2, 0.4, 0, 0.2}},
      {"51 starts from Nu", 51, 1, 5, {0, 1}, {5.2, 5.2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness integrator(c.code, 0.1L);
    integrator.Set(0, 2);
    integrator.Set(1, c.nu);
    static_cast<ControlledIntegrator&>(*integrator.block).Memory = c.memory;
    BlockObject& control = integrator.Feed(0, 54);
    integrator.Feed(1, kPlain, 1);
    integrator.Reset();
    EXPECT_EQ(integrator.block->Output.ToDouble(), c.nu) << "the output after reset is Nu";
    for (size_t i = 0; i < c.controls.size(); ++i) {
      control.Output = c.controls[i];
      EXPECT_NEAR(integrator.Step(), c.expected[i], 1e-11) << "step " << i;
    }
  }
}

TEST(LogicElementsTest, ControlledIntegratorSumsSeveralSignalInputs) {
  Harness integrator(51, 0.5L);
  integrator.Feed(0, kPlain, 1);
  integrator.Feed(1, kPlain, 3);
  integrator.Reset();
  EXPECT_EQ(integrator.Step(), 2);  // 0.5 * 1 * (1 + 3)
  EXPECT_EQ(integrator.Step(), 4);
}

// The state form follows the same rule: no change while held, and with Memory 0 the integral
// starts again from 0 when the control lets it go on.
TEST(LogicElementsTest, ControlledIntegratorStateFormHoldsAndRestarts) {
  Harness integrator(50);
  auto& block = *integrator.block;
  integrator.Set(0, 3);
  BlockObject& control = integrator.Feed(0, 54, 1);
  integrator.Feed(1, kPlain, 2);
  integrator.Reset();
  StateVector s{Real48(4)}, ds{Real48()};
  block.StateDerivatives(integrator.run, 0, s, ds);
  EXPECT_EQ(ds[0].ToDouble(), 6);  // k x
  control.Output = 0;              // held, Memory 0
  block.StateDerivatives(integrator.run, 0, s, ds);
  EXPECT_EQ(ds[0].ToDouble(), 0);
  block.OutputFromState(integrator.run, 0, s);
  EXPECT_EQ(block.Output.ToDouble(), 0);
  control.Output = 1;  // released: from 0 again
  block.StateDerivatives(integrator.run, 0, s, ds);
  block.OutputFromState(integrator.run, 0, s);
  EXPECT_EQ(block.Output.ToDouble(), 0);
  s[0] = 4.5;
  block.OutputFromState(integrator.run, 0, s);
  EXPECT_EQ(block.Output.ToDouble(), 0.5);

  // With memory the output stays where the integral was.
  static_cast<ControlledIntegrator&>(block).Memory = 1;
  control.Output = 0;
  block.StateDerivatives(integrator.run, 0, s, ds);
  EXPECT_EQ(ds[0].ToDouble(), 0);
  block.OutputFromState(integrator.run, 0, s);
  EXPECT_EQ(block.Output.ToDouble(), 0.5);
}

TEST(LogicElementsTest, ControlledIntegratorParametersMemoryAndTransferFunction) {
  auto block = CreateBlock(50);
  auto& integrator = static_cast<ControlledIntegrator&>(*block);
  block->Parameters()[0].value = 2;
  block->Parameters()[1].value = 0.5;
  integrator.Memory = 1;

  ParameterTable table;
  table.rows.push_back({"1", "name", "", "", 0});
  block->ListParameters(table);
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].parameter, "k");
  EXPECT_EQ(table.rows[1].parameter, "Nu");
  EXPECT_EQ(table.rows[2].parameter, "Memory");
  EXPECT_EQ(table.rows[2].exactValue, 1);

  // The file keeps k and Nu; Memory is not written.
  BinaryWriter out;
  block->SaveToFile(out);
  EXPECT_EQ(out.Bytes().size(), 12u);

  ScriptedHost host;
  ParameterDialog dialog(host);
  RunContext run;
  Opening opening(host, dialog, run);
  host.QueueAnswer({"3", "0", "0"});
  block->Open(opening.context);
  EXPECT_EQ(host.Transcript().back(), "prompt: Input Parameters: | K=3 | H y=0 | Memory=0");
  EXPECT_EQ(integrator.Memory.ToDouble(), 0);
  // The table's third row is Memory, set by its name.
  ASSERT_EQ(block->NamedParameters().at(2).name, "Memory");
  SetParameter(*block, "Memory", 2);
  EXPECT_EQ(integrator.Memory.ToDouble(), 2);

  EXPECT_EQ(block->Numerator().coef.at(0).ToDouble(), 3);
  EXPECT_EQ(block->Denominator().degree, 1);
  EXPECT_EQ(block->Denominator().coef.at(0).ToDouble(), 0);
}

}  // namespace
}  // namespace veltan
