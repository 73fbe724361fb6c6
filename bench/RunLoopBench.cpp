// Constant-step run speed on drawn schemes of 50 blocks, h = 0.001, T = 100 (100 000 steps),
// solved through the workbench with the scripted host as a person would. Reports block steps per
// second (target: 20 million on one core).
// - BM_ConstantStepRun: a step source, 24 unity negative feedback loops each made of a
//   subtracting junction and a linear link, and a time-characteristics recorder;
// - BM_ConstantStepRunWithProgress: the same, with what veltan-cli does for its progress line
//   and Ctrl+C where the run lets events through;
// - BM_LagChainRun: a step source, 48 aperiodic links in a row and the recorder, one long chain
//   in which every block waits for the one before it within a step; the run loop overlaps
//   steps along the chain (a wavefront), so the links' divisions of different steps overlap.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <vector>

#include "BenchRuns.h"
#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"

namespace veltan::bench {
namespace {

// --- the scheme ---------------------------------------------------------------------------------

constexpr int kModules = 24;  // junction + link each
constexpr int kModulesPerLane = 11;
constexpr int kModuleWidth = 7;
constexpr int kLaneHeight = 5;

// The modules' links in turn. Each loop is stable, with a static gain of 1/2, 1, 1/3 and 1/2.
const Link kLinks[] = {
    {22, {1, 0.1, 0}},  // K / (1 + T p)
    {27, {1, 0}},       // k / p
    {30, {0.5}},        // amplifier k: a static loop, cut by the compiler
    {24, {0.5, 1, 0}},  // (1 + Ta p) / (1 + Tb p)
};

// Lanes of feedback modules, left to right, each module's output led on to the next one. A lane
// ends by running back along row r+4 to the next lane's first junction.
int BuildScheme(Scheme& scheme) {
  Wiring wiring(scheme);
  PlaceBlock(scheme, 1, 1, 33, {1});  // step source, C = 1
  wiring.Line(kRight, {{4, 2}});
  for (int m = 0; m < kModules; ++m) {
    const int lane = m / kModulesPerLane;
    const int c = 5 + (m % kModulesPerLane) * kModuleWidth, r = 1 + lane * kLaneHeight;
    FeedbackModule(scheme, wiring, c, r, kLinks[m % std::size(kLinks)]);
    if (m + 1 == kModules) {
      wiring.Line(kRight, {{c + 5, r + 1}, {c + 6, r + 1}});
      PlaceBlock(scheme, c + 7, r, 62);  // time characteristics
    } else if ((m + 1) % kModulesPerLane == 0) {
      wiring.Line(
          kRight,
          {{c + 5, r + 1}, {c + 6, r + 1}, {c + 6, r + 4}, {2, r + 4}, {2, r + 6}, {4, r + 6}});
    } else {
      wiring.Line(kRight, {{c + 5, r + 1}, {c + 6, r + 1}});
    }
  }
  wiring.Place();
  return scheme.BlockCount();
}

// A step source, kLags aperiodic links K = 1, T = 0.1 one after the other, and the recorder; a
// lane ends by running back along row r+3 to the next lane's first link.
constexpr int kLags = 48;
constexpr int kLagsPerLane = 12;

int BuildLagChain(Scheme& scheme) {
  return ChainInLanes(scheme, kLags, kLagsPerLane, [&](int, int c, int r) {
    PlaceBlock(scheme, c, r, 22, {1, 0.1, 0});
  });
}

// Every junction has its two inputs and every other block but the source its input.
bool FullyLinked(const Scheme& scheme) {
  for (const auto& block : scheme.BlockList()) {
    if (block->Code == 33) continue;
    if (!block->Inputs[0] || (block->Code == 18 && !block->Inputs[1])) return false;
  }
  return true;
}

void RunBenchmark(benchmark::State& state, int (*build)(Scheme&), int expectedBlocks,
                  bool progress = false) {
  ScriptedHost host;
  Workbench workbench(host);
  // What veltan-cli does where the run lets events through (once per percent): read the run's
  // own step counter and model time, look at the clock, and look at Ctrl+C's flag.
  std::atomic<bool> interrupt{false};
  std::int64_t looks = 0;
  std::chrono::steady_clock::time_point drawn;
  if (progress) {
    host.interruption = &interrupt;
    host.onProcessEvents = [&] {
      const RunState& run = workbench.runState();
      if (interrupt.load(std::memory_order_relaxed)) workbench.runState().StopRequested = true;
      const auto now = std::chrono::steady_clock::now();
      if (now - drawn > std::chrono::milliseconds(250)) drawn = now;
      looks += run.context.k + static_cast<std::int64_t>(Extended(run.ModelTime) > 0);
    };
  }
  const int blocks = build(workbench.scheme());
  if (blocks != expectedBlocks || !workbench.RunCommand() || !FullyLinked(workbench.scheme())) {
    state.SkipWithError("the benchmark scheme does not compile");
    return;
  }
  if (!SolveEachIteration(state, host, workbench)) return;
  benchmark::DoNotOptimize(looks);
  const RunContext& run = workbench.runState().context;
  const TimeCharacteristics* recorder = nullptr;
  for (const auto& block : workbench.scheme().BlockList())
    if (block->Code == 62) recorder = dynamic_cast<const TimeCharacteristics*>(block.get());
  const int last = RecordIndex(run.N - 1, run.N);
  if (!recorder || static_cast<int>(recorder->Values(0).size()) <= last ||
      !(recorder->Values(0)[last].ToDouble() > 0)) {
    state.SkipWithError("the recorder saw no signal");
    return;
  }
  CountBlockSteps(state, blocks, run);
  state.counters["recorded_end_value"] = recorder->Values(0)[last].ToDouble();
}

void BM_ConstantStepRun(benchmark::State& state) {
  RunBenchmark(state, BuildScheme, 2 * kModules + 2);
}
BENCHMARK(BM_ConstantStepRun)->Unit(benchmark::kMillisecond);

// The same run followed by veltan-cli's progress line and Ctrl+C: the figure should not move.
void BM_ConstantStepRunWithProgress(benchmark::State& state) {
  RunBenchmark(state, BuildScheme, 2 * kModules + 2, true);
}
BENCHMARK(BM_ConstantStepRunWithProgress)->Unit(benchmark::kMillisecond);

void BM_LagChainRun(benchmark::State& state) { RunBenchmark(state, BuildLagChain, kLags + 2); }
BENCHMARK(BM_LagChainRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan::bench

BENCHMARK_MAIN();
