// A real serial line end to end: veltan-cli in real time on one end of a socat pseudo-terminal
// pair, the plant simulator on the other.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "blocks/BlockFactory.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFile.h"
#include "serial/ByteCode.h"
#include "serial/SerialSupport.h"
#include "shell/Workbench.h"
#include "support/CliRunner.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

using testing::Background;
using testing::CliFolderTest;
using testing::SocatPair;
using testing::SplitLines;

std::vector<std::string> Errors(const std::string& transcript) {
  std::vector<std::string> errors;
  for (const auto& entry : SplitLines(transcript))
    if (entry.rfind("error: ", 0) == 0) errors.push_back(entry);
  return errors;
}

class SerialLineTest : public CliFolderTest {
 protected:
  void SetUp() override {
    CliFolderTest::SetUp();
    if (!SocatPair::Available()) GTEST_SKIP() << "socat is not installed";
    line = std::make_unique<SocatPair>(Path("line-a"), Path("line-b"));
    ASSERT_TRUE(line->Ready());
    // Step 2 -> subtracting junction -> COM-port block (COM2) -> time characteristics, the
    // block's output fed back to the junction's minus input.
    Scheme scheme{BlockFamilies()};
    PlaceBlock(scheme, 1, 1, 33, {2});
    Put(scheme, 4, 2, kArrowRight);
    PlaceBlock(scheme, 5, 2, 18);
    Put(scheme, 6, 2, kArrowRight);
    PlaceBlock(scheme, 7, 1, 144, {2});
    Put(scheme, 10, 2, kTeeLeftRightDown);
    Put(scheme, 11, 2, kArrowRight);
    PlaceBlock(scheme, 12, 1, 62);
    VerticalLine(scheme, 10, 3, 4);
    Put(scheme, 10, 5, kCornerLeftUp);
    HorizontalLine(scheme, 5, 6, 9);
    Put(scheme, 5, 5, kCornerUpRight);
    Put(scheme, 5, 4, kVertical);
    Put(scheme, 5, 3, kArrowUp);
    WriteSchemeFile(scheme, Path("com.shm").string());
    // Whether the junction or the COM-port block comes first in the run: the loop is cut at
    // the first, which reads the other's output of the step before.
    ScriptedHost host;
    Workbench bench(host);
    ASSERT_TRUE(bench.OpenScheme(Path("com.shm").string()));
    ASSERT_TRUE(bench.RunCommand());
    for (const BlockObject* block : bench.scheme().Compiled->RunOrder)
      if (block->Code == 18 || block->Code == 144) {
        junctionFirst = block->Code == 18;
        break;
      }
  }

  std::unique_ptr<Background> StartPlant(const std::string& timeConstant, const std::string& step) {
    auto plant = std::make_unique<Background>(std::vector<std::string>{
        VELTAN_PLANT, Path("line-b").string(), "--time-constant", timeConstant, "--step", step,
        "--log", Path("plant.log").string()});
    // The plant has the line once its log exists.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(Path("plant.log")) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return plant;
  }

  // The y column of block 3's curve in the CSV.
  std::vector<double> Curve() const {
    std::vector<double> values;
    const auto lines = SplitLines(testing::ReadText(Path("out.csv")));
    for (size_t i = 1; i < lines.size(); ++i)
      values.push_back(std::stod(lines[i].substr(lines[i].rfind(',') + 1)));
    return values;
  }

  std::unique_ptr<SocatPair> line;
  bool junctionFirst = false;
};

// One character each way per step over a real line, and the recorded curve is made of the plant's
// answers: what each step sends is the loop's error, and what it outputs is the latest answer
// come in (the exact timing is the in-process tests' business; here a loaded machine may delay
// an answer by a step without failing the test).
TEST_F(SerialLineTest, RealTimeLoopAgainstThePlantFollowsItsResponse) {
  const auto plant = StartPlant("0.2", "0.05");
  const auto result =
      Cli({"simulate", Path("com.shm").string(), "--real-time", "--step", "0.05", "--time", "1",
           "--port", "COM2=" + Path("line-a").string(), "--csv", Path("out.csv").string()});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  EXPECT_NE(std::string::npos, result.out.find("serial: COM2 (" + Path("line-a").string() +
                                               "): 20 characters sent, 20 received"))
      << result.out;

  // What went over the line, as the plant logged it: each character received and its answer.
  std::vector<int> received, answered;
  for (const auto& entry : SplitLines(testing::ReadText(Path("plant.log")))) {
    std::istringstream fields(entry);
    int character = 0, answer = 0;
    fields >> character >> answer;
    received.push_back(character);
    answered.push_back(answer);
  }
  ASSERT_EQ(20u, received.size());
  const auto curve = Curve();
  ASSERT_EQ(20u, curve.size());

  // The plant answers with its lag of what it received, in the byte code.
  const long double share = 1 - std::exp(-0.05L / 0.2L);
  long double lag = 0;
  for (size_t j = 0; j < received.size(); ++j) {
    lag += share * (DecodeSent(static_cast<std::uint8_t>(received[j])) - lag);
    EXPECT_EQ(EncodeReply(lag), answered[j]) << "character " << j;
  }
  // Each step sends the loop's error, 2 minus the output of the step before; the first sends
  // what the junction holds then (2 when it runs before the block, 0 when after).
  EXPECT_EQ(EncodeSent(junctionFirst ? 2 : 0), received[0]);
  for (int k = 1; k < 20; ++k) EXPECT_EQ(EncodeSent(2 - curve[k - 1]), received[k]) << "step " << k;
  // Each step outputs the latest answer in: at the first step the answer to its own character,
  // later the answer to the character of the step before; never a newer one, never out of order.
  int latest = -1;
  for (int k = 0; k < 20; ++k) {
    int found = -2;
    for (int j = std::max(latest, 0); j <= std::max(k - 1, 0) && found == -2; ++j)
      if (*DecodeReceived(static_cast<std::uint8_t>(answered[j])) == curve[k]) found = j;
    if (found == -2 && latest == -1 && curve[k] == 0) found = -1;  // nothing in yet
    ASSERT_NE(-2, found) << "step " << k << ": " << curve[k];
    latest = found;
  }
  // The loop settles near K / (1 + K) of the input.
  EXPECT_NEAR(1.0, curve.back(), 0.1);
}

// The cable is pulled during the run: the run ends with the port-failure message once, the curve
// so far is written, and nothing hangs.
TEST_F(SerialLineTest, ClosingTheFarEndEndsTheRunWithOneMessage) {
  const auto plant = StartPlant("0.2", "0.01");
  std::thread cut([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    line->Stop();
  });
  const auto started = std::chrono::steady_clock::now();
  const auto result =
      Cli({"simulate", Path("com.shm").string(), "--real-time", "--time", "10", "--port",
           "COM2=" + Path("line-a").string(), "--csv", Path("out.csv").string()});
  cut.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(1, result.status) << result.out << result.err;
  EXPECT_EQ(std::vector<std::string>{"error: COM2 (" + Path("line-a").string() +
                                     ") has gone away: Input/output error"},
            Errors(result.out));
  const auto curve = Curve();
  EXPECT_GT(curve.size(), 10u);
  EXPECT_LT(curve.size(), 1000u);
}

// Equipment that never answers: the run says so and fails, and the terminal the port was mapped
// to is given back as it was (in line mode, with echo), not left raw.
TEST_F(SerialLineTest, SilentEquipmentFailsTheRunAndTheTerminalIsGivenBackAsItWas) {
  testing::PseudoTerminal silent;
  ASSERT_TRUE(silent.Ready());
  const int watcher = ::open(silent.Path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(watcher, 0);
  termios before{};
  ASSERT_EQ(0, ::tcgetattr(watcher, &before));
  const auto result = Cli({"simulate", Path("com.shm").string(), "--real-time", "--time", "1",
                           "--port", "COM2=" + silent.Path()});
  EXPECT_EQ(1, result.status) << result.out << result.err;
  EXPECT_EQ(std::vector<std::string>{"error: COM2 (" + silent.Path() +
                                     ") did not answer 100 of the 100 characters sent"},
            Errors(result.out));
  termios after{};
  ASSERT_EQ(0, ::tcgetattr(watcher, &after));
  EXPECT_EQ(before.c_lflag, after.c_lflag);
  EXPECT_EQ(before.c_iflag, after.c_iflag);
  EXPECT_EQ(before.c_oflag, after.c_oflag);
  EXPECT_EQ(before.c_cflag, after.c_cflag);
  ::close(watcher);
}

TEST_F(SerialLineTest, BadPortsAreRefusedWithTheSystemsReason) {
  const struct {
    std::string port;
    int status;
    std::string error;  // in the output ("" none)
  } cases[] = {
      {"COM2", 2, ""},
      {"COM2=" + Path("missing").string(), 1,
       "error: Cannot open COM2 (" + Path("missing").string() + "): No such file or directory"},
      {"COM2=" + Path("com.shm").string(), 1,
       "error: Cannot open COM2 (" + Path("com.shm").string() +
           "): Inappropriate ioctl for device"},
  };
  for (const auto& c : cases) {
    const auto result = Cli(
        {"simulate", Path("com.shm").string(), "--real-time", "--time", "0.1", "--port", c.port});
    EXPECT_EQ(c.status, result.status) << c.port << result.out << result.err;
    if (!c.error.empty()) {
      EXPECT_EQ(std::vector<std::string>{c.error}, Errors(result.out));
    }
  }
  // A port held by another program.
  const auto plant = StartPlant("0.2", "0.01");
  const auto busy = Cli({"simulate", Path("com.shm").string(), "--real-time", "--time", "0.1",
                         "--port", "COM2=" + Path("line-b").string()});
  EXPECT_EQ(1, busy.status);
  EXPECT_NE(std::string::npos, busy.out.find("Device or resource busy")) << busy.out;
}

}  // namespace
}  // namespace veltan
