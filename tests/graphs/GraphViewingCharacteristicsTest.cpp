// The graph viewer's "Characteristics" command: the current curve's step-response
// characteristics listed, and their points marked on the plot while the curve is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graphs/GraphViewing.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

// A unit step input (curve 1) and the response 0.8 (1 - e^-t) (curve 2), every 0.01 s to 10 s.
GraphRequest StepAndResponse() {
  GraphRequest request;
  request.plotKind = 1;
  GraphCurve input{"Number:1", {}, {}}, output{"Number:2", {}, {}};
  for (int i = 0; i <= 1000; ++i) {
    const double t = i * 0.01;
    input.x.push_back(t);
    input.y.push_back(1);
    output.x.push_back(t);
    output.y.push_back(0.8 * (1 - std::exp(-t)));
  }
  request.curves = {input, output};
  return request;
}

class GraphViewingCharacteristicsTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    viewing_ = std::make_unique<GraphViewing>(folder_.string());
    viewing_->Start(StepAndResponse());
  }
  void TearDown() override {
    viewing_.reset();
    TempFolderTest::TearDown();
  }
  std::unique_ptr<GraphViewing> viewing_;
};

TEST_F(GraphViewingCharacteristicsTest, ListsAndMarksTheCurrentCurve) {
  viewing_->SelectSlot(2);
  const auto lines = viewing_->Characteristics(0.02);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].rfind("Final value: 0.79996", 0), 0u) << lines[0];
  EXPECT_EQ(lines[2].rfind("Settling time (2 %): 3.9", 0), 0u) << lines[2];
  // The input is curve 1: 1 - 0.8 (1 - e^-10).
  EXPECT_EQ(lines[6].rfind("Steady-state error against curve 1: 0.20003", 0), 0u) << lines[6];
  // 10 %, 90 %, settling and peak, on the curve.
  const auto& marks = viewing_->Marks();
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_NEAR(marks[0].x, std::log(0.8 / (0.8 - 0.08 * (1 - std::exp(-10)))), 0.01);
  EXPECT_NEAR(marks[2].y, 0.8 * (1 - std::exp(-marks[2].x)), 1e-4);
  const auto pixels = viewing_->MarkPixels();
  ASSERT_EQ(pixels.size(), 4u);
  for (const auto& [x, y] : pixels) {
    EXPECT_GE(x, PlotEngine::kLeft);
    EXPECT_LE(x, viewing_->PlotRight());
    EXPECT_GE(y, PlotEngine::kTop);
    EXPECT_LE(y, viewing_->PlotBottom());
  }
}

TEST_F(GraphViewingCharacteristicsTest, MarksGoWithTheirCurve) {
  viewing_->SelectSlot(2);
  viewing_->Characteristics(0.05);
  EXPECT_FALSE(viewing_->MarkPixels().empty());
  // Curve 1 is no response of its own: no error against itself, nothing to rise.
  viewing_->SelectSlot(1);
  const auto lines = viewing_->Characteristics(0.02);
  EXPECT_EQ(lines.back().rfind("Peak: 1 at t = 0", 0), 0u) << lines.back();
  viewing_->SelectSlot(2);
  viewing_->Characteristics(0.02);
  viewing_->Press(ViewerKey::Delete);
  EXPECT_TRUE(viewing_->MarkPixels().empty());
  viewing_->SelectSlot(3);
  EXPECT_EQ(viewing_->Characteristics(),
            std::vector<std::string>{"The current slot holds no curve"});
  viewing_->SelectSlot(1);
  viewing_->Characteristics();
  viewing_->Start(StepAndResponse());
  EXPECT_TRUE(viewing_->Marks().empty());
}

}  // namespace
}  // namespace veltan
