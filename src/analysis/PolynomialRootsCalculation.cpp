/*
 * The state of a polynomial-roots dialog, kept apart from its widgets. Show resets it to order 2.
 * Ok reads the order, sizes the coefficient and root grids, and moves the enabling over to the
 * grid and Solve. Solve parses the coefficients, finds the roots, fills the root rows and hands
 * the enabling back to OK, so the calls cycle Show, Ok, Solve, Ok and so on.
 */
#include "analysis/PolynomialRootsCalculation.h"

#include <cmath>

#include "analysis/RootFinder.h"
#include "scheme/Parameters.h"

namespace veltan {

// A value with a fractional part, such as "2.5", is refused before the range test. On any error
// the function returns 0, so callers must test error rather than the return value.
int ParseOrder(const std::string& text, int low, int high, std::string& error) {
  const auto value = ParseParameterText(text);
  if (!value || *value != std::trunc(*value)) {
    error = "'" + text + "' is not a valid integer value";
    return 0;
  }
  if (*value < low || *value > high) {
    error = "The order must lie between " + std::to_string(low) + " and " + std::to_string(high);
    return 0;
  }
  // Clears any earlier message, so an empty error means success.
  error.clear();
  return static_cast<int>(*value);
}

void PolynomialRootsCalculation::Show() {
  order = 2;
  coefficients.assign(order + 1, "");
  rootRe.assign(order, "");
  rootIm.assign(order, "");
  okEnabled = orderEnabled = true;
  gridEnabled = solveEnabled = rootsEnabled = false;
}

std::string PolynomialRootsCalculation::Ok(const std::string& orderText) {
  std::string error;
  const int n = ParseOrder(orderText, 1, kMaxOrder, error);
  // On error it returns before any member is touched, so the grids keep their old size.
  if (!error.empty()) return error;
  order = n;
  // The new coefficient cells start as "1"; the root cells start empty.
  coefficients.assign(n + 1, "1");
  rootRe.assign(n, "");
  rootIm.assign(n, "");
  okEnabled = orderEnabled = false;
  gridEnabled = solveEnabled = true;
  return "";
}

std::string PolynomialRootsCalculation::Solve(const std::vector<std::string>& texts) {
  std::vector<Extended> c;
  // Reads at most order+1 cells, ignoring any extra. A shorter list gives a polynomial of lower
  // degree.
  for (size_t i = 0; i < texts.size() && i <= static_cast<size_t>(order); ++i) {
    const auto value = ParseParameterText(texts[i]);
    // The first unparsable cell aborts with its index, as in "C2: 'x' is not a valid number",
    // before any member changes.
    if (!value) return "C" + std::to_string(i) + ": '" + texts[i] + "' is not a valid number";
    c.push_back(*value);
  }
  coefficients.assign(texts.begin(), texts.begin() + c.size());
  const RootList roots = FindRoots(Polynomial::FromCoefficients(c));
  // The root rows are blanked before filling, so roots from an earlier solve never linger, and
  // roots beyond the order are dropped.
  rootRe.assign(order, "");
  rootIm.assign(order, "");
  for (int t = 0; t < roots.Count() && t < order; ++t) {
    rootRe[t] = ShortScientific1(roots.re[t]);
    rootIm[t] = ShortScientific1(roots.im[t]);
  }
  note = roots.byEigenvalues ? kRootsByEigenvalues : "";
  gridEnabled = solveEnabled = false;
  okEnabled = orderEnabled = true;
  // Even when no root is found, the state has already switched back to OK.
  return roots.Count() == 0 ? "Not found roots" : "";
}

}  // namespace veltan
