/*
 * Tests the typed transfer function block, type code 28, which code 46 also creates and which
 * reads back as 28. The block is compared step by step with fixed linear links of the same
 * transfer function. The other tests check initial values given as derivatives, its dialog that
 * asks for the degrees before the coefficients, table edits through a Workbench, the byte layout
 * of its file, refused runs that would divide by zero, and variable-step runs in state form. Typed
 * builds a block and sets numerator and denominator from coefficient lists, lowest power first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blocks/BlockDriving.h"
#include "blocks/BlockFactory.h"
#include "blocks/TransferFunctionLinks.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

std::unique_ptr<TypedTransferFunction> Typed(const std::vector<Extended>& numerator,
                                             const std::vector<Extended>& denominator,
                                             int code = 28) {
  // The factory result is downcast with static_cast, so code must create a TypedTransferFunction,
  // as 28 and 46 do here.
  auto block = std::unique_ptr<TypedTransferFunction>(
      static_cast<TypedTransferFunction*>(CreateBlock(code).release()));
  block->SetTransferFunction(Polynomial::FromCoefficients(numerator),
                             Polynomial::FromCoefficients(denominator));
  return block;
}

// The typed link against a linear link of the same transfer function, step by step.
TEST(TypedTransferFunctionTest, StepsAsTheLinearLinksOfTheSameTransferFunction) {
  struct Case {
    std::string what;
    std::vector<Extended> numerator, denominator;
    int linkCode;
    std::vector<Extended> linkParameters;
  };
  // The link parameters follow each link's own order. For example, 26 takes k, a, b as {2, 0.09,
  // 0.4}, which matches the denominator 1 + 0.4 p + 0.09 p^2.
  const Case cases[] = {
      {"N = D = 1 passes the input", {1}, {1}, 30, {1}},
      {"K / (1 + T p)", {2}, {1, 0.5L}, 22, {2, 0.5L, 0}},
      {"(1 + Ta p) / (1 + Tb p)", {1, 0.3L}, {1, 0.7L}, 24, {0.3L, 0.7L, 0}},
      {"k / p", {1.5L}, {0, 1}, 27, {1.5L, 0}},
      {"p", {0, 1}, {1}, 29, {}},
      {"k / (1 + b p + a p^2)", {2}, {1, 0.4L, 0.09L}, 26, {2, 0.09L, 0.4L}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Source input(33);
    auto typed = Typed(c.numerator, c.denominator, 46);
    auto link = MakeBlock(c.linkCode, c.linkParameters);
    // Both blocks read the same Source, so any difference comes from the blocks alone.
    typed->Inputs[0] = link->Inputs[0] = &input;
    const RunContext run{0.01L, 0, 1000};
    typed->ResetState(run);
    link->ResetState(run);
    for (int k = 0; k < 200; ++k) {
      // A sine plus a unit step from k = 21 gives both a smooth input and a jump.
      input.Output = std::sin(0.05L * k) + (k > 20 ? 1 : 0);
      typed->Step(run);
      link->Step(run);
      ExpectNear(link->Output, typed->Output, "step " + std::to_string(k), 1e-9);
    }
  }
}

TEST(TypedTransferFunctionTest, InitialValuesAreTheDerivativesAtTheStart) {
  // 1 / p^2 with y(0) = 0 and y'(0) = 1 and no input: y = t.
  OpenedBy opened;
  auto typed = MakeBlock(28);
  opened.host.QueueAnswer({"0", "2"});  // m, n
  opened.host.QueueAnswer({"1", "0"});  // a0, H.y.0
  opened.host.QueueAnswer({"0", "0"});  // b0, its initial value y(0)
  opened.host.QueueAnswer({"0", "1"});  // b1, y'(0)
  opened.host.QueueAnswer({"1", "0"});  // b2
  typed->Open(opened.context);
  Source input(33, 0);
  typed->Inputs[0] = &input;
  const RunContext run{0.1L, 0, 100};
  typed->ResetState(run);
  EXPECT_EQ(typed->Output.ToDouble(), 0.0);
  // With h = 0.1 and y'(0) = 1, the output after step k must be 0.1 k, for example 2.0 at k = 20.
  for (int k = 1; k <= 20; ++k) {
    typed->Step(run);
    ExpectNear(k * 0.1L, typed->Output, "step " + std::to_string(k), 1e-9);
  }
  // An initial output alone is where a first-order lag starts.
  auto lag = Typed({1}, {1, 1});
  opened.host.QueueAnswer({"0", "1"});
  opened.host.QueueAnswer({"1", "0"});
  opened.host.QueueAnswer({"1", "3"});  // b0 with y(0) = 3
  // For 1/(1 + p) the dialog asks for m = 0 and n = 1, then for a0, then for b0 with y(0) = 3;
  // ResetState puts that 3 on the output.
  lag->Open(opened.context);
  lag->ResetState(run);
  EXPECT_EQ(lag->Output.ToDouble(), 3.0);
}

TEST(TypedTransferFunctionTest, TheDialogAsksTheDegreesThenEachCoefficientAndKeepsWhatItHad) {
  OpenedBy opened;
  auto typed = Typed({1, 2, 3}, {4, 5});
  // m drops from 2 to 1, so only a0, a1, b0 and b1 follow, which makes five prompts in all.
  opened.host.QueueAnswer({"1", "1"});  // m from 2 to 1; the other dialogs accepted as shown
  for (int i = 0; i < 4; ++i) opened.host.QueueAnswer({});
  typed->Open(opened.context);
  const auto& transcript = opened.host.Transcript();
  ASSERT_EQ(transcript.size(), 5u);
  EXPECT_EQ(transcript[0], "prompt: Input Parameters: | m=1 | n=1");
  EXPECT_EQ(transcript[1], "prompt: Input Parameters: | a0=1.0 | H.y.0=0.0");
  EXPECT_EQ(transcript[2], "prompt: Input Parameters: | a1=2.0 | H.y.1=0.0");
  EXPECT_EQ(transcript[4], "prompt: Input Parameters: | b1=5.0 | H.y.1=0.0");
  const Polynomial n = typed->Numerator();
  ASSERT_EQ(n.degree, 1);
  EXPECT_EQ(n.coef[0].ToDouble(), 1.0);
  EXPECT_EQ(n.coef[1].ToDouble(), 2.0);
  EXPECT_EQ(typed->Denominator().degree, 1);

  // A cancelled coefficient dialog keeps what was accepted before it.
  opened.host.QueueAnswer({"2", "1"});
  opened.host.QueueAnswer({"7", "0"});
  opened.host.QueueCancel();
  // a0 = 7 is accepted before the cancel, a1 keeps its 2, and the new a2 starts at 0.
  typed->Open(opened.context);
  const Polynomial grown = typed->Numerator();
  ASSERT_EQ(grown.degree, 2);
  EXPECT_EQ(grown.coef[0].ToDouble(), 7.0);
  EXPECT_EQ(grown.coef[1].ToDouble(), 2.0);
  EXPECT_EQ(grown.coef[2].ToDouble(), 0.0);
  // Degrees out of range are brought into it.
  opened.host.QueueAnswer({"-3", "300"});
  opened.host.QueueCancel();
  typed->Open(opened.context);
  EXPECT_EQ(typed->Numerator().degree, 0);
  // -3 becomes 0 and 300 becomes 255.
  EXPECT_EQ(typed->Denominator().degree, 255);
}

TEST(TypedTransferFunctionTest, TheTableListsDegreesAndCoefficientsAndEditsTheRowItNames) {
  ScriptedHost host;
  Workbench bench(host);
  // PlaceBlock puts the block in the scheme so that FillParameterTable lists its rows.
  BlockObject* block = PlaceBlock(bench.scheme(), 1, 1, 28);
  static_cast<TypedTransferFunction*>(block)->SetTransferFunction(
      Polynomial::FromCoefficients({1, 2}), Polynomial::FromCoefficients({3, 4, 5}));
  const std::vector<std::pair<std::string, double>> rows = {
      {"m", 1}, {"a0", 1}, {"a1", 2}, {"n", 2}, {"b0", 3}, {"b1", 4}, {"b2", 5}};
  EXPECT_EQ(ListedRows(*block), rows);
  ParameterTable table = bench.FillParameterTable();
  ASSERT_EQ(table.rows.size(), 7u);
  // Table rows count from 0 in the order ListedRows gives: 2 is a1, 3 is n and 5 is b1.
  ASSERT_TRUE(bench.EditTableValue(table, 5, "9"));  // b1
  ASSERT_TRUE(bench.EditTableValue(table, 2, "8"));  // a1
  const Polynomial n = block->Numerator(), d = block->Denominator();
  EXPECT_EQ(n.coef[1].ToDouble(), 8.0);
  EXPECT_EQ(d.coef[0].ToDouble(), 3.0);
  EXPECT_EQ(d.coef[1].ToDouble(), 9.0);
  EXPECT_EQ(d.coef[2].ToDouble(), 5.0);
  ASSERT_TRUE(bench.EditTableValue(table, 3, "0"));  // n: down to degree 0
  EXPECT_EQ(block->Denominator().degree, 0);
  // Lowering n to 0 drops b1 and b2 and keeps b0 = 3.
  EXPECT_EQ(block->Denominator().coef[0].ToDouble(), 3.0);
  EXPECT_TRUE(host.Lines("prompt: ").empty()) << "the table edits without a dialog";
}

TEST(TypedTransferFunctionTest, FilesHoldBothPolynomialsAsDegreeAndCoefficients) {
  auto typed = Typed({1.5L, -2}, {1, 0, 0.25L});
  BinaryWriter out;
  typed->SaveToFile(out);
  // The numerator degree is one byte, followed by its coefficients as Real48 bytes; then come the
  // denominator degree byte 2 and its three coefficients.
  std::vector<std::uint8_t> expected{1};
  for (Extended v : {1.5L, -2.0L}) {
    const auto bytes = Real48(v).ToBytes();
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  expected.push_back(2);
  for (Extended v : {1.0L, 0.0L, 0.25L}) {
    const auto bytes = Real48(v).ToBytes();
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  EXPECT_EQ(out.Bytes(), expected);

  auto copy = MakeBlock(46);
  BinaryReader in(out.Bytes());
  copy->LoadFromFile(in);
  EXPECT_TRUE(in.AtEnd());
  BinaryWriter again;
  copy->SaveToFile(again);
  // Saving the copy again gives the same bytes, so loading keeps both polynomials exactly.
  EXPECT_EQ(again.Bytes(), expected);
  EXPECT_EQ(copy->TypeCode(), 28);

  // A file that ends inside the polynomials leaves the block as it was.
  std::vector<std::uint8_t> cut(expected.begin(), expected.end() - 3);
  BinaryReader short_(cut);
  auto untouched = MakeBlock(28);
  EXPECT_THROW(untouched->LoadFromFile(short_), FileReadError);
  // The block still has its default degree 0 denominator after the throw.
  EXPECT_EQ(untouched->Denominator().degree, 0);
}

TEST(TypedTransferFunctionTest, RunsThatWouldDivideByZeroAreRefused) {
  struct Case {
    std::string what;
    std::vector<Extended> numerator, denominator;
    Extended h;
    bool variable;
    std::string refusal;
  };
  // At h = 0.01, b0 + b1/h = 1 + (-0.01)/0.01 = 0, so the constant step refuses; the variable step
  // accepts the same link. In the last row the zero leading coefficients leave m = n = 1.
  const Case cases[] = {
      {"a proper link", {1}, {1, 1}, 0.01L, false, ""},
      {"a zero denominator", {1}, {0, 0}, 0.01L, false, "the denominator b0 ... b1 is 0"},
      {"b0 + b1/h = 0",
       {1},
       {1, -0.01L},
       0.01L,
       false,
       "b0 + b1/h + ... + bn/h^n is 0 at the step 0.01: the difference equation would divide by "
       "zero"},
      {"the same with the variable step", {1}, {1, -0.01L}, 0.01L, true, ""},
      {"an improper link with the constant step", {0, 0, 1}, {1, 1}, 0.01L, false, ""},
      {"an improper link with the variable step",
       {0, 0, 1},
       {1, 1},
       0.01L,
       true,
       "the numerator's degree exceeds the denominator's: the variable step needs m <= n"},
      {"zero leading coefficients do not count", {1, 1, 0}, {1, 1, 0}, 0.01L, true, ""},
  };
  for (const auto& c : cases) {
    auto typed = Typed(c.numerator, c.denominator);
    RunContext run{Real48(c.h), 0, 100};  // the step as the run settings hold it
    run.variableStep = c.variable;
    EXPECT_EQ(typed->RunRefusal(run), c.refusal) << c.what;
  }
}

TEST(TypedTransferFunctionTest, TheVariableStepRunsTheStateForm) {
  // step -> W -> recorder, W = 1/(1 + p): one state, y = 1 - e^-t; W = 1: no state.
  struct Case {
    std::vector<Extended> numerator, denominator;
    Extended expected;  // at t = 5
  };
  const Case cases[] = {{{1}, {1, 1}, 1 - std::exp(-5.0L)},
                        {{1}, {1}, 1},
                        {{2, 1}, {2, 3, 1}, 1 - std::exp(-5.0L)},  // (p + 2)/((p + 1)(p + 2))
                        {{1}, {1, 1, 0}, 1 - std::exp(-5.0L)}};
  for (const auto& c : cases) {
    ScriptedHost host;
    Workbench bench(host);
    // Chain links the step source 33 with value 1, the typed link and block 62 in a row; blocks[1]
    // is the link.
    const auto blocks = Chain(bench.scheme(), {{33, {1}}, {28, {}}, {62, {}}});
    static_cast<TypedTransferFunction*>(blocks[1])->SetTransferFunction(
        Polynomial::FromCoefficients(c.numerator), Polynomial::FromCoefficients(c.denominator));
    bench.settings().VariableStep = bench.settings().VariableStepChecked = true;
    ASSERT_TRUE(bench.RunCommand());
    // The solve dialog is answered with 5 and 0.0001, and the link's output is then checked as
    // y(5).
    host.QueueAnswer({"5", "0.0001"});
    bench.SolveCommand();
    if (c.denominator.size() == 1) {
      // No state at all: the variable step has nothing to integrate.
      EXPECT_FALSE(host.Lines("error: ").empty());
      continue;
    }
    EXPECT_TRUE(host.Lines("error: ").empty()) << host.Lines("error: ").front();
    ExpectNear(c.expected, blocks[1]->Output, "y(5)", 1e-3);
  }
}

}  // namespace
}  // namespace veltan
