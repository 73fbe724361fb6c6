#include "shell/RegimeMachine.h"

namespace veltan {

void RegimeMachine::EnterEdit() {
  // EditCommand frees the block table, the run order and the matrix of a compiled scheme.
  bench_.EditCommand();
}

RunEntry RegimeMachine::EnterRun() {
  if (Current() == Regime::AdvRed) ToggleAdvanced();
  if (Current() == Regime::Bank) LeaveBank();
  if (Current() == Regime::Run && bench_.scheme().Compiled) return RunEntry::Entered;
  if (bench_.scheme().BlockCount() == 0) {
    bench_.ModeWord = Regime::Run;
    return RunEntry::Empty;
  }
  // RunCommand compiles and links; on a fault it passes through ToEdit and frees what it made.
  return bench_.RunCommand() ? RunEntry::Entered : RunEntry::Faulty;
}

bool RegimeMachine::EnterBank() {
  if (Current() != Regime::Edit) return false;
  bench_.ModeWord = Regime::Bank;
  return true;
}

void RegimeMachine::LeaveBank() {
  if (Current() == Regime::Bank) bench_.ModeWord = Regime::Edit;
}

bool RegimeMachine::ToggleAdvanced() {
  if (Current() != Regime::AdvRed) {
    beforeAdvanced_ = Current();
    if (Current() == Regime::Run) bench_.EditCommand();
    bench_.ModeWord = Regime::AdvRed;
    return true;
  }
  bench_.ModeWord = beforeAdvanced_ == Regime::Bank || beforeAdvanced_ == Regime::Run
                        ? Regime::Edit
                        : beforeAdvanced_;
  return false;
}

RegimeMachine::Loading::Loading(RegimeMachine& machine) : machine_(machine) {
  machine_.bench_.EditCommand();
  machine_.bench_.ModeWord = Regime::File;
}

RegimeMachine::Loading::~Loading() { machine_.bench_.ModeWord = Regime::Edit; }

}  // namespace veltan
