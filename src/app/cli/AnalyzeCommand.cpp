// analyze: the transfer function composed from a scheme (or typed), one method of the Methods
// window run on it with its options built from the arguments, the plotted points written as CSV,
// the plot as SVG and the result record as JSON.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "analysis/DDecomposition.h"
#include "analysis/StabilityMargins.h"
#include "app/cli/Cli.h"
#include "app/cli/Json.h"
#include "app/cli/Progress.h"
#include "blocks/RecordingBlocks.h"
#include "graphs/PlotEngine.h"
#include "graphs/SvgCanvas.h"
#include "methods/LinearRoutines.h"
#include "scheme/CellCodes.h"
#include "scheme/Parameters.h"

namespace veltan::cli {

namespace {

// Methods that show no plot.
const char* const kNoPlot[] = {"routh",   "hurwitz", "error-coefficients", "square-functional",
                               "roots-n", "roots-d"};

// Any list not named here, such as RootsLevel, is composed in Synthesis mode.
AnalysisMode ModeFor(MethodList list) {
  switch (list) {
    case MethodList::Character:
      return AnalysisMode::Character;
    case MethodList::Stability:
      return AnalysisMode::Stability;
    case MethodList::Quality:
      return AnalysisMode::Quality;
    case MethodList::Roots:
      return AnalysisMode::Root;
    default:
      return AnalysisMode::Synthesis;
  }
}

// The picture has the map's fixed geometry, and the result is the canvas's SVG text.
std::string MapSvg(const DecompositionMap& map) {
  SvgCanvas canvas(MapGeometry::kPictureWidth, MapGeometry::kPictureHeight);
  DrawDecompositionMap(canvas, map, {});
  return canvas.Document();
}

// One CSV line per root, as curve,index,re,im, for example "2,0,re,im" for the first denominator
// root. Nothing is appended when the roots were never found.
void AppendRoots(std::string& csv, int curve, const std::optional<RootList>& roots) {
  if (!roots) return;
  for (int t = 0; t < roots->Count(); ++t)
    csv += std::to_string(curve) + ',' + std::to_string(t) + ',' + Number(roots->re[t]) + ',' +
           Number(roots->im[t]) + '\n';
}

// The margins as scripts read them: the smallest on the "margins:" line, every other crossing
// on a line of its own.
void PrintMargins(const StabilityMargins& m) {
  // Each value goes through MarginNumber, so missing or infinite margins print in that function's
  // form rather than as raw doubles.
  std::cout << "margins: gm=" << MarginNumber(m.GainMargin())
            << " gm_db=" << MarginNumber(m.GainMarginDb())
            << " w_pc=" << MarginNumber(m.PhaseCrossover())
            << " pm_deg=" << MarginNumber(m.PhaseMargin())
            << " w_gc=" << MarginNumber(m.GainCrossover())
            << " dm=" << MarginNumber(m.DelayMargin()) << "\n";
  // The phase crossing at gainIndex is the one already on the margins line, so it is skipped. With
  // three crossings and gainIndex 1, only crossings 0 and 2 print. Gain crossings skip phaseIndex
  // the same way.
  for (size_t i = 0; i < m.phaseCrossings.size(); ++i)
    if (int(i) != m.gainIndex)
      std::cout << "crossing: phase w_pc=" << MarginNumber(m.phaseCrossings[i].frequency)
                << " gm=" << MarginNumber(m.phaseCrossings[i].gain)
                << " gm_db=" << MarginNumber(m.phaseCrossings[i].gainDb) << "\n";
  for (size_t i = 0; i < m.gainCrossings.size(); ++i)
    if (int(i) != m.phaseIndex)
      std::cout << "crossing: gain w_gc=" << MarginNumber(m.gainCrossings[i].frequency)
                << " pm_deg=" << MarginNumber(m.gainCrossings[i].phase)
                << " dm=" << MarginNumber(m.gainCrossings[i].delay) << "\n";
}

// A margin or a frequency: an infinite margin is "inf", a frequency that does not exist null.
Json MarginJson(double value) { return std::isnan(value) ? Json() : Json(value); }

// The margins' keys, as scripts have read them.
void SetMargins(Json& json, const StabilityMargins& m) {
  // The chosen margins become top-level keys; the caller writes them both into the record itself
  // and into its numbers.
  json.Set("gm", MarginJson(m.GainMargin()));
  json.Set("gm_db", MarginJson(m.GainMarginDb()));
  json.Set("w_pc", MarginJson(m.PhaseCrossover()));
  json.Set("pm_deg", MarginJson(m.PhaseMargin()));
  json.Set("w_gc", MarginJson(m.GainCrossover()));
  json.Set("dm", MarginJson(m.DelayMargin()));
  // Unlike the printed lines, these arrays keep every crossing, including the ones already given
  // by the top-level keys.
  Json phase = Json::MakeArray(), gain = Json::MakeArray();
  for (const PhaseCrossing& c : m.phaseCrossings)
    phase.Push(Json::MakeObject()
                   .Set("w_pc", MarginJson(c.frequency))
                   .Set("gm", MarginJson(c.gain))
                   .Set("gm_db", MarginJson(c.gainDb)));
  for (const GainCrossing& c : m.gainCrossings)
    gain.Push(Json::MakeObject()
                  .Set("w_gc", MarginJson(c.frequency))
                  .Set("pm_deg", MarginJson(c.phase))
                  .Set("dm", MarginJson(c.delay)));
  json.Set("phase_crossings", std::move(phase));
  json.Set("gain_crossings", std::move(gain));
}

// Any numeric vector becomes a JSON array in the same order.
template <typename Number>
Json Values(const std::vector<Number>& values) {
  Json array = Json::MakeArray();
  for (const Number v : values) array.Push(Json(v));
  return array;
}

Json RootsJson(const RootList& roots) {
  Json json = Json::MakeObject();
  json.Set("re", Values(roots.re));
  json.Set("im", Values(roots.im));
  // Degree and the Complete() flag sit beside the parts, so a reader can compare the root count
  // with the degree.
  json.Set("degree", roots.degree);
  json.Set("complete", roots.Complete());
  return json;
}

Json PolynomialJson(const Polynomial& p) {
  Json array = Json::MakeArray();
  // Each Real48 coefficient is widened to Extended before it becomes a JSON number.
  for (const Real48& c : p.coef) array.Push(Json(Extended(c)));
  return array;
}

// The record every method's document holds: its name, the verdict, the memo and surface texts,
// the curves of its plots; the method's own numbers are set by the caller.
Json ResultJson(const std::string& method, const MethodResult& result,
                const std::vector<GraphRequest>& plots) {
  Json json = Json::MakeObject();
  json.Set("method", method);
  // The error key appears only when the method reported one.
  if (!result.error.empty()) json.Set("error", result.error);
  json.Set("verdict", result.verdict);
  // Placeholder; keep replaces it with the method's own values.
  json.Set("numbers", Json::MakeObject());
  Json curves = Json::MakeArray();
  // Every curve of every plot is flattened into one list, each entry tagged with its plot's kind.
  for (const GraphRequest& plot : plots)
    for (const GraphCurve& curve : plot.curves)
      curves.Push(Json::MakeObject()
                      .Set("plot_kind", plot.plotKind)
                      .Set("caption", curve.caption)
                      .Set("x", Values(curve.x))
                      .Set("y", Values(curve.y)));
  json.Set("curves", std::move(curves));
  json.Set("memo", Json::ArrayOf(result.memo));
  Json surface = Json::MakeArray();
  // Only the text of each surface entry is kept.
  for (const SurfaceText& text : result.surface) surface.Push(Json(text.text));
  json.Set("screen", std::move(surface));
  return json;
}

// A number typed on the command line as a form would hold it (a 6-byte real).
Extended Typed(const std::string& text) { return Real48(*ParseParameterText(text)); }

// The frequency range a form would have made of --range or --log-range, else `offered`.
FrequencyRange RangeOption(const std::vector<std::string>& range,
                           const std::vector<std::string>& logRange, FrequencyRange offered) {
  // --range gives begin, end and step, with a log point count of 0. --log-range keeps the offered
  // step and sets begin, end and a point count instead.
  if (!range.empty()) {
    offered = {Typed(range[0]), Typed(range[1]), Typed(range[2]), 0};
  } else if (!logRange.empty()) {
    offered.begin = Typed(logRange[0]);
    offered.end = Typed(logRange[1]);
    const Extended points = std::round(Typed(logRange[2]));
    // The count is rounded first: 99.6 becomes 100 if that is within kMaxFrequencyPoints, while
    // any negative or too-large count becomes -1.
    offered.logPoints = points < 0 || points > kMaxFrequencyPoints ? -1 : int(points);
  }
  return offered;
}

// A count a form rounds to a whole number, kept within int.
int RoundedCount(const std::string& text, Extended low, Extended high) {
  // Clamping happens before the cast, so a huge typed value cannot overflow int. With the callers'
  // bounds, an oversized count arrives as one past the limit and a negative one as -1.
  return static_cast<int>(std::clamp<Extended>(std::round(Typed(text)), low, high));
}

}  // namespace

// Every argument is checked before any file is opened. A scheme holding a frequency probe is then
// opened or built, and the transfer function is composed through AnalysisCommand with the probe
// input preset. The chosen method runs with options taken from the arguments. CSV, SVG and JSON
// are written only when the host's status is still OK.
int Analyze(const Arguments& args, ScriptedHost& host) {
  // --- the command line ---------------------------------------------------------------------
  if (args.positional.empty() || args.positional.size() > 2)
    return Usage("analyze takes [FILE] METHOD");
  // The method is always the last positional word; the scheme file, when given, comes before it.
  const std::string methodName = args.positional.back();
  const MethodItem* item = FindMethod(methodName);
  if (!item || !item->run) return Usage("unknown method " + methodName);
  const bool withFile = args.positional.size() == 2;
  const bool typed = args.Has("--tf");
  // Exactly one of --entry and --tf is required; giving both or neither is a usage error.
  if (typed == args.Has("--entry")) return Usage("analyze needs --entry K or --tf \"N;D\"");
  if (args.Has("--entry") && !withFile) return Usage("--entry needs a scheme FILE");
  int entry = 0;
  std::string problem;
  // With --tf the entry is never parsed and stays 0.
  if (!typed && !EntryOption(args, entry, problem)) return Usage(problem);
  std::vector<std::string> numerator, denominator;
  if (typed) {
    const std::string problem =
        ParseTypedTransferFunction("--tf", args.Option("--tf"), numerator, denominator);
    if (!problem.empty()) return Usage(problem);
  }
  std::vector<std::string> range, logRange, paramRange, xRange, yRange;
  // All five triples are parsed up front; the first one that fails supplies the usage message.
  if (!Triple(args, "--range", range, problem) || !Triple(args, "--log-range", logRange, problem) ||
      !Triple(args, "--param-range", paramRange, problem) ||
      !Triple(args, "--x-range", xRange, problem) || !Triple(args, "--y-range", yRange, problem))
    return Usage(problem);
  // Only the form of --count is checked here; its value is read only by error-coefficients.
  if (args.Has("--count") && !ParseParameterText(args.Option("--count")))
    return Usage("--count needs a number");
  if (args.Has("--range") && args.Has("--log-range"))
    return Usage("give --range or --log-range, not both");
  // Only the Character list and nyquist count as frequency methods; they alone accept --log-range
  // and read the frequency range below.
  const bool frequency = item->list == MethodList::Character || methodName == "nyquist";
  if (args.Has("--log-range") && !frequency)
    return Usage("--log-range is for the frequency characteristics");
  const bool margins = methodName == "margins";
  if (margins && (args.Has("--range") || args.Has("--log-range")))
    return Usage("margins choose their own frequencies: no --range or --log-range");
  if (args.Has("--svg") &&
      std::find(std::begin(kNoPlot), std::end(kNoPlot), methodName) != std::end(kNoPlot))
    return Usage(methodName + " draws no plot");
  // Looked at before anything opens it: a pipe would leave the reader waiting for ever.
  if (withFile)
    if (const int status = CheckInputFile(args.positional[0]); status != kOk) return status;

  // --- the scheme -----------------------------------------------------------------------------
  std::unique_ptr<Workbench> bench;
  if (withFile) {
    bench = OpenBench(host, args.positional[0]);
    if (!bench) return kReportedError;
  } else {
    // A typed transfer function needs nothing but a probe to hold it.
    bench = std::make_unique<Workbench>(host);
    // The typed case places one probe on an empty bench, so the probe count below is one.
    bench->scheme().PlaceElement(1, 1, kFrequencyProbe);
  }
  int probes = 0;
  // Blocks are counted by code; the error text names that code as 60.
  for (const auto& block : bench->scheme().BlockList()) probes += block->Code == kFrequencyProbe;
  if (probes == 0) {
    host.ShowError("The scheme has no frequency-characteristics block (code 60)");
    return kReportedError;
  }
  // Marks are applied in the order given, and the first one refused ends the run as bad usage.
  for (const std::string& mark : args.All("--mark"))
    if (const std::string bad = MarkParameter(bench->scheme(), mark); !bad.empty())
      return Usage(bad);
  if (!bench->RunCommand()) return kReportedError;
  host.Methods().transcribe = true;

  // --- composition, as the analysis command does it -------------------------------------------
  AnalysisSession& session = bench->analysis();
  const ProbeInput input = EntryInput(entry, numerator, denominator);
  // Composition's errors are detected by comparing the number of "error: " lines before and after
  // it.
  const size_t errors = host.Lines("error: ").size();
  {
    // The preset lives only inside this block, so it covers this AnalysisCommand call alone.
    AnalysisSession::PresetProbeInput preset(session, input);
    bench->AnalysisCommand(ModeFor(item->list));
  }
  if (host.Lines("error: ").size() != errors) return kReportedError;

  // --- the method, with its options from the arguments ------------------------------------------
  AnalysisState& state = session.state();
  // This index marks where this run's plots begin in host.Graphs(); keep and the file section both
  // take only plots after it.
  const size_t graphsBefore = host.Graphs().size();
  // Both are cleared so the refusal check after the method sees only what this run produced.
  state.decompositionMap.reset();
  state.animation.clear();
  ProgressLine progress(methodName, !args.quiet, host);
  host.Methods().onProgress = [&](int position, int maximum) {
    // The fraction is position over maximum, so 30 of 120 gives 0.25; a maximum of 0 or less
    // passes -1.
    progress.Update(maximum > 0 ? double(position) / maximum : -1.0, [&] {
      return "cell " + std::to_string(position) + " of " + std::to_string(maximum);
    });
    // Returning false once Ctrl+C is seen asks the running method to stop.
    return !Interrupted();
  };
  std::optional<Json> record;  // the result record for --json
  // keep builds the record from the result and the new plots, then runs the given callback on the
  // record and a fresh numbers object, which replaces the placeholder. A path that returns without
  // calling keep leaves record empty, so no JSON file is written.
  auto keep = [&](const MethodResult& result, auto&& numbers) {
    const std::vector<GraphRequest> plots(host.Graphs().begin() + graphsBefore,
                                          host.Graphs().end());
    Json json = ResultJson(methodName, result, plots);
    Json values = Json::MakeObject();
    numbers(json, values);
    json.Set("numbers", std::move(values));
    record = std::move(json);
  };
  session.RunMethod(item->code, [&](FrequencyBlock& probe) {
    if (methodName == "roots-animation") {
      // Without a parameter to animate the method stops here, and the empty animation later counts
      // as a refusal.
      ParameterRecord* parameter = AnimatedParameter(session);
      if (!parameter) return;
      RootsAnimationOptions options;
      // The triple is from, to and a step count clamped to [-1, kMaxAnimationSteps + 1].
      if (!paramRange.empty())
        options = {Typed(paramRange[0]), Typed(paramRange[1]),
                   RoundedCount(paramRange[2], -1, kMaxAnimationSteps + 1)};
      const auto steps = ShowRootsAnimation(session, probe, *parameter, options);
      MethodResult shown;
      keep(shown, [&](Json&, Json& numbers) {
        numbers.Set("parameter", parameter->name);
        Json list = Json::MakeArray();
        for (const AnimationStep& step : steps)
          list.Push(Json::MakeObject().Set("value", Json(step.value)).Set("roots",
                                                                         RootsJson(step.roots)));
        numbers.Set("steps", std::move(list));
      });
      return;
    }
    if (methodName == "d-decomposition") {
      const auto marked = DecompositionParameters(session);
      if (!marked) return;
      DDecompositionOptions options;
      options.ranges = state.decomposition;
      if (!xRange.empty()) {
        options.ranges.x0 = Typed(xRange[0]);
        options.ranges.x1 = Typed(xRange[1]);
        options.ranges.nx = RoundedCount(xRange[2], -1, kMaxDecompositionCells + 1);
      }
      if (!yRange.empty()) {
        options.ranges.y0 = Typed(yRange[0]);
        options.ranges.y1 = Typed(yRange[1]);
        options.ranges.ny = RoundedCount(yRange[2], -1, kMaxDecompositionCells + 1);
      }
      const auto map = ShowDDecomposition(session, probe, *marked, options);
      // Ranges are remembered only when a map was made; a refused run leaves the stored ranges as
      // they were.
      if (map) state.decomposition = options.ranges;
      keep(MethodResult{}, [&](Json&, Json& numbers) {
        if (!map) return;
        numbers.Set("x_name", map->xName).Set("y_name", map->yName);
        Json xs = Json::MakeArray(), ys = Json::MakeArray(), rows = Json::MakeArray();
        for (int i = 0; i < map->Columns(); ++i) xs.Push(Json(map->X(i)));
        for (int j = 0; j < map->Rows(); ++j) {
          ys.Push(Json(map->Y(j)));
          Json row = Json::MakeArray();
          for (int i = 0; i < map->Columns(); ++i) {
            const int cell = map->Cell(i, j);
            // Cells never computed become null here, while the CSV leaves them out.
            row.Push(cell == kCellPending ? Json() : Json(cell));
          }
          rows.Push(std::move(row));
        }
        numbers.Set("x", std::move(xs)).Set("y", std::move(ys));
        numbers.Set("right_roots", std::move(rows));
      });
      return;
    }
    const auto w = session.Analysed(probe);
    // Without an analysed transfer function nothing is kept.
    if (!w) return;
    if (margins) {
      const auto result = ShowMargins(session, *w);
      // Margins are printed only when neither error is set; the record is kept either way.
      if (result.error.empty() && result.margins.error.empty()) PrintMargins(result.margins);
      keep(result, [&](Json& json, Json& numbers) {
        if (!result.margins.error.empty()) return;
        SetMargins(json, result.margins);
        SetMargins(numbers, result.margins);
      });
    } else if (frequency) {
      if (methodName == "nyquist") {
        // nyquist continues only if ConfirmNyquist returns true.
        if (!ConfirmNyquist(session)) return;
      } else if (item->code == MethodCode::FrequencyResponse) {
        state.nyquist = false;
      }
      // The range is stored before drawing, so the numbers report the range actually used and
      // later runs start from it.
      state.frequency = RangeOption(range, logRange, state.frequency);
      const auto result = ShowFrequencyCharacteristic(
          session, *w, {static_cast<CharacteristicKind>(CodeNumber(session.methodCode)),
                        state.frequency});
      keep(result, [&](Json&, Json& numbers) {
        numbers.Set("w_begin", Json(Extended(state.frequency.begin)))
            .Set("w_end", Json(Extended(state.frequency.end)))
            .Set("step", Json(Extended(state.frequency.step)))
            .Set("log_points", state.frequency.logPoints);
      });
    } else if (methodName == "routh") {
      const auto result = ShowRouth(session, *w);
      keep(result, [&](Json&, Json& numbers) {
        if (!result.error.empty()) return;
        numbers.Set("first_column", Values(result.routh.firstColumn))
            .Set("determinable", result.routh.determinable)
            .Set("right_roots", result.routh.rightRoots)
            .Set("stable", result.stable);
      });
    } else if (methodName == "hurwitz") {
      const auto result = ShowHurwitz(session, *w);
      keep(result, [&](Json&, Json& numbers) {
        if (!result.error.empty()) return;
        Json minors = Json::MakeArray();
        for (const HurwitzMinorValue& minor : result.hurwitz.minors) minors.Push(Json(minor.Value()));
        // The Hurwitz verdict is used as an index: 0 stable, 1 border, 2 unstable.
        static const char* const kVerdicts[] = {"stable", "border", "unstable"};
        numbers.Set("minors", std::move(minors))
            .Set("verdict", kVerdicts[result.hurwitz.verdict]);
      });
    } else if (methodName == "mikhailov") {
      MikhailovOptions options;
      options.range = state.hodograph;
      // --range replaces the hodograph range, and the result is always written back to state.
      if (!range.empty()) options.range = {Typed(range[0]), Typed(range[1]), Typed(range[2]), 0};
      state.hodograph = options.range;
      const auto result = ShowMikhailov(session, *w, options);
      keep(result, [&](Json& json, Json& numbers) {
        // A range error is recorded in the record even when the criterion itself is computed.
        if (!result.rangeError.empty()) json.Set("error", result.rangeError);
        if (!result.error.empty()) return;
        numbers.Set("stable", result.criterion.stable)
            .Set("x_roots", Values(result.criterion.x))
            .Set("y_roots", Values(result.criterion.y));
      });
    } else if (methodName == "error-coefficients") {
      ErrorCoefficientsOptions options{state.errorCoefficientCount};
      if (args.Has("--count")) {
        // The count is truncated toward zero, then held to [-1, 1000]: 7.9 gives 7, 5000 gives
        // 1000 and -4 gives -1.
        const Extended k = std::trunc(Typed(args.Option("--count")));
        options.count = k < -1 ? -1 : k > 1000 ? 1000 : static_cast<int>(k);
      }
      const auto result = ShowErrorCoefficients(session, *w, options);
      keep(result, [&](Json&, Json& numbers) { numbers.Set("C", Values(result.C)); });
    } else if (methodName == "roots-n" || methodName == "roots-d") {
      const auto result = ShowRoots(
          session, *w,
          {methodName == "roots-n" ? RootsShown::Numerator : RootsShown::Denominator});
      keep(result, [&](Json&, Json& numbers) {
        if (result.numerator) numbers.Set("numerator", RootsJson(*result.numerator));
        if (result.denominator) numbers.Set("denominator", RootsJson(*result.denominator));
      });
    } else if (methodName == "square-functional") {
      // The functional is computed from the denominator first and only then shown.
      const auto result = SquareFunctionalOfDenominator(*w);
      ShowSquareFunctional(session, result);
      keep(result, [&](Json&, Json& numbers) {
        if (!result.error.empty()) return;
        numbers.Set("polynomial", PolynomialJson(result.polynomial)).Set("T2", Values(result.T2));
      });
    }
  });
  // Progress reporting ends with the method, and the progress line is cleared before anything else
  // is written.
  host.Methods().onProgress = nullptr;
  progress.Clear();
  // After an animation that produced steps, the session's method becomes the first RootsLevel
  // item.
  if (methodName == "roots-animation" && !state.animation.empty())
    session.ChooseMethod(MethodItems(MethodList::RootsLevel)[0]);
  const std::vector<GraphRequest> plots(host.Graphs().begin() + graphsBefore, host.Graphs().end());

  // --- files ------------------------------------------------------------------------------------
  // A method that did not run (its options refused, too few marks) is a refusal like an error
  // box; a failed command leaves every output file as it was.
  if (const int status = Status(host); status != kOk) return status;
  // These two methods can stop without an error box, so an empty map or animation is treated as a
  // refusal.
  if ((methodName == "d-decomposition" && !state.decompositionMap) ||
      (methodName == "roots-animation" && state.animation.empty())) {
    std::cerr << "veltan-cli: " << methodName << " was refused (the transcript says why)\n";
    return kReportedError;
  }
  if (args.Has("--csv")) {
    std::string csv;
    if (methodName == "d-decomposition") {
      // Columns are the cell indices, their parameter values and the count from the map's cell.
      csv = "i,j,x,y,right_roots\n";
      // Cells a stopped map never reached are left out.
      if (const auto& map = state.decompositionMap)
        for (int j = 0; j < map->Rows(); ++j)
          for (int i = 0; i < map->Columns(); ++i)
            if (map->Cell(i, j) != kCellPending)
              csv += std::to_string(i) + ',' + std::to_string(j) + ',' + Number(map->X(i)) + ',' +
                     Number(map->Y(j)) + ',' + std::to_string(map->Cell(i, j)) + '\n';
    } else {
      csv = "curve,point,x,y\n";
      // Numerator roots are curve 1 and denominator roots curve 2.
      if (methodName == "roots-n") {
        AppendRoots(csv, 1, state.numeratorRoots);
      } else if (methodName == "roots-d") {
        AppendRoots(csv, 2, state.denominatorRoots);
      } else {
        // CurvesCsv supplies its own text, replacing the header set above.
        csv = CurvesCsv(plots);
      }
    }
    WriteText(args.Option("--csv"), csv, host);
  }
  if (args.Has("--svg")) {
    // A map run writes the map; any other method writes its last plot, and no plot means no file.
    if (methodName == "d-decomposition" && state.decompositionMap)
      WriteText(args.Option("--svg"), MapSvg(*state.decompositionMap), host);
    else if (!plots.empty())
      WriteText(args.Option("--svg"), Svg(plots.back()), host);
  }
  // JSON is written only when some path called keep.
  if (args.Has("--json") && record) WriteText(args.Option("--json"), record->Dump(), host);
  // Checked again so a file that failed to write shows in the exit status.
  return Status(host);
}

}  // namespace veltan::cli
