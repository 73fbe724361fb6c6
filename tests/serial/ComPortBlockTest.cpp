#include <gtest/gtest.h>

#include "blocks/ComPortBlock.h"
#include "blocks/RecordingBlocks.h"
#include "scheme/CellCodes.h"
#include "serial/ByteCode.h"
#include "serial/SerialSupport.h"
#include "shell/Workbench.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

using testing::Equipment;
using testing::PseudoTerminal;

constexpr Extended q = kByteQuantum;

std::vector<double> RecordedValues(const BlockObject* recorder, const RunContext& run) {
  const auto& block = dynamic_cast<const RecordingBlock&>(*recorder);
  std::vector<double> values;
  const auto curves = block.RecordedCurves();
  if (curves.empty()) return values;
  for (int i = 0; i < block.ExportedPoints(run); ++i) values.push_back(curves[0].y[i].ToDouble());
  return values;
}

// Step source -> COM-port block (port COM2) -> recorder, the port on a pseudo-terminal whose far
// end the test plays; ticks are simulated, one 10 ms tick per wait.
class ComPortBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(line.Ready());
    host.Serial()->MapPort("COM2", line.Path());
    blocks = Chain(bench.scheme(), {{33, {2}}, {144, {2}}, {62, {}}});
  }

  // Runs 0.2 s with h = 0.01 (20 steps) in real time, the equipment answering at every wait.
  void RunAgainst(Equipment& equipment, const char* time = "0.2") {
    host.realTime = true;
    host.onWait = [&] { equipment.Serve(); };
    ASSERT_TRUE(bench.RunCommand());
    host.QueueAnswer({"0.01", time});
    bench.SolveCommand();
  }
  std::vector<double> Recorded() { return RecordedValues(blocks[2], bench.runState().context); }

  PseudoTerminal line;
  ScriptedHost host;
  Workbench bench{host};
  std::vector<BlockObject*> blocks;
};

TEST_F(ComPortBlockTest, MachineTimeIsTransparentAndLeavesThePortAlone) {
  ASSERT_TRUE(bench.RunCommand());
  host.QueueAnswer({"0.01", "0.1"});
  bench.SolveCommand();
  EXPECT_EQ(std::vector<double>(10, 2.0), Recorded());
  EXPECT_FALSE(host.Serial()->Connected());
  EXPECT_TRUE(host.Lines("error: ").empty());
}

// One character each way per step: the first step waits 150 ms for the answer to its own
// character; every later step reads the answer to the character of the step before.
TEST_F(ComPortBlockTest, RealTimeExchangesOneCharacterPerStep) {
  int answers = 0;
  Equipment equipment(line, host, [&](std::uint8_t) { return std::uint8_t(140 + answers++); });
  RunAgainst(equipment);
  EXPECT_TRUE(host.Lines("error: ").empty()) << ::testing::PrintToString(host.Transcript());
  EXPECT_EQ(std::vector<std::uint8_t>(20, EncodeSent(2)), equipment.received);
  const auto values = Recorded();
  ASSERT_EQ(20u, values.size());
  EXPECT_DOUBLE_EQ(double(13 * q), values[0]);  // 140, the answer to step 0's character
  for (int k = 1; k < 20; ++k)
    EXPECT_DOUBLE_EQ(double((13 + k - 1) * q), values[k]) << "step " << k;
  // 15 waits of 10 ms in the first step, then one per step.
  EXPECT_EQ(15 + 19, host.waits);
}

TEST_F(ComPortBlockTest, AnEchoingDeviceGivesAboutMinusTheInputAnd127Holds) {
  int answered = 0;
  Equipment equipment(line, host, [&](std::uint8_t byte) -> std::optional<std::uint8_t> {
    return ++answered > 10 ? 127 : byte;
  });
  RunAgainst(equipment);
  const auto values = Recorded();
  ASSERT_EQ(20u, values.size());
  // 2 is sent as 77 (51 quanta); 77 read back is -51 quanta.
  for (const double y : values) EXPECT_DOUBLE_EQ(double(-51 * q), y);
}

TEST_F(ComPortBlockTest, ClosingTheFarEndEndsTheRunOnceWithTheSystemsReason) {
  Equipment equipment(line, host, [](std::uint8_t) { return std::uint8_t(130); });
  host.realTime = true;
  host.onWait = [&] {
    if (bench.runState().context.k == 8) line.Close();
    equipment.Serve();
  };
  ASSERT_TRUE(bench.RunCommand());
  host.QueueAnswer({"0.01", "0.5"});
  bench.SolveCommand();
  EXPECT_EQ(std::vector<std::string>{"error: COM2 (" + line.Path() +
                                     ") has gone away: Input/output error"},
            host.Lines("error: "));
  EXPECT_TRUE(bench.runState().RunAborted);
  EXPECT_FALSE(host.Serial()->Connected());
  // The curve up to the failure stays for viewing.
  const auto values = Recorded();
  EXPECT_GE(values.size(), 8u);
  EXPECT_LE(values.size(), 10u);
  EXPECT_DOUBLE_EQ(double(3 * q), values[1]);
}

TEST_F(ComPortBlockTest, APortThatCannotBeOpenedStopsTheRunBeforeItsFirstStep) {
  host.Serial()->MapPort("COM2", line.Path() + "-missing");
  Equipment equipment(line, host, [](std::uint8_t) { return std::uint8_t(130); });
  RunAgainst(equipment);
  EXPECT_EQ(std::vector<std::string>{"error: Cannot open COM2 (" + line.Path() +
                                     "-missing): No such file or directory"},
            host.Lines("error: "));
  EXPECT_EQ(0, host.waits);
  EXPECT_EQ(0u, host.Serial()->SentCount());
  EXPECT_LE(Recorded().size(), 1u) << "nothing past the starting point";
}

// The block forces the constant-step run: with the variable step chosen in the menu, the run is
// the constant-step one the dialog asked for, and the status line says so.
TEST_F(ComPortBlockTest, TheVariableStepGivesWayToTheConstantStep) {
  EXPECT_TRUE(IsConstantStepCode(144));
  bench.settings().VariableStep = bench.settings().VariableStepChecked = true;
  ASSERT_TRUE(bench.RunCommand());
  EXPECT_FALSE(bench.settings().VariableStep);
  host.QueueAnswer({"0.01", "0.1"});
  bench.SolveCommand();
  EXPECT_TRUE(host.Lines("error: ").empty());
  EXPECT_EQ(1u, host.Lines("status: ").size());
  EXPECT_FALSE(bench.runState().context.variableStep);
  EXPECT_EQ(std::vector<double>(10, 2.0), Recorded());
  EXPECT_FALSE(host.Serial()->Connected());
}

TEST_F(ComPortBlockTest, OpeningTheBlockChecksItsPort) {
  ASSERT_TRUE(bench.RunCommand());
  host.QueueAnswer({"2.4"});  // rounded to 2
  bench.OpenBlock(blocks[1]->Number);
  EXPECT_TRUE(host.Serial()->Connected());
  EXPECT_EQ("COM2", host.Serial()->PortName());
  EXPECT_TRUE(host.Lines("error: ").empty());
  host.Serial()->Close();
  host.QueueAnswer({"9"});
  bench.OpenBlock(blocks[1]->Number);
  EXPECT_EQ(std::vector<std::string>{"error: Cannot open COM9 (/dev/ttyS8): No such file or "
                                     "directory"},
            host.Lines("error: "));
}

}  // namespace
}  // namespace veltan
