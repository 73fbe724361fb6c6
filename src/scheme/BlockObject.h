// The base type of every block: its fields and the 20 operations through which the editor, the
// compiler, the run, the analyses, the parameter table and the files drive a block.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Polynomial.h"
#include "scheme/BinaryStream.h"
#include "scheme/Parameters.h"
#include "core/Real48.h"

namespace veltan {

class Canvas;
class Host;
class RunMonitor;
class SerialLink;
class BlockObject;
class FrequencyBlock;

// A criterion typed by the user, as the optimization block integrates it over a run: f(e) of
// its input e.
class UserCriterion {
 public:
  virtual ~UserCriterion() = default;
  virtual Extended Value(Extended e) const = 0;
};

// What a block model reads during a run; only the run writes it.
struct RunContext {
  Extended h = 0.01;           // StepSize
  std::int32_t k = 0;          // StepIndex
  std::int32_t N = 0;          // StepCount
  bool hasResults = false;     // the recordings hold a finished or stopped run
  std::uint8_t criterion = 0;  // the optimization criterion selected for the run
  Extended endTime = 10;       // EndTime, T
  bool variableStep = false;   // the run integrates with a variable step
  // The model time of the evaluation in a variable-step run, which a block that is a function
  // of time reads instead of h k (k counts output points there, not evaluations).
  Extended t = 0;
  // The user criterion (criterion 5); null when its formula does not parse.
  const UserCriterion* userCriterion = nullptr;
  // What the run lends its blocks (null when the run has none).
  Canvas* picture = nullptr;      // the scheme picture, for blocks that show a signal on it
  bool realTime = false;          // the steps are paced to the clock
  RunMonitor* monitor = nullptr;  // the tick counter and event pumping of a paced run
  SerialLink* serial = nullptr;   // the serial link to outside equipment
  // Set by the run at display rate (never every step) in a watched run whose scheme holds blocks
  // that show a signal on the picture: the steps in which they draw it.
  bool displayFrame = false;
  // Every block of the scheme in number order, for blocks that act on the parameters of others.
  const std::vector<std::unique_ptr<BlockObject>>* blocks = nullptr;
};

// The run's state vector of the variable-step integration (offsets are 0-based here).
using StateVector = std::vector<Real48>;

// Which block feeds which: [source-1][destination-1] = 0 none, 1 ordinary input, 2 minus input.
class ConnectionMatrix {
 public:
  ConnectionMatrix() = default;
  explicit ConnectionMatrix(int size) : size_(size), cells_(size * size, 0) {}
  int Size() const { return size_; }
  std::uint8_t& At(int source, int destination) { return cells_[source * size_ + destination]; }
  std::uint8_t At(int source, int destination) const {
    return cells_[source * size_ + destination];
  }

 private:
  int size_ = 0;
  std::vector<std::uint8_t> cells_;
};

// The analysis as the frequency-characteristics block (code 60) sees it: opening the block
// hands it over to the analysis session.
class FrequencyAnalysis {
 public:
  virtual ~FrequencyAnalysis() = default;
  virtual void OpenProbe(FrequencyBlock& probe) = 0;
};

// The optimization as the optimization block (code 47) sees it: opening the block opens the
// Optimization window with that block as the criterion block.
class OptimizationHost {
 public:
  virtual ~OptimizationHost() = default;
  virtual void OpenCriterionBlock(BlockObject& block) = 0;
};

// What a block's Open may use.
struct OpenContext {
  ParameterDialog& dialog;
  Host& host;
  const RunContext& run;
  ParameterRegistry& registry;
  // Every block of the scheme, in number order.
  const std::vector<std::unique_ptr<BlockObject>>& blocks;
  FrequencyAnalysis* analysis = nullptr;
  OptimizationHost* optimization = nullptr;
};

enum class InputFamily : std::uint8_t { Single, UpToThree, MinusFirst, PlusFirst, UpToSeven };

// One scalar parameter a user can type, as the block names it: in the order of the parameter
// table's rows for the block.
struct NamedParameter {
  std::string name;
  Extended value = 0;
  ParameterRule rule;
  const char* unit = "";
};

class BlockObject {
 public:
  static constexpr int kMaxInputs = 7;

  explicit BlockObject(std::span<const ParameterDeclaration> declarations = {})
      : declarations_(declarations) {}
  virtual ~BlockObject() = default;
  BlockObject(const BlockObject&) = delete;
  BlockObject& operator=(const BlockObject&) = delete;

  Real48 Output;
  std::uint8_t Column = 0;
  std::uint8_t Row = 0;
  std::uint8_t Code = 0;
  std::uint8_t Number = 0;
  // Input1..Input7 as Inputs[0..6]; null = not connected.
  std::array<BlockObject*, kMaxInputs> Inputs{};

  // The 20 operations, in their fixed order.
  virtual void FreeRunData() {}
  virtual void Refresh(Canvas& /*canvas*/, const RunContext& /*run*/) {}
  virtual void LinkInputs(std::uint8_t ownNumber, const ConnectionMatrix& matrix,
                          const std::vector<BlockObject*>& blocksByNumber);
  virtual void Open(OpenContext& context);
  virtual void SetDefaults();
  virtual void Step(const RunContext& /*run*/) {}
  virtual void OutputFromState(const RunContext& /*run*/, int /*offset*/,
                               const StateVector& /*x*/) {}
  virtual void StateDerivatives(const RunContext& /*run*/, int /*offset*/, const StateVector& /*x*/,
                                StateVector& /*dx*/) {}
  virtual Polynomial Numerator() const { return Polynomial::Constant(1); }
  virtual Polynomial Denominator() const { return Polynomial::Constant(1); }
  virtual void ResetState(const RunContext& /*run*/) { Output = 0; }
  virtual void RegisterParameters(ParameterRegistry& registry);
  virtual void EndRun(const RunContext& /*run*/) {}
  // Takes the run's storage; false when it cannot be had (not enough memory).
  virtual bool AllocateRunData(const RunContext& /*run*/) { return true; }
  virtual void SaveToFile(BinaryWriter& out) const;
  virtual void ListParameters(ParameterTable& table) const;
  virtual void LoadFromFile(BinaryReader& in);
  // Describing-function gain for a sinusoid of the given amplitude; nonzero result on failure.
  virtual std::uint8_t HarmonicCoefficients(Extended /*amplitude*/, Extended& q, Extended& q1) {
    q = q1 = 0;
    return 0;
  }
  // Oscillation amplitude from the linear part's values at a crossover frequency: the imaginary
  // parts V_N(w) of N(jw) and V_D(w) of D(jw); 0 when no oscillation exists.
  virtual std::uint8_t Characteristic(Extended& amplitude, Extended /*vN*/, Extended /*vD*/) {
    amplitude = 0;
    return 0;
  }
  // Why the block cannot run with its parameters and this run's step (a division by zero, a
  // buffer beyond reason), naming the parameter; empty when it can. Asked before every run,
  // before ResetState. Not one of the 20 operations.
  virtual std::string RunRefusal(const RunContext& /*run*/) const { return {}; }
  // The type's code: the Code field, except that codes 28 and 46 are one type reporting 28.
  virtual std::uint8_t TypeCode() const { return Code == 46 ? 28 : Code; }

  // Every scalar parameter a user can type, by name, in the order of the block's rows in the
  // parameter table. By default the declared records; a type whose values live elsewhere (the
  // polynomials of 28, a period of its own) lists them itself.
  virtual std::vector<NamedParameter> NamedParameters() const;
  // Stores a value already checked against the parameter's rule; false when the block has no
  // parameter of that name. Callers go through SetParameter, which checks and counts the change.
  virtual bool StoreParameter(std::string_view name, Extended value);

  // Bumped by every change of a parameter through SetParameter or NoteParameterChange, so that
  // a term kept from parameter values, or a view showing them, can tell it is out of date.
  std::uint64_t ParameterChanges() const { return parameterChanges_; }
  void NoteParameterChange() { ++parameterChanges_; }

  // The record of a declared parameter by its declared name or the name it carries ("K5" once
  // registered); null when there is none.
  ParameterRecord* FindRecord(std::string_view name);

  // The declared parameters (records in declaration order).
  std::vector<ParameterRecord>& Parameters() { return parameters_; }
  const std::vector<ParameterRecord>& Parameters() const { return parameters_; }
  std::span<const ParameterDeclaration> ParameterDeclarations() const { return declarations_; }

 protected:
  Extended Param(int i) const { return parameters_[i].value; }
  // The value at input i (0-based), 0 when that input is not connected.
  Extended InputValue(int i) const { return Inputs[i] ? Extended(Inputs[i]->Output) : 0; }

 private:
  std::span<const ParameterDeclaration> declarations_;
  std::vector<ParameterRecord> parameters_;
  std::uint64_t parameterChanges_ = 0;
};

// The value of the block's parameter `name`; throws ParameterError naming the block when it has
// no such parameter.
Extended GetParameter(const BlockObject& block, std::string_view name);
// Sets the block's parameter `name` to `value`, checked against the parameter's rule and then the
// block's own refusal for the run `next` (the step the next run takes); a refused value leaves the
// block as it was and throws ParameterError with a message that names the block.
void SetParameter(BlockObject& block, std::string_view name, Extended value,
                  const RunContext& next);
void SetParameter(BlockObject& block, std::string_view name, Extended value);
// "Block 5 (Апериодическое звено)", how a refusal names its block.
std::string BlockWhere(const BlockObject& block);

}  // namespace veltan
