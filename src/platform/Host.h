// What the engine needs from its platform. The engine calls only these interfaces; the desktop
// implements them with widgets and the scripted host answers from a queue and keeps a transcript.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/MethodsWindow.h"

namespace veltan {

class SerialLink;

// Modal message boxes and the status line.
class Messages {
 public:
  virtual ~Messages() = default;
  // Modal box captioned "Ошибка" with the stop icon.
  virtual void ShowError(const std::string& text) = 0;
  // Modal box captioned "Сообщение" with the information icon.
  virtual void ShowNotice(const std::string& text) = 0;
  // Plain message box without caption or icon.
  virtual void ShowMessage(const std::string& text) = 0;
  // Short confirmation in the status line, cleared after two seconds.
  virtual void ShowStatus(const std::string& text) = 0;
};

// One row of the generic parameter dialog ("Input Parameters:").
struct PromptRow {
  std::string label;
  std::string text;  // the value as the edit field shows it
  bool mark = false;
  bool markEnabled = true;
};

class ParameterPrompt {
 public:
  virtual ~ParameterPrompt() = default;
  // Shows the dialog; on OK the rows hold the confirmed texts (each a valid number, see
  // ParseParameterText) and marks, and the result is true. Cancel leaves the rows as they were.
  virtual bool PromptParameters(const std::string& caption, std::vector<PromptRow>& rows) = 0;
};

// A recorded curve as handed to the graph viewer.
struct GraphCurve {
  std::string caption;
  std::vector<double> x;
  std::vector<double> y;
};

struct GraphRequest {
  int plotKind = 1;     // 1 transient process, 2 phase plane
  int drawingMode = 1;  // 1 connected segments
  std::vector<GraphCurve> curves;
  bool logarithmicX = false;  // the abscissa is shown on a logarithmic axis
};

class GraphViewer {
 public:
  virtual ~GraphViewer() = default;
  // The key that ended a viewing, in the high byte: Esc, or Home, PgUp, End, PgDn for callers
  // that step through several graphs.
  static constexpr int kExitEsc = 0x1B00, kExitHome = 0x4700, kExitPgUp = 0x4900, kExitEnd = 0x4F00,
                       kExitPgDn = 0x5100;
  // Runs a graph viewing; returns the exit key when the viewer closes.
  virtual int ViewGraph(const GraphRequest& request) = 0;
};

// The run's view of the main window: progress strip, panels, run controls, event pumping.
class RunMonitor {
 public:
  virtual ~RunMonitor() = default;
  virtual void SetRunControlsEnabled(bool running) = 0;
  virtual int ProgressStripWidth() const = 0;
  virtual void ClearProgress() = 0;
  virtual void AdvanceProgress(int x) = 0;                // fill the strip up to pixel x
  virtual void ShowCount(const std::string& text) = 0;    // CountPanel
  virtual void ShowElapsed(const std::string& text) = 0;  // TimePanel
  // Lets the window process pending events; buttons only set flags the run reads afterwards.
  virtual void ProcessEvents() = 0;
  // True when Esc is waiting in the keyboard queue (consumes it).
  virtual bool EscapePressed() = 0;
  // Real-time pacing: whether real time is chosen, and the counter of milliseconds that the
  // 10 ms timer advances while events are processed.
  virtual bool RealTimeChosen() const { return false; }
  virtual std::int32_t RealTimeTicks() const { return 0; }
  virtual void ResetRealTimeTicks() {}
  // Processes events, waiting briefly for the next one (the real-time wait and the pause).
  virtual void WaitForEvents() { ProcessEvents(); }
};

// Folders the engine writes into.
class Folders {
 public:
  virtual ~Folders() = default;
  virtual std::string ProgramFolder() const = 0;  // settings and CfFile.txt
  virtual std::string TempFolder() const = 0;     // this instance's own private folder
};

// Everything a host provides, as one reference the workbench keeps.
class Host : public Messages,
             public ParameterPrompt,
             public GraphViewer,
             public RunMonitor,
             public Folders {
 public:
  // The drawing surface of the scheme window.
  virtual Canvas& SchemeCanvas() = 0;
  // The Methods window and the drawing surface the analysis writes on.
  virtual MethodsWindow& Methods() = 0;
  // The serial link over the host's serial port, or null when the host has none.
  virtual SerialLink* Serial() { return nullptr; }
};

}  // namespace veltan
