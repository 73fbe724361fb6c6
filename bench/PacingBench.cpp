// Real-time pacing: 1000 steps of h = 0.01 (T = 10 s) solved through the workbench with the
// scripted host on the wall clock, as veltan-cli simulate --real-time runs them: a step source
// into a recorder, and the same with a COM-port block between them exchanging one character per
// step with an echoing device on a pseudo-terminal. Target: 10 s to 10.2 s each (the COM-port
// block adds its 150 ms wait for the first answer); the time a step computes must not add up.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/scripted/ScriptedHost.h"
#include "serial/SerialLink.h"
#include "shell/Workbench.h"

namespace veltan::bench {
namespace {

void Place(Scheme& scheme, int column, int row, int code) {
  scheme.PlaceElement(column, row, static_cast<std::uint8_t>(code));
}

// A device that echoes every character, on its own thread.
class EchoDevice {
 public:
  EchoDevice() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master_);
    ::unlockpt(master_);
    path_ = ::ptsname(master_);
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd watched{master_, POLLIN, 0};
        if (::poll(&watched, 1, 50) <= 0 || !(watched.revents & POLLIN)) continue;
        char buffer[64];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) (void)!::write(master_, buffer, n);
      }
    });
  }
  ~EchoDevice() {
    stop_ = true;
    thread_.join();
    ::close(master_);
  }
  const std::string& Path() const { return path_; }

 private:
  int master_ = -1;
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void Pace(benchmark::State& state, bool serial) {
  ScriptedHost host;
  host.realTime = true;
  host.UseWallClock();
  EchoDevice device;
  host.Serial()->MapPort("COM2", device.Path());
  Workbench bench(host);
  Scheme& scheme = bench.scheme();
  Place(scheme, 1, 1, 33);
  Place(scheme, 4, 2, 1);
  if (serial) {
    Place(scheme, 5, 1, 144);
    Place(scheme, 8, 2, 1);
    Place(scheme, 9, 1, 62);
  } else {
    Place(scheme, 5, 1, 62);
  }
  bench.RunCommand();
  for (auto _ : state) {
    host.QueueAnswer({"0.01", "10"});
    const auto started = std::chrono::steady_clock::now();
    bench.SolveCommand();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    state.SetIterationTime(took.count());
    state.counters["overrun_ms"] = (took.count() - 10) * 1000;
  }
  state.counters["characters"] = static_cast<double>(host.Serial()->SentCount());
  if (!host.Lines("error: ").empty()) state.SkipWithError(host.Lines("error: ")[0].c_str());
}

void BM_PacedRun(benchmark::State& state) { Pace(state, false); }
void BM_PacedRunWithSerialExchange(benchmark::State& state) { Pace(state, true); }

BENCHMARK(BM_PacedRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PacedRunWithSerialExchange)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace veltan::bench

BENCHMARK_MAIN();
