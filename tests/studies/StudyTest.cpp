/*
 * Tests the parameter study: grid and Monte Carlo point generation, then RunStudy on the example
 * closed-loop scheme. Each study is built by LoopStudy, then the tests change its points,
 * measures, threads or stop flag. They check the StudyTable's columns, rows, stopped flag and
 * DoneCount, or the exact StudyError text when bad input is refused before any run. Rows are
 * checked against the first-order loop's analytic response, and runs with different thread counts
 * are compared bit for bit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "scheme/SchemeFile.h"
#include "studies/Study.h"

namespace veltan {
namespace {

// The "file" case below swaps this path for one that does not exist.
const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

bool SameBits(const std::vector<std::vector<double>>& a,
              const std::vector<std::vector<double>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t r = 0; r < a.size(); ++r) {
    if (a[r].size() != b[r].size()) return false;
    // Comparing bytes lets NaN measures of unstable points match themselves, which == would not.
    // Empty rows are skipped, so memcmp is never handed the data() of an empty vector.
    if (!a[r].empty() && std::memcmp(a[r].data(), b[r].data(), a[r].size() * sizeof(double)) != 0)
      return false;
  }
  return true;
}

// The closed loop K / (T p + 1) with unit feedback under a unit step (recorder 5, curve 1).
Study LoopStudy(std::vector<StudyPoint> points, int threads = 1) {
  Study study;
  // Both parameters belong to block 3, so their columns are headed "3:K" and "3:T".
  study.parameters = {{3, "K"}, {3, "T"}};
  study.points = std::move(points);
  study.measures = {"final", "max",      "min",       "ise",  "iae",       "itae", "stable",
                    "rise",  "settling", "overshoot", "peak", "peak_time", "t1max"};
  study.recorder = 5;
  study.curve = 1;
  // A 0.01 step over 5 s gives 500 steps. The "refused value" case depends on this step, since T =
  // -0.01 is minus it.
  study.simulation.step = 0.01L;
  study.simulation.time = 5;
  study.threads = threads;
  return study;
}

TEST(StudyPointsTest, AGridTakesEveryCombinationWithTheFirstAxisSlowest) {
  // The sizes multiply to 2 x 2 x 1 = 4 points, and the last axis changes fastest.
  EXPECT_EQ((std::vector<StudyPoint>{{1, 10, 100}, {1, 20, 100}, {2, 10, 100}, {2, 20, 100}}),
            GridPoints({{1, 2}, {10, 20}, {100}}));
  // The five values are spaced (1 - 0) / (5 - 1) = 0.25. A count of 1 yields the start alone.
  EXPECT_EQ((std::vector<double>{0, 0.25, 0.5, 0.75, 1}), AxisValues(0, 1, 5));
  EXPECT_EQ((std::vector<double>{3}), AxisValues(3, 7, 1));
  // Exact equality is required because the last value must be the given end, not 0.1 + 2 x 0.1,
  // which can round away from it.
  EXPECT_EQ(0.3, AxisValues(0.1, 0.3, 3).back()) << "the end is the end given";
  EXPECT_THROW(AxisValues(0, 1, 0), StudyError);
  EXPECT_THROW(GridPoints({{1, 2}, {}}), StudyError);
  try {
    // 100000^3 = 1e15 points. The size must be refused before any table is allocated.
    GridPoints({AxisValues(0, 1, 100000), AxisValues(0, 1, 100000), AxisValues(0, 1, 100000)});
    FAIL() << "a grid of 1e15 points was made";
  } catch (const StudyError& error) {
    EXPECT_STREQ("The grid has 1000000000000000 points: its table would not fit in memory",
                 error.what());
  }
}

TEST(StudyPointsTest, MonteCarloDrawsDependOnTheSeedOnly) {
  const std::vector<double> nominal = {2, 0.5};
  const std::vector<Tolerance> tolerances = {{ToleranceKind::Normal, 0.05},
                                             {ToleranceKind::Uniform, 0.1}};
  const auto a = MonteCarloPoints(nominal, tolerances, 2000, 42);
  EXPECT_EQ(a, MonteCarloPoints(nominal, tolerances, 2000, 42));
  EXPECT_NE(a, MonteCarloPoints(nominal, tolerances, 2000, 43));
  // The first draws from key 42, fixed by the generator and the transforms alone.
  EXPECT_EQ(MonteCarloPoints(nominal, tolerances, 1, 42)[0], a[0]);
  // A Normal tolerance of 0.05 on 2 gives a spread of about 0.1. A Uniform 0.1 on 0.5 gives values
  // in [0.45, 0.55).
  double sum = 0, squares = 0;
  for (const StudyPoint& point : a) {
    EXPECT_GE(point[1], 0.45);
    EXPECT_LT(point[1], 0.55);
    sum += point[0];
    squares += (point[0] - 2) * (point[0] - 2);
  }
  EXPECT_NEAR(2.0, sum / a.size(), 0.01);
  EXPECT_NEAR(0.1, std::sqrt(squares / a.size()), 0.01) << "5 % of 2";
  // A negative tolerance, a zero count and a tolerance list shorter than the nominal values are
  // each refused.
  EXPECT_THROW(MonteCarloPoints(nominal, {{ToleranceKind::Normal, -0.1}, {}}, 3, 1), StudyError);
  EXPECT_THROW(MonteCarloPoints(nominal, tolerances, 0, 1), StudyError);
  EXPECT_THROW(MonteCarloPoints(nominal, {tolerances[0]}, 3, 1), StudyError);
}

TEST(StudyTest, RowsFollowThePointsWithTheirMeasures) {
  const auto points = GridPoints({{1, 2, 4}, {0.25, 0.5}});
  const StudyTable table = RunStudy({kExample, {}}, LoopStudy(points));
  EXPECT_EQ(
      (std::vector<std::string>{"3:K", "3:T", "final", "max", "min", "ise", "iae", "itae", "stable",
                                "rise", "settling", "overshoot", "peak", "peak_time", "t1max"}),
      table.columns);
  ASSERT_EQ(points.size(), table.rows.size());
  EXPECT_FALSE(table.stopped);
  for (size_t r = 0; r < points.size(); ++r) {
    const auto& row = table.rows[r];
    const double K = points[r][0], T = points[r][1];
    EXPECT_EQ(K, row[0]);
    EXPECT_EQ(T, row[1]);
    // The static gain is K / (1 + K); K = 1 gives 0.5.
    EXPECT_NEAR(K / (1 + K), row[2], 1e-6) << "final";
    EXPECT_NEAR(K / (1 + K), row[3], 1e-6) << "max";
    EXPECT_EQ(0, row[4]) << "min";
    // The stable measure sits in column 8, after the two parameter columns.
    EXPECT_EQ(1, row[8]) << "stable";
    // y = y0 (1 - exp(-t / tau)) with tau = T / (1 + K): rise 10..90 % is tau ln 9.
    EXPECT_NEAR(T / (1 + K) * std::log(9.0), row[9], 0.02) << "rise";
    EXPECT_NEAR(0, row[11], 1e-6) << "overshoot";
  }
}

TEST(StudyTest, TwoThreadsGiveTheNumbersOfOneBitForBit) {
  const auto points = GridPoints({AxisValues(0.5, 5, 7), AxisValues(0.1, 1, 3)});
  const StudyTable one = RunStudy({kExample, {}}, LoopStudy(points, 1));
  const StudyTable two = RunStudy({kExample, {}}, LoopStudy(points, 2));
  EXPECT_TRUE(SameBits(one.rows, two.rows));
  // A chunk of the points, as a script sends to another machine, in any order and from the
  // file's bytes: the same rows.
  const std::vector<StudyPoint> chunk = {points[20], points[3], points[3]};
  // An empty path with the file's bytes must give the same rows as reading the file from its path.
  const StudyTable part = RunStudy({"", ReadSchemeBytes(kExample)}, LoopStudy(chunk, 2));
  EXPECT_TRUE(SameBits({one.rows[20], one.rows[3], one.rows[3]}, part.rows));
}

TEST(StudyTest, AnUnstablePointIsMarkedAndHasNoMeasures) {
  // With K < -1 the loop's pole is in the right half-plane: e^(4 t) passes the limit by 10 s.
  Study study = LoopStudy({{2, 0.5}, {-3, 0.5}});
  study.simulation.time = 10;
  study.measures = {"stable", "final", "ise"};
  const StudyTable table = RunStudy({kExample, {}}, study);
  // The columns are 3:K, 3:T, stable, final, ise, so column 2 holds stable.
  EXPECT_EQ(1, table.rows[0][2]);
  EXPECT_EQ(0, table.rows[1][2]);
  EXPECT_TRUE(std::isnan(table.rows[1][3]));
  EXPECT_TRUE(std::isnan(table.rows[1][4]));
  // The unstable point still counts as done.
  EXPECT_EQ(2u, table.DoneCount());
}

TEST(StudyTest, ARaisedStopEndsTheStudyWithNoRowPresentedAsDone) {
  // The stop is raised before the run begins, so no point may be reported as done.
  std::atomic<bool> stop{true};
  const StudyTable table =
      RunStudy({kExample, {}}, LoopStudy(GridPoints({{1, 2}, {0.5}}), 2), nullptr, &stop);
  EXPECT_TRUE(table.stopped);
  EXPECT_EQ(0u, table.DoneCount());
}

TEST(StudyTest, BadInputIsRefusedBeforeAnyRun) {
  struct Case {
    std::string what;
    void (*change)(Study&);
    std::string message;
  };
  // Each case breaks one thing in an otherwise valid study. An empty message means only the
  // exception's type is checked.
  const std::vector<Case> cases = {
      {"parameter", [](Study& s) { s.parameters[1].name = "X"; },
       "Block 3 has no parameter X (it has K, T, Nu)"},
      {"block", [](Study& s) { s.parameters[0].block = 9; }, "There is no block 9"},
      {"refused value", [](Study& s) { s.points[1][1] = -0.01; },
       "Point 2: Block 3 (Апериодическое звено): T = -0.01 is minus the step 0.01: the law divides by T + h = 0; give T another "
       "value or take another step"},
      {"point size", [](Study& s) { s.points[0].pop_back(); },
       "Point 1 has 1 values for 2 parameters"},
      {"measure",
       [](Study& s) {
         s.measures = {"final", "overshot"};
       },
       "Unknown measure 'overshot' (the measures are final, max, min, ise, iae, itae, t1max, "
       "stable, rise, settling, overshoot, peak, peak_time)"},
      {"curve", [](Study& s) { s.curve = 2; }, "Block 5 records no curve 2 (it records 1)"},
      {"recorder", [](Study& s) { s.recorder = 3; }, "Block 3 records no curve"},
      {"options", [](Study& s) { s.simulation.step = 0; },
       "Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to 2147483647"},
      {"threads", [](Study& s) { s.threads = 0; }, "The number of threads must be from 1 to 256"},
      {"file", [](Study&) {}, ""},
  };
  for (const Case& c : cases) {
    Study study = LoopStudy({{1, 0.5}, {2, 0.5}});
    c.change(study);
    // Only the "file" case reads from a path that does not exist.
    const StudySource source{c.what == "file" ? "/nonexistent/loop.shm" : kExample, {}};
    try {
      RunStudy(source, study);
      // ADD_FAILURE rather than FAIL keeps the loop going, so every case is still tried.
      ADD_FAILURE() << c.what << " was not refused";
    } catch (const StudyError& error) {
      if (!c.message.empty()) {
        EXPECT_EQ(c.message, error.what()) << c.what;
      }
    }
  }
}

}  // namespace
}  // namespace veltan
