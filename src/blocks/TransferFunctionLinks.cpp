/*
 * Implements the typed transfer-function link in two forms built from the same coefficients: a
 * backward-difference equation for constant-step runs and a companion state form for variable-step
 * runs. ResetState derives both from the current polynomials and h: the difference coefficients
 * and pre-start histories that Step uses, and the normalised alpha, c and feedthrough that
 * OutputFromState and StateDerivatives use. Editing through the dialog, StoreParameter or a file
 * load changes only the polynomials and initial values, so the derived arrays keep what the last
 * reset built. RunRefusal screens out the cases the reset and the step cannot handle.
 */
#include "blocks/TransferFunctionLinks.h"

#include <algorithm>
#include <cmath>

namespace veltan {

namespace {

// Rows 0..n of Pascal's triangle, exact in Extended far beyond any usable degree.
std::vector<std::vector<Extended>> Binomials(int n) {
  std::vector<std::vector<Extended>> c(n + 1);
  for (int i = 0; i <= n; ++i) {
    c[i].assign(i + 1, 1);
    // Each interior entry is the sum of the two entries above it; the ends of the row keep the 1
    // set by assign.
    for (int j = 1; j < i; ++j) c[i][j] = c[i - 1][j - 1] + c[i - 1][j];
  }
  return c;
}

// The coefficients of P((1 - z^-1)/h) in powers of z^-1.
std::vector<Extended> BackwardDifferenceImage(const Polynomial& p, Extended h) {
  const int n = p.degree;
  const auto c = Binomials(n);
  std::vector<Extended> image(n + 1, 0);
  Extended hPower = 1;  // h^i
  for (int i = 0; i <= n; ++i) {
    const Extended term = Extended(p.coef[i]) / hPower;
    // Each term a_i p^i becomes a_i/h^i (1 - z^-1)^i, whose z^-j term carries the sign (-1)^j and
    // the factor C(i,j); for example, b0 + b1 p at h = 0.1 gives {b0 + 10 b1, -10 b1}.
    for (int j = 0; j <= i; ++j) image[j] += (j % 2 == 0 ? term : -term) * c[i][j];
    hPower *= h;
  }
  return image;
}

// Samples before the first step from the initial derivatives: v(-1-j) = sum (-1)^i C(j,i)
// h^i v^(i)(0), for j = 0..count-1, written to history[1..count].
void InitialHistory(const std::vector<Real48>& derivatives, Extended h,
                    std::vector<Real48>& history, int count) {
  const auto c = Binomials(count);
  for (int j = 0; j < count; ++j) {
    Extended value = 0, hPower = 1;
    // Sample j uses derivatives only up to order j, and derivatives that were not given count as
    // 0; for example, j = 1 gives v(-2) = v(0) - h v'(0).
    for (int i = 0; i <= j && i < static_cast<int>(derivatives.size()); ++i) {
      const Extended term = hPower * Extended(derivatives[i]) * c[j][i];
      value += i % 2 == 0 ? term : -term;
      hPower *= h;
    }
    history[j + 1] = value;
  }
}

// Degree of p without its zero leading coefficients; -1 when every coefficient is 0.
int EffectiveDegree(const Polynomial& p) {
  for (int i = p.degree; i >= 0; --i)
    if (Extended(p.coef[i]) != 0) return i;
  return -1;
}

int DegreeFrom(Extended value) {
  // Truncates toward zero, then clamps to 0..kLargestDegree: 3.9 gives 3, -2 gives 0 and 300 gives
  // 255. This keeps the byte cast in ResizePolynomial from wrapping.
  return static_cast<int>(
      std::clamp<Extended>(std::trunc(value), 0, TypedTransferFunction::kLargestDegree));
}

void ResizePolynomial(Polynomial& p, int degree) {
  // Keeps the coefficient count at degree + 1; SaveToFile, LoadFromFile and the dialog loops rely
  // on it.
  p.coef.resize(degree + 1);
  p.degree = static_cast<std::uint8_t>(degree);
}

std::string Indexed(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

void TypedTransferFunction::SetDefaults() {
  SetTransferFunction(Polynomial::Constant(1), Polynomial::Constant(1));
}

void TypedTransferFunction::SetTransferFunction(const Polynomial& numerator,
                                                const Polynomial& denominator) {
  numerator_ = numerator;
  denominator_ = denominator;
  // Resizing each polynomial to its own degree makes its coefficient count agree with that degree
  // even when the given vectors do not.
  ResizePolynomial(numerator_, numerator_.degree);
  ResizePolynomial(denominator_, denominator_.degree);
  numeratorInitial_.assign(numerator_.degree + 1, Real48());
  denominatorInitial_.assign(denominator_.degree + 1, Real48());
  inputs_.assign(numerator_.degree + 1, Real48());
  outputs_.assign(denominator_.degree + 1, Real48());
}

void TypedTransferFunction::Resize(int m, int n) {
  ResizePolynomial(numerator_, m);
  ResizePolynomial(denominator_, n);
  // The histories keep their old sizes; Step sizes its loops from b_ and a_, which only the reset
  // rebuilds.
  numeratorInitial_.resize(m + 1);
  denominatorInitial_.resize(n + 1);
}

void TypedTransferFunction::Open(OpenContext& context) {
  ParameterDialog& dialog = context.dialog;
  Real48 m = numerator_.degree, n = denominator_.degree;
  // The degrees are edited on copies, so cancelling this first dialog leaves the block unchanged.
  if (!dialog.EditValues({{"m", &m, nullptr}, {"n", &n, nullptr}})) return;
  Resize(DegreeFrom(m), DegreeFrom(n));
  auto editCoefficients = [&](const char* name, Polynomial& p, std::vector<Real48>& initial) {
    for (int i = 0; i <= p.degree; ++i) {
      const std::string coefficient = Indexed(name, i), value = Indexed("H.y.", i);
      // Each dialog edits a coefficient and its initial value in place. A cancel skips the
      // remaining dialogs but keeps the values already accepted, and the denominator is edited
      // only if the numerator was finished.
      if (!dialog.EditValues(
              {{coefficient.c_str(), &p.coef[i], nullptr}, {value.c_str(), &initial[i], nullptr}}))
        return false;
    }
    return true;
  };
  if (editCoefficients("a", numerator_, numeratorInitial_))
    editCoefficients("b", denominator_, denominatorInitial_);
}

void TypedTransferFunction::ResetState(const RunContext& run) {
  const int m = numerator_.degree, n = denominator_.degree;
  const Extended h = run.h;
  b_ = BackwardDifferenceImage(numerator_, h);
  a_ = BackwardDifferenceImage(denominator_, h);
  inputs_.assign(m + 1, Real48());
  outputs_.assign(n + 1, Real48());
  // The histories are resized here because Resize leaves them alone; index 0 stays 0 until Step
  // writes the current value there.
  InitialHistory(numeratorInitial_, h, inputs_, m);
  InitialHistory(denominatorInitial_, h, outputs_, n);
  // y(0) is the 0th derivative, the value typed beside b0.
  Output = denominatorInitial_[0];

  states_ = n;
  // An all-zero denominator gives order 0, which keeps the indexing below in range; RunRefusal
  // rejects that case.
  order_ = std::max(EffectiveDegree(denominator_), 0);
  const Extended lead = denominator_.coef[order_];
  alpha_.assign(order_ + 1, 0);
  c_.assign(order_ + 1, 0);
  feedthrough_ = 0;
  if (lead == 0) return;  // a zero denominator: refused before any run
  // For example, W = 1/(1 + 2p) gives order 1, lead 2 and an = 0 (as m = 0), so alpha = {0.5, 1},
  // c0 = 0.5 and the feedthrough is 0; that is, ds = 0.5 (x - s) and y = s.
  const Extended an = order_ <= m ? Extended(numerator_.coef[order_]) : 0;
  feedthrough_ = an / lead;
  for (int i = 0; i <= order_; ++i) {
    alpha_[i] = Extended(denominator_.coef[i]) / lead;
    const Extended ai = i <= m ? Extended(numerator_.coef[i]) : 0;
    c_[i] = (ai - an * alpha_[i]) / lead;
  }
}

void TypedTransferFunction::Step(const RunContext&) {
  // The work arrays are the reset's: the degrees may have been edited since.
  if (!Inputs[0] || a_.empty()) return;
  const int m = static_cast<int>(b_.size()) - 1, n = static_cast<int>(a_.size()) - 1;
  inputs_[0] = Inputs[0]->Output;
  Extended sum = 0;
  for (int j = 0; j <= m; ++j) sum += b_[j] * Extended(inputs_[j]);
  for (int j = 1; j <= n; ++j) sum -= a_[j] * Extended(outputs_[j]);
  // For example, with 1/(1 + 2p) and h = 0.1, A = {21, -20} and B = {1}, so y(k) = (x(k) + 20
  // y(k-1)) / 21.
  Output = sum / a_[0];
  for (int j = m; j >= 1; --j) inputs_[j] = inputs_[j - 1];
  // The new output goes into slot 0 before the shift, so it ends up in slot 1 as the y(k-1) of the
  // next step; the inputs shift the same way, and the next step overwrites their slot 0.
  outputs_[0] = Output;
  for (int j = n; j >= 1; --j) outputs_[j] = outputs_[j - 1];
}

void TypedTransferFunction::OutputFromState(const RunContext&, int offset, const StateVector& s) {
  // With order 0 there are no live states, so y is the feedthrough times x, which is a0/b0 times
  // x.
  const Extended last = order_ > 0 ? Extended(s[offset + order_ - 1]) : 0;
  Output = last + feedthrough_ * InputValue(0);
}

void TypedTransferFunction::StateDerivatives(const RunContext&, int offset, const StateVector& s,
                                             StateVector& ds) {
  const Extended x = InputValue(0);
  // All of states_ is cleared, so the states beyond the effective order stay constant.
  for (int i = 0; i < states_; ++i) ds[offset + i] = 0;
  if (order_ == 0) return;
  const Extended last = s[offset + order_ - 1];
  ds[offset] = -alpha_[0] * last + c_[0] * x;
  for (int i = 1; i < order_; ++i)
    ds[offset + i] = Extended(s[offset + i - 1]) - alpha_[i] * last + c_[i] * x;
}

std::string TypedTransferFunction::RunRefusal(const RunContext& run) const {
  if (EffectiveDegree(denominator_) < 0)
    return "the denominator b0 ... b" + std::to_string(denominator_.degree) + " is 0";
  // A denominator of degree 0 gets this check in variable-step runs as well.
  const bool stepped = !run.variableStep || denominator_.degree == 0;
  // Element 0 of the image is A0 = b0 + b1/h + ... + bn/h^n, the divisor in Step; for example, D =
  // 1 - 0.1 p at h = 0.1 gives 0.
  if (stepped && BackwardDifferenceImage(denominator_, run.h)[0] == 0)
    return "b0 + b1/h + ... + bn/h^n is 0 at the step " + FormatTableValue(run.h) +
           ": the difference equation would divide by zero";
  if (run.variableStep && EffectiveDegree(numerator_) > EffectiveDegree(denominator_))
    return "the numerator's degree exceeds the denominator's: the variable step needs m <= n";
  // An empty string means the run may go ahead.
  return {};
}

void TypedTransferFunction::SaveToFile(BinaryWriter& out) const {
  for (const Polynomial* p : {&numerator_, &denominator_}) {
    out.WriteByte(p->degree);
    // Each polynomial is written as one degree byte followed by degree + 1 coefficients, the
    // numerator first; the initial values are not written.
    for (const Real48& c : p->coef) out.WriteReal48(c);
  }
}

void TypedTransferFunction::LoadFromFile(BinaryReader& in) {
  Polynomial read[2];
  for (Polynomial& p : read) {
    p.degree = in.ReadByte();
    p.coef.resize(p.degree + 1);
    for (Real48& c : p.coef) c = in.ReadReal48();
  }
  // Loading through SetTransferFunction sets the initial values and histories back to zero.
  SetTransferFunction(read[0], read[1]);
}

void TypedTransferFunction::ListParameters(ParameterTable& table) const {
  table.ListParameter(true, "m", numerator_.degree);
  for (int i = 0; i <= numerator_.degree; ++i)
    table.ListParameter(false, Indexed("a", i), numerator_.coef[i]);
  table.ListParameter(false, "n", denominator_.degree);
  for (int i = 0; i <= denominator_.degree; ++i)
    table.ListParameter(false, Indexed("b", i), denominator_.coef[i]);
}

// The degrees and the coefficients, as the table lists them: m, a0..am, n, b0..bn.
std::vector<NamedParameter> TypedTransferFunction::NamedParameters() const {
  // The degrees are offered as whole numbers from 0 to kLargestDegree, the same range that
  // DegreeFrom enforces.
  constexpr ParameterRule kDegree = WholeFrom(0, kLargestDegree);
  std::vector<NamedParameter> named;
  named.push_back({"m", Extended(numerator_.degree), kDegree, ""});
  for (int i = 0; i <= numerator_.degree; ++i)
    named.push_back({Indexed("a", i), Extended(numerator_.coef[i]), {}, ""});
  named.push_back({"n", Extended(denominator_.degree), kDegree, ""});
  for (int i = 0; i <= denominator_.degree; ++i)
    named.push_back({Indexed("b", i), Extended(denominator_.coef[i]), {}, ""});
  return named;
}

bool TypedTransferFunction::StoreParameter(std::string_view name, Extended value) {
  if (name == "m") {
    // Changing one degree keeps the other polynomial's degree, and keeps the coefficients the old
    // and new sizes share.
    Resize(DegreeFrom(value), denominator_.degree);
    return true;
  }
  if (name == "n") {
    Resize(numerator_.degree, DegreeFrom(value));
    return true;
  }
  if (name.size() < 2 || (name[0] != 'a' && name[0] != 'b')) return false;
  Polynomial& p = name[0] == 'a' ? numerator_ : denominator_;
  int i = 0;
  for (char c : name.substr(1)) {
    // Stopping as soon as i passes the degree keeps i from overflowing on a long run of digits.
    if (c < '0' || c > '9' || i > p.degree) return false;
    i = i * 10 + (c - '0');
  }
  // Comparing against the rebuilt name rejects forms with leading zeros, such as a01, so each
  // coefficient has exactly one name; b2 on a first-degree denominator also returns false.
  if (i > p.degree || name != Indexed(name[0] == 'a' ? "a" : "b", i)) return false;
  p.coef[i] = Real48(value);
  return true;
}

}  // namespace veltan
