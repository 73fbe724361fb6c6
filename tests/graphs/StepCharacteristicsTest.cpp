/*
 * Checks ComputeStepInfo against reference step-response figures. Each closed-form response is
 * sampled every kStep seconds, and rise time, settling time, overshoot, undershoot and peak time
 * must match the reference within one sample interval. Further tests check closed forms, the band
 * and input-level options, curves that never settle or end at zero, and the text from
 * StepInfoFields and StepInfoLines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "graphs/StepCharacteristics.h"

namespace veltan {
namespace {

constexpr double kStep = 0.01;

struct Sampled {
  std::vector<double> t, y;
};

Sampled Sample(double end, const std::function<double(double)>& f) {
  Sampled s;
  // The half-step slack keeps the sample at end despite rounding. With end 10, i = 1000 gives 1000
  // * 0.01, which may land slightly above 10.
  for (int i = 0; i * kStep <= end + kStep / 2; ++i) {
    s.t.push_back(i * kStep);
    s.y.push_back(f(i * kStep));
  }
  return s;
}

struct StepCase {
  const char* name;
  double end;
  std::function<double(double)> response;
  // python-control's step_info on the same samples (the response given as data, so the final
  // value is the last sample): numpy's transcription of its rules, run by /usr/bin/python3 on
  // the closed forms sampled every 0.01 s.
  double rise, settling, overshoot, undershoot, peakTime;
};

// Damped frequency wd = wn sqrt(1 - zeta^2), about 1.908 for zeta 0.3 and wn 2.
const double kZeta = 0.3, kOmega = 2, kDamped = kOmega * std::sqrt(1 - kZeta * kZeta);

// A response still rising or falling at the last sample reaches its extreme there, hence a peak
// time of 10 for the first-order, non-minimum-phase and negative-gain cases.
const StepCase kCases[] = {
    {"first order 2(1 - e^-t)", 10, [](double t) { return 2 * (1 - std::exp(-t)); }, 2.2, 3.91, 0,
     0, 10},
    {"second order, zeta 0.3, wn 2", 15,
     [](double t) {
       return 1 - std::exp(-kZeta * kOmega * t) *
                      (std::cos(kDamped * t) +
                       kZeta / std::sqrt(1 - kZeta * kZeta) * std::sin(kDamped * t));
     },
     0.66, 5.62, 37.21403433660568, 0, 1.65},
    {"non-minimum phase (1 - s)/(s + 1)^2", 10,
     [](double t) { return 1 - std::exp(-t) - 2 * t * std::exp(-t); }, 3.14, 6.51, 0,
     21.326464562384185, 10},
    {"negative gain -3/(0.5s + 1)", 10, [](double t) { return -3 * (1 - std::exp(-t / 0.5)); }, 1.1,
     1.96, 0, 0, 10},
};

TEST(StepCharacteristics, AgreeWithStepInfoWithinOneInterval) {
  for (const StepCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Sampled s = Sample(c.end, c.response);
    const StepInfo info = ComputeStepInfo(s.t, s.y);
    ASSERT_TRUE(info.error.empty());
    ASSERT_TRUE(info.RiseTime());
    // Times may differ by one interval, since a sampled crossing can fall on either neighbouring
    // sample. The percentages agree to 1e-9 because they come from the same samples.
    EXPECT_NEAR(*info.RiseTime(), c.rise, kStep);
    ASSERT_TRUE(info.settlingTime);
    EXPECT_NEAR(*info.settlingTime, c.settling, kStep);
    EXPECT_NEAR(info.overshoot, c.overshoot, 1e-9);
    EXPECT_NEAR(info.undershoot, c.undershoot, 1e-9);
    EXPECT_NEAR(info.peakTime, c.peakTime, kStep);
    // The final value is the last sample itself, not the limit of the closed form.
    EXPECT_EQ(info.finalValue, s.y.back());
  }
}

TEST(StepCharacteristics, ClosedFormsOfTheSecondOrderResponse) {
  const StepCase& c = kCases[1];
  const Sampled s = Sample(c.end, c.response);
  const StepInfo info = ComputeStepInfo(s.t, s.y);
  // Peak at pi / wd with the overshoot exp(-pi zeta / sqrt(1 - zeta^2)).
  EXPECT_NEAR(info.peakTime, M_PI / kDamped, kStep);
  // The sampled peak misses the true one, so overshoot only agrees to 0.05 percentage points; the
  // closed form gives about 37.23 %.
  EXPECT_NEAR(info.overshoot, 100 * std::exp(-M_PI * kZeta / std::sqrt(1 - kZeta * kZeta)), 0.05);
  // First order: rise T ln 9, settling T ln 50.
  const Sampled first = Sample(10, kCases[0].response);
  const StepInfo lag = ComputeStepInfo(first.t, first.y);
  EXPECT_NEAR(*lag.RiseTime(), std::log(9.0), kStep);
  EXPECT_NEAR(*lag.settlingTime, std::log(50.0), kStep);
}

TEST(StepCharacteristics, BandInputLevelAndWhatCannotBeRead) {
  const Sampled lag = Sample(10, [](double t) { return 0.8 * (1 - std::exp(-t)); });
  StepInfoOptions options;
  options.band = 0.05;
  options.inputLevel = 1;
  const StepInfo info = ComputeStepInfo(lag.t, lag.y, options);
  // With a 5 % band, first-order settling takes ln 20, about 3.00 s. The steady-state error is
  // input level minus final value: 1 - 0.8 = 0.2.
  EXPECT_NEAR(*info.settlingTime, std::log(20.0), kStep);
  EXPECT_NEAR(*info.steadyStateError, 0.2, 1e-4);

  // Still swinging when the run ends.
  const Sampled swing = Sample(10, [](double t) { return 1 - std::cos(t); });
  // 1 - cos t keeps swinging between 0 and 2, so there is no settling time, yet it crosses both
  // rise levels and so has a rise time.
  EXPECT_FALSE(ComputeStepInfo(swing.t, swing.y).settlingTime);
  EXPECT_EQ(ComputeStepInfo(swing.t, swing.y).RiseTime().has_value(), true);
  EXPECT_NE(StepInfoFields(ComputeStepInfo(swing.t, swing.y)).find("settling=not_settled"),
            std::string::npos);

  // A final value of 0 leaves nothing to measure against; too short a curve says so.
  const Sampled pulse = Sample(10, [](double t) { return t * std::exp(-t) * (t < 9.99); });
  const StepInfo zero = ComputeStepInfo(pulse.t, pulse.y);
  EXPECT_FALSE(zero.error.empty());
  EXPECT_NEAR(zero.peakTime, 1, kStep);
  // A single sample is too short to measure and also yields an error.
  EXPECT_FALSE(ComputeStepInfo({0}, {1}).error.empty());
}

TEST(StepCharacteristics, FieldsAndLines) {
  const StepInfo info =
      ComputeStepInfo({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 0.5, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(StepInfoFields(info),
            "rise=1.6 settling=1.96 overshoot=0 peak=1 peak_time=2 final=1 undershoot=0");
  // The band passed here, 0.02, is shown as "2 %" in the settling-time label.
  const auto lines = StepInfoLines(info, 0.02);
  EXPECT_EQ(lines[1], "Rise time (10-90 %): 1.6");
  EXPECT_EQ(lines[2], "Settling time (2 %): 1.96");
}

}  // namespace
}  // namespace veltan
