// A watched run of 100 000 steps (h = 0.001, T = 100) whose scheme shows its signal on three
// visualizers (pointer, digital, diode) drawing into the scheme view on the offscreen platform,
// against the same run with amplifiers of gain 1 in their places (target: no more than twice
// as long). The visualizers draw at display rate and once more at the end; BM_VisualizerDrawing
// is what one drawing of all three costs, the price a drawing at every step would pay 100 000
// times.
#include <benchmark/benchmark.h>

// clang-format off
// Before any Qt header: Qt's "emit" keyword would clash with the scripted host's member.
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include <QApplication>
#include <QByteArray>
#include "shell/forms/SchemeView.h"
// clang-format on

namespace veltan {
namespace {

// The scripted host with the scheme view's canvas and the application's event processing.
class ViewHost final : public Host {
 public:
  explicit ViewHost(SchemeView& view) : view_(view) {}
  void ShowError(const std::string& text) override { inner_.ShowError(text); }
  void ShowNotice(const std::string& text) override { inner_.ShowNotice(text); }
  void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
  void ShowStatus(const std::string& text) override { inner_.ShowStatus(text); }
  bool PromptParameters(const std::string& caption, std::vector<PromptRow>& rows) override {
    return inner_.PromptParameters(caption, rows);
  }
  int ViewGraph(const GraphRequest& request) override { return inner_.ViewGraph(request); }
  void SetRunControlsEnabled(bool) override {}
  int ProgressStripWidth() const override { return 200; }
  void ClearProgress() override {}
  void AdvanceProgress(int) override {}
  void ShowCount(const std::string&) override {}
  void ShowElapsed(const std::string&) override {}
  void ProcessEvents() override {
    ++eventPumps;
    QCoreApplication::processEvents();
  }
  bool EscapePressed() override { return false; }
  std::string ProgramFolder() const override { return inner_.ProgramFolder(); }
  std::string TempFolder() const override { return inner_.TempFolder(); }
  Canvas& SchemeCanvas() override { return view_.Drawing(); }
  MethodsWindow& Methods() override { return inner_.Methods(); }

  ScriptedHost& Inner() { return inner_; }
  int eventPumps = 0;

 private:
  SchemeView& view_;
  ScriptedHost inner_;
};

// Harmonic source -> pointer -> digital -> diode -> time characteristics, in a row; or with
// amplifiers in the visualizers' places.
void BuildScheme(Scheme& scheme, bool visualizers) {
  const int codes[] = {34, visualizers ? 145 : 30, visualizers ? 146 : 30, visualizers ? 147 : 30,
                       62};
  for (int j = 0; j < 5; ++j) {
    scheme.PlaceElement(1 + 4 * j, 1, static_cast<std::uint8_t>(codes[j]));
    if (j + 1 < 5) scheme.PlaceElement(4 + 4 * j, 2, 1);
  }
  if (visualizers) scheme.BlockAt(5, 1)->Parameters()[0].value = -1;  // the pointer's Min
}

void RunBenchmark(benchmark::State& state, bool visualizers) {
  SchemeView view;
  view.show();
  ViewHost host(view);
  Workbench workbench(host);
  BuildScheme(workbench.scheme(), visualizers);
  if (workbench.scheme().BlockCount() != 5 || !workbench.RunCommand()) {
    state.SkipWithError("the benchmark scheme does not compile");
    return;
  }
  for (auto _ : state) {
    host.Inner().QueueAnswer({"0.001", "100"});
    workbench.SolveCommand();
    QCoreApplication::processEvents();  // the last picture reaches the view
  }
  if (!host.Inner().Lines("error: ").empty()) {
    state.SkipWithError(host.Inner().Lines("error: ").front().c_str());
    return;
  }
  state.counters["steps"] = workbench.runState().context.N;
  state.counters["event_pumps_per_run"] =
      benchmark::Counter(host.eventPumps, benchmark::Counter::kAvgIterations);
}

void BM_RunWithVisualizers(benchmark::State& state) { RunBenchmark(state, true); }
BENCHMARK(BM_RunWithVisualizers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunWithoutVisualizers(benchmark::State& state) { RunBenchmark(state, false); }
BENCHMARK(BM_RunWithoutVisualizers)->Unit(benchmark::kMillisecond)->UseRealTime();

// One drawing of the three visualizers into the view and its repaint.
void BM_VisualizerDrawing(benchmark::State& state) {
  SchemeView view;
  view.show();
  ViewHost host(view);
  Workbench workbench(host);
  BuildScheme(workbench.scheme(), true);
  workbench.RunCommand();
  host.Inner().QueueAnswer({"0.001", "0.01"});
  workbench.SolveCommand();
  RunContext run = workbench.runState().context;
  run.picture = &view.Drawing();
  run.displayFrame = true;
  const auto& order = workbench.scheme().Compiled->RunOrder;
  for (auto _ : state) {
    ++run.k;
    for (BlockObject* block : order) block->Step(run);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_VisualizerDrawing)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace veltan

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication application(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
