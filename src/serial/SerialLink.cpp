/*
 * Keeps one serial port's name, settings and run state over the platform's SerialPort, whose
 * events come back through the private SerialPortEvents methods. Open, Check, OpenOrClose and
 * Engage resolve the name through the PortMap and open the device. Write counts each character
 * sent and CharactersReceived each one read, and UnansweredSteps compares the two at EndRun. Every
 * error goes through Report, which drops texts already shown since the last Open or BeginRun;
 * between BeginRun and EndRun it gathers them for EndRun to return instead of showing them.
 */
#include "serial/SerialLink.h"

#include <algorithm>

#include "platform/Host.h"

namespace veltan {

SerialLink::SerialLink(SerialPort& port, Messages& messages) : port_(port), messages_(messages) {
  // Registers this link as the receiver of the port's events; the destructor detaches it again
  // before closing the port.
  port_.SetEvents(this);
}

SerialLink::~SerialLink() {
  port_.SetEvents(nullptr);
  port_.Close();
}

void SerialLink::SetPortName(const std::string& name) {
  // Only spaces at either end are trimmed: "  COM3 " becomes "COM3", and a name of spaces alone
  // becomes empty, which Open reports as no port named.
  const size_t first = name.find_first_not_of(' ');
  name_ = first == std::string::npos ? std::string() : name.substr(first);
  while (!name_.empty() && name_.back() == ' ') name_.pop_back();
}

void SerialLink::SetSettings(const SerialSettings& settings) {
  settings_ = settings;
  // Inside BeginUpdate/EndUpdate the change is only recorded, and EndUpdate applies timeouts and
  // settings together once.
  if (updating_ > 0) {
    settingsPending_ = true;
    return;
  }
  if (Connected())
    if (const auto error = port_.Configure(settings_)) Report(Described() + ": " + error->text);
}

void SerialLink::SetTimeouts(const SerialTimeouts& timeouts) {
  timeouts_ = timeouts;
  if (updating_ > 0) {
    settingsPending_ = true;
    return;
  }
  if (Connected()) port_.SetTimeouts(timeouts_);
}

void SerialLink::EndUpdate() {
  // Returns early on an unmatched call, on the inner call of nested updates (two BeginUpdate calls
  // need two EndUpdate calls) and when nothing changed, so the counter never goes below zero.
  if (updating_ == 0 || --updating_ > 0 || !settingsPending_) return;
  settingsPending_ = false;
  if (!Connected()) return;
  // Timeouts go before the line settings; only Configure's error is reported.
  port_.SetTimeouts(timeouts_);
  if (const auto error = port_.Configure(settings_)) Report(Described() + ": " + error->text);
}

std::string SerialLink::Described() const {
  const std::string device = Device();
  return device == name_ ? device : name_ + " (" + device + ")";
}

bool SerialLink::Open() {
  // Reopening closes first, so Open also applies a changed name or changed settings to a port that
  // is already open.
  if (Connected()) port_.Close();
  // After a fresh open, messages shown before may be shown again.
  shown_.clear();
  lastReceived_.reset();
  if (name_.empty()) {
    // Between runs a failed open only shows its message; during a run it also fails the run, and a
    // failure already recorded stays.
    failed_ = failed_ || running_;
    Report("No serial port is named");
    return false;
  }
  if (const auto error = port_.Open(Device(), settings_, timeouts_)) {
    failed_ = failed_ || running_;
    Report("Cannot open " + Described() + ": " + error->text);
    return false;
  }
  failed_ = false;
  return true;
}

void SerialLink::Close() {
  if (Connected()) port_.Close();
}

std::vector<std::string> SerialLink::PortsPresent() const {
  std::vector<std::string> names = map_.Names();
  // A device present that is already among the mapped names is not added twice.
  for (const std::string& device : port_.PortsPresent())
    if (std::find(names.begin(), names.end(), device) == names.end()) names.push_back(device);
  return names;
}

bool SerialLink::Check() {
  SetPortName(blockPort_);
  return Connected() || Open();
}

bool SerialLink::OpenOrClose(const std::string& boxName) {
  if (Connected()) {
    Close();
    return false;
  }
  SetPortName(boxName);
  return Open();
}

bool SerialLink::OpenForSettings(const std::string& boxName) {
  if (Connected()) return true;
  SetPortName(boxName);
  return Open();
}

void SerialLink::BeginRun() {
  running_ = true;
  failed_ = false;
  gathered_.clear();
  shown_.clear();
  // Both run counters and the send times restart, so UnansweredSteps sees only this run.
  runSent_ = runReceived_ = 0;
  recentSends_.clear();
}

void SerialLink::ForgetOldSends(std::chrono::steady_clock::time_point now) {
  // However fast the characters go, a bounded number is remembered.
  constexpr size_t kMostRemembered = 1 << 16;
  // Drops the send times older than kAnswerGrace before now, and also the oldest ones beyond 65536
  // however recent they are.
  while (!recentSends_.empty() &&
         (recentSends_.front() < now - kAnswerGrace || recentSends_.size() > kMostRemembered))
    recentSends_.pop_front();
}

std::uint64_t SerialLink::UnansweredSteps() {
  ForgetOldSends(clock());
  // Example: 10 sent, 4 received and 3 sent in the last 500 ms gives 6; with 7 recent sends it
  // gives 0, since those answers may still come. More received than sent counts as none missing.
  const std::uint64_t missing = runSent_ > runReceived_ ? runSent_ - runReceived_ : 0;
  return missing > recentSends_.size() ? missing : 0;
}

std::string SerialLink::EndRun() {
  // A port that failed has said so already; its missing answers are no news.
  if (running_ && !failed_)
    if (const std::uint64_t missing = UnansweredSteps(); missing > 0)
      gathered_.push_back(Described() + " did not answer " + std::to_string(missing) + " of the " +
                          std::to_string(runSent_) + " characters sent");
  running_ = false;
  std::string text;
  // Joins the gathered lines with a newline between each two, so a single line comes back
  // unchanged.
  for (const std::string& line : gathered_) text += (text.empty() ? "" : "\n") + line;
  gathered_.clear();
  return text;
}

bool SerialLink::Engage(int number) {
  if (Connected()) return true;
  SetBlockPort(number);
  return Check();
}

bool SerialLink::Write(std::uint8_t byte) {
  // After a failure every write is refused silently until Open succeeds or BeginRun resets the
  // flag, so a broken port reports once per run.
  if (failed_) return false;
  if (!Connected()) {
    failed_ = true;
    Report("The port " + Described() + " is not open");
    return false;
  }
  if (const auto error = port_.Write({byte})) {
    // A port that has gone away is closed by Lost; other errors leave it open but fail the link.
    if (error->kind == SerialErrorKind::Gone) {
      Lost(*error);
    } else {
      failed_ = true;
      Report(Described() + ": " + error->text);
    }
    return false;
  }
  lastSent_ = byte;
  ++sent_;
  ++runSent_;
  const auto now = clock();
  // The send time is kept for the grace window of UnansweredSteps.
  recentSends_.push_back(now);
  ForgetOldSends(now);
  return true;
}

void SerialLink::PortOpened() {
  if (onOpenChanged) onOpenChanged();
}

void SerialLink::PortClosed() {
  if (onOpenChanged) onOpenChanged();
}

void SerialLink::CharactersReceived() {
  for (const std::uint8_t byte : port_.ReadAll()) {
    // Every byte counts as an answer, NUL included; only received_ and the last byte shown skip
    // the NULs the settings discard.
    ++runReceived_;
    if (byte == 0 && settings_.discardNull) continue;
    lastReceived_ = byte;
    ++received_;
  }
}

void SerialLink::PortError(const SerialError& error) {
  if (error.kind != SerialErrorKind::Gone) {
    Report(Described() + ": " + error.text);
    return;
  }
  Lost(error);
}

void SerialLink::Lost(const SerialError& error) {
  // The handle is no longer valid: whatever runs on this port ends at its next block.
  failed_ = true;
  Report(Described() + " has gone away: " + error.text);
  port_.Close();
}

void SerialLink::Report(const std::string& text) {
  // insert fails for a text already in shown_, so each text appears once until Open or BeginRun
  // clears the set.
  if (!shown_.insert(text).second) return;
  if (running_) {
    gathered_.push_back(text);
    return;
  }
  messages_.ShowError(text);
}

}  // namespace veltan
