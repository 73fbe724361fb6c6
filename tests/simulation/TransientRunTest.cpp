#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "simulation/TransientRun.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

TimeCharacteristics& Recorder(BlockObject* block) {
  return dynamic_cast<TimeCharacteristics&>(*block);
}

bool PictureDrawn(ScriptedHost& host) {
  for (const auto& call : host.Recorded().calls)
    if (call.rfind("line", 0) == 0) return true;
  return false;
}

// A workbench with the scripted host.
class TransientRunTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  Workbench bench{host};

  std::vector<BlockObject*> Chain(const std::vector<BlockSpec>& blocks) {
    return veltan::Chain(bench.scheme(), blocks);
  }

  std::vector<int> RunOrderNumbers() {
    std::vector<int> numbers;
    for (const BlockObject* block : bench.scheme().Compiled->RunOrder)
      numbers.push_back(block->Number);
    return numbers;
  }

  // Run, then Solve answering the run dialog with `answer`.
  void Solve(std::vector<std::string> answer) {
    ASSERT_TRUE(bench.RunCommand()) << ::testing::PrintToString(host.Transcript());
    host.QueueAnswer(std::move(answer));
    bench.SolveCommand();
  }

  std::vector<GraphRequest> OpenGraphs(const BlockObject* block) {
    const size_t before = host.Graphs().size();
    bench.OpenBlock(block->Number);
    return {host.Graphs().begin() + static_cast<std::ptrdiff_t>(before), host.Graphs().end()};
  }
};

// --- real time and pause ------------------------------------------------------------------------

// Each step waits until h worth of 10 ms ticks have passed; a step below one tick is raised to
// 10 ms and the step count follows.
TEST_F(TransientRunTest, RealTimePacesEveryStepByTheTickCounter) {
  struct Case {
    const char* step;
    const char* time;
    double runStep;
    int steps;
    int waitsPerStep;
  };
  const Case cases[] = {{"0.005", "1", 0.01, 100, 1}, {"0.015", "0.3", 0.015, 20, 2}};
  for (const auto& c : cases) {
    ScriptedHost paced;
    Workbench run(paced);
    veltan::Chain(run.scheme(), {{33, {1}}, {62, {}}});
    paced.realTime = true;
    ASSERT_TRUE(run.RunCommand());
    paced.QueueAnswer({c.step, c.time});
    run.SolveCommand();
    EXPECT_TRUE(paced.Lines("error: ").empty()) << c.step;
    EXPECT_NEAR(c.runStep, run.settings().StepSize.ToDouble(), 1e-12) << c.step;
    EXPECT_EQ(c.steps, run.runState().context.N) << c.step;
    EXPECT_EQ(c.steps * c.waitsPerStep, paced.waits) << c.step;
  }
}

TEST_F(TransientRunTest, PauseShowsTheCurvesSoFarThenContinueOrStop) {
  for (const bool stop : {false, true}) {
    ScriptedHost paused;
    Workbench run(paused);
    const auto blocks = veltan::Chain(run.scheme(), {{37, {}}, {62, {}}});
    bool pausedOnce = false;
    size_t callsBeforePause = 0;
    paused.onProcessEvents = [&] {
      if (pausedOnce || run.runState().context.k < 40) return;
      pausedOnce = true;
      run.runState().PauseRequested = true;
      callsBeforePause = paused.Recorded().calls.size();
    };
    paused.onWait = [&] {
      if (paused.waits < 3) return;
      if (stop)
        run.runState().StopRequested = true;
      else
        run.runState().PauseRequested = false;
    };
    ASSERT_TRUE(run.RunCommand());
    paused.QueueAnswer({"0.01", "1"});
    run.SolveCommand();
    EXPECT_TRUE(pausedOnce);
    EXPECT_EQ(3, paused.waits);
    // The recorder's picture was drawn while paused.
    EXPECT_GT(paused.Recorded().calls.size(), callsBeforePause);
    if (stop) {
      EXPECT_EQ((std::vector<std::string>{"error: Процесс прерван пользователем"}),
                paused.Lines("error: "));
    } else {
      EXPECT_TRUE(paused.Lines("error: ").empty());
      const auto& values = Recorder(blocks[1]).Values(0);
      EXPECT_NEAR(0.98, values[98].ToDouble(), 1e-9);  // the ramp went on after the pause
    }
  }
}

// --- constant step ------------------------------------------------------------------------------

TEST_F(TransientRunTest, DefaultRunTakesAThousandStepsOfTheDefaultDialog) {
  const auto blocks = Chain({{33, {2}}, {62, {}}});
  Solve({});
  EXPECT_EQ((std::vector<std::string>{"prompt: Input Parameters: | Step(s)=0.010 | Time(s)=10.0"}),
            host.Transcript());
  const RunContext& run = bench.runState().context;
  // 10 / 0.01 in the 6-byte format lands a hair below 1000; the run still has 1000 steps.
  EXPECT_EQ(1000, run.N);
  EXPECT_EQ((std::vector<int>{1, 2}), RunOrderNumbers());
  const auto& recorder = Recorder(blocks[1]);
  ASSERT_EQ(1001u, recorder.Values(0).size());
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(2.0, recorder.Values(0)[i].ToDouble()) << i;
  EXPECT_NEAR(9.99, recorder.Times(0)[999].ToDouble(), 1e-9);
  EXPECT_TRUE(bench.runState().RunPrepared);
  EXPECT_FALSE(bench.runState().RunAborted);
  EXPECT_TRUE(PictureDrawn(host));
  const auto graphs = OpenGraphs(blocks[1]);
  ASSERT_EQ(1u, graphs.size());
  EXPECT_EQ(999u, graphs[0].curves[0].x.size());
}

TEST_F(TransientRunTest, StepCountIsTheWholeNumberOfStepsInTheTime) {
  struct Case {
    const char* step;
    const char* time;
    int steps;
  };
  const Case cases[] = {{"0.1", "1", 10},    {"0.01", "1", 100}, {"0.001", "12", 12000},
                        {"0.3", "1", 3},     {"0.25", "1.1", 4}, {"0.7", "7", 10},
                        {"0.01", "0.05", 5}, {"1", "1", 1}};
  for (const auto& c : cases) {
    Workbench fresh(host);
    veltan::Chain(fresh.scheme(), {{33, {}}, {62, {}}});
    ASSERT_TRUE(fresh.RunCommand());
    host.QueueAnswer({c.step, c.time});
    fresh.SolveCommand();
    EXPECT_EQ(c.steps, fresh.runState().context.N) << c.step << " " << c.time;
  }
  EXPECT_TRUE(host.Lines("error: ").empty());
}

TEST_F(TransientRunTest, FeedbackLoopIsCutAtTheBlockThatReadsThePreviousStep) {
  struct Case {
    int middle;
    std::vector<Extended> params;
    std::vector<double> recorded;  // the middle block's output at k = 0..3
  };
  const Case cases[] = {
      // The integrator comes first and reads the sum of the previous step: y += 5 (1 + y).
      {27, {10, 0}, {0, 5, 35, 215}},
      // A loop of static blocks is no error: the amplifier reads the previous sum.
      {30, {0.5}, {0, 0.5, 0.75, 0.875}},
  };
  for (const auto& c : cases) {
    bench.scheme().Clear();
    const ClosedLoop loop = DrawClosedLoop(bench.scheme(), c.middle, c.params);
    Solve({"0.5", "2"});
    EXPECT_TRUE(host.Lines("error: ").empty());
    EXPECT_EQ((std::vector<int>{loop.source->Number, loop.middle->Number, loop.sum->Number,
                                loop.recorder->Number}),
              RunOrderNumbers());
    const auto& values = Recorder(loop.recorder).Values(0);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(c.recorded[k], values[k].ToDouble()) << c.middle << " " << k;
    bench.EditCommand();
  }
}

TEST_F(TransientRunTest, LongRunComputesEveryStepAndThinsItsRecording) {
  const auto blocks = Chain({{37, {}}, {62, {}}});  // ramp K = 1 from 0: y = h k at step k
  const Extended h = 1.0L / 1024;
  Solve({"0.0009765625", "11.71875"});
  ASSERT_EQ(12000, bench.runState().context.N);
  const auto& recorder = Recorder(blocks[1]);
  // Every step from k = 0 is computed; entry 0 holds the last of steps 0..2, each value at its
  // own time.
  EXPECT_EQ(static_cast<double>(2 * h), recorder.Values(0)[0].ToDouble());
  EXPECT_EQ(static_cast<double>(2 * h), recorder.Times(0)[0].ToDouble());
  // Entry 2500 holds the last of steps 6000..6002.
  EXPECT_EQ(static_cast<double>(6002 * h), recorder.Values(0)[2500].ToDouble());
  EXPECT_EQ(static_cast<double>(6002 * h), recorder.Times(0)[2500].ToDouble());
  EXPECT_EQ(static_cast<double>(11999 * h), recorder.Times(0)[4999].ToDouble());
  EXPECT_EQ(0.0, recorder.Times(0)[5000].ToDouble());  // no step maps to it
  const auto graphs = OpenGraphs(blocks[1]);
  ASSERT_EQ(1u, graphs.size());
  EXPECT_EQ(4999u, graphs[0].curves[0].x.size());
}

// Every run computes its first step, however long: the pulse 1/h fires at k = 0.
TEST_F(TransientRunTest, DeltaPulseFiresAtTheFirstStepOfEveryRun) {
  struct Case {
    const char* time;
    double first;
  };
  const Case cases[] = {{"25", 4}, {"1250", 4}};  // h = 0.25: 100 and 5000 steps
  for (const auto& c : cases) {
    bench.EditCommand();
    bench.scheme().Clear();
    const auto blocks = Chain({{36, {}}, {62, {}}});
    Solve({"0.25", c.time});
    const auto& values = Recorder(blocks[1]).Values(0);
    EXPECT_EQ(c.first, values[0].ToDouble()) << c.time;
    for (int i = 1; i < 100; ++i) ASSERT_EQ(0.0, values[i].ToDouble()) << c.time << " " << i;
  }
  // 20000 steps: the recording thins the pulse away, but an integrator behind it sees its
  // area h / h = 1 from the first step on.
  bench.EditCommand();
  bench.scheme().Clear();
  const auto blocks = Chain({{36, {}}, {27, {}}, {62, {}}});
  Solve({"0.25", "5000"});
  const auto& values = Recorder(blocks[2]).Values(0);
  EXPECT_EQ(1.0, values[0].ToDouble());
  EXPECT_EQ(1.0, values[4999].ToDouble());
}

// --- ends of a run ------------------------------------------------------------------------------

TEST_F(TransientRunTest, AbnormalEndKeepsThePartialCurvesViewable) {
  enum class Press { Nothing, Stop, PortFailure };
  struct Case {
    Press press;
    std::vector<std::string> errors;
    int lastRecorded;  // index of the last recorded step
  };
  // y doubles plus one per step (h = 0.125, k = 8): y_k = 2^k - 1 passes 1e15 at k = 50.
  // Events are let through once the percentage first changes, after step 10.
  const Case cases[] = {
      {Press::Nothing, {"error: Process is not stable"}, 49},
      {Press::Stop, {"error: Процесс прерван пользователем"}, 10},
      {Press::PortFailure, {}, 10},  // the serial link has shown its own message
  };
  for (const auto& c : cases) {
    ScriptedHost local;
    Workbench run(local);
    local.onProcessEvents = [&] {
      if (c.press == Press::Stop) run.runState().StopRequested = true;
      if (c.press == Press::PortFailure) run.runState().PortFailure = true;
    };
    const ClosedLoop loop = DrawClosedLoop(run.scheme(), 27, {8, 0});
    ASSERT_TRUE(run.RunCommand());
    local.QueueAnswer({"0.125", "125"});
    run.SolveCommand();

    EXPECT_EQ(c.errors, local.Lines("error: "));
    const RunState& state = run.runState();
    EXPECT_TRUE(state.RunAborted);
    EXPECT_FALSE(state.StopRequested);
    EXPECT_FALSE(state.PortFailure);
    auto& recorder = Recorder(loop.recorder);
    const auto& values = recorder.Values(0);
    ASSERT_EQ(1001u, values.size());
    for (int k = 0; k <= std::min(c.lastRecorded, 30); ++k)
      EXPECT_EQ(std::ldexp(1.0, k) - 1, values[k].ToDouble()) << k;
    EXPECT_GT(values[c.lastRecorded].ToDouble(), 0.0);
    EXPECT_EQ(0.0, values[c.lastRecorded + 1].ToDouble());

    // The picture shows the partial curve, and opening the recorder shows the graph.
    EXPECT_TRUE(PictureDrawn(local));
    run.OpenBlock(recorder.Number);
    ASSERT_EQ(1u, local.Graphs().size());
    // Only the reached points: no false line back to the origin.
    EXPECT_EQ(static_cast<size_t>(c.lastRecorded + 1), local.Graphs()[0].curves[0].y.size());
    EXPECT_EQ(1023.0, local.Graphs()[0].curves[0].y[10]);

    // The next Solve starts afresh and can end normally.
    local.onProcessEvents = nullptr;
    local.QueueAnswer({"0.125", "2.5"});
    run.SolveCommand();
    EXPECT_EQ(c.errors, local.Lines("error: "));
    EXPECT_FALSE(run.runState().RunAborted);
    EXPECT_EQ(21u, recorder.Values(0).size());
    EXPECT_EQ(std::ldexp(1.0, 19) - 1, recorder.Values(0)[19].ToDouble());
  }
}

TEST_F(TransientRunTest, SolveOutsideTheRunRegimeOnlySaysSo) {
  Chain({{33, {}}, {62, {}}});
  host.QueueAnswer({});
  bench.SolveCommand();
  EXPECT_EQ((std::vector<std::string>{"notice: Solve in Run Regime only !"}), host.Transcript());
  EXPECT_FALSE(bench.runState().RunPrepared);
}

TEST_F(TransientRunTest, CancelledDialogMakesNoRunAndDiscardsThePreviousResults) {
  const auto blocks = Chain({{33, {}}, {62, {}}});
  Solve({"0.5", "2"});
  ASSERT_EQ(1u, OpenGraphs(blocks[1]).size());
  host.QueueCancel();
  bench.SolveCommand();
  EXPECT_TRUE(host.Lines("error: ").empty());
  EXPECT_TRUE(OpenGraphs(blocks[1]).empty());
  EXPECT_FALSE(Recorder(blocks[1]).HasRecord());
}

TEST_F(TransientRunTest, DialogIsShownAgainForAStepCountThatCannotRun) {
  Chain({{33, {}}, {62, {}}});
  for (const auto& answer : std::vector<std::vector<std::string>>{
           {"0", "10"}, {"-0.1", "10"}, {"1", "0.5"}, {"0.1", "-1"}, {"1e-30", "1e30"}}) {
    const size_t errors = host.Lines("error: ").size();
    const int prompts = host.PromptCount();
    ASSERT_TRUE(bench.RunCommand());
    host.QueueAnswer(answer);
    host.QueueCancel();
    bench.SolveCommand();
    EXPECT_EQ(errors + 1, host.Lines("error: ").size()) << answer[0] << " " << answer[1];
    EXPECT_EQ(prompts + 2, host.PromptCount()) << answer[0] << " " << answer[1];
    EXPECT_FALSE(bench.runState().context.hasResults);
  }
}

// --- variable step ------------------------------------------------------------------------------

TEST_F(TransientRunTest, VariableStepFollowsTheExactSolutionAtItsOutputPoints) {
  const auto blocks = Chain({{33, {}}, {22, {1, 1, 0}}, {62, {}}});
  bench.settings().VariableStep = true;
  bench.settings().VariableStepChecked = true;
  Solve({});
  EXPECT_EQ((std::vector<std::string>{"prompt: Input Parameters: | Time=10.0 | Eps=0.010"}),
            host.Transcript());
  const RunContext& run = bench.runState().context;
  EXPECT_EQ(214, run.N);
  const double H = 10.0 / 213;
  EXPECT_NEAR(H, bench.settings().StepSize.ToDouble(), 1e-12);
  // Entry m holds the value computed at output point m and its own time m H.
  const auto& values = Recorder(blocks[2]).Values(0);
  const auto& times = Recorder(blocks[2]).Times(0);
  ASSERT_EQ(215u, values.size());
  for (int m = 0; m <= 213; ++m) {
    EXPECT_NEAR(m * H, times[m].ToDouble(), 1e-9) << m;
    EXPECT_NEAR(1 - std::exp(-m * H), values[m].ToDouble(), 2e-3) << m;
  }
  EXPECT_TRUE(PictureDrawn(host));
  EXPECT_EQ(1u, OpenGraphs(blocks[2]).size());
}

TEST_F(TransientRunTest, VariableStepEndsWithTheIntegratorsMessage) {
  struct Case {
    const char* what;
    bool loop;     // the unstable integrator loop instead of step -> link -> recorder
    int linkCode;  // the chain's middle block
    std::vector<std::string> answer;
    int escapeAfter;
    std::string error;
    bool results;
    int recordedPoint;  // an output point recorded before the end, -1 for none
  };
  const Case cases[] = {
      {"no states", false, 30, {"10", "0.01"}, -1, "error: Неверные входные параметры ", false, -1},
      {"zero time", false, 22, {"0", "0.01"}, -1, "error: Неверные входные параметры ", false, -1},
      {"unstable", true, 27, {"10", "0.01"}, -1, "error: Процесс нестабильный ", true, 50},
      {"escape", false, 22, {"10", "0.01"}, 40, "error: Прервано пользователем ", true, 3},
      {"precision", false, 26, {"10", "1e-12"}, -1, "error: Not ensure precision ", true, -1},
  };
  for (const auto& c : cases) {
    ScriptedHost local;
    Workbench run(local);
    local.escapeAfterChecks = c.escapeAfter;
    auto& scheme = run.scheme();
    BlockObject* recorder = c.loop
                                ? DrawClosedLoop(scheme, 27, {8, 0}).recorder
                                : veltan::Chain(scheme, {{33, {}}, {c.linkCode, {}}, {62, {}}})[2];
    run.settings().VariableStep = run.settings().VariableStepChecked = true;
    ASSERT_TRUE(run.RunCommand());
    local.QueueAnswer(c.answer);
    run.SolveCommand();
    EXPECT_EQ(std::vector<std::string>{c.error}, local.Lines("error: ")) << c.what;
    // The run leaves through the Edit regime and compiles the scheme afresh.
    EXPECT_EQ(Regime::Run, run.ModeWord) << c.what;
    EXPECT_TRUE(scheme.Compiled.has_value()) << c.what;
    run.OpenBlock(recorder->Number);
    EXPECT_EQ(c.results ? 1u : 0u, local.Graphs().size()) << c.what;
    if (c.recordedPoint > 0) {
      // The values up to the stopping point are there.
      EXPECT_NE(0.0, Recorder(recorder).Values(0)[c.recordedPoint].ToDouble()) << c.what;
    }
  }
}

TEST_F(TransientRunTest, AConstantStepBlockMakesTheRunConstantStepWhateverTheMenuSays) {
  // A harmonic source only runs with a constant step: Run clears VariableStep, so Solve shows
  // Step and Time, and the run is the constant-step run the dialog asked for, N = T / h steps of
  // h, though the menu chose the variable step; the status line says so.
  const auto blocks = Chain({{34, {}}, {22, {}}, {62, {}}});
  bench.settings().VariableStep = true;
  bench.settings().VariableStepChecked = true;
  Solve({"0.5", "10"});
  EXPECT_FALSE(host.Transcript().empty());
  EXPECT_EQ("prompt: Input Parameters: | Step(s)=0.5 | Time(s)=10", host.Transcript()[0]);
  EXPECT_TRUE(host.Lines("error: ").empty());
  EXPECT_EQ(
      std::vector<std::string>{
          "status: Block 1 (Гармоническое воздействие) works with the constant "
          "step only: the run takes the constant step"},
      host.Lines("status: "));
  EXPECT_EQ(20, bench.runState().context.N);
  EXPECT_FALSE(bench.settings().VariableStep);
  EXPECT_FALSE(bench.runState().context.variableStep);
  EXPECT_DOUBLE_EQ(0.5, bench.settings().StepSize.ToDouble());
  EXPECT_NEAR(9.5, Recorder(blocks[2]).Times(0)[19].ToDouble(), 1e-12);

  // Solved again, the run is constant-step again and the dialog asks for the step at once.
  host.QueueAnswer({"0.5", "10"});
  bench.SolveCommand();
  EXPECT_TRUE(host.Lines("error: ").empty());
  EXPECT_FALSE(bench.settings().VariableStep);
  EXPECT_EQ(2u, host.Lines("status: ").size());
}

TEST_F(TransientRunTest, AVariableStepRunAfterTheConstantStepDialogNeedsTwoPoints) {
  // Without a constant-step block the first dialog still asks for the step (the variable step
  // is off until a Solve chose it), and the run integrates over N = T / h points: a single one
  // leaves no output interval, which is refused, not a crash.
  Chain({{33, {}}, {22, {}}, {62, {}}});
  bench.settings().VariableStepChecked = true;
  Solve({"1", "1"});
  EXPECT_EQ(std::vector<std::string>{"error: Неверные входные параметры "}, host.Lines("error: "));
}

}  // namespace
}  // namespace veltan

namespace veltan {
namespace {

// The run's counter shows the model time rounded to the step, not the drift of a long sum.
TEST(ShownModelTimeTest, RoundsToTheStepWithTheStepsDecimals) {
  const struct {
    long double t, h;
    const char* shown;
  } cases[] = {{2000.0002L, 1, "    2000"},
               {0.30000000000000004L, 0.1L, "     0.3"},
               {10.000000001L, Real48(0.01).ToExtended(), "   10.00"},
               {1.5L, 0.0005L, "  1.5000"},
               {3.25L, 0, "  3.2500"}};
  for (const auto& c : cases) EXPECT_EQ(c.shown, ShownModelTime(c.t, c.h)) << double(c.t);
}

}  // namespace
}  // namespace veltan
