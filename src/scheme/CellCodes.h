// Cell codes and the sets of codes that logic tests, named in one place.
//
//   0         empty cell
//   1..4      arrows (right, left, up, down)
//   5..16     line pieces, crossings and junctions of lines
//   17..21    one-cell elements: summing (17), subtracting (18..20), multiplying (21)
//   22..147   blocks of 3 x 3 cells, stored at their top-left cell
//
// Every element from 17 up is a block object with a number; only 22 and up occupy 3 x 3 cells.
#pragma once

namespace veltan {

constexpr int kMaxCode = 147;
constexpr int kFirstBlockCode = 17;  // the first code whose element is a block object
constexpr int kLastBlockCode = kMaxCode;
constexpr int kFirstLargeBlockCode = 22;  // the first element of 3 x 3 cells

constexpr int kArrowRight = 1, kArrowLeft = 2, kArrowUp = 3, kArrowDown = 4;
constexpr int kSummingJunction = 17, kMultiplyingJunction = 21;
constexpr int kTypedTransferFunction = 28, kTypedTransferFunctionAlias = 46;
constexpr int kOptimizationCriterion = 47;
// Selectors: blocks 54..59 feed an additional input of the block they point at, which
// recognises them by the source's code.
constexpr int kFirstSelector = 54, kLastSelector = 59;
constexpr int kFrequencyProbe = 60;  // the frequency-characteristics block: the analysis output
constexpr int kPlotter = 61, kTimeCharacteristics = 62, kPhasePlane = 63;
// Visualizers: blocks that show their signal on the scheme picture while a run goes on.
constexpr int kFirstVisualizer = 145, kLastVisualizer = 147;

constexpr bool IsArrow(int code) { return code >= kArrowRight && code <= kArrowDown; }
constexpr bool IsLinePiece(int code) { return code >= 5 && code <= 16; }
// Arrows and line pieces: elements that only carry a signal.
constexpr bool IsConnector(int code) { return code >= 1 && code <= 16; }
constexpr bool IsOneCellElement(int code) { return code >= kFirstBlockCode && code <= 21; }
constexpr bool IsBlockObjectCode(int code) {
  return code >= kFirstBlockCode && code <= kLastBlockCode;
}
constexpr bool IsLargeBlock(int code) { return code >= kFirstLargeBlockCode && code <= kMaxCode; }
// Cells an element occupies along each side.
constexpr int ElementSize(int code) { return IsLargeBlock(code) ? 3 : 1; }

constexpr bool IsSelector(int code) { return code >= kFirstSelector && code <= kLastSelector; }
constexpr bool IsVisualizer(int code) {
  return code >= kFirstVisualizer && code <= kLastVisualizer;
}
// The classical test signals (step, harmonic, random, delta, ramp): no inputs.
constexpr bool IsTestSource(int code) { return code >= 33 && code <= 37; }
// Blocks with a transfer function of their own, which the composition may cross: summing and
// subtracting elements, linear links, test sources, selectors, delays and the filters.
// As the block's descriptor says.
bool IsComposable(int code);
// Blocks whose models only run with a constant step (difference laws, pulses, memories,
// logic): a scheme holding one forces the constant-step run. As the block's descriptor says.
bool IsConstantStepCode(int code);

}  // namespace veltan
