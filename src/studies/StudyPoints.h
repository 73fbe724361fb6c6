// The points of a study: each point a value for each studied parameter, in the parameters'
// order. A grid takes every combination of its axes; a Monte Carlo study draws each parameter
// around its nominal value with a relative tolerance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltan {

// Bad input to a study, found before any work starts: the message says what and where.
class StudyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using StudyPoint = std::vector<double>;

// Whether a table of `rows` rows of `columns` numbers fits in half the machine's memory; the
// message for it when not ("" when it fits). `what` names the rows ("the grid", "the runs").
std::string TableSizeProblem(double rows, std::size_t columns, const std::string& what);

// `count` values from `begin` to `end`, evenly spaced, both ends included (one value: begin).
// Throws StudyError when count < 1 or an end is not finite.
std::vector<double> AxisValues(double begin, double end, std::int64_t count);

// Every combination of the axes' values, the first axis slowest (the last one changes from one
// point to the next). Throws StudyError when an axis is empty or the grid's table would not fit
// in memory (`columns` numbers a row).
std::vector<StudyPoint> GridPoints(const std::vector<std::vector<double>>& axes,
                                   std::size_t columns = 0);

enum class ToleranceKind {
  Normal,   // value = nominal (1 + relative z), z standard normal
  Uniform,  // value = nominal (1 + relative u), u uniform on [-1, 1)
};

struct Tolerance {
  ToleranceKind kind = ToleranceKind::Normal;
  double relative = 0;  // 0.05: 5 % (the standard deviation of a normal one)
};

// `runs` points drawn around the nominal values, parameter by parameter within a point, point by
// point. The generator is the 64-bit Mersenne twister started from `drawsKey`; uniform numbers are its
// top 53 bits and normal ones come from Box and Muller's transform of two of them (no cached
// second value), so a key gives the same points on every machine and library. Throws
// StudyError when the sizes disagree, a tolerance is negative or not finite, or the table would
// not fit in memory.
std::vector<StudyPoint> MonteCarloPoints(const std::vector<double>& nominal,
                                         const std::vector<Tolerance>& tolerances,
                                         std::int64_t runs, std::uint64_t drawsKey,
                                         std::size_t columns = 0);

}  // namespace veltan
