// Which sides of a cell the line pieces 5..16 are open to: the tracer follows them and the
// drawing joins them.
#pragma once

namespace veltan {

enum CellSide : unsigned { kSideRight = 1, kSideLeft = 2, kSideDown = 4, kSideUp = 8 };

// The open sides of a line piece as CellSide bits; 0 for every other code.
constexpr unsigned OpenSides(int code) {
  constexpr unsigned kAll = kSideRight | kSideLeft | kSideDown | kSideUp;
  constexpr unsigned kSides[17] = {0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   kSideLeft | kSideRight,              // 5
                                   kSideUp | kSideDown,                 // 6
                                   kSideLeft | kSideUp,                 // 7
                                   kSideUp | kSideRight,                // 8
                                   kSideRight | kSideDown,              // 9
                                   kSideLeft | kSideDown,               // 10
                                   kAll,                                // 11: crossing
                                   kAll,                                // 12: junction
                                   kSideLeft | kSideRight | kSideDown,  // 13
                                   kSideUp | kSideDown | kSideRight,    // 14
                                   kSideUp | kSideDown | kSideLeft,     // 15
                                   kSideLeft | kSideRight | kSideUp};   // 16
  return code >= 5 && code <= 16 ? kSides[code] : 0;
}

// The line piece open to exactly `sides` (CellSide bits), the junction 12 for all four (a
// crossing, 11, is the caller's choice); 0 when no piece is.
constexpr int LinePieceJoining(unsigned sides) {
  for (int code = 5; code <= 16; ++code)
    if (code != 11 && OpenSides(code) == sides) return code;
  return 0;
}

}  // namespace veltan
