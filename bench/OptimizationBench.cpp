// Optimization speed: two gains of a third-order loop moved by Hooke-Jeeves, every evaluation a
// full transient run of 1000 steps (h = 0.01, T = 10), against a bare run of the same scheme.
// Target: 500 evaluations in under 0.3 s.
// - BM_HookeJeevesTwoGains: one whole search, as "&Optimize" runs it (at most 500 evaluations);
//   reports its evaluations, the time of one and the time 500 would take;
// - BM_HookeJeeves500Evaluations: 500 evaluations of the same search, started again from the
//   start point whenever it converges;
// - BM_PreparedRun: one run of the same scheme as an evaluation does it (prepared once, repeated
//   without a dialog): the floor under the cost of an evaluation;
// - BM_SolvedRun: one run as Solve does it, the dialog and the storage's preparation included.
//
// The loop is the error loop of the optimization tests: a unit step, the error e, k / p,
// K / (p + 1) and 1 / (0.5 p + 1); k and K are the gains. The criterion, the integral of
// e^2 + 0.01 (a^2 + b^2), weighs the gains a little so that their product alone does not decide.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSchemes.h"
#include "optimization/OptimizationSession.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "simulation/TransientRun.h"

namespace veltan::bench {
namespace {

constexpr int kEvaluations = 500;
const char* const kStep = "0.01";
const char* const kTime = "10";

// The loop drawn: the step at column 1, the junction at 5, the links at columns 8, 12 and 16,
// the optimization block under the first link on the error's branch down column 6, and the
// feedback back along row 9 and up column 5 into the junction's minus input.
struct Loop {
  ScriptedHost host{"."};
  Workbench bench{host};
  ParameterRecord* k = nullptr;
  ParameterRecord* K = nullptr;

  Loop() {
    Scheme& scheme = bench.scheme();
    Wiring wiring(scheme);
    PlaceBlock(scheme, 1, 1, 33, {1});  // the unit step
    wiring.Line(kRight, {{4, 2}});
    PlaceBlock(scheme, 5, 2, 18);
    wiring.Line(kRight, {{6, 2}, {7, 2}});
    wiring.Line(kRight, {{6, 2}, {6, 6}, {7, 6}});
    PlaceBlock(scheme, 8, 5, 47);
    PlaceBlock(scheme, 8, 1, 27, {0.5});  // k / p
    wiring.Line(kRight, {{11, 2}});
    PlaceBlock(scheme, 12, 1, 22, {0.5, 1});  // K / (p + 1)
    wiring.Line(kRight, {{15, 2}});
    PlaceBlock(scheme, 16, 1, 22, {1, 0.5});  // 1 / (0.5 p + 1)
    wiring.Line(kRight, {{19, 2}, {19, 9}, {5, 9}, {5, 3}});
    wiring.Place();
    k = &scheme.BlockAt(8, 1)->Parameters()[0];
    K = &scheme.BlockAt(12, 1)->Parameters()[0];
    k->mark = K->mark = 1;
    ok = bench.RunCommand();
  }
  void SetGains(Extended kValue, Extended KValue) {
    k->value = kValue;
    K->value = KValue;
  }
  bool ok = false;
};

void BM_HookeJeevesTwoGains(benchmark::State& state) {
  Loop loop;
  if (!loop.ok) return state.SkipWithError("the loop does not compile");
  OptimizationSession& session = loop.bench.optimization();
  session.ChooseCriterion(kUserCriterion);
  session.ChooseMethod(static_cast<int>(SearchMethod::HookeJeeves));
  session.EditFormula("e^2+0.01*(a^2+b^2)");
  session.evaluationBudget = kEvaluations;
  int evaluations = 0, searches = 0;
  for (auto _ : state) {
    loop.SetGains(0.5, 0.5);
    loop.host.QueueAnswer({"0"});  // Limitation
    loop.host.QueueAnswer({kStep, kTime});
    const OptimizationOutcome& outcome = session.Optimize();
    if (!(outcome.bestValue < kPenalty)) return state.SkipWithError("the search found nothing");
    evaluations += outcome.evaluations;
    ++searches;
  }
  const double perSearch = double(evaluations) / searches;
  state.counters["evaluations"] = perSearch;
  state.counters["s_per_evaluation"] = benchmark::Counter(
      double(evaluations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["s_per_500"] =
      benchmark::Counter(double(evaluations) / kEvaluations,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HookeJeevesTwoGains)->Unit(benchmark::kMillisecond);

// Exactly 500 evaluations per iteration: the search starts again from the start point whenever
// it converges, with the budget that is left.
void BM_HookeJeeves500Evaluations(benchmark::State& state) {
  Loop loop;
  if (!loop.ok) return state.SkipWithError("the loop does not compile");
  OptimizationSession& session = loop.bench.optimization();
  session.ChooseCriterion(kUserCriterion);
  session.ChooseMethod(static_cast<int>(SearchMethod::HookeJeeves));
  session.EditFormula("e^2+0.01*(a^2+b^2)");
  int searches = 0;
  for (auto _ : state) {
    for (int left = kEvaluations; left > 0;) {
      loop.SetGains(0.5, 0.5);
      session.evaluationBudget = left;
      loop.host.QueueAnswer({"0"});
      loop.host.QueueAnswer({kStep, kTime});
      const int evaluations = session.Optimize().evaluations;
      if (evaluations == 0) return state.SkipWithError("the search did not run");
      left -= evaluations;
      ++searches;
    }
  }
  state.counters["searches"] = double(searches) / state.iterations();
}
BENCHMARK(BM_HookeJeeves500Evaluations)->Unit(benchmark::kMillisecond);

void BM_PreparedRun(benchmark::State& state) {
  Loop loop;
  if (!loop.ok) return state.SkipWithError("the loop does not compile");
  loop.SetGains(1, 1);
  Scheme& scheme = loop.bench.scheme();
  loop.host.QueueAnswer({kStep, kTime});
  if (!PrepareRun(*scheme.Compiled, loop.bench.settings(), loop.bench.runState(), loop.host,
                  loop.bench.dialog())) {
    state.SkipWithError("the run could not be prepared");
    return;
  }
  TransientRun run(scheme, loop.bench.settings(), loop.bench.runState(), loop.host);
  for (auto _ : state) benchmark::DoNotOptimize(run.Run({.interactive = false}));
}
BENCHMARK(BM_PreparedRun)->Unit(benchmark::kMicrosecond);

void BM_SolvedRun(benchmark::State& state) {
  Loop loop;
  if (!loop.ok) return state.SkipWithError("the loop does not compile");
  loop.SetGains(1, 1);
  for (auto _ : state) {
    loop.host.QueueAnswer({kStep, kTime});
    loop.bench.SolveCommand();
  }
}
BENCHMARK(BM_SolvedRun)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltan::bench

BENCHMARK_MAIN();
