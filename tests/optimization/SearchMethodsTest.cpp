// The search methods on functions whose minimum is known, and their stopping rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "optimization/SearchMethods.h"

namespace veltan {
namespace {

// An objective made of a plain function, remembering every point it was asked about.
class Function final : public Objective {
 public:
  explicit Function(std::function<Extended(std::span<const Extended>)> f) : f_(std::move(f)) {}
  Extended Evaluate(std::span<const Extended> x) override {
    points.emplace_back(x.begin(), x.end());
    return f_(x);
  }
  bool StopRequested() override { return stopAfter > 0 && int(points.size()) >= stopAfter; }
  void Improved(int evaluations, Extended value, std::span<const Extended>) override {
    improvements.push_back({evaluations, value});
  }
  std::vector<std::vector<Extended>> points;
  std::vector<std::pair<int, Extended>> improvements;
  int stopAfter = 0;

 private:
  std::function<Extended(std::span<const Extended>)> f_;
};

Extended Bowl(std::span<const Extended> x) {
  // Minimum 0 at (1, 2, 3), differently curved along each axis.
  const Extended c[] = {1, 2, 3}, w[] = {1, 4, 0.5};
  Extended sum = 0;
  for (size_t i = 0; i < x.size(); ++i) sum += w[i] * (x[i] - c[i]) * (x[i] - c[i]);
  return sum;
}

Extended Rosenbrock(std::span<const Extended> x) {
  return 100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]) + (1 - x[0]) * (1 - x[0]);
}

// A bowl turned by 45 degrees: the axes are poor directions, the rotating methods find better.
Extended TurnedBowl(std::span<const Extended> x) {
  const Extended u = x[0] + x[1] - 4, v = x[0] - x[1];
  return u * u + 25 * v * v;
}

struct Case {
  SearchMethod method;
  const char* function;
  Extended (*f)(std::span<const Extended>);
  std::vector<Extended> start, minimum;
  Extended tolerance;  // on every coordinate
  bool withinBudget;   // the method's own rule ends the search before its budget
};

void PrintTo(const Case& c, std::ostream* out);

std::string Name(SearchMethod method) {
  const char* names[] = {"Poisk2",      "Poisk4",   "NelderMead",
                         "HookeJeeves", "Gradient", "CoordinateDown"};
  return names[static_cast<int>(method)];
}

void PrintTo(const Case& c, std::ostream* out) { *out << Name(c.method) << " on " << c.function; }

class KnownMinimumTest : public ::testing::TestWithParam<Case> {};

TEST_P(KnownMinimumTest, ReachesTheMinimum) {
  const Case& c = GetParam();
  Function f(c.f);
  std::vector<Extended> steps;
  for (Extended x : c.start) steps.push_back(x / 3);
  const SearchResult result = Search(c.method, f, c.start, steps);
  for (size_t i = 0; i < c.minimum.size(); ++i)
    EXPECT_NEAR(double(c.minimum[i]), double(result.best[i]), double(c.tolerance))
        << Name(c.method) << " on " << c.function << ", variable " << i;
  if (c.withinBudget) {
    EXPECT_EQ(SearchEnd::Converged, result.end) << Name(c.method) << " on " << c.function;
  }
  EXPECT_LE(result.evaluations, SearchBudget(c.method));
  // The best value is the value at the best point, and improvements only ever fall.
  EXPECT_EQ(c.f(std::span<const Extended>(result.best.data(), c.start.size())), result.bestValue);
  for (size_t i = 1; i < f.improvements.size(); ++i)
    EXPECT_LT(f.improvements[i].second, f.improvements[i - 1].second);
}

const SearchMethod kAll[] = {SearchMethod::Poisk2,     SearchMethod::Poisk4,
                             SearchMethod::NelderMead, SearchMethod::HookeJeeves,
                             SearchMethod::Gradient,   SearchMethod::CoordinateDown};

std::vector<Case> Cases() {
  using M = SearchMethod;
  return {
      {M::Poisk2, "a bowl", Bowl, {3, 3, 3}, {1, 2, 3}, 1e-3L, true},
      {M::Poisk4, "a bowl", Bowl, {3, 3, 3}, {1, 2, 3}, 1e-3L, true},
      {M::NelderMead, "a bowl", Bowl, {3, 3, 3}, {1, 2, 3}, 1e-3L, true},
      {M::HookeJeeves, "a bowl", Bowl, {3, 3, 3}, {1, 2, 3}, 1e-3L, true},
      {M::Gradient, "a bowl", Bowl, {3, 3, 3}, {1, 2, 3}, 1e-3L, true},
      {M::CoordinateDown, "a bowl", Bowl, {3, 3, 3}, {1, 2, 3}, 1e-3L, true},
      // The turned bowl: the rotating directions, the simplex, the pattern search and the
      // gradient's curvature find its axes; the coordinate descent zigzags towards its minimum
      // within its budget.
      {M::Poisk2, "a turned bowl", TurnedBowl, {0.5, 3}, {2, 2}, 1e-3L, true},
      {M::Poisk4, "a turned bowl", TurnedBowl, {0.5, 3}, {2, 2}, 1e-3L, true},
      {M::NelderMead, "a turned bowl", TurnedBowl, {0.5, 3}, {2, 2}, 1e-3L, true},
      {M::HookeJeeves, "a turned bowl", TurnedBowl, {0.5, 3}, {2, 2}, 1e-3L, true},
      {M::Gradient, "a turned bowl", TurnedBowl, {0.5, 3}, {2, 2}, 1e-3L, true},
      {M::CoordinateDown, "a turned bowl", TurnedBowl, {0.5, 3}, {2, 2}, 1e-2L, false},
      // Rosenbrock's valley: Poisk 2 stops once a sweep changes the variables by no more than
      // 0.1 %, which in the valley is short of the minimum.
      {M::Poisk2, "Rosenbrock's function", Rosenbrock, {0.35, 1.9}, {1, 1}, 0.15L, true},
      {M::Poisk4, "Rosenbrock's function", Rosenbrock, {0.35, 1.9}, {1, 1}, 1e-3L, true},
      {M::NelderMead, "Rosenbrock's function", Rosenbrock, {0.35, 1.9}, {1, 1}, 1e-3L, true},
      {M::HookeJeeves, "Rosenbrock's function", Rosenbrock, {0.35, 1.9}, {1, 1}, 2e-3L, true},
      // The gradient follows the curved valley with the curvature it learns; steepest descent
      // alone would zigzag across it and spend its budget short of the minimum.
      {M::Gradient, "Rosenbrock's function", Rosenbrock, {0.35, 1.9}, {1, 1}, 1e-3L, true},
  };
}

INSTANTIATE_TEST_SUITE_P(Methods, KnownMinimumTest, ::testing::ValuesIn(Cases()));

TEST(SearchMethodsTest, HookeJeevesFirstTriesOneStepUpThenOneDown) {
  Function f([](std::span<const Extended> x) { return (x[0] - 2.2L) * (x[0] - 2.2L); });
  const Extended start[] = {3}, steps[] = {1};
  Search(SearchMethod::HookeJeeves, f, start, steps);
  ASSERT_GE(f.points.size(), 3u);
  EXPECT_EQ(3, f.points[0][0]);
  EXPECT_EQ(4, f.points[1][0]);
  EXPECT_EQ(2, f.points[2][0]);
}

TEST(SearchMethodsTest, AVariableWithoutAStartStepNeverMoves) {
  for (SearchMethod method : kAll) {
    Function f(Bowl);
    const Extended start[] = {3, 0.5, 3}, steps[] = {1, 0, 1};
    const SearchResult result = Search(method, f, start, steps);
    for (const auto& point : f.points) ASSERT_EQ(0.5L, point[1]) << Name(method);
    EXPECT_NEAR(1, double(result.best[0]), 1e-2) << Name(method);
    EXPECT_NEAR(3, double(result.best[2]), 1e-2) << Name(method);
  }
}

TEST(SearchMethodsTest, NoStepAtAllEvaluatesTheStartOnce) {
  Function f(Bowl);
  const Extended start[] = {3, 3}, steps[] = {0, 0};
  const SearchResult result = Search(SearchMethod::Poisk2, f, start, steps);
  EXPECT_EQ(1, result.evaluations);
  EXPECT_EQ(Bowl(start), result.bestValue);
}

TEST(SearchMethodsTest, AStopRequestEndsTheSearchAfterThatEvaluation) {
  for (SearchMethod method : kAll) {
    Function f(Rosenbrock);
    f.stopAfter = 7;
    const Extended start[] = {0.5, 1.5}, steps[] = {0.2, 0.5};
    const SearchResult result = Search(method, f, start, steps);
    EXPECT_EQ(SearchEnd::Stopped, result.end) << Name(method);
    EXPECT_EQ(7, result.evaluations) << Name(method);
    EXPECT_EQ(7u, f.points.size()) << Name(method);
  }
}

// F falls without end: every method ends on its budget, the simplex and the pattern search at
// the range of a 16-bit counter.
TEST(SearchMethodsTest, AnObjectiveWithoutMinimumEndsAtTheBudget) {
  for (SearchMethod method : kAll) {
    Function f([](std::span<const Extended> x) { return 1 / (1 + x[0] * x[0]); });
    const Extended start[] = {1}, steps[] = {0.5};
    const SearchResult result = Search(method, f, start, steps);
    if (result.end == SearchEnd::Budget) {
      EXPECT_EQ(SearchBudget(method), result.evaluations) << Name(method);
      EXPECT_LE(result.evaluations, 32767) << Name(method);
    } else {
      // A method that gives up where F no longer changes in the extended format stops on its
      // own rule instead, far out.
      EXPECT_EQ(SearchEnd::Converged, result.end) << Name(method);
      EXPECT_GT(std::fabs(double(result.best[0])), 1e3) << Name(method);
    }
  }
  Function f([](std::span<const Extended> x) { return -x[0]; });
  const Extended start[] = {1}, steps[] = {1};
  EXPECT_EQ(kCounterBudget, Search(SearchMethod::HookeJeeves, f, start, steps, 0).evaluations);
  EXPECT_EQ(200, Search(SearchMethod::HookeJeeves, f, start, steps, 200).evaluations);
}

// The penalty (a region where the criterion is not allowed) is never accepted, and the simplex
// measures the spread of its values without overflow: it goes from a penalised start into the
// allowed region and to the minimum there.
TEST(SearchMethodsTest, PenalisedTrialsAreNeverAccepted) {
  auto f = [](std::span<const Extended> x) -> Extended {
    if (x[0] < 1 || x[1] < 0) return kPenalty;
    return (x[0] - 2) * (x[0] - 2) + (x[1] - 0.5L) * (x[1] - 0.5L);
  };
  for (SearchMethod method : kAll) {
    Function objective(f);
    const Extended start[] = {0.9, 0.9}, steps[] = {0.3, 0.3};
    const SearchResult result = Search(method, objective, start, steps);
    EXPECT_LT(result.bestValue, 1e-4) << Name(method);
    EXPECT_GE(result.best[0], 1) << Name(method);
  }
  // Nothing allowed anywhere: the search ends with the start as its point and the penalty.
  for (SearchMethod method : kAll) {
    Function objective([](std::span<const Extended>) { return kPenalty; });
    const Extended start[] = {1, 2}, steps[] = {0.3, 0.3};
    const SearchResult result = Search(method, objective, start, steps);
    EXPECT_EQ(kPenalty, result.bestValue) << Name(method);
    EXPECT_EQ(1, result.best[0]) << Name(method);
    EXPECT_EQ(2, result.best[1]) << Name(method);
    EXPECT_LE(result.evaluations, SearchBudget(method)) << Name(method);
  }
}

TEST(SearchMethodsTest, ANumberThatIsNotOneCountsAsThePenalty) {
  Function f([](std::span<const Extended> x) {
    return x[0] > 2.5L ? std::nanl("") : (x[0] - 2) * (x[0] - 2);
  });
  const Extended start[] = {2.4}, steps[] = {0.8};
  const SearchResult result = Search(SearchMethod::NelderMead, f, start, steps);
  EXPECT_NEAR(2, double(result.best[0]), 1e-3);
  EXPECT_FALSE(std::isnan(result.bestValue));
}

TEST(SearchMethodsTest, TenVariables) {
  auto f = [](std::span<const Extended> x) {
    Extended sum = 0;
    for (size_t i = 0; i < x.size(); ++i) sum += (i + 1) * (x[i] - (i + 1)) * (x[i] - (i + 1));
    return sum;
  };
  for (SearchMethod method : kAll) {
    Function objective(f);
    std::vector<Extended> start(10, 5), steps(10, 5.0L / 3);
    const SearchResult result = Search(method, objective, start, steps);
    EXPECT_LT(result.bestValue, 0.05) << Name(method);
  }
}

}  // namespace
}  // namespace veltan
