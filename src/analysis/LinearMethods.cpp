/*
 * Adapts the linear analysis methods to typed results. Each entry point fills the MethodResult
 * base from its listing method by assigning to that base part, then adds the parsed numbers only
 * when that listing reported no error. The roots entry point also chooses which of N and D to
 * factor, and the animation helpers check and step a parameter range.
 */
#include "analysis/LinearMethods.h"

#include <cmath>
#include <cstdio>

namespace veltan {

namespace {

// A complex number with six significant digits in each part ("-0.5 + j0.866025", "-2").
std::string ComplexValue(Extended re, Extended im) {
  char buffer[96];
  if (im == 0) {
    // A zero imaginary part prints the real part alone; -0.5 and -0.866025 give "-0.5 -
    // j0.866025".
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(re));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.6g %c j%.6g", static_cast<double>(re),
                  im < 0 ? '-' : '+', static_cast<double>(std::fabs(im)));
  }
  return buffer;
}

SquareFunctionalResult SquareFunctionalOfPolynomial(const Polynomial& c) {
  SquareFunctionalResult out;
  static_cast<MethodResult&>(out) = SquareFunctionalPrint(c);
  out.polynomial = c;
  // T2 is computed only when the listing accepted the polynomial.
  if (out.error.empty()) out.T2 = ComputeSquareFunctional(out.polynomial).T2;
  return out;
}

}  // namespace

FrequencyCharacteristicResult FrequencyCharacteristicOf(
    const TransferFunction& w, const FrequencyCharacteristicOptions& options) {
  FrequencyCharacteristicResult out;
  static_cast<MethodResult&>(out) =
      FrequencyCharacteristic(w.N, w.D, static_cast<int>(options.characteristic), options.range);
  out.characteristic = options.characteristic;
  // x and y copy the first curve of the first plot, when one exists.
  if (!out.plots.empty() && !out.plots.front().curves.empty()) {
    out.x = out.plots.front().curves.front().x;
    out.y = out.plots.front().curves.front().y;
  }
  return out;
}

MarginsResult MarginsOf(const TransferFunction& w, const MarginsOptions&) {
  MarginsResult out;
  static_cast<MethodResult&>(out) = MarginsMethod(w.N, w.D);
  // The margins are computed even when the listing reported an error.
  out.margins = ComputeStabilityMargins(w.N, w.D);
  return out;
}

RouthMethodResult RouthOf(const TransferFunction& w, const RouthOptions&) {
  RouthMethodResult out;
  static_cast<MethodResult&>(out) = RouthMethod(w.D);
  if (out.error.empty()) {
    out.routh = RouthTable(w.D);
    // An undeterminable table is never counted as stable.
    out.stable = out.routh.determinable && out.routh.rightRoots == 0;
  }
  return out;
}

HurwitzMethodResult HurwitzOf(const TransferFunction& w, const HurwitzOptions&) {
  HurwitzMethodResult out;
  static_cast<MethodResult&>(out) = HurwitzMethod(w.D);
  if (out.error.empty()) out.hurwitz = HurwitzDeterminants(w.D);
  return out;
}

MikhailovMethodResult MikhailovOf(const TransferFunction& w, const MikhailovOptions& options) {
  MikhailovMethodResult out;
  static_cast<MethodResult&>(out) = MikhailovMethod(w.D);
  if (!out.error.empty()) return out;
  out.criterion = MikhailovCriterion(w.D);
  if (!options.hodograph) return out;
  FrequencyRange range = options.range;
  // The hodograph always uses the linear grid, whatever logPoints the options carry.
  range.logPoints = 0;
  const MethodResult hodograph = MikhailovHodograph(w.D, range);
  // A bad range is kept apart from error, so the criterion above is still returned.
  if (!hodograph.error.empty())
    out.rangeError = hodograph.error;
  else
    out.plots = hodograph.plots;
  return out;
}

ErrorCoefficientsResult ErrorCoefficientsOf(const TransferFunction& w,
                                            const ErrorCoefficientsOptions& options) {
  ErrorCoefficientsResult out;
  static_cast<MethodResult&>(out) = ErrorCoefficientsMethod(w.N, w.D, options.count);
  if (!out.error.empty()) return out;
  out.C = ComputeErrorCoefficients(w.N, w.D, options.count).C;
  for (size_t i = 0; i < out.C.size(); ++i) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(out.C[i]));
    // Lines read "C0 = value", "C1 = value", and so on, in six significant digits.
    out.values.push_back("C" + std::to_string(i) + " = " + buffer);
  }
  return out;
}

SquareFunctionalResult SquareFunctionalOfCoefficients(
    const SquareFunctionalByCoefficientsOptions& options) {
  return SquareFunctionalOfPolynomial(Polynomial::FromCoefficients(options.coefficients));
}

SquareFunctionalResult SquareFunctionalOfRoots(const SquareFunctionalByRootsOptions& options) {
  const PolynomialFromRoots formed = PolynomialWithRoots(options.re, options.im);
  if (!formed.error.empty()) {
    SquareFunctionalResult out;
    out.error = formed.error;
    return out;
  }
  return SquareFunctionalOfPolynomial(formed.p);
}

SquareFunctionalResult SquareFunctionalOfDenominator(const TransferFunction& w) {
  return SquareFunctionalOfPolynomial(w.D);
}

std::vector<std::string> RootValues(const std::vector<RootList>& lists) {
  std::vector<std::string> values;
  for (const RootList& roots : lists)
    for (int t = 0; t < roots.Count(); ++t)
      values.push_back("s" + std::to_string(t) + " = " + ComplexValue(roots.re[t], roots.im[t]));
  return values;
}

const RootList* RootsResult::Exported() const {
  // The denominator's roots are preferred; when both lists exist and the denominator has none, the
  // numerator's are used.
  const RootList* last = denominator ? &*denominator : numerator ? &*numerator : nullptr;
  if (last && last->Count() == 0 && numerator && denominator) last = &*numerator;
  return last;
}

RootsResult RootsOf(const TransferFunction& w, const RootsOptions& options) {
  const int code = static_cast<int>(options.shown);
  // 41, 43 and 45 factor N; every code except 41 and 43 factors D, so 45 factors both.
  const bool numerator = code == 41 || code == 43 || code == 45;
  const bool denominator = code != 41 && code != 43;
  std::vector<RootList> lists;
  std::vector<std::string> captions;
  RootsResult out;
  if (numerator) {
    lists.push_back(FindRoots(w.N));
    // The N(s)/D(s) captions tell the two lists apart only when both are shown.
    captions.push_back(code == 45 ? "N(s)" : "Indicator");
    out.numerator = lists.back();
  }
  if (denominator) {
    lists.push_back(FindRoots(w.D));
    captions.push_back(code == 45 ? "D(s)" : "Indicator");
    out.denominator = lists.back();
  }
  static_cast<MethodResult&>(out) = RootsListing(lists);
  if (!out.error.empty()) return out;
  out.values = RootValues(lists);
  for (const RootList& roots : lists)
    if (!roots.Complete())
      out.incomplete.push_back("Found " + std::to_string(roots.Count()) + " of " +
                               std::to_string(roots.degree) + " roots");
  // Only codes from 43 up also get the root field.
  if (code >= 43) out.field = RootField(lists, captions);
  return out;
}

std::optional<std::string> RootsAnimationRefusal(const RootsAnimationOptions& options) {
  if (options.steps > kMaxAnimationSteps) return std::string(" Maximum points may be 5 ");
  if (options.steps < 2) return std::string(" Minimum points may be 2 ");
  return std::nullopt;
}

Extended RootsAnimationValue(const RootsAnimationOptions& options, int v) {
  // v counts from 1: begin 0, end 1 and 5 steps give a step of 0.25, so v = 1 yields 0 and v = 5
  // yields 1.
  const Extended step = (options.end - options.begin) / (options.steps - 1);
  return options.begin + (v - 1) * step;
}

}  // namespace veltan
