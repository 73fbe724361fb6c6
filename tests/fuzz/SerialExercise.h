// What the serial link does with hostile input, from one structured input: the COM-port block's
// byte code at any value, port names and "COMn=DEVICE" assignments, the delay fields as typed,
// and a script of what a person and a device do to the link (names, mappings, open, close,
// characters sent and received, errors, runs, the delay dialog) over a port that only pretends,
// so no device is ever opened. Shared by the libFuzzer target and the corpus replay test. A
// broken invariant is returned as a failure text.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/Host.h"
#include "platform/SerialPort.h"
#include "serial/ByteCode.h"
#include "serial/DelaySettings.h"
#include "serial/PortNames.h"
#include "serial/SerialLink.h"

namespace veltan::fuzzing {

// The most operations one script does.
inline constexpr int kFuzzSerialOperations = 64;

// Filled by ExerciseSerial. `opened` adds up the results of link.Open(), `received` is added from
// the link's ReceivedCount once the script ends, and `failure` stays empty unless a check broke.
struct SerialOutcome {
  int opened = 0;    // times the port opened
  int received = 0;  // characters the link kept
  std::string failure;
};

namespace detail {

// A port that opens when told to, takes what is written and gives what the script received.
class PretendPort final : public SerialPort {
 public:
  // Records every device it is asked for, even when it refuses. This lets ExerciseLink check which
  // device an Open requested. When `refuse` is set it returns an error of `refuseKind` and stays
  // closed; otherwise it marks itself open and tells the events receiver, if there is one.
  std::optional<SerialError> Open(const std::string& device, const SerialSettings&,
                                  const SerialTimeouts&) override {
    devices.push_back(device);
    if (refuse) return SerialError{refuseKind, "refused"};
    open_ = true;
    if (events_) events_->PortOpened();
    return std::nullopt;
  }
  // Does nothing on a closed port, so PortClosed is reported at most once per successful open.
  void Close() override {
    if (!open_) return;
    open_ = false;
    if (events_) events_->PortClosed();
  }
  bool IsOpen() const override { return open_; }
  std::optional<SerialError> Configure(const SerialSettings&) override {
    if (refuse) return SerialError{refuseKind, "refused"};
    return std::nullopt;
  }
  void SetTimeouts(const SerialTimeouts& t) override { timeouts = t; }
  // A closed port answers Gone before `refuse` is looked at. Only bytes that were accepted go into
  // `written`, which the last check in ExerciseLink compares with the link's SentCount.
  std::optional<SerialError> Write(const std::vector<std::uint8_t>& bytes) override {
    if (!open_) return SerialError{SerialErrorKind::Gone, "not open"};
    if (refuse) return SerialError{refuseKind, "refused"};
    written.insert(written.end(), bytes.begin(), bytes.end());
    return std::nullopt;
  }
  // Hands over everything queued by Receive and empties the queue, so each byte can be read once.
  std::vector<std::uint8_t> ReadAll() override {
    std::vector<std::uint8_t> all(incoming.begin(), incoming.end());
    incoming.clear();
    return all;
  }
  LineSignals Lines() override { return {true, true, false, true, false}; }
  std::vector<std::string> PortsPresent() const override { return {}; }

  // Queues the bytes before notifying, so whoever hears CharactersReceived can already read them
  // through ReadAll.
  void Receive(const std::vector<std::uint8_t>& bytes) {
    incoming.insert(incoming.end(), bytes.begin(), bytes.end());
    if (events_) events_->CharactersReceived();
  }
  // Reports the error through the events receiver only; the open state is left as it was.
  void Fail(const SerialError& error) {
    if (events_) events_->PortError(error);
  }

  // Set by ExerciseLink before each operation, so any call that reaches Open, Configure or Write
  // may be refused.
  bool refuse = false;
  SerialErrorKind refuseKind = SerialErrorKind::NotFound;
  std::vector<std::string> devices;
  std::vector<std::uint8_t> written;
  std::deque<std::uint8_t> incoming;
  SerialTimeouts timeouts;

 private:
  bool open_ = false;
};

// Counts errors, notices and plain messages; status lines are not counted.
class CountedMessages final : public Messages {
 public:
  void ShowError(const std::string&) override { ++shown; }
  void ShowNotice(const std::string&) override { ++shown; }
  void ShowMessage(const std::string&) override { ++shown; }
  void ShowStatus(const std::string&) override {}
  int shown = 0;
};

// Takes eight values from the input. A value sent must never encode to NUL. A finite value below
// 4.9 in magnitude must decode back to within half a byte quantum, plus 1e-12 slack. A reply must
// avoid 0 and 127 and must decode.
inline std::string ExerciseCode(FuzzInput& in) {
  for (int k = 0; k < 8; ++k) {
    const Extended x = in.Real();
    const std::uint8_t sent = EncodeSent(x);
    if (sent == 0) return "a value was sent as NUL";
    if (std::isfinite(x) && std::fabs(x) < 4.9L &&
        std::fabs(DecodeSent(sent) - x) > kByteQuantum / 2 + 1e-12L)
      return "the character sent does not stand for the value";
    const std::uint8_t reply = EncodeReply(x);
    if (reply == 0 || reply == 127) return "a reply that the block cannot read";
    if (!DecodeReceived(reply)) return "a reply decodes to nothing";
  }
  // Fails if 127 decodes to a value or if any other character decodes to nothing, so 127 must be
  // the only character that is unreadable.
  for (int d = 0; d < 256; ++d)
    if (DecodeReceived(static_cast<std::uint8_t>(d)).has_value() == (d == 127))
      return "character " + std::to_string(d) + " decodes wrongly";
  return {};
}

// A name read as COM n must have n of at least 1 and must survive ComName and back. With no
// mapping it must stand for /dev/ttyS(n-1); for example, COM3 must give /dev/ttyS2.
inline std::string ExerciseNames(FuzzInput& in) {
  const std::string name = in.Text(12);
  if (const auto n = ComNumber(name)) {
    if (*n < 1 || ComNumber(ComName(*n)) != n)
      return "COM" + std::to_string(*n) + " reads back otherwise";
    if (PortMap().DeviceOf(name) != "/dev/ttyS" + std::to_string(*n - 1))
      return "an unmapped COM name is not its ttyS device";
  }
  const std::string assignment = in.Text(24);
  // An accepted assignment must name a COM port and a non-empty device, and mapping it must make
  // DeviceOf return that device.
  if (const auto parsed = ParsePortAssignment(assignment)) {
    if (!ComNumber(parsed->first) || parsed->second.empty())
      return "an assignment of no COM name or no device was taken";
    PortMap map;
    map.Map(parsed->first, parsed->second);
    if (map.DeviceOf(parsed->first) != parsed->second) return "a mapped name is not its device";
  }
  const std::string delay = in.Text(16);
  if (const auto value = ParseDelay(delay)) {
    // Only a whole number with blanks around it is a delay.
    const size_t first = delay.find_first_not_of(' '), last = delay.find_last_not_of(' ');
    // Trims the blanks, then allows one leading sign followed only by digits. For example, " -12 "
    // becomes "-12" and passes, while "+" alone fails because its size equals the sign count.
    const std::string number = delay.substr(first, last - first + 1);
    const size_t digits = number[0] == '+' || number[0] == '-' ? 1 : 0;
    if (number.size() == digits ||
        number.find_first_not_of("0123456789", digits) != std::string::npos)
      return "a delay read as " + std::to_string(*value) + " from '" + delay + "'";
  }
  // Every delay field must give a non-empty message for the typed text, whatever ParseDelay made
  // of it.
  for (int field = 0; field < kDelayFields; ++field)
    if (DelayMessage(field, delay).empty()) return "a refused delay field has no message";
  return {};
}

// Runs up to kFuzzSerialOperations operations while input remains. Before each one it chooses
// whether the port refuses (when a byte is a multiple of 5) and with which error kind. It also
// notes the device count and link.Device(), so an Open can be checked against what the link named
// beforehand.
inline std::string ExerciseLink(FuzzInput& in, SerialOutcome& outcome) {
  PretendPort port;
  CountedMessages messages;
  SerialLink link(port, messages);
  int updates = 0;
  DelayTexts delays = DelayTextsOf(link.Timeouts());
  for (int op = 0; op < kFuzzSerialOperations && !in.Empty(); ++op) {
    port.refuse = in.Byte() % 5 == 0;
    port.refuseKind = static_cast<SerialErrorKind>(in.Int(0, 5));
    const size_t devicesBefore = port.devices.size();
    const std::string deviceExpected = link.Device();
    switch (in.Int(0, 15)) {
      case 0:
        link.SetPortName(in.Text(12));
        break;
      case 1:
        link.MapPort(in.Text(8), in.Text(16));
        break;
      case 2:
        // When the link has a port name, Open must ask the port for exactly one device, namely the
        // one Device() gave before the call, whether or not the port refused.
        outcome.opened += link.Open();
        if (!link.PortName().empty() &&
            (port.devices.size() != devicesBefore + 1 || port.devices.back() != deviceExpected))
          return "the port opened another device than its name stands for";
        break;
      case 3:
        link.Close();
        if (link.Connected()) return "the port is open after Close";
        break;
      case 4:
        link.Write(in.Byte());
        break;
      case 5: {
        // The expected last character starts at what the link already kept. Each new byte replaces
        // it unless it is NUL and discardNull is set; for example, {7, 0} with discardNull expects
        // 7.
        std::vector<std::uint8_t> bytes(in.Int(0, 6));
        std::optional<std::uint8_t> lastByte = link.LastReceived();
        for (auto& b : bytes) {
          b = in.Byte();
          if (b != 0 || !link.Settings().discardNull) lastByte = b;
        }
        port.Receive(bytes);
        if (link.LastReceived() != lastByte)
          return "the last character kept is not the last received";
        break;
      }
      case 6:
        port.Fail({static_cast<SerialErrorKind>(in.Int(0, 5)), in.Text(8)});
        break;
      case 7:
        link.BeginRun();
        break;
      case 8:
        link.EndRun();
        break;
      case 9:
        link.Engage(in.Int(0, 300));
        break;
      case 10:
        link.SetBlockPort(in.Int(0, 300));
        link.Check();
        break;
      case 11:
        link.OpenOrClose(in.Text(12));
        break;
      case 12:
        link.OpenForSettings(in.Text(12));
        break;
      case 13: {
        SerialSettings settings;
        // The product can be zero, and at most 65535 × 255 = 16,711,425, which fits in int32.
        settings.baudRate = static_cast<std::int32_t>(in.Int(0, 0xFFFF) * in.Int(0, 255));
        settings.dataBits = in.Int(0, 9);
        settings.parity = static_cast<Parity>(in.Int(0, 4));
        settings.stopBits = static_cast<StopBits>(in.Int(0, 2));
        settings.flowControl = static_cast<FlowControl>(in.Int(0, 2));
        settings.discardNull = in.Flag();
        link.SetSettings(settings);
        break;
      }
      case 14:
        // When no update is open it always begins one, so EndUpdate never runs unpaired. Any
        // updates still open are ended after the loop.
        if (in.Flag() || updates == 0) {
          link.BeginUpdate();
          ++updates;
        } else {
          link.EndUpdate();
          --updates;
        }
        break;
      default:
        for (auto& text : delays)
          if (in.Flag()) text = in.Text(12);
        ApplyDelays(link, delays, messages);
        break;
    }
    // Called after every operation, so describing the link and reading its lines are exercised in
    // every state the script reaches.
    link.Described();
    link.Lines();
  }
  while (updates-- > 0) link.EndUpdate();
  // Ends any run and closes before counting. The link must never count more characters sent than
  // the port accepted.
  link.EndRun();
  link.Close();
  outcome.received += static_cast<int>(link.ReceivedCount());
  if (link.SentCount() > port.written.size()) return "more characters counted than written";
  return {};
}

}  // namespace detail

// The first byte modulo 3 picks one of the three exercises, and the rest of the input feeds it.
inline SerialOutcome ExerciseSerial(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  SerialOutcome outcome;
  switch (in.Byte() % 3) {
    case 0:
      outcome.failure = detail::ExerciseCode(in);
      break;
    case 1:
      outcome.failure = detail::ExerciseNames(in);
      break;
    default:
      outcome.failure = detail::ExerciseLink(in, outcome);
      break;
  }
  return outcome;
}

}  // namespace veltan::fuzzing
