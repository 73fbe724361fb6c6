#include "simulation/TransientRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace veltan {

namespace {

std::string FixedTime(Extended t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%8.4Lf", t);
  return buffer;
}

std::string Elapsed(std::chrono::steady_clock::duration d) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buffer;
}

}  // namespace

std::string IntegratorMessage(int result) {
  switch (result) {
    case kInvalidInput:
      return "Неверные входные параметры ";
    case kUnstable:
      return "Процесс нестабильный ";
    case kPrecisionLost:
      return "Not ensure precision ";
    case kInterrupted:
      return "Прервано пользователем ";
    default:
      return "";
  }
}

RunOutcome TransientRun::Solve() {
  if (!scheme_.Compiled) return RunOutcome::Cancelled;
  if (!Prepare()) return RunOutcome::Cancelled;
  settings_.VariableStep = settings_.VariableStepChecked;
  return settings_.VariableStep ? VariableStepRun() : ConstantStepLoop();
}

bool TransientRun::Prepare() {
  const auto& blocks = scheme_.Compiled->BlocksByNumber;
  if (state_.RunPrepared) {
    for (BlockObject* block : blocks) block->FreeRunData();
    state_.RunPrepared = false;
  }
  state_.context.hasResults = false;
  for (;;) {
    std::int64_t steps;
    if (settings_.VariableStep) {
      if (!dialog_.EditValues(
              {{"Time", &settings_.EndTime, nullptr}, {"Eps", &settings_.Accuracy, nullptr}}))
        return false;
      steps = kVariableStepPoints;
    } else {
      if (!dialog_.EditValues({{"Step(s)", &settings_.StepSize, nullptr},
                               {"Time(s)", &settings_.EndTime, nullptr}}))
        return false;
      const Extended h = settings_.StepSize, T = settings_.EndTime;
      Extended ratio = h > 0 && T > 0 ? T / h : 0;
      // Step and time carry the 6-byte rounding (2^-40 relative each): 10 / 0.01 lands a hair
      // below 1000. A ratio within that rounding of a whole number is that number, so no step
      // is lost to the format; a ratio clearly below a whole number still loses it.
      if (const Extended whole = std::round(ratio); std::fabs(ratio - whole) <= 1e-11L * whole)
        ratio = whole;
      const Extended quotient = std::trunc(ratio);
      // A step count outside 1 .. 2^31 - 1 cannot be run: ask again.
      if (!(quotient >= 1 && quotient <= std::numeric_limits<std::int32_t>::max())) {
        host_.ShowError(
            "Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to "
            "2147483647");
        continue;
      }
      steps = static_cast<std::int64_t>(quotient);
    }
    state_.context.N = static_cast<std::int32_t>(steps);
    state_.context.h = settings_.StepSize;
    state_.NotEnoughMemory = false;
    for (BlockObject* block : blocks) {
      if (!block->AllocateRunData(state_.context)) {
        state_.NotEnoughMemory = true;
        break;
      }
    }
    if (!state_.NotEnoughMemory) break;
    host_.ShowError(" Not enough memory");
    for (BlockObject* block : blocks) block->FreeRunData();
  }
  state_.RunPrepared = true;
  return true;
}

void TransientRun::ShowProgress(Extended t, std::int64_t k) {
  const Extended h = state_.context.h;
  const int x = static_cast<int>(std::trunc(t * state_.ProgressScale / h)) - 5;
  if (x != progressX_) {
    progressX_ = x;
    host_.AdvanceProgress(x);
  }
  const std::int64_t span = std::max<std::int64_t>(state_.context.N - 1, 1);
  const auto percent = static_cast<std::uint8_t>(std::clamp<std::int64_t>(k * 100 / span, 0, 255));
  if (percent == state_.LastPercent) return;
  state_.LastPercent = percent;
  if (settings_.TimeOfProgressChecked) {
    host_.ShowCount(FixedTime(t));
    host_.ShowElapsed(Elapsed(std::chrono::steady_clock::now() - started_));
  }
  // Events are let through once per percent, so Stop works whatever the clock display shows.
  host_.ProcessEvents();
}

void TransientRun::Pause(std::int32_t k) {
  // The visualizers show what they hold so far: the steps before k, less the last one.
  RunContext sofar = state_.context;
  sofar.N = std::max<std::int32_t>(k - 2, 0);
  sofar.hasResults = true;
  Canvas& canvas = host_.SchemeCanvas();
  for (BlockObject* block : scheme_.Compiled->RunOrder) block->Refresh(canvas, sofar);
  while (state_.PauseRequested && !state_.StopRequested) host_.WaitForEvents();
  // Continue keeps the run's own step count, so recording indices stay as they were; Stop ends
  // the run at the first block of this step.
}

void TransientRun::FinishRun() {
  const auto& compiled = *scheme_.Compiled;
  host_.ClearProgress();
  host_.ShowCount("Run");
  for (BlockObject* block : compiled.RunOrder) block->EndRun(state_.context);
  state_.context.hasResults = true;
  Canvas& canvas = host_.SchemeCanvas();
  for (BlockObject* block : compiled.BlocksByNumber) block->Refresh(canvas, state_.context);
  host_.SetRunControlsEnabled(false);
}

RunOutcome TransientRun::ConstantStepLoop() {
  const auto& order = scheme_.Compiled->RunOrder;
  RunContext& run = state_.context;
  host_.SetRunControlsEnabled(true);
  host_.ClearProgress();
  progressX_ = 0;
  state_.ProgressScale = Extended(host_.ProgressStripWidth()) / run.N;
  started_ = std::chrono::steady_clock::now();
  Extended t = run.h;
  state_.RunAborted = false;
  state_.StopRequested = false;
  state_.PauseRequested = false;
  for (BlockObject* block : order) block->ResetState(run);
  state_.LastPercent = 0;
  host_.ResetRealTimeTicks();
  // In real time a step lasts at least one 10 ms tick; the step stays raised after the run.
  if (host_.RealTimeChosen() && run.h < 0.01L) {
    settings_.StepSize = 0.01;
    run.h = settings_.StepSize;
    run.N = static_cast<std::int32_t>(std::lround(Extended(settings_.EndTime) / run.h));
    state_.ProgressScale = Extended(host_.ProgressStripWidth()) / run.N;
  }

  bool aborted = false;
  for (std::int32_t k = run.N / 5000; k < run.N && !aborted; ++k) {
    if (state_.PauseRequested) Pause(k);
    run.k = k;
    for (BlockObject* block : order) {
      try {
        block->Step(run);
      } catch (const ArithmeticOverflow&) {
        aborted = true;  // a value beyond the 6-byte range: as unstable as it gets
        break;
      }
      if (std::fabs(Extended(block->Output)) > kInstabilityLimit || state_.PortFailure ||
          state_.StopRequested) {
        aborted = true;
        break;
      }
    }
    if (aborted) break;
    t += run.h;
    state_.ModelTime = t;
    ShowProgress(t, k);
    if (host_.RealTimeChosen()) {
      // Ticks count only while waiting, so the time a step takes to compute adds to h.
      const long stepMilliseconds = std::lround(run.h * 1000);
      while (stepMilliseconds > host_.RealTimeTicks()) host_.WaitForEvents();
      host_.ResetRealTimeTicks();
    }
  }

  if (!aborted) {
    FinishRun();
    return RunOutcome::Completed;
  }
  // The recordings up to the stopping point stay viewable until the next preparation.
  for (BlockObject* block : order) block->EndRun(run);
  state_.RunAborted = true;
  host_.ShowCount(FixedTime(t));
  if (state_.StopRequested) {
    host_.ShowError("Процесс прерван пользователем");
    state_.PortFailure = false;
    state_.StopRequested = false;
  } else if (!state_.PortFailure) {
    host_.ShowError("Process is not stable");
  }
  state_.PortFailure = false;
  FinishRun();
  return RunOutcome::Aborted;
}

// --- variable step ----------------------------------------------------------------------------

RunOutcome TransientRun::VariableStepRun() {
  const auto& order = scheme_.Compiled->RunOrder;
  RunContext& run = state_.context;
  stateful_.clear();
  offsets_.clear();
  stateCount_ = 0;
  for (BlockObject* block : order) {
    const int states = block->Denominator().degree;
    if (states == 0) continue;
    stateful_.push_back(block);
    offsets_.push_back(stateCount_);
    stateCount_ += states;
  }
  const Extended T = settings_.EndTime;
  // A single output point (the constant-step dialog may give N = 1) leaves no interval: H = 0
  // is refused by the integrator and the step setting is kept.
  const bool hasInterval = run.N > 1;
  const Extended H = hasInterval ? T / (run.N - 1) : 0;
  const Extended hmin = 1.5e-5L * H;
  if (hasInterval) settings_.StepSize = H;
  run.h = settings_.StepSize;
  host_.SetRunControlsEnabled(true);
  host_.ClearProgress();
  progressX_ = 0;
  state_.ProgressScale = Extended(host_.ProgressStripWidth()) / run.N;
  state_.LastPercent = 0;
  started_ = std::chrono::steady_clock::now();

  StateVector x(stateCount_);
  for (BlockObject* block : order) block->ResetState(run);
  for (size_t b = 0; b < stateful_.size(); ++b) {
    const int states = stateful_[b]->Denominator().degree;
    for (int i = 0; i < states; ++i) x[offsets_[b] + i] = stateful_[b]->Output;
  }
  state_.RunAborted = false;
  // Output point m lies at t = m H and is recorded at index m with the time h k = m H: counting
  // from 0 keeps every value at its own time (counting from 1 would plot each one H late).
  run.k = 0;
  int result;
  try {
    result = Integrate(x, T, H, hmin, settings_.Accuracy);
  } catch (const ArithmeticOverflow&) {
    result = kUnstable;
  }
  if (result != kIntegratorOk) {
    state_.RunAborted = state_.RunAborted || result == kInterrupted;
    host_.ShowError(IntegratorMessage(result));
    host_.ClearProgress();
    host_.ShowCount("Run");
    host_.SetRunControlsEnabled(false);
    state_.context.hasResults = result != kInvalidInput;
    return RunOutcome::IntegratorFailed;
  }
  host_.ClearProgress();
  host_.ShowCount("Run");
  state_.context.hasResults = true;
  Canvas& canvas = host_.SchemeCanvas();
  for (BlockObject* block : scheme_.Compiled->BlocksByNumber) block->Refresh(canvas, run);
  host_.SetRunControlsEnabled(false);
  return RunOutcome::Completed;
}

bool TransientRun::Derivatives(const StateVector& x, StateVector& dx) {
  const RunContext& run = state_.context;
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
  if (host_.EscapePressed()) {
    state_.RunAborted = true;
    return false;
  }
  return true;
}

// x + h (k1/4 + 3 k2/4), k2 = f(x + 2/3 h k1).
bool TransientRun::RungeKuttaStep(const StateVector& x, const StateVector& k1, Extended h,
                                  StateVector& out) {
  StateVector stage(x.size()), k2(x.size());
  for (size_t i = 0; i < x.size(); ++i) stage[i] = Extended(x[i]) + 2.0L / 3 * h * k1[i];
  if (!Derivatives(stage, k2)) return false;
  for (size_t i = 0; i < x.size(); ++i)
    out[i] = Extended(x[i]) + h * (Extended(k1[i]) / 4 + 3 * Extended(k2[i]) / 4);
  return true;
}

int TransientRun::Integrate(StateVector& x, Extended T, Extended H, Extended hmin, Extended eps) {
  const int n = stateCount_;
  const Extended hmax = H;
  if (std::fabs(T) == 0 || H == 0 || !(std::fabs(H) <= std::fabs(T)) || hmin > hmax || n < 1 ||
      n > 50)
    return kInvalidInput;
  Extended h = H;
  if (T < 0) {
    H = -H;
    h = -h;
  }
  RunContext& run = state_.context;
  Extended t = 0, tout = 0, accumulated = 0;
  int result = -2;
  StateVector k1(n), kh(n), xf(n), xm(n), xh(n);
  for (;;) {
    if (!Derivatives(x, k1)) return kInterrupted;
    if (result != -3) {
      ++run.k;
      state_.ModelTime = t;
      ShowProgress(t, run.k);
      if (state_.RunAborted) return kInterrupted;
      tout = t + H;
    }
    if (result >= 0) return result;
    result = -3;
    const Extended d = tout - t;
    if (std::fabs(d) > 1.4L * std::fabs(h)) {
      if (std::fabs(d) <= 2.4L * std::fabs(h)) h = d / 2;
    } else {
      h = d;
      result = -1;
      if (std::fabs(tout - T) < 0.5L * std::fabs(d)) result = 0;
    }
    if (!RungeKuttaStep(x, k1, h, xf)) return kInterrupted;
    Extended s;
    for (;;) {
      if (!RungeKuttaStep(x, k1, h / 2, xm)) return kInterrupted;
      if (!Derivatives(xm, kh)) return kInterrupted;
      if (!RungeKuttaStep(xm, kh, h / 2, xh)) return kInterrupted;
      s = 0;
      for (int i = 0; i < n; ++i)
        s += std::fabs(Extended(xf[i]) - Extended(xh[i])) /
             (eps * std::fabs(Extended(x[i])) + std::fabs(Extended(xh[i]) - Extended(x[i])) +
              1e-10L);
      s /= n;
      if (!(s > 2 * eps && std::fabs(h / 2) > hmin)) break;
      h /= 2;
      result = -3;
      xf = xm;
    }
    t += h;
    accumulated += h * s;
    x = xh;
    if (s < 0.5L * eps && std::fabs(h) < hmax) h *= 2;
    if (std::fabs(t) >= std::fabs(T)) result = 0;
    for (int i = 0; i < n; ++i)
      if (std::fabs(Extended(x[i])) > kInstabilityLimit) result = kUnstable;
    if (accumulated / std::fabs(T) > 2 * eps) result = kPrecisionLost;
  }
}

}  // namespace veltan
