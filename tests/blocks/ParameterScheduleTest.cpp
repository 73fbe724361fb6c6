#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/ParameterSchedule.h"
#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

// Step (C = 1) -> amplifier -> time characteristics, and the schedule block apart:
// blocks 1 step, 2 amplifier, 3 schedule, 4 recorder.
struct ScheduledScheme {
  ScriptedHost host;
  Workbench bench{host};
  BlockObject* amplifier;
  BlockObject* schedule;
  BlockObject* recorder;

  ScheduledScheme() {
    Scheme& scheme = bench.scheme();
    PlaceBlock(scheme, 1, 1, 33, {1});
    RunRight(scheme, 2, 4, 5);
    amplifier = PlaceBlock(scheme, 6, 1, 30, {2});
    PlaceBlock(scheme, 8, 6, 78);
    RunRight(scheme, 2, 9, 10);
    recorder = PlaceBlock(scheme, 11, 1, 62);
    schedule = scheme.BlockAt(8, 6);
  }
  const ParameterSchedule& Schedule() const { return static_cast<ParameterSchedule&>(*schedule); }
  // The amplifier's gain marked and scheduled in one region: `value` from time `from` on.
  void ScheduleGainInOneRegion(const char* from, const char* value) {
    amplifier->Parameters()[0].mark = 1;
    host.QueueAnswer({"1"});
    host.QueueAnswer({from, value});
    bench.OpenBlock(schedule->Number);
  }
};

TEST(ParameterScheduleTest, GainFollowsItsRegionsAndResetRestoresIt) {
  ScheduledScheme s;
  s.amplifier->Parameters()[0].mark = 1;
  s.host.QueueAnswer({"2"});
  s.host.QueueAnswer({"0", "1"});
  s.host.QueueAnswer({"5", "3"});
  s.bench.OpenBlock(s.schedule->Number);
  const auto prompts = s.host.Lines("prompt: ");
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[0], "prompt: Области разбиения | bloc  k2  n=2");
  EXPECT_EQ(prompts[1], "prompt: Области разбиения | t1=0 | k2  t1<t<t2=1");
  EXPECT_EQ(prompts[2], "prompt: Области разбиения | t2=5 | k2  t>t2=3");
  ASSERT_EQ(s.Schedule().DrivenParameters().size(), 1u);

  ASSERT_TRUE(s.bench.RunCommand());
  s.host.QueueAnswer({"0.01", "10"});
  s.bench.SolveCommand();
  ASSERT_TRUE(s.host.Lines("error: ").empty());
  const auto& values = static_cast<const TimeCharacteristics&>(*s.recorder).Values(0);
  EXPECT_EQ(values[10].ToDouble(), 1);  // from the start, the gain of the first region
  EXPECT_EQ(values[480].ToDouble(), 1);
  EXPECT_EQ(values[520].ToDouble(), 3);  // from t = 5 on
  EXPECT_EQ(values[999].ToDouble(), 3);
  EXPECT_EQ(s.amplifier->Parameters()[0].value.ToDouble(), 3);
  // A new reset gives the gain back as it was when the schedule was set.
  s.schedule->ResetState(s.bench.runState().context);
  EXPECT_EQ(s.amplifier->Parameters()[0].value.ToDouble(), 2);
}

TEST(ParameterScheduleTest, WithoutMarkedParametersNothingIsAskedOrChanged) {
  ScheduledScheme s;
  s.bench.OpenBlock(s.schedule->Number);
  EXPECT_EQ(s.host.PromptCount(), 0);
  EXPECT_TRUE(s.Schedule().DrivenParameters().empty());
  ASSERT_TRUE(s.bench.RunCommand());
  s.host.QueueAnswer({"0.01", "1"});
  s.bench.SolveCommand();
  EXPECT_EQ(s.amplifier->Parameters()[0].value.ToDouble(), 2);
}

TEST(ParameterScheduleTest, ACancelledDialogKeepsTheScheduleAsItWas) {
  ScheduledScheme s;
  s.ScheduleGainInOneRegion("2", "7");
  ASSERT_EQ(s.Schedule().Regions(0), 1);
  s.host.QueueAnswer({"2"});
  s.host.QueueAnswer({"0", "1"});
  s.host.QueueCancel();
  s.bench.OpenBlock(s.schedule->Number);
  EXPECT_EQ(s.Schedule().Regions(0), 1);
  EXPECT_EQ(s.Schedule().Time(0, 0).ToDouble(), 2);
  EXPECT_EQ(s.Schedule().Value(0, 0).ToDouble(), 7);
}

// The clock moves with the run's steps, not with how often a step evaluates the block (as the
// variable-step run does at every evaluation of the derivatives).
TEST(ParameterScheduleTest, ClockCountsStepsNotEvaluations) {
  ScheduledScheme s;
  s.ScheduleGainInOneRegion("0.375", "9");
  RunContext run;
  run.h = 0.125;
  run.blocks = &s.bench.scheme().BlockList();
  s.schedule->ResetState(run);
  for (run.k = 0; run.k < 2; ++run.k)
    for (int evaluation = 0; evaluation < 5; ++evaluation) s.schedule->Step(run);
  EXPECT_EQ(s.amplifier->Parameters()[0].value.ToDouble(), 2) << "t = 0.25 after two steps";
  s.schedule->Step(run);
  EXPECT_EQ(s.amplifier->Parameters()[0].value.ToDouble(), 9);
}

// In a variable-step run each evaluation takes the values of its own time, which goes back when
// the integrator retries a step with a shorter one.
TEST(ParameterScheduleTest, VariableStepEvaluationsTakeTheValuesOfTheirOwnTime) {
  ScheduledScheme s;
  s.ScheduleGainInOneRegion("0.375", "9");
  RunContext run;
  run.variableStep = true;
  run.h = 10.0L / 213;
  run.blocks = &s.bench.scheme().BlockList();
  s.schedule->ResetState(run);
  const double initial = s.amplifier->Parameters()[0].value.ToDouble();
  ASSERT_NE(initial, 9);
  const std::pair<Extended, double> evaluations[] = {{0, initial},    {0.25L, initial}, {0.4L, 9},
                                                     {0.3L, initial}, {0.375L, 9},      {2, 9}};
  for (const auto& [t, expected] : evaluations) {
    run.t = t;
    s.schedule->Step(run);
    EXPECT_EQ(s.amplifier->Parameters()[0].value.ToDouble(), expected) << "t = " << double(t);
  }
}

// A driven block that is erased is no longer driven; its successor at the place is not driven
// unless it is of the same code.
TEST(ParameterScheduleTest, AnErasedBlockIsNoLongerDriven) {
  ScheduledScheme s;
  s.ScheduleGainInOneRegion("0", "9");
  Scheme& scheme = s.bench.scheme();
  Put(scheme, 6, 1, 0);
  BlockObject* replacement = PlaceBlock(scheme, 6, 1, 22, {5});
  RunContext run;
  run.blocks = &scheme.BlockList();
  s.schedule->ResetState(run);
  s.schedule->Step(run);
  EXPECT_EQ(replacement->Parameters()[0].value.ToDouble(), 5);
}

TEST(ParameterScheduleTest, AtMostTenParametersAndTheUserIsTold) {
  ScriptedHost host;
  Workbench bench(host);
  Scheme& scheme = bench.scheme();
  for (int i = 0; i < 11; ++i) PlaceBlock(scheme, 1 + 4 * i, 1, 30)->Parameters()[0].mark = 1;
  BlockObject* schedule = PlaceBlock(scheme, 1, 6, 78);
  for (int i = 0; i < 10; ++i) host.QueueAnswer({"0"});
  bench.OpenBlock(schedule->Number);
  EXPECT_EQ(
      host.Lines("notice: "),
      std::vector<std::string>{"notice: Only the first 10 marked parameters can be scheduled."});
  EXPECT_EQ(static_cast<ParameterSchedule&>(*schedule).DrivenParameters().size(), 10u);
  EXPECT_EQ(host.PromptCount(), 10);
}

}  // namespace
}  // namespace veltan
