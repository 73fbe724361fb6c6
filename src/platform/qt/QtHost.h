// The desktop host: message boxes, the parameter dialog, the graph viewer and the main window's
// status line, progress strip and run controls.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QWidget>
#include <memory>

#include "core/Language.h"
#include "platform/Host.h"

namespace veltan {

class TGMenu21Form;
class QtSerialPort;

// What the host needs from the main window.
class HostWindow {
 public:
  virtual ~HostWindow() = default;
  virtual void ShowStatusText(const QString& text) = 0;
  virtual void ShowStatusText(const QString& text, int milliseconds) = 0;
  virtual void SetRunControlsEnabled(bool running) = 0;
  virtual int ProgressWidth() const = 0;
  virtual void SetProgress(int x) = 0;  // -1 clears the strip
  virtual void SetCountText(const QString& text) = 0;
  virtual void SetElapsedText(const QString& text) = 0;
  virtual bool TakeEscape() = 0;
  virtual Canvas& SchemeDrawing() = 0;
  virtual int ShowGraph(const GraphRequest& request) = 0;
  virtual MethodsWindow& MethodsDisplay() = 0;
  virtual bool RealTimeChosen() const = 0;
  virtual std::int32_t RealTimeTicks() const = 0;
  virtual void ResetRealTimeTicks() = 0;
  // A notice that belongs to the results of a running analysis method goes to the results
  // panel instead of a box; false: show the box.
  virtual bool NoticeToResults(const QString& text) { return false; }
  // A question the window answers from what it remembers, without a dialog (false: ask).
  virtual bool AnswerFromMemory(std::vector<PromptRow>& rows) { return false; }
  // The answers a shown dialog was accepted with.
  virtual void Answered(const std::vector<PromptRow>& rows) {}
};

class QtHost final : public Host {
 public:
  QtHost(QWidget* parent, HostWindow& window);
  ~QtHost() override;

  TGMenu21Form& ParameterForm() { return *dialog_; }
  // The interface language the system's messages are shown in.
  void SetLanguage(Language language) { language_ = language; }
  Language language() const { return language_; }
  // While quiet, message boxes are not shown (the window is closing).
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // The captions of error and notice boxes in the interface language.
  static QString ErrorCaption();
  static QString NoticeCaption();

  // While held, the compiler's general "error in the scheme" box waits: the window reports the
  // fault itself with ShowCompileError, in one box that says where and what.
  void HoldCompileError(bool hold) {
    holdCompileError_ = hold;
    if (hold) heldCompileError_.clear();
  }
  void ShowCompileError(const QString& detail);
  bool CompileErrorHeld() const { return !heldCompileError_.empty(); }

  void ShowError(const std::string& text) override;
  void ShowNotice(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void ShowStatus(const std::string& text) override;
  bool PromptParameters(const std::string& caption, std::vector<PromptRow>& rows) override;
  int ViewGraph(const GraphRequest& request) override;
  void SetRunControlsEnabled(bool running) override;
  int ProgressStripWidth() const override;
  void ClearProgress() override;
  void AdvanceProgress(int x) override;
  void ShowCount(const std::string& text) override;
  void ShowElapsed(const std::string& text) override;
  void ProcessEvents() override;
  bool EscapePressed() override;
  bool RealTimeChosen() const override { return window_.RealTimeChosen(); }
  std::int32_t RealTimeTicks() const override { return window_.RealTimeTicks(); }
  void ResetRealTimeTicks() override { window_.ResetRealTimeTicks(); }
  void WaitForEvents() override;
  std::string ProgramFolder() const override;
  std::string TempFolder() const override;
  Canvas& SchemeCanvas() override;
  MethodsWindow& Methods() override { return window_.MethodsDisplay(); }
  // The serial link over the desktop's serial port.
  SerialLink* Serial() override { return serial_.get(); }

 private:
  QString Shown(const std::string& text) const;

  QWidget* parent_;
  HostWindow& window_;
  Language language_ = Language::English;
  bool quiet_ = false;
  bool holdCompileError_ = false;
  std::string heldCompileError_;
  TGMenu21Form* dialog_;
  QElapsedTimer escapeClock_;
  std::unique_ptr<QtSerialPort> serialPort_;
  std::unique_ptr<SerialLink> serial_;
};

}  // namespace veltan
