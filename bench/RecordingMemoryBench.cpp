// Recording memory: a run of 10 million steps (h = 0.00001, T = 100) of a small drawn scheme with
// three time-characteristics recorders (code 62); recorders keep at most 5001 points per signal
// whatever the step count, so the peak resident memory (getrusage ru_maxrss) must stay small
// (target: under 50 MB for the whole process).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <vector>

#include "BenchSchemes.h"
#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"

namespace veltan::bench {
namespace {

// --- the scheme ---------------------------------------------------------------------------------

// One lane (row 5) of three feedback modules, each module's output led forward and up into a
// recorder at (c+4, 1).
int BuildScheme(Scheme& scheme) {
  Wiring wiring(scheme);
  PlaceBlock(scheme, 1, 5, 33, {1});
  wiring.Line(kRight, {{4, 6}});
  const Link links[] = {{22, {1, 0.1, 0}}, {27, {1, 0}}, {24, {0.5, 1, 0}}};
  for (int m = 0; m < 3; ++m) {
    const int c = 5 + 7 * m, r = 5;
    FeedbackModule(scheme, wiring, c, r, links[m]);
    wiring.Line(kRight, {{c + 5, r + 1}, {c + 5, r - 1}});
    PlaceBlock(scheme, c + 4, r - 4, 62);
    if (m < 2) wiring.Line(kRight, {{c + 5, r + 1}, {c + 6, r + 1}});
  }
  wiring.Place();
  return scheme.BlockCount();
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // ru_maxrss is in kilobytes on Linux
}

void BM_TenMillionStepRun(benchmark::State& state) {
  const double before = PeakResidentMegabytes();
  ScriptedHost host;
  Workbench workbench(host);
  const int blocks = BuildScheme(workbench.scheme());
  if (blocks != 10 || !workbench.RunCommand()) {
    state.SkipWithError("the benchmark scheme does not compile");
    return;
  }
  for (auto _ : state) {
    host.QueueAnswer({"0.00001", "100"});
    workbench.SolveCommand();
  }
  if (!host.Lines("error: ").empty()) {
    state.SkipWithError(host.Lines("error: ").front().c_str());
    return;
  }
  const RunContext& run = workbench.runState().context;
  int recorders = 0;
  for (const auto& block : workbench.scheme().BlockList())
    if (const auto* r = dynamic_cast<const TimeCharacteristics*>(block.get()))
      if (r->Inputs[0] && r->HasRecord()) ++recorders;
  if (recorders != 3) {
    state.SkipWithError("not every recorder recorded");
    return;
  }
  const std::int64_t steps = StepsRun(run);
  state.SetItemsProcessed(state.iterations() * blocks * steps);
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["recorders"] = recorders;
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
  state.counters["peak_rss_before_MB"] = before;
}
BENCHMARK(BM_TenMillionStepRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace veltan::bench

BENCHMARK_MAIN();
