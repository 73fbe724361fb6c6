/*
 * Tunes P, PI or PID regulators for a plant with two loops by a fixed rule on one polynomial
 * coefficient, and lays the results out for display. SynthesizeRegulators cuts the plant's
 * polynomials to the degrees the rule uses and tunes RG2 on N1. It then closes the inner loop and
 * puts it in series with W3 to tune RG1, and finally tunes RG2 again on the characteristic
 * polynomial of the whole loop. SynthesizeFromFields and Synthesize check text fields or typed
 * options before calling it. Report turns a result into surface text and memo lines.
 */
#include "synthesis/RegulatorSynthesis.h"

#include <cmath>

#include "scheme/Parameters.h"

namespace veltan {

namespace {

std::string ValueText(Extended value) { return FormatGeneral(value, 6, 2); }

// An index past the stored coefficients reads as 0.
Extended Coefficient(const Polynomial& p, int i) {
  return i < static_cast<int>(p.coef.size()) ? Extended(p.coef[i]) : Extended(0);
}

// `p` cut to `degree` (padded with zeros below it); a note names the coefficients left out.
Polynomial CutTo(const Polynomial& p, int degree, const char* name,
                 std::vector<std::string>& notes) {
  // The result always has degree + 1 coefficients. Zero terms above the degree are dropped
  // silently, and nonzero ones are named. Cutting 1 + 2s + 3s^2 to degree 1 gives 1 + 2s and the
  // note "s^2".
  std::vector<Extended> c(degree + 1, 0);
  std::string dropped;
  for (int i = 0; i < static_cast<int>(p.coef.size()); ++i) {
    if (i <= degree)
      c[i] = p.coef[i];
    else if (Extended(p.coef[i]) != 0)
      dropped += (dropped.empty() ? "" : ", ") + std::string("s^") + std::to_string(i);
  }
  if (!dropped.empty())
    notes.push_back(std::string(name) + ": the terms in " + dropped + " are left out");
  return Polynomial::FromCoefficients(c);
}

// Closes the loop of regulator r around the plant n/d: numerator r.num n, characteristic
// polynomial r.den d + r.num n.
void CloseLoop(const Regulator& r, const Polynomial& n, const Polynomial& d, Polynomial& closedN,
               Polynomial& closedD) {
  // closedN must be computed first, because it is then added into closedD.
  PolyProduct(closedN, r.numerator, n);
  PolyProduct(closedD, r.denominator, d);
  PolyAddTo(closedD, closedN);
}

const char* RegulatorName(int which) { return which == 1 ? "RG1" : "RG2"; }

}  // namespace

std::string TuneByRule(int type, Extended c, Extended p, Extended q, Regulator& regulator) {
  if (type < 1 || type > 3) return "Regulator type must be 1, 2 or 3";
  // If p is 0, B is infinite or NaN; isfinite rejects both, and `!(B != 0)` rejects a zero c.
  const Extended A = c * q, B = c / p;
  // A coefficient of s equal to 0 gives B = 0 (and ti = 0 for PI and PID): the rule has no answer.
  if (!(B != 0) || !std::isfinite(A) || !std::isfinite(B))
    return "The coefficient of s is 0: the tuning rule cannot be applied";
  // The reset clears ti and td for a P regulator and removes values left from an earlier tuning.
  // On any error return above, the regulator is left untouched.
  regulator = Regulator{};
  regulator.type = type;
  switch (type) {
    case 1:
      // Example: with c = 2, p = 12 and q = 1, A = 2 and B = 1/6, so k = 2 / 0.55 ≈ 3.64.
      regulator.k = A / (3.3L * B);
      break;
    case 2:
      regulator.k = A / (2.9L * B);
      regulator.ti = 1.2L * A;
      break;
    default:
      regulator.k = A / (1.7L * B);
      regulator.ti = A;
      regulator.td = 0.5L * B;
      break;
  }
  const Extended k = regulator.k, ti = regulator.ti, td = regulator.td;
  if (type == 1) {
    regulator.numerator = Polynomial::FromCoefficients({k});
    regulator.denominator = Polynomial::FromCoefficients({1});
  } else {
    // Over the denominator ti s, these numerators give k (1 + 1/(ti s)) for PI and k (1 + 1/(ti s)
    // + td s) for PID.
    regulator.numerator = type == 2 ? Polynomial::FromCoefficients({k, k * ti})
                                    : Polynomial::FromCoefficients({k, k * ti, k * ti * td});
    regulator.denominator = Polynomial::FromCoefficients({0, ti});
  }
  return "";
}

SynthesisResult SynthesizeRegulators(const SynthesisPlant& plant, int type1, int type2) {
  SynthesisResult out;
  // M1 and M3 are cut to constants, N1 to degree 1 and N3 to degree 2.
  const Polynomial m1 = CutTo(plant.M1, 0, "M1(s)", out.notes);
  const Polynomial n1 = CutTo(plant.N1, 1, "N1(s)", out.notes);
  const Polynomial m3 = CutTo(plant.M3, 0, "M3(s)", out.notes);
  const Polynomial n3 = CutTo(plant.N3, 2, "N3(s)", out.notes);
  // Tunes from the coefficient of s of `on`. On failure it records the message with the
  // regulator's name and returns false.
  auto tune = [&](int which, int type, const Polynomial& on, Extended p, Extended q,
                  Regulator& regulator) {
    const std::string error = TuneByRule(type, Coefficient(on, 1), p, q, regulator);
    if (!error.empty()) out.error = error + " (" + RegulatorName(which) + ")";
    return error.empty();
  };
  // RG2 is tuned first, because the outer plant seen by RG1 includes the inner loop that RG2
  // closes.
  if (!tune(2, type2, n1, 12, 1, out.rg2)) return out;
  // The inner loop closed, in series with W3: the outer plant.
  Polynomial innerN, innerD, outerN, outerD;
  CloseLoop(out.rg2, m1, n1, innerN, innerD);
  PolyProduct(outerN, innerN, m3);
  PolyProduct(outerD, innerD, n3);
  if (!tune(1, type1, outerD, 12, 1, out.rg1)) return out;
  Polynomial loopN, loopD;
  CloseLoop(out.rg1, outerN, outerD, loopN, loopD);
  // The retune replaces the first RG2. If it fails, out.error is set, rg2 keeps its first tuning,
  // and rg1 stays as tuned against that first RG2.
  tune(2, type2, loopD, 30, 0.7L, out.rg2);
  return out;
}

namespace {

// The polynomial of one panel's fields; the problem when a field is refused.
std::string ReadFields(const PolynomialFields& fields, const std::string& name, bool numerator,
                       Polynomial& p) {
  const auto order = ParseParameterText(fields.order);
  // The order must be a non-negative whole number; a negative, fractional or unparsable one gets
  // this message.
  if (!order || *order < 0 || *order != std::floor(*order))
    return name + " order must be a whole number from 0 to " + std::to_string(kMaxSynthesisOrder);
  if (*order > kMaxSynthesisOrder) return numerator ? kMOrderTooBig : kNOrderTooBig;
  const int degree = static_cast<int>(*order);
  std::vector<Extended> c;
  for (int i = 0; i <= degree; ++i) {
    // A coefficient field missing for a degree within the order counts as not a number.
    const auto value = i < static_cast<int>(fields.coefficients.size())
                           ? ParseParameterText(fields.coefficients[i])
                           : std::nullopt;
    if (!value) return name + ": coefficient C" + std::to_string(i) + " is not a number";
    c.push_back(*value);
  }
  p = Polynomial::FromCoefficients(c);
  return "";
}

}  // namespace

SynthesisResult SynthesizeFromFields(const SynthesisFields& fields) {
  SynthesisPlant plant;
  // The panels hold references, so each ReadFields writes straight into plant. The first refused
  // panel, in the order M1, N1, M3, N3, ends the call.
  const struct {
    const PolynomialFields& fields;
    const char* name;
    bool numerator;
    Polynomial& p;
  } panels[] = {{fields.M1, "M1(s)", true, plant.M1},
                {fields.N1, "N1(s)", false, plant.N1},
                {fields.M3, "M3(s)", true, plant.M3},
                {fields.N3, "N3(s)", false, plant.N3}};
  for (const auto& panel : panels)
    if (std::string problem = ReadFields(panel.fields, panel.name, panel.numerator, panel.p);
        !problem.empty()) {
      SynthesisResult refused;
      refused.error = std::move(problem);
      return refused;
    }
  return SynthesizeRegulators(plant, fields.type1, fields.type2);
}

std::vector<std::string> RegulatorLines(const Regulator& regulator) {
  return {"k=" + ValueText(regulator.k), "ti=" + ValueText(regulator.ti),
          "td=" + ValueText(regulator.td)};
}

namespace {

MethodResult Report(const SynthesisResult& result, const char* first, const char* second) {
  MethodResult out;
  if (!result.error.empty()) {
    out.error = result.error;
    return out;
  }
  // The memo starts with the cut notes, followed by the headings and lines below.
  out.clearMemo = true;
  out.memo = result.notes;
  out.clearSurface = true;
  // Headings go at x 20 and value lines at x 40, 15 apart, with 25 more after each regulator. The
  // first heading is at y 150 and the second at 150 + 45 + 25 = 220.
  int y = 150;
  const struct {
    std::string heading;
    const Regulator& regulator;
  } parts[] = {{std::string("Coefficients of the regulator ") + first + " ", result.rg1},
               {std::string("Coefficients of the regulator ") + second + " ", result.rg2}};
  for (const auto& part : parts) {
    out.surface.push_back({20, y, part.heading});
    out.memo.push_back(part.heading);
    for (const std::string& line : RegulatorLines(part.regulator)) {
      y += 15;
      out.surface.push_back({40, y, line});
      out.memo.push_back(line);
    }
    y += 25;
  }
  out.waitOnSurface = true;
  return out;
}

}  // namespace

MethodResult SynthesisReport(const SynthesisResult& result) { return Report(result, "W1", "W2"); }

MethodResult SynthesisReportOfRegulators(const SynthesisResult& result) {
  return Report(result, "RG1", "RG2");
}

MethodResult SynthesisTypeList() {
  MethodResult list;
  list.memo = {" 1 - P regulator ", " 2 - PI regulator ", " 3 - PID regulator "};
  return list;
}

SynthesisResult Synthesize(const SynthesisOptions& options) {
  SynthesisResult result;
  const SynthesisPlant& plant = options.plant;
  // W1's orders first, then W3's, as the prompt form asked them.
  for (const auto* part : {&plant.N1, &plant.M1, &plant.N3, &plant.M3})
    if (part->degree > kMaxSynthesisOrder) {
      result.error = part == &plant.N1 || part == &plant.N3 ? kNOrderTooBig : kMOrderTooBig;
      return result;
    }
  // The types are checked before any tuning, so this message carries no regulator name, unlike the
  // one that SynthesizeRegulators adds.
  for (const int type : {options.type1, options.type2})
    if (type < 1 || type > 3) {
      result.error = "Regulator type must be 1, 2 or 3";
      return result;
    }
  return SynthesizeRegulators(plant, options.type1, options.type2);
}

}  // namespace veltan
