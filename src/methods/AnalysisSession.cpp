/*
 * Runs the analysis around a probe block. Opening a probe asks for its input block, or takes a
 * preset. It then builds the transfer function from the typed polynomials or by composing the
 * compiled scheme from the input block to the probe. The result is stored on the probe, written to
 * CfFile.txt and shown in the Methods window. lastProbe_ records every opening, while
 * composedProbe_ records only an opening whose function was shown, and Analysed gives methods the
 * stored function only for that probe. ChooseMethod and RunMethod run a method on the last probe
 * with methodRunning_ set, so an OpenProbe during the method only records the probe. Present
 * spreads a MethodResult over the memo, the drawing surface, notices and graph views.
 */
#include "methods/AnalysisSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "analysis/CfFile.h"
#include "analysis/Composition.h"
#include "blocks/RecordingBlocks.h"
#include "scheme/CellCodes.h"

namespace veltan {

std::string CoefficientLine(char letter, int index, Extended value) {
  // snprintf cuts off anything longer than the 96-byte buffer.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%c%2d =%10.5Lf", letter, index, value);
  return buffer;
}

AnalysisSession::AnalysisSession(Host& host, ParameterDialog& dialog, ParameterRegistry& registry,
                                 CompiledSchemeAccess compiledScheme)
    : host_(host),
      dialog_(dialog),
      registry_(registry),
      compiledScheme_(std::move(compiledScheme)) {}

std::string AnalysisSession::CfFilePath() const {
  // The file is placed in the program folder, not in the working directory.
  return (std::filesystem::path(host_.ProgramFolder()) / "CfFile.txt").string();
}

FrequencyBlock* AnalysisSession::LastProbeBlock() {
  // 0 means no probe has been opened; no compilation is attempted then.
  if (lastProbe_ == 0) return nullptr;
  Scheme* scheme = RunScheme();
  if (!scheme) return nullptr;
  // Looked up anew in the current Run scheme on each call; gives null when the block with that
  // number is not a FrequencyBlock.
  return dynamic_cast<FrequencyBlock*>(scheme->Block(lastProbe_));
}

namespace {

// Asks for the coefficients c0..cn (label prefix `name`) with their initial conditions.
bool AskCoefficients(ParameterDialog& dialog, const char* name, int order, Polynomial& p,
                     Polynomial& initial) {
  // Coefficients start at 1 and initial conditions at 0, with order+1 entries each (c0..cn); p and
  // initial are assigned only after every pair is accepted, so cancelling midway leaves them
  // untouched.
  Polynomial values, conditions;
  values.degree = conditions.degree = static_cast<std::uint8_t>(order);
  values.coef.assign(order + 1, Real48(1));
  conditions.coef.assign(order + 1, Real48(0));
  for (int i = 0; i <= order; ++i) {
    const std::string label = name + std::to_string(i);
    const std::string initialLabel = "H.y." + std::to_string(i);
    // One dialog per index, pairing coefficient i with its initial condition H.y.i.
    if (!dialog.EditValues({{label.c_str(), &values.coef[i], nullptr},
                            {initialLabel.c_str(), &conditions.coef[i], nullptr}}))
      return false;
  }
  p = std::move(values);
  initial = std::move(conditions);
  return true;
}

}  // namespace

bool AnalysisSession::AskEntry(FrequencyBlock& probe) {
  // A preset replaces every dialog; the entry is clamped to 0..255 to fit the uint8 field, so 300
  // becomes 255 and -4 becomes 0.
  if (presetInput_) {
    probe.Entry = static_cast<std::uint8_t>(std::clamp(presetInput_->entry, 0, 255));
    if (probe.Entry != 0) return true;
    const TransferFunction& typed = presetInput_->typed;
    probe.OwnNumerator = typed.N;
    probe.OwnDenominator = typed.D;
    // For Entry 0 the typed polynomials are copied, and the initial conditions are reset to zeros
    // of the same sizes.
    probe.NumeratorInitial = probe.DenominatorInitial = Polynomial{};
    probe.NumeratorInitial.degree = typed.N.degree;
    probe.NumeratorInitial.coef.assign(typed.N.coef.size(), Real48(0));
    probe.DenominatorInitial.degree = typed.D.degree;
    probe.DenominatorInitial.coef.assign(typed.D.coef.size(), Real48(0));
    return true;
  }
  // The dialog starts from the probe's current Entry.
  Real48 entry = probe.Entry;
  if (!dialog_.EditValues({{"Entry", &entry, nullptr}})) return false;
  // Truncated toward zero, then clamped: 2.9 gives 2, and -1 gives 0, the typed function.
  probe.Entry =
      static_cast<std::uint8_t>(std::clamp<Extended>(std::trunc(Extended(entry)), 0, 255));
  if (probe.Entry != 0) return true;
  // The current orders are offered as defaults.
  Real48 m = probe.OwnNumerator.degree, n = probe.OwnDenominator.degree;
  if (!dialog_.EditValues({{"m", &m, nullptr}, {"n", &n, nullptr}})) return false;
  // lround rounds halves away from zero (2.5 gives 3); orders above 255 would not fit the uint8
  // degree field that AskCoefficients sets.
  const long orderM = std::lround(Extended(m)), orderN = std::lround(Extended(n));
  if (orderM < 0 || orderM > 255 || orderN < 0 || orderN > 255) {
    host_.ShowError("Orders m and n must lie between 0 and 255");
    return false;
  }
  // Built in locals and moved onto the probe only after both dialogs succeed, so cancelling either
  // one leaves the probe's typed function as it was.
  Polynomial numerator, denominator, numeratorInitial, denominatorInitial;
  if (!AskCoefficients(dialog_, "a", orderM, numerator, numeratorInitial) ||
      !AskCoefficients(dialog_, "b", orderN, denominator, denominatorInitial))
    return false;
  probe.OwnNumerator = std::move(numerator);
  probe.OwnDenominator = std::move(denominator);
  probe.NumeratorInitial = std::move(numeratorInitial);
  probe.DenominatorInitial = std::move(denominatorInitial);
  return true;
}

std::optional<TransferFunction> AnalysisSession::Compose(FrequencyBlock& probe) {
  TransferFunction w;
  // With Entry 0 the typed function is used as it stands and no scheme is compiled.
  if (probe.Entry == 0) {
    w.N = probe.OwnNumerator;
    w.D = probe.OwnDenominator;
  } else {
    Scheme* scheme = RunScheme();
    if (!scheme || !scheme->Compiled) return std::nullopt;
    // w starts from the probe's previous analysed function and is handed to the composition
    // together with the budget.
    w.N = probe.AnalysedNumerator;
    w.D = probe.AnalysedDenominator;
    CompositionResult result;
    // own is a fresh budget, used only when no CommandBudget scope has set sharedBudget_.
    CompositionBudget own;
    try {
      result = ComposeTransferFunction(scheme->Compiled->BlocksByNumber,
                                       scheme->Compiled->Connections, probe.Entry, probe.Number,
                                       w.N, w.D, sharedBudget_ ? *sharedBudget_ : own);
    } catch (const ArithmeticOverflow& overflow) {
      // An overflow during composition becomes an ordinary refusal that carries the overflow's
      // message.
      result = {false, overflow.what()};
    }
    if (!result.ok) {
      host_.ShowError(result.message);
      return std::nullopt;
    }
  }
  // Stored on the probe before the file is written, so a write failure still leaves the composed
  // function for the methods.
  probe.AnalysedNumerator = w.N;
  probe.AnalysedDenominator = w.D;
  // A failure to write CfFile.txt is only shown; the function is still returned and displayed.
  try {
    WriteCfFile(CfFilePath(), w.N, w.D);
  } catch (const std::exception& error) {
    host_.ShowError(error.what());
  }
  return w;
}

void AnalysisSession::ShowComposed(const TransferFunction& w) {
  MethodsWindow& window = host_.Methods();
  window.ShowTransferFunction(w.N, w.D);
  std::vector<std::string> numerator, denominator;
  // One memo line per coefficient 0..degree: a-lines for N and b-lines for D, each value taken
  // through PolyCoef as an Extended.
  for (int i = 0; i <= w.N.degree; ++i)
    numerator.push_back(CoefficientLine('a', i, PolyCoef(w.N, i)));
  for (int i = 0; i <= w.D.degree; ++i)
    denominator.push_back(CoefficientLine('b', i, PolyCoef(w.D, i)));
  window.ShowCoefficients(numerator, denominator);
}

void AnalysisSession::OpenProbe(FrequencyBlock& probe) {
  // Recorded even while a method runs, so LastProbeBlock finds the probe the method opened.
  lastProbe_ = probe.Number;
  if (methodRunning_) return;  // a method reads the probe through LastProbeBlock
  host_.Methods().ShowMethods(ListForMode(mode_), mode_ == AnalysisMode::Synthesis);
  // Cleared before asking, so a cancelled Entry or a failed composition leaves Analysed refusing
  // this probe.
  composedProbe_ = 0;
  if (!AskEntry(probe)) return;
  if (const auto w = Compose(probe)) {
    ShowComposed(*w);
    composedProbe_ = probe.Number;
    // In the OptMaxAw mode the search runs right after the composition, with methodRunning_ set so
    // that the probe openings it causes only update lastProbe_.
    if (mode_ == AnalysisMode::OptMaxAw && maxAmplitudeSearch_) {
      methodRunning_ = true;
      try {
        maxAmplitudeSearch_(*this, probe);
      } catch (const std::exception& error) {
        host_.ShowError(error.what());
      }
      methodRunning_ = false;
    }
  }
}

std::optional<TransferFunction> AnalysisSession::Analysed(FrequencyBlock& probe) {
  // Only numbers are compared: the probe must be the one whose function the last OpenProbe showed.
  if (composedProbe_ != probe.Number) {
    host_.ShowError("There is no transfer function yet: give the input block (Entry) first");
    return std::nullopt;
  }
  return TransferFunction{probe.AnalysedNumerator, probe.AnalysedDenominator};
}

void AnalysisSession::ChooseMethod(const MethodItem& item) {
  // Items with runAlone need no probe; the others need the last probe opened to still be a
  // FrequencyBlock of the Run scheme, and they silently do nothing otherwise.
  FrequencyBlock* probe = item.runAlone ? nullptr : LastProbeBlock();
  if (!probe && !item.runAlone) return;
  // The code is set before the check for an unavailable item, so it is set even when only the
  // notice follows.
  methodCode = item.code;
  if (!item.run && !item.runAlone) {
    host_.ShowNotice(std::string(item.caption) + ": not available yet");
    return;
  }
  // Set around the run so nested OpenProbe calls leave the Methods window and the dialogs alone;
  // it is cleared after the catch, so also after a std::exception.
  methodRunning_ = true;
  try {
    if (item.runAlone)
      item.runAlone(*this);
    else
      item.run(*this, *probe);
  } catch (const std::exception& error) {
    // Arithmetic overflow, a scheme too large to compose: the method ends with the message.
    host_.ShowError(error.what());
  }
  methodRunning_ = false;
}

void AnalysisSession::RunMethod(MethodCode code,
                                const std::function<void(FrequencyBlock& probe)>& body) {
  // Same guard as ChooseMethod without an item: with no probe nothing runs and methodCode stays
  // unchanged.
  FrequencyBlock* probe = LastProbeBlock();
  if (!probe) return;
  methodCode = code;
  methodRunning_ = true;
  try {
    body(*probe);
  } catch (const std::exception& error) {
    host_.ShowError(error.what());
  }
  methodRunning_ = false;
}

void AnalysisSession::CloseMethods() {
  host_.Methods().CloseMethods();
  // The mode is reset, so the next OpenProbe shows the list for AnalysisMode::None.
  mode_ = AnalysisMode::None;
}

void AnalysisSession::Present(const MethodResult& result) {
  // An error replaces the whole result, and nothing else from it is shown.
  if (!result.error.empty()) {
    host_.ShowError(result.error);
    return;
  }
  MethodsWindow& window = host_.Methods();
  // Order of display: memo cleared then added to, surface cleared, filled rectangle, texts on the
  // surface, verdict notice, optional wait, and last the graphs, each shown in turn by ViewGraph.
  if (result.clearMemo) window.ClearResults();
  for (const auto& line : result.memo) window.AddResult(line);
  if (result.clearSurface) window.ClearSurface();
  if (result.fill)
    window.FillOnSurface(result.fill->left, result.fill->top, result.fill->right,
                         result.fill->bottom, result.fill->color);
  for (const auto& text : result.surface) window.WriteOnSurface(text.x, text.y, text.text);
  if (!result.verdict.empty()) host_.ShowNotice(result.verdict);
  if (result.waitOnSurface) window.WaitForKeyOrClick();
  for (const auto& plot : result.plots) host_.ViewGraph(plot);
}

}  // namespace veltan
