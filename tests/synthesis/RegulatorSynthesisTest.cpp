// The synthesis of a cascade's two regulators: the tuning rule, the sequence on a small plant
// worked by hand, and the prompt form.
#include <gtest/gtest.h>

#include "methods/AnalysisSession.h"
#include "nonlinear/NonlinearSchemes.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/CellCodes.h"
#include "shell/Workbench.h"
#include "support/Polynomials.h"
#include "methods/SynthesisMethods.h"

namespace veltan {
namespace {

TEST(RegulatorSynthesisTest, TheTuningRule) {
  // c = 6, p = 12, q = 1: A = 6, B = 0.5.
  const struct {
    int type;
    double k, ti, td;
    std::vector<double> numerator, denominator;
  } cases[] = {
      {1, 12 / 3.3, 0, 0, {12 / 3.3}, {1}},
      {2, 12 / 2.9, 7.2, 0, {12 / 2.9, 12 / 2.9 * 7.2}, {0, 7.2}},
      {3, 12 / 1.7, 6, 0.25, {12 / 1.7, 12 / 1.7 * 6, 12 / 1.7 * 6 * 0.25}, {0, 6}},
  };
  for (const auto& c : cases) {
    Regulator r;
    ASSERT_EQ("", TuneByRule(c.type, 6, 12, 1, r));
    EXPECT_NEAR(c.k, double(r.k), 1e-9);
    EXPECT_NEAR(c.ti, double(r.ti), 1e-9);
    EXPECT_NEAR(c.td, double(r.td), 1e-12);
    ASSERT_EQ(c.numerator.size(), r.numerator.coef.size());
    for (size_t i = 0; i < c.numerator.size(); ++i)
      EXPECT_NEAR(c.numerator[i], r.numerator.coef[i].ToDouble(), 1e-9);
    ASSERT_EQ(c.denominator.size(), r.denominator.coef.size());
    for (size_t i = 0; i < c.denominator.size(); ++i)
      EXPECT_NEAR(c.denominator[i], r.denominator.coef[i].ToDouble(), 1e-9);
  }
  // Whatever the coefficient: P gives 12/3.3, PI ti = 1.2 c, PID td = c/24.
  for (const Extended c : {0.5L, 3.0L, 40.0L}) {
    Regulator p, pi, pid;
    TuneByRule(1, c, 12, 1, p);
    TuneByRule(2, c, 12, 1, pi);
    TuneByRule(3, c, 12, 1, pid);
    EXPECT_NEAR(12 / 3.3, double(p.k), 1e-9);
    EXPECT_NEAR(1.2 * double(c), double(pi.ti), 1e-9);
    EXPECT_NEAR(double(c) / 24, double(pid.td), 1e-12);
  }
  Regulator r;
  EXPECT_EQ("The coefficient of s is 0: the tuning rule cannot be applied",
            TuneByRule(2, 0, 12, 1, r));
  EXPECT_EQ("Regulator type must be 1, 2 or 3", TuneByRule(4, 1, 12, 1, r));
}

TEST(RegulatorSynthesisTest, TheSequenceOnASmallPlant) {
  // W1 = 2/(1 + 3 s), W3 = 1/(1 + 2 s + s^2), both regulators P.
  // RG2 on N1 (c = 3): k2 = 12/3.3. Inner loop: (k2 2)/(1 + 2 k2 + 3 s); outer denominator
  // (1 + 2 k2 + 3 s)(1 + 2 s + s^2), its c = 2 (1 + 2 k2) + 3: RG1 k1 = 12/3.3. Outer loop
  // characteristic outerD + k1 2 k2; its c is outerD's: RG2 again with p = 30, q = 0.7.
  SynthesisPlant plant{P({2}), P({1, 3}), P({1}), P({1, 2, 1})};
  const SynthesisResult result = SynthesizeRegulators(plant, 1, 1);
  ASSERT_EQ("", result.error);
  EXPECT_TRUE(result.notes.empty());
  EXPECT_NEAR(12 / 3.3, double(result.rg1.k), 1e-9);
  EXPECT_NEAR(0.7 * 30 / 3.3, double(result.rg2.k), 1e-9);

  // PI inside: the outer plant's c carries ti; PID outside: ti = c, td = c / 24.
  const SynthesisResult pi = SynthesizeRegulators(plant, 3, 2);
  ASSERT_EQ("", pi.error);
  const double k2 = 12 / 2.9, ti2 = 1.2 * 3;
  // Inner characteristic: ti2 s (1 + 3 s) + k2 (1 + ti2 s) 2 = 2 k2 + (ti2 + 2 k2 ti2) s + ...
  const double inner0 = 2 * k2, inner1 = ti2 + 2 * k2 * ti2;
  const double outerC = inner0 * 2 + inner1;  // (inner0 + inner1 s)(1 + 2 s + s^2)
  EXPECT_NEAR(outerC, double(pi.rg1.ti), 1e-6 * outerC);
  EXPECT_NEAR(outerC / 24, double(pi.rg1.td), 1e-6 * outerC);
  EXPECT_NEAR(0.7 * 30 / 2.9, double(pi.rg2.k), 1e-9);
}

TEST(RegulatorSynthesisTest, WhatTheStructureLeavesOutAndACoefficientOfZero) {
  SynthesisPlant plant{P({2, 5}), P({1, 3, 4}), P({1}), P({1, 2, 1, 7})};
  const SynthesisResult cut = SynthesizeRegulators(plant, 1, 1);
  EXPECT_EQ((std::vector<std::string>{"M1(s): the terms in s^1 are left out",
                                      "N1(s): the terms in s^2 are left out",
                                      "N3(s): the terms in s^3 are left out"}),
            cut.notes);
  // N1 = 1: its coefficient of s is 0 and RG2 cannot be tuned.
  const SynthesisResult none = SynthesizeRegulators({P({1}), P({1}), P({1}), P({1, 1, 1})}, 1, 2);
  EXPECT_EQ("The coefficient of s is 0: the tuning rule cannot be applied (RG2)", none.error);
}

// The window pair reads the same plant from its fields and refuses the first field it cannot.
TEST(RegulatorSynthesisTest, TheWindowsFieldsGiveTheSameRegulators) {
  SynthesisFields fields{
      {"0", {"2"}}, {"1", {"1", "3", "99"}}, {"0", {"1"}}, {"2", {"1", "2", "1"}}, 3, 2};
  const SynthesisResult windows = SynthesizeFromFields(fields);
  const SynthesisResult direct =
      SynthesizeRegulators({P({2}), P({1, 3}), P({1}), P({1, 2, 1})}, 3, 2);
  ASSERT_EQ("", windows.error);
  for (auto [a, b] : {std::pair{&windows.rg1, &direct.rg1}, std::pair{&windows.rg2, &direct.rg2}})
    EXPECT_EQ(RegulatorLines(*b), RegulatorLines(*a));

  const struct {
    PolynomialFields SynthesisFields::*panel;
    PolynomialFields value;
    const char* error;
  } refusals[] = {
      {&SynthesisFields::N1, {"10", {}}, " N(p) polinom order too big, try again "},
      {&SynthesisFields::M3, {"12", {}}, " M(p) polinom order too big, try again "},
      {&SynthesisFields::N3, {"1.5", {"1", "2"}}, "N3(s) order must be a whole number from 0 to 9"},
      {&SynthesisFields::M1, {"-1", {}}, "M1(s) order must be a whole number from 0 to 9"},
      {&SynthesisFields::N1, {"1", {"1", "x"}}, "N1(s): coefficient C1 is not a number"},
      {&SynthesisFields::N3, {"2", {"1", "2"}}, "N3(s): coefficient C2 is not a number"},
  };
  for (const auto& refusal : refusals) {
    SynthesisFields bad = fields;
    bad.*refusal.panel = refusal.value;
    EXPECT_EQ(refusal.error, SynthesizeFromFields(bad).error);
  }
}

// The typed synthesis refuses what the form refuses, in the form's order (W1's orders, then
// W3's), and otherwise is the rule's.
TEST(RegulatorSynthesisTest, TheTypedSynthesisChecksOrdersAndTypes) {
  auto ones = [](int count) { return Polynomial::FromCoefficients(std::vector<Extended>(count, 1)); };
  const struct {
    int n1, m1, n3, m3, type1, type2;
    std::string error;
  } cases[] = {
      {11, 1, 3, 1, 1, 1, kNOrderTooBig}, {2, 11, 11, 1, 1, 1, kMOrderTooBig},
      {2, 1, 3, 11, 1, 1, kMOrderTooBig}, {2, 1, 3, 1, 0, 1, "Regulator type must be 1, 2 or 3"},
      {2, 1, 3, 1, 1, 4, "Regulator type must be 1, 2 or 3"}, {10, 10, 10, 10, 1, 1, ""},
  };
  for (const auto& c : cases) {
    SynthesisOptions options;
    options.plant = {ones(c.m1), ones(c.n1), ones(c.m3), ones(c.n3)};
    options.type1 = c.type1;
    options.type2 = c.type2;
    EXPECT_EQ(c.error, Synthesize(options).error) << c.n1 << " " << c.m1 << " " << c.n3;
  }
  SynthesisOptions options;
  options.plant.N1 = Polynomial::FromCoefficients({1, 3});
  options.plant.M1 = Polynomial::FromCoefficients({2});
  options.type1 = 2;
  const SynthesisResult typed = Synthesize(options);
  ASSERT_EQ("", typed.error);
  EXPECT_NEAR(12 / 2.9, double(typed.rg1.k), 1e-12);
}

// One dialog asks the rule's coefficients and both types (named in their labels); a type that
// is none is refused and asked again; the desktop calls the regulators RG1 and RG2.
TEST(RegulatorSynthesisTest, OneDialogAsksEverythingAndTheResultNamesRG1AndRG2) {
  testing::ProgramFolder folder;
  ScriptedHost host(folder.path());
  Workbench bench(host);
  bench.scheme().PlaceElement(1, 1, kFrequencyProbe);
  ASSERT_TRUE(bench.RunCommand());
  host.QueueAnswer({"0"});
  host.QueueAnswer({"0", "1"});
  host.QueueAnswer({"1", "0"});
  for (const char* c : {"1", "1"}) host.QueueAnswer({c, "0"});
  bench.AnalysisCommand(AnalysisMode::Synthesis);
  const int before = host.PromptCount();
  // M1, N1 (2), M3, N3 (3), RG1, RG2.
  host.QueueAnswer({"2", "1", "3", "1", "1", "2", "1", "4", "1"});  // RG1 type 4: refused
  host.QueueAnswer({"2", "1", "3", "1", "1", "2", "1", "1.7", "1"});  // truncated: P and P
  bench.analysis().ChooseMethod(MethodItems(MethodList::Synthesis)[2]);
  EXPECT_EQ(2, host.PromptCount() - before);
  const auto prompts = host.Lines("prompt: ");
  EXPECT_NE(std::string::npos, prompts.back().find("Regulator RG1 type (1 P, 2 PI, 3 PID):=1.7"));
  EXPECT_EQ((std::vector<std::string>{"error: Regulator type must be 1, 2 or 3"}),
            host.Lines("error: "));
  const auto& surface = host.Methods().Surface();
  ASSERT_EQ(8u, surface.size());
  EXPECT_NE(std::string::npos, surface[0].find("Coefficients of the regulator RG1 "));
  EXPECT_NE(std::string::npos, surface[1].find("k=3.63636"));
  EXPECT_NE(std::string::npos, surface[4].find("Coefficients of the regulator RG2 "));
  EXPECT_NE(std::string::npos, surface[5].find("k=6.36364"));
  EXPECT_EQ(1, host.Methods().Waits());
}

}  // namespace
}  // namespace veltan
