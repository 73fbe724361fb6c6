// A host that answers prompts from a queue and records everything a person would have seen,
// one transcript line per event: "error: ", "notice: ", "status: ", "prompt: ", "graph: ", and for
// a scripted viewing "file: " and "viewing: ".
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/TickClock.h"
#include "platform/scripted/RecordingCanvas.h"
#include "platform/scripted/ScriptedMethodsWindow.h"
#include "platform/posix/PosixSerialPort.h"

namespace veltan {

class GraphViewing;

// A viewing the next ViewGraph runs headless through the graph viewer's model.
struct ViewingScript {
  std::vector<int> keys;           // key codes of the viewing, in order; the window closes after the last
  std::vector<std::string> files;  // names chosen in the file dialogs, in order (none: cancelled)
};

class ScriptedHost final : public Host {
 public:
  // `echo`, when given, receives every transcript line as it happens.
  explicit ScriptedHost(std::string programFolder = ".", std::ostream* echo = nullptr);
  ~ScriptedHost() override;

  // The next dialog is answered with these texts (fewer texts keep the remaining rows).
  void QueueAnswer(std::vector<std::string> texts);
  // The next dialog is cancelled.
  void QueueCancel();
  // With the queue empty, dialogs are cancelled (so a script never loops on a dialog).

  // The next graph shown is looked at with these keys; its messages and file choices go to the
  // transcript ("notice: ", "file: ") and so does its end ("viewing: exit key 27").
  void QueueViewing(ViewingScript script);
  // The model of the last scripted viewing, as it was left (null before one ran).
  const GraphViewing* LastViewing() const { return viewing_.get(); }

  const std::vector<std::string>& Transcript() const { return transcript_; }
  std::vector<std::string> Lines(const std::string& prefix) const;
  const std::vector<GraphRequest>& Graphs() const { return graphs_; }
  RecordingCanvas& Recorded() { return canvas_; }
  int PromptCount() const { return prompts_; }

  // Called at each event-pumping point of a run (tests press Stop here).
  std::function<void()> onProcessEvents;
  int escapeAfterChecks = -1;  // EscapePressed answers true once this many checks have passed
  // Raised from outside (Ctrl+C): EscapePressed answers true from then on.
  const std::atomic<bool>* interruption = nullptr;
  bool realTime = false;  // the time mode of the run
  // Called at each wait of the real-time pacing and of a pause; the simulated 10 ms timer ticks
  // once per wait.
  std::function<void()> onWait;
  int waits = 0;
  // The tick counter follows the wall clock and each wait sleeps until the next tick, so a paced
  // run takes its real time (batch runs with equipment); otherwise ticks are simulated.
  void UseWallClock() { wallClock_ = true; }

  // The serial link over a POSIX terminal device; its events are taken wherever the run lets
  // events through.
  SerialLink* Serial() override { return serial_.get(); }
  PosixSerialPort& SerialDevice() { return port_; }

  // Called before each line is echoed (a progress line on the same terminal is wiped first).
  std::function<void()> beforeEcho;
  // Shows the system's messages in an interface language (unset: as the system writes them).
  std::function<std::string(const std::string&)> translate;

  void ShowError(const std::string& text) override { Emit("error: " + Shown(text)); }
  void ShowNotice(const std::string& text) override { Emit("notice: " + Shown(text)); }
  void ShowMessage(const std::string& text) override { Emit("notice: " + Shown(text)); }
  void ShowStatus(const std::string& text) override { Emit("status: " + Shown(text)); }
  bool PromptParameters(const std::string& caption, std::vector<PromptRow>& rows) override;
  int ViewGraph(const GraphRequest& request) override;
  void SetRunControlsEnabled(bool) override {}
  int ProgressStripWidth() const override { return 200; }
  void ClearProgress() override {}
  void AdvanceProgress(int x) override { progressX_ = x; }
  // Where the progress strip (ProgressStripWidth wide) was last filled to.
  int ProgressX() const { return progressX_; }
  void ShowCount(const std::string&) override {}
  void ShowElapsed(const std::string&) override {}
  void ProcessEvents() override;
  bool EscapePressed() override;
  bool RealTimeChosen() const override { return realTime; }
  std::int32_t RealTimeTicks() const override { return wallClock_ ? clock_.Ticks() : ticks_; }
  void ResetRealTimeTicks() override {
    ticks_ = 0;
    clock_.Reset();
  }
  void WaitForEvents() override;
  std::string ProgramFolder() const override { return programFolder_; }
  std::string TempFolder() const override;
  Canvas& SchemeCanvas() override { return canvas_; }
  ScriptedMethodsWindow& Methods() override { return methods_; }

 private:
  void Emit(const std::string& line);
  std::string Shown(const std::string& text) const { return translate ? translate(text) : text; }
  struct Answer {
    bool cancel = false;
    std::vector<std::string> texts;
  };
  std::deque<Answer> answers_;
  std::vector<std::string> transcript_;
  std::vector<GraphRequest> graphs_;
  std::deque<ViewingScript> viewings_;
  std::unique_ptr<GraphViewing> viewing_;
  RecordingCanvas canvas_;
  ScriptedMethodsWindow methods_{[this](const std::string& line) { Emit(line); },
                                 [this](const std::string& text) { return Shown(text); }};
  std::string programFolder_;
  std::ostream* echo_;
  int prompts_ = 0;
  int escapeChecks_ = 0;
  int progressX_ = 0;
  std::int32_t ticks_ = 0;
  bool wallClock_ = false;
  TickClock clock_;
  PosixSerialPort port_;
  std::unique_ptr<SerialLink> serial_;
};

}  // namespace veltan
