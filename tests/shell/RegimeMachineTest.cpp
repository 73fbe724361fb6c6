/*
 * Tests a state machine that moves a workbench between the Edit, Run, Bank, advanced editor
 * (AdvRed) and File regimes. Entering Run compiles the scheme, and leaving Run for Edit, the
 * advanced editor or File drops what was compiled. Each test builds a fresh RegimeWorld: a
 * scripted host, a workbench on it and a regime machine on the workbench. The tests check the
 * EnterRun outcomes (Entered, Empty, Faulty), that Bank is reachable only from Edit, the advanced
 * editor's round trips, and the Loading guard.
 */
#include <gtest/gtest.h>

#include "platform/scripted/ScriptedHost.h"
#include "shell/RegimeMachine.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

// bench is built from host and regime from bench, so the members must keep this declaration order
// for each to be built from an already constructed neighbour.
struct RegimeWorld {
  ScriptedHost host;
  Workbench bench{host};
  RegimeMachine regime{bench};
  // A two-element chain of codes 22 and 62 gives a scheme that compiles, so EnterRun reports
  // Entered.
  void DrawChain() { Chain(bench.scheme(), {{22, {}}, {62, {}}}); }
};

TEST(RegimeMachine, RunCompilesAndEditFreesWhatRunMade) {
  RegimeWorld w;
  w.DrawChain();
  EXPECT_EQ(w.regime.EnterRun(), RunEntry::Entered);
  EXPECT_EQ(w.regime.Current(), Regime::Run);
  EXPECT_TRUE(w.bench.scheme().Compiled.has_value());
  // Entering Run again keeps what is compiled.
  EXPECT_EQ(w.regime.EnterRun(), RunEntry::Entered);
  w.regime.EnterEdit();
  EXPECT_EQ(w.regime.Current(), Regime::Edit);
  EXPECT_FALSE(w.bench.scheme().Compiled.has_value());
}

TEST(RegimeMachine, EmptyAndFaultySchemes) {
  RegimeWorld w;
  // With nothing drawn, EnterRun still switches to Run but reports Empty and compiles nothing.
  EXPECT_EQ(w.regime.EnterRun(), RunEntry::Empty);
  EXPECT_EQ(w.regime.Current(), Regime::Run);
  EXPECT_FALSE(w.bench.scheme().Compiled.has_value());

  w.regime.EnterEdit();
  // A line that runs into the side of a vertical piece.
  PlaceBlock(w.bench.scheme(), 2, 2, 33);
  PlaceBlock(w.bench.scheme(), 8, 2, 62);
  Put(w.bench.scheme(), 5, 3, kHorizontal);
  Put(w.bench.scheme(), 6, 3, kVertical);
  // A faulty scheme is refused: the regime stays Edit, nothing is compiled and the error list is
  // filled for display.
  EXPECT_EQ(w.regime.EnterRun(), RunEntry::Faulty);
  EXPECT_EQ(w.regime.Current(), Regime::Edit);
  EXPECT_FALSE(w.bench.scheme().Compiled.has_value());
  EXPECT_FALSE(w.bench.scheme().ErrorList.empty());
}

TEST(RegimeMachine, BankOnlyFromEditAndRunLeavesIt) {
  RegimeWorld w;
  w.DrawChain();
  EXPECT_TRUE(w.regime.EnterBank());
  EXPECT_EQ(w.regime.Current(), Regime::Bank);
  EXPECT_EQ(w.regime.EnterRun(), RunEntry::Entered);
  // EnterBank returns false outside Edit and leaves the regime as it was.
  EXPECT_FALSE(w.regime.EnterBank());
  EXPECT_EQ(w.regime.Current(), Regime::Run);
  w.regime.LeaveBank();  // not in the bank: nothing happens
  EXPECT_EQ(w.regime.Current(), Regime::Run);
}

// The advanced editor returns to where it came from; Bank and Run come back as Edit, and
// entering from Run frees the compiled structures.
TEST(RegimeMachine, AdvancedEditorRoundTrips) {
  struct Case {
    Regime from, back;
  };
  for (const Case c : {Case{Regime::Edit, Regime::Edit}, Case{Regime::Bank, Regime::Edit},
                       Case{Regime::Run, Regime::Edit}}) {
    RegimeWorld w;
    w.DrawChain();
    if (c.from == Regime::Bank) w.regime.EnterBank();
    if (c.from == Regime::Run) w.regime.EnterRun();
    // ToggleAdvanced returns true when it enters the advanced editor and false when it leaves it,
    // so the same call serves both directions.
    EXPECT_TRUE(w.regime.ToggleAdvanced());
    EXPECT_EQ(w.regime.Current(), Regime::AdvRed);
    EXPECT_TRUE(w.regime.Placing());
    // RegimeWord names the starting regime in the failure message, since the loop runs three
    // cases.
    EXPECT_FALSE(w.bench.scheme().Compiled.has_value()) << RegimeWord(c.from);
    EXPECT_FALSE(w.regime.ToggleAdvanced());
    EXPECT_EQ(w.regime.Current(), c.back) << RegimeWord(c.from);
  }
  // Run from the advanced editor leaves it first.
  RegimeWorld w;
  w.DrawChain();
  w.regime.ToggleAdvanced();
  EXPECT_EQ(w.regime.EnterRun(), RunEntry::Entered);
  EXPECT_EQ(w.regime.Current(), Regime::Run);
}

TEST(RegimeMachine, LoadingIsFileAndEndsInEdit) {
  RegimeWorld w;
  w.DrawChain();
  w.regime.EnterRun();
  {
    // Loading works as a scope guard: constructing it switches to File and frees the compiled
    // structures, and destroying it ends in Edit.
    RegimeMachine::Loading loading(w.regime);
    EXPECT_EQ(w.regime.Current(), Regime::File);
    EXPECT_FALSE(w.bench.scheme().Compiled.has_value());
  }
  EXPECT_EQ(w.regime.Current(), Regime::Edit);
  // The guard's destructor runs during stack unwinding, so a load that throws still leaves the
  // machine in Edit.
  try {
    RegimeMachine::Loading loading(w.regime);
    throw std::runtime_error("damaged");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(w.regime.Current(), Regime::Edit);
}

}  // namespace
}  // namespace veltan
