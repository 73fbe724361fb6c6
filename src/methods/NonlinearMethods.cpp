/*
 * Connects the Methods-window commands of nonlinear analysis to the session. Each command takes
 * the compiled scheme from RunScheme, asks its values through the session's dialog and calls the
 * computing function. It then hands the returned report to a presenter that shows errors, messages
 * and plots through the host. The harmonic command first registers the marked parameters. With a
 * harmonic block and exactly one parameter, it asks for a study range kept in the session state,
 * then runs the balance with a progress callback. Show stores a finished study in the session
 * state, where RunHarmonicStudyPlot later reads it.
 */
#include "methods/NonlinearMethods.h"

#include "methods/AnalysisSession.h"
#include "methods/LinearRoutines.h"
#include "nonlinear/NonlinearLoop.h"

namespace veltan {

namespace {

// Shows a report as the command does: the errors, the message, the study's relabelled list and
// table; a study's points are kept for the Harmonic list's plots.
void Show(AnalysisSession& session, HarmonicReport&& report) {
  Host& host = session.host();
  // Errors come before the notice and the verdict, so a study's warnings (unsolved points,
  // asymmetric relay) appear before its table.
  for (const std::string& error : report.errors) host.ShowError(error);
  if (!report.notice.empty()) host.ShowNotice(report.notice);
  if (report.solved) host.ShowMessage(report.verdict);
  // A single solve, a refusal, or a study that stopped before its first point ends here; only a
  // study with at least one point relabels the list and keeps its points.
  if (!report.isStudy || report.study.values.empty()) return;
  MethodsWindow& window = host.Methods();
  window.ShowMethods(MethodList::Harmonic, false);
  // For a parameter K the items read "W( K )" and " A( K )".
  window.RelabelList(MethodList::Harmonic, HarmonicListCaptions(report.study.parameter));
  MethodResult table;
  table.memo = std::move(report.table);
  session.Present(table);
  // Moved in last, after the table is presented; it replaces any earlier study that
  // RunHarmonicStudyPlot would read.
  session.state().harmonicStudy = std::move(report.study);
}

void Command(AnalysisSession& session, int number) {
  Scheme* scheme = session.RunScheme();
  if (!scheme) return;
  HarmonicOptions options;
  options.block = number;
  // The study's range is asked until it makes one.
  ParameterRegistry& registry = session.registry();
  // Registers the same way HarmonicLinearization does, so the range dialog opens only when the
  // computation will run a study over exactly this parameter.
  RegisterStudyParameters(*scheme, registry);
  // The block is chosen as HarmonicLinearization chooses it; a numbered block that is not a
  // harmonic nonlinearity gets no dialog, and the computation then refuses it.
  BlockObject* nonlinear = number == 0 ? LastNonlinearBlock(*scheme, IsHarmonicNonlinearity)
                                       : scheme->Block(number);
  const bool hasBlock = nonlinear && IsHarmonicNonlinearity(nonlinear->Code);
  if (hasBlock && registry.Count() == 1) {
    const ParameterRecord& parameter = registry.Entry(0);
    HarmonicStudyRange& range = session.state().harmonicRange;
    // The last range is kept when it was for this parameter; otherwise the range from the value to
    // twice it in ten steps is offered.
    range = OfferedStudyRange(parameter, range);
    const std::string begin = parameter.name + "(beg)", end = parameter.name + "(end)",
                      step = parameter.name + "(step)";
    for (;;) {
      if (!session.dialog().EditValues({{begin.c_str(), &range.begin, nullptr},
                                        {end.c_str(), &range.end, nullptr},
                                        {step.c_str(), &range.step, nullptr}}))
        return;
      const std::string error = HarmonicStudyRangeError(range.begin, range.end, range.step);
      if (error.empty()) break;
      // The dialog reopens with the values as typed, and Cancel returns without computing.
      session.host().ShowError(error);
    }
    options.range = range;
  }
  Host& host = session.host();
  const int width = host.ProgressStripWidth();
  options.progress = [&](long h, long count) {
    // Point h of count + 1 maps to strip pixels, e.g. width 200, count 10, h 5 gives 100; count 0
    // fills the strip without dividing by zero. The result is the callback's answer, so Escape
    // ends the study with its points so far.
    host.AdvanceProgress(count == 0 ? width : static_cast<int>(h * width / count));
    host.ProcessEvents();
    return !host.EscapePressed();
  };
  host.ClearProgress();
  HarmonicReport report = HarmonicLinearization(*scheme, registry, options);
  host.ClearProgress();
  Show(session, std::move(report));
}

}  // namespace

// Takes the report by value so that it can be moved on into Show.
void PresentHarmonicReport(AnalysisSession& session, HarmonicReport report) {
  Show(session, std::move(report));
}

void RunHarmonicLinearization(AnalysisSession& session, int number) {
  try {
    Command(session, number);
  } catch (const std::exception& error) {
    // Arithmetic overflow, a scheme too large to compose: the command ends with the message.
    session.host().ShowError(error.what());
  }
}

void RunHarmonicStudyPlot(AnalysisSession& session) {
  // The item's code picks the frequency curve (41) or the amplitude curve; with no study run yet
  // the result carries an error instead.
  session.Present(HarmonicStudyPlot(session.state().harmonicStudy, CodeNumber(session.methodCode)));
}

// True only when the linear part was composed; n and d hold -N/D for the block.
bool PopovLinearPart(AnalysisSession& session, int number, Polynomial& n, Polynomial& d) {
  Scheme* scheme = session.RunScheme();
  if (!scheme) return false;
  const std::string error = ComposePopovLinearPart(*scheme, number, n, d);
  if (!error.empty()) session.host().ShowError(error);
  return error.empty();
}

void RunPopov(AnalysisSession& session, int number) {
  Scheme* scheme = session.RunScheme();
  if (!scheme) return;
  PresentPopovReport(session, PopovCriterion(*scheme, {number, std::nullopt}));
}

void PresentPopovReport(AnalysisSession& session, const PopovReport& report) {
  // An error ends the report: no message box and no hodograph.
  if (!report.error.empty()) {
    session.host().ShowError(report.error);
    return;
  }
  session.host().ShowMessage(report.verdict);
  if (report.hodograph) session.Present(*report.hodograph);
}

void RunModifiedHodograph(AnalysisSession& session, FrequencyBlock& probe) {
  // Analysed yields the probe's transfer function or nothing; a refusal, or a cancelled range,
  // ends the item silently.
  const auto w = session.Analysed(probe);
  if (!w) return;
  if (!AskFrequencyRange(session, session.state().frequency, false)) return;
  session.Present(ModifiedHodograph(w->N, w->D, session.state().frequency));
}

}  // namespace veltan
