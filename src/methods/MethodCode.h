// The code of the method being chosen or run. The numbers are the ones the Methods window has
// always used (several items share one: the stability criteria run as 27, the harmonic study's
// plots reuse the roots' 41 and 42), so they stay as they are.
#pragma once

namespace veltan {

enum class MethodCode : int {
  None = 0,
  StabilityCriterion = 27,  // Routh, Mikhailov, D-decomposition
  NumeratorRoots = 41,
  DenominatorRoots = 42,
  NumeratorRootField = 43,
  DenominatorRootField = 44,
  BothRootFields = 45,
  HarmonicFrequency = 41,  // the harmonic study's W( +s+ )
  HarmonicAmplitude = 42,  // the harmonic study's A( +s+ )
  FrequencyResponse = 51,  // W(jw), also Nyquist's criterion
  Amplitude = 52,
  LogAmplitude = 53,
  Phase = 54,
  RealPart = 55,
  ImaginaryPart = 56,
  Margins = 57,
  ModifiedHodograph = 60,
  CoefficientsByRoots = 82,
  ErrorCoefficients = 101,
  Hurwitz = 102,
  RootsFullPage = 103,
  RootsOneByOne = 104,
  RootsOverlaid = 105,
  SquareFunctionalByCoefficients = 106,
  SquareFunctionalByRoots = 107,
  SquareFunctionalOfD = 108,
  RootsAnimation = 311,
  SquareIntegralEstimation = 331,
  RegulatorSynthesis = 341,
  PRegulator = 1979,
  PIRegulator = 1980,
  PIDRegulator = 1981,
};

// The code's number, for what stores or compares it as a number.
constexpr int CodeNumber(MethodCode code) { return static_cast<int>(code); }

}  // namespace veltan
