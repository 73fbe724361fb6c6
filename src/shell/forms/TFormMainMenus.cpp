// The main window's menus, their actions and the tool bar.
#include <QActionGroup>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>

#include "optimization/forms/TOptimizationForm.h"
#include "scheme/Catalogue.h"
#include "scheme/forms/TGMenu21Form.h"
#include "scheme/forms/TGridForm.h"
#include "shell/forms/HelpViewer.h"
#include "shell/forms/RunTimePanel.h"
#include "shell/forms/SchemePrint.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"

namespace veltan {

// Looks up a tool-bar button widget by the name that CreateToolBar's button helper registered. It
// returns nullptr for an unknown name, or when called before CreateToolBar has run.
QWidget* TFormMain::button(const QString& name) const {
  const auto found = buttonWidgets_.find(name);
  return found == buttonWidgets_.end() ? nullptr : found->second;
}

// Creates a window-owned action with only an object name and no text. It stores the action in the
// caller's slot, which is a reference to a member pointer, and also returns it so callers can
// connect it or set it checkable. A null menu leaves the item hidden but still reachable by its
// short-cut, and a null handler leaves the connection to the caller.
QAction* TFormMain::Add(QAction*& slot, const QString& name, QMenu* menu,
                        const QKeySequence& shortcut, void (TFormMain::*handler)()) {
  auto* a = new QAction(this);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) {
    a->setShortcut(shortcut);
    // With WindowShortcut the key fires whenever this window is active, whichever child widget has
    // focus.
    a->setShortcutContext(Qt::WindowShortcut);
  }
  // A command's status message replaces the report of an earlier erasure: it is connected
  // first, so it runs before the command itself.
  connect(a, &QAction::triggered, this, &TFormMain::ClearErasedReport);
  // Handlers connected after Add returns run after ClearErasedReport too, because it was connected
  // first here.
  if (handler) connect(a, &QAction::triggered, this, handler);
  if (menu) menu->addAction(a);
  addAction(a);  // short-cuts work even for items not shown in a menu
  slot = a;
  return a;
}

void TFormMain::CreateActions() {
  // Hidden items whose short-cuts issue the extended editor commands.
  auto command = [this](QAction*& slot, const QString& name, const QKeySequence& key, int code) {
    // Each command item runs only in the Edit and AdvRed regimes, so Delete or Ctrl+B in Run or
    // Bank does nothing. BlockPlaces is read before the editor command, because ReportErased
    // compares it with the places left afterwards.
    QAction* a = Add(slot, name, nullptr, key, nullptr);
    connect(a, &QAction::triggered, this, [this, code] {
      if (bench_.ModeWord != Regime::Edit && bench_.ModeWord != Regime::AdvRed) return;
      const auto before = BlockPlaces();
      editor_.Command(code);
      ReportErased(before);
      Edited();
    });
  };
  command(actions_.MarkBegin1, "MarkBegin1", QKeySequence("Ctrl+B"), kMarkBegin);
  command(actions_.MarkEnd1, "MarkEnd1", QKeySequence("Ctrl+K"), kMarkEnd);
  // Add skips the short-cut for an empty key sequence, so Copy1 and Move1 get none here.
  command(actions_.Copy1, "Copy1", QKeySequence(), kCopyRegion);
  command(actions_.Move1, "Move1", QKeySequence(), kMoveRegion);
  command(actions_.Delete1, "Delete1", QKeySequence(Qt::Key_Delete), kDeleteRegion);
  // These three go straight to their handlers through Add and are not limited to the editing
  // regimes the way the command items are.
  Add(actions_.ReadBlock1, "ReadBlock1", nullptr, QKeySequence(), &TFormMain::ReadBlockFile);
  Add(actions_.Zoom1, "Zoom1", nullptr, QKeySequence("Ctrl+M"), &TFormMain::ZoomMapClick);
  Add(actions_.WriteBlock1, "WriteBlock1", nullptr, QKeySequence(), &TFormMain::WriteBlockFile);
}

// Top-level menus are created with empty titles and only object names. CreateToolBar must run
// after this, because its buttons reuse these actions: with a null actions_ slot its helper would
// make a fresh action with no handler.
void TFormMain::CreateMenus() {
  QMenuBar* bar = menuBar();
  auto menu = [&](QMenu*& slot, const QString& name) {
    QMenu* m = bar->addMenu(QString());
    m->setObjectName(name);
    slot = m;
    return m;
  };
  QMenu* file = menu(menus_.File1, "File1");
  Add(actions_.New1, "New1", file, QKeySequence("Ctrl+N"), &TFormMain::New1Click);
  Add(actions_.Open1, "Open1", file, QKeySequence("Ctrl+O"), &TFormMain::Open1Click);
  Add(actions_.Save1, "Save1", file, QKeySequence("Ctrl+S"), nullptr);
  // A lambda calls Save1Click, so its signature need not match the void() member pointer that Add
  // accepts.
  connect(actions_.Save1, &QAction::triggered, this, [this] { Save1Click(); });
  Add(actions_.SaveAs1, "SaveAs1", file, QKeySequence(), nullptr);
  connect(actions_.SaveAs1, &QAction::triggered, this, [this] { SaveAs1Click(); });
  file->addSeparator();
  // print_ must exist before the three print items below are connected to its slots.
  print_ = new SchemePrint(*this);
  Add(actions_.PrintPreview1, "PrintPreview1", file, QKeySequence(), nullptr);
  // The receiver here is print_, but ClearErasedReport still runs first through the connection
  // that Add made.
  connect(actions_.PrintPreview1, &QAction::triggered, print_, &SchemePrint::PrintPreview1Click);
  Add(actions_.PrinterSetup1, "PrinterSetup1", file, QKeySequence(), nullptr);
  connect(actions_.PrinterSetup1, &QAction::triggered, print_, &SchemePrint::PrinterSetup1Click);
  Add(actions_.Print1, "Print1", file, QKeySequence("Ctrl+P"), nullptr);
  connect(actions_.Print1, &QAction::triggered, print_, &SchemePrint::Print1Click);
  file->addSeparator();
  Add(actions_.Exit1, "Exit1", file, QKeySequence("Alt+X"), nullptr);
  // Exit goes through QWidget::close, so it takes the same path as closing the window's frame.
  connect(actions_.Exit1, &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menu(menus_.Edit2, "Edit2");
  Add(actions_.Edit1, "Edit1", edit, QKeySequence("Ctrl+E"), &TFormMain::Edit1Click);
  Add(actions_.Bank1, "Bank1", edit, QKeySequence(Qt::Key_F2), &TFormMain::Bank1Click);
  Add(actions_.AdvEditor1, "AdvEditor1", edit, QKeySequence("Ctrl+A"),
      &TFormMain::AdvancedEditorClick);
  edit->addSeparator();
  Add(actions_.Undo1, "Undo1", edit, QKeySequence("Ctrl+Z"), &TFormMain::Undo1Click);
  Add(actions_.Redo1, "Redo1", edit, QKeySequence("Ctrl+Y"), &TFormMain::Redo1Click);
  edit->addSeparator();
  Add(actions_.Refresh1, "Refresh1", edit, QKeySequence(Qt::Key_F3), &TFormMain::RedrawAll);
  Add(actions_.Labels1, "Labels1", edit, QKeySequence(Qt::Key_F4), &TFormMain::Descriptions1Click);
  edit->addSeparator();
  Add(zoomActions_.ZoomIn1, "ZoomIn1", edit, QKeySequence::ZoomIn, nullptr);
  // This replaces the single standard sequence with a list, so that Ctrl+= also zooms in without
  // Shift.
  zoomActions_.ZoomIn1->setShortcuts({QKeySequence::ZoomIn, QKeySequence("Ctrl+=")});
  connect(zoomActions_.ZoomIn1, &QAction::triggered, this, [this] { ZoomStep(1); });
  Add(zoomActions_.ZoomOut1, "ZoomOut1", edit, QKeySequence::ZoomOut, nullptr);
  connect(zoomActions_.ZoomOut1, &QAction::triggered, this, [this] { ZoomStep(-1); });
  Add(zoomActions_.ActualSize1, "ActualSize1", edit, QKeySequence("Ctrl+0"), nullptr);
  // Actual size is a zoom of 100, the value the status line's zoom panel starts with.
  connect(zoomActions_.ActualSize1, &QAction::triggered, this, [this] { SetZoom(100); });

  QMenu* run = menu(menus_.Run1, "Run1");
  Add(actions_.Run2, "Run2", run, QKeySequence("Ctrl+R"), &TFormMain::Run2Click);
  Add(actions_.Solve1, "Solve1", run, QKeySequence(Qt::Key_F6), &TFormMain::Solve1Click);
  Add(actions_.ChangeParameters1, "ChangeParameters1", run, QKeySequence(),
      &TFormMain::ChangeParameters1Click);
  run->addSeparator();
  // Slot is a reference to the actions_ member, so Add fills the real field. The array order is
  // the order of the items in the Run menu, and only Characteristics gets a short-cut (F9).
  const struct {
    QAction*& slot;
    const char* name;
    AnalysisMode mode;
    QKeySequence shortcut;
  } analyses[] = {{actions_.Characteristics1, "Characteristics1", AnalysisMode::Character,
                   QKeySequence(Qt::Key_F9)},
                  {actions_.Stability1, "Stability1", AnalysisMode::Stability, {}},
                  {actions_.Quality1, "Quality1", AnalysisMode::Quality, {}},
                  {actions_.Roots1, "Roots1", AnalysisMode::Root, {}},
                  {actions_.OptimMaxAw1, "OptimMaxAw1", AnalysisMode::OptMaxAw, {}},
                  {actions_.Other1, "Other1", AnalysisMode::Other, {}},
                  {actions_.Synthesis1, "Synthesis1", AnalysisMode::Synthesis, {}}};
  for (const auto& analysis : analyses) {
    QAction* a = Add(analysis.slot, analysis.name, run, analysis.shortcut, nullptr);
    // The mode is copied into the lambda because the array is local and is gone once CreateMenus
    // returns.
    const AnalysisMode chosen = analysis.mode;
    connect(a, &QAction::triggered, this, [this, chosen] { AnalysisClick(chosen); });
  }
  // The design items are appended to the Run menu after the analyses.
  CreateDesignMenus(run);

  QMenu* options = menu(menus_.Options1, "Options1");
  for (QAction* a : {Add(actions_.AutoArrows1, "AutoArrows1", options, {}, nullptr),
                     Add(actions_.CentreElement1, "CentreElement1", options, {}, nullptr),
                     Add(actions_.Hints1, "Hints1", options, {}, nullptr),
                     Add(actions_.Explanations1, "Explanations1", options, {}, nullptr),
                     Add(actions_.BlockNames1, "BlockNames1", options, {}, nullptr),
                     Add(actions_.TimeOfProgress1, "TimeOfProgress1", options, {}, nullptr),
                     Add(actions_.SurfaceResults1, "SurfaceResults1", options, {}, nullptr)})
    a->setCheckable(true);
  // methodForm_ is read when the item is toggled, not now, so it only has to exist by the time the
  // user clicks.
  connect(actions_.SurfaceResults1, &QAction::toggled, this,
          [this](bool on) { methodForm_->SetSurfaceTexts(on); });
  Add(actions_.ToolBar1, "ToolBar1", options, {}, nullptr);
  actions_.ToolBar1->setCheckable(true);
  actions_.ToolBar1->setChecked(true);
  connect(actions_.ToolBar1, &QAction::toggled, this, [this](bool shown) {
    // findChildren runs at toggle time, so it also reaches SpeedBar and ListBar, which
    // CreateToolBar adds later.
    for (QToolBar* bar : findChildren<QToolBar*>()) bar->setVisible(shown);
  });
  Add(actions_.ClockMode1, "ClockMode1", nullptr, QKeySequence(Qt::CTRL | Qt::Key_T), nullptr);
  // Ctrl+T only, since the action has no menu. Timer1Timer is called at once so the clock switches
  // without waiting for the next tick.
  connect(actions_.ClockMode1, &QAction::triggered, this, [this] {
    clockShowsWork_ = !clockShowsWork_;
    Timer1Timer();
  });
  // These defaults are set before the toggled connections below are made. They therefore run none
  // of the handlers: settings, editor_.AutomaticArrows and the drawing keep their own starting
  // values, and nothing is redrawn or retranslated.
  actions_.AutoArrows1->setChecked(true);
  actions_.Explanations1->setChecked(true);
  actions_.BlockNames1->setChecked(true);
  actions_.TimeOfProgress1->setChecked(true);
  actions_.Hints1->setChecked(true);
  connect(actions_.Hints1, &QAction::toggled, this, [this] { RetranslateUi(); });
  connect(actions_.TimeOfProgress1, &QAction::toggled, this,
          [this](bool on) { bench_.settings().TimeOfProgressChecked = on; });
  connect(actions_.AutoArrows1, &QAction::toggled, this,
          [this](bool on) { editor_.AutomaticArrows = on; });
  for (QAction* a : {actions_.Explanations1, actions_.BlockNames1})
    connect(a, &QAction::toggled, this, [this] { RedrawAll(); });
  QMenu* step = options->addMenu(QString());
  step->setObjectName("Step1");
  menus_.Step1 = step;
  // A QActionGroup is exclusive by default, so exactly one of the two step items stays checked.
  stepGroup_ = new QActionGroup(this);
  for (QAction* a : {Add(actions_.ConstantStep1, "ConstantStep1", step, {}, nullptr),
                     Add(actions_.VariableStep1, "VariableStep1", step, {}, nullptr)}) {
    a->setCheckable(true);
    stepGroup_->addAction(a);
  }
  actions_.ConstantStep1->setChecked(true);
  // QActionGroup::triggered comes only from user activation, not from setChecked, so the default
  // at the line above writes nothing into the settings.
  connect(stepGroup_, &QActionGroup::triggered, this, [this] {
    bench_.settings().VariableStepChecked = actions_.VariableStep1->isChecked();
    RetranslateUi();
  });
  // Machine or real time: two check items kept in step with the SimReal box of the tool bar.
  QMenu* timeMode = options->addMenu(QString());
  timeMode->setObjectName("TimeMode1");
  menus_.TimeMode1 = timeMode;
  // Kept only in a local pointer: the group is owned by the window, and its two actions are
  // reached through actions_.
  auto* timeGroup = new QActionGroup(this);
  for (QAction* a : {Add(actions_.Constant2, "Constant2", timeMode, {}, nullptr),
                     Add(actions_.Variable1, "Variable1", timeMode, {}, nullptr)}) {
    a->setCheckable(true);
    timeGroup->addAction(a);
  }
  actions_.Constant2->setChecked(true);
  // Index 0 of SimReal_ is machine time and index 1 is real time. SimReal_ is created in
  // CreateToolBar, so it exists by the time a user can trigger this.
  connect(timeGroup, &QActionGroup::triggered, this,
          [this] { SimReal_->setCurrentIndex(actions_.Variable1->isChecked() ? 1 : 0); });
  QMenu* language = options->addMenu(QString());
  language->setObjectName("Language1");
  menus_.Language1 = language;
  // No language item is checked here.
  languageGroup_ = new QActionGroup(this);
  const struct {
    QAction*& slot;
    const char* name;
    Language language;
  } languages[] = {{actions_.EnglishLang, "EnglishLang", Language::English},
                   {actions_.RussianLang, "RussianLang", Language::Russian},
                   {actions_.RomanianLang, "RomanianLang", Language::Romanian}};
  for (const auto& [slot, name, lang] : languages) {
    QAction* a = Add(slot, name, language, QKeySequence(), nullptr);
    a->setCheckable(true);
    languageGroup_->addAction(a);
    const Language chosen = lang;
    // The chosen language is copied into the lambda for the same reason as the analysis mode
    // above.
    connect(a, &QAction::triggered, this, [this, chosen] { SwitchLanguage(chosen); });
  }
  Add(actions_.Path1, "Path1", options, QKeySequence(), &TFormMain::Path1Click);

  QMenu* tools = menu(menus_.Tools1, "Tools1");
  Add(actions_.Calculator1, "Calculator1", tools, QKeySequence(Qt::Key_F8),
      &TFormMain::Calculator1Click);
  Add(actions_.Maximize1, "Maximize1", tools, QKeySequence(Qt::Key_F5), nullptr);
  connect(actions_.Maximize1, &QAction::triggered, this,
          [this] { isMaximized() ? showNormal() : showMaximized(); });

  QMenu* help = menu(menus_.Help1, "Help1");
  Add(actions_.Contents1, "Contents1", help, QKeySequence(), nullptr);
  connect(actions_.Contents1, &QAction::triggered, this, [this] { ShowHelp("index.html"); });
  Add(actions_.SearchHelp1, "SearchHelp1", help, QKeySequence(), nullptr);
  connect(actions_.SearchHelp1, &QAction::triggered, this, [this] {
    ShowHelp("index.html");
    // FocusSearch is called after ShowHelp has shown the index page.
    help_->FocusSearch();
  });
  Add(actions_.HowToUseHelp1, "HowToUseHelp1", help, QKeySequence(), nullptr);
  connect(actions_.HowToUseHelp1, &QAction::triggered, this, [this] { ShowHelp("howto.html"); });
  Add(actions_.ContextHelp1, "ContextHelp1", nullptr, QKeySequence(Qt::Key_F1), nullptr);
  connect(actions_.ContextHelp1, &QAction::triggered, this, [this] {
    const auto& cursor = bench_.scheme().Cursor;
    // A positive cell code is a block, and it opens blocks.html at that block's anchor. Any other
    // code, for example 0 on an empty cell, opens editor.html with no anchor.
    const int code = bench_.scheme().Cell(cursor.column, cursor.row);
    ShowHelp(code > 0 ? "blocks.html" : "editor.html",
             code > 0 ? QString::fromStdString(BlockHelpAnchor(code)) : QString());
  });
  Add(actions_.About1, "About1", help, QKeySequence(), nullptr);
  connect(actions_.About1, &QAction::triggered, this, [this] {
    QMessageBox::about(this, tr("About VELTAN"),
                       tr("VELTAN — a workbench for the study and design of automatic control "
                          "systems."));
  });
}

// The tool bar shows text only. Buttons that reuse menu actions share one QAction with the menu,
// so enabling, disabling or triggering either affects both.
void TFormMain::CreateToolBar() {
  QToolBar* bar = addToolBar(QString());
  bar->setObjectName("SpeedBar");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A button shows its action's icon text; buttons without a menu item get an action of their own.
  auto button = [&](QAction*& slot, const QString& name, QAction* target) {
    if (!target) {
      target = new QAction(this);
      target->setObjectName(name + "Action");
    }
    slot = target;
    bar->addAction(target);
    // widgetForAction returns the tool button that addAction made. It is stored under the name so
    // that button() can find it.
    QWidget* widget = bar->widgetForAction(target);
    widget->setObjectName(name);
    buttonWidgets_[name] = widget;
    return target;
  };
  button(buttons_.Newbtn, "Newbtn", actions_.New1);
  button(buttons_.OpenBtn, "OpenBtn", actions_.Open1);
  button(buttons_.Savebtn, "Savebtn", actions_.Save1);
  bar->addSeparator();
  button(buttons_.Editbtn, "Editbtn", actions_.Edit1);
  button(buttons_.BankBtn, "BankBtn", actions_.Bank1);
  button(buttons_.editor, "editor", actions_.AdvEditor1);
  button(buttons_.Undobtn, "Undobtn", actions_.Undo1);
  button(buttons_.Redobtn, "Redobtn", actions_.Redo1);
  bar->addSeparator();
  button(buttons_.Runbtn, "Runbtn", actions_.Run2);
  button(buttons_.SolveBtn, "SolveBtn", actions_.Solve1);
  connect(button(buttons_.Stopbuton, "Stopbuton", nullptr), &QAction::triggered, this, [this] {
    // The constant-step loop reads the stop request, the variable-step one the Esc key.
    bench_.runState().StopRequested = true;
    escapePending_ = true;
  });
  connect(button(buttons_.pause, "pause", nullptr), &QAction::triggered, this, [this] {
    // Pause and AftPause take turns: only one of them is visible, and each sets or clears the
    // pause request.
    bench_.runState().PauseRequested = true;
    buttons_.pause->setVisible(false);
    buttons_.AftPause->setVisible(true);
  });
  connect(button(buttons_.AftPause, "AftPause", nullptr), &QAction::triggered, this, [this] {
    bench_.runState().PauseRequested = false;
    buttons_.AftPause->setVisible(false);
    buttons_.pause->setVisible(true);
  });
  // Only Pause shows at first; AftPause appears once a pause has been requested.
  buttons_.AftPause->setVisible(false);
  bar->addSeparator();
  connect(button(buttons_.Parametrs, "Parametrs", nullptr), &QAction::triggered, this,
          &TFormMain::ParametrsClick);
  button(buttons_.SpeedButton1, "SpeedButton1", actions_.Calculator1);
  QAction* real = button(buttons_.realt, "realt", nullptr);
  real->setCheckable(true);
  // Panel4_ is read at toggle time, so it has to exist before the user presses realt.
  connect(real, &QAction::toggled, this, [this](bool down) { Panel4_->setVisible(down); });
  // The run controls stay disabled until SetRunControlsEnabled(true) enables them.
  for (QAction* a : {buttons_.Stopbuton, buttons_.pause, buttons_.AftPause}) a->setEnabled(false);
  // The two lists on a bar of their own, which goes under the buttons when the window is too
  // narrow for both in one row.
  listBar_ = addToolBar(QString());
  listBar_->setObjectName("ListBar");
  listBar_->setMovable(false);
  SimReal_ = new QComboBox;
  SimReal_->setObjectName("SimReal");
  SimReal_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  SimReal_->addItems({tr("Machine time"), tr("Real time")});
  listBar_->addWidget(SimReal_);
  // setChecked on an action in a group does not emit the group's triggered signal, so this does
  // not loop back into the TimeMode1 handler.
  connect(SimReal_, &QComboBox::currentIndexChanged, this, [this](int index) {
    (index == 1 ? actions_.Variable1 : actions_.Constant2)->setChecked(true);
  });
  // The block list: "number. name" of every listed block; choosing one moves the cursor there.
  BlockList_ = new QComboBox;
  BlockList_->setObjectName("BlockList");
  // The combo box is at least 14 characters wide, even when the list is empty.
  BlockList_->setMinimumContentsLength(14);
  BlockList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  listBar_->addWidget(BlockList_);
  // activated fires only on a user's choice, not on a programmatic change. An item number that the
  // scheme no longer holds gives a null block, and then nothing happens.
  connect(BlockList_, &QComboBox::activated, this, [this](int index) {
    const int number = BlockList_->itemData(index).toInt();
    if (const BlockObject* block = bench_.scheme().Block(number)) {
      bench_.scheme().Cursor = {block->Column, block->Row};
      ScrollToCursor();
      // Focus goes back to the scheme view so that the following keys act at the new cursor.
      schemeView_->setFocus();
    }
  });
}

}  // namespace veltan
