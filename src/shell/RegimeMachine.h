// The regimes of the workbench and the moves between them. Each move states what it frees or
// creates; the main window only calls a move and redraws what the regime shows.
#pragma once

#include "shell/Workbench.h"

namespace veltan {

// How entering Run went.
enum class RunEntry {
  Entered,  // compiled: the block table, the run order and the connection matrix exist
  Empty,    // nothing to compile: Run is entered with nothing compiled
  Faulty,   // the compiler found errors: the regime passed through ToEdit back to Edit
};

class RegimeMachine final {
 public:
  explicit RegimeMachine(Workbench& bench) : bench_(bench) {}

  Regime Current() const { return bench_.ModeWord; }
  // Drawing and placing blocks with the keys or the mouse (Edit and the advanced editor).
  bool Placing() const { return Current() == Regime::Edit || Current() == Regime::AdvRed; }

  // Edit from any regime: the advanced editor is left, the compiled structures are freed.
  void EnterEdit();

  // Run from Edit, Bank or the advanced editor: the advanced editor and the bank are left, the
  // scheme is compiled. A faulty scheme frees what the compiler made and ends in Edit.
  RunEntry EnterRun();

  // Bank: the bank of blocks takes the keys; only from Edit. False when not entered.
  bool EnterBank();
  // Back from Bank to Edit (a pick, Tab from the bank's second part, the bank command).
  void LeaveBank();

  // The advanced editor (mouse selection, clipboard, block files). Entering from Run frees the
  // compiled structures; leaving returns to the regime it came from, Edit in place of Bank or
  // Run (nothing compiled is left to return to). True when it was entered.
  bool ToggleAdvanced();

  // File, for as long as a scheme file or an undo snapshot is being loaded. Entering frees the
  // compiled structures; the end of the scope enters Edit, whether the load worked or not.
  class Loading {
   public:
    explicit Loading(RegimeMachine& machine);
    ~Loading();
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

   private:
    RegimeMachine& machine_;
  };

 private:
  Workbench& bench_;
  Regime beforeAdvanced_ = Regime::Edit;
};

}  // namespace veltan
