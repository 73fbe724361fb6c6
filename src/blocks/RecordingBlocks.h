// Blocks that watch signals during a run, the optimization criterion block, and the
// frequency-characteristics block that is the scheme's entry point for linear analysis.
#pragma once

#include <vector>

#include "platform/Host.h"
#include "scheme/BlockObject.h"

namespace veltan {

// Where step k of an N-step run is recorded: k itself up to 5000 steps, else k 5000 / N.
int RecordIndex(std::int64_t k, std::int64_t N);
// Entries per recorded signal: min(N, 5000) + 1.
int RecordLength(std::int64_t N);

// One recorded curve: its number among the block's curves (1..3) and its point arrays.
struct RecordedCurve {
  int number;
  const std::vector<Real48>& x;
  const std::vector<Real48>& y;
};

// Common storage of the recorders: arrays of R + 1 values from AllocateRunData to FreeRunData.
// Only the points a run reached are shown, listed and exported: a run that stopped early leaves
// the rest of the arrays unwritten.
class RecordingBlock : public BlockObject {
 public:
  void FreeRunData() override;
  bool AllocateRunData(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void Open(OpenContext& context) override;
  // The curves as the graph viewer shows them (R - 1 points each, the reached ones only).
  virtual GraphRequest Graph(const RunContext& run) const = 0;
  // The curves with points, as exported.
  virtual std::vector<RecordedCurve> RecordedCurves() const = 0;
  bool HasRecord() const { return !arrays_.empty() && !arrays_[0].empty(); }
  // Points 0 .. ReachedPoints() - 1 hold the run's values.
  int ReachedPoints() const { return reached_; }
  // The points of a curve to export after a run of N steps: min(N, 5000), the reached ones.
  int ExportedPoints(const RunContext& run) const;

 protected:
  explicit RecordingBlock(int arrayCount) : arrayCount_(arrayCount) {}
  std::vector<std::vector<Real48>> arrays_;
  // Writes at the run's record index, ignoring indices outside the arrays.
  void Record(int array, int index, Real48 value) {
    auto& a = arrays_[array];
    if (index >= 0 && index < static_cast<int>(a.size())) {
      a[index] = value;
      if (index >= reached_) reached_ = index + 1;
    }
  }
  // The picture inside the block's place: axes and the recorded curve, scaled to 60 x 30.
  void DrawPicture(Canvas& canvas, const std::vector<Real48>& xs, const std::vector<Real48>& ys,
                   std::int64_t n, int paletteIndex) const;
  // Points 0 .. R-2 of one curve, the reached ones.
  GraphCurve Curve(const std::string& caption, const std::vector<Real48>& xs,
                   const std::vector<Real48>& ys, const RunContext& run) const;

 private:
  int arrayCount_;
  int reached_ = 0;
};

// 61: one curve Y against X; an input fed through additional-input selector 54 is X.
class Plotter final : public RecordingBlock {
 public:
  Plotter() : RecordingBlock(2) {}
  void Step(const RunContext& run) override;
  void Refresh(Canvas& canvas, const RunContext& run) override;
  GraphRequest Graph(const RunContext& run) const override;
  std::vector<RecordedCurve> RecordedCurves() const override;
  const std::vector<Real48>& X() const { return arrays_[0]; }
  const std::vector<Real48>& Y() const { return arrays_[1]; }
};

// 62: up to three inputs, each recorded against time h k.
class TimeCharacteristics final : public RecordingBlock {
 public:
  TimeCharacteristics() : RecordingBlock(6) {}
  void ResetState(const RunContext& run) override;
  void Step(const RunContext& run) override;
  void Refresh(Canvas& canvas, const RunContext& run) override;
  GraphRequest Graph(const RunContext& run) const override;
  std::vector<RecordedCurve> RecordedCurves() const override;
  const std::vector<Real48>& Values(int j) const { return arrays_[2 * j]; }
  const std::vector<Real48>& Times(int j) const { return arrays_[2 * j + 1]; }
};

// 63: the input's derivative (x - x_prev)/h against the input.
class PhasePlane final : public RecordingBlock {
 public:
  PhasePlane() : RecordingBlock(2) {}
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void Refresh(Canvas& canvas, const RunContext& run) override;
  GraphRequest Graph(const RunContext& run) const override;
  std::vector<RecordedCurve> RecordedCurves() const override;
  const std::vector<Real48>& Derivatives() const { return arrays_[0]; }
  const std::vector<Real48>& InputValues() const { return arrays_[1]; }

 private:
  // The input at the step before, taken when the step index moves on: a variable-step run
  // evaluates the blocks several times per output point, and the derivative spans the output
  // interval from the point before.
  std::int32_t step_ = 0;
  Real48 before_;
};

// 47: the running optimization criterion of its input x: "Maximum" y = max x; "T1max(c)" y =
// time of the last new maximum; "Integral(x^2)" y += x^2 h; "User Criterion" y += f(x) h; the
// analytic criteria are computed by the search. Opening it opens the Optimization window with
// this block as the criterion block.
class OptimizationBlock final : public BlockObject {
 public:
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Real48 maximum_;
};

// 60: the frequency-characteristics block. Entry k >= 1 composes the transfer function from
// block k to this block; Entry 0 uses the block's own typed N(s)/D(s).
class FrequencyBlock final : public BlockObject {
 public:
  void SetDefaults() override;
  void Open(OpenContext& context) override;
  Polynomial Numerator() const override;
  Polynomial Denominator() const override;

  std::uint8_t Entry = 1;
  // The analysed transfer function, kept until the next composition.
  Polynomial AnalysedNumerator, AnalysedDenominator;
  // Typed transfer function (Entry 0) and the initial conditions typed with it.
  Polynomial OwnNumerator, OwnDenominator, NumeratorInitial, DenominatorInitial;
};

}  // namespace veltan
