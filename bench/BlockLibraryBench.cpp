// Speed of the nonlinear and delay blocks in the run loop.
// - BM_MixedLibraryRun: a drawn scheme of 100 blocks, a step source, 98 blocks in a row that
//   alternate linear links with relays, static nonlinearities, a backlash, a typed transfer
//   function, a delay and static functions, and a recorder; h = 0.001, T = 100 (100 000 steps),
//   solved through the workbench as a person would. Reports block steps per second (target: 50
//   million).
// - BM_DelayStep/n: one Step of a transport delay whose buffer holds n + 1 values, against
//   BM_AperiodicStep, one Step of a first-order lag: the ring buffer costs the same whatever n.
#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

#include "BenchRuns.h"
#include "blocks/RecordingBlocks.h"
#include "blocks/TransferFunctionLinks.h"
#include "platform/scripted/ScriptedHost.h"
#include "blocks/BlockFactory.h"
#include "shell/Workbench.h"

namespace veltan::bench {
namespace {

// The blocks of the chain in turn; every one keeps a bounded signal bounded.
const Link kMix[] = {
    {22, {1, 0.1L, 0}},                 // K / (1 + T p)
    {67, {}},                           // unit saturation
    {24, {0.5L, 1, 0}},                 // (1 + Ta p) / (1 + Tb p)
    {71, {}},                           // relay with hysteresis
    {22, {1, 0.05L, 0}},                //
    {45, {0.1L, 0.01L, 0}},             // backlash: gap 0.1, slope 1
    {30, {0.9L}},                       // amplifier
    {85, {}},                           // sine
    {28, {}},                           // 1 / (1 + 0.2 p + 0.01 p^2), typed
    {69, {0.1L, -0.1L, 1}},             // dead zone
    {31, {0.02L}},                      // delay of 20 steps
    {38, {}},                           // modulus
    {70, {1, 0.5L, -1, -0.5L}},         // relay with dead zone
    {26, {1, 0.01L, 0.1L}},             // k / (1 + b p + a p^2)
    {68, {1, 0.1L, 1, -1, -1, -0.1L}},  // saturation with dead zone
    {49, {0, 1, 0}},                    // universal inverter
};

constexpr int kChain = 98;
constexpr int kPerLane = 12;

int BuildMixedChain(Scheme& scheme) {
  return ChainInLanes(scheme, kChain, kPerLane, [&](int i, int c, int r) {
    const Link& link = kMix[i % std::size(kMix)];
    PlaceBlock(scheme, c, r, link.code, link.values);
    if (link.code == 28)
      static_cast<TypedTransferFunction*>(scheme.BlockAt(c, r))
          ->SetTransferFunction(Polynomial::FromCoefficients({1}),
                                Polynomial::FromCoefficients({1, 0.2L, 0.01L}));
  });
}

void BM_MixedLibraryRun(benchmark::State& state) {
  ScriptedHost host;
  Workbench workbench(host);
  const int blocks = BuildMixedChain(workbench.scheme());
  bool linked = blocks == kChain + 2 && workbench.RunCommand();
  for (const auto& block : workbench.scheme().BlockList())
    linked = linked && (block->Code == 33 || block->Inputs[0] != nullptr);
  if (!linked) {
    state.SkipWithError("the benchmark scheme does not compile");
    return;
  }
  if (!SolveEachIteration(state, host, workbench)) return;
  CountBlockSteps(state, blocks, workbench.runState().context);
}
BENCHMARK(BM_MixedLibraryRun)->Unit(benchmark::kMillisecond);

// One block stepped by hand with a source that alternates between two values.
struct SourceBlock final : BlockObject {};

void StepBlock(benchmark::State& state, int code, Extended parameter) {
  SourceBlock source;
  auto block = CreateBlock(code);
  block->Parameters()[code == 22 ? 1 : 0].value = parameter;
  block->Inputs[0] = &source;
  RunContext run;
  run.h = 0.01;
  run.N = 1 << 30;
  block->ResetState(run);
  const Real48 values[2] = {1, -0.5L};
  std::int64_t i = 0;
  for (auto _ : state) {
    source.Output = values[i++ & 1];
    block->Step(run);
    benchmark::DoNotOptimize(block->Output);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DelayStep(benchmark::State& state) {
  const Extended steps = static_cast<Extended>(state.range(0));
  StepBlock(state, 31, steps * Extended(Real48(0.01)));
}
BENCHMARK(BM_DelayStep)->Arg(10)->Arg(10000)->Arg(1000000);

void BM_AperiodicStep(benchmark::State& state) { StepBlock(state, 22, 0.1L); }
BENCHMARK(BM_AperiodicStep);

}  // namespace
}  // namespace veltan::bench

BENCHMARK_MAIN();
