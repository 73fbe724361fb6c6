// The serial link to outside equipment: the port as the system uses it over the platform's
// serial port. It holds the port name and the settings (applied at the next open, or at once to
// an open port), opens and closes the port, keeps the last character received for the COM-port
// block, and turns port failures into a failure of the run: while a run is on, errors are
// gathered and shown once when it ends, so a failing port never raises a message per step.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/SerialPort.h"
#include "serial/PortNames.h"

namespace veltan {

class Messages;

class SerialLink final : private SerialPortEvents {
 public:
  static constexpr const char* kInitialPortName = "COM1";

  SerialLink(SerialPort& port, Messages& messages);
  ~SerialLink() override;
  SerialLink(const SerialLink&) = delete;
  SerialLink& operator=(const SerialLink&) = delete;

  // --- the port's properties ---
  const std::string& PortName() const { return name_; }
  // Takes effect at the next open.
  void SetPortName(const std::string& name);
  // The device the port name stands for.
  std::string Device() const { return map_.DeviceOf(name_); }
  const PortMap& Ports() const { return map_; }
  void SetPorts(PortMap map) { map_ = std::move(map); }
  void MapPort(const std::string& name, const std::string& device) { map_.Map(name, device); }
  const SerialSettings& Settings() const { return settings_; }
  void SetSettings(const SerialSettings& settings);
  const SerialTimeouts& Timeouts() const { return timeouts_; }
  void SetTimeouts(const SerialTimeouts& timeouts);
  // Settings changed between these are applied together at the end.
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  // Opens the port under its name with every setting; false (and the system's reason shown)
  // when it cannot be opened.
  bool Open();
  void Close();
  bool Connected() const { return port_.IsOpen(); }
  // "COM2 (/dev/pts/4)", or the device alone when the name is the device.
  std::string Described() const;
  // Names for the port box: the mapped COM names, then the serial devices present.
  std::vector<std::string> PortsPresent() const;

  // --- the commands of the port page ---
  // The port the COM-port block chose: "COM" followed by its number.
  void SetBlockPort(int number) { blockPort_ = ComName(number); }
  const std::string& BlockPortName() const { return blockPort_; }
  // "Check": the port name becomes the block's choice, and the port is opened if it is not.
  bool Check();
  // "Open port": closes an open port; otherwise opens the port named in the box. Returns
  // whether the port is open afterwards.
  bool OpenOrClose(const std::string& boxName);
  // "Settings": an open port stays; otherwise the port named in the box is opened.
  bool OpenForSettings(const std::string& boxName);

  // --- the run ---
  // A watched run begins: failures are gathered from now on.
  void BeginRun();
  // The run ended: the errors gathered during it, one per line ("" when none). A port that left
  // steps of the run unanswered says how many: equipment that stops answering fails the run.
  std::string EndRun();
  // Characters sent during the run (or the last one) that no character answered: those sent
  // less those received, when they are more than were sent in the last kAnswerGrace (whose
  // answers may still be on the line: equipment that answers late is not silent); else 0.
  std::uint64_t UnansweredSteps();
  static constexpr std::chrono::milliseconds kAnswerGrace{500};
  // The clock the grace is measured by (tests set their own).
  std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
  // A block of the run needs the port: an open port is used as it is; otherwise port `number`
  // is opened as Check does.
  bool Engage(int number);
  // Sends one character; false (and the link failed) when it cannot be sent.
  bool Write(std::uint8_t byte);
  // The last character received (NUL characters dropped when the settings say so).
  std::optional<std::uint8_t> LastReceived() const { return lastReceived_; }
  // The port failed during this run (or, between runs, since it was last opened): the run ends.
  bool Failed() const { return failed_; }

  // --- activity, for the lamps and the byte display ---
  LineSignals Lines() { return Connected() ? port_.Lines() : LineSignals{}; }
  std::uint64_t SentCount() const { return sent_; }
  std::uint64_t ReceivedCount() const { return received_; }
  std::optional<std::uint8_t> LastSent() const { return lastSent_; }

  // Called after the port opened or closed (the page updates its caption).
  std::function<void()> onOpenChanged;

 private:
  void PortOpened() override;
  void PortClosed() override;
  void CharactersReceived() override;
  void PortError(const SerialError& error) override;
  // The port has gone away: closed, and the link failed.
  void Lost(const SerialError& error);
  // Shows the text, or gathers it while a run is on; a text already shown since the port was
  // last opened is not shown again.
  void Report(const std::string& text);

  SerialPort& port_;
  Messages& messages_;
  PortMap map_;
  std::string name_ = kInitialPortName;
  std::string blockPort_ = "COM2";
  SerialSettings settings_;
  SerialTimeouts timeouts_;
  int updating_ = 0;
  bool settingsPending_ = false;
  bool running_ = false;
  bool failed_ = false;
  std::vector<std::string> gathered_;
  std::set<std::string> shown_;
  std::optional<std::uint8_t> lastReceived_, lastSent_;
  std::uint64_t sent_ = 0, received_ = 0;
  // This run's characters each way, every character received counting as an answer.
  std::uint64_t runSent_ = 0, runReceived_ = 0;
  // When the characters of the last kAnswerGrace were sent.
  std::deque<std::chrono::steady_clock::time_point> recentSends_;
  void ForgetOldSends(std::chrono::steady_clock::time_point now);
};

}  // namespace veltan
