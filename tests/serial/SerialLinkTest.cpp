#include <gtest/gtest.h>

#include "platform/scripted/ScriptedHost.h"
#include "serial/DelaySettings.h"
#include "serial/SerialLink.h"

namespace veltan {
namespace {

// A port in memory: devices that exist, what was written, and what the line delivers.
class FakePort final : public SerialPort {
 public:
  std::optional<SerialError> Open(const std::string& device, const SerialSettings& settings,
                                  const SerialTimeouts& timeouts) override {
    if (device != "/dev/ttyS1" && device != "/dev/pts/4")
      return SerialError{SerialErrorKind::NotFound, "No such file or directory"};
    open_ = true;
    this->device = device;
    applied = settings;
    appliedTimeouts = timeouts;
    if (events_) events_->PortOpened();
    return std::nullopt;
  }
  void Close() override {
    if (!open_) return;
    open_ = false;
    if (events_) events_->PortClosed();
  }
  bool IsOpen() const override { return open_; }
  std::optional<SerialError> Configure(const SerialSettings& settings) override {
    ++configured;
    applied = settings;
    return std::nullopt;
  }
  void SetTimeouts(const SerialTimeouts& timeouts) override {
    ++timeoutsSet;
    appliedTimeouts = timeouts;
  }
  std::optional<SerialError> Write(const std::vector<std::uint8_t>& bytes) override {
    if (writeError) return writeError;
    written.insert(written.end(), bytes.begin(), bytes.end());
    return std::nullopt;
  }
  std::vector<std::uint8_t> ReadAll() override { return std::exchange(incoming, {}); }
  LineSignals Lines() override { return {}; }
  std::vector<std::string> PortsPresent() const override { return {"/dev/ttyS1"}; }

  void Deliver(std::vector<std::uint8_t> bytes) {
    incoming = std::move(bytes);
    events_->CharactersReceived();
  }
  void Fail(SerialErrorKind kind, const std::string& text) { events_->PortError({kind, text}); }

  std::string device;
  SerialSettings applied;
  SerialTimeouts appliedTimeouts;
  int configured = 0, timeoutsSet = 0;
  std::vector<std::uint8_t> written, incoming;
  std::optional<SerialError> writeError;

 private:
  bool open_ = false;
};

class SerialLinkTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  FakePort port;
  SerialLink link{port, host};
};

TEST_F(SerialLinkTest, OpenPortButtonOpensAndClosesThePortNamedInTheBox) {
  EXPECT_EQ("COM1", link.PortName());
  EXPECT_TRUE(link.OpenOrClose("COM2"));
  EXPECT_EQ("/dev/ttyS1", port.device);
  EXPECT_EQ(SerialSettings{}, port.applied);  // 9600 8N1, no flow control
  EXPECT_EQ((SerialTimeouts{-1, 5, 0, 0, 0}), port.appliedTimeouts);
  EXPECT_FALSE(link.OpenOrClose("COM2"));
  EXPECT_FALSE(link.Connected());
  // The user's choice stands: a device path typed into the box is opened as such.
  EXPECT_TRUE(link.OpenOrClose("/dev/pts/4"));
  EXPECT_EQ("/dev/pts/4", link.PortName());
  EXPECT_TRUE(host.Lines("error: ").empty());
}

TEST_F(SerialLinkTest, CheckOpensTheBlocksPortUnlessAPortIsOpen) {
  link.SetBlockPort(2);
  EXPECT_TRUE(link.Check());
  EXPECT_EQ("COM2", link.PortName());
  link.SetBlockPort(5);
  EXPECT_TRUE(link.Check());  // already open: stays as it is, the name waits for the next open
  EXPECT_EQ("/dev/ttyS1", port.device);
  link.Close();
  EXPECT_FALSE(link.Check());
  EXPECT_EQ(std::vector<std::string>{"error: Cannot open COM5 (/dev/ttyS4): No such file or "
                                     "directory"},
            host.Lines("error: "));
}

// Outside a run a failure is shown at once; during a run it is gathered, shown once at the
// end, and the link reports the failure that ends the run.
TEST_F(SerialLinkTest, FailuresDuringARunAreGatheredAndTheRunFails) {
  link.SetPortName("COM3");
  EXPECT_FALSE(link.Open());
  EXPECT_EQ(1u, host.Lines("error: ").size());
  EXPECT_FALSE(link.Failed());

  link.BeginRun();
  EXPECT_FALSE(link.Engage(7));
  EXPECT_TRUE(link.Failed());
  EXPECT_FALSE(link.Write(128));
  EXPECT_FALSE(link.Write(128));
  EXPECT_EQ(1u, host.Lines("error: ").size());
  EXPECT_EQ("Cannot open COM7 (/dev/ttyS6): No such file or directory", link.EndRun());

  // The same failure in the next run is told again.
  link.BeginRun();
  EXPECT_FALSE(link.Failed());
  EXPECT_FALSE(link.Engage(7));
  EXPECT_EQ("Cannot open COM7 (/dev/ttyS6): No such file or directory", link.EndRun());
}

TEST_F(SerialLinkTest, AVanishedPortClosesAndFailsTheRunWithOneMessage) {
  ASSERT_TRUE(link.OpenOrClose("COM2"));
  link.BeginRun();
  EXPECT_TRUE(link.Engage(2));
  EXPECT_TRUE(link.Write(77));
  port.Fail(SerialErrorKind::Gone, "Input/output error");
  port.Fail(SerialErrorKind::Gone, "Input/output error");
  EXPECT_TRUE(link.Failed());
  EXPECT_FALSE(link.Connected());
  EXPECT_FALSE(link.Write(77));
  EXPECT_EQ(std::vector<std::uint8_t>{77}, port.written);
  EXPECT_EQ("COM2 (/dev/ttyS1) has gone away: Input/output error", link.EndRun());
  EXPECT_TRUE(host.Lines("error: ").empty());

  // Other errors are told (once) but do not end a run.
  ASSERT_TRUE(link.Open());
  port.Fail(SerialErrorKind::Other, "Parity error");
  port.Fail(SerialErrorKind::Other, "Parity error");
  EXPECT_FALSE(link.Failed());
  EXPECT_EQ(std::vector<std::string>{"error: COM2 (/dev/ttyS1): Parity error"},
            host.Lines("error: "));
}

// Every character received answers one sent. Equipment that answers late is fine (the answers
// to what was sent in the last half second may still be on the line); equipment that stops
// answering fails the run, which says how many characters went unanswered.
TEST_F(SerialLinkTest, EquipmentThatStopsAnsweringFailsTheRunSayingHowMuchWentUnanswered) {
  auto now = std::chrono::steady_clock::time_point{};
  link.clock = [&] { return now; };
  const auto step = std::chrono::milliseconds(10);
  ASSERT_TRUE(link.OpenOrClose("COM2"));
  // Answered three steps late.
  link.BeginRun();
  for (int k = 0; k < 100; ++k, now += step) {
    EXPECT_TRUE(link.Write(77));
    if (k >= 3) port.Deliver({130});
  }
  EXPECT_EQ(0u, link.UnansweredSteps());
  EXPECT_EQ("", link.EndRun());

  // Silent after 30 steps of 100: a NUL answers too, though its value is dropped.
  link.BeginRun();
  for (int k = 0; k < 100; ++k, now += step) {
    EXPECT_TRUE(link.Write(77));
    if (k < 30) port.Deliver({k == 1 ? std::uint8_t(0) : std::uint8_t(130)});
  }
  EXPECT_FALSE(link.Failed());
  EXPECT_EQ(70u, link.UnansweredSteps());
  EXPECT_EQ("COM2 (/dev/ttyS1) did not answer 70 of the 100 characters sent", link.EndRun());
  EXPECT_TRUE(host.Lines("error: ").empty()) << "told once, by the run";

  // Silent only for the last 40 steps (0.4 s): that may be the line's delay.
  link.BeginRun();
  for (int k = 0; k < 100; ++k, now += step) {
    EXPECT_TRUE(link.Write(77));
    if (k < 60) port.Deliver({130});
  }
  EXPECT_EQ("", link.EndRun());

  // A port that went away has said so; its silence since is no news.
  link.BeginRun();
  for (int k = 0; k < 100; ++k, now += step) link.Write(77);
  port.Fail(SerialErrorKind::Gone, "Input/output error");
  EXPECT_EQ("COM2 (/dev/ttyS1) has gone away: Input/output error", link.EndRun());
}

TEST_F(SerialLinkTest, TheLastCharacterReceivedIsKept) {
  ASSERT_TRUE(link.OpenOrClose("COM2"));
  EXPECT_FALSE(link.LastReceived());
  port.Deliver({10, 20, 30});
  EXPECT_EQ(30, link.LastReceived());
  port.Deliver({40, 0});  // NUL is dropped by default
  EXPECT_EQ(40, link.LastReceived());
  SerialSettings keepNul = link.Settings();
  keepNul.discardNull = false;
  link.SetSettings(keepNul);
  port.Deliver({0});
  EXPECT_EQ(0, link.LastReceived());
  EXPECT_EQ(5u, link.ReceivedCount());
  // A port opened afresh has received nothing yet.
  link.Close();
  ASSERT_TRUE(link.Open());
  EXPECT_FALSE(link.LastReceived());
}

TEST_F(SerialLinkTest, SettingsReachAnOpenPortAtOnceOrAtTheEndOfAnUpdate) {
  SerialSettings fast;
  fast.baudRate = 115200;
  link.SetSettings(fast);  // closed: applied at the next open
  EXPECT_EQ(0, port.configured);
  ASSERT_TRUE(link.OpenOrClose("COM2"));
  EXPECT_EQ(115200, port.applied.baudRate);
  fast.parity = Parity::Even;
  link.SetSettings(fast);
  EXPECT_EQ(1, port.configured);
  EXPECT_EQ(Parity::Even, port.applied.parity);
  link.BeginUpdate();
  link.SetTimeouts({1, 2, 3, 4, 5});
  link.SetTimeouts({1, 2, 3, 4, 6});
  EXPECT_EQ(0, port.timeoutsSet);
  link.EndUpdate();
  EXPECT_EQ(1, port.timeoutsSet);
  EXPECT_EQ((SerialTimeouts{1, 2, 3, 4, 6}), port.appliedTimeouts);
}

// The delay dialog: the fields show the port's values; a refused field gets its message and is
// emptied, the others are still applied, together.
TEST_F(SerialLinkTest, DelayDialogAppliesTheGoodFieldsAndNamesTheOthers) {
  EXPECT_EQ((DelayTexts{"-1", "5", "0", "0", "0"}), DelayTextsOf(link.Timeouts()));
  ASSERT_TRUE(link.OpenOrClose("COM2"));
  const struct {
    DelayTexts texts;
    DelayTexts left;
    SerialTimeouts applied;
    std::vector<std::string> errors;
    std::optional<int> focus;
  } cases[] = {
      {{"10", "", "7", "1", "2"},
       {"10", "", "7", "1", "2"},
       {10, 5, 7, 1, 2},
       {"error: Вы забыли ввести множитель для чтения задержек"},
       1},
      {{" 20 ", "6", "0", "0", "12a"},
       {" 20 ", "6", "0", "0", ""},
       {20, 6, 0, 0, 2},
       {"error: Допущена ошибка при вводе константы для записи задержек\n12a - не число!"},
       4},
      {{"x", "1.5", "  ", "-3", "+4"},
       {"", "", "", "-3", "+4"},
       {20, 6, 0, -3, 4},
       {"error: Допущена ошибка при вводе максимального времени для чтения задержек\nx - не "
        "число!",
        "error: Допущена ошибка при вводе множителя для чтения задержек\n1.5 - не число!",
        "error: Вы забыли ввести константу для чтения задержек"},
       2},
      {{"99999999999", "0", "0", "0", "0"},
       {"", "0", "0", "0", "0"},
       {20, 0, 0, 0, 0},
       {"error: Допущена ошибка при вводе максимального времени для чтения задержек\n"
        "99999999999 - не число!"},
       0},
  };
  for (const auto& c : cases) {
    ScriptedHost messages;
    DelayTexts texts = c.texts;
    const int setBefore = port.timeoutsSet;
    EXPECT_EQ(c.focus, ApplyDelays(link, texts, messages)) << c.texts[0];
    EXPECT_EQ(c.left, texts) << c.texts[0];
    EXPECT_EQ(c.applied, link.Timeouts()) << c.texts[0];
    EXPECT_EQ(c.applied, port.appliedTimeouts) << c.texts[0];
    EXPECT_EQ(setBefore + 1, port.timeoutsSet) << "one update";
    EXPECT_EQ(c.errors, messages.Lines("error: ")) << c.texts[0];
  }
}

}  // namespace
}  // namespace veltan
