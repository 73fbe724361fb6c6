/*
 * Runs the regulator commands: the two-regulator synthesis from one coefficient dialog, and P, PI
 * or PID tuning of a probe's transfer function. RunRegulatorTuning and RunIntegralTimeTuning
 * gather the Ti series and hand it to TuneAndShow. TuneAndShow asks for the frequency range and M,
 * then runs TuneRegulator with a progress window when there is a series. PresentTuningReport shows
 * the result and keeps a PI or PID table in the session's tuning state. RunIntegralTimeChoice
 * later reads that table.
 */
#include "methods/SynthesisMethods.h"

#include <cmath>

#include "methods/AnalysisSession.h"
#include "methods/LinearRoutines.h"

namespace veltan {

bool AskSynthesisOptions(AnalysisSession& session, SynthesisOptions& options) {
  session.Present(SynthesisTypeList());
  // A coefficient above the polynomial's degree reads as 0, so a lower-degree plant fills the rest
  // of the dialog with zeros.
  auto coefficient = [](const Polynomial& p, int i) {
    return i <= p.degree ? p.coef[i] : Real48(0);
  };
  SynthesisPlant& plant = options.plant;
  // The dialog edits these copies; the plant and the types change only after both types pass, so
  // Cancel leaves the options untouched.
  Real48 m1 = coefficient(plant.M1, 0), n10 = coefficient(plant.N1, 0),
         n11 = coefficient(plant.N1, 1), m3 = coefficient(plant.M3, 0),
         n30 = coefficient(plant.N3, 0), n31 = coefficient(plant.N3, 1),
         n32 = coefficient(plant.N3, 2), first = options.type1, second = options.type2;
  for (;;) {
    if (!session.dialog().EditValues({{"W1: M1(p) coef.0", &m1, nullptr},
                                      {"W1: N1(p) coef.0", &n10, nullptr},
                                      {"W1: N1(p) coef.1", &n11, nullptr},
                                      {"W3: M3(p) coef.0", &m3, nullptr},
                                      {"W3: N3(p) coef.0", &n30, nullptr},
                                      {"W3: N3(p) coef.1", &n31, nullptr},
                                      {"W3: N3(p) coef.2", &n32, nullptr},
                                      {"Regulator RG1 type (1 P, 2 PI, 3 PID):", &first, nullptr},
                                      {"Regulator RG2 type (1 P, 2 PI, 3 PID):", &second, nullptr}},
                                     "Sintez of the regulator"))
      return false;
    // Types are typed as reals and truncated, e.g. 2.7 counts as 2, while 0.5 truncates to 0 and
    // is refused.
    const Extended a = std::trunc(Extended(first)), b = std::trunc(Extended(second));
    if (a >= 1 && a <= 3 && b >= 1 && b <= 3) {
      options.type1 = static_cast<int>(a);
      options.type2 = static_cast<int>(b);
      break;
    }
    session.host().ShowError("Regulator type must be 1, 2 or 3");
  }
  // Each polynomial is built only from the coefficients the dialog asks, so the plant's higher
  // coefficients are not kept.
  plant.M1 = Polynomial::FromCoefficients({m1});
  plant.N1 = Polynomial::FromCoefficients({n10, n11});
  plant.M3 = Polynomial::FromCoefficients({m3});
  plant.N3 = Polynomial::FromCoefficients({n30, n31, n32});
  return true;
}

// The probe is unused: the synthesis reads only the dialog.
void RunRegulatorSynthesis(AnalysisSession& session, FrequencyBlock&) {
  SynthesizeByPrompts(session);
}

void SynthesizeByPrompts(AnalysisSession& session) {
  SynthesisOptions options;
  if (!AskSynthesisOptions(session, options)) return;
  session.Present(SynthesisReportOfRegulators(Synthesize(options)));
}

namespace {

// Asks M until it is at least kSmallestOscillationIndex; nothing when cancelled.
std::optional<Extended> AskOscillationIndex(AnalysisSession& session) {
  // The offer starts from kOfferedOscillationIndex on every call, not from the last M given.
  Real48 M = kOfferedOscillationIndex;
  for (;;) {
    if (!session.dialog().EditValues({{"Zadanii M", &M, nullptr}})) return std::nullopt;
    if (Extended(M) >= kSmallestOscillationIndex) return Extended(M);
    session.host().ShowError(kOscillationIndexError);
  }
}

// Asks "Ti beg", "Ti end", "Ti step" (and "alifa-dif" for PID) until they make a series.
bool AskIntegralTimes(AnalysisSession& session, RegulatorType type) {
  TuningState& state = session.state().tuning;
  for (;;) {
    // The rows point into the session's tuning state, so the accepted values are there for the
    // next time and for RunRegulatorTuning.
    std::vector<ParameterDialog::Row> rows = {{"Ti beg", &state.tiBegin, nullptr},
                                              {"Ti end", &state.tiEnd, nullptr},
                                              {"Ti step", &state.tiStep, nullptr}};
    // alpha is asked only for PID, yet TuneAndShow copies it into the options of every type.
    if (type == RegulatorType::PID) rows.push_back({"alifa-dif", &state.alpha, nullptr});
    if (!session.dialog().EditValues(rows)) return false;
    const std::string error = IntegralTimesError(state.tiBegin, state.tiEnd, state.tiStep);
    if (error.empty()) return true;
    session.host().ShowError(error);
  }
}

// The frequency range and M asked, then the tuning of the probe's W, shown.
void TuneAndShow(AnalysisSession& session, const TransferFunction& w, TuningOptions options) {
  AnalysisState& analysis = session.state();
  if (!AskFrequencyRange(session, analysis.frequency, false)) return;
  const auto M = AskOscillationIndex(session);
  if (!M) return;
  options.M = *M;
  options.range = analysis.frequency;
  options.drawEach = analysis.tuning.drawEach;
  options.alpha = analysis.tuning.alpha;
  MethodsWindow& window = session.host().Methods();
  // Only PI and PID run a series of Ti and so get the progress window.
  const bool series = options.type != RegulatorType::P;
  if (series) {
    // Typed Ti values take precedence over the begin/end/step series; either count sizes the
    // progress window.
    const int count = options.tiValues ? static_cast<int>(options.tiValues->size())
                                       : static_cast<int>(IntegralTimes(options.tiBegin,
                                                                        options.tiEnd,
                                                                        options.tiStep)
                                                              .size());
    window.OpenProgressWindow("Я думаю !!! Iteration", count);
    // The second argument is ignored; the window's answer is passed back to TuneRegulator.
    options.progress = [&](int position, int) { return window.ProgressWindowAt(position); };
  }
  TuningReport report = TuneRegulator(w.N, w.D, options);
  // Closed only when it was opened above.
  if (series) window.CloseProgressWindow();
  PresentTuningReport(session, report);
}

}  // namespace

void PresentTuningReport(AnalysisSession& session, const TuningReport& report) {
  if (!report.error.empty()) {
    session.host().ShowError(report.error);
    return;
  }
  session.Present(report.construction);
  // A P report has no table, so the previous PI or PID table stays for "Показать график".
  if (report.type == RegulatorType::P) return;
  session.state().tuning.table = report.table;
  // Each stored table raises the revision by one.
  ++session.state().tuning.revision;
}

void RunRegulatorTuning(AnalysisSession& session, FrequencyBlock& probe) {
  const auto w = session.Analysed(probe);
  if (!w) return;
  const int code = CodeNumber(session.methodCode);
  TuningOptions options;
  // With 1979 no Ti is asked and the options keep their defaults.
  if (code == 1979) {
    TuneAndShow(session, *w, options);
    return;
  }
  // 1981 selects PID, and any other code tunes a PI regulator.
  options.type = code == 1981 ? RegulatorType::PID : RegulatorType::PI;
  if (!AskIntegralTimes(session, options.type)) return;
  const TuningState& state = session.state().tuning;
  options.tiBegin = state.tiBegin;
  options.tiEnd = state.tiEnd;
  options.tiStep = state.tiStep;
  TuneAndShow(session, *w, options);
}

void RunIntegralTimeTuning(AnalysisSession& session, RegulatorType type,
                           const std::vector<Extended>& values) {
  FrequencyBlock* probe = session.LastProbeBlock();
  if (!probe) return;
  const auto w = session.Analysed(*probe);
  if (!w) return;
  // Accepts 1 to kMaxIntegralTimes values.
  if (values.empty() || values.size() > static_cast<size_t>(kMaxIntegralTimes)) {
    session.host().ShowError("Give 1 to " + std::to_string(kMaxIntegralTimes) + " Ti values");
    return;
  }
  // The test !(ti > 0) also refuses NaN.
  for (const Extended ti : values)
    if (!(ti > 0)) {
      session.host().ShowError("Ti must be greater than 0");
      return;
    }
  // Stored in the tuning state before the run, whatever the run then reports.
  session.state().tuning.tiValues = values;
  TuningOptions options;
  options.type = type;
  options.tiValues = values;
  TuneAndShow(session, *w, options);
}

void RunIntegralTimeChoice(AnalysisSession& session) {
  session.Present(IntegralTimeChoice(session.state().tuning.table));
}

}  // namespace veltan
