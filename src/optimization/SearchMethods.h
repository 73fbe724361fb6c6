// Direct search for the minimum of an objective F over at most ten variables: Poisk 2 (rotating
// directions with Palmer's orthogonalization), Poisk 4 (rotating directions with extrapolation
// and parabolic interpolation), the Nelder-Mead simplex, the Hooke-Jeeves pattern search, a
// finite-difference gradient descent and a cyclic coordinate descent.
//
// Every method works on the variables whose start step is not 0; the others never move. Every
// method ends on its own stopping rule, after its evaluation budget, or right after an evaluation
// that leaves the objective's stop request set. A trial at which F gives the penalty (or anything
// not below it, or not a number) is never accepted. The methods keep their work in fixed arrays
// and allocate nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/Real48.h"

namespace veltan {

inline constexpr int kMaxSearchVariables = 10;
// The value F gives where the criterion does not exist or is not allowed.
inline constexpr Extended kPenalty = 1e30L;
// The budgets: the rotating-direction methods, and the gradient and coordinate descents, end
// after 500 evaluations; the simplex and the pattern search may go on to the range of the
// 16-bit evaluation counter.
inline constexpr int kPoiskBudget = 500;
inline constexpr int kCounterBudget = 32767;

enum class SearchMethod : std::uint8_t {
  Poisk2,
  Poisk4,
  NelderMead,
  HookeJeeves,
  Gradient,
  CoordinateDown,
};

enum class SearchEnd : std::uint8_t {
  Converged,  // the method's own stopping rule
  Budget,     // the evaluation budget ran out
  Stopped,    // the objective asked to stop (Esc, a criterion that cannot be computed)
};

using SearchPoint = std::array<Extended, kMaxSearchVariables>;

struct SearchResult {
  SearchPoint best{};  // the best point evaluated (the start while nothing was evaluated)
  Extended bestValue = kPenalty;
  int evaluations = 0;
  SearchEnd end = SearchEnd::Converged;
};

class Objective {
 public:
  virtual ~Objective() = default;
  // F at x (n values); kPenalty where the criterion does not exist.
  virtual Extended Evaluate(std::span<const Extended> x) = 0;
  // Asked after every evaluation: true ends the search at once.
  virtual bool StopRequested() { return false; }
  // A new best point, after `evaluations` evaluations.
  virtual void Improved(int evaluations, Extended value, std::span<const Extended> x) {}
};

// The method's own budget.
int SearchBudget(SearchMethod method);

// Searches from `start` with the start steps `steps` (n = start.size() from 1 to 10, steps of
// the same size). `budget` 0 takes the method's own.
SearchResult Search(SearchMethod method, Objective& objective, std::span<const Extended> start,
                    std::span<const Extended> steps, int budget = 0);

}  // namespace veltan
