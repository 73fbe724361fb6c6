// Runs per second of a study: a 20-block loop (a step, the junction, 17 lags, the recorder),
// 1000 steps a run, on 1 and 2 worker threads, each with its scheme compiled and its storage made
// once; beside it the same runs each on a scheme opened, compiled and prepared afresh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BenchSchemes.h"
#include "blocks/BlockFactory.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/SchemeFile.h"
#include "shell/Workbench.h"
#include "simulation/Simulation.h"
#include "studies/Study.h"

namespace veltan::bench {
namespace {

constexpr int kLinks = 17;
constexpr int kPointsPerIteration = 64;

// The loop's file contents: the step at column 1, the junction at 5, the lags from column 8
// every 4 columns, the output branching at column 76 to the recorder and back along row 9.
std::vector<std::uint8_t> LoopBytes() {
  Scheme scheme{BlockFamilies()};
  Wiring wiring(scheme);
  PlaceBlock(scheme, 1, 1, 33, {1});
  wiring.Line(kRight, {{4, 2}});
  PlaceBlock(scheme, 5, 2, 18);
  wiring.Line(kRight, {{6, 2}, {7, 2}});
  for (int i = 0; i < kLinks; ++i) {
    const int c = 8 + 4 * i;
    PlaceBlock(scheme, c, 1, 22, {1, 0.2L});  // 1 / (0.2 p + 1)
    if (i + 1 < kLinks) wiring.Line(kRight, {{c + 3, 2}});
  }
  const int out = 8 + 4 * (kLinks - 1) + 3;
  wiring.Line(kRight, {{out, 2}, {out + 1, 2}});
  PlaceBlock(scheme, out + 2, 1, 62);
  wiring.Line(kRight, {{out, 2}, {out, 9}, {5, 9}, {5, 3}});
  wiring.Place();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("veltan-study-bench-" + std::to_string(getpid()) + ".shm"))
                               .string();
  WriteSchemeFile(scheme, path);
  auto bytes = ReadSchemeBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

Study LoopStudy(int threads) {
  Study study;
  study.parameters = {{3, "K"}};
  for (int i = 0; i < kPointsPerIteration; ++i) study.points.push_back({0.5 + i / 128.0});
  study.measures = {"final", "ise", "stable"};
  study.recorder = 3 + kLinks;
  study.curve = 1;
  study.simulation.step = 0.01L;
  study.simulation.time = 10;
  study.threads = threads;
  return study;
}

void CountRuns(benchmark::State& state, std::int64_t runs) {
  state.counters["runs_per_s"] = benchmark::Counter(double(runs), benchmark::Counter::kIsRate);
  state.counters["blocks"] = 20;
  state.counters["steps"] = 1000;
}

void BM_StudyRuns(benchmark::State& state) {
  const StudySource source{"", LoopBytes()};
  const Study study = LoopStudy(int(state.range(0)));
  std::int64_t runs = 0;
  for (auto _ : state) {
    const StudyTable table = RunStudy(source, study);
    if (table.rows.size() != kPointsPerIteration || table.rows[0][3] != 1)
      return state.SkipWithError("the loop did not run to its end");
    runs += kPointsPerIteration;
  }
  CountRuns(state, runs);
}
BENCHMARK(BM_StudyRuns)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The worker's loop on the benchmark's own thread (its CPU time is the runs' own): compiled and
// prepared once, then per point a parameter and a run.
void BM_PreparedRuns(benchmark::State& state) {
  const auto bytes = LoopBytes();
  const Study study = LoopStudy(1);
  ScriptedHost host;
  Workbench bench(host);
  auto scheme = std::make_unique<Scheme>(BlockFamilies());
  ParseSchemeBytes(bytes, *scheme);
  bench.AdoptScheme(std::move(scheme));
  if (!bench.RunCommand()) return state.SkipWithError("the loop does not compile");
  if (!PrepareSimulation(*bench.scheme().Compiled, study.simulation, bench.settings(),
                         bench.runState())
           .empty())
    return state.SkipWithError("the run is refused");
  std::int64_t runs = 0;
  for (auto _ : state) {
    for (const StudyPoint& point : study.points) {
      bench.SetParameter(3, "K", point[0]);
      const SimulationResult result = RunPreparedSimulation(
          bench.scheme(), bench.settings(), bench.runState(), host, study.simulation, false);
      if (result.outcome != SimulationOutcome::Finished)
        return state.SkipWithError("the loop did not run to its end");
      ++runs;
    }
  }
  CountRuns(state, runs);
}
BENCHMARK(BM_PreparedRuns)->Unit(benchmark::kMillisecond);

// Each run as a script without a prepared run would make it: open, compile, prepare, run.
void BM_UnpreparedRuns(benchmark::State& state) {
  const auto bytes = LoopBytes();
  const Study study = LoopStudy(1);
  std::int64_t runs = 0;
  for (auto _ : state) {
    for (const StudyPoint& point : study.points) {
      ScriptedHost host;
      Workbench bench(host);
      auto scheme = std::make_unique<Scheme>(BlockFamilies());
      ParseSchemeBytes(bytes, *scheme);
      bench.AdoptScheme(std::move(scheme));
      bench.SetParameter(3, "K", point[0]);
      const SimulationResult result = bench.Simulate(study.simulation);
      if (result.outcome != SimulationOutcome::Finished)
        return state.SkipWithError("the loop did not run to its end");
      ++runs;
    }
  }
  CountRuns(state, runs);
}
BENCHMARK(BM_UnpreparedRuns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan::bench

BENCHMARK_MAIN();
