// What the analysis keeps between method runs while the program runs: the ranges offered again,
// the last roots found, the steps of the last roots animation, the last D-decomposition map, the
// last harmonic-balance study and the regulator tuning's settings and table.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/DDecomposition.h"
#include "analysis/FrequencyCharacteristics.h"
#include "analysis/RootFinder.h"
#include "analysis/TransferFunctionRoots.h"
#include "nonlinear/HarmonicLinearization.h"
#include "synthesis/RegulatorTuning.h"

namespace veltan {

struct AnalysisState {
  FrequencyRange frequency;                 // 0 .. 5, step 0.01
  FrequencyRange hodograph{0, 2, 0.01, 0};  // Mikhailov's hodograph
  DecompositionRanges decomposition;
  int decompositionThreads = 0;  // 0: every core
  int errorCoefficientCount = 3;
  bool nyquist = false;  // the last W(jw) was asked as Nyquist's
  std::optional<RootList> numeratorRoots, denominatorRoots;
  std::string animationParameter;
  std::vector<AnimationStep> animation;
  std::shared_ptr<const DecompositionMap> decompositionMap;
  HarmonicStudyRange harmonicRange;
  HarmonicStudy harmonicStudy;
  TuningState tuning;
};

}  // namespace veltan
