/*
 * Implements the Step of each logic block. Every Step reads its inputs through Roles, which sorts
 * the connected inputs by the selector block feeding them. The output then comes from the current
 * values and, for the triggers and the counter, from values kept from the previous step.
 * ResetState clears the kept values, so edge detection starts as if every input had been 0. All
 * trigger codes share one class and switch on Code at each step.
 */
#include "blocks/Triggers.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "scheme/CellCodes.h"

namespace veltan {

namespace {

constexpr ParameterDeclaration kTrigger[] = {{"Nu", "NU", 0}};
constexpr ParameterDeclaration kCounter[] = {{"K", "K", 2}, {"A", "A", 1}};

// Logic inputs must be exactly 0 or 1; any other value makes the trigger or the multiplexer skip
// the step.
bool IsLogic(Extended v) { return v == 0 || v == 1; }

// The inputs by role: index 0..5 for selectors 54..59, 6 for a plain source; the last input of
// a role wins, unconnected roles read 0.
struct Roles {
  Extended value[7] = {};
  explicit Roles(const BlockObject* const* inputs, int count) {
    for (int j = 0; j < count; ++j) {
      const BlockObject* input = inputs[j];
      if (!input) continue;
      // Selectors map to slots 0..5 by their offset from kFirstSelector; any other block, such as
      // a plain source, takes slot 6.
      const int role = IsSelector(input->Code) ? input->Code - kFirstSelector : 6;
      value[role] = input->Output;
    }
  }
};

// RS: S sets, R resets, S = R holds.
Extended SetReset(Extended S, Extended R, Extended q) { return S != R ? (S == 1 ? 1 : 0) : q; }

// K rounded to a count; beyond a billion pulses the counter never completes a cycle anyway.
long WholeCount(Extended K) { return std::lround(std::clamp<Extended>(K, -1e9L, 1e9L)); }

static_assert(std::string_view(kCounter[PulseCounter::kA].name) == "A");

}  // namespace

// --- 127..135 ---------------------------------------------------------------------------------

Trigger::Trigger() : BlockObject(kTrigger) {}

void Trigger::ResetState(const RunContext&) {
  // Q and the master-slave inner state both start at Nu. The previous inputs start at 0, so an
  // input that is already 1 in the first step counts as a change.
  Output = Parameters()[0].value;
  inner_ = Output;
  previousFirst_ = previousSecond_ = previousClock_ = 0;
}

void Trigger::Step(const RunContext&) {
  const Roles roles(Inputs.data(), 3);
  const Extended first = roles.value[0], second = roles.value[1], clock = roles.value[6];
  const int code = Code;
  // The T and D triggers ignore the second role; the T trigger reads T from the clock slot and
  // ignores the first role as well.
  const bool usesSecond = code != 129 && code != 132 && code != 135;
  const bool usesFirst = code != 129;
  const bool usesClock = code >= 129;
  // A non-logic input in use returns before the previous values are updated, so edges are measured
  // against the last step whose inputs were all logic.
  if ((usesFirst && !IsLogic(first)) || (usesSecond && !IsLogic(second)) ||
      (usesClock && !IsLogic(clock)))
    return;
  // This compares both roles even for codes that ignore one of them; only codes 128, 131 and 134
  // use the result.
  const bool changed = first != previousFirst_ || second != previousSecond_;
  Extended q = Output;
  // The level-synchronised JK: J != K sets, a change to J = K = 1 toggles.
  auto levelJk = [&](Extended state) {
    if (first != second) return first;
    return first == 1 && changed ? 1 - state : state;
  };
  switch (code) {
    case 127:
      q = SetReset(first, second, q);
      break;
    case 128:
      if (changed) q = first != second ? first : first == 1 ? 1 - q : q;
      break;
    case 129:
      // Toggles only when T goes from 0 to 1.
      if (clock != previousClock_ && clock == 1) q = 1 - q;
      break;
    case 130:
      if (clock == 1) q = SetReset(first, second, q);
      break;
    case 131:
      if (clock == 1) q = levelJk(q);
      break;
    case 132:
      if (clock == 1) q = first;
      break;
    case 133:
      if (clock == 1) inner_ = SetReset(first, second, inner_);
      break;
    case 134:
      if (clock == 1) inner_ = levelJk(inner_);
      break;
    case 135:
      if (clock == 1) inner_ = first;
      break;
  }
  // With logic values, clock < previousClock_ means the clock went from 1 to 0, the step where the
  // master-slave trigger passes its inner state to Q.
  if (code >= 133 && clock < previousClock_) q = inner_;
  previousFirst_ = first;
  previousSecond_ = second;
  previousClock_ = clock;
  Output = q;
}

// --- 123, 124 ---------------------------------------------------------------------------------

void ExtremeMemory::Step(const RunContext&) {
  // With no input, y keeps its value.
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output, y = Output;
  Output = Code == 123 ? std::max(y, x) : std::min(y, x);
}

// --- 125, 126 ---------------------------------------------------------------------------------

void SignalSwitch::Step(const RunContext&) {
  const Roles roles(Inputs.data(), 3);
  const Extended a = roles.value[0], b = roles.value[1], u = roles.value[6];
  // An unconnected control reads 0, so both 125 and 126 then pass a.
  if (Code == 125)
    Output = u >= 0 ? a : b;
  else
    Output = u != 0 ? b : a;
}

// --- 136 --------------------------------------------------------------------------------------

void Multiplexer::Step(const RunContext&) {
  const Roles roles(Inputs.data(), BlockObject::kMaxInputs);
  const Extended a0 = roles.value[4], a1 = roles.value[5], strobe = roles.value[6];
  if (!IsLogic(a0) || !IsLogic(a1) || !IsLogic(strobe)) return;
  // For example, A1 = 1 and A0 = 0 select slot 2, the input coming through selector 56, which is
  // D2.
  Output = strobe != 0 ? roles.value[static_cast<int>(2 * a1 + a0)] : 0;
}

// --- 137 --------------------------------------------------------------------------------------

PulseCounter::PulseCounter() : BlockObject(kCounter) {}

long PulseCounter::Half(Extended K) {
  const long k = WholeCount(K);
  // For example, K = 5 gives H = 3, and K = 4 gives H = 2.
  return k % 2 == 0 ? k / 2 : (k - 1) / 2 + 1;
}

void PulseCounter::ResetState(const RunContext&) {
  Output = 0;
  rises_ = falls_ = 0;
  previous_ = 0;
}

void PulseCounter::Step(const RunContext&) {
  if (!Inputs[0]) return;
  const Extended x = Inputs[0]->Output;
  // Any increase counts as a rise, not only a step from 0 to 1; a level that holds between steps
  // counts nothing.
  if (x > previous_)
    ++rises_;
  else if (x < previous_)
    ++falls_;
  previous_ = x;
  // The output changes only when rises and falls balance, that is, after whole pulses.
  if (rises_ != falls_) return;
  const long K = WholeCount(Param(kK)), n = rises_;
  // For example, with K = 4 and A = 1: after 0 or 1 pulses y = 0, after 2 or 3 pulses y = 1, and
  // at the 4th pulse y = 0 and counting restarts. A K of 0 or less resets at every balanced step.
  if (n >= K) {
    Output = 0;
    rises_ = falls_ = 0;
  } else {
    Output = n >= Half(K) ? Param(kA) : 0;
  }
}

}  // namespace veltan
