// Point files: reading a file of 10 000 points from disk (target: under 50 ms), parsing the same
// text already in memory, and writing it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "graphs/PointFile.h"

namespace veltan {
namespace {

constexpr int kPoints = 10000;

// Builds kPoints samples of a step response: t runs 0, 0.01, … 99.99, and y starts at 0 (1 − 1·cos
// 0) and settles toward 1 as the oscillation decays.
Curve DampedOscillation() {
  Curve curve;
  for (int i = 0; i < kPoints; ++i) {
    const double t = 0.01 * i;
    curve.x.push_back(Real48(t));
    curve.y.push_back(Real48(1 - std::exp(-0.3 * t) * std::cos(2 * t)));
  }
  return curve;
}

// The process id in the name gives concurrent benchmark processes separate files, so one cannot
// remove another's.
std::string BenchFile() {
  return "/tmp/veltan-pointfile-bench-" + std::to_string(getpid()) + ".pnt";
}

void BM_ReadPointFile(benchmark::State& state) {
  const std::string path = BenchFile();
  // The file is written once before the timed loop, so only reading is measured.
  WritePointFile(path, DampedOscillation(), " Transient process ", false);
  for (auto _ : state) {
    PointFileResult result = ReadPointFile(path);
    // A failed or short read marks the benchmark as skipped with an error instead of reporting a
    // time.
    if (result.status != PointFileStatus::Read || result.curve.Count() != kPoints)
      state.SkipWithError("the file did not read back");
    benchmark::DoNotOptimize(result);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadPointFile)->Unit(benchmark::kMillisecond);

void BM_ParsePointFileText(benchmark::State& state) {
  // The text is built outside the loop so that only parsing is timed; its size also feeds the
  // bytes counter below.
  const std::string text = PointFileText(DampedOscillation(), " Transient process ", false);
  for (auto _ : state) {
    PointFileResult result = ParsePointFileText(text, "bench.pnt");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParsePointFileText)->Unit(benchmark::kMillisecond);

void BM_WritePointFile(benchmark::State& state) {
  const std::string path = BenchFile();
  const Curve curve = DampedOscillation();
  // Each iteration overwrites the same file.
  for (auto _ : state) WritePointFile(path, curve, " Transient process ", false);
  std::remove(path.c_str());
}
BENCHMARK(BM_WritePointFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan

BENCHMARK_MAIN();
