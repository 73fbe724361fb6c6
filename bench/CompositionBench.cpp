// Composition speed: a drawn scheme of 30 linear blocks on the path from a step source to a
// frequency-characteristics block (code 60), with three nested unity negative feedback loops,
// compiled through the workbench; ComposeTransferFunction alone is timed (target: under 10 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSchemes.h"
#include "analysis/Composition.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"

namespace veltan::bench {
namespace {

// --- the scheme ---------------------------------------------------------------------------------

// Two lanes: the top one (blocks in rows 10..12, signal in row 11) runs right, the bottom one
// (rows 16..18, signal in row 17) runs left. Along the path:
//   source -> J1 -> A (4 links) -> J2 -> B (4) -> J3 -> C (12) -> t3 -> D (3) -> t2 -> E (4) -> t1
//   -> code 60,
// with t3 -> J3 (inner loop, back along row 15), t2 -> J2 (middle, row 14) and t1 -> J1 (outer,
// row 13); J1..J3 are subtracting junctions (code 18) whose minus input comes from below.
constexpr int kTop = 10, kBottom = 16;

// The 27 links in path order, cycling through the linear dynamic types and an amplifier.
std::vector<Link> Links() {
  const std::vector<Link> cycle = {{22, {1, 0.5, 0}}, {26, {1, 0.25, 0.5}}, {24, {0.2, 1, 0}},
                                   {30, {2}},         {22, {0.5, 2, 0}},    {27, {1, 0}},
                                   {23, {1, 0.1, 0}}, {25, {1, 0}},         {22, {2, 0.25, 0}}};
  std::vector<Link> links;
  for (int i = 0; i < 3; ++i) links.insert(links.end(), cycle.begin(), cycle.end());
  return links;
}

struct Built {
  int source = 0, probe = 0, linear = 0;
};

Built BuildScheme(Scheme& scheme) {
  Wiring wiring(scheme);
  const std::vector<Link> links = Links();
  size_t next = 0;
  auto link = [&](int column, int row) {
    const Link& l = links[next++];
    PlaceBlock(scheme, column, row, l.code, l.values);
  };
  PlaceBlock(scheme, 1, kTop, 33, {1});
  wiring.Line(kRight, {{4, kTop + 1}});
  // Top lane, left to right.
  int x = 5;
  std::vector<int> junctions;
  auto junction = [&] {
    PlaceBlock(scheme, x, kTop + 1, 18);
    junctions.push_back(x);
    wiring.Line(kRight, {{x + 1, kTop + 1}});
    x += 2;
  };
  // Links in a row, each arrow pointing at the next element (none after the lane's last link).
  auto topLinks = [&](int count, bool laneGoesOn) {
    for (int i = 0; i < count; ++i, x += 4) {
      link(x, kTop);
      if (laneGoesOn || i + 1 < count) wiring.Line(kRight, {{x + 3, kTop + 1}});
    }
  };
  junction();
  topLinks(4, true);
  junction();
  topLinks(4, true);
  junction();
  topLinks(10, false);
  // Down to the bottom lane at the right end.
  const int last = x - 4;
  wiring.Line(kRight, {{last + 3, kTop + 1},
                       {last + 4, kTop + 1},
                       {last + 4, kBottom + 1},
                       {last + 3, kBottom + 1}});
  // Bottom lane, right to left; a branch point t sends the loop back to junction j along `row`.
  x = last;
  auto bottomLinks = [&](int count, int loopJunction, int loopRow) {
    for (int i = 0; i < count; ++i, x -= 4) {
      link(x, kBottom);
      if (i + 1 < count) {
        wiring.Line(kLeft, {{x - 1, kBottom + 1}});
        continue;
      }
      const int t = x - 1;
      wiring.Line(
          kLeft,
          {{t, kBottom + 1}, {t, loopRow}, {loopJunction, loopRow}, {loopJunction, kTop + 2}});
      if (loopJunction != junctions[0]) {
        wiring.Line(kLeft, {{t, kBottom + 1}, {t - 1, kBottom + 1}});
        x -= 1;
      } else {
        wiring.Line(kLeft, {{t, kBottom + 1}, {4, kBottom + 1}});
      }
    }
  };
  bottomLinks(2, junctions[2], kTop + 5);
  bottomLinks(3, junctions[1], kTop + 4);
  bottomLinks(4, junctions[0], kTop + 3);
  PlaceBlock(scheme, 1, kBottom, 60);
  wiring.Place();

  Built built;
  for (const auto& block : scheme.BlockList()) {
    if (block->Code == 33)
      built.source = block->Number;
    else if (block->Code == 60)
      built.probe = block->Number;
    else
      ++built.linear;
  }
  return built;
}

// Each of the three junctions has its path input and its loop's minus input.
bool LoopsClosed(const Scheme& scheme) {
  int closed = 0;
  for (const auto& block : scheme.BlockList())
    if (block->Code == 18 && block->Inputs[0] && block->Inputs[1]) ++closed;
  return closed == 3;
}

void BM_ComposeTransferFunction(benchmark::State& state) {
  ScriptedHost host;
  Workbench workbench(host);
  const Built built = BuildScheme(workbench.scheme());
  if (built.linear != 30 || !workbench.RunCommand() || !LoopsClosed(workbench.scheme())) {
    state.SkipWithError("the benchmark scheme does not compile");
    return;
  }
  const CompiledScheme& compiled = *workbench.scheme().Compiled;
  Polynomial N, D;
  for (auto _ : state) {
    const CompositionResult result = ComposeTransferFunction(
        compiled.BlocksByNumber, compiled.Connections, built.source, built.probe, N, D);
    if (!result.ok) {
      state.SkipWithError(result.message.c_str());
      return;
    }
    benchmark::DoNotOptimize(N);
    benchmark::DoNotOptimize(D);
  }
  state.counters["linear_blocks"] = built.linear;
  state.counters["degree_N"] = N.degree;
  state.counters["degree_D"] = D.degree;
}
BENCHMARK(BM_ComposeTransferFunction)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltan::bench

BENCHMARK_MAIN();
