// The Methods window of the scripted host: keeps what the window and the drawing surface were
// given, and writes memo and surface lines to the transcript when asked to ("memo: TEXT",
// "screen: TEXT"), those texts as `translate` gives them (the host's interface language).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/MethodsWindow.h"

namespace veltan {

class ScriptedMethodsWindow final : public MethodsWindow {
 public:
  explicit ScriptedMethodsWindow(std::function<void(const std::string&)> emit,
                                 std::function<std::string(const std::string&)> translate = {})
      : emit_(std::move(emit)), translate_(std::move(translate)) {}

  // Memo and surface lines go to the transcript too (veltan-cli analyze).
  bool transcribe = false;
  // Cancels the progress window once it reaches this position (-1: never).
  int cancelProgressAt = -1;
  // Called at each position of a progress window with its maximum; false cancels it.
  std::function<bool(int position, int maximum)> onProgress;
  // The answer to Yes/No questions.
  bool answerYes = true;

  bool Shown() const { return shown_; }
  MethodList ListShown() const { return list_; }
  const Polynomial& FormulaNumerator() const { return numerator_; }
  const Polynomial& FormulaDenominator() const { return denominator_; }
  const std::vector<std::string>& NumeratorMemo() const { return numeratorMemo_; }
  const std::vector<std::string>& DenominatorMemo() const { return denominatorMemo_; }
  const std::vector<std::string>& Results() const { return results_; }
  const std::vector<std::string>& Surface() const { return surface_; }
  int Waits() const { return waits_; }
  int ProgressMaximum() const { return progressMaximum_; }
  // The "D Composition" window: the map it shows (null when closed) and how often it was held.
  const DecompositionMap* DecompositionShown() const { return map_; }
  int DecompositionHolds() const { return holds_; }
  int ProgressPosition() const { return progressPosition_; }

  void ShowMethods(MethodList list, bool synthesisChoice) override;
  void ShowMethodList(MethodList list) override { list_ = list; }
  void RelabelList(MethodList list, const std::vector<std::string>& captions) override {
    captions_[list] = captions;
  }
  // The captions a list was last given (none: its own).
  std::vector<std::string> ListCaptions(MethodList list) const {
    const auto found = captions_.find(list);
    return found == captions_.end() ? std::vector<std::string>{} : found->second;
  }
  void CloseMethods() override;
  void ShowTransferFunction(const Polynomial& n, const Polynomial& d) override;
  void ShowCoefficients(const std::vector<std::string>& numerator,
                        const std::vector<std::string>& denominator) override;
  void ClearResults() override { results_.clear(); }
  void AddResult(const std::string& line) override;
  void OpenProgressWindow(const std::string& caption, int maximum) override;
  bool ProgressWindowAt(int position) override;
  void CloseProgressWindow() override {}
  void ClearSurface() override { surface_.clear(); }
  void FillOnSurface(int, int, int, int, Color) override {}
  void WriteOnSurface(int x, int y, const std::string& text) override;
  void WaitForKeyOrClick() override { ++waits_; }
  bool AskYesNo(const std::string& question) override;
  void OpenDecompositionMap(const DecompositionMap& map) override { map_ = &map; }
  void RefreshDecompositionMap() override {}
  void HoldDecompositionMap() override {
    ++holds_;
    map_ = nullptr;
  }
  void CloseDecompositionMap() override { map_ = nullptr; }

 private:
  void Transcribe(const std::string& line) {
    if (transcribe) emit_(line);
  }
  std::string Translated(const std::string& text) const {
    return translate_ ? translate_(text) : text;
  }
  std::function<void(const std::string&)> emit_;
  std::function<std::string(const std::string&)> translate_;
  bool shown_ = false;
  MethodList list_ = MethodList::None;
  Polynomial numerator_, denominator_;
  std::vector<std::string> numeratorMemo_, denominatorMemo_, results_, surface_;
  int waits_ = 0;
  int progressMaximum_ = 0, progressPosition_ = 0;
  const DecompositionMap* map_ = nullptr;
  int holds_ = 0;
  std::map<MethodList, std::vector<std::string>> captions_;
};

}  // namespace veltan
