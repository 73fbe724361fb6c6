// The "Polinom roots calculation" window without its widgets: the order, the coefficient grid
// C0..Cn, the root grid X1..Xn (rows Re and Im), and which controls are enabled. OK sizes the
// grids from the order; Solve finds the roots of C0 + C1 s + ... + Cn s^n.
#pragma once

#include <string>
#include <vector>

namespace veltan {

class PolynomialRootsCalculation {
 public:
  static constexpr int kMaxOrder = 255;

  // On show: order 2, columns C0..C2, roots X1, X2; OK and the order enabled.
  void Show();
  // OK with the order edit's text: an error text (nothing changes) or "".
  std::string Ok(const std::string& orderText);
  // Solve with the coefficient grid's texts C0..Cn: an error text naming the bad cell (nothing
  // changes), "Not found roots", or "".
  std::string Solve(const std::vector<std::string>& coefficientTexts);

  int order = 2;
  std::vector<std::string> coefficients;    // C0..Cn
  std::vector<std::string> rootRe, rootIm;  // X1..Xn
  bool okEnabled = true, orderEnabled = true, gridEnabled = false, solveEnabled = false;
  bool rootsEnabled = false;
  // After Solve: a line for the user about how the roots were found ("" none).
  std::string note;
};

// An order typed in an edit: an integer between `low` and `high`, or the error text in `error`.
int ParseOrder(const std::string& text, int low, int high, std::string& error);

}  // namespace veltan
