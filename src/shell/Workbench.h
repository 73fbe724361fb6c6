// The workbench: one open scheme and everything process-wide around it (run settings and state,
// parameter registry and dialog, regime and analysis words), with the commands that act on it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "methods/AnalysisSession.h"
#include "optimization/OptimizationSession.h"
#include "platform/Host.h"
#include "scheme/Parameters.h"
#include "scheme/Scheme.h"
#include "simulation/RunSettings.h"

namespace veltan {

class FrequencyBlock;

// A parameter that does not exist or a value its block refuses.
class ParameterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The regimes of the workbench.
enum class Regime {
  Edit,    // drawing and editing the scheme
  Run,     // compiled: simulation, analyses, parameter changes
  Bank,    // the bank of blocks has the selection
  ToEdit,  // compilation found errors; immediately followed by Edit
  AdvRed,  // the advanced editor: mouse selection, cut/copy/paste, block files
  File,    // while a file or an undo snapshot is loaded
};
// The regime's word as the status panel shows it ("Edit", "Run", ...).
const char* RegimeWord(Regime regime);

class Workbench final {
 public:
  explicit Workbench(Host& host);
  ~Workbench();

  Host& host() { return host_; }
  Scheme& scheme() { return *scheme_; }
  RunSettings& settings() { return settings_; }
  RunState& runState() { return runState_; }
  ParameterDialog& dialog() { return dialog_; }
  ParameterRegistry& registry() { return registry_; }
  AnalysisSession& analysis() { return analysis_; }
  OptimizationSession& optimization() { return optimization_; }

  Regime ModeWord = Regime::Edit;

  // File commands. A file that cannot be read leaves the open scheme untouched.
  void NewScheme();
  bool OpenScheme(const std::string& path);
  // Makes `scheme` the open scheme (leaving Run first); views attach to it afresh.
  void AdoptScheme(std::unique_ptr<Scheme> scheme);
  bool SaveScheme(const std::string& path);
  // Loads an undo snapshot into the open scheme: leaves Run first and keeps the file name, the
  // block descriptions and the cursor. A damaged snapshot shows the open-error message and
  // leaves the scheme untouched.
  bool RestoreSnapshot(const std::string& path);

  // Run: compile and enter the Run regime. False on an empty or faulty scheme.
  bool RunCommand();
  // Edit: leave the Run regime and free the compiled structures.
  void EditCommand();
  // Solve: the transient process (the Run regime only).
  void SolveCommand();

  // Opens block `number` the way Enter on it does.
  void OpenBlock(int number);
  // An analysis command: sets the analysis mode and opens every frequency-characteristics block.
  void AnalysisCommand(AnalysisMode mode);

  // The parameter table and its in-place editing through silent substitution.
  ParameterTable FillParameterTable() const;
  // Value cell of `row` (0-based, excluding the header) changed to `text`. Returns false when
  // the text is not a number or no block owns the row.
  bool EditTableValue(ParameterTable& table, int row, const std::string& text);

  // Gives parameter `row` (1-based, dialog order) of block `number` a value through the block's
  // own dialog routine, without a dialog (the table and the run-time panel).
  void SetBlockParameter(int number, int row, Extended value);
  // The parameter-table rows of one block.
  std::vector<ParameterTableRow> ParameterRowsOf(int number) const;

  // Named parameters: the names `--mark N:NAME` and scripts use ("K", "T", ...).
  struct NamedValue {
    std::string name;
    Extended value = 0;
  };
  // The parameters of block `number`, in the order of its dialog. Throws ParameterError when
  // there is no such block.
  std::vector<NamedValue> ParametersOf(int number) const;
  // Sets parameter `name` of block `number` as its dialog would and tells the views. Throws
  // ParameterError (the message names the block and the parameter) when there is no such block
  // or parameter, or the block refuses the value; nothing is changed then.
  void SetParameter(int number, const std::string& name, Extended value);

 private:
  static void ListBlockParameters(const BlockObject& block, ParameterTable& table);

  Host& host_;
  std::unique_ptr<Scheme> scheme_;
  RunSettings settings_;
  RunState runState_;
  ParameterRegistry registry_;
  ParameterDialog dialog_;
  AnalysisSession analysis_;
  OptimizationSession optimization_;
};

}  // namespace veltan
