// Timing constant-step runs of a drawn scheme through the workbench, as a person would solve it:
// h = 0.001, T = 100 (100 000 steps), with block steps per second as the figure.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchSchemes.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"

namespace veltan::bench {

// Solves the compiled scheme once per iteration; false (and the benchmark skipped with the first
// error) when a run reported one.
inline bool SolveEachIteration(benchmark::State& state, ScriptedHost& host, Workbench& workbench) {
  for (auto _ : state) {
    host.QueueAnswer({"0.001", "100"});
    workbench.SolveCommand();
  }
  if (host.Lines("error: ").empty()) return true;
  state.SkipWithError(host.Lines("error: ").front().c_str());
  return false;
}

// The counters of a run of `blocks` blocks: items are block steps, and their rate.
inline void CountBlockSteps(benchmark::State& state, int blocks, const RunContext& run) {
  const std::int64_t steps = StepsRun(run);
  const std::int64_t blockSteps = std::int64_t{blocks} * steps;
  state.SetItemsProcessed(state.iterations() * blockSteps);
  state.counters["blocks"] = blocks;
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["block_steps_per_s"] = benchmark::Counter(
      static_cast<double>(blockSteps), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace veltan::bench
