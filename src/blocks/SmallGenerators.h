// Small generators: the trigger that toggles on rising crossings, the commutator's square wave and
// the random binary signal.
#pragma once

#include <random>

#include "scheme/BlockObject.h"

namespace veltan {

// 44: y toggles between 0 and the output level each time x rises above the input level (x above
// it after an input below it); 0 at the start. The two levels are plain values ("Input",
// "Output"), without marks.
class ToggleTrigger final : public BlockObject {
 public:
  void SetDefaults() override;
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;
  void SaveToFile(BinaryWriter& out) const override;
  void ListParameters(ParameterTable& table) const override;
  std::vector<NamedParameter> NamedParameters() const override;
  bool StoreParameter(std::string_view name, Extended value) override;
  void LoadFromFile(BinaryReader& in) override;

 private:
  Real48 inputLevel_, outputLevel_, previousInput_;
};

// 81: a square wave: y = A at the start and y := -y each time T seconds have passed (every step
// with T = 0). It takes no input.
class Commutator final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kT, kA, kNu };
  Commutator();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Real48 elapsed_;
};

// 97: y = round(r), r uniform in [0, 1), drawn afresh every T seconds and at the start; the
// generator restarts from the clock at every run. It takes no input.
class RandomBinarySource final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kT };
  RandomBinarySource();
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

 private:
  Extended Draw();
  Real48 elapsed_;
  std::mt19937 generator_;
};

}  // namespace veltan
