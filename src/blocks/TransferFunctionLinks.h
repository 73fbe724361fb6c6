// Links whose transfer function the user types as polynomial coefficients (codes 28 and 46, one
// type): W(p) = N(p)/D(p) = (a0 + a1 p + ... + am p^m) / (b0 + b1 p + ... + bn p^n).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scheme/BlockObject.h"

namespace veltan {

// 28, 46: W(p) = N(p) / D(p).
// Constant step, the backward-difference image p -> (1 - z^-1)/h:
//   A0 y(k) = sum_j B_j x(k-j) - sum_(j>=1) A_j y(k-j),
//   A_j = (-1)^j sum_(i>=j) b_i C(i,j) / h^i,  B_j = (-1)^j sum_(i>=j) a_i C(i,j) / h^i.
// Variable step, n states (D of degree n, normalised: alpha_i = b_i / b_n, d = a_n / b_n,
// c_i = (a_i - a_n alpha_i) / b_n):  y = s_n + d x,  ds_1 = -alpha_0 s_n + c_0 x,
//   ds_i = s_(i-1) - alpha_(i-1) s_n + c_(i-1) x.  Zero leading coefficients of D lower the
//   order; the states beyond it stay put.
// Initial values ("H.y." beside each coefficient): beside b_i the i-th derivative of y at the
// start, beside a_i that of x; the values before the first step are their backward differences,
// y(-1-j) = sum_(i<=j) (-1)^i C(j,i) h^i y^(i)(0), and the output starts at y(0).
class TypedTransferFunction final : public BlockObject {
 public:
  // Degrees above this are refused by the dialog (a polynomial's degree is a byte).
  static constexpr int kLargestDegree = 255;

  void SetDefaults() override;
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void OutputFromState(const RunContext& run, int offset, const StateVector& s) override;
  void StateDerivatives(const RunContext& run, int offset, const StateVector& s,
                        StateVector& ds) override;
  Polynomial Numerator() const override { return numerator_; }
  Polynomial Denominator() const override { return denominator_; }
  void ResetState(const RunContext& run) override;
  void SaveToFile(BinaryWriter& out) const override;
  void ListParameters(ParameterTable& table) const override;
  std::vector<NamedParameter> NamedParameters() const override;
  bool StoreParameter(std::string_view name, Extended value) override;
  void LoadFromFile(BinaryReader& in) override;
  std::string RunRefusal(const RunContext& run) const override;

  // N and D as given (each with at least one coefficient); the initial values return to 0.
  void SetTransferFunction(const Polynomial& numerator, const Polynomial& denominator);

 private:
  // Both polynomials to the given degrees, keeping the coefficients they share.
  void Resize(int m, int n);

  Polynomial numerator_, denominator_;
  std::vector<Real48> numeratorInitial_, denominatorInitial_;  // "H.y."
  // The run's work: difference coefficients, histories (index j: j steps back), state form.
  std::vector<Extended> b_, a_;
  std::vector<Real48> inputs_, outputs_;
  int states_ = 0;  // the degree of D at the reset: the run's states of the block
  int order_ = 0;   // ... without the zero leading coefficients
  Extended feedthrough_ = 0;
  std::vector<Extended> alpha_, c_;
};

}  // namespace veltan
