/*
 * Tests the workbench's analysis command against a ScriptedHost that answers dialogs from a queue
 * and records what would be shown. Queued answers are consumed in order by the dialogs the command
 * opens, and a queued cancel stands for closing one. The checks read back the methods window's
 * formula and memos, the host's prompt and error lines, the coefficient file the session writes
 * and the probe block's own fields. The last test checks that every mode's word maps back to the
 * same mode.
 */
#include <gtest/gtest.h>

#include "methods/AnalysisSession.h"
#include "analysis/CfFile.h"
#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/BlockFactory.h"
#include "shell/Workbench.h"
#include "support/Opening.h"
#include "support/Polynomials.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

using testing::TempFolderTest;

const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";
constexpr int kExampleProbe = 4;

class AnalysisSessionTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The host works in the test's own temporary folder.
    host_ = std::make_unique<ScriptedHost>(Path("").string());
    bench_ = std::make_unique<Workbench>(*host_);
    ASSERT_TRUE(bench_->OpenScheme(kExample));
  }
  FrequencyBlock& Probe() {
    return *dynamic_cast<FrequencyBlock*>(bench_->scheme().Block(kExampleProbe));
  }
  ScriptedMethodsWindow& Window() { return host_->Methods(); }

  std::unique_ptr<ScriptedHost> host_;
  std::unique_ptr<Workbench> bench_;
};

TEST_F(AnalysisSessionTest, AnalysisCommandComposesShowsAndHandsOverThroughCfFile) {
  // A single answer, Entry 1: the probe adds nothing of its own, so the formula is the loop's.
  host_->QueueAnswer({"1"});
  bench_->AnalysisCommand(AnalysisMode::Stability);
  EXPECT_EQ(Regime::Run, bench_->ModeWord);
  EXPECT_TRUE(Window().Shown());
  EXPECT_EQ(MethodList::Stability, Window().ListShown());
  // 2 / (1 + 0.5 s) closed by unity negative feedback.
  EXPECT_EQ((std::vector<double>{2}), Coefficients(Window().FormulaNumerator()));
  // Closing gives 2 / (1 + 0.5 s + 2) = 2 / (3 + 0.5 s); coefficients are listed constant first.
  EXPECT_EQ((std::vector<double>{3, 0.5}), Coefficients(Window().FormulaDenominator()));
  EXPECT_EQ((std::vector<std::string>{"a 0 =   2.00000"}), Window().NumeratorMemo());
  EXPECT_EQ((std::vector<std::string>{"b 0 =   3.00000", "b 1 =   0.50000"}),
            Window().DenominatorMemo());
  // The second element read back is the denominator, the same one the window shows.
  const auto file = ReadCfFile(bench_->analysis().CfFilePath());
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ((std::vector<double>{3, 0.5}), Coefficients(file->second));
  EXPECT_EQ(kExampleProbe, bench_->analysis().LastProbe());
}

// Only what was composed is shown: a cancelled Entry or a refused composition leaves the
// formula and the coefficient lists empty.
TEST_F(AnalysisSessionTest, NothingIsShownThatWasNotComposed) {
  struct Case {
    const char* what;
    std::vector<std::string> entry;  // empty: the dialog is cancelled
    const char* error;
  };
  const Case cases[] = {
      {"cancelled", {}, nullptr},
      {"no such block", {"9"}, "error: No block 9"},
      {"no path from the probe itself", {"4"}, nullptr},
  };
  for (const auto& c : cases) {
    // A fresh host and workbench per case keep one case's queued answers and memos out of the
    // next.
    ScriptedHost host(Path("").string());
    Workbench bench(host);
    ASSERT_TRUE(bench.OpenScheme(kExample));
    if (c.entry.empty())
      host.QueueCancel();
    else
      host.QueueAnswer(c.entry);
    bench.AnalysisCommand(AnalysisMode::Character);
    EXPECT_TRUE(host.Methods().NumeratorMemo().empty()) << c.what;
    EXPECT_TRUE(host.Methods().DenominatorMemo().empty()) << c.what;
    if (c.error) {
      EXPECT_EQ(std::vector<std::string>{c.error}, host.Lines("error: ")) << c.what;
    }
  }
}

TEST_F(AnalysisSessionTest, EntryZeroTypesTheTransferFunction) {
  FrequencyBlock& probe = Probe();
  // 0.7 becomes Entry 0, which asks for the transfer function to be typed.
  host_->QueueAnswer({"0.7"});       // Entry, rounded down
  // m = 1 and n = 2 ask for two numerator dialogs and three denominator dialogs.
  host_->QueueAnswer({"1", "2"});    // m, n
  host_->QueueAnswer({"2", "0"});    // a0, H.y.0
  host_->QueueAnswer({"3", "0.5"});  // a1, H.y.1
  host_->QueueAnswer({"1", "0"});    // b0
  // An empty answer accepts the dialog as offered.
  host_->QueueAnswer({});            // b1 keeps its start value 1
  host_->QueueAnswer({"4", "0"});    // b2
  bench_->AnalysisCommand(AnalysisMode::Character);
  EXPECT_EQ(0, probe.Entry);
  EXPECT_EQ((std::vector<double>{2, 3}), Coefficients(probe.Numerator()));
  EXPECT_EQ((std::vector<double>{1, 1, 4}), Coefficients(probe.Denominator()));
  // The second value of each numerator answer becomes the probe's initial value.
  EXPECT_EQ((std::vector<double>{0, 0.5}), Coefficients(probe.NumeratorInitial));
  EXPECT_EQ((std::vector<double>{1, 1, 4}), Coefficients(Window().FormulaDenominator()));
  const auto prompts = host_->Lines("prompt: ");
  // Seven prompts: Entry, the orders, a0 and a1, then b0 to b2.
  ASSERT_EQ(7u, prompts.size());
  EXPECT_EQ("prompt: Input Parameters: | m=1 | n=2", prompts[1]);
  EXPECT_EQ("prompt: Input Parameters: | a1=3 | H.y.1=0.5", prompts[3]);
  // An accepted default is echoed as 1.0 and 0.0, unlike the typed answers above it.
  EXPECT_EQ("prompt: Input Parameters: | b1=1.0 | H.y.1=0.0", prompts[5]);

  // A cancelled coefficient dialog keeps the previous transfer function.
  host_->QueueAnswer({"0"});
  host_->QueueAnswer({"0", "0"});
  // Entry 0 with orders 0 and 0, then the coefficient dialog is cancelled.
  host_->QueueCancel();
  bench_->AnalysisCommand(AnalysisMode::Character);
  EXPECT_EQ((std::vector<double>{2, 3}), Coefficients(probe.Numerator()));

  // Any other entry: the block contributes nothing of its own.
  host_->QueueAnswer({"1"});
  bench_->AnalysisCommand(AnalysisMode::Character);
  EXPECT_EQ(1, probe.Entry);
  EXPECT_EQ((std::vector<double>{1}), Coefficients(probe.Numerator()));
  EXPECT_EQ((std::vector<double>{1}), Coefficients(probe.Denominator()));
}

TEST_F(AnalysisSessionTest, ResultsReachTheirWindowsInOrder) {
  // Transcribing puts the window's calls into the host's transcript, so their order across windows
  // can be checked.
  Window().transcribe = true;
  MethodResult result;
  result.clearMemo = true;
  result.memo = {"By Rauth:", "Sistem is stable"};
  result.surface = {{250, 240, "Re0 =-1.0E+000"}};
  result.verdict = "Sistem is stable";
  result.waitOnSurface = true;
  GraphRequest plot;
  plot.plotKind = 12;
  plot.curves.push_back({"Indicator", {-1}, {0}});
  result.plots.push_back(plot);
  bench_->analysis().Present(result);
  // The expected order is memo lines, then the surface text, then the verdict as a notice, then
  // each graph.
  EXPECT_EQ((std::vector<std::string>{"memo: By Rauth:", "memo: Sistem is stable",
                                      "screen: Re0 =-1.0E+000", "notice: Sistem is stable",
                                      "graph: kind 12 | Indicator (1 points)"}),
            host_->Transcript());
  // waitOnSurface makes the window wait once after the surface is drawn.
  EXPECT_EQ(1, Window().Waits());

  MethodResult refused;
  refused.error = "Not found roots";
  refused.memo = {"never shown"};
  bench_->analysis().Present(refused);
  // The refusal's error is the last line recorded, after everything of the first result.
  EXPECT_EQ("error: Not found roots", host_->Transcript().back());
}

TEST(AnalysisModeTest, WordsRoundTrip) {
  for (AnalysisMode mode :
       {AnalysisMode::Character, AnalysisMode::Stability, AnalysisMode::Quality, AnalysisMode::Root,
        AnalysisMode::OptMaxAw, AnalysisMode::Other, AnalysisMode::Synthesis})
    EXPECT_EQ(mode, AnalysisModeFromWord(AnalysisWord(mode)));
  EXPECT_EQ(std::string("sintez"), AnalysisWord(AnalysisMode::Synthesis));
  // A word that names no analysis gives no mode.
  EXPECT_FALSE(AnalysisModeFromWord("edit").has_value());
}

}  // namespace
}  // namespace veltan
