// The transfer function N(s)/D(s) of a compiled scheme between an entry block and a probe,
// composed from the blocks' own transfer functions by Cramer's rule on a polynomial matrix.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Polynomial.h"
#include "scheme/BlockObject.h"

namespace veltan {

struct CompositionResult {
  bool ok = true;       // false: the composition was refused; N and D unchanged
  std::string message;  // e.g. "Nedopustimyi block : 7"
};

// Composes the transfer function from the output of block `entry` (0..K; 0 marks no block) to
// the input of block `probe` (1..K). blocksByNumber[i-1] is block number i; its `Code` field
// and its virtual `Numerator()`/`Denominator()` give the codes and polynomials.
//
// Every block that feeds the probe, directly or through others, must be a linear one (summing
// and subtracting elements, dynamic links, test sources, selectors); any other is refused by
// number. Blocks on a path from the entry to the probe form the system
//   D_d y_d = N_d (sum of ordinary inputs - sum of minus inputs),
// with y_entry = 1; D(s) is its determinant and N(s) the Cramer numerator of the block the probe
// watches (the first block, in number order, that feeds it).
//
// The entry may be the probe itself: then the transfer function runs from that block's output
// around its loop back to its input, the loop's sign included; the block it watches is the first
// on the loop that feeds it.
//
// The determinants draw on `budget`; a command that composes at several probes passes one
// budget to all, so a scheme too large to compose costs the budget once, not once per probe.
// Without a budget the composition has one of its own.
class CompositionBudget;
CompositionResult ComposeTransferFunction(const std::vector<BlockObject*>& blocksByNumber,
                                          const ConnectionMatrix& links, int entry, int probe,
                                          Polynomial& N, Polynomial& D, CompositionBudget& budget);
CompositionResult ComposeTransferFunction(const std::vector<BlockObject*>& blocksByNumber,
                                          const ConnectionMatrix& links, int entry, int probe,
                                          Polynomial& N, Polynomial& D);

// The expansion of a square polynomial matrix was cut off at its work budget.
class CompositionTooLarge : public std::runtime_error {
 public:
  CompositionTooLarge() : std::runtime_error("Scheme too large to compose") {}
};

// The number of partial permutations the determinants may visit before giving up.
inline constexpr long kDeterminantWorkBudget = 2'000'000;

// The determinant work left to a command. Once a visit is refused the budget stays spent: every
// later determinant drawing on it is refused at once.
class CompositionBudget {
 public:
  explicit CompositionBudget(long visits = kDeterminantWorkBudget) : left_(visits) {}
  // Takes one visit; throws CompositionTooLarge when none is left.
  void Spend() {
    if (left_ <= 0) {
      spent_ = true;
      throw CompositionTooLarge();
    }
    --left_;
  }
  // True once a visit was refused.
  bool Spent() const { return spent_; }
  long Left() const { return left_; }

 private:
  long left_;
  bool spent_ = false;
};

// Leibniz expansion: permutations are built row by row, each row trying the free columns in
// increasing order; an absent entry prunes its whole branch. Each term is the product of its
// entries taken in row order from the polynomial 1, negated for an odd permutation, and added to
// the sum in the order the permutations are met. A 1x1 matrix yields its entry as it is; an
// absent result is the zero polynomial. Each partial permutation visited is spent from
// `budget` (a budget of its own when none is given); throws CompositionTooLarge past it.
Polynomial PolyMatrixDeterminant(const std::vector<std::vector<Polynomial>>& m,
                                 CompositionBudget& budget);
Polynomial PolyMatrixDeterminant(const std::vector<std::vector<Polynomial>>& m);

}  // namespace veltan
