// Synthesis of the two regulators of a cascade: the outer regulator RG1 and the inner RG2 around
// the plant parts W1 = M1(s)/N1(s) (inner) and W3 = M3(s)/N3(s) (outer), each regulator P, PI or
// PID, by a fixed tuning rule on the coefficient c of s of the polynomial it works on:
//   A = c q,  B = c / p;
//   P:   k = A/(3.3 B)
//   PI:  k = A/(2.9 B), ti = 1.2 A
//   PID: k = A/(1.7 B), ti = A, td = 0.5 B
// and the regulator k (1 + 1/(ti s) + td s) = (k + k ti s + k ti td s^2) / (ti s) (over 1 for P).
// The sequence: W1 is cut to M1 = m0, N1 = n0 + n1 s and W3 to M3 = m0, N3 = n0 + n1 s + n2 s^2;
// RG2 is tuned on N1 (p = 12, q = 1); the inner loop RG2 W1 closed and times W3 is the outer
// plant, RG1 is tuned on its denominator (p = 12, q = 1); RG2 is tuned again (p = 30, q = 0.7) on
// the characteristic polynomial of the outer loop closed through RG1.
#pragma once

#include <string>
#include <vector>

#include "analysis/MethodResult.h"
#include "core/Polynomial.h"

namespace veltan {

// Orders the synthesis takes: below 10.
inline constexpr int kMaxSynthesisOrder = 9;
inline constexpr const char* kNOrderTooBig = " N(p) polinom order too big, try again ";
inline constexpr const char* kMOrderTooBig = " M(p) polinom order too big, try again ";

struct SynthesisPlant {
  Polynomial M1, N1, M3, N3;
};

struct Regulator {
  int type = 1;  // 1 P, 2 PI, 3 PID
  Extended k = 0, ti = 0, td = 0;
  Polynomial numerator, denominator;
};

// The rule for one regulator; an error text when it cannot be applied (c = 0: B = 0 and, for PI
// and PID, ti = 0).
std::string TuneByRule(int type, Extended c, Extended p, Extended q, Regulator& regulator);

struct SynthesisResult {
  std::string error;
  Regulator rg1, rg2;
  // The plant coefficients the structure of the rule leaves out, as notes for the user.
  std::vector<std::string> notes;
};

SynthesisResult SynthesizeRegulators(const SynthesisPlant& plant, int type1, int type2);

// One polynomial of the "System Parameters" window: the text of its order field and the texts of
// its coefficient grid, constant term first (texts beyond the order are not read).
struct PolynomialFields {
  std::string order;
  std::vector<std::string> coefficients;
};

// What the window pair holds: the plant of "System Parameters" and the types checked in
// "Regulators Main Calculating" (1 P, 2 PI, 3 PID).
struct SynthesisFields {
  PolynomialFields M1, N1, M3, N3;
  int type1 = 1, type2 = 1;
};

// The window pair's computation, the same as the prompt form's. `error` names the first field
// refused: an order of 10 or more (kNOrderTooBig, kMOrderTooBig), an order that is not a whole
// number from 0, a coefficient that is not a number or is missing; else the synthesis's own.
// The window fills its six fields with RegulatorLines of rg1 and rg2, and may show `notes`.
SynthesisResult SynthesizeFromFields(const SynthesisFields& fields);

// The result lines of one regulator: "k=", "ti=", "td=" with the values.
std::vector<std::string> RegulatorLines(const Regulator& regulator);

// The prompt form's result on the drawing surface: "Coefficients of the regulator W1 " at
// (20, 150) with its three lines beneath, then regulator W2's.
MethodResult SynthesisReport(const SynthesisResult& result);

// What the synthesis asks, as values: the plant (orders below 10) and the regulators' types,
// with the dialog's defaults.
struct SynthesisOptions {
  SynthesisPlant plant{Polynomial::FromCoefficients({1}), Polynomial::FromCoefficients({1, 1}),
                       Polynomial::FromCoefficients({1}), Polynomial::FromCoefficients({1, 1, 1})};
  int type1 = 1;  // RG1, the outer regulator: 1 P, 2 PI, 3 PID
  int type2 = 1;  // RG2, the inner one
};

// The synthesis of the options' regulators: refuses an order of 10 or more (kNOrderTooBig,
// kMOrderTooBig) and a type other than 1..3, else SynthesizeRegulators. Asks nothing.
SynthesisResult Synthesize(const SynthesisOptions& options);

// The result as the desktop shows it: as SynthesisReport, with the regulators called by the
// names the dialog gives them, "Coefficients of the regulator RG1 " and "... RG2 ".
MethodResult SynthesisReportOfRegulators(const SynthesisResult& result);
// The memo's list of the regulator types, shown before they are asked.
MethodResult SynthesisTypeList();

}  // namespace veltan
