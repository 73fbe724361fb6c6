#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "blocks/LinearBlocks.h"
#include "blocks/BlockFactory.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Parameters.h"
#include "support/Polynomials.h"
#include "support/Opening.h"

namespace veltan {
namespace {

// A signal whose output the test sets by hand.
struct Signal final : BlockObject {
  explicit Signal(Extended value) { Output = value; }
};

std::unique_ptr<BlockObject> Make(int code, std::vector<Extended> parameters = {}) {
  auto block = CreateBlock(code);
  for (size_t i = 0; i < parameters.size(); ++i) block->Parameters().at(i).value = parameters[i];
  return block;
}

void ExpectClose(Extended expected, Extended actual, const std::string& what) {
  EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(actual),
              1e-11 * std::max<double>(1, std::fabs(static_cast<double>(expected))))
      << what;
}

// --- junctions --------------------------------------------------------------------------------

struct JunctionCase {
  int code;
  std::optional<double> in1, in2, in3;  // nullopt: not connected
  double expected;
};

TEST(SummingJunctionsTest, CombineTheConnectedInputsByTheirSigns) {
  const JunctionCase cases[] = {
      {17, 1, 2, 3, 6},
      {17, std::nullopt, 4, std::nullopt, 4},
      {17, std::nullopt, std::nullopt, std::nullopt, 0},
      {18, 1, 2, 3, 4},                         // -in1 + in2 + in3
      {18, std::nullopt, 5, std::nullopt, 5},   // plus input alone passes unchanged
      {18, 2, std::nullopt, std::nullopt, -2},  // minus input alone is negated
      {19, 1, 2, 3, 4},
      {20, 5, 1, 2, 2},  // in1 - in2 - in3
      {20, 5, std::nullopt, std::nullopt, 5},
      {20, std::nullopt, 1, 2, -3},
      {21, 2, 3, 4, 24},
      {21, 2, std::nullopt, 4, 8},
      {21, std::nullopt, 3, std::nullopt, 9},  // a single input is squared, not passed
      {21, -3, std::nullopt, std::nullopt, 9},
  };
  for (const auto& c : cases) {
    auto junction = Make(c.code);
    std::vector<std::unique_ptr<Signal>> signals;
    const std::optional<double> values[] = {c.in1, c.in2, c.in3};
    for (int i = 0; i < 3; ++i)
      if (values[i]) {
        signals.push_back(std::make_unique<Signal>(*values[i]));
        junction->Inputs[i] = signals.back().get();
      }
    const RunContext run{0.1, 0, 10};
    junction->ResetState(run);
    EXPECT_EQ(0.0, junction->Output.ToDouble());
    junction->Step(run);
    EXPECT_EQ(c.expected, junction->Output.ToDouble()) << "code " << c.code;
  }
}

TEST(SummingJunctionsTest, MultiplierWithoutInputsKeepsItsOutput) {
  auto multiplier = Make(21);
  multiplier->Output = 7;
  multiplier->Step({0.1, 0, 10});
  EXPECT_EQ(7.0, multiplier->Output.ToDouble());
}

// Who lands in which input slot, from a connection matrix built by hand.
TEST(SummingJunctionsTest, LinkInputsFillsSlotsBySignAndSourceNumber) {
  struct Case {
    int code;
    std::vector<std::uint8_t> links;  // entry of sources 1..n towards the last block
    std::vector<int> expected;        // source number in Input1..Input3, 0 for empty
  };
  const Case cases[] = {
      {17, {1, 2, 1}, {1, 2, 3}},
      {17, {0, 1, 0}, {2, 0, 0}},
      {17, {1, 1, 1, 1}, {1, 2, 3}},  // a fourth source is ignored, not stored
      {21, {2, 0, 1}, {1, 3, 0}},
      {18, {1, 2, 1}, {2, 1, 3}},  // the minus source first, then the plus ones in order
      {19, {1, 1, 0}, {0, 1, 2}},  // no minus source: Input1 stays empty
      {18, {2, 1, 2}, {3, 2, 0}},  // of two minus sources the last one wins
      {20, {2, 1, 2}, {2, 1, 3}},  // the plus source first, then the minus ones
      {22, {1, 0, 2}, {3, 0, 0}},  // a one-input link takes the last source
      {30, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const int sources = static_cast<int>(c.links.size());
    std::vector<std::unique_ptr<BlockObject>> owned;
    std::vector<BlockObject*> byNumber;
    for (int i = 0; i < sources; ++i) {
      owned.push_back(Make(33));
      byNumber.push_back(owned.back().get());
      byNumber.back()->Number = static_cast<std::uint8_t>(i + 1);
    }
    owned.push_back(Make(c.code));
    BlockObject* target = owned.back().get();
    byNumber.push_back(target);
    target->Number = static_cast<std::uint8_t>(sources + 1);
    ConnectionMatrix matrix(sources + 1);
    for (int i = 0; i < sources; ++i) matrix.At(i, sources) = c.links[i];
    target->Inputs.fill(byNumber[0]);  // stale links must be replaced
    target->LinkInputs(target->Number, matrix, byNumber);
    for (int slot = 0; slot < 3; ++slot) {
      const int number = target->Inputs[slot] ? target->Inputs[slot]->Number : 0;
      EXPECT_EQ(c.expected[slot], number) << "code " << c.code << " slot " << slot + 1;
    }
  }
}

// --- difference equations ----------------------------------------------------------------------

struct StepCase {
  int code;
  std::vector<Extended> parameters;
  Extended h;
  std::vector<Extended> inputs;
  std::vector<Extended> expected;  // output after each step
};

TEST(LinearLinksTest, StepFollowsTheDifferenceEquationFromReset) {
  const StepCase cases[] = {
      // Aperiodic K=1, T=1, h=0.1 under a unit step: 1/11, then (1 + 10/11)/11.
      {22, {1, 1, 0}, 0.1L, {1, 1}, {1.0L / 11, 21.0L / 121}},
      {22, {2, 0.5, 0.25}, 0.1L, {1}, {(2 + 0.25L * 5) / 6}},
      // Real differentiating: the first step sees xp = 0.
      {23, {1, 1, 0}, 0.1L, {1, 1}, {10.0L / 11, 100.0L / 121}},
      {24, {2, 1, 0}, 0.1L, {1, 1}, {2.1L / 1.1L, (0.1L + 2.1L / 1.1L) / 1.1L}},
      // PI: a unit step gives T + h at once, then grows by h per step.
      {25, {1, 0}, 0.1L, {1, 1, 1}, {1.1L, 1.2L, 1.3L}},
      {25, {2, 0.5}, 0.1L, {1, 3}, {2.6L, 2.6L + 2 * 2 + 0.3L}},
      // Oscillatory k=1, a=1, b=1, h=0.1: 1/111, then (1 + 10/111 + 200/111)/111.
      {26, {1, 1, 1}, 0.1L, {1, 1}, {1.0L / 111, (1 + 210.0L / 111) / 111}},
      {27, {2, 0.5}, 0.1L, {1, 1, -1}, {0.7L, 0.9L, 0.7L}},
      // Ideal differentiator: x/h at the first step after reset.
      {29, {}, 0.1L, {1, 1, 3}, {10, 0, 20}},
      {30, {3}, 0.1L, {2, -1}, {6, -3}},
      {32, {}, 0.1L, {2, -1}, {-2, 1}},
  };
  for (const auto& c : cases) {
    auto link = Make(c.code, c.parameters);
    Signal input(0);
    link->Inputs[0] = &input;
    RunContext run{c.h, 0, 100};
    link->ResetState(run);
    for (size_t i = 0; i < c.inputs.size(); ++i) {
      input.Output = c.inputs[i];
      run.k = static_cast<int>(i);
      link->Step(run);
      ExpectClose(c.expected[i], link->Output,
                  "code " + std::to_string(c.code) + " step " + std::to_string(i));
    }
  }
}

TEST(LinearLinksTest, ResetGivesTheInitialOutputAndClearsTheHistory) {
  struct Case {
    int code;
    std::vector<Extended> parameters;
    Extended afterReset;
    Extended firstStep;  // under input 1, h = 0.1: shows xp (and y1, y2) were cleared
  };
  const Case cases[] = {
      {22, {1, 1, 0.5}, 0.5, (1 + 5.0L) / 11},
      {23, {1, 1, 0.5}, 0.5, (10 + 5.0L) / 11},
      {24, {1, 1, 0.5}, 0.5, (1 + 0.1L + 0.5L) / 1.1L},
      {25, {1, 0.5}, 0.5, 1.6L},
      {26, {1, 1, 1}, 0, 1.0L / 111},
      {27, {1, 0.5}, 0.5, 0.6L},
      {29, {}, 0, 10},
      {30, {1}, 0, 1},
      {32, {}, 0, -1},
  };
  for (const auto& c : cases) {
    auto link = Make(c.code, c.parameters);
    Signal input(7);
    link->Inputs[0] = &input;
    const RunContext run{0.1L, 0, 100};
    // A previous run leaves history behind.
    link->ResetState(run);
    for (int i = 0; i < 3; ++i) link->Step(run);
    link->ResetState(run);
    ExpectClose(c.afterReset, link->Output, "reset of code " + std::to_string(c.code));
    input.Output = 1;
    link->Step(run);
    ExpectClose(c.firstStep, link->Output, "first step of code " + std::to_string(c.code));
  }
}

TEST(LinearLinksTest, UnconnectedInputLeavesOutputAndStateAlone) {
  for (int code : {22, 23, 24, 25, 26, 27, 29, 30, 32}) {
    auto link = Make(code);
    const RunContext run{0.1L, 0, 100};
    link->ResetState(run);
    link->Output = 3.5;
    link->Step(run);
    link->Step(run);
    EXPECT_EQ(3.5, link->Output.ToDouble()) << "code " << code;
  }
  // The differentiator's previous input also stayed 0: a later input gives x/h.
  auto differentiator = Make(29);
  const RunContext run{0.1L, 0, 100};
  differentiator->ResetState(run);
  differentiator->Step(run);
  Signal input(2);
  differentiator->Inputs[0] = &input;
  differentiator->Step(run);
  ExpectClose(20, differentiator->Output, "differentiator after an unconnected step");
}

TEST(LinearLinksTest, OscillatoryLinkKeepsTheSquaredStepFromReset) {
  auto link = Make(26);  // k = a = b = 1
  Signal input(1);
  link->Inputs[0] = &input;
  link->ResetState({0.1L, 0, 100});
  link->Step({0.2L, 0, 100});
  // h2 = 0.01 from reset, h = 0.2 now: 1 / (100 + 5 + 1); with h2 = 0.04 it would be 1/31.
  ExpectClose(1.0L / 106, link->Output, "oscillatory link after a step change");
}

// Each link's law, bit for bit as its difference equation evaluates in extended precision in the
// order written (asked just before the step), and its output step by step with every stored
// value rounded to 6 bytes. Mid-run, a parameter is changed through its record and later the step
// is raised (as real time does after the reset): terms a link keeps between steps must follow at
// once.
struct History {
  Real48 y, xp, y2, h2;
};
using Parameters = std::vector<Extended>;
using ReferenceLaw = Extended (*)(const History&, Extended x, Extended h, const Parameters&);
using BlockLaw = Extended (*)(BlockObject&, const RunContext&);

template <class Link>
Extended LawOf(BlockObject& block, const RunContext& run) {
  return dynamic_cast<Link&>(block).NextOutput(run);
}

struct LawCase {
  int code;
  int initialOutput;  // index of "Nu", -1 without one
  ReferenceLaw reference;
  BlockLaw law;
};

const LawCase kLaws[] = {
    {22, 2,
     [](const History& s, Extended x, Extended h, const Parameters& p) {
       const Extended y = s.y, K = p[0], T = p[1];
       return (K * x + y * T / h) / (T / h + 1);
     },
     LawOf<AperiodicLink>},
    {23, 2,
     [](const History& s, Extended x, Extended h, const Parameters& p) {
       const Extended y = s.y, K = p[0], T = p[1];
       return ((x - Extended(s.xp)) / h * K + y * T / h) / (T / h + 1);
     },
     LawOf<RealDifferentiatingLink>},
    {24, 2,
     [](const History& s, Extended x, Extended h, const Parameters& p) {
       const Extended y = s.y, Ta = p[0], Tb = p[1];
       return ((x - Extended(s.xp)) * Ta + x * h + y * Tb) / (h + Tb);
     },
     LawOf<IntegroDifferentiatingLink>},
    {25, 1,
     [](const History& s, Extended x, Extended h, const Parameters& p) {
       const Extended y = s.y, T = p[0];
       return (x - Extended(s.xp)) * T + x * h + y;
     },
     LawOf<PiRegulator>},
    {26, -1,
     [](const History& s, Extended x, Extended h, const Parameters& p) {
       const Extended y = s.y, k = p[0], a = p[1], b = p[2], h2 = s.h2;
       return (k * x + y * b / h - a * (Extended(s.y2) - 2 * y) / h2) / (a / h2 + b / h + 1);
     },
     LawOf<OscillatoryLink>},
    {27, 1,
     [](const History& s, Extended x, Extended h, const Parameters& p) {
       return Extended(s.y) + x * p[0] * h;
     },
     LawOf<IntegratingLink>},
    {29, -1,
     [](const History& s, Extended x, Extended h, const Parameters&) {
       return (x - Extended(s.xp)) / h;
     },
     LawOf<IdealDifferentiatingLink>},
    {30, -1, [](const History&, Extended x, Extended, const Parameters& p) { return p[0] * x; },
     LawOf<Amplifier>},
    {32, -1, [](const History&, Extended x, Extended, const Parameters&) { return -x; },
     LawOf<Inverter>},
};

// The 80 value bits of an extended number, as text for the failure message.
std::string ExtendedBits(Extended value) {
  std::uint64_t significand;
  std::uint16_t exponent;
  std::memcpy(&significand, &value, 8);
  std::memcpy(&exponent, reinterpret_cast<const char*>(&value) + 8, 2);
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", exponent,
                static_cast<unsigned long long>(significand));
  return text;
}

std::uint64_t Bits(Real48 value) {
  const double d = value.ToDouble();
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

TEST(LinearLinksTest, StepsAreBitExactDifferenceEquationsAlsoAcrossChanges) {
  std::mt19937_64 random(7);
  const Extended awkward[] = {0.1L, 0.3L, 7.0L / 3, 1e-3L, 123.456L, 2.5L, 1, 0.07L, 9.99L};
  const Extended steps[] = {0.001L, 0.01L, 0.1L, 0.003L, 1.0L / 3};
  auto pick = [&](const auto& values) {
    return Extended(Real48(values[random() % std::size(values)]));
  };
  for (const auto& c : kLaws) {
    for (int trial = 0; trial < 20; ++trial) {
      auto link = Make(c.code);
      Parameters p;
      for (auto& record : link->Parameters()) {
        p.push_back(pick(awkward));
        record.value = p.back();
      }
      Signal input(0);
      link->Inputs[0] = &input;
      RunContext run{pick(steps), 0, 1000};
      link->ResetState(run);
      History s;
      s.y = c.initialOutput >= 0 ? p[c.initialOutput] : 0;
      s.h2 = run.h * run.h;
      std::uniform_real_distribution<double> signal(-10, 10);
      for (int k = 0; k < 150; ++k) {
        if (k == 50 && !p.empty()) {
          const size_t i = random() % p.size();
          p[i] = pick(awkward);
          link->Parameters()[i].value = p[i];
        }
        if (k == 100) run.h = pick(steps);
        input.Output = signal(random);
        run.k = k;
        const Extended expected = c.reference(s, input.Output, run.h, p);
        const std::string where = "code " + std::to_string(c.code) + " trial " +
                                  std::to_string(trial) + " step " + std::to_string(k);
        ASSERT_EQ(ExtendedBits(expected), ExtendedBits(c.law(*link, run))) << where;
        link->Step(run);
        s.y2 = s.y;
        s.y = expected;
        s.xp = input.Output;
        ASSERT_EQ(Bits(s.y), Bits(link->Output)) << where;
      }
    }
  }
}

// The run-time panel and the parameter table change a parameter through the block's own dialog,
// silently, between two steps of a run; the next step follows the new law.
TEST(LinearLinksTest, ParameterChangedBetweenStepsRulesTheNextStep) {
  struct Case {
    int code;
    Parameters parameters;
    int row;  // 1-based dialog row
    Extended value;
    Extended expected;  // second step, input 1, h = 0.1, y = the first step's output
  };
  const Extended y22 = 1.0L / 11, y26 = 1.0L / 111;
  const Case cases[] = {
      {22, {1, 1, 0}, 1, 2, (2 + y22 * 10) / 11},                                  // K
      {22, {1, 1, 0}, 2, 0.5L, (1 + y22 * 5) / 6},                                 // T
      {23, {1, 1, 0}, 2, 0.5L, (0 + (10.0L / 11) * 5) / 6},                        // T
      {26, {1, 1, 1}, 2, 2, (1 + y26 * 10 + 2 * 2 * y26 * 100) / (200 + 10 + 1)},  // a
      {26, {1, 1, 1}, 3, 3, (1 + y26 * 30 + 2 * y26 * 100) / (100 + 30 + 1)},      // b
      {30, {1}, 1, 4, 4},
  };
  for (const auto& c : cases) {
    auto link = Make(c.code, c.parameters);
    Signal input(1);
    link->Inputs[0] = &input;
    RunContext run{0.1L, 0, 100};
    link->ResetState(run);
    link->Step(run);

    SetParameter(*link, link->NamedParameters().at(c.row - 1).name, c.value, run);
    ASSERT_EQ(static_cast<double>(Real48(c.value).ToDouble()),
              link->Parameters()[c.row - 1].value.ToDouble());

    run.k = 1;
    link->Step(run);
    ExpectClose(c.expected, link->Output,
                "code " + std::to_string(c.code) + " row " + std::to_string(c.row));
  }
}

// --- state form --------------------------------------------------------------------------------

TEST(LinearLinksTest, StateFormGivesOutputAndDerivatives) {
  struct Case {
    int code;
    std::vector<Extended> parameters;
    Extended s0, s1;  // the block's states (s1 only for code 26)
    Extended y;
    std::vector<Extended> ds;
  };
  // x = 3 throughout; the block's states start at offset 1 of the run's vector.
  const Case cases[] = {
      {22, {2, 0.5, 0}, 1, 0, 1, {-1 / 0.5L + 3 * 2 / 0.5L}},
      {23, {2, 0.5, 0}, 1, 0, 1 + 4 * 3, {-1 / 0.5L - 3 * 2 / 0.25L}},
      {24, {2, 0.5, 0}, 1, 0, 1 + 4 * 3, {-1 / 0.5L + 3 * (1 - 4) / 0.5L}},
      {25, {2, 0}, 1, 0, 1 + 2 * 3, {3}},
      {26, {2, 0.5, 3}, 1, 4, 1, {4, (2 * 3 - 3 * 4 - 1) / 0.5L}},
      {27, {2, 0}, 1, 0, 1, {6}},
  };
  for (const auto& c : cases) {
    auto link = Make(c.code, c.parameters);
    Signal input(3);
    link->Inputs[0] = &input;
    const RunContext run{0.1L, 1, 214};
    StateVector s{99, c.s0, c.s1, 99};
    StateVector ds{-5, -5, -5, -5};
    link->OutputFromState(run, 1, s);
    ExpectClose(c.y, link->Output, "output of code " + std::to_string(c.code));
    link->StateDerivatives(run, 1, s, ds);
    for (size_t i = 0; i < c.ds.size(); ++i)
      ExpectClose(c.ds[i], ds[1 + i], "derivative of code " + std::to_string(c.code));
    EXPECT_EQ(-5.0, ds[0].ToDouble()) << "code " << c.code << " wrote before its offset";
    if (c.ds.size() == 1) {
      EXPECT_EQ(-5.0, ds[2].ToDouble()) << "code " << c.code;
    }
  }
}

// --- transfer functions -------------------------------------------------------------------------

TEST(LinearLinksTest, TransferFunctionsInAscendingPowers) {
  struct Case {
    int code;
    std::vector<Extended> parameters;
    std::vector<double> numerator, denominator;
  };
  const Case cases[] = {
      {17, {}, {1}, {1}},
      {18, {}, {1}, {1}},
      {20, {}, {1}, {1}},
      {21, {}, {1}, {1}},
      {22, {2, 0.5, 7}, {2}, {1, 0.5}},
      {23, {2, 0.5, 7}, {0, 2}, {1, 0.5}},
      {24, {2, 0.5, 7}, {1, 2}, {1, 0.5}},
      {25, {2, 7}, {1, 2}, {0, 1}},
      {26, {2, 0.5, 3}, {2}, {1, 3, 0.5}},  // 1 + b p + a p^2
      {27, {2, 7}, {2}, {0, 1}},
      {29, {}, {0, 1}, {1}},
      {30, {2.5}, {2.5}, {1}},
      {32, {}, {-1}, {1}},
  };
  for (const auto& c : cases) {
    auto block = Make(c.code, c.parameters);
    EXPECT_EQ(c.numerator, Coefficients(block->Numerator())) << "code " << c.code;
    EXPECT_EQ(c.denominator, Coefficients(block->Denominator())) << "code " << c.code;
    EXPECT_EQ(c.denominator.size() - 1, block->Denominator().degree) << "code " << c.code;
  }
}

// --- parameters ---------------------------------------------------------------------------------

TEST(LinearLinksTest, ParametersHaveTheirDialogLabelsTableNamesAndDefaults) {
  struct Case {
    int code;
    std::string prompt;              // the dialog as Open shows it with the defaults
    std::vector<std::string> names;  // stored names as the parameter table lists them
  };
  const Case cases[] = {
      {22, "prompt: Input Parameters: | K=1.0 | T=1.0 | H y=0.0 | (cancelled)", {"K", "T", "Nu"}},
      {23, "prompt: Input Parameters: | K=1.0 | T=1.0 | H y=0.0 | (cancelled)", {"K", "T", "Nu"}},
      {24,
       "prompt: Input Parameters: | Ta=1.0 | Tb=1.0 | H y=0.0 | (cancelled)",
       {"Ta", "Tb", "Nu"}},
      {25, "prompt: Input Parameters: | T=1.0 | H y=0.0 | (cancelled)", {"T", "Nu"}},
      {26, "prompt: Input Parameters: | k=1.0 | a=1.0 | b=1.0 | (cancelled)", {"k", "a", "b"}},
      {27, "prompt: Input Parameters: | K=1.0 | H y=0.0 | (cancelled)", {"k", "Nu"}},
      {30, "prompt: Input Parameters: | K=1.0 | (cancelled)", {"k"}},
      {17, "", {}},
      {21, "", {}},
      {29, "", {}},
      {32, "", {}},
  };
  for (const auto& c : cases) {
    ScriptedHost host;
    ParameterDialog dialog(host);
    RunContext run;
    Opening opening(host, dialog, run);
    OpenContext& context = opening.context;
    auto block = Make(c.code);
    block->Open(context);
    if (c.prompt.empty())
      EXPECT_TRUE(host.Transcript().empty()) << "code " << c.code;
    else
      EXPECT_EQ(std::vector<std::string>{c.prompt}, host.Transcript()) << "code " << c.code;

    ParameterTable table;
    table.rows.push_back({"1", "name", "", "", 0});
    block->ListParameters(table);
    std::vector<std::string> listed;
    for (const auto& row : table.rows) listed.push_back(row.parameter);
    if (c.names.empty())
      EXPECT_TRUE(table.rows.empty()) << "code " << c.code;
    else
      EXPECT_EQ(c.names, listed) << "code " << c.code;
  }
}

TEST(LinearLinksTest, ParametersAreWrittenAndReadInDeclarationOrder) {
  auto oscillatory = Make(26, {2, 0.5, 3});
  BinaryWriter out;
  oscillatory->SaveToFile(out);
  ASSERT_EQ(18u, out.Bytes().size());
  BinaryReader in(out.Bytes());
  EXPECT_EQ(2.0, in.ReadReal48().ToDouble());
  EXPECT_EQ(0.5, in.ReadReal48().ToDouble());
  EXPECT_EQ(3.0, in.ReadReal48().ToDouble());

  auto copy = Make(26);
  BinaryReader again(out.Bytes());
  copy->LoadFromFile(again);
  EXPECT_TRUE(again.AtEnd());
  EXPECT_EQ(Coefficients(oscillatory->Denominator()), Coefficients(copy->Denominator()));

  BinaryWriter none;
  Make(32)->SaveToFile(none);
  EXPECT_TRUE(none.Bytes().empty());
}

}  // namespace
}  // namespace veltan
