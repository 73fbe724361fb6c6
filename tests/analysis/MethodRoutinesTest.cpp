// The methods as the Methods window runs them: forms asked, results shown where they belong.
#include <gtest/gtest.h>

#include <algorithm>

#include "methods/AnalysisSession.h"
#include "blocks/RecordingBlocks.h"
#include "graphs/GraphViewing.h"
#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "support/TempFolder.h"
#include "synthesis/RegulatorTuning.h"

namespace veltan {
namespace {

using testing::ReadText;
using testing::TempFolderTest;

// Every test opens this scheme in SetUp, so the expected numbers below only hold for its contents:
// W = 2/(3 + 0.5 s), the root -6 and the gain 2 of block 3.
const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

// The row indexes MethodItems(list) as it stands and is not checked, so it must be a valid
// position in that list.
const MethodItem& Item(MethodList list, int row) { return MethodItems(list)[row]; }

// The example: step (1) -> junction (2) -> 2/(1 + 0.5 s) (3) -> probe (4), unity negative
// feedback: W = 2 / (3 + 0.5 s).
class MethodRoutinesTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // Rooting the host at the per-test folder makes the files a method writes, such as
    // mcad/root_u.prn and tmpfile.txt, land where Path reads them back.
    host_ = std::make_unique<ScriptedHost>(Path("").string());
    // bench_ is built over *host_ and declared after it, so it is destroyed first.
    bench_ = std::make_unique<Workbench>(*host_);
    ASSERT_TRUE(bench_->OpenScheme(kExample));
  }
  void Open(AnalysisMode mode) {
    // The answer is queued before the command asks its form. The first test cancels that form
    // instead and is refused for lack of a transfer function, so every other test starts here.
    host_->QueueAnswer({"1"});
    bench_->AnalysisCommand(mode);
  }
  void Choose(const MethodItem& item) { bench_->analysis().ChooseMethod(item); }
  AnalysisState& State() { return bench_->analysis().state(); }
  ScriptedMethodsWindow& Window() { return host_->Methods(); }
  // Block 3 is the link 2/(1 + 0.5 s); its first parameter is the gain 2 that the roots animation
  // varies and must give back.
  BlockObject& Link() { return *bench_->scheme().Block(3); }

  std::unique_ptr<ScriptedHost> host_;
  std::unique_ptr<Workbench> bench_;
};

TEST_F(MethodRoutinesTest, AMethodNeedsATransferFunctionShownFirst) {
  // With the input form cancelled the probe has no transfer function, so the method chosen next
  // has nothing to work on.
  host_->QueueCancel();
  bench_->AnalysisCommand(AnalysisMode::Stability);
  Choose(Item(MethodList::Stability, 0));
  EXPECT_EQ((std::vector<std::string>{
                "error: There is no transfer function yet: give the input block (Entry) first"}),
            host_->Lines("error: "));
  EXPECT_TRUE(Window().Results().empty());
}

TEST_F(MethodRoutinesTest, RouthWritesTheResultMemoAndTheVerdictBox) {
  Open(AnalysisMode::Stability);
  Choose(Item(MethodList::Stability, 0));
  // D = 3 + 0.5 s has both coefficients positive, all a first-order polynomial needs to be stable.
  // The verdict goes to the last line of the results memo and to a notice box.
  EXPECT_EQ("Sistem is stable", Window().Results().back());
  EXPECT_EQ((std::vector<std::string>{"notice: Sistem is stable"}), host_->Lines("notice: "));
  EXPECT_EQ(27, CodeNumber(bench_->analysis().methodCode));
}

TEST_F(MethodRoutinesTest, NyquistAsksWhetherTheMainLoopIsOpen) {
  Open(AnalysisMode::Stability);
  // Declining the question stops the method, so nothing is plotted.
  Window().answerYes = false;
  Choose(Item(MethodList::Stability, 2));
  EXPECT_TRUE(host_->Graphs().empty());
  Window().answerYes = true;
  // These answers are queued only now, so they go to the form asked after the question is
  // accepted.
  host_->QueueAnswer({"0", "1", "0.25"});
  Choose(Item(MethodList::Stability, 2));
  ASSERT_EQ(1u, host_->Graphs().size());
  EXPECT_EQ(3, host_->Graphs()[0].plotKind);
  // Nyquist moves the analysis into the Character mode and sets the nyquist flag in the shared
  // state.
  EXPECT_EQ(AnalysisMode::Character, bench_->analysis().mode());
  EXPECT_TRUE(State().nyquist);
  EXPECT_EQ("question: Главная ОС должна быть разомкнута. Продолжить? | Yes",
            host_->Lines("question: ").back());
}

TEST_F(MethodRoutinesTest, RootsAreListedExportedAndPlotted) {
  Open(AnalysisMode::Root);
  Choose(Item(MethodList::Roots, 3));  // roots field of D: 3 + 0.5 s has the root -6
  EXPECT_EQ((std::vector<std::string>{"Re0 =-6.0E+00", "Im0 = 0.0E+00"}), Window().Surface());
  // The real and imaginary parts are exported one per line into two files, which are read back
  // from the test folder.
  EXPECT_EQ("-6\n", ReadText(Path("mcad/root_u.prn")));
  EXPECT_EQ("0\n", ReadText(Path("mcad/root_v.prn")));
  ASSERT_EQ(1u, host_->Graphs().size());
  EXPECT_EQ(12, host_->Graphs()[0].plotKind);
  EXPECT_EQ(0, host_->Graphs()[0].drawingMode);
  // N = 2 has no roots.
  Choose(Item(MethodList::Roots, 0));
  // A constant numerator has no roots: the error is given and no graph is added, which is why the
  // next item makes the second graph and not the third.
  EXPECT_EQ("error: Not found roots", host_->Lines("error: ").back());
  // Both fields at once: N's (none) and D's.
  Choose(Item(MethodList::Roots, 4));
  ASSERT_EQ(2u, host_->Graphs().size());
  EXPECT_EQ(2u, host_->Graphs()[1].curves.size());
}

TEST_F(MethodRoutinesTest, ErrorCoefficientsAreWrittenOnTheSurfaceAndWaitForAKey) {
  Open(AnalysisMode::Quality);
  host_->QueueAnswer({"0", "0", "1"});
  Choose(Item(MethodList::Quality, 0));
  // W = 2/(3 + 0.5 s): q0 = 2/3, q1 = -(0.5)(2/3)/3.
  EXPECT_EQ((std::vector<std::string>{
                "      Error coefficients :     ", "-------------------------------",
                "C[0] =   0.6667", "C[1] =  -0.1111"}),
            Window().Surface());
  // C[1] equals q1 because 1! = 1. After the lines are written, the surface waits for exactly one
  // key press.
  EXPECT_EQ(1, Window().Waits());
}

TEST_F(MethodRoutinesTest, RootsAnimationStepsOneParameterAndGivesItBack) {
  Open(AnalysisMode::Synthesis);
  // No parameter marked, then two.
  Choose(Item(MethodList::Synthesis, 0));
  // Marking two parameters is refused as well: only one parameter may be varied.
  Link().Parameters()[0].mark = 1;
  Link().Parameters()[1].mark = 1;
  Choose(Item(MethodList::Synthesis, 0));
  EXPECT_EQ((std::vector<std::string>{"notice:  Variable paramter not choised ",
                                      "notice:  Too many variable parameters "}),
            host_->Lines("notice: "));
  Link().Parameters()[1].mark = 0;
  // The third answer is the number of steps. A value of 6 is over the limit of 5, so the form is
  // asked again and takes the next queued set.
  host_->QueueAnswer({"1", "3", "6"});  // too many steps: asked again
  host_->QueueAnswer({"1", "3", "3"});
  Choose(Item(MethodList::Synthesis, 0));
  EXPECT_EQ("notice:  Maximum points may be 5 ", host_->Lines("notice: ").back());
  const auto& steps = State().animation;
  // The roots -4, -6 and -8 checked below mean K = 1, 2 and 3, the three gains that the answers 1,
  // 3 and 3 produce.
  ASSERT_EQ(3u, steps.size());
  // D = 1 + K + 0.5 s: the pole at -2 (1 + K).
  for (int v = 0; v < 3; ++v) EXPECT_DOUBLE_EQ(-2.0 * (2 + v), double(steps[v].roots.re[0]));
  EXPECT_EQ("Step N 3", Window().Surface().back());
  // Only the last step is kept: a header line, then its D = 4 + 0.5 s, lowest coefficient first.
  EXPECT_EQ("step:3 Num:1\n4\n0.5\n", ReadText(Path("tmpfile.txt")));
  EXPECT_EQ(MethodList::RootsLevel, Window().ListShown());
  EXPECT_EQ(2, Link().Parameters()[0].value.ToDouble());
  // The probe holds the transfer function of the scheme as it is again.
  EXPECT_EQ(3, dynamic_cast<FrequencyBlock*>(bench_->scheme().Block(4))
                   ->AnalysedDenominator.coef[0]
                   .ToDouble());

  // All steps in one plot, one set at a time, and each drawn over the ones before.
  Choose(Item(MethodList::RootsLevel, 0));
  ASSERT_EQ(1u, host_->Graphs().size());
  EXPECT_EQ(3u, host_->Graphs()[0].curves.size());
  // Each queued viewing is one key press followed by an empty entry. PgDn moves to the next step
  // and PgUp goes back one.
  host_->QueueViewing({{ViewerKey::PgDn}, {}});
  host_->QueueViewing({{ViewerKey::PgUp}, {}});
  host_->QueueViewing({{ViewerKey::PgDn}, {}});
  host_->QueueViewing({{ViewerKey::PgDn}, {}});
  Choose(Item(MethodList::RootsLevel, 1));  // steps 1, 2, back to 1, 2, 3
  // Five new graphs, one per step viewed (1, 2, 1, 2, 3), sit at indices 1 to 5, so index 3 is
  // step 1 again.
  ASSERT_EQ(6u, host_->Graphs().size());
  EXPECT_EQ("Step N 1", host_->Graphs()[3].curves[0].caption);
  EXPECT_EQ("Step N 3", host_->Graphs()[5].curves[0].caption);
  host_->QueueViewing({{ViewerKey::PgDn}, {}});
  host_->QueueViewing({{ViewerKey::PgDn}, {}});
  Choose(Item(MethodList::RootsLevel, 2));
  ASSERT_EQ(9u, host_->Graphs().size());
  // Graphs 6, 7 and 8 accumulate, so the one for step 3 carries all three curves.
  EXPECT_EQ(3u, host_->Graphs()[8].curves.size());
}

TEST_F(MethodRoutinesTest, SquareFunctionalFromCoefficientsRootsOrD) {
  Open(AnalysisMode::Synthesis);
  Choose(Item(MethodList::Synthesis, 1));
  // This synthesis item only opens a second list, and the row chosen there decides where the
  // polynomial comes from.
  EXPECT_EQ(MethodList::IntegralKey, Window().ListShown());
  host_->QueueAnswer({"7"});  // above 5: asked again
  host_->QueueAnswer({"2"});
  // After the refused 7, the order 2 is accepted, then the coefficients 1, 2 and 1 of 1 + 2s +
  // s^2.
  host_->QueueAnswer({"1"});
  host_->QueueAnswer({"2"});
  host_->QueueAnswer({"1"});
  Choose(Item(MethodList::IntegralKey, 0));
  EXPECT_EQ("notice:  Maximum points may be 5 ", host_->Lines("notice: ").back());
  const auto& surface = Window().Surface();
  // The value printed after T1 is the square T1^2 = a1^2 - 2 a0 a2 = 4 - 2 = 2.
  EXPECT_EQ("T1 =  2.0000E+00", surface[surface.size() - 2]) << "T1 of 1 + 2s + s^2";
  EXPECT_EQ("2", surface.back()) << "the raised square";
  EXPECT_EQ(1, Window().Waits());

  host_->QueueAnswer({"2"});
  host_->QueueAnswer({"-1", "1"});
  // The roots are -1 + j1 and -1 + j2. Neither has its conjugate, and the message names the first
  // one.
  host_->QueueAnswer({"-1", "2"});
  Choose(Item(MethodList::IntegralKey, 1));
  EXPECT_EQ("error: The complex root -1 + j1 needs its conjugate among the roots",
            host_->Lines("error: ").back());

  Choose(Item(MethodList::IntegralKey, 2));  // D = 3 + 0.5 s: T1^2 = (0.5/3)^2
  EXPECT_EQ("T1 =  2.7778E-02", Window().Surface()[Window().Surface().size() - 2]);
}

// The items of the nonlinear analysis, tuning and synthesis run from the Methods window as they
// run anywhere else: on the probe's transfer function, with their forms asked.
TEST_F(MethodRoutinesTest, ThePopovHodographTuningAndSynthesisItemsRun) {
  Open(AnalysisMode::Stability);
  host_->QueueAnswer({"0", "10", "0.1"});
  // Row 4 of the stability list plots the hodograph after its form's three answers, and gives no
  // error.
  Choose(Item(MethodList::Stability, 4));
  EXPECT_EQ(60, CodeNumber(bench_->analysis().methodCode));
  ASSERT_EQ(1u, host_->Graphs().size());
  EXPECT_EQ(4, host_->Graphs()[0].plotKind);
  EXPECT_EQ("Godograf", host_->Graphs()[0].curves[0].caption);
  EXPECT_TRUE(host_->Lines("error: ").empty());

  // W = 2/(3 + 0.5 s) never reaches the rays of M = 1.5: the gain is not limited by it.
  Open(AnalysisMode::Other);
  // The Other mode shows the regulator-type list, and each of its three rows is answered with the
  // same 1.5 last.
  EXPECT_EQ(MethodList::RegulatorType, Window().ListShown());
  host_->QueueAnswer({"0", "10", "0.1"});
  host_->QueueAnswer({"1.5"});
  Choose(Item(MethodList::RegulatorType, 0));
  EXPECT_EQ(1979, CodeNumber(bench_->analysis().methodCode));
  EXPECT_NE(Window().Results().end(),
            std::find(Window().Results().begin(), Window().Results().end(),
                      "Результат настройки п-регулятора"));
  host_->QueueAnswer({"1", "3", "1"});
  host_->QueueAnswer({"0", "10", "0.1"});
  host_->QueueAnswer({"1.5"});
  Choose(Item(MethodList::RegulatorType, 1));
  EXPECT_EQ(1980, CodeNumber(bench_->analysis().methodCode));
  // Row 1's extra first form, answered 1, 3, 1, leaves three ti entries in the shared tuning
  // table.
  EXPECT_EQ(3u, State().tuning.table.ti.size());
  host_->QueueAnswer({"1", "2", "1", "0.5"});
  host_->QueueAnswer({"0", "10", "0.1"});
  host_->QueueAnswer({"1.5"});
  Choose(Item(MethodList::RegulatorType, 2));
  EXPECT_EQ(1981, CodeNumber(bench_->analysis().methodCode));
  // Row 2's first form has a fourth value: 0.5 ends up as alpha, and the table's type is PID.
  EXPECT_EQ(RegulatorType::PID, State().tuning.table.type);
  EXPECT_EQ(0.5, double(State().tuning.table.alpha));

  Open(AnalysisMode::Synthesis);
  // M1, N1 (2), M3, N3 (3) and the two types in one dialog.
  host_->QueueAnswer({"2", "1", "3", "1", "1", "2", "1", "1", "1"});
  Choose(Item(MethodList::Synthesis, 2));
  EXPECT_EQ(341, CodeNumber(bench_->analysis().methodCode));
  ASSERT_FALSE(Window().Surface().empty());
  EXPECT_EQ("Coefficients of the regulator RG1 ", Window().Surface()[0]);
  EXPECT_TRUE(host_->Lines("error: ").empty());
}

}  // namespace
}  // namespace veltan
