/*
 * Builds a study's points: evenly spaced axis values, every combination of several axes, or Monte
 * Carlo draws around nominal values. Each builder first asks TableSizeProblem whether the rows
 * would fit in half the physical memory, as sysconf reports it, and throws StudyError before
 * allocating when they would not. Monte Carlo draws use their own uniform and Box–Muller normal on
 * the raw output of mt19937_64, so the points depend only on the key and the inputs.
 */
#include "studies/StudyPoints.h"

#include <unistd.h>

#include <cmath>
#include <numbers>
#include <random>

namespace veltan {

namespace {

double MemoryBytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 4.0 * (1 << 30);  // unknown: assume 4 GiB
  return double(pages) * double(pageSize);
}

// Prints the count rounded, with no exponent: 1e9 becomes "1000000000".
std::string Count(double n) {
  char text[40];
  std::snprintf(text, sizeof text, "%.0f", n);
  return text;
}

// A uniform number on [0, 1): the generator's top 53 bits.
double Uniform(std::mt19937_64& generator) { return double(generator() >> 11) * 0x1p-53; }

double Normal(std::mt19937_64& generator) {
  const double u1 = 1.0 - Uniform(generator);  // (0, 1]: the logarithm stays finite
  const double u2 = Uniform(generator);
  // Only the cosine branch is used; the sine partner of each pair is dropped, so every normal draw
  // consumes two uniforms.
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

}  // namespace

std::string TableSizeProblem(double rows, std::size_t columns, const std::string& what) {
  // The points and the table: a value per column and one per parameter, with the vectors'
  // own overhead.
  const double bytes = rows * (double(columns) * 2 * sizeof(double) + 64);
  // For example, 1,000,000 rows of 3 columns take 1e6 · (3 · 16 + 64) = 112e6 bytes, which is
  // compared with half the memory.
  if (bytes <= MemoryBytes() / 2) return {};
  return what + " has " + Count(rows) + " points: its table would not fit in memory";
}

std::vector<double> AxisValues(double begin, double end, std::int64_t count) {
  if (count < 1) throw StudyError("A range needs at least one point");
  if (!std::isfinite(begin) || !std::isfinite(end)) throw StudyError("A range needs finite ends");
  std::vector<double> values;
  // The size check comes before reserve, so a huge count throws StudyError instead of failing to
  // allocate.
  if (const std::string problem = TableSizeProblem(double(count), 1, "The range"); !problem.empty())
    throw StudyError(problem);
  values.reserve(std::size_t(count));
  for (std::int64_t i = 0; i < count; ++i)
    values.push_back(count == 1       ? begin
                     : i == count - 1 ? end
                                      : begin + (end - begin) * double(i) / double(count - 1));
  return values;
}

std::vector<StudyPoint> GridPoints(const std::vector<std::vector<double>>& axes,
                                   std::size_t columns) {
  // No axes gives no points, not one empty point.
  if (axes.empty()) return {};
  double total = 1;
  for (const auto& axis : axes) {
    if (axis.empty()) throw StudyError("An axis of the grid has no values");
    total *= double(axis.size());
  }
  // Taking the larger of columns and the axis count keeps each parameter in the estimate even when
  // columns is 0.
  if (const std::string problem =
          TableSizeProblem(total, std::max(columns, axes.size()), "The grid");
      !problem.empty())
    throw StudyError(problem);
  std::vector<StudyPoint> points;
  points.reserve(std::size_t(total));
  std::vector<std::size_t> index(axes.size(), 0);
  for (;;) {
    StudyPoint point(axes.size());
    for (std::size_t a = 0; a < axes.size(); ++a) point[a] = axes[a][index[a]];
    points.push_back(std::move(point));
    // The last axis moves fastest.
    std::size_t a = axes.size();
    while (a > 0 && ++index[a - 1] == axes[a - 1].size()) index[--a] = 0;
    if (a == 0) break;
  }
  return points;
}

std::vector<StudyPoint> MonteCarloPoints(const std::vector<double>& nominal,
                                         const std::vector<Tolerance>& tolerances,
                                         std::int64_t runs, std::uint64_t drawsKey,
                                         std::size_t columns) {
  if (nominal.size() != tolerances.size())
    throw StudyError("Each parameter needs one nominal value and one tolerance");
  if (runs < 1) throw StudyError("A Monte Carlo study needs at least one run");
  for (const Tolerance& tolerance : tolerances)
    if (!std::isfinite(tolerance.relative) || tolerance.relative < 0)
      throw StudyError("A tolerance must be a finite number not below 0");
  if (const std::string problem =
          TableSizeProblem(double(runs), std::max(columns, nominal.size()), "The study");
      !problem.empty())
    throw StudyError(problem);
  // One key gives one sequence, so the same key, runs and parameter count give the same points.
  std::mt19937_64 generator(drawsKey);
  std::vector<StudyPoint> points;
  points.reserve(std::size_t(runs));
  for (std::int64_t run = 0; run < runs; ++run) {
    StudyPoint point(nominal.size());
    for (std::size_t p = 0; p < nominal.size(); ++p) {
      const double draw = tolerances[p].kind == ToleranceKind::Normal
                              ? Normal(generator)
                              : 2.0 * Uniform(generator) - 1.0;
      // A zero tolerance gives the nominal value but still takes draws. With nominal 10, relative
      // 0.05 and a uniform kind, the value lies in [9.5, 10.5).
      point[p] = nominal[p] * (1.0 + tolerances[p].relative * draw);
    }
    points.push_back(std::move(point));
  }
  return points;
}

}  // namespace veltan
