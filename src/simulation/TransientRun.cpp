#include "simulation/TransientRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "blocks/ComPortBlock.h"
#include "blocks/LinearBlocks.h"
#include "blocks/RecordingBlocks.h"
#include "blocks/TestSignalSources.h"
#include "scheme/Catalogue.h"
#include "scheme/CellCodes.h"

#include "serial/SerialLink.h"
#include "simulation/Simulation.h"

namespace veltan {

std::string ShownModelTime(Extended t, Extended h) {
  int decimals = 4;
  if (h > 0 && std::isfinite(t / h) && std::fabs(t / h) < 1e15L) {
    t = std::round(t / h) * h;
    // As many decimals as the step has (at most 6): 0.01 shows two, 1 none.
    Extended scaled = h;
    for (decimals = 0; decimals < 6; ++decimals, scaled *= 10)
      if (std::fabs(scaled - std::round(scaled)) <= 1e-9L * scaled) break;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%8.*Lf", decimals, t);
  return buffer;
}

namespace {

std::string Elapsed(std::chrono::steady_clock::duration d) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buffer;
}

}  // namespace

std::int64_t ConstantStepCount(Extended h, Extended T) {
  Extended ratio = h > 0 && T > 0 ? T / h : 0;
  // Step and time carry the 6-byte rounding (2^-40 relative each): 10 / 0.01 lands a hair
  // below 1000. A ratio within that rounding of a whole number is that number, so no step is
  // lost to the format; a ratio clearly below a whole number still loses it.
  if (const Extended whole = std::round(ratio); std::fabs(ratio - whole) <= 1e-11L * whole)
    ratio = whole;
  const Extended quotient = std::trunc(ratio);
  if (!(quotient >= 1 && quotient <= std::numeric_limits<std::int32_t>::max())) return 0;
  return static_cast<std::int64_t>(quotient);
}

namespace {

// Display frames: blocks that show a signal on the scheme picture draw it at most this often, so
// watching a run costs it next to nothing. Steps between looks at the clock, unless paced.
constexpr auto kFrameInterval = std::chrono::milliseconds(40);
constexpr std::int32_t kFrameCheckSteps = 64;
// Steps between looks at a stop raised from elsewhere, less one.
constexpr std::int32_t kStopCheckMask = 4095;
// Steps of one wavefront batch at most.
constexpr std::int32_t kWavefrontSteps = 64;

// The limit is a double and outputs are stored as doubles, so the comparison needs no extended
// arithmetic and gives what it would.
static_assert(Extended(static_cast<double>(kInstabilityLimit)) == kInstabilityLimit);
bool Unstable(const BlockObject& block) {
  return std::fabs(block.Output.ToDouble()) > static_cast<double>(kInstabilityLimit);
}

// Steps count blocks of type T in turn (any type when T is BlockObject), each followed by the
// instability check; stops at the first block beyond the limit and returns its index.
template <class T>
std::int32_t StepEach(BlockObject* const* blocks, std::int32_t count, const RunContext& run) {
  for (std::int32_t i = 0; i < count; ++i) {
    if constexpr (std::is_same_v<T, BlockObject>) {
      blocks[i]->Step(run);
    } else {
      T& block = static_cast<T&>(*blocks[i]);
      block.T::Step(run);  // the type is known: no virtual call
    }
    if (Unstable(*blocks[i])) return i;
  }
  return count;
}

using Stepper = std::int32_t (*)(BlockObject* const*, std::int32_t, const RunContext&);

template <class... Types>
Stepper StepperOf(const BlockObject& block) {
  Stepper found = &StepEach<BlockObject>;
  ((typeid(block) == typeid(Types) ? (found = &StepEach<Types>, true) : false) || ...);
  return found;
}

// The types most schemes are made of, stepped without the virtual table when next to each other.
Stepper StepperFor(const BlockObject& block) {
  return StepperOf<AperiodicLink, IntegratingLink, Amplifier, RealDifferentiatingLink,
                   IntegroDifferentiatingLink, PiRegulator, OscillatoryLink, Inverter,
                   SummingJunction, SubtractingJunction>(block);
}

}  // namespace

// --- preparation ------------------------------------------------------------------------------

bool AllocateRunStorage(const CompiledScheme& compiled, RunState& state) {
  state.NotEnoughMemory = false;
  for (BlockObject* block : compiled.BlocksByNumber) {
    if (!block->AllocateRunData(state.context)) {
      state.NotEnoughMemory = true;
      FreeRunStorage(compiled, state);
      return false;
    }
  }
  state.RunPrepared = true;
  return true;
}

void FreeRunStorage(const CompiledScheme& compiled, RunState& state) {
  for (BlockObject* block : compiled.BlocksByNumber) block->FreeRunData();
  state.RunPrepared = false;
}

bool PrepareRun(const CompiledScheme& compiled, RunSettings& settings, RunState& state, Host& host,
                ParameterDialog& dialog) {
  if (state.RunPrepared) FreeRunStorage(compiled, state);
  state.context.hasResults = false;
  for (;;) {
    // The dialog stores what it was given; the values are then checked and the storage made by
    // the call a typed simulation makes.
    if (settings.VariableStep) {
      if (!dialog.EditValues(
              {{"Time", &settings.EndTime, nullptr}, {"Eps", &settings.Accuracy, nullptr}}))
        return false;
    } else {
      if (!dialog.EditValues(
              {{"Step(s)", &settings.StepSize, nullptr}, {"Time(s)", &settings.EndTime, nullptr}}))
        return false;
    }
    SimulationOptions options;
    options.step = settings.StepSize;
    options.time = settings.EndTime;
    options.accuracy = settings.Accuracy;
    options.variableStep = settings.VariableStep;
    const std::string refusal = PrepareSimulation(compiled, options, settings, state);
    if (refusal.empty()) return true;
    host.ShowError(refusal);
  }
}

const BlockObject* FirstConstantStepBlock(const CompiledScheme& compiled) {
  for (const BlockObject* block : compiled.BlocksByNumber)
    if (IsConstantStepCode(block->Code)) return block;
  return nullptr;
}

RunOutcome Solve(Scheme& scheme, RunSettings& settings, RunState& state, Host& host,
                 ParameterDialog& dialog) {
  if (!scheme.Compiled) return RunOutcome::Cancelled;
  // A block that counts steps, samples or keeps a difference law gives a result only with the
  // constant step, so a scheme holding one runs with it whatever the menu says: the dialog asks
  // for the step, and the run is the one the dialog asked for.
  const BlockObject* constantStepBlock = FirstConstantStepBlock(*scheme.Compiled);
  if (constantStepBlock) settings.VariableStep = false;
  if (!PrepareRun(*scheme.Compiled, settings, state, host, dialog)) return RunOutcome::Cancelled;
  settings.VariableStep = settings.VariableStepChecked && !constantStepBlock;
  if (constantStepBlock && settings.VariableStepChecked)
    host.ShowStatus("Block " + std::to_string(constantStepBlock->Number) + " (" +
                    BlockName(constantStepBlock->Code) +
                    ") works with the constant step only: the run takes the constant step");
  return TransientRun(scheme, settings, state, host).Run().outcome;
}

// --- the run ----------------------------------------------------------------------------------

RunReport TransientRun::Run(const RunOptions& options) {
  options_ = options;
  LendContext();
  RunReport report = settings_.VariableStep ? VariableStepRun() : ConstantStepLoop();
  // Port errors met during the run are shown once, after it.
  if (SerialLink* serial = state_.context.serial) {
    const std::string errors = serial->EndRun();
    if (!errors.empty()) {
      if (options_.interactive) host_.ShowError(errors);
      if (report.message.empty()) report.message = errors;
    }
  }
  return report;
}

void TransientRun::LendContext() {
  RunContext& run = state_.context;
  const bool watched = options_.interactive;
  run.picture = watched ? &host_.SchemeCanvas() : nullptr;
  // The variable-step run ignores the time mode: it evaluates its blocks many times a step.
  run.realTime = watched && !settings_.VariableStep &&
                 realTimeChoice_.value_or(host_.RealTimeChosen());
  run.monitor = watched ? &host_ : nullptr;
  run.serial = watched ? host_.Serial() : nullptr;
  if (run.serial) run.serial->BeginRun();
  run.endTime = settings_.EndTime;
  run.variableStep = settings_.VariableStep;
  run.blocks = &scheme_.BlockList();
  run.displayFrame = false;
  displayFrames_ = run.picture != nullptr &&
                   std::any_of(scheme_.BlockList().begin(), scheme_.BlockList().end(),
                               [](const auto& block) { return IsVisualizer(block->Code); });
}

std::string TransientRun::BlockRefusal() const {
  for (const BlockObject* block : scheme_.Compiled->RunOrder) {
    const std::string reason = block->RunRefusal(state_.context);
    if (!reason.empty())
      return "Block " + std::to_string(block->Number) + " (" + BlockName(block->Code) +
             "): " + reason;
  }
  return {};
}

RunReport TransientRun::Refuse(const std::string& message) {
  RunReport report;
  Report(report, RunOutcome::Refused, message);
  state_.context.hasResults = false;
  if (options_.interactive) {
    host_.ClearProgress();
    host_.ShowCount("Run");
    host_.SetRunControlsEnabled(false);
  }
  return report;
}

bool TransientRun::FrameDue() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFrame_ < kFrameInterval) return false;
  lastFrame_ = now;
  return true;
}

void TransientRun::ShowFrame() {
  state_.context.displayFrame = false;
  host_.ProcessEvents();
}

void TransientRun::Report(RunReport& report, RunOutcome outcome, const std::string& message) {
  report.outcome = outcome;
  report.message = message;
  if (options_.interactive && !message.empty()) host_.ShowError(message);
}

void TransientRun::ShowProgress(Extended t, std::int64_t k) {
  if (!options_.interactive) return;
  const Extended h = state_.context.h;
  const Extended position = t * state_.ProgressScale / h;
  const int x = std::fabs(position) < (1 << 30) ? static_cast<int>(std::trunc(position)) - 5 : 0;
  if (x != progressX_) {
    progressX_ = x;
    host_.AdvanceProgress(x);
  }
  const std::int64_t span = std::max<std::int64_t>(state_.context.N - 1, 1);
  const auto percent = static_cast<std::uint8_t>(std::clamp<std::int64_t>(k * 100 / span, 0, 255));
  if (percent == state_.LastPercent) return;
  state_.LastPercent = percent;
  if (settings_.TimeOfProgressChecked) {
    host_.ShowCount(ShownModelTime(t, state_.context.h));
    host_.ShowElapsed(Elapsed(std::chrono::steady_clock::now() - started_));
  }
  // Events are let through once per percent, so Stop works whatever the clock display shows.
  host_.ProcessEvents();
}

void TransientRun::Pause(std::int32_t k) {
  // The recorders show what they hold so far: the steps before k, less the last one.
  RunContext sofar = state_.context;
  sofar.N = std::max<std::int32_t>(k - 2, 0);
  sofar.hasResults = true;
  Canvas& canvas = host_.SchemeCanvas();
  for (BlockObject* block : scheme_.Compiled->RunOrder) block->Refresh(canvas, sofar);
  canvas.Invalidate(0, 0, kGridSize * CellWidth - 1, kGridSize * CellHeight - 1);
  while (state_.PauseRequested && !state_.StopRequested) host_.WaitForEvents();
  // Continue keeps the run's own step count, so recording indices stay as they were; Stop ends
  // the run at the first block of this step.
}

void TransientRun::FinishRun() {
  const auto& compiled = *scheme_.Compiled;
  state_.context.hasResults = true;
  state_.RunSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  if (!options_.interactive) return;
  host_.ClearProgress();
  host_.ShowCount("Run");
  Canvas& canvas = host_.SchemeCanvas();
  for (BlockObject* block : compiled.BlocksByNumber) block->Refresh(canvas, state_.context);
  host_.SetRunControlsEnabled(false);
}

RunReport TransientRun::ConstantStepLoop() {
  const auto& order = scheme_.Compiled->RunOrder;
  RunContext& run = state_.context;
  const bool watched = options_.interactive;
  if (watched) {
    host_.SetRunControlsEnabled(true);
    host_.ClearProgress();
    state_.ProgressScale = Extended(host_.ProgressStripWidth()) / run.N;
  }
  progressX_ = 0;
  started_ = std::chrono::steady_clock::now();
  lastFrame_ = started_;
  state_.RunAborted = false;
  state_.StopRequested = false;
  state_.PauseRequested = false;
  state_.LastPercent = 0;
  RunReport report;
  // In real time a step lasts at least one 10 ms tick; the step stays raised after the run.
  if (run.realTime && run.h < 0.01L) {
    settings_.StepSize = 0.01;
    run.h = settings_.StepSize;
    run.N = static_cast<std::int32_t>(std::lround(Extended(settings_.EndTime) / run.h));
    state_.ProgressScale = Extended(host_.ProgressStripWidth()) / run.N;
  }
  if (const std::string refusal = BlockRefusal(); !refusal.empty()) return Refuse(refusal);
  try {
    for (BlockObject* block : order) block->ResetState(run);
  } catch (const ArithmeticOverflow&) {
    Report(report, RunOutcome::Aborted, "Process is not stable");
    FinishRun();
    return report;
  } catch (const std::bad_alloc&) {
    return Refuse(" Not enough memory");
  }
  if (run.realTime) host_.ResetRealTimeTicks();
  PlanSteps();
  PlanWavefront();

  // The displayed model time: h at the start, one h more after each completed step.
  Extended t = run.h;
  // A port the blocks could not have at their reset ends the run before its first step.
  if (run.serial && run.serial->Failed()) state_.PortFailure = true;
  bool aborted = state_.PortFailure;
  std::int32_t completed = 0;
  try {
    // What follows the blocks of step k; false when a stop raised from elsewhere ends the run.
    const auto endStep = [&](std::int32_t k) {
      if ((k & kStopCheckMask) == 0 && options_.stop &&
          options_.stop->load(std::memory_order_relaxed)) {
        state_.StopRequested = true;
        return false;
      }
      t += run.h;
      completed = k + 1;
      state_.ModelTime = t;
      ShowProgress(t, k);
      if (run.displayFrame) ShowFrame();
      if (run.realTime) {
        // Ticks count only while waiting, so the time a step takes to compute adds to h.
        const long stepMilliseconds = std::lround(run.h * 1000);
        while (stepMilliseconds > host_.RealTimeTicks()) host_.WaitForEvents();
        host_.ResetRealTimeTicks();
      }
      return true;
    };
    // Steps before this one run in order: a wavefront batch that stopped runs again so.
    std::int32_t inOrderUntil = 0;
    for (std::int32_t k = 0; k < run.N && !aborted; ++k) {
      if (watched && state_.PauseRequested) Pause(k);
      if (chainCount_ > 0 && k >= inOrderUntil && !state_.PortFailure && !state_.StopRequested &&
          !(run.serial && run.serial->Failed())) {
        if (const std::int32_t last = WavefrontEnd(k); last > k) {
          if (RunWavefront(run, k, last - k + 1)) {
            for (; k < last; ++k) endStep(k);  // no stop look falls before the last step
            if (!endStep(k)) aborted = true;
            continue;
          }
          inOrderUntil = last + 1;
        }
      }
      run.k = k;
      run.displayFrame =
          displayFrames_ && (run.realTime || k % kFrameCheckSteps == 0) && FrameDue();
      try {
        aborted = plan_.empty() ? StepBlockByBlock(run) : StepGrouped(run);
      } catch (const ArithmeticOverflow&) {
        aborted = true;  // a value beyond the 6-byte range: as unstable as it gets
      }
      if (aborted) break;
      if (!endStep(k)) {
        aborted = true;
        break;
      }
    }
  } catch (const ArithmeticOverflow&) {
    aborted = true;  // the model time itself beyond the 6-byte range
  }

  run.displayFrame = false;
  report.steps = completed;
  if (!aborted) {
    for (BlockObject* block : order) block->EndRun(run);
    FinishRun();
    return report;
  }
  // The recordings up to the stopping point stay viewable until the next preparation.
  for (BlockObject* block : order) block->EndRun(run);
  state_.RunAborted = true;
  if (watched) host_.ShowCount(ShownModelTime(t, state_.context.h));
  if (state_.StopRequested) {
    report.stopped = true;
    Report(report, RunOutcome::Aborted, "Процесс прерван пользователем");
    state_.StopRequested = false;
  } else if (!state_.PortFailure) {
    Report(report, RunOutcome::Aborted, "Process is not stable");
  } else {
    report.outcome = RunOutcome::Aborted;
  }
  state_.PortFailure = false;
  FinishRun();
  return report;
}

void TransientRun::PlanSteps() {
  plan_.clear();
  const auto& order = scheme_.Compiled->RunOrder;
  if (options_.blockByBlock || order.empty()) return;
  // Stop and a port failure come from events and the serial link. Only the COM-port block lets
  // events through or uses the link within a step; without one they change only between steps,
  // so looking at them once a step, after its first block, stops exactly where looking after
  // every block would.
  for (const BlockObject* block : order)
    if (dynamic_cast<const ComPortBlock*>(block)) return;
  // The first block alone, so the step can stop right after it.
  plan_.push_back({StepperFor(*order[0]), 0, 1});
  for (std::int32_t i = 1; i < static_cast<std::int32_t>(order.size()); ++i) {
    const Stepper step = StepperFor(*order[i]);
    if (plan_.size() > 1 && plan_.back().step == step)
      ++plan_.back().count;
    else
      plan_.push_back({step, i, 1});
  }
}

// The wavefront. Where the run order is: step sources, then links (aperiodic, integrating,
// amplifier, inverter) each fed by the one before (the first by a source), then
// time-characteristics recorders reading only the last link, nothing feeds back within a step
// and the links' divisions of different steps are independent. A batch of steps then runs by diagonals: at diagonal d the sources take step d,
// then the links from the last to the first, link j taking step d - j, then the recorders take
// step d - m + 1 (m links). Going backwards along the chain, link j reads the output of link
// j - 1 for its own step before link j - 1 moves on, so every block sees exactly the values it
// sees in order, and its own arithmetic is unchanged. A step source's output is its constant
// and a recorder writes the same point each time it records a step, so running a stretch of
// steps again gives the same results; the only state a link's law reads is its output. When a
// block goes beyond the limit or overflows, the links' outputs are put back and the batch runs
// again in order, which stops at the same block of the same step. No step of a batch but its
// last lets events through, draws a display frame or looks at a stop raised from elsewhere; a
// paced run, a scheme with display blocks and the plain loop run without the wavefront.
void TransientRun::PlanWavefront() {
  chainFirst_ = chainCount_ = 0;
  const auto& order = scheme_.Compiled->RunOrder;
  const RunContext& run = state_.context;
  if (plan_.empty() || run.realTime || displayFrames_) return;
  // The model time stays far inside the 6-byte range, so no step but in order can overflow it.
  if (!(std::fabs(run.h) * (Extended(run.N) + 2) < Extended(Real48::kMax) / 4)) return;
  const auto size = static_cast<std::int32_t>(order.size());
  std::int32_t first = 0;
  while (first < size && typeid(*order[first]) == typeid(StepSource)) ++first;
  std::int32_t end = first;
  // Links whose law reads nothing of their own but the output (and the step h).
  const auto chainLink = [](const BlockObject& block) {
    const std::type_info& type = typeid(block);
    return type == typeid(AperiodicLink) || type == typeid(IntegratingLink) ||
           type == typeid(Amplifier) || type == typeid(Inverter);
  };
  while (end < size && chainLink(*order[end])) {
    const BlockObject* feed = order[end]->Inputs[0];
    const bool fedBefore =
        end > first ? feed == order[end - 1]
                    : feed && std::find(order.begin(), order.begin() + first, feed) !=
                                  order.begin() + first;
    if (!fedBefore) break;
    ++end;
  }
  if (first == 0 || end - first < 2) return;
  for (std::int32_t i = end; i < size; ++i) {
    if (typeid(*order[i]) != typeid(TimeCharacteristics)) return;
    for (const BlockObject* input : order[i]->Inputs)
      if (input && input != order[end - 1]) return;
  }
  chainFirst_ = first;
  chainCount_ = end - first;
  chainSaved_.assign(chainCount_, Real48());
  chainSteps_.clear();
  chainLagsOnly_ = true;
  for (std::int32_t i = first; i < end; ++i) {
    chainSteps_.push_back(StepperFor(*order[i]));
    chainLagsOnly_ = chainLagsOnly_ && typeid(*order[i]) == typeid(AperiodicLink);
  }
}

std::int32_t TransientRun::WavefrontEnd(std::int32_t k) const {
  const RunContext& run = state_.context;
  std::int32_t last = std::min<std::int32_t>(run.N - 1, k + kWavefrontSteps - 1);
  // The stop flag is looked at after steps that are multiples of its interval.
  if (options_.stop) last = std::min(last, (k + kStopCheckMask) & ~kStopCheckMask);
  // A watched run lets events through after a step whose percentage differs from the one
  // shown before it.
  if (options_.interactive) {
    const std::int64_t span = std::max<std::int64_t>(run.N - 1, 1);
    const auto percent = [&](std::int64_t s) {
      return static_cast<std::uint8_t>(std::clamp<std::int64_t>(s * 100 / span, 0, 255));
    };
    std::uint8_t shown = state_.LastPercent;
    for (std::int32_t s = k; s < last; ++s) {
      if (percent(s) != shown) return s;
      shown = percent(s);
    }
  }
  return last;
}

bool TransientRun::RunWavefront(RunContext& run, std::int32_t k, std::int32_t steps) {
  BlockObject* const* sources = scheme_.Compiled->RunOrder.data();
  BlockObject* const* chain = sources + chainFirst_;
  BlockObject* const* recorders = chain + chainCount_;
  const auto recorderCount =
      static_cast<std::int32_t>(scheme_.Compiled->RunOrder.size()) - chainFirst_ - chainCount_;
  const std::int32_t m = chainCount_;
  for (std::int32_t j = 0; j < m; ++j) chainSaved_[j] = chain[j]->Output;
  bool stable = true;
  try {
    for (std::int32_t d = 0; stable && d < steps + m - 1; ++d) {
      if (d < steps) {
        run.k = k + d;
        stable = StepEach<StepSource>(sources, chainFirst_, run) == chainFirst_;
      }
      // The links' laws read the step h, not the step number.
      const std::int32_t high = std::min(d, m - 1), low = std::max(0, d - steps + 1);
      if (chainLagsOnly_) {
        for (std::int32_t j = high; stable && j >= low; --j) {
          auto& link = static_cast<AperiodicLink&>(*chain[j]);
          link.AperiodicLink::Step(run);
          stable = !Unstable(link);
        }
      } else {
        for (std::int32_t j = high; stable && j >= low; --j)
          stable = chainSteps_[j](chain + j, 1, run) == 1;
      }
      if (stable && d >= m - 1) {
        run.k = k + d - (m - 1);
        stable = StepEach<TimeCharacteristics>(recorders, recorderCount, run) == recorderCount;
      }
    }
  } catch (const ArithmeticOverflow&) {
    stable = false;
  }
  if (!stable)
    for (std::int32_t j = 0; j < m; ++j) chain[j]->Output = chainSaved_[j];
  run.k = k + steps - 1;
  return stable;
}

bool TransientRun::StepBlockByBlock(const RunContext& run) {
  for (BlockObject* block : scheme_.Compiled->RunOrder) {
    block->Step(run);
    if (run.serial && run.serial->Failed()) state_.PortFailure = true;
    if (Unstable(*block) || state_.PortFailure || state_.StopRequested) return true;
  }
  return false;
}

bool TransientRun::StepGrouped(const RunContext& run) {
  BlockObject* const* blocks = scheme_.Compiled->RunOrder.data();
  const StepGroup* group = plan_.data();
  const StepGroup* const end = group + plan_.size();
  if (group->step(blocks, 1, run) < 1) return true;
  if (run.serial && run.serial->Failed()) state_.PortFailure = true;
  if (state_.PortFailure || state_.StopRequested) return true;
  for (++group; group != end; ++group)
    if (group->step(blocks + group->first, group->count, run) < group->count) return true;
  return false;
}

// --- variable step ----------------------------------------------------------------------------

RunReport TransientRun::VariableStepRun() {
  const auto& order = scheme_.Compiled->RunOrder;
  RunContext& run = state_.context;
  const bool watched = options_.interactive;
  RunReport report;
  const Extended T = settings_.EndTime;
  // A single output point (the constant-step dialog may give N = 1) leaves no interval: H = 0
  // is refused by the integrator and the step setting is kept.
  const bool hasInterval = run.N > 1;
  const Extended H = hasInterval ? T / (run.N - 1) : 0;
  const Extended hmin = 1.5e-5L * H;
  if (hasInterval) settings_.StepSize = H;
  run.h = settings_.StepSize;
  if (const std::string refusal = BlockRefusal(); !refusal.empty()) return Refuse(refusal);
  if (watched) {
    host_.SetRunControlsEnabled(true);
    host_.ClearProgress();
    state_.ProgressScale = Extended(host_.ProgressStripWidth()) / run.N;
  }
  progressX_ = 0;
  state_.LastPercent = 0;
  started_ = std::chrono::steady_clock::now();
  lastFrame_ = started_;
  state_.RunAborted = false;
  // Output point m lies at t = m H and is recorded at index m with the time h k = m H: counting
  // from 0 keeps every value at its own time (counting from 1 would plot each one H late).
  run.k = 0;

  IntegratorOutcome outcome;
  // Everything that evaluates a block, from its transfer function on, may overflow the 6-byte
  // range: that ends the run with its message, never the program.
  try {
    stateful_.clear();
    offsets_.clear();
    stateCounts_.clear();
    stateCount_ = 0;
    for (BlockObject* block : order) {
      const int states = block->Denominator().degree;
      if (states == 0) continue;
      stateful_.push_back(block);
      offsets_.push_back(stateCount_);
      stateCounts_.push_back(states);
      stateCount_ += states;
    }
    states_.assign(stateCount_, Real48());
    run.t = 0;
    for (BlockObject* block : order) block->ResetState(run);
    for (size_t b = 0; b < stateful_.size(); ++b)
      for (int i = 0; i < stateCounts_[b]; ++i) states_[offsets_[b] + i] = stateful_[b]->Output;
    outcome = integrator_.Integrate(*this, states_, T, H, hmin, settings_.Accuracy);
  } catch (const ArithmeticOverflow&) {
    outcome = IntegratorOutcome::Unstable;
  } catch (const std::bad_alloc&) {
    return Refuse(" Not enough memory");
  }
  run.displayFrame = false;
  report.integrator = outcome;
  report.stopped = outcome == IntegratorOutcome::Interrupted;
  report.steps = run.k;
  if (outcome != IntegratorOutcome::Ok) {
    state_.RunAborted = state_.RunAborted || outcome == IntegratorOutcome::Interrupted;
    Report(report, RunOutcome::IntegratorFailed, IntegratorMessage(outcome));
    state_.context.hasResults = outcome != IntegratorOutcome::InvalidInput;
    if (watched) {
      host_.ClearProgress();
      host_.ShowCount("Run");
      host_.SetRunControlsEnabled(false);
    }
    return report;
  }
  FinishRun();
  return report;
}

bool TransientRun::Derivatives(Extended t, const StateVector& x, StateVector& dx) {
  RunContext& run = state_.context;
  run.t = t;
  size_t next = 0;
  for (BlockObject* block : scheme_.Compiled->RunOrder) {
    if (next < stateful_.size() && stateful_[next] == block) {
      block->OutputFromState(run, offsets_[next], x);
      ++next;
    } else {
      block->Step(run);
    }
  }
  for (size_t b = 0; b < stateful_.size(); ++b)
    stateful_[b]->StateDerivatives(run, offsets_[b], x, dx);
  if (run.displayFrame) ShowFrame();
  if ((options_.interactive && host_.EscapePressed()) ||
      (options_.stop && options_.stop->load(std::memory_order_relaxed))) {
    state_.RunAborted = true;
    return false;
  }
  return true;
}

bool TransientRun::OutputPoint(Extended t) {
  ++state_.context.k;
  state_.ModelTime = t;
  ShowProgress(t, state_.context.k);
  // The next evaluation of the blocks draws the picture.
  if (displayFrames_ && FrameDue()) state_.context.displayFrame = true;
  return !state_.RunAborted;
}

}  // namespace veltan
