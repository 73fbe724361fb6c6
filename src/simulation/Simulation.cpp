/*
 * Turns SimulationOptions into run settings and run storage, runs a TransientRun, and converts its
 * report into a SimulationResult, with the recorders' curves copied out as doubles if asked.
 * Simulate checks that the scheme is compiled and forces the constant step when a
 * constant-step-only block is present. It then calls PrepareSimulation and, only when that returns
 * no message, RunPreparedSimulation, which relies on the storage made by the preparation.
 */
#include "simulation/Simulation.h"

#include <algorithm>
#include <cmath>

#include "blocks/RecordingBlocks.h"
#include "scheme/Catalogue.h"

namespace veltan {

namespace {

constexpr const char* kStepTimeRefusal =
    "Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to 2147483647";
constexpr const char* kNotEnoughMemory = " Not enough memory";

// Rejects NaN, infinities and magnitudes beyond Real48::kMax before they are stored in the Real48
// settings.
bool Representable(Extended value) {
  return std::isfinite(value) && std::fabs(value) <= Real48::kMax;
}

}  // namespace

const char* SimulationOutcomeWord(SimulationOutcome outcome) {
  switch (outcome) {
    case SimulationOutcome::Finished:
      return "finished";
    case SimulationOutcome::Unstable:
      return "unstable";
    case SimulationOutcome::Stopped:
      return "stopped";
    case SimulationOutcome::Refused:
      return "refused";
  }
  return "";
}

std::string PrepareSimulation(const CompiledScheme& compiled, const SimulationOptions& options,
                              RunSettings& settings, RunState& state) {
  // The old storage is freed and hasResults is cleared first, so a refused preparation never
  // leaves the last run's curves reportable.
  if (state.RunPrepared) FreeRunStorage(compiled, state);
  state.context.hasResults = false;
  // The kind of run is stored before any check, so a refusal still records it.
  settings.VariableStep = options.variableStep;
  std::int64_t steps;
  try {
    if (options.variableStep) {
      if (!Representable(options.time) || !Representable(options.accuracy))
        return "Time and Eps must be numbers";
      settings.EndTime = options.time;
      settings.Accuracy = options.accuracy;
      // A variable-step run always has 214 output points, and its StepSize is left for the run to
      // set.
      steps = kVariableStepPoints;
    } else {
      if (!Representable(options.step) || !Representable(options.time)) return kStepTimeRefusal;
      settings.StepSize = options.step;
      settings.EndTime = options.time;
      // ConstantStepCount returns 0 for a step or time that is not positive, or a count beyond
      // int32; h = 0.01 and T = 10 give 1000.
      steps = ConstantStepCount(settings.StepSize, settings.EndTime);
      if (steps == 0) return kStepTimeRefusal;
    }
  } catch (const ArithmeticOverflow&) {
    // An overflow raised while storing or counting is refused with the same message as an unusable
    // value.
    return options.variableStep ? "Time and Eps must be numbers" : kStepTimeRefusal;
  }
  // N fits int32, because the count is either 214 or at most the int32 maximum.
  state.context.N = static_cast<std::int32_t>(steps);
  state.context.h = settings.StepSize;
  if (!AllocateRunStorage(compiled, state)) return kNotEnoughMemory;
  return {};
}

std::map<std::pair<int, int>, SimulationCurve> RecordedCurvesOf(const Scheme& scheme,
                                                                const RunContext& run) {
  std::map<std::pair<int, int>, SimulationCurve> curves;
  if (!run.hasResults) return curves;
  for (const auto& block : scheme.BlockList()) {
    // Only blocks deriving from RecordingBlock contribute curves; every other block is skipped.
    const auto* recorder = dynamic_cast<const RecordingBlock*>(block.get());
    if (!recorder) continue;
    const int points = recorder->ExportedPoints(run);
    for (const RecordedCurve& recorded : recorder->RecordedCurves()) {
      SimulationCurve& curve = curves[{int(block->Number), recorded.number}];
      // The copy length is the smallest of the exported points (a negative count taken as 0) and
      // the two vector sizes: 500 points with 400 x values copy 400.
      const size_t n =
          std::min({size_t(std::max(points, 0)), recorded.x.size(), recorded.y.size()});
      curve.x.reserve(n);
      curve.y.reserve(n);
      for (size_t i = 0; i < n; ++i) {
        curve.x.push_back(recorded.x[i].ToDouble());
        curve.y.push_back(recorded.y[i].ToDouble());
      }
    }
  }
  return curves;
}

SimulationResult RunPreparedSimulation(Scheme& scheme, RunSettings& settings, RunState& state,
                                       Host& host, const SimulationOptions& options,
                                       bool withCurves) {
  RunOptions run;
  run.interactive = options.watched;
  run.stop = options.stop;
  TransientRun transient(scheme, settings, state, host);
  transient.ChooseTimeMode(options.realTime);
  const RunReport report = transient.Run(run);
  SimulationResult result;
  result.message = report.message;
  result.run = report.outcome;
  result.variableStep = settings.VariableStep;
  result.stepCount = state.context.N;
  result.steps = report.steps;
  result.step = double(Extended(settings.StepSize));
  // Cancelled and Refused both count as no run. An abort is Stopped only when the report says it
  // was stopped, so a port failure or instability is Unstable. An integrator failure counts as
  // Refused only for invalid input; Unstable and PrecisionLost count as Unstable.
  switch (report.outcome) {
    case RunOutcome::Completed:
      result.outcome = SimulationOutcome::Finished;
      break;
    case RunOutcome::Cancelled:
    case RunOutcome::Refused:
      result.outcome = SimulationOutcome::Refused;
      break;
    case RunOutcome::Aborted:
      result.outcome = report.stopped ? SimulationOutcome::Stopped : SimulationOutcome::Unstable;
      break;
    case RunOutcome::IntegratorFailed:
      result.outcome = report.stopped ? SimulationOutcome::Stopped
                       : report.integrator == IntegratorOutcome::InvalidInput
                           ? SimulationOutcome::Refused
                           : SimulationOutcome::Unstable;
      break;
  }
  // A refused run keeps modelTime at 0.
  if (result.outcome != SimulationOutcome::Refused) {
    // The constant-step run's counter runs one step ahead of the steps done; the model time
    // reached is the steps done times h.
    result.modelTime = settings.VariableStep ? double(Extended(state.ModelTime))
                                             : double(report.steps * Extended(settings.StepSize));
  }
  // With no results left by the run, RecordedCurvesOf returns an empty map.
  if (withCurves) result.curves = RecordedCurvesOf(scheme, state.context);
  return result;
}

SimulationResult Simulate(Scheme& scheme, RunSettings& settings, RunState& state, Host& host,
                          const SimulationOptions& options) {
  SimulationResult result;
  // The result keeps its default Refused outcome here.
  if (!scheme.Compiled) {
    result.message = "The scheme is not compiled";
    return result;
  }
  // As Solve: a block that counts steps, samples or keeps a difference law makes the run a
  // constant-step one, and the step and time are what the dialog then asks for.
  const BlockObject* constantStepBlock = FirstConstantStepBlock(*scheme.Compiled);
  // The caller's options are left as given, and their variableStep is still read below to decide
  // whether the forced constant step is announced.
  SimulationOptions effective = options;
  if (constantStepBlock) effective.variableStep = false;
  result.message = PrepareSimulation(*scheme.Compiled, effective, settings, state);
  if (!result.message.empty()) {
    // Only a watched run shows the message; an unwatched one carries it in the result.
    if (options.watched) host.ShowError(result.message);
    result.variableStep = effective.variableStep;
    return result;
  }
  if (constantStepBlock && options.variableStep && options.watched)
    host.ShowStatus("Block " + std::to_string(constantStepBlock->Number) + " (" +
                    BlockName(constantStepBlock->Code) +
                    ") works with the constant step only: the run takes the constant step");
  // Curves are included, since withCurves defaults to true.
  return RunPreparedSimulation(scheme, settings, state, host, effective);
}

}  // namespace veltan
