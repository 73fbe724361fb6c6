/*
 * Tests that the typed simulation call on a workbench gives the same curves as the `simulate
 * --csv` command and as answering the run dialog, and that each refusal and early end is reported
 * in the result. `Csv` renders a result in the command's column layout so the two can be compared
 * as text, and `Options` builds the option sets. Each test opens the example scheme or draws its
 * own, runs it, and checks the outcome, message, counts, curves and the host transcript.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/scripted/ScriptedHost.h"
#include "scheme/SchemeFile.h"
#include "shell/Workbench.h"
#include "simulation/Simulation.h"
#include "support/CliRunner.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

// The example scheme that every comparison test opens, so the command, the dialog and the typed
// call all run the same model.
const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

// Writes one row per point of every curve, keyed by block and curve number, in the order
// `result.curves` iterates. The 17 significant digits let the text comparison with the command's
// file stand for a value-by-value comparison.
std::string Csv(const SimulationResult& result) {
  std::string csv = "block,curve,point,x,y\n";
  // The buffer holds two ints, an index and two 17-digit values; `snprintf` cuts a longer row
  // short rather than writing past the buffer.
  char line[160];
  for (const auto& [key, curve] : result.curves)
    for (size_t i = 0; i < curve.x.size(); ++i) {
      std::snprintf(line, sizeof line, "%d,%d,%zu,%.17g,%.17g\n", key.first, key.second, i,
                    curve.x[i], curve.y[i]);
      csv += line;
    }
  return csv;
}

// With `variable` and `accuracy` left at their defaults, a two-argument call describes a
// constant-step run.
SimulationOptions Options(Extended step, Extended time, bool variable = false,
                          Extended accuracy = 0.01) {
  SimulationOptions options;
  options.step = step;
  options.time = time;
  options.variableStep = variable;
  options.accuracy = accuracy;
  return options;
}

class SimulationCliTest : public testing::CliFolderTest {};

// What a script gets from the typed call is what `simulate --csv` writes, digit for digit.
TEST_F(SimulationCliTest, TheTypedCallGivesTheCurvesTheCliWrites) {
  struct Case {
    std::vector<std::string> args;
    SimulationOptions options;
  };
  // Each case pairs command flags with the options they should mean. The empty flag list stands
  // for the command's defaults, step 0.01 and time 10, and with `--variable` the step stays 0.01.
  const std::vector<Case> cases = {
      {{"--step", "0.02", "--time", "5"}, Options(0.02L, 5)},
      {{}, Options(0.01L, 10)},
      {{"--variable", "--time", "4", "--eps", "0.001"}, Options(0.01L, 4, true, 0.001L)},
  };
  for (const Case& c : cases) {
    const std::string csv = Path("out.csv").string();
    std::vector<std::string> args = {"simulate", kExample, "--csv", csv};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const testing::CliResult cli = Cli(args);
    ASSERT_EQ(0, cli.status) << cli.out;
    // A fresh host and bench for each case keeps each transcript check to that case's run alone.
    ScriptedHost host;
    Workbench bench(host);
    ASSERT_TRUE(bench.OpenScheme(kExample));
    const SimulationResult result = bench.Simulate(c.options);
    EXPECT_EQ(SimulationOutcome::Finished, result.outcome) << result.message;
    EXPECT_EQ(testing::ReadText(csv), Csv(result)) << c.args.size();
    EXPECT_TRUE(host.Transcript().empty()) << "an unwatched run shows nothing";
  }
}

class SimulationTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  Workbench bench{host};
};

// The run dialog asks its fields in its own order (step, time; time, accuracy); answering it
// computes what the typed call with the same values computes, bit for bit.
TEST_F(SimulationTest, TheRunDialogAndTheTypedCallComputeTheSame) {
  struct Case {
    bool variable;
    std::vector<std::string> answers;
    SimulationOptions options;
  };
  // Answers come in dialog order: step then time for the constant step, time then accuracy for the
  // variable step.
  for (const Case& c : std::vector<Case>{
           {false, {"0.05", "3"}, Options(0.05L, 3)},
           {true, {"3", "0.001"}, Options(0.01L, 3, true, 0.001L)},
       }) {
    ScriptedHost dialogHost;
    Workbench dialogBench(dialogHost);
    ASSERT_TRUE(dialogBench.OpenScheme(kExample));
    // Both flags are set so that the dialog opens in its variable-step form.
    dialogBench.settings().VariableStep = c.variable;
    dialogBench.settings().VariableStepChecked = c.variable;
    ASSERT_TRUE(dialogBench.RunCommand());
    dialogHost.QueueAnswer(c.answers);
    dialogBench.SolveCommand();
    const auto byDialog = RecordedCurvesOf(dialogBench.scheme(), dialogBench.runState().context);

    ASSERT_TRUE(bench.OpenScheme(kExample));
    const SimulationResult typed = bench.Simulate(c.options);
    ASSERT_EQ(SimulationOutcome::Finished, typed.outcome);
    ASSERT_EQ(byDialog.size(), typed.curves.size());
    for (const auto& [key, curve] : typed.curves) {
      EXPECT_EQ(byDialog.at(key).x, curve.x);
      EXPECT_EQ(byDialog.at(key).y, curve.y);
    }
    // Besides the curves, the dialog and the typed call must leave the same end time and step in
    // the settings.
    EXPECT_EQ(Extended(dialogBench.settings().EndTime), Extended(bench.settings().EndTime));
    EXPECT_EQ(Extended(dialogBench.settings().StepSize), Extended(bench.settings().StepSize));
  }
}

// The dialog shows the typed call's refusal and asks again until its values give a run.
TEST_F(SimulationTest, TheRunDialogAsksAgainWithTheRefusalsMessage) {
  ASSERT_TRUE(bench.OpenScheme(kExample));
  ASSERT_TRUE(bench.RunCommand());
  // The first answer is refused for its zero step, so the dialog asks again. The second gives 2 /
  // 0.5 = 4 steps, hence N is 4.
  host.QueueAnswer({"0", "10"});
  host.QueueAnswer({"0.5", "2"});
  bench.SolveCommand();
  EXPECT_EQ((std::vector<std::string>{
                "prompt: Input Parameters: | Step(s)=0 | Time(s)=10",
                "error: Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to "
                "2147483647",
                "prompt: Input Parameters: | Step(s)=0.5 | Time(s)=2"}),
            host.Transcript());
  EXPECT_EQ(4, bench.runState().context.N);
  EXPECT_TRUE(bench.runState().context.hasResults);
}

TEST_F(SimulationTest, EachEndOfARunIsInTheRecord) {
  // A loop around an integrator-like gain of 8 that grows beyond the limit.
  DrawClosedLoop(bench.scheme(), 27, {8});
  // With h = 0.125 and T = 125 the run plans 125 / 0.125 = 1000 steps (`stepCount`), but the
  // loop's growth stops it after 50 (`steps`), and those 50 points stay in the curve.
  SimulationResult unstable = bench.Simulate(Options(0.125L, 125));
  EXPECT_EQ(SimulationOutcome::Unstable, unstable.outcome);
  EXPECT_EQ("Process is not stable", unstable.message);
  EXPECT_EQ(50, unstable.steps);
  EXPECT_EQ(1000, unstable.stepCount);
  ASSERT_EQ(1u, unstable.curves.size());
  EXPECT_EQ(50u, unstable.curves.at({4, 1}).x.size()) << "the points reached, kept";

  // The stop flag is already set before the run starts, so the run ends as stopped rather than
  // finishing.
  std::atomic<bool> stop{true};
  SimulationOptions stopped = Options(0.125L, 125);
  stopped.stop = &stop;
  const SimulationResult result = bench.Simulate(stopped);
  EXPECT_EQ(SimulationOutcome::Stopped, result.outcome);
  EXPECT_EQ("Процесс прерван пользователем", result.message);

  EXPECT_TRUE(host.Transcript().empty());
}

TEST_F(SimulationTest, OptionsTheDialogWouldRefuseGiveNoRun) {
  ASSERT_TRUE(bench.OpenScheme(kExample));
  const std::string dialogRefusal =
      "Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to 2147483647";
  struct Case {
    SimulationOptions options;
    std::string message;
  };
  // Each constant-step case is refused with the dialog's message, while the variable-step case
  // with an infinite time gets a message of its own. No case leaves any curves.
  for (const Case& c : std::vector<Case>{
           {Options(0, 10), dialogRefusal},
           {Options(-0.01L, 10), dialogRefusal},
           {Options(0.5L, 0.1L), dialogRefusal},
           {Options(1e-12L, 1e6L), dialogRefusal},
           {Options(std::numeric_limits<Extended>::quiet_NaN(), 10), dialogRefusal},
           {Options(1e300L, 1e301L), dialogRefusal},
           {Options(0.01L, std::numeric_limits<Extended>::infinity(), true),
            "Time and Eps must be numbers"},
       }) {
    const SimulationResult result = bench.Simulate(c.options);
    EXPECT_EQ(SimulationOutcome::Refused, result.outcome) << c.message;
    EXPECT_EQ(c.message, result.message);
    EXPECT_TRUE(result.curves.empty());
  }
  // Watched, the refusal is shown as the dialog shows it.
  SimulationOptions watched = Options(0, 10);
  watched.watched = true;
  bench.Simulate(watched);
  EXPECT_EQ(std::vector<std::string>{"error: " + dialogRefusal}, host.Transcript());
}

TEST_F(SimulationTest, ASchemeThatDoesNotCompileIsRefused) {
  // No scheme has been opened or drawn on this bench, so the call meets an empty scheme.
  SimulationResult empty = bench.Simulate(Options(0.01L, 1));
  EXPECT_EQ(SimulationOutcome::Refused, empty.outcome);
  EXPECT_EQ("The scheme is empty", empty.message);
}

TEST_F(SimulationTest, AConstantStepBlockMakesAVariableStepRequestConstant) {
  // The typical structure (code 82) works with the constant step only.
  Chain(bench.scheme(), {{37, {}}, {82, {}}, {62, {}}});
  const SimulationResult result = bench.Simulate(Options(0.01L, 2, true));
  EXPECT_EQ(SimulationOutcome::Finished, result.outcome) << result.message;
  EXPECT_FALSE(result.variableStep);
  EXPECT_EQ(200, result.stepCount);
  EXPECT_EQ(200, result.steps);
  EXPECT_NEAR(2.0, result.modelTime, 1e-9);
}

}  // namespace
}  // namespace veltan
