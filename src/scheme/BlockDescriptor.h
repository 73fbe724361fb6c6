// What a block type is, in one record per block code: the factory, the catalogue of names, the
// cell-code sets the compiler and the composition test, the element pictures and the help links
// all read it (scheme/BlockDescriptors.cpp). The types that give each code its behaviour are the
// block families' (blocks/BlockFactory.cpp), reached through the factory interface
// (scheme/BlockFactory.h) that whoever makes a scheme passes in.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace veltan {

class BlockObject;
enum class InputFamily : std::uint8_t;
struct ParameterDeclaration;

// The routine family that draws a block's picture on the grid (shell/ElementPictures): the
// drawing dispatches on it, and every block of 3 x 3 cells has one.
enum class BlockPicture : std::uint8_t {
  OneCell,         // 17..21: drawn by the scheme painter as a circle, not by a picture routine
  Fraction,        // a transfer function as a fraction
  Characteristic,  // a piecewise-linear static characteristic
  Function,        // a plotted static function with its formula
  Wave,            // a piecewise-linear signal in time
  FunctionWave,    // a plotted signal in time
  TimeFunction,    // a plotted signal in time with its formula
  Gate,            // a logic gate
  FlipFlop,        // a flip-flop
  Filter,          // a magnitude over frequency
  Pulses,          // samples of a signal
  Recorder,        // a recorder's axes
  Contact,         // a relay contact
  Selector,        // an additional-input selector
  Visualizer,      // an indicator on the picture
  Single,          // a picture of its own
};

struct BlockDescriptor {
  std::uint8_t code;      // the cell code
  std::uint8_t typeCode;  // the code the type reports (46 is the type of 28)
  const char* russian;    // the names in the three interface languages ("" where a list has none)
  const char* english;
  const char* romanian;
  InputFamily family;  // how LinkInputs fills the inputs
  bool composable;     // the composition may cross it: it has a transfer function of its own
  bool constantStep;   // its law counts, samples or sums per step: it forces the constant step
  BlockPicture picture;
  const char* helpAnchor;  // the anchor of its section on the help page of blocks
};

// The declared parameters of the descriptor's type (name, label, default, rule, unit).
// The descriptor of a block code 17..147; null for any other code.
const BlockDescriptor* DescribeBlock(int code);
// Every descriptor, in code order.
std::span<const BlockDescriptor> BlockDescriptors();

}  // namespace veltan
