#include "analysis/Composition.h"

#include <functional>
#include <optional>
#include <utility>

#include "scheme/CellCodes.h"

namespace veltan {

namespace {

bool IsZero(const Polynomial& p) {
  for (const Real48& c : p.coef)
    if (c.ToExtended() != 0) return false;
  return true;
}

CompositionResult Refused(std::string message) { return {false, std::move(message)}; }

class Expansion {
 public:
  Expansion(const std::vector<std::vector<Polynomial>>& m, CompositionBudget& budget)
      : m_(m), budget_(budget), k_(static_cast<int>(m.size())), used_(k_, false), prefix_(k_ + 1) {
    prefix_[0] = Polynomial::Constant(1);
  }

  Polynomial Run() {
    Row(0, 0);
    return std::move(sum_);
  }

 private:
  // `inversions` counts, over the rows placed so far, the smaller columns still free when each
  // was placed; its parity is the permutation's.
  void Row(int r, int inversions) {
    int smallerUsed = 0;
    for (int j = 0; j < k_; ++j) {
      if (used_[j]) {
        ++smallerUsed;
        continue;
      }
      if (!m_[r][j].Present()) continue;
      budget_.Spend();
      prefix_[r + 1] = prefix_[r];
      PolyMulBy(prefix_[r + 1], m_[r][j]);
      const int parity = inversions + (j - smallerUsed);
      if (r + 1 == k_) {
        Polynomial term = prefix_[r + 1];
        if (parity % 2 != 0) PolyNegate(term);
        PolyAddTo(sum_, term);
      } else {
        used_[j] = true;
        Row(r + 1, parity);
        used_[j] = false;
      }
    }
  }

  const std::vector<std::vector<Polynomial>>& m_;
  CompositionBudget& budget_;
  int k_;
  std::vector<bool> used_;
  std::vector<Polynomial> prefix_;  // prefix_[r]: product of the entries of rows 0..r-1
  Polynomial sum_ = Polynomial::Constant(0);
};

}  // namespace

Polynomial PolyMatrixDeterminant(const std::vector<std::vector<Polynomial>>& m) {
  CompositionBudget budget;
  return PolyMatrixDeterminant(m, budget);
}

Polynomial PolyMatrixDeterminant(const std::vector<std::vector<Polynomial>>& m,
                                 CompositionBudget& budget) {
  const size_t k = m.size();
  for (const auto& row : m)
    if (row.size() != k) throw std::invalid_argument("determinant of a non-square matrix");
  if (k == 0) return Polynomial::Constant(1);
  if (k == 1) return m[0][0].Present() ? m[0][0] : Polynomial::Constant(0);
  return Expansion(m, budget).Run();
}

CompositionResult ComposeTransferFunction(const std::vector<BlockObject*>& blocksByNumber,
                                          const ConnectionMatrix& links, int entry, int probe,
                                          Polynomial& N, Polynomial& D) {
  CompositionBudget budget;
  return ComposeTransferFunction(blocksByNumber, links, entry, probe, N, D, budget);
}

CompositionResult ComposeTransferFunction(const std::vector<BlockObject*>& blocksByNumber,
                                          const ConnectionMatrix& links, int entry, int probe,
                                          Polynomial& N, Polynomial& D, CompositionBudget& budget) {
  const int count = static_cast<int>(blocksByNumber.size());
  if (links.Size() != count)
    return Refused("The connection matrix does not match the " + std::to_string(count) + " blocks");
  if (probe < 1 || probe > count) return Refused("No block " + std::to_string(probe));
  if (entry < 0 || entry > count) return Refused("No block " + std::to_string(entry));
  for (int i = 0; i < count; ++i)
    if (blocksByNumber[i] == nullptr) return Refused("No block " + std::to_string(i + 1));
  if (entry == 0) return Refused("No entry block");
  const int p = probe - 1, e = entry - 1;
  // The entry may be the probe itself: the transfer function then runs from the block's output
  // around its loop back to its input (a nonlinear block seen by its linear part).
  const bool ownLoop = e == p;
  const std::string noPath =
      ownLoop
          ? "Block " + std::to_string(entry) + " is not in a loop: its output does not come " +
                "back to its input"
          : "No path from block " + std::to_string(entry) + " to block " + std::to_string(probe);
  auto code = [&](int i) { return static_cast<int>(blocksByNumber[i]->Code); };

  // Backward from the probe: every block that feeds it is visited once and must be linear; the
  // search stops at the entry, whose own inputs do not count.
  std::vector<bool> feedsProbe(count, false);
  std::optional<int> rejected;
  std::function<void(int)> search = [&](int current) {
    for (int i = 0; i < count && !rejected; ++i) {
      if (links.At(i, current) == 0 || feedsProbe[i]) continue;
      feedsProbe[i] = true;
      if (i == e) continue;
      if (!IsComposable(code(i))) {
        rejected = i;
        return;
      }
      if (i != p) search(i);
    }
  };
  search(p);
  if (rejected) return Refused("Nedopustimyi block : " + std::to_string(*rejected + 1));
  if (!feedsProbe[e]) return Refused(noPath);

  // Forward from the entry: a block lies on a path when the entry reaches it and it feeds the
  // probe.
  std::vector<bool> onPath(count, false);
  std::vector<int> stack{e};
  onPath[e] = true;
  while (!stack.empty()) {
    const int c = stack.back();
    stack.pop_back();
    for (int d = 0; d < count; ++d)
      if (links.At(c, d) != 0 && feedsProbe[d] && !onPath[d]) {
        onPath[d] = true;
        stack.push_back(d);
      }
  }

  // The entry feeds the probe, so one exists. Around a loop, inputs from off the loop (a
  // selector's shift) are passed over.
  int watched = 0;
  while (links.At(watched, p) == 0 || (ownLoop && !onPath[watched])) ++watched;

  // The unknowns: outputs of the blocks on a path other than the entry and the test sources
  // (whose outputs do not vary with the entry).
  std::vector<int> kept;
  for (int i = 0; i < count; ++i)
    if (onPath[i] && i != e && !IsTestSource(code(i))) kept.push_back(i);
  const int k = static_cast<int>(kept.size());
  int watchedRow = -1;
  for (int r = 0; r < k; ++r)
    if (kept[r] == watched) watchedRow = r;
  if (watched != e && watchedRow < 0)
    return Refused("No path from block " + std::to_string(entry) + " to the input of block " +
                   std::to_string(probe));

  try {
    std::vector<Polynomial> numerator(count), denominator(count);
    for (int i : kept) {
      numerator[i] = blocksByNumber[i]->Numerator();
      denominator[i] = blocksByNumber[i]->Denominator();
    }
    // The coefficient of y_c in the equation of block d, moved to its left-hand side.
    auto linkTerm = [&](int c, int d) {
      Polynomial term = numerator[d];
      if (links.At(c, d) != 2) PolyNegate(term);
      return term;
    };
    std::vector<std::vector<Polynomial>> m(k, std::vector<Polynomial>(k));
    std::vector<Polynomial> rhs(k);
    for (int r = 0; r < k; ++r) {
      const int c = kept[r];
      for (int col = 0; col < k; ++col) {
        const int d = kept[col];
        if (links.At(c, d) != 0) m[r][col] = linkTerm(c, d);
        if (c == d) {
          // A block feeding itself keeps that term beside its own denominator.
          Polynomial diagonal = denominator[d];
          if (m[r][col].Present()) PolyAddTo(diagonal, m[r][col]);
          m[r][col] = std::move(diagonal);
        }
      }
    }
    for (int col = 0; col < k; ++col)
      if (links.At(e, kept[col]) != 0) {
        rhs[col] = linkTerm(e, kept[col]);
        PolyNegate(rhs[col]);
      }

    Polynomial newD = PolyMatrixDeterminant(m, budget);
    if (IsZero(newD)) return Refused("The characteristic polynomial of the scheme is zero");
    Polynomial newN;
    if (watched == e) {
      newN = newD;  // the probe watches the entry itself
    } else {
      m[watchedRow] = std::move(rhs);
      newN = PolyMatrixDeterminant(m, budget);
    }
    N = std::move(newN);
    D = std::move(newD);
  } catch (const CompositionTooLarge& error) {
    return Refused(error.what());
  } catch (const PolynomialRangeError&) {
    return Refused("The transfer function exceeds degree 255");
  } catch (const ArithmeticOverflow&) {
    return Refused("Arithmetic overflow in the transfer function");
  }
  return {};
}

}  // namespace veltan
