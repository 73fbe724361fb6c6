// Frequency characteristics of W(s) = N(s) / D(s): with W(jw) = (P(w) + j Q(w)) / R(w), the
// amplitude-phase characteristic W(jw) (also Nyquist's), A(w), 20 lg A(w), the phase, Re and Im,
// tabulated over a range of w and handed to the graph viewer.
#pragma once

#include <optional>
#include <string>

#include "analysis/MethodResult.h"
#include "core/Polynomial.h"

namespace veltan {

// A range of angular frequency. With logPoints = 0 the grid is w(begin), w(begin) + step, ...
// below w(end) (the running w a 6-byte real); with logPoints >= 2 it is logPoints frequencies
// spaced evenly in lg w from w(begin) to w(end), and the plot's frequency axis is logarithmic.
struct FrequencyRange {
  Real48 begin = 0, end = 5, step = 0.01;
  int logPoints = 0;
};

// The most points a range may hold.
inline constexpr long kMaxFrequencyPoints = 100000;

// The first frequency: w(begin), moved off 0 (to 1e-6) and off 1 (to 1.000001).
Extended StartFrequency(Extended begin);
// The frequencies of the grid; an error text when the range cannot make one.
std::optional<std::string> FrequencyRangeError(const FrequencyRange& range);
std::vector<Extended> FrequencyGrid(const FrequencyRange& range);

// The phase of P + jQ: arctan(Q/P), plus pi when P < 0 and Q >= 0, minus pi when P < 0 and
// Q < 0; +-pi/2 on the imaginary axis; nothing at P = Q = 0.
std::optional<Extended> Phase(Extended p, Extended q);

// The characteristic of MethodCode 51..56 over the range: the plot with its kind and caption
// "Indicator". Points where the value does not exist (R(w) = 0; A = 0 for the logarithm; the
// phase of 0) or leaves the 6-byte range are left out.
MethodResult FrequencyCharacteristic(const Polynomial& n, const Polynomial& d, int methodCode,
                                     const FrequencyRange& range);

}  // namespace veltan
