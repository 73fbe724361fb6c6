/*
 * Exercises the D-decomposition analysis end to end through a Workbench driven by a ScriptedHost.
 * SetUp draws a third-order loop, runs it and selects stability analysis. Each test then marks the
 * gain and time constant of block 3, queues the range form and the count form, and lets the
 * d-decomposition method sweep them into a map whose cells hold counts of right roots. Those
 * counts are checked against a Routh count of the closed-loop denominator and against a
 * single-threaded RunDecompositionSweep over the same job. Further tests cover the refusals,
 * failing workers and cancellation the sweep must handle, and a last one checks that the map's
 * pixel geometry and its readout invert each other.
 */
#include <gtest/gtest.h>

#include "analysis/DDecomposition.h"
#include "analysis/StabilityCriteria.h"
#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/SchemeFile.h"
#include "shell/Workbench.h"
#include "support/Polynomials.h"
#include "support/SchemeDrawing.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

// Step (1) -> subtracting junction (2) -> K/(T s + 1) (3) -> 1/(s + 1) (4) -> 1/(s + 1) (5) ->
// probe (6), the output of 5 fed back to the junction's minus input:
// D = (T s + 1)(s + 1)^2 + K = T s^3 + (2T + 1) s^2 + (T + 2) s + 1 + K.
void DrawThirdOrderLoop(Scheme& scheme) {
  // Blocks are placed in the order of the numbers in the comment above, and block 3 starts with
  // parameters {2, 1}.
  PlaceBlock(scheme, 1, 1, 33);
  Put(scheme, 4, 2, kArrowRight);
  PlaceBlock(scheme, 5, 2, 18);
  Put(scheme, 6, 2, kArrowRight);
  PlaceBlock(scheme, 7, 1, 22, {2, 1});
  Put(scheme, 10, 2, kArrowRight);
  PlaceBlock(scheme, 11, 1, 22, {1, 1});
  Put(scheme, 14, 2, kArrowRight);
  PlaceBlock(scheme, 15, 1, 22, {1, 1});
  // The tee splits block 5's output between the probe and the return path drawn below. That path
  // ends in an upward arrow into the junction from below.
  Put(scheme, 18, 2, kTeeLeftRightDown);
  Put(scheme, 19, 2, kArrowRight);
  PlaceBlock(scheme, 20, 1, 60);
  VerticalLine(scheme, 18, 3, 4);
  Put(scheme, 18, 5, kCornerLeftUp);
  HorizontalLine(scheme, 5, 6, 17);
  Put(scheme, 5, 5, kCornerUpRight);
  Put(scheme, 5, 4, kVertical);
  Put(scheme, 5, 3, kArrowUp);
}

int ExpectedRightRoots(double k, double t) {
  // Coefficients are ascending, as in the comment above: 1 + K, T + 2, 2T + 1, T.
  return RouthRightRoots(P({1 + k, t + 2, 2 * t + 1, t}));
}

class DDecompositionTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The host is rooted at the test's temporary folder, so files the analysis writes land there.
    host_ = std::make_unique<ScriptedHost>(Path("").string());
    bench_ = std::make_unique<Workbench>(*host_);
    DrawThirdOrderLoop(bench_->scheme());
    // The scheme must run before analysis. The queued answer "1" is then consumed by the stability
    // analysis command, and no error line may appear.
    ASSERT_TRUE(bench_->RunCommand());
    host_->QueueAnswer({"1"});
    bench_->AnalysisCommand(AnalysisMode::Stability);
    ASSERT_TRUE(host_->Lines("error: ").empty());
  }
  BlockObject& Gain() { return *bench_->scheme().Block(3); }
  void MarkGainAndTimeConstant() {
    // Marking exactly two parameters chooses the map's axes: the first becomes x (named K3 here)
    // and the second becomes y (T3).
    Gain().Parameters()[0].mark = 1;
    Gain().Parameters()[1].mark = 1;
  }
  void Run() { bench_->analysis().ChooseMethod(*FindMethod("d-decomposition")); }
  // The first queued form gives x begin, x end, y begin and y end. The second gives the number of
  // steps along x and along y, each of which yields one more grid point than the count.
  void Run(std::vector<std::string> ranges, std::vector<std::string> counts) {
    host_->QueueAnswer(std::move(ranges));
    host_->QueueAnswer(std::move(counts));
    Run();
  }

  // CfFile.txt goes into the test's folder.
  std::unique_ptr<ScriptedHost> host_;
  std::unique_ptr<Workbench> bench_;
};

// Over the gain and the time constant: green where Routh finds no right root, and the boundary
// between counts exactly where Routh's table puts it, cell by cell.
TEST_F(DDecompositionTest, MapOfAThirdOrderLoopFollowsRouth) {
  MarkGainAndTimeConstant();
  const auto before = SchemeBytes(bench_->scheme());
  Run({"-5", "30", "0.1", "2"}, {"35", "19"});
  ASSERT_TRUE(host_->Lines("error: ").empty());
  const auto map = bench_->analysis().state().decompositionMap;
  ASSERT_TRUE(map);
  EXPECT_EQ("K3", map->xName);
  EXPECT_EQ("T3", map->yName);
  // 35 and 19 steps give 36 by 20 grid points, and all of them are swept.
  EXPECT_EQ(36 * 20, map->Done());
  int counts[3] = {0, 0, 0};
  for (int j = 0; j < map->Rows(); ++j)
    for (int i = 0; i < map->Columns(); ++i) {
      const int expected = ExpectedRightRoots(double(map->X(i)), double(map->Y(j)));
      ASSERT_EQ(expected, map->Cell(i, j))
          << "K = " << double(map->X(i)) << ", T = " << double(map->Y(j));
      // Only counts 0 to 2 are tallied; other values, such as kCannotDetermine, are skipped.
      if (expected >= 0 && expected < 3) ++counts[expected];
    }
  // All three regions are on the map: K < -1 (one right root), stable, two right roots.
  EXPECT_GT(counts[0], 0);
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
  EXPECT_EQ(0x008000u, DecompositionColor(0));
  EXPECT_EQ(0x0000FFu, DecompositionColor(1));
  EXPECT_EQ(0xFFFF00u, DecompositionColor(2));
  EXPECT_EQ(0xFF0000u, DecompositionColor(kCannotDetermine));
  // The user's scheme is as it was: the workers had schemes of their own.
  EXPECT_EQ(before, SchemeBytes(bench_->scheme()));
  // The analysis took exactly one hold while sweeping and set the progress maximum to the number
  // of cells.
  EXPECT_EQ(1, host_->Methods().DecompositionHolds());
  EXPECT_EQ(map->CellCount(), host_->Methods().ProgressMaximum());
}

TEST_F(DDecompositionTest, OneThreadAndManyThreadsMakeTheSameMap) {
  MarkGainAndTimeConstant();
  Run({"0", "20", "0.2", "2"}, {"30", "30"});
  const auto many = bench_->analysis().state().decompositionMap;
  ASSERT_TRUE(many);
  DecompositionJob job;
  job.schemeBytes = SchemeBytes(bench_->scheme());
  job.entry = 1;
  job.probe = 6;
  // {3, 0} and {3, 1} name block 3, parameters 0 and 1, which is the same pair the marks chose.
  job.x = {3, 0};
  job.y = {3, 1};
  DecompositionMap single("K3", "T3", bench_->analysis().state().decomposition);
  // The thread count is 1, and an empty string means the sweep finished without error.
  ASSERT_EQ("", RunDecompositionSweep(job, single, 1));
  for (int j = 0; j < single.Rows(); ++j)
    for (int i = 0; i < single.Columns(); ++i) ASSERT_EQ(single.Cell(i, j), many->Cell(i, j));
}

TEST_F(DDecompositionTest, RefusalsAreReportedOnce) {
  // Not exactly two marked parameters.
  Gain().Parameters()[0].mark = 1;
  Run();
  EXPECT_EQ((std::vector<std::string>{"notice: The number of the checked coefficients must be 2"}),
            host_->Lines("notice: "));
  EXPECT_EQ(0, host_->Methods().DecompositionHolds());
  // Too many cells, refused with their number before anything is swept.
  Gain().Parameters()[1].mark = 1;
  // 3000 steps each way give 3001 * 3001 = 9006001 cells, which is above the 4000000 limit.
  Run({"0", "1", "0.1", "1"}, {"3000", "3000"});
  EXPECT_EQ(
      (std::vector<std::string>{"error: A map of 9006001 cells is too large: at most 4000000"}),
      host_->Lines("error: "));
  EXPECT_EQ(0, host_->Methods().DecompositionHolds());
}

TEST_F(DDecompositionTest, AWorkerThatCannotComposeStopsTheSweepWithOneMessage) {
  DecompositionJob job;
  job.schemeBytes = SchemeBytes(bench_->scheme());
  job.entry = 6;  // the probe feeds nothing
  job.probe = 2;
  job.x = {3, 0};
  job.y = {3, 1};
  DecompositionMap map("K3", "T3", DecompositionRanges{0, 1, 0, 1, 50, 50});
  EXPECT_EQ("No path from block 6 to block 2", RunDecompositionSweep(job, map, 2));
  // The failure stops the sweep before every cell is done.
  EXPECT_LT(map.Done(), map.CellCount());
  job.entry = 1;
  job.probe = 6;
  job.x = {3, 7};  // no such parameter
  DecompositionMap other("K3", "T3", DecompositionRanges{0, 1, 0, 1, 5, 5});
  EXPECT_EQ("The marked parameter is not in the scheme", RunDecompositionSweep(job, other, 2));
}

TEST_F(DDecompositionTest, EscapeCancelsTheSweep) {
  MarkGainAndTimeConstant();
  // The host cancels at the first progress report, so a 401 by 401 map cannot be finished.
  host_->Methods().cancelProgressAt = 0;
  Run({"0", "20", "0.2", "2"}, {"400", "400"});
  const auto map = bench_->analysis().state().decompositionMap;
  ASSERT_TRUE(map);
  EXPECT_LT(map->Done(), map->CellCount());
}

TEST(DecompositionGeometryTest, ReadoutIsTheInverseOfTheCellPlacement) {
  // x runs from 0 to 10 in 10 steps of 1, and y from 1 to 3 in 4 steps of 0.5.
  DecompositionMap map("K", "T", DecompositionRanges{0, 10, 1, 3, 10, 4});
  const MapGeometry geometry(map);
  EXPECT_EQ(51, geometry.cw);   // round(1 * 50) + 1
  EXPECT_EQ(101, geometry.ch);  // round(0.5 * 200) + 1
  for (int i = 0; i <= 10; i += 5)
    for (int j = 0; j <= 4; j += 2) {
      const auto r = geometry.CellRect(map, i, j);
      // The centre pixel of a placed cell, read back, must land within one pixel's worth of value
      // of that cell's x and y.
      const auto [x, y] = geometry.ValueAt(map, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      EXPECT_NEAR(double(map.X(i)), double(x), 1 / geometry.kx) << i << "," << j;
      EXPECT_NEAR(double(map.Y(j)), double(y), 1 / geometry.ky) << i << "," << j;
    }
  // Pins the readout format; at pixel (250, 200) it reads K = 5 and T = 2.
  EXPECT_EQ("K = 5   T = 2", DecompositionReadout(map, 250, 200));
}

}  // namespace
}  // namespace veltan
