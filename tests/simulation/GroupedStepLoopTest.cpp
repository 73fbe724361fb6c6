// The grouped constant-step loop (blocks of one type called without the virtual table, Stop and
// port failures looked at once a step, chains of lags run as a wavefront of several steps)
// against the plain one that checks after every block: the same recordings, outcome, message and
// steps, bit for bit.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "simulation/Simulation.h"
#include "simulation/TransientRun.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

struct LoopResult {
  RunReport report;
  std::map<std::pair<int, int>, SimulationCurve> curves;
};

// How a run is watched or ended from outside.
enum class Watch { None, Watched, StopAtEvents, StopFlag };

LoopResult RunOnce(const std::function<void(Scheme&)>& draw, Extended h, Extended T, Watch watch,
                   bool blockByBlock) {
  ScriptedHost host;
  Workbench bench(host);
  // Events are let through once a percent: Stop pressed there ends the run at the next step.
  if (watch == Watch::StopAtEvents)
    host.onProcessEvents = [&] {
      if (bench.runState().context.k >= 30) bench.runState().StopRequested = true;
    };
  const std::atomic<bool> raised{true};
  draw(bench.scheme());
  EXPECT_TRUE(bench.RunCommand()) << ::testing::PrintToString(host.Transcript());
  LoopResult result;
  if (!bench.scheme().Compiled) return result;
  SimulationOptions options;
  options.step = h;
  options.time = T;
  EXPECT_EQ("", PrepareSimulation(*bench.scheme().Compiled, options, bench.settings(),
                                  bench.runState()));
  RunOptions runOptions;
  runOptions.interactive = watch == Watch::Watched || watch == Watch::StopAtEvents;
  if (watch == Watch::StopFlag) runOptions.stop = &raised;
  runOptions.blockByBlock = blockByBlock;
  result.report =
      TransientRun(bench.scheme(), bench.settings(), bench.runState(), host).Run(runOptions);
  result.curves = RecordedCurvesOf(bench.scheme(), bench.runState().context);
  return result;
}

std::vector<BlockSpec> LagChain(int lags, std::vector<BlockSpec> tail) {
  std::vector<BlockSpec> blocks{{33, {1}}};
  for (int i = 0; i < lags; ++i) blocks.push_back({22, {1, 0.05 + 0.01 * i, 0}});
  blocks.insert(blocks.end(), tail.begin(), tail.end());
  return blocks;
}

// Source -> lag -> lag -> tee: on to a third lag and a recorder, and down to a second recorder
// that reads the middle of the chain.
void DrawChainWithMidRecorder(Scheme& scheme) {
  Chain(scheme, {{33, {1}}, {22, {1, 0.1, 0}}, {22, {2, 0.3, 0}}});
  Put(scheme, 12, 2, kTeeLeftRightDown);
  Put(scheme, 13, 2, kArrowRight);
  PlaceBlock(scheme, 14, 1, 22, {1, 0.2, 0});
  Put(scheme, 17, 2, kArrowRight);
  PlaceBlock(scheme, 18, 1, 62);
  VerticalLine(scheme, 12, 3, 5);
  Put(scheme, 12, 6, kCornerUpRight);
  Put(scheme, 13, 6, kArrowRight);
  PlaceBlock(scheme, 14, 5, 62);
}

TEST(GroupedStepLoopTest, GivesThePlainLoopsResultsBitForBit) {
  struct Case {
    const char* name;
    std::function<void(Scheme&)> draw;
    Extended h, T;
    Watch watch;
    RunOutcome outcome;
    std::int32_t steps;  // steps completed
    size_t curves;
  };
  const Case cases[] = {
      {"lag chain",
       [](Scheme& s) { Chain(s, LagChain(12, {{62, {}}})); },
       0.01, 5, Watch::None, RunOutcome::Completed, 500, 1},
      {"watched lag chain",
       [](Scheme& s) { Chain(s, LagChain(12, {{62, {}}})); },
       0.01, 5, Watch::Watched, RunOutcome::Completed, 500, 1},
      // Events after step 30 (the first step of the seventh percent, 6 * 499 / 100 = 29.94).
      {"lag chain stopped by the user",
       [](Scheme& s) { Chain(s, LagChain(12, {{62, {}}})); },
       0.01, 5, Watch::StopAtEvents, RunOutcome::Aborted, 31, 1},
      // The flag is looked at after step 0.
      {"lag chain stopped from elsewhere",
       [](Scheme& s) { Chain(s, LagChain(12, {{62, {}}})); },
       0.01, 50, Watch::StopFlag, RunOutcome::Aborted, 0, 1},
      {"lag chain into an integrator",
       [](Scheme& s) { Chain(s, LagChain(5, {{27, {2, 0}}, {62, {}}})); },
       0.01, 5, Watch::None, RunOutcome::Completed, 500, 1},
      {"loop cut at a delay",
       [](Scheme& s) { DrawClosedLoop(s, 31, {0.3}); },
       0.01, 5, Watch::None, RunOutcome::Completed, 500, 1},
      {"loop cut at an integrator",
       [](Scheme& s) { DrawClosedLoop(s, 27, {3, 0}); },
       0.01, 5, Watch::None, RunOutcome::Completed, 500, 1},
      {"recorder reading mid-chain", DrawChainWithMidRecorder, 0.01, 5, Watch::None,
       RunOutcome::Completed, 500, 2},
      // The fourth lag, T = -2 h, takes y := 2 y - x every step: its output passes 1e15 in
      // magnitude at step 52, before the links after it take that step.
      {"unstable lag chain",
       [](Scheme& s) {
         Chain(s, {{33, {1}}, {22, {1, 0.01, 0}}, {22, {1, 0.03, 0}}, {22, {1, 0.02, 0}},
                   {22, {1, -0.02, 0}}, {22, {1, 0.05, 0}}, {22, {1, 0.01, 0}}, {62, {}}});
       },
       0.01, 5, Watch::None, RunOutcome::Aborted, 52, 1},
      // y1 = 1000 k h after step k (h = 1), then 1e6 y1 and 1e12 y1: the second amplifier passes
      // 1e15 at step k = 1 (0-based), where y1 = 2000; the recorder misses that step.
      {"unstable chain",
       [](Scheme& s) {
         Chain(s, {{33, {1}}, {27, {1000, 0}}, {30, {1e6}}, {30, {1e6}}, {62, {}}});
       },
       1, 10, Watch::None, RunOutcome::Aborted, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoopResult plain = RunOnce(c.draw, c.h, c.T, c.watch, true);
    const LoopResult grouped = RunOnce(c.draw, c.h, c.T, c.watch, false);
    EXPECT_EQ(c.outcome, plain.report.outcome);
    EXPECT_EQ(c.steps, plain.report.steps);
    ASSERT_EQ(c.curves, plain.curves.size());
    for (const auto& [key, curve] : plain.curves) {
      // Every completed step recorded, nothing after the stop; the stop flag ends the run after
      // the whole of its step, recorded but not counted.
      EXPECT_EQ(static_cast<size_t>(c.steps + (c.watch == Watch::StopFlag)), curve.y.size())
          << key.first;
      if (!curve.y.empty() && c.steps > 0) EXPECT_NE(0.0, curve.y.back()) << key.first;
    }
    EXPECT_EQ(plain.report.outcome, grouped.report.outcome);
    EXPECT_EQ(plain.report.message, grouped.report.message);
    EXPECT_EQ(plain.report.steps, grouped.report.steps);
    EXPECT_EQ(plain.report.stopped, grouped.report.stopped);
    ASSERT_EQ(plain.curves.size(), grouped.curves.size());
    for (const auto& [key, curve] : plain.curves) {
      const SimulationCurve& other = grouped.curves.at(key);
      ASSERT_EQ(curve.y.size(), other.y.size()) << key.first;
      for (size_t i = 0; i < curve.y.size(); ++i) {
        // Bit for bit: compared as the same doubles, NaN included.
        EXPECT_EQ(0, std::memcmp(&curve.y[i], &other.y[i], sizeof(double))) << key.first << " " << i;
        EXPECT_EQ(0, std::memcmp(&curve.x[i], &other.x[i], sizeof(double))) << key.first << " " << i;
      }
    }
  }
}

}  // namespace
}  // namespace veltan
