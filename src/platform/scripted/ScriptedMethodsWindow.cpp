/*
 * Keeps what the Methods window and its surface were given, so tests can read it back. Memo and
 * surface lines reach the transcript through emit_ only when transcribe is set, while questions
 * always do. Showing methods starts new memos and results, and closing only hides the window.
 */
#include "platform/scripted/ScriptedMethodsWindow.h"

namespace veltan {

void ScriptedMethodsWindow::ShowMethods(MethodList list, bool) {
  shown_ = true;
  list_ = list;
  // The formula, the surface, the captions and the decomposition map are kept across a new
  // ShowMethods.
  numeratorMemo_.clear();
  denominatorMemo_.clear();
  results_.clear();
}

void ScriptedMethodsWindow::CloseMethods() {
  shown_ = false;
  list_ = MethodList::None;
}

void ScriptedMethodsWindow::ShowTransferFunction(const Polynomial& n, const Polynomial& d) {
  numerator_ = n;
  denominator_ = d;
}

void ScriptedMethodsWindow::ShowCoefficients(const std::vector<std::string>& numerator,
                                             const std::vector<std::string>& denominator) {
  numeratorMemo_ = numerator;
  denominatorMemo_ = denominator;
  // Coefficient lines are transcribed as given, without going through translate_.
  for (const auto& line : numerator) Transcribe("memo: " + line);
  for (const auto& line : denominator) Transcribe("memo: " + line);
}

void ScriptedMethodsWindow::AddResult(const std::string& line) {
  results_.push_back(line);
  Transcribe("memo: " + Translated(line));
}

void ScriptedMethodsWindow::OpenProgressWindow(const std::string&, int maximum) {
  progressMaximum_ = maximum;
  progressPosition_ = 0;
}

bool ScriptedMethodsWindow::ProgressWindowAt(int position) {
  progressPosition_ = position;
  // The position is stored before the checks, so ProgressPosition shows where a cancel happened.
  // onProgress is asked first. With cancelProgressAt at 5, positions 0 to 4 continue and 5
  // cancels.
  if (onProgress && !onProgress(position, progressMaximum_)) return false;
  return cancelProgressAt < 0 || position < cancelProgressAt;
}

void ScriptedMethodsWindow::WriteOnSurface(int, int, const std::string& text) {
  surface_.push_back(text);
  Transcribe("screen: " + Translated(text));
}

bool ScriptedMethodsWindow::AskYesNo(const std::string& question) {
  // Questions are emitted even when transcribe is off.
  emit_("question: " + Translated(question) + (answerYes ? " | Yes" : " | No"));
  return answerYes;
}

}  // namespace veltan
