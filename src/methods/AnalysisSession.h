// The analysis session: the analysis mode, the probe (the frequency-characteristics block) and
// its input block, the transfer function N(s)/D(s) composed there or typed, its hand-over to the
// methods through CfFile.txt, and the Methods window through which a method is chosen and run.
// The desktop and veltan-cli drive the same session; forms only show what it hands them.
#pragma once

#include <functional>
#include <utility>
#include <optional>
#include <string>

#include "analysis/AnalysisMode.h"
#include "methods/AnalysisState.h"
#include "analysis/Composition.h"
#include "analysis/MethodResult.h"
#include "analysis/TransferFunction.h"
#include "methods/MethodCode.h"
#include "methods/MethodTable.h"
#include "core/Polynomial.h"
#include "platform/Host.h"
#include "scheme/Parameters.h"
#include "scheme/Scheme.h"

namespace veltan {

class FrequencyBlock;

// What a probe's opening takes in place of the Entry form (and, for Entry 0, the forms of the
// typed transfer function): the input block, and N(s)/D(s) for Entry 0.
struct ProbeInput {
  int entry = 1;
  TransferFunction typed;
};

class AnalysisSession final : public FrequencyAnalysis {
 public:
  // Brings the scheme into the Run regime (compiling it when it is not) and returns it, or null
  // when it cannot be compiled (the compiler has said why).
  using CompiledSchemeAccess = std::function<Scheme*()>;

  AnalysisSession(Host& host, ParameterDialog& dialog, ParameterRegistry& registry,
                  CompiledSchemeAccess compiledScheme);

  AnalysisMode mode() const { return mode_; }
  void SetMode(AnalysisMode mode) { mode_ = mode; }
  // The code of the method being chosen or run (0 when none).
  MethodCode methodCode = MethodCode::None;

  // Opening a probe (its Open, Enter on it, an analysis command): while a method runs, the
  // method runs on the probe's transfer function; otherwise the Methods window opens for the
  // mode, the input block is asked ("Entry"; 0: type the transfer function), and W(s) is
  // composed or typed, written to CfFile.txt and shown with its coefficient lists.
  void OpenProbe(FrequencyBlock& probe) override;
  // The transfer function at the probe from its input block (or as typed for Entry 0). Errors
  // are shown; nothing when there is no transfer function to analyse.
  std::optional<TransferFunction> Compose(FrequencyBlock& probe);
  // What "Optim Max A(w)" runs on a probe once its transfer function is composed (the
  // optimization's search over the marked parameters).
  using ProbeRoutine = std::function<void(AnalysisSession& session, FrequencyBlock& probe)>;
  void SetMaxAmplitudeSearch(ProbeRoutine routine) { maxAmplitudeSearch_ = std::move(routine); }
  // A method chosen in the Methods window runs on the last probe opened.
  void ChooseMethod(const MethodItem& item);
  // Runs `body` on the last probe opened as a chosen item runs: with the method's code set, the
  // probe's openings left to the method, and what the method throws shown as an error. Nothing
  // runs without a probe.
  void RunMethod(MethodCode code, const std::function<void(FrequencyBlock& probe)>& body);
  // The Methods window closed: no list, no mode.
  void CloseMethods();

  // Shows a method's result in the windows it belongs to.
  void Present(const MethodResult& result);
  // The transfer function the last opening of `probe` composed or had typed; when there is none
  // (the Entry dialog was cancelled, the composition refused), says so and gives nothing.
  std::optional<TransferFunction> Analysed(FrequencyBlock& probe);

  // Ranges, counts and results kept between method runs.
  AnalysisState& state() { return state_; }

  // The number of the last probe opened (0: none).
  int LastProbe() const { return lastProbe_; }
  FrequencyBlock* LastProbeBlock();
  // Where CfFile.txt is written.
  std::string CfFilePath() const;

  Host& host() { return host_; }
  ParameterDialog& dialog() { return dialog_; }
  ParameterRegistry& registry() { return registry_; }
  // The scheme in the Run regime, or null (see CompiledSchemeAccess).
  Scheme* RunScheme() { return compiledScheme_(); }

  // While it lives, every probe opened takes `input` instead of asking for it.
  class PresetProbeInput {
   public:
    PresetProbeInput(AnalysisSession& session, ProbeInput input)
        : session_(session), previous_(std::move(session.presetInput_)) {
      session_.presetInput_ = std::move(input);
    }
    ~PresetProbeInput() { session_.presetInput_ = std::move(previous_); }
    PresetProbeInput(const PresetProbeInput&) = delete;
    PresetProbeInput& operator=(const PresetProbeInput&) = delete;

   private:
    AnalysisSession& session_;
    std::optional<ProbeInput> previous_;
  };

  // While it lives, every composition of the session draws on one budget: a command that opens
  // several probes (F9, tf) spends one budget in all and stops once it is spent, with the one
  // message of that refusal. Outside such a scope each composition has a budget of its own.
  class CommandBudget {
   public:
    explicit CommandBudget(AnalysisSession& session, long visits = kDeterminantWorkBudget)
        : session_(session), previous_(session.sharedBudget_), budget_(visits) {
      session_.sharedBudget_ = &budget_;
    }
    ~CommandBudget() { session_.sharedBudget_ = previous_; }
    CommandBudget(const CommandBudget&) = delete;
    CommandBudget& operator=(const CommandBudget&) = delete;
    // True once a composition was refused for want of budget.
    bool Spent() const { return budget_.Spent(); }

   private:
    AnalysisSession& session_;
    CompositionBudget* previous_;
    CompositionBudget budget_;
  };

 private:
  // Asks for Entry and, for Entry 0, the orders and coefficients (or takes the preset input).
  // False when cancelled.
  bool AskEntry(FrequencyBlock& probe);
  void ShowComposed(const TransferFunction& w);

  Host& host_;
  ParameterDialog& dialog_;
  ParameterRegistry& registry_;
  CompiledSchemeAccess compiledScheme_;
  ProbeRoutine maxAmplitudeSearch_;
  AnalysisMode mode_ = AnalysisMode::None;
  bool methodRunning_ = false;
  int lastProbe_ = 0;
  // The probe whose transfer function the last opening showed (0: none).
  int composedProbe_ = 0;
  AnalysisState state_;
  CompositionBudget* sharedBudget_ = nullptr;  // the running command's, if any
  std::optional<ProbeInput> presetInput_;       // see PresetProbeInput
};

// A coefficient line of the Methods window's memos: "a" + index (width 2) + " =" + value.
std::string CoefficientLine(char letter, int index, Extended value);

}  // namespace veltan
