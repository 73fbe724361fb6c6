// Compile speed on schemes hidden in hostile files: a lattice of line pieces spanning the grid
// with a block every `spacing` cells (every block's lines reach the whole lattice), and a web of
// junctions crossing each other's lines. Target: a lattice full of blocks well under a second;
// the tracer's work stays near one pass over the grid however many blocks share the lattice.
#include <benchmark/benchmark.h>

#include "blocks/BlockFactory.h"
#include "scheme/SchemeCompiler.h"
#include "support/LargeSchemes.h"

namespace veltan::bench {
namespace {

void BM_CompileLattice(benchmark::State& state) {
  Scheme scheme{BlockFamilies()};
  const int blocks = drawing::DrawLattice(scheme, static_cast<int>(state.range(0)));
  CompileStatistics statistics;
  for (auto _ : state) {
    statistics = {};
    benchmark::DoNotOptimize(CompileScheme(scheme, &statistics));
  }
  state.counters["blocks"] = blocks;
  state.counters["trace_visits"] = static_cast<double>(statistics.traceVisits);
}
// Spacing 20: 25 blocks; 10: 81 blocks; 6: 225 blocks.
BENCHMARK(BM_CompileLattice)->Arg(20)->Arg(10)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_CompileFeedbackWeb(benchmark::State& state) {
  Scheme scheme{BlockFamilies()};
  drawing::DrawFeedbackWeb(scheme, 28, 20);
  CompileStatistics statistics;
  for (auto _ : state) {
    statistics = {};
    if (CompileScheme(scheme, &statistics) != CompileResult::Ok) {
      state.SkipWithError("the web does not compile");
      return;
    }
  }
  state.counters["blocks"] = scheme.BlockCount();
  state.counters["trace_visits"] = static_cast<double>(statistics.traceVisits);
}
BENCHMARK(BM_CompileFeedbackWeb)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan::bench

BENCHMARK_MAIN();
