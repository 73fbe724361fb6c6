// Constant-step run speed of a drawn scheme of 100 blocks that mixes the generators, logic
// elements, triggers, counter, memories, selectors, filters and the digital regulator with
// linear links: ten rows of ten blocks, each row a source and a chain of nine one-input blocks,
// the last block a time-characteristics recorder. h = 0.001, T = 100 (100 000 steps), solved
// through the workbench with the scripted host. Reports block steps per second (target: 50
// million on one core).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchRuns.h"
#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"

namespace veltan::bench {
namespace {

constexpr int kRows = 10, kPerRow = 10;

// Rows in turn: a source and nine blocks, each fed by the one before.
const std::vector<std::vector<Link>> kRowPatterns = {
    {{106, {}},
     {91, {}},
     {129, {}},
     {30, {2}},
     {138, {1, 5}},
     {22, {1, 0.1}},
     {140, {1, 2}},
     {123, {}},
     {54, {}},
     {102, {1, 0.1, 0.1}}},
    {{109, {}},
     {139, {2, 1}},
     {27, {1}},
     {141, {2, 1}},
     {124, {}},
     {30, {0.5}},
     {142, {0.5, 5, 1}},
     {143, {0.5, 5, 1}},
     {93, {}},
     {91, {}}},
    {{108, {}},
     {23, {1, 0.2}},
     {137, {4, 1}},
     {26, {1, 0.1, 0.5}},
     {138, {2, 3}},
     {55, {}},
     {30, {3}},
     {25, {0.5}},
     {91, {}},
     {92, {}}},
    {{33, {1}},
     {22, {1, 0.5}},
     {140, {1, 1}},
     {141, {1, 1}},
     {123, {}},
     {30, {2}},
     {139, {1, 2}},
     {24, {0.5, 1}},
     {95, {}},
     {129, {}}},
};

int BuildScheme(Scheme& scheme) {
  for (int i = 0; i < kRows; ++i) {
    const auto& pattern = kRowPatterns[i % kRowPatterns.size()];
    const int r = 1 + 5 * i;
    for (int j = 0; j < kPerRow; ++j) {
      const int c = 1 + 4 * j;
      const bool recorder = i == kRows - 1 && j == kPerRow - 1;
      PlaceBlock(scheme, c, r, recorder ? 62 : pattern[j].code, pattern[j].values);
      if (j + 1 < kPerRow) scheme.PlaceElement(c + 3, r + 1, 1);  // arrow into the next block
    }
  }
  return scheme.BlockCount();
}

bool FullyLinked(const Scheme& scheme) {
  for (const auto& block : scheme.BlockList())
    if ((block->Column - 1) % 4 != 0 || (block->Column > 1 && !block->Inputs[0])) return false;
  return true;
}

void BM_MixedBlocksRun(benchmark::State& state) {
  ScriptedHost host;
  Workbench workbench(host);
  const int blocks = BuildScheme(workbench.scheme());
  if (blocks != kRows * kPerRow || !workbench.RunCommand() || !FullyLinked(workbench.scheme())) {
    state.SkipWithError("the benchmark scheme does not compile");
    return;
  }
  if (!SolveEachIteration(state, host, workbench)) return;
  CountBlockSteps(state, blocks, workbench.runState().context);
}
BENCHMARK(BM_MixedBlocksRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan::bench

BENCHMARK_MAIN();
