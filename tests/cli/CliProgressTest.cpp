// veltan-cli on long work: the progress line on a terminal (and nowhere else), the estimate of
// very large work, and Ctrl+C, which ends the work with what it computed and status 130.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/Progress.h"
#include "support/CliRunner.h"

namespace veltan {
namespace {

using testing::ReadText;
using testing::SplitLines;
using Clock = std::chrono::steady_clock;

const std::string kData = std::string(VELTAN_DATA_DIR) + "/examples/";
// 10^8 steps: far longer than any test waits for.
const std::vector<std::string> kLongRun = {
    "simulate", kData + "closed-loop.shm", "--step", "1e-6", "--time", "100"};

// veltan-cli started in the background: standard output to a file, standard error to a file or
// to the terminal end of a pseudo-terminal whose other end the test reads.
class Background {
 public:
  Background(const std::vector<std::string>& args, const std::filesystem::path& folder,
             bool terminal) {
    if (terminal) {
      master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    }
    const std::string slave = terminal ? ::ptsname(master_) : "";
    const std::string out = (folder / "out.txt").string(), err = (folder / "err.txt").string();
    const std::string program = (folder / "program").string();
    std::filesystem::create_directories(program);
    std::vector<std::string> words = {VELTAN_CLI};
    words.insert(words.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ != 0) return;
    // The child: only async-signal-safe calls until exec.
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = terminal ? ::open(slave.c_str(), O_RDWR | O_NOCTTY)
                           : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0) ::_exit(99);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::signal(SIGINT, SIG_DFL);
    ::setenv("VELTAN_PROGRAM_DIR", program.c_str(), 1);
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(98);
  }
  ~Background() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  bool Started() const { return pid_ > 0; }
  void Interrupt() const { ::kill(pid_, SIGINT); }
  // Reads the terminal until `done` holds for what came so far, or the time is up.
  bool ReadTerminalUntil(const std::function<bool(const std::string&)>& done,
                         std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = Clock::now() + limit;
    while (!done(terminal_)) {
      if (Clock::now() > deadline) return false;
      pollfd watched{master_, POLLIN, 0};
      if (::poll(&watched, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) terminal_.append(buffer, n);
      if (n <= 0 && !(watched.revents & POLLIN)) return done(terminal_);
    }
    return true;
  }
  // The exit status once it ends (-1 when killed or not within a minute).
  int Wait() {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) return -1;
      if (master_ >= 0) ReadTerminalUntil([](const std::string&) { return true; });
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (master_ >= 0) {
        pollfd watched{master_, POLLIN, 0};
        char buffer[4096];
        while (::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN)) {
          const ssize_t n = ::read(master_, buffer, sizeof buffer);
          if (n <= 0) break;
          terminal_.append(buffer, n);
        }
      }
    }
    exited_ = true;
    if (master_ >= 0) {
      pollfd watched{master_, POLLIN, 0};
      char buffer[4096];
      while (::poll(&watched, 1, 100) > 0 && (watched.revents & POLLIN)) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        terminal_.append(buffer, n);
      }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Terminal() const { return terminal_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string terminal_;
};

class CliProgressTest : public testing::CliFolderTest {
 protected:
  std::string Out() const { return ReadText(Path("out.txt")); }
  std::string Err() const { return ReadText(Path("err.txt")); }
};

TEST(ProgressLineFormat, WhatHowFarTheDetailAndTheTimes) {
  using cli::ProgressLine;
  EXPECT_EQ("simulate 25% | step 25 of 100 | 0:00:03 elapsed, about 0:00:09 left",
            ProgressLine::Format("simulate", 0.25, "step 25 of 100", 3));
  EXPECT_EQ("d-decomposition 0% | cell 0 of 9 | 0:00:01 elapsed",
            ProgressLine::Format("d-decomposition", 0, "cell 0 of 9", 1));
  EXPECT_EQ("optimize | 7 evaluations | 1:01:01 elapsed",
            ProgressLine::Format("optimize", -1, "7 evaluations", 3661));
  EXPECT_EQ("x 100% | 0:00:02 elapsed, about 0:00:00 left", ProgressLine::Format("x", 1.5, "", 2));
  // A search may end long before its budget: what is left is a bound.
  EXPECT_EQ("optimize 1% | 5 of 500 | 0:00:02 elapsed, at most 0:03:18 left",
            ProgressLine::Format("optimize", 0.01, "5 of 500", 2, true));
}

// On a terminal the line is redrawn in place, says how far the run is and how long is left, and
// is wiped when the work ends; Ctrl+C ends the run as Stop does, with status 130.
TEST_F(CliProgressTest, OnATerminalOneLineIsRedrawnInPlaceAndWipedAtTheEnd) {
  auto args = kLongRun;
  args.insert(args.end(), {"--csv", Path("run.csv").string()});
  Background cli(args, folder_, true);
  ASSERT_TRUE(cli.Started());
  // Two drawings at least: the line is redrawn.
  ASSERT_TRUE(cli.ReadTerminalUntil([](const std::string& seen) {
    return std::count(seen.begin(), seen.end(), '\r') >= 2;
  })) << cli.Terminal();
  cli.Interrupt();
  EXPECT_EQ(cli::kInterrupted, cli.Wait());
  const std::string& seen = cli.Terminal();
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ("\r\033[K", seen.substr(seen.size() - 4)) << "wiped at the end";
  EXPECT_EQ(std::string::npos, seen.find('\n')) << "one line, never scrolled";
  const std::regex line(
      "simulate [0-9]{1,3}% \\| t [0-9.e+-]+ of 100 s, step [0-9]+ of 100000000 \\| "
      "[0-9]+:[0-9]{2}:[0-9]{2} elapsed(, about [0-9]+:[0-9]{2}:[0-9]{2} left)?\033\\[K");
  int drawn = 0;
  size_t start = 0;
  for (size_t next; (next = seen.find('\r', start + 1)) != std::string::npos || start < seen.size();
       start = next) {
    if (next == std::string::npos) next = seen.size();
    const std::string drawing = seen.substr(start + 1, next - start - 1);
    if (drawing == "\033[K") break;  // the wipe
    EXPECT_TRUE(std::regex_match(drawing, line)) << drawing;
    ++drawn;
  }
  EXPECT_GE(drawn, 2);
  EXPECT_NE(std::string::npos, Out().find("error: Процесс прерван пользователем\n")) << Out();
}

// Ctrl+C ends a run as Stop does: its message, the points it reached written, status 130. Off a
// terminal there is no progress line at all.
TEST_F(CliProgressTest, CtrlCStopsTheRunKeepingItsPointsAndOffATerminalNothingIsDrawn) {
  auto args = kLongRun;
  args.insert(args.end(), {"--csv", Path("run.csv").string()});
  Background cli(args, folder_, false);
  ASSERT_TRUE(cli.Started());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  cli.Interrupt();
  EXPECT_EQ(cli::kInterrupted, cli.Wait());
  EXPECT_EQ("", Err());
  const auto lines = SplitLines(Out());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "error: Процесс прерван пользователем"),
            lines.end())
      << Out();
  // The run was thinned to 5000 points and stopped early: fewer rows per curve, but some.
  const auto csv = SplitLines(ReadText(Path("run.csv")));
  ASSERT_GE(csv.size(), 3u);
  EXPECT_EQ("block,curve,point,x,y", csv[0]);
  EXPECT_LT(csv.size(), 5001u);
}

TEST_F(CliProgressTest, QuietSilencesTheLineOnATerminal) {
  auto args = kLongRun;
  args.push_back("--quiet");
  Background cli(args, folder_, true);
  ASSERT_TRUE(cli.Started());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  cli.Interrupt();
  EXPECT_EQ(cli::kInterrupted, cli.Wait());
  EXPECT_EQ("", cli.Terminal());
}

// Ctrl+C ends a D-decomposition with the cells it finished: the map's CSV holds those and no
// cell it never reached.
TEST_F(CliProgressTest, CtrlCEndsADDecompositionWithTheCellsItFinished) {
  Background cli({"analyze", kData + "closed-loop.shm", "--entry", "1", "d-decomposition", "--mark",
                  "3:K", "--mark", "3:T", "--x-range", "0,30,1999", "--y-range", "0.1,2,1999",
                  "--csv", Path("map.csv").string()},
                 folder_, true);
  ASSERT_TRUE(cli.Started());
  cli.ReadTerminalUntil(
      [](const std::string& seen) { return seen.find("cell ") != std::string::npos; });
  cli.Interrupt();
  const int status = cli.Wait();
  if (status == 0) GTEST_SKIP() << "the map was finished before it could be stopped";
  EXPECT_EQ(cli::kInterrupted, status);
  EXPECT_NE(std::string::npos, cli.Terminal().find("\rd-decomposition ")) << cli.Terminal();
  EXPECT_NE(std::string::npos, cli.Terminal().find(" of 4000000 | ")) << cli.Terminal();
  const auto csv = SplitLines(ReadText(Path("map.csv")));
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ("i,j,x,y,right_roots", csv[0]);
  EXPECT_LT(csv.size(), 4000001u);
  for (size_t i = 1; i < csv.size(); ++i)
    ASSERT_GE(std::stoi(csv[i].substr(csv[i].rfind(',') + 1)), -1) << csv[i];
}

// Ctrl+C ends a study: the runs in progress stop, the finished points are written in their order
// (the others left out), and the transcript says it stopped.
TEST_F(CliProgressTest, CtrlCEndsASweepWithThePointsItFinished) {
  Background cli({"sweep", kData + "closed-loop.shm", "--mark", "3:K=1:3:100000", "--measure",
                  "final", "--curve", "5:1", "--time", "100", "--threads", "2", "--csv",
                  Path("sweep.csv").string()},
                 folder_, true);
  ASSERT_TRUE(cli.Started());
  cli.ReadTerminalUntil(
      [](const std::string& seen) { return seen.find("point ") != std::string::npos; });
  cli.Interrupt();
  const int status = cli.Wait();
  if (status == 0) GTEST_SKIP() << "the study was finished before it could be stopped";
  EXPECT_EQ(cli::kInterrupted, status);
  EXPECT_NE(std::string::npos, cli.Terminal().find("\rsweep ")) << cli.Terminal();
  EXPECT_NE(std::string::npos, Out().find(" of 100000 points (stopped)")) << Out();
  const auto csv = SplitLines(ReadText(Path("sweep.csv")));
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ("3:K,final", csv[0]);
  EXPECT_LT(csv.size(), 100001u);
  double before = 0;
  for (size_t i = 1; i < csv.size(); ++i) {
    const double K = std::stod(csv[i].substr(0, csv[i].find(',')));
    ASSERT_GT(K, before) << "rows in grid order";
    before = K;
    ASSERT_NEAR(K / (1 + K), std::stod(csv[i].substr(csv[i].find(',') + 1)), 1e-6) << csv[i];
  }
}

// A search whose trials would take years is said first; Ctrl+C ends the trial in progress and
// the search, which prints the best point so far (here the start) and keeps the scheme's values.
TEST_F(CliProgressTest, VeryLargeSearchIsSaidFirstAndCtrlCEndsItWithTheBestPointSoFar) {
  Background cli(
      {"optimize", kData + "optimize-loop.shm", "--criterion", "e^2", "--method", "hooke-jeeves",
       "--mark", "3:k", "--step", "1e-6", "--time", "2000", "--save", Path("tuned.shm").string()},
      folder_, false);
  ASSERT_TRUE(cli.Started());
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Err().find("Ctrl+C") == std::string::npos && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  cli.Interrupt();
  // A trial of 2e9 steps left to its end would outlast the wait by far.
  EXPECT_EQ(cli::kInterrupted, cli.Wait());
  EXPECT_EQ(0u, Err().rfind("veltan-cli: this is about ", 0)) << Err();
  EXPECT_NE(std::string::npos,
            Err().find("block-steps of work (at most 32767 trials of 2000000000 steps of "))
      << Err();
  const std::string out = Out();
  EXPECT_NE(std::string::npos, out.find("\nfinal: ")) << out;
  EXPECT_NE(std::string::npos, out.find("\nparameter: k3 1\n")) << out;
  EXPECT_TRUE(std::filesystem::exists(Path("tuned.shm")));
}

}  // namespace
}  // namespace veltan
