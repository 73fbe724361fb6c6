/*
 * Carries out the workbench commands on the one open scheme, which it owns through a unique
 * pointer. Every load (New, Open, Adopt, RestoreSnapshot) first calls EditCommand to free compiled
 * structures and then resets the run state. RunCommand compiles and links the scheme to enter Run;
 * Solve and Simulate need Run and go back through Edit and Run when the integrator fails.
 * Parameter commands find blocks by number and set values through the block's own routine, checked
 * against the settings of the next run. The analysis and optimization sessions get callbacks into
 * this object: the analysis one compiles the scheme on demand.
 */
#include "shell/Workbench.h"

#include <cmath>
#include <filesystem>

#include "blocks/BlockFactory.h"
#include "blocks/RecordingBlocks.h"
#include "methods/OptimizationMethods.h"
#include "scheme/Catalogue.h"
#include "scheme/SchemeCompiler.h"
#include "scheme/SchemeFile.h"
#include "simulation/Simulation.h"
#include "simulation/TransientRun.h"

namespace veltan {

const char* RegimeWord(Regime regime) {
  switch (regime) {
    case Regime::Edit:
      return "Edit";
    case Regime::Run:
      return "Run";
    case Regime::Bank:
      return "Bank";
    case Regime::ToEdit:
      return "ToEdit";
    case Regime::AdvRed:
      return "AdvRed";
    case Regime::File:
      return "File";
  }
  // Reached only for a value outside the six enumerators, all of which the switch returns for.
  return "";
}

// Members are built in their declared order, so settings_, runState_, registry_ and dialog_
// already exist when analysis_ and optimization_ take references to them.
Workbench::Workbench(Host& host)
    : host_(host),
      scheme_(std::make_unique<Scheme>(BlockFamilies())),
      dialog_(host),
      analysis_(host, dialog_, registry_,
                [this]() -> Scheme* {
                  // The analysis asks for the scheme through this: it compiles on demand and gives
                  // null when Run is refused (empty or faulty scheme).
                  if (!scheme_->Compiled && !RunCommand()) return nullptr;
                  return scheme_.get();
                }),
      optimization_(
          host, dialog_, registry_, settings_, runState_, [this] { return analysis_.LastProbe(); },
          [this] { return analysis_.RunScheme(); }) {
  // The search for the largest amplitude is run by the optimization session for the given probe.
  analysis_.SetMaxAmplitudeSearch([this](AnalysisSession& session, FrequencyBlock& probe) {
    RunMaxAmplitudeSearch(optimization_, session, probe);
  });
}

Workbench::~Workbench() = default;

void Workbench::NewScheme() {
  // Compiled structures are released before Clear, so none outlive the blocks they were built
  // from.
  EditCommand();
  scheme_->Clear();
  scheme_->FileName = "NoName.shm";
  runState_ = RunState{};
}

bool Workbench::OpenScheme(const std::string& path) {
  try {
    // ReadSchemeFile throws before AdoptScheme is reached, so a bad file never replaces the open
    // scheme.
    AdoptScheme(ReadSchemeFile(path, scheme_->Factory()));
    return true;
  } catch (const SchemeFileError& error) {
    host_.ShowError(OpenErrorMessage(path, error));
    return false;
  }
}

void Workbench::AdoptScheme(std::unique_ptr<Scheme> scheme) {
  // The old scheme's compiled structures are freed while it still exists; the move assignment
  // destroys it next.
  EditCommand();
  scheme_ = std::move(scheme);
  runState_ = RunState{};
}

bool Workbench::RestoreSnapshot(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadSchemeBytes(path);
    // A trial parse: a failed parse leaves its scheme unusable, so never the open one.
    Scheme trial(scheme_->Factory());
    ParseSchemeBytes(bytes, trial);
  } catch (const SchemeFileError& error) {
    host_.ShowError(OpenErrorMessage(path, error));
    return false;
  }
  // Only a snapshot whose trial parse succeeded gets here, so the second parse into the open
  // scheme is expected to succeed.
  EditCommand();
  // Parsed again into the open scheme rather than swapped in, so views attached to it stay.
  // Parsing keeps the file name and the cursor; the descriptions it clears are put back.
  auto descriptions = std::move(scheme_->Descriptions);
  ParseSchemeBytes(bytes, *scheme_);
  scheme_->Descriptions = std::move(descriptions);
  scheme_->Marked = MarkedRegion{1, 1, 0, 0};
  runState_ = RunState{};
  return true;
}

bool Workbench::SaveScheme(const std::string& path) {
  try {
    WriteSchemeFile(*scheme_, path);
    // The file name changes only after the write succeeded; a failed save keeps the old name.
    scheme_->FileName = path;
    host_.ShowStatus("Сохранен.");
    return true;
  } catch (const std::exception& error) {
    host_.ShowError(std::string(error.what()) + ", try again.");
    return false;
  }
}

bool Workbench::RunCommand() {
  // Already in Run: the compiled scheme is kept and nothing is compiled again.
  if (ModeWord == Regime::Run) return true;
  switch (CompileScheme(*scheme_)) {
    case CompileResult::Empty:
      return false;
    case CompileResult::Failed:
      host_.ShowError(" Внимание! Ошибка в схеме ");
      // ToEdit lasts only until EditCommand sets Edit on the next line.
      ModeWord = Regime::ToEdit;
      EditCommand();
      return false;
    case CompileResult::Ok:
      break;
  }
  // When linking returns true the variable-step setting is switched off for the runs that follow.
  if (LinkScheme(*scheme_)) settings_.VariableStep = false;
  // The freshly compiled scheme has not been prepared for a run yet.
  runState_.RunPrepared = false;
  ModeWord = Regime::Run;
  return true;
}

void Workbench::EditCommand() {
  ReleaseCompiled(*scheme_);
  ModeWord = Regime::Edit;
}

void Workbench::SolveCommand() {
  if (ModeWord != Regime::Run) {
    host_.ShowMessage("Solve in Run Regime only !");
    return;
  }
  // The optimization session is armed only when compiled structures exist.
  if (scheme_->Compiled) optimization_.ArmRun(*scheme_, runState_.context);
  if (Solve(*scheme_, settings_, runState_, host_, dialog_) == RunOutcome::IntegratorFailed) {
    // The variable-step run leaves through the Edit regime and compiles the scheme afresh.
    EditCommand();
    RunCommand();
  }
}

SimulationResult Workbench::Simulate(const SimulationOptions& options) {
  if (ModeWord != Regime::Run) {
    if (!RunCommand()) {
      // A faulty scheme has had its message shown by Run; an empty one has none of its own.
      SimulationResult refused;
      // An empty scheme is told apart by its block count. Its message is shown only for a watched
      // run, because RunCommand shows nothing for it.
      const bool empty = scheme_->BlockCount() == 0;
      refused.message = empty ? "The scheme is empty" : " Внимание! Ошибка в схеме ";
      if (empty && options.watched) host_.ShowError(refused.message);
      return refused;
    }
  }
  if (scheme_->Compiled) optimization_.ArmRun(*scheme_, runState_.context);
  SimulationResult result = veltan::Simulate(*scheme_, settings_, runState_, host_, options);
  if (result.run == RunOutcome::IntegratorFailed) {
    // As after Solve: the variable-step run that did not finish leaves through the Edit regime
    // and compiles the scheme afresh. The record already holds the curves.
    EditCommand();
    RunCommand();
  }
  return result;
}

void Workbench::OpenBlock(int number) {
  BlockObject* block = scheme_->Block(number);
  // An unknown block number does nothing.
  if (!block) return;
  OpenContext context{dialog_, host_, runState_.context, registry_, scheme_->BlockList()};
  context.analysis = &analysis_;
  context.optimization = &optimization_;
  block->Open(context);
}

void Workbench::AnalysisCommand(AnalysisMode mode) {
  analysis_.SetMode(mode);
  AnalysisSession::CommandBudget budget(analysis_);
  for (const auto& block : scheme_->BlockList()) {
    // The budget is shared by every probe opened by this one command.
    if (budget.Spent()) break;  // refused once with its message; the other probes would be too
    if (block->Code == kFrequencyProbe) OpenBlock(block->Number);
  }
}

// The block's row (dropped again by a block without parameters), then one row per further
// parameter; single-cell elements are not listed.
void Workbench::ListBlockParameters(const BlockObject& block, ParameterTable& table) {
  // Single-cell elements add no rows at all, not even the block's row.
  if (IsOneCellElement(block.Code)) return;
  table.rows.push_back({std::to_string(block.Number), BlockName(block.Code), "", "", 0});
  block.ListParameters(table);
}

ParameterTable Workbench::FillParameterTable() const {
  ParameterTable table;
  for (const auto& block : scheme_->BlockList()) ListBlockParameters(*block, table);
  return table;
}

void Workbench::SetBlockParameter(int number, int row, Extended value) {
  const BlockObject* block = scheme_->Block(number);
  if (!block) throw ParameterError("There is no block " + std::to_string(number));
  const auto named = block->NamedParameters();
  if (row < 1 || row > static_cast<int>(named.size()))
    throw ParameterError(BlockWhere(*block) + " has no parameter in row " + std::to_string(row));
  // Rows are 1-based: row 2 sets named[1], the second parameter in dialog order.
  SetParameter(number, named[row - 1].name, value);
}

std::vector<Workbench::NamedValue> Workbench::ParametersOf(int number) const {
  const BlockObject* block = scheme_->Block(number);
  if (!block) throw ParameterError("There is no block " + std::to_string(number));
  std::vector<NamedValue> values;
  for (auto& p : block->NamedParameters()) values.push_back({std::move(p.name), p.value});
  return values;
}

void Workbench::SetParameter(int number, const std::string& name, Extended value) {
  BlockObject* block = scheme_->Block(number);
  if (!block) throw ParameterError("There is no block " + std::to_string(number));
  // Judged against the step the next run takes.
  RunContext next = runState_.context;
  next.h = settings_.StepSize;
  next.variableStep = settings_.VariableStep;
  veltan::SetParameter(*block, name, value, next);
  // The observer is reached only when SetParameter did not throw, so views hear only of accepted
  // values.
  if (parameterObserver_) parameterObserver_(number, name);
}

std::vector<ParameterTableRow> Workbench::ParameterRowsOf(int number) const {
  ParameterTable table;
  if (const BlockObject* block = scheme_->Block(number)) ListBlockParameters(*block, table);
  return std::move(table.rows);
}

bool Workbench::EditTableValue(ParameterTable& table, int row, const std::string& text) {
  if (row < 0 || row >= static_cast<int>(table.rows.size())) return false;
  const auto value = ParseParameterText(text);
  if (!value) return false;
  int owner = row;
  while (owner >= 0 && table.rows[owner].number.empty()) --owner;
  if (owner < 0) {
    // With no owning row the table is replaced by four empty rows and nothing is set.
    table.rows.assign(4, {});
    return false;
  }
  try {
    SetBlockParameter(std::stoi(table.rows[owner].number), row - owner + 1, *value);
  } catch (const ParameterError& refused) {
    host_.ShowError(refused.what());
    return false;
  }
  // The cell changes only after the block accepted the value; a refusal leaves the old text.
  table.rows[row].value = FormatTableValue(*value);
  table.rows[row].exactValue = *value;
  return true;
}

}  // namespace veltan
