// The "Square Functional Calculation" window without its widgets: the order, the choice between
// coefficients and roots, the polynomial's grid and the result grid T1..Tn. OK sizes the grid;
// Solve forms the polynomial (from the roots when chosen) and shows each Tk^2.
#pragma once

#include <string>
#include <vector>

namespace veltan {

class SquareFunctionalCalculation {
 public:
  static constexpr int kMaxOrder = 20;

  // On show: order "3", coefficients chosen, OK, the order and the choice enabled.
  void Show();
  // OK: for coefficients one row C0..Cn of "1"; for roots the rows Re ("1") and Im ("0") of
  // X1..Xn. An error text (nothing changes) or "".
  std::string Ok(const std::string& orderText, bool roots);
  // Solve with the grid's texts (row by row): an error text (nothing changes) or "".
  std::string Solve(const std::vector<std::vector<std::string>>& texts);

  int order = 3;
  bool byRoots = false;
  std::vector<std::string> columns;            // "C0".."Cn" or "X1".."Xn"
  std::vector<std::vector<std::string>> grid;  // one row (coefficients) or two (Re, Im)
  std::vector<std::string> results;            // Tk^2 under "T1".."Tn"
  bool okEnabled = true, orderEnabled = true, choiceEnabled = true;
  bool gridEnabled = false, solveEnabled = false;
};

}  // namespace veltan
