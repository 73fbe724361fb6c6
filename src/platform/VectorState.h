// Some raster routines of the drawing toolkit return with the upper halves of the AVX registers
// still in use; until they are cleared, every SSE instruction of the engine's arithmetic runs many
// times slower (a run loop measured 30 times slower after a repaint). The desktop clears them in
// one place, after the toolkit has delivered any event (the event loops, dialogs, repaints and
// `processEvents` all deliver through it); a host object that calls the toolkit outside an event
// holds a VectorStateGuard for the call. Clearing costs a few cycles.
#pragma once

#include <optional>

namespace veltan {

void ClearUpperVectorState();

// Clears the upper vector state when the scope ends, however it ends.
class VectorStateGuard {
 public:
  VectorStateGuard() = default;
  ~VectorStateGuard() { ClearUpperVectorState(); }
  VectorStateGuard(const VectorStateGuard&) = delete;
  VectorStateGuard& operator=(const VectorStateGuard&) = delete;
};

// Whether the upper halves of the vector registers are in use now; empty where the processor
// cannot tell.
std::optional<bool> UpperVectorStateInUse();

}  // namespace veltan
