/*
 * Holds the square functional window's state between its widgets and the calculation: Show resets
 * it, Ok sizes the grid for the chosen order and input kind, and Solve reads the grid back. Ok
 * must run before Solve, because Solve walks the columns and uses the byRoots choice that Ok set.
 * Solve turns the texts into a polynomial, either straight from the coefficients or through
 * PolynomialWithRoots, passes it to ComputeSquareFunctional and writes each Tk^2 into the results.
 * The enabled flags flip at each step, so only OK or only Solve is active at a time.
 */
#include "analysis/SquareFunctionalCalculation.h"

#include "analysis/PolynomialRootsCalculation.h"
#include "analysis/QualityEstimates.h"
#include "scheme/Parameters.h"

namespace veltan {

void SquareFunctionalCalculation::Show() {
  order = 3;
  byRoots = false;
  columns.clear();
  grid.clear();
  results.clear();
  okEnabled = orderEnabled = choiceEnabled = true;
  gridEnabled = solveEnabled = false;
}

std::string SquareFunctionalCalculation::Ok(const std::string& orderText, bool roots) {
  std::string error;
  const int n = ParseOrder(orderText, 1, kMaxOrder, error);
  // A parse error returns here, before any field has changed.
  if (!error.empty()) return error;
  order = n;
  byRoots = roots;
  columns.clear();
  if (roots) {
    for (int i = 1; i <= n; ++i) columns.push_back("X" + std::to_string(i));
    // The default roots are n real roots at 1 (Re 1, Im 0), so with n = 3 the defaults form (s -
    // 1)^3.
    grid = {std::vector<std::string>(n, "1"), std::vector<std::string>(n, "0")};
  } else {
    for (int i = 0; i <= n; ++i) columns.push_back("C" + std::to_string(i));
    grid = {std::vector<std::string>(n + 1, "1")};
  }
  results.assign(n, "");
  okEnabled = orderEnabled = choiceEnabled = false;
  gridEnabled = solveEnabled = true;
  return "";
}

std::string SquareFunctionalCalculation::Solve(const std::vector<std::vector<std::string>>& texts) {
  const size_t rows = byRoots ? 2 : 1;
  std::vector<std::vector<Extended>> values(rows);
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < columns.size(); ++c) {
      // A grid with fewer rows or cells than expected reads as empty text instead of indexing past
      // its end.
      const std::string text = r < texts.size() && c < texts[r].size() ? texts[r][c] : "";
      const auto value = ParseParameterText(text);
      if (!value) {
        const std::string cell = byRoots ? (r == 0 ? "Re " : "Im ") + columns[c] : columns[c];
        return cell + ": '" + text + "' is not a valid number";
      }
      values[r].push_back(*value);
    }
  Polynomial p;
  if (byRoots) {
    const PolynomialFromRoots formed = PolynomialWithRoots(values[0], values[1]);
    if (!formed.error.empty()) return formed.error;
    p = formed.p;
  } else {
    p = Polynomial::FromCoefficients(values[0]);
  }
  const SquareFunctional functional = ComputeSquareFunctional(p);
  if (!functional.error.empty()) return functional.error;
  // The grid and results change only once every parse and the functional have succeeded, and the
  // copy loop stops at the shorter of T2 and results.
  grid = texts;
  results.assign(order, "");
  for (size_t k = 0; k < functional.T2.size() && k < results.size(); ++k)
    results[k] = FormatGeneral(functional.T2[k], 10, 2);
  gridEnabled = solveEnabled = false;
  okEnabled = orderEnabled = choiceEnabled = true;
  return "";
}

}  // namespace veltan
