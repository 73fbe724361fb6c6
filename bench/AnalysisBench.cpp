// Linear analysis speed: the roots of a degree-30 polynomial (target: under 50 us), a 200 x 200
// D-decomposition of a five-block loop on one and on two threads (target: under 1 s on two
// cores, faster with more), and a 5000-point frequency characteristic (target: under 5 ms).
#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "BenchSchemes.h"
#include "analysis/DDecomposition.h"
#include "analysis/FrequencyCharacteristics.h"
#include "analysis/RootFinder.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/SchemeFile.h"
#include "shell/Workbench.h"

namespace veltan::bench {
namespace {

// prod (s - r) over ten real roots and ten complex pairs, all in the left half-plane.
Polynomial Degree30() {
  // The roots are chosen so the coefficients are known to come from exactly 30 roots; the check at
  // the end of BM_RootsOfDegree30 relies on this.
  std::vector<std::complex<double>> roots;
  for (int k = 1; k <= 10; ++k) roots.emplace_back(-0.15 * k, 0);
  // Only the upper root of each pair is listed, and the quadratic factor below supplies its
  // conjugate. For k = 1 the root is -0.1 + 0.5i.
  for (int k = 1; k <= 10; ++k) roots.emplace_back(-0.1 * k, 0.3 + 0.2 * k);
  // Coefficients are kept lowest power first, so {1} is the constant 1 and {-r, 1} is s - r.
  std::vector<double> c{1};
  auto multiply = [&](std::vector<double> f) {
    // The product of degrees m and n has m + n + 1 coefficients, so the size is c.size() +
    // f.size() - 1.
    std::vector<double> p(c.size() + f.size() - 1, 0);
    for (size_t i = 0; i < c.size(); ++i)
      for (size_t j = 0; j < f.size(); ++j) p[i + j] += c[i] * f[j];
    c = p;
  };
  for (const auto& r : roots)
    multiply(r.imag() == 0 ? std::vector<double>{-r.real(), 1}
                           : std::vector<double>{std::norm(r), -2 * r.real(), 1});
  return Polynomial::FromCoefficients(std::vector<Extended>(c.begin(), c.end()));
}

void BM_RootsOfDegree30(benchmark::State& state) {
  // The polynomial is built once, outside the timed loop.
  const Polynomial p = Degree30();
  int found = 0;
  for (auto _ : state) {
    const RootList roots = FindRoots(p);
    found = roots.Count();
    benchmark::DoNotOptimize(found);
  }
  state.counters["roots"] = found;
  // Only the count from the last iteration is checked.
  if (found != 30) state.SkipWithError("not every root was found");
}
BENCHMARK(BM_RootsOfDegree30)->Unit(benchmark::kMicrosecond);

// step -> subtracting junction -> K/(T s + 1) -> 1/(0.5 s + 1) -> oscillatory -> (1 + 0.5 s)/
// (1 + s) -> amplifier -> probe, the amplifier's output fed back to the junction's minus input.
struct FiveBlockLoop {
  int source = 0, probe = 0, gain = 0;
};

FiveBlockLoop DrawFiveBlockLoop(Scheme& scheme) {
  Wiring wiring(scheme);
  PlaceBlock(scheme, 1, 10, 33, {1});
  wiring.Line(kRight, {{4, 11}});
  PlaceBlock(scheme, 5, 11, 18);
  wiring.Line(kRight, {{6, 11}});
  const std::vector<Link> links = {
      {22, {2, 1, 0}}, {22, {1, 0.5, 0}}, {26, {1, 0.2, 0.5}}, {24, {0.5, 1, 0}}, {30, {1}}};
  for (size_t i = 0; i < links.size(); ++i) {
    // Links sit at columns 7, 11, 15, 19 and 23. Each is three cells wide, and its arrow goes at
    // column + 3.
    const int column = 7 + 4 * static_cast<int>(i);
    PlaceBlock(scheme, column, 10, links[i].code, links[i].values);
    if (i + 1 < links.size()) wiring.Line(kRight, {{column + 3, 11}});
  }
  wiring.Line(kRight, {{26, 11}, {27, 11}});
  // The branch at column 26 runs down to row 14, back to column 5 and up into the junction below
  // its signal row.
  wiring.Line(kRight, {{26, 11}, {26, 14}, {5, 14}, {5, 12}});
  PlaceBlock(scheme, 28, 10, 60);
  wiring.Place();
  FiveBlockLoop loop;
  for (const auto& block : scheme.BlockList()) {
    if (block->Code == 33) loop.source = block->Number;
    if (block->Code == 60) loop.probe = block->Number;
    // Only the first code-22 block in BlockList order is taken. Its parameters 0 and 1 become the
    // map's K and T axes.
    if (block->Code == 22 && loop.gain == 0) loop.gain = block->Number;
  }
  return loop;
}

void BM_DDecomposition200x200(benchmark::State& state) {
  ScriptedHost host;
  Workbench bench(host);
  const FiveBlockLoop loop = DrawFiveBlockLoop(bench.scheme());
  if (!bench.RunCommand()) {
    state.SkipWithError("the benchmark scheme does not compile");
    return;
  }
  DecompositionJob job;
  job.schemeBytes = SchemeBytes(bench.scheme());
  job.entry = loop.source;
  job.probe = loop.probe;
  job.x = {loop.gain, 0};
  job.y = {loop.gain, 1};
  const DecompositionRanges ranges{0, 20, 0.05, 5, 200, 200};
  long stable = 0;
  for (auto _ : state) {
    DecompositionMap map("K", "T", ranges);
    const std::string error = RunDecompositionSweep(job, map, static_cast<int>(state.range(0)));
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    // This is reset each iteration, so the counter reflects one sweep.
    stable = 0;
    for (int j = 0; j < map.Rows(); ++j)
      for (int i = 0; i < map.Columns(); ++i) stable += map.Cell(i, j) == 0;
  }
  state.counters["cells"] = 201 * 201;
  state.counters["stable_cells"] = static_cast<double>(stable);
}
BENCHMARK(BM_DDecomposition200x200)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrequencyCharacteristic5000(benchmark::State& state) {
  const Polynomial n = Polynomial::FromCoefficients({2, 0.5, 0.1});
  const Polynomial d = Polynomial::FromCoefficients({1, 3, 2.5, 1.2, 0.3, 0.04});
  const FrequencyRange range{0, 50, 0.01, 0};
  size_t points = 0;
  for (auto _ : state) {
    const MethodResult result =
        FrequencyCharacteristic(n, d, static_cast<int>(state.range(0)), range);
    // The point count is read from the first curve of the first plot.
    points = result.plots[0].curves[0].x.size();
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_FrequencyCharacteristic5000)
    ->Arg(51)
    ->Arg(53)
    ->Arg(54)
    ->ArgName("item")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan::bench

// This expands to the main function that runs every registered benchmark.
BENCHMARK_MAIN();
