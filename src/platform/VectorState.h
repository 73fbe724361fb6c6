// Some raster routines of the drawing toolkit return with the upper halves of the AVX registers
// still in use; until they are cleared, every SSE instruction of the engine's arithmetic runs many
// times slower (a run loop measured 30 times slower after a repaint). Calls that come back from
// the toolkit clear them; it costs a few cycles.
#pragma once

namespace veltan {

void ClearUpperVectorState();

}  // namespace veltan
