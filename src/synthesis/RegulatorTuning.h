// Tuning P, PI and PID regulators for an oscillation index M, the peak of the closed loop's
// amplitude response. For a gain K the loop K W keeps |K W / (1 + K W)| <= M exactly when W(jw)
// stays out of the circle
//   centre -L, radius L/M,   L = M^2 / ((M^2 - 1) K),
// which is tangent to the rays from the origin at the angle psi, sin psi = 1/M, about the
// negative real axis. A point z = W(jw) lies inside that circle when |z + L| < L/M, that is when
//   (1 - 1/M^2) L^2 + 2 Re(z) L + |z|^2 < 0,
// so each point of the characteristic inside the rays excludes an interval (L1, L2) of centres,
// the roots of that quadratic; the circle touches the characteristic at an end of such an
// interval. Of the centres no point excludes, the smallest with a stable closed loop gives the
// largest admissible gain Kr = M^2 / ((M^2 - 1) L): beyond it the characteristic enters the
// M-circle of the loop.
//
// A PI regulator Kr (1 + 1/(Ti s)) is tuned as the P regulator of W (Ti s + 1)/(Ti s) for a series
// of integral times; the Ti of the largest integral gain Kr/Ti is the one where the line from the
// origin touches the curve Kr(Ti). A PID regulator adds Td = alpha Ti.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/FrequencyCharacteristics.h"
#include "analysis/MethodResult.h"
#include "core/Polynomial.h"

namespace veltan {

inline constexpr Extended kSmallestOscillationIndex = 1.009L;
inline constexpr Extended kOfferedOscillationIndex = 1.41L;
inline constexpr const char* kOscillationIndexError = "Error!!! Please insert M>1,01";
// The most integral times one tuning may try.
inline constexpr int kMaxIntegralTimes = 1000;

enum class RegulatorType { P = 1, PI = 2, PID = 3 };

// The circle of the oscillation index fitted to a characteristic.
struct MCircleFit {
  // Empty, or why no gain can be given (no stable closed loop keeps the index).
  std::string error;
  // False when no point of the characteristic lies between the rays: every gain with a stable
  // closed loop keeps the index, and the gain is not limited by it.
  bool limited = true;
  Extended L = 0, radius = 0, kr = 0;
  Extended touchFrequency = 0;  // where the circle touches the characteristic
};

// Fits the circle to W = N/D over the frequencies given. `M` must be at least
// kSmallestOscillationIndex.
MCircleFit FitMCircle(const Polynomial& n, const Polynomial& d, Extended M,
                      const std::vector<Extended>& frequencies);

// The transfer function the regulator's gain multiplies: W itself for P, W (Ti s + 1)/(Ti s) for
// PI, W (alpha Ti^2 s^2 + Ti s + 1)/(Ti s) for PID.
void RegulatedLoop(RegulatorType type, Extended ti, Extended alpha, const Polynomial& n,
                   const Polynomial& d, Polynomial& loopN, Polynomial& loopD);

// The construction's plot: the characteristic "Godograf", the ray "Line m" and the touching circle
// "Okrujnosti".
GraphRequest MCirclePlot(const Polynomial& n, const Polynomial& d, Extended M,
                         const std::vector<Extended>& frequencies, const MCircleFit& fit);

// The P regulator: the memo ("Radius=", "L     =", the heading, "Kr =") and the plot.
MethodResult PRegulatorTuning(const Polynomial& n, const Polynomial& d, Extended M,
                              const std::vector<Extended>& frequencies);

// A number as the tuning writes it: six significant digits.
std::string TuningNumber(Extended value);

// The integral times ti = begin, begin + step, ... up to end; an error text when they cannot be
// made (Ti <= 0, a step <= 0, an end before the beginning, more than kMaxIntegralTimes).
std::string IntegralTimesError(Extended begin, Extended end, Extended step);
std::vector<Extended> IntegralTimes(Extended begin, Extended end, Extended step);

// The table of the tuning for a series of integral times.
struct TuningTable {
  RegulatorType type = RegulatorType::PI;
  Extended M = kOfferedOscillationIndex, alpha = 0;
  std::vector<Extended> ti, kr;
  std::vector<bool> limited;  // false: Kr(Ti) is not limited by M, or no fit (kr is then 0)
  std::vector<bool> failed;   // true: the fit found no Kr for this Ti (its reason is in the memo)
};

// The tangent from the origin to the curve Kr(Ti): the first column c for which no other limited
// point lies above the line through the origin and (Ti_c, Kr_c), i.e. the first of largest
// Kr/Ti. None when no point is limited.
std::optional<size_t> TangentColumn(const TuningTable& table);

// "Показать график": the curve "Grafic Kr(Ti) " with the tangent "Kassatelinaia" and the memo of
// the chosen regulator.
MethodResult IntegralTimeChoice(const TuningTable& table);

// What the tuning keeps between runs: the settings offered again and the last table.
struct TuningState {
  Real48 tiBegin = 1, tiEnd = 10, tiStep = 1, alpha = 0.25;
  // The Ti values typed in the Ti window, and its "draw for every Ti" box.
  std::vector<Extended> tiValues{1, 2, 3, 4};
  bool drawEach = false;
  TuningTable table;
  // Counts the tables made, so a window sees when a new one is there.
  int revision = 0;
};

// What a tuning asks, as values: the dialogs' defaults as the members' defaults.
struct TuningOptions {
  RegulatorType type = RegulatorType::P;
  Extended M = kOfferedOscillationIndex;  // "Zadanii M"
  FrequencyRange range;                   // the characteristic's frequencies
  // PI and PID: "Ti beg", "Ti end", "Ti step"; PID: "alifa-dif", Td = alpha Ti.
  Real48 tiBegin = 1, tiEnd = 10, tiStep = 1, alpha = 0.25;
  // PI and PID: these integral times in place of the series (the Ti window's values).
  std::optional<std::vector<Extended>> tiValues;
  bool drawEach = false;  // PI and PID: the construction for every Ti
  // PI and PID: called before each Ti with its index and the number of them; false ends the
  // table with the values so far.
  std::function<bool(int position, int count)> progress;
};

// What a tuning found.
struct TuningReport {
  // A refusal (M below the smallest index, a frequency range or Ti series that makes none);
  // nothing else is then set.
  std::string error;
  RegulatorType type = RegulatorType::P;
  // P: the circle fitted to the characteristic.
  MCircleFit fit;
  // P: the memo and the construction's plot. PI and PID: the memo of every Ti and the drawings
  // asked for.
  MethodResult construction;
  // PI and PID: the table Kr(Ti), whether it was cut short, the tangent's column and
  // "Показать график" on it.
  TuningTable table;
  bool cancelled = false;
  std::optional<size_t> chosen;
  MethodResult choice;
  // The regulator found: Kr, and for PI and PID the chosen Ti (Ki = 1/Ti) and for PID Td.
  bool found = false;
  Extended kr = 0, ti = 0, td = 0;
};

// Tunes the regulator of the plant W = N/D. Asks nothing and shows nothing.
TuningReport TuneRegulator(const Polynomial& n, const Polynomial& d, const TuningOptions& options);

}  // namespace veltan
