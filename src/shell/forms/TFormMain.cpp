#include "shell/forms/TFormMain.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "graphs/forms/TFormGraphPg.h"
#include "optimization/forms/TOptimizationForm.h"
#include "platform/Folders.h"
#include "scheme/Catalogue.h"
#include "scheme/Parameters.h"
#include "scheme/forms/TGMenu21Form.h"
#include "scheme/forms/TGridForm.h"
#include "serial/SerialLink.h"
#include "shell/forms/HelpViewer.h"
#include "shell/forms/ProgressStrip.h"
#include "shell/forms/RunTimePanel.h"
#include "shell/forms/SchemePrint.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TDiscrip.h"
#include "synthesis/forms/TSynthesisForms.h"

namespace veltan {

namespace {

QString FolderOr(const QString& folder) {
  return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

const char* const kInitialStatus =
    QT_TRANSLATE_NOOP("veltan::TFormMain",
                      "F1-Help F2-Menu Spase-HoldBlock ENTER-PutBlock ESC-MainMenu   Tirvelox-95");

}  // namespace

TFormMain::TFormMain(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent),
      programFolder_(FolderOr(programFolder)),
      config_(Configuration::Load(ProgramFolderFor((programFolder_ + "/veltan").toStdString()))),
      host_(this, *this),
      bench_(host_),
      undo_(InstanceTempFolder()),
      editor_(bench_, undo_) {
  setObjectName("TFormMain");
  schemeView_ = new SchemeView;
  schemeScroll_ = new QScrollArea;
  schemeScroll_->setWidget(schemeView_);
  schemeScroll_->setFocusProxy(schemeView_);

  smallBank_ = new BankView(false);
  bigBank_ = new BankView(true);
  bigBankScroll_ = new QScrollArea;
  bigBankScroll_->setWidget(bigBank_);
  bigBankScroll_->setFixedWidth(250);
  bankPanel_ = new QWidget;
  auto* bankLayout = new QVBoxLayout(bankPanel_);
  bankLayout->setContentsMargins(2, 2, 2, 2);
  bankLayout->addWidget(smallBank_);
  bankLayout->addWidget(bigBankScroll_, 1);
  bankPanel_->setFixedWidth(256);

  auto* central = new QWidget;
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bankPanel_);
  Panel4_ = new RunTimePanel(bench_);
  host_.Serial()->SetPorts(PortMap::FromSettingsFile(config_.IniPath()));
  Panel4_->AddSerialPage(*host_.Serial(), host_);
  Panel4_->hide();
  layout->addWidget(Panel4_);
  layout->addWidget(schemeScroll_, 1);
  setCentralWidget(central);

  gridForm_ = new TGridForm(bench_, this);
  methodForm_ = new TMethodForm(bench_.analysis(), *this, this);
  connect(methodForm_, &TMethodForm::entryChosen, this,
          [this](int entry) { entryMemory_[bench_.scheme().FileName] = entry; });
  CreateDesignWindows();

  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();

  connect(schemeView_, &SchemeView::keyPressed, this, &TFormMain::FormKeyDown);
  connect(schemeView_, &SchemeView::cellPressed, this, &TFormMain::CellPressed);
  connect(schemeView_, &SchemeView::cellDoubleClicked, this, &TFormMain::CellDoubleClicked);
  connect(schemeView_, &SchemeView::mouseDragged, this, &TFormMain::MouseDragged);
  connect(schemeView_, &SchemeView::mouseReleased, this, &TFormMain::MouseReleased);
  connect(schemeView_, &SchemeView::zoomRequested, this,
          [this](int steps, QPoint pixel) { ZoomStep(steps, pixel); });
  schemeView_->tooltipFor = [this](int column, int row) { return SchemeTooltip(column, row); };
  for (BankView* bank : {smallBank_, bigBank_}) {
    connect(bank, &BankView::picked, this, &TFormMain::BankPicked);
    connect(bank, &BankView::hovered, this, &TFormMain::BankHovered);
    connect(bank, &BankView::helpRequested, this, &TFormMain::BankHelp);
  }
  connect(gridForm_, &TGridForm::valuesChanged, this, [this] {
    editor_.Saved = false;
    Edited();
  });
  connect(Panel4_, &RunTimePanel::parameterChanged, this, [this] {
    editor_.Saved = false;
    gridForm_->Refill();
    Edited();
  });

  // A run of more than 10^8 constant steps is confirmed before it starts: a step typed too small
  // would otherwise start a run of hours without a word.
  host_.ParameterForm().SetConfirmation(
      [this](const QStringList& labels, const QStringList& texts) -> QString {
        if (labels != QStringList{"Step(s)", "Time(s)"} || texts.size() != 2) return {};
        const auto step = ParseParameterText(texts[0].toStdString());
        const auto time = ParseParameterText(texts[1].toStdString());
        if (!step || !time || *step <= 0 || *time <= 0) return {};
        constexpr long double kManySteps = 1e8L;
        const long double steps = *time / *step;
        if (steps <= kManySteps) return {};
        return tr("This run takes %1 steps (Time(s) / Step(s)) and may last very long. Start it?")
            .arg(static_cast<qlonglong>(steps));
      });
  StatusTimer_ = new QTimer(this);
  StatusTimer_->setInterval(2000);
  connect(StatusTimer_, &QTimer::timeout, this, &TFormMain::StatusTimerTimer);
  workClock_.start();
  Timer1_ = new QTimer(this);
  Timer1_->setInterval(1000);
  connect(Timer1_, &QTimer::timeout, this, &TFormMain::Timer1Timer);
  Timer1_->start();
  // Armed for each next tick of the counter, so a paced wait ends on the tick itself.
  rtime_ = new QTimer(this);
  rtime_->setTimerType(Qt::PreciseTimer);
  rtime_->setSingleShot(true);
  connect(rtime_, &QTimer::timeout, this,
          [this] { rtime_->start(ticks_.MillisecondsToNextTick()); });
  rtime_->start(ticks_.MillisecondsToNextTick());

  bench_.scheme().FileName = "NoName.shm";
  AttachScheme();
  // The last language set to true in the settings wins; without a settings file, English.
  SwitchLanguage(config_.IniExists ? config_.Chosen : Language::English);
  InfoPanel_->setText(tr(kInitialStatus));
  InfoPanel_->setProperty("initial", true);
  RedrawAll();
  Edited();
  schemeView_->setFocus();
}

TFormMain::~TFormMain() = default;

QWidget* TFormMain::button(const QString& name) const {
  const auto found = buttonWidgets_.find(name);
  return found == buttonWidgets_.end() ? nullptr : found->second;
}

QAction* TFormMain::Add(QAction*& slot, const QString& name, QMenu* menu,
                        const QKeySequence& shortcut, void (TFormMain::*handler)()) {
  auto* a = new QAction(this);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) {
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  // A command's status message replaces the report of an earlier erasure: it is connected
  // first, so it runs before the command itself.
  connect(a, &QAction::triggered, this, &TFormMain::ClearErasedReport);
  if (handler) connect(a, &QAction::triggered, this, handler);
  if (menu) menu->addAction(a);
  addAction(a);  // short-cuts work even for items not shown in a menu
  slot = a;
  return a;
}

void TFormMain::CreateActions() {
  // Hidden items whose short-cuts issue the extended editor commands.
  auto command = [this](QAction*& slot, const QString& name, const QKeySequence& key, int code) {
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
  command(actions_.Copy1, "Copy1", QKeySequence(), kCopyRegion);
  command(actions_.Move1, "Move1", QKeySequence(), kMoveRegion);
  command(actions_.Delete1, "Delete1", QKeySequence(Qt::Key_Delete), kDeleteRegion);
  Add(actions_.ReadBlock1, "ReadBlock1", nullptr, QKeySequence(), &TFormMain::ReadBlockFile);
  Add(actions_.Zoom1, "Zoom1", nullptr, QKeySequence("Ctrl+M"), &TFormMain::ZoomMapClick);
  Add(actions_.WriteBlock1, "WriteBlock1", nullptr, QKeySequence(), &TFormMain::WriteBlockFile);
}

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
  connect(actions_.Save1, &QAction::triggered, this, [this] { Save1Click(); });
  Add(actions_.SaveAs1, "SaveAs1", file, QKeySequence(), nullptr);
  connect(actions_.SaveAs1, &QAction::triggered, this, [this] { SaveAs1Click(); });
  file->addSeparator();
  print_ = new SchemePrint(*this);
  Add(actions_.PrintPreview1, "PrintPreview1", file, QKeySequence(), nullptr);
  connect(actions_.PrintPreview1, &QAction::triggered, print_, &SchemePrint::PrintPreview1Click);
  Add(actions_.PrinterSetup1, "PrinterSetup1", file, QKeySequence(), nullptr);
  connect(actions_.PrinterSetup1, &QAction::triggered, print_, &SchemePrint::PrinterSetup1Click);
  Add(actions_.Print1, "Print1", file, QKeySequence("Ctrl+P"), nullptr);
  connect(actions_.Print1, &QAction::triggered, print_, &SchemePrint::Print1Click);
  file->addSeparator();
  Add(actions_.Exit1, "Exit1", file, QKeySequence("Alt+X"), nullptr);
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
  zoomActions_.ZoomIn1->setShortcuts({QKeySequence::ZoomIn, QKeySequence("Ctrl+=")});
  connect(zoomActions_.ZoomIn1, &QAction::triggered, this, [this] { ZoomStep(1); });
  Add(zoomActions_.ZoomOut1, "ZoomOut1", edit, QKeySequence::ZoomOut, nullptr);
  connect(zoomActions_.ZoomOut1, &QAction::triggered, this, [this] { ZoomStep(-1); });
  Add(zoomActions_.ActualSize1, "ActualSize1", edit, QKeySequence("Ctrl+0"), nullptr);
  connect(zoomActions_.ActualSize1, &QAction::triggered, this, [this] { SetZoom(100); });

  QMenu* run = menu(menus_.Run1, "Run1");
  Add(actions_.Run2, "Run2", run, QKeySequence("Ctrl+R"), &TFormMain::Run2Click);
  Add(actions_.Solve1, "Solve1", run, QKeySequence(Qt::Key_F6), &TFormMain::Solve1Click);
  Add(actions_.ChangeParameters1, "ChangeParameters1", run, QKeySequence(),
      &TFormMain::ChangeParameters1Click);
  run->addSeparator();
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
    const AnalysisMode chosen = analysis.mode;
    connect(a, &QAction::triggered, this, [this, chosen] { AnalysisClick(chosen); });
  }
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
  connect(actions_.SurfaceResults1, &QAction::toggled, this,
          [this](bool on) { methodForm_->SetSurfaceTexts(on); });
  Add(actions_.ToolBar1, "ToolBar1", options, {}, nullptr);
  actions_.ToolBar1->setCheckable(true);
  actions_.ToolBar1->setChecked(true);
  connect(actions_.ToolBar1, &QAction::toggled, this, [this](bool shown) {
    for (QToolBar* bar : findChildren<QToolBar*>()) bar->setVisible(shown);
  });
  Add(actions_.ClockMode1, "ClockMode1", nullptr, QKeySequence(Qt::CTRL | Qt::Key_T), nullptr);
  connect(actions_.ClockMode1, &QAction::triggered, this, [this] {
    clockShowsWork_ = !clockShowsWork_;
    Timer1Timer();
  });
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
  stepGroup_ = new QActionGroup(this);
  for (QAction* a : {Add(actions_.ConstantStep1, "ConstantStep1", step, {}, nullptr),
                     Add(actions_.VariableStep1, "VariableStep1", step, {}, nullptr)}) {
    a->setCheckable(true);
    stepGroup_->addAction(a);
  }
  actions_.ConstantStep1->setChecked(true);
  connect(stepGroup_, &QActionGroup::triggered, this, [this] {
    bench_.settings().VariableStepChecked = actions_.VariableStep1->isChecked();
    RetranslateUi();
  });
  // Machine or real time: two check items kept in step with the SimReal box of the tool bar.
  QMenu* timeMode = options->addMenu(QString());
  timeMode->setObjectName("TimeMode1");
  menus_.TimeMode1 = timeMode;
  auto* timeGroup = new QActionGroup(this);
  for (QAction* a : {Add(actions_.Constant2, "Constant2", timeMode, {}, nullptr),
                     Add(actions_.Variable1, "Variable1", timeMode, {}, nullptr)}) {
    a->setCheckable(true);
    timeGroup->addAction(a);
  }
  actions_.Constant2->setChecked(true);
  connect(timeGroup, &QActionGroup::triggered, this,
          [this] { SimReal_->setCurrentIndex(actions_.Variable1->isChecked() ? 1 : 0); });
  QMenu* language = options->addMenu(QString());
  language->setObjectName("Language1");
  menus_.Language1 = language;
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
    help_->FocusSearch();
  });
  Add(actions_.HowToUseHelp1, "HowToUseHelp1", help, QKeySequence(), nullptr);
  connect(actions_.HowToUseHelp1, &QAction::triggered, this, [this] { ShowHelp("howto.html"); });
  Add(actions_.ContextHelp1, "ContextHelp1", nullptr, QKeySequence(Qt::Key_F1), nullptr);
  connect(actions_.ContextHelp1, &QAction::triggered, this, [this] {
    const auto& cursor = bench_.scheme().Cursor;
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
    bench_.runState().PauseRequested = true;
    buttons_.pause->setVisible(false);
    buttons_.AftPause->setVisible(true);
  });
  connect(button(buttons_.AftPause, "AftPause", nullptr), &QAction::triggered, this, [this] {
    bench_.runState().PauseRequested = false;
    buttons_.AftPause->setVisible(false);
    buttons_.pause->setVisible(true);
  });
  buttons_.AftPause->setVisible(false);
  bar->addSeparator();
  connect(button(buttons_.Parametrs, "Parametrs", nullptr), &QAction::triggered, this,
          &TFormMain::ParametrsClick);
  button(buttons_.SpeedButton1, "SpeedButton1", actions_.Calculator1);
  QAction* real = button(buttons_.realt, "realt", nullptr);
  real->setCheckable(true);
  connect(real, &QAction::toggled, this, [this](bool down) { Panel4_->setVisible(down); });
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
  connect(SimReal_, &QComboBox::currentIndexChanged, this, [this](int index) {
    (index == 1 ? actions_.Variable1 : actions_.Constant2)->setChecked(true);
  });
  // The block list: "number. name" of every listed block; choosing one moves the cursor there.
  BlockList_ = new QComboBox;
  BlockList_->setObjectName("BlockList");
  BlockList_->setMinimumContentsLength(14);
  BlockList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  listBar_->addWidget(BlockList_);
  connect(BlockList_, &QComboBox::activated, this, [this](int index) {
    const int number = BlockList_->itemData(index).toInt();
    if (const BlockObject* block = bench_.scheme().Block(number)) {
      bench_.scheme().Cursor = {block->Column, block->Row};
      ScrollToCursor();
      schemeView_->setFocus();
    }
  });
}

QString TFormMain::LanguageCode() const {
  return language_ == Language::Russian ? "ru" : language_ == Language::Romanian ? "ro" : "en";
}

void TFormMain::RefillLists() {
  gridForm_->Refill();
  RefillBlockList();
}

void TFormMain::RefillBlockList() {
  BlockList_->clear();
  QStringList entries;
  const auto language = BlockNameLanguageOf(language_);
  for (const auto& block : bench_.scheme().BlockList()) {
    if (bench_.ParameterRowsOf(block->Number).empty()) continue;
    BlockList_->addItem(QString("%1. %2")
                            .arg(block->Number)
                            .arg(QString::fromStdString(BlockName(block->Code, language))),
                        block->Number);
    entries << BlockList_->itemText(BlockList_->count() - 1);
    // A name the box cuts short is whole in its list and its tip.
    BlockList_->setItemData(BlockList_->count() - 1, entries.last(), Qt::ToolTipRole);
  }
  int widest = 0;
  for (const QString& entry : entries)
    widest = std::max(widest, BlockList_->fontMetrics().horizontalAdvance(entry));
  BlockList_->view()->setMinimumWidth(widest + 40);
  BlockList_->setToolTip(BlockList_->currentText());
  Panel4_->Refill(entries);
}

void TFormMain::CreateStatusBar() {
  CountPanel_ = new QLabel;
  CountPanel_->setObjectName("CountPanel");
  CountPanel_->setMinimumWidth(90);
  TimePanel_ = new QLabel;
  TimePanel_->setObjectName("TimePanel");
  TimePanel_->setMinimumWidth(80);
  InfoPanel_ = new QLabel;
  InfoPanel_->setObjectName("InfoPanel");
  LockPanel_ = new QLabel;
  HeldPanel_ = new QLabel;
  HeldPanel_->setObjectName("HeldPanel");
  ZoomPanel_ = new QLabel("100 %");
  ZoomPanel_->setObjectName("ZoomPanel");
  CountPaintBox_ = new ProgressStrip;
  CountPaintBox_->setObjectName("CountPaintBox");
  statusBar()->addWidget(CountPanel_);
  statusBar()->addWidget(TimePanel_);
  statusBar()->addWidget(CountPaintBox_);
  statusBar()->addWidget(InfoPanel_, 1);
  statusBar()->addPermanentWidget(HeldPanel_);
  statusBar()->addPermanentWidget(ZoomPanel_);
  statusBar()->addPermanentWidget(LockPanel_);
}

void TFormMain::RetranslateUi() {
  auto text = [](QAction* a, const QString& caption) { a->setText(caption); };
  menus_.File1->setTitle(tr("&File"));
  menus_.Edit2->setTitle(tr("&Edit"));
  menus_.Run1->setTitle(tr("&Run"));
  menus_.Options1->setTitle(tr("&Options"));
  menus_.Tools1->setTitle(tr("&Tools"));
  menus_.Help1->setTitle(tr("&Help"));
  menus_.Language1->setTitle(tr("&Language"));
  menus_.TimeMode1->setTitle(tr("Time"));
  menus_.Step1->setTitle(actions_.VariableStep1->isChecked() ? tr("Step: Variable")
                                                             : tr("Step: Constant"));
  text(actions_.New1, tr("&New"));
  text(actions_.Open1, tr("&Open..."));
  text(actions_.Save1, tr("&Save"));
  text(actions_.SaveAs1, tr("Save &As..."));
  text(actions_.PrintPreview1, tr("Print Preview"));
  text(actions_.PrinterSetup1, tr("Printer Setup"));
  text(actions_.Print1, tr("&Print..."));
  text(actions_.Exit1, tr("E&xit"));
  text(actions_.Edit1, tr("&Edit"));
  text(actions_.Bank1, tr("&Bank of Blocks"));
  text(actions_.AdvEditor1, tr("Scheme editor"));
  text(actions_.Undo1, tr("&Undo"));
  text(actions_.Redo1, tr("&Redo"));
  text(actions_.Refresh1, tr("Refresh screen"));
  text(actions_.Labels1, tr("Labels and text comments"));
  text(actions_.Run2, tr("&Run"));
  text(actions_.Solve1, tr("&Solve"));
  text(actions_.ChangeParameters1, tr("&Change Parameters"));
  text(actions_.Characteristics1, tr("C&haracteristics"));
  text(actions_.Stability1, tr("S&tability"));
  text(actions_.Quality1, tr("&Quality"));
  text(actions_.Roots1, tr("R&oots"));
  text(actions_.OptimMaxAw1, tr("Optim &Max A(w)"));
  text(actions_.Other1, tr("Oth&er"));
  text(actions_.Synthesis1, tr("S&ynthesis"));
  text(actions_.GarmonicLinearization1, tr("Harmonic &linearization"));
  text(actions_.Popov1, tr("&Popov"));
  RetranslateDesign();
  text(actions_.AutoArrows1, tr("Automatic arrows"));
  text(actions_.CentreElement1, tr("Element in the centre of the working area"));
  text(actions_.Hints1, tr("Hints"));
  text(actions_.Explanations1, tr("Block explanations"));
  text(actions_.BlockNames1, tr("Block names"));
  text(actions_.TimeOfProgress1, tr("Time of &Progress"));
  text(actions_.SurfaceResults1, tr("Analysis results on the scheme"));
  text(actions_.ToolBar1, tr("Tool bar"));
  text(actions_.ConstantStep1, tr("&Constant"));
  text(actions_.Constant2, tr("Machine time"));
  text(actions_.Variable1, tr("In real time"));
  SimReal_->setItemText(0, tr("Machine time"));
  SimReal_->setItemText(1, tr("Real time"));
  // As wide as the longer of its texts in this language.
  SimReal_->setMinimumContentsLength(
      int(std::max(SimReal_->itemText(0).size(), SimReal_->itemText(1).size())));
  if (InfoPanel_->property("initial").toBool()) InfoPanel_->setText(tr(kInitialStatus));
  SimReal_->setToolTip(tr("Machine time or real time"));
  BlockList_->setToolTip(tr("The blocks with parameters: choose one to go to it"));
  text(zoomActions_.ZoomIn1, tr("Zoom in"));
  text(zoomActions_.ZoomOut1, tr("Zoom out"));
  text(zoomActions_.ActualSize1, tr("Actual size (100 %)"));
  text(actions_.VariableStep1, tr("&Variable"));
  text(actions_.EnglishLang, tr("&English"));
  text(actions_.RussianLang, tr("&Russian"));
  text(actions_.RomanianLang, tr("R&omanian"));
  text(actions_.Path1, tr("&Path..."));
  text(actions_.Calculator1, tr("&Calculator"));
  text(actions_.Maximize1, tr("Maximize / restore"));
  text(actions_.Contents1, tr("&Contents"));
  text(actions_.SearchHelp1, tr("&Search for Help On..."));
  text(actions_.HowToUseHelp1, tr("&How to Use Help"));
  text(actions_.About1, tr("&About..."));
  const std::pair<QAction*, std::pair<QString, QString>> buttons[] = {
      {buttons_.Newbtn, {tr("New"), tr("Create a new file (Ctrl+N)")}},
      {buttons_.OpenBtn, {tr("Open"), tr("Open a file (Ctrl+O)")}},
      {buttons_.Savebtn, {tr("Save"), tr("Save the scheme (Ctrl+S)")}},
      {buttons_.Editbtn, {tr("Edit"), tr("Edit regime (Ctrl+E)")}},
      {buttons_.BankBtn, {tr("Bank"), tr("Bank of blocks (F2)")}},
      {buttons_.editor, {tr("Editor"), tr("Scheme editor (Ctrl+A)")}},
      {buttons_.Undobtn, {tr("Undo"), tr("Undo (Ctrl+Z)")}},
      {buttons_.Redobtn, {tr("Redo"), tr("Redo (Ctrl+Y)")}},
      {buttons_.Runbtn, {tr("Run"), tr("Compile the scheme (Ctrl+R)")}},
      {buttons_.SolveBtn, {tr("Solve"), tr("Solution (F6)")}},
      {buttons_.Stopbuton, {tr("Stop"), tr("Stop the run")}},
      {buttons_.pause, {tr("Pause"), tr("Pause the run")}},
      {buttons_.AftPause, {tr("Continue"), tr("Continue the run")}},
      {buttons_.Parametrs, {tr("Parameters"), tr("Table of parameters")}},
      {buttons_.SpeedButton1, {tr("Calc"), tr("Calculator (F8)")}},
      {buttons_.realt, {tr("Real"), tr("Real-time panel")}}};
  // A button's action: the menu item it stands for, or its own.
  for (const auto& [a, texts] : buttons) {
    a->setIconText(texts.first);
    a->setToolTip(actions_.Hints1->isChecked() ? texts.second : QString());
  }
  UpdateTitle();
  UpdateModePanel();
  Edited();
  host_.ParameterForm().RetranslateUi();
  gridForm_->RetranslateUi();
  // Texts of another length may need the tool bars in other rows.
  ArrangeToolBars();
}

void TFormMain::SwitchLanguage(Language language) {
  language_ = language;
  config_.Chosen = language;
  host_.SetLanguage(language);
  methodForm_->SetLanguage(language);
  optimizationForm_->SetLanguage(language);
  systemParametersForm_->Regulators().SetLanguage(language);
  QCoreApplication::removeTranslator(&translator_);
  const QString code = LanguageCode();
  if (language != Language::English && translator_.load(":/i18n/veltan_" + code + ".qm"))
    QCoreApplication::installTranslator(&translator_);
  QAction* const items[] = {actions_.EnglishLang, actions_.RussianLang, actions_.RomanianLang};
  items[static_cast<int>(language)]->setChecked(true);
  gridForm_->SetLanguage(BlockNameLanguageOf(language));
  RefillBlockList();
  RetranslateUi();
  if (help_) help_->SetLanguage(code);
  RedrawAll();
}

// --- drawing ----------------------------------------------------------------------------------

PaintOptions TFormMain::Options() const {
  PaintOptions options;
  options.showNames = actions_.BlockNames1->isChecked();
  options.showDescriptions = actions_.Explanations1->isChecked();
  options.language = BlockNameLanguageOf(language_);
  options.advancedEditor = bench_.ModeWord == Regime::AdvRed;
  if (discrip_) discrip_->ApplyTo(options);
  return options;
}

void TFormMain::RedrawAll() {
  RedrawScheme(schemeView_->Drawing(), bench_.scheme(), Options());
  if (bench_.runState().context.hasResults)
    for (const auto& block : bench_.scheme().BlockList())
      block->Refresh(schemeView_->Drawing(), bench_.runState().context);
  schemeView_->update();
}

void TFormMain::CellsChanged(int left, int top, int right, int bottom) {
  // Block numbers and labels reach beyond the cells: redraw a margin around the change, clipped
  // to it so that text crossing its border is not drawn twice.
  left = std::max(left - 7, 0);
  right = std::min(right + 7, kGridSize - 1);
  top = std::max(top - 4, 0);
  bottom = std::min(bottom + 4, kGridSize - 1);
  const QRect pixels(left * CellWidth, top * CellHeight, (right - left + 1) * CellWidth,
                     (bottom - top + 1) * CellHeight);
  Canvas& canvas = schemeView_->Drawing();
  canvas.SetClip(pixels.left(), pixels.top(), pixels.right(), pixels.bottom());
  RedrawCells(canvas, bench_.scheme(), left, top, right, bottom, Options());
  canvas.ResetClip();
  schemeView_->PictureChanged(pixels);
}

void TFormMain::AttachScheme() {
  bench_.scheme().SetListener(this);
  const auto& cursor = bench_.scheme().Cursor;
  schemeView_->SetCursorCell(cursor.column, cursor.row);
}

Canvas& TFormMain::SchemeDrawing() { return schemeView_->Drawing(); }

void TFormMain::UpdateModePanel() {
  // The regime word in the interface language.
  static constexpr const char* kRegimeWords[] = {QT_TR_NOOP("Edit"),   QT_TR_NOOP("Run"),
                                                 QT_TR_NOOP("Bank"),   QT_TR_NOOP("ToEdit"),
                                                 QT_TR_NOOP("Editor"), QT_TR_NOOP("File")};
  const char* word = bench_.ModeWord == Regime::AdvRed ? "Editor" : RegimeWord(bench_.ModeWord);
  QString shown = word;
  for (const char* known : kRegimeWords)
    if (std::strcmp(known, word) == 0) shown = tr(known);
  CountPanel_->setText(shown);
  // What Enter does now; the ghost of the held element shows only where Enter places it.
  const bool placing = bench_.ModeWord == Regime::Edit || bench_.ModeWord == Regime::AdvRed;
  schemeView_->SetGhost(placing ? editor_.HeldElement : -1);
  const int held = editor_.HeldElement;
  if (placing) {
    const QString name =
        held == 0 ? tr("eraser")
                  : QString::fromStdString(BlockName(held, BlockNameLanguageOf(language_)));
    HeldPanel_->setText(tr("Enter puts: %1").arg(name));
    HeldPanel_->setToolTip(
        tr("The element Enter places at the cursor; Space takes the one under "
           "the cursor, the bank another"));
  } else if (bench_.ModeWord == Regime::Run) {
    HeldPanel_->setText(tr("Enter opens the block at the cursor"));
    HeldPanel_->setToolTip(QString());
  } else if (bench_.ModeWord == Regime::Bank) {
    HeldPanel_->setText(tr("Enter takes the chosen block"));
    HeldPanel_->setToolTip(QString());
  }
}

void TFormMain::UpdateTitle() {
  const QString title =
      titleOverride_.isEmpty()
          ? "VELTAN For Windows : " + QString::fromStdString(bench_.scheme().FileName)
          : titleOverride_;
  // The mark of a scheme with unsaved changes.
  setWindowTitle(editor_.Saved ? title : title + " *");
}

void TFormMain::UpdateUndoButtons() {
  actions_.Undo1->setEnabled(undo_.CanUndo() && !running_);
  actions_.Redo1->setEnabled(undo_.CanRedo() && !running_);
}

VisibleArea TFormMain::Visible() const {
  // In cells of the picture, whatever the zoom.
  const double s = schemeView_->Scale();
  VisibleArea area;
  area.firstColumn = int(schemeScroll_->horizontalScrollBar()->value() / s) / CellWidth;
  area.firstRow = int(schemeScroll_->verticalScrollBar()->value() / s) / CellHeight;
  area.columns = std::max(1, int(schemeScroll_->viewport()->width() / s) / CellWidth);
  area.rows = std::max(1, int(schemeScroll_->viewport()->height() / s) / CellHeight);
  return area;
}

void TFormMain::ScrollToCursor() {
  const auto& cursor = bench_.scheme().Cursor;
  schemeView_->SetCursorCell(cursor.column, cursor.row);
  const double s = schemeView_->Scale();
  const int x = int((cursor.column * CellWidth + 31) * s),
            y = int((cursor.row * CellHeight + 16) * s);
  if (actions_.CentreElement1->isChecked())
    schemeScroll_->ensureVisible(x, y, schemeScroll_->viewport()->width() / 2,
                                 schemeScroll_->viewport()->height() / 2);
  else
    schemeScroll_->ensureVisible(x, y, int(40 * s), int(25 * s));
}

void TFormMain::ZoomMapClick() {
  // The whole drawing scaled into one window: a map of the scheme.
  QDialog map(this);
  map.setObjectName("SchemeMap");
  map.setWindowTitle(tr("Want it to scale? Look at the map! ..:_Title"));
  auto* picture = new QLabel;
  const double ratio = devicePixelRatioF();
  QImage drawing = schemeView_->Render(0.5 * ratio);
  drawing.setDevicePixelRatio(ratio);
  picture->setPixmap(QPixmap::fromImage(drawing));
  auto* layout = new QVBoxLayout(&map);
  layout->addWidget(picture);
  map.exec();
}

// --- host window ------------------------------------------------------------------------------

void TFormMain::ShowStatusText(const QString& text) { ShowStatusText(text, 2000); }

void TFormMain::ShowStatusText(const QString& text, int milliseconds) {
  InfoPanel_->setStyleSheet("font-weight: bold; font-size: 10pt;");
  InfoPanel_->setProperty("initial", false);
  InfoPanel_->setProperty("report", QString());
  InfoPanel_->setText(" " + text);
  StatusTimer_->start(milliseconds);
}

QString TFormMain::StatusText() const { return InfoPanel_->text().trimmed(); }
QString TFormMain::HeldText() const { return HeldPanel_->text(); }

void TFormMain::StatusTimerTimer() {
  StatusTimer_->stop();
  InfoPanel_->setText(QString());
  InfoPanel_->setProperty("report", QString());
}

void TFormMain::ShowReport(const QString& kind, const QString& text, int milliseconds) {
  ShowStatusText(text, milliseconds);
  InfoPanel_->setProperty("report", kind);
}

void TFormMain::ClearReport(const QString& kind) {
  if (InfoPanel_->property("report").toString() == kind) StatusTimerTimer();
}

void TFormMain::ClearErasedReport() { ClearReport("erased"); }

namespace {

bool IsEntryQuestion(const std::vector<PromptRow>& rows) {
  return rows.size() == 1 && rows[0].label == "Entry";
}

}  // namespace

bool TFormMain::AnswerFromMemory(std::vector<PromptRow>& rows) {
  if (!IsEntryQuestion(rows)) return false;
  const auto found = entryMemory_.find(bench_.scheme().FileName);
  if (found == entryMemory_.end()) return false;
  rows[0].text = std::to_string(found->second);
  methodForm_->ShowEntry(found->second);
  return true;
}

void TFormMain::Answered(const std::vector<PromptRow>& rows) {
  if (!IsEntryQuestion(rows)) return;
  const auto entry = ParseParameterText(rows[0].text);
  // Entry 0 types the transfer function, which is asked again each time.
  if (!entry || *entry < 1 || *entry > 255) {
    entryMemory_.erase(bench_.scheme().FileName);
    methodForm_->ShowEntry(0);
    return;
  }
  entryMemory_[bench_.scheme().FileName] = static_cast<int>(*entry);
  methodForm_->ShowEntry(static_cast<int>(*entry));
}

void TFormMain::Timer1Timer() {
  if (running_) return;
  if (clockShowsWork_) {
    // The time of work: how long the program has been running.
    const qint64 seconds = workClock_.elapsed() / 1000;
    TimePanel_->setText(QString("%1:%2:%3")
                            .arg(seconds / 3600, 2, 10, QChar('0'))
                            .arg(seconds / 60 % 60, 2, 10, QChar('0'))
                            .arg(seconds % 60, 2, 10, QChar('0')));
    TimePanel_->setToolTip(tr("Time of work (Ctrl+T: the time of day)"));
    return;
  }
  TimePanel_->setText(QTime::currentTime().toString("hh:mm:ss"));
  TimePanel_->setToolTip(tr("Time of day (Ctrl+T: the time of work)"));
}

void TFormMain::SetRunControlsEnabled(bool running) {
  running_ = running;
  for (QAction* a : {buttons_.Newbtn, buttons_.OpenBtn, buttons_.Savebtn, buttons_.Editbtn,
                     buttons_.BankBtn, buttons_.Runbtn, buttons_.SolveBtn, buttons_.editor,
                     buttons_.Undobtn, buttons_.Redobtn, buttons_.SpeedButton1, buttons_.realt})
    a->setEnabled(!running);
  for (QAction* a : {buttons_.Stopbuton, buttons_.pause, buttons_.AftPause}) a->setEnabled(running);
  for (QAction* a : {actions_.New1, actions_.Open1, actions_.Save1, actions_.SaveAs1,
                     actions_.Edit1, actions_.Run2, actions_.Solve1})
    a->setEnabled(!running);
  buttons_.pause->setVisible(true);
  buttons_.AftPause->setVisible(false);
  if (!running) UpdateUndoButtons();
  escapePending_ = false;
  // A close asked for during the run goes ahead once the run has stopped.
  if (!running && closeAfterRun_) QTimer::singleShot(0, this, [this] { close(); });
}

int TFormMain::ProgressWidth() const { return CountPaintBox_->width(); }
void TFormMain::SetProgress(int x) { CountPaintBox_->SetProgress(x); }
void TFormMain::SetCountText(const QString& text) { CountPanel_->setText(text); }
void TFormMain::SetElapsedText(const QString& text) { TimePanel_->setText(text); }

bool TFormMain::RealTimeChosen() const { return SimReal_->currentIndex() == 1; }
std::int32_t TFormMain::RealTimeTicks() const { return ticks_.Ticks(); }
void TFormMain::ResetRealTimeTicks() { ticks_.Reset(); }

bool TFormMain::TakeEscape() {
  const bool pending = escapePending_;
  escapePending_ = false;
  return pending;
}

int TFormMain::ShowGraph(const GraphRequest& request) {
  // A recorder's curves ("Number:3": the output of block 3) are named after the recorder and
  // the block they come from on the slot buttons.
  std::map<std::string, std::string> names;
  const Scheme& scheme = bench_.scheme();
  const BlockObject* recorder = viewingBlock_ ? scheme.Block(viewingBlock_) : nullptr;
  for (const GraphCurve& curve : request.curves) {
    constexpr char kPrefix[] = "Number:";
    if (!recorder || curve.caption.rfind(kPrefix, 0) != 0) continue;
    bool ok = false;
    const int number = QString::fromStdString(curve.caption.substr(sizeof kPrefix - 1)).toInt(&ok);
    const BlockObject* source = ok ? scheme.Block(number) : nullptr;
    if (!source) continue;
    const std::string& description = scheme.Descriptions[recorder->Number - 1];
    const QString name =
        description.empty()
            ? tr("Recorder %1: block %2, %3")
                  .arg(recorder->Number)
                  .arg(number)
                  .arg(QString::fromStdString(
                      BlockName(source->Code, BlockNameLanguageOf(language_))))
            : tr("Recorder %1: %2").arg(recorder->Number).arg(QString::fromStdString(description));
    names[curve.caption] = name.toStdString();
  }
  if (!graphViewer_) graphViewer_ = new TFormGraphPg(this);
  graphViewer_->SetPointsFolder(QString::fromStdString(config_.PointsFolder));
  graphViewer_->SetVariableStep(bench_.settings().VariableStep);
  graphViewer_->SetLanguage(language_);
  graphViewer_->SetCurveNames(names);
  graphViewer_->SetPrinter(&print_->Printer());
  // A viewer opened from the Methods window goes beside it, not over it.
  if (methodForm_->isVisible()) {
    const QRect methods = methodForm_->frameGeometry();
    const QRect screen = methodForm_->screen()->availableGeometry();
    const QSize size = graphViewer_->frameGeometry().size();
    // The side with more room; where neither holds the whole viewer, it keeps to the screen.
    const int roomRight = screen.right() - methods.right(),
              roomLeft = methods.left() - screen.left();
    QPoint place(methods.right() + 1, methods.top());
    if (roomRight >= size.width() || roomRight >= roomLeft)
      place.setX(std::min(methods.right() + 1, screen.right() - size.width() + 1));
    else
      place.setX(std::max(screen.left(), methods.left() - size.width()));
    place.setY(std::clamp(place.y(), screen.top(),
                          std::max(screen.top(), screen.bottom() - size.height())));
    graphViewer_->move(place);
  }
  const int exit = graphViewer_->Viewing(request);
  RedrawAll();
  return exit;
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (running_) {
    // The run stops as with Stop, quietly, and the window closes after it.
    bench_.runState().StopRequested = true;
    escapePending_ = true;
    closeAfterRun_ = true;
    host_.SetQuiet(true);
    event->ignore();
    return;
  }
  closeAfterRun_ = false;
  host_.SetQuiet(false);
  if (!AskToSave()) {
    event->ignore();
    return;
  }
  Timer1_->stop();
  try {
    config_.SaveLanguage();
  } catch (const std::exception& error) {
    host_.ShowError(error.what());
  }
  undo_.DeleteFiles();
  if (gridForm_) gridForm_->close();
  if (help_) help_->close();
  event->accept();
}

}  // namespace veltan
