// One composition budget per command: a scheme too large to compose is refused once, however
// many probes the command opens, and the work spent never exceeds one budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/Composition.h"
#include "blocks/BlockFactory.h"
#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/CellCodes.h"
#include "scheme/SchemeCompiler.h"
#include "shell/Workbench.h"
#include "support/LargeSchemes.h"
#include "support/Polynomials.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

// The numbers of the frequency-characteristics blocks.
std::vector<int> Probes(const Scheme& scheme) {
  std::vector<int> probes;
  for (const auto& block : scheme.BlockList())
    if (block->Code == kFrequencyProbe) probes.push_back(block->Number);
  return probes;
}

// The drawn web compiled: its blocks, connections and the number of its first probe.
struct CompiledWeb {
  explicit CompiledWeb(int junctions, int probes) {
    drawing::DrawFeedbackWeb(scheme, junctions, probes);
    EXPECT_EQ(CompileScheme(scheme), CompileResult::Ok);
    LinkScheme(scheme);
    firstProbe = Probes(scheme).at(0);
    secondProbe = Probes(scheme).at(1);
  }
  CompositionResult Compose(int probe, CompositionBudget& budget) {
    return ComposeTransferFunction(scheme.Compiled->BlocksByNumber, scheme.Compiled->Connections, 1,
                                   probe, N, D, budget);
  }
  Scheme scheme{BlockFamilies()};
  int firstProbe = 0, secondProbe = 0;
  Polynomial N, D;
};

TEST(CompositionBudgetTest, CompositionsDrawOnTheBudgetTheyAreGiven) {
  // Twenty junctions: a few hundred thousand visits, well inside one budget.
  CompiledWeb web(20, 2);
  CompositionBudget measured;
  ASSERT_TRUE(web.Compose(web.firstProbe, measured).ok);
  EXPECT_EQ(Coefficients(web.N), std::vector<double>{6765});  // the paths through the web
  const long cost = kDeterminantWorkBudget - measured.Left();
  EXPECT_GT(cost, 1000);

  // Room for one composition and a half: the second one on the same budget is refused.
  CompositionBudget shared(cost + cost / 2);
  EXPECT_TRUE(web.Compose(web.firstProbe, shared).ok);
  const CompositionResult second = web.Compose(web.secondProbe, shared);
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.message, "Scheme too large to compose");
  EXPECT_TRUE(shared.Spent());
  // A spent budget refuses at once and stays spent.
  EXPECT_FALSE(web.Compose(web.firstProbe, shared).ok);
  EXPECT_EQ(shared.Left(), 0);
}

class CommandBudgetTest : public testing::TempFolderTest {};

TEST_F(CommandBudgetTest, AnalysisCommandRefusesAWebTooLargeOnceForAllItsProbes) {
  ScriptedHost host(Path("").string());
  Workbench bench(host);
  drawing::DrawFeedbackWeb(bench.scheme(), 28, 20);
  for (int i = 0; i < 20; ++i) host.QueueAnswer({"1"});
  bench.AnalysisCommand(AnalysisMode::Character);
  EXPECT_EQ(host.Lines("error: "), std::vector<std::string>{"error: Scheme too large to compose"});
  EXPECT_EQ(host.Lines("prompt: ").size(), 1u);  // the other probes were not even asked

  // Each command has a budget of its own: a web that takes most of one composes every time.
  ScriptedHost againHost(Path("").string());
  Workbench again(againHost);
  drawing::DrawFeedbackWeb(again.scheme(), 24, 1);
  for (int command = 0; command < 2; ++command) {
    againHost.QueueAnswer({"1"});
    again.AnalysisCommand(AnalysisMode::Character);
    EXPECT_TRUE(againHost.Lines("error: ").empty());
  }
  const auto* probe =
      dynamic_cast<FrequencyBlock*>(again.scheme().Block(Probes(again.scheme())[0]));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(Coefficients(probe->AnalysedNumerator), std::vector<double>{46368});
}

}  // namespace
}  // namespace veltan
