// The Methods window and the main window's drawing surface as the analysis uses them: the
// formula box, the two coefficient memos, the result memo, the method lists, a progress window,
// and texts written on the drawing surface followed by a wait for a key or click.
#pragma once

#include <string>
#include <vector>

#include "core/Polynomial.h"
#include "platform/Canvas.h"

namespace veltan {

class DecompositionMap;

// The method lists of the Methods window; one is shown at a time.
enum class MethodList {
  None,
  Character,
  Stability,
  Quality,
  RegulatorType,
  Other,
  Synthesis,
  RootsLevel,
  IntegralKey,
  Roots,
  Harmonic,
};

class MethodsWindow {
 public:
  virtual ~MethodsWindow() = default;
  // Shows the window with its memos cleared and `list` shown (None: no list); with
  // `synthesisChoice` also the "Roots"/"Functionals"/"Regulators" choice and its OK button.
  virtual void ShowMethods(MethodList list, bool synthesisChoice) = 0;
  // Shows another list in place of the one shown.
  virtual void ShowMethodList(MethodList list) = 0;
  // Gives a list's items new captions (the Harmonic list names the studied parameter).
  virtual void RelabelList(MethodList list, const std::vector<std::string>& captions) {}
  virtual void CloseMethods() = 0;
  // The formula box: W(s) = N(s) / D(s).
  virtual void ShowTransferFunction(const Polynomial& n, const Polynomial& d) = 0;
  // The coefficient memos: one line per coefficient of N (left) and of D (right).
  virtual void ShowCoefficients(const std::vector<std::string>& numerator,
                                const std::vector<std::string>& denominator) = 0;
  // The wide result memo.
  virtual void ClearResults() = 0;
  virtual void AddResult(const std::string& line) = 0;

  // A progress window over a long computation. ProgressWindowAt returns false once the user
  // asked to cancel (Esc).
  virtual void OpenProgressWindow(const std::string& caption, int maximum) = 0;
  virtual bool ProgressWindowAt(int position) = 0;
  virtual void CloseProgressWindow() = 0;

  // The main window's drawing surface.
  virtual void ClearSurface() = 0;
  // Fills from (left, top) to (right, bottom) inclusive; a negative right or bottom reaches the
  // surface's edge.
  virtual void FillOnSurface(int left, int top, int right, int bottom, Color color) = 0;
  virtual void WriteOnSurface(int x, int y, const std::string& text) = 0;
  // Waits for the next key or mouse click on the main window.
  virtual void WaitForKeyOrClick() = 0;

  // A Yes/No question in a modal box; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;

  // The "D Composition" window over a map that a sweep fills while it is shown: Open shows it,
  // Refresh shows the cells finished so far, Hold keeps it shown modally until the user closes
  // it (Esc) and then closes it, Close closes it at once. The map outlives the window's use.
  virtual void OpenDecompositionMap(const DecompositionMap& map) = 0;
  virtual void RefreshDecompositionMap() = 0;
  virtual void HoldDecompositionMap() = 0;
  virtual void CloseDecompositionMap() = 0;
};

}  // namespace veltan
