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
#include <QScrollBar>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>

#include "graphs/forms/TFormGraphPg.h"
#include "platform/Folders.h"
#include "scheme/Catalogue.h"
#include "scheme/forms/TGMenu21Form.h"
#include "scheme/forms/TGridForm.h"
#include "shell/forms/HelpViewer.h"
#include "shell/forms/ProgressStrip.h"
#include "shell/forms/RunTimePanel.h"
#include "shell/forms/SchemePrint.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TDiscrip.h"

namespace veltan {

namespace {

QString FolderOr(const QString& folder) {
  return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

const char* const kInitialStatus =
    "F1-Help F2-Menu Spase-HoldBlock ENTER-PutBlock ESC-MainMenu   Tirvelox-95";

}  // namespace

TFormMain::TFormMain(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent),
      programFolder_(FolderOr(programFolder)),
      config_(Configuration::Load(ProgramFolderFor((programFolder_ + "/veltan").toStdString()))),
      host_(this, *this),
      bench_(host_),
      undo_(PrivateTempFolder()),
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
  Panel4_->hide();
  layout->addWidget(Panel4_);
  layout->addWidget(schemeScroll_, 1);
  setCentralWidget(central);

  gridForm_ = new TGridForm(bench_, this);
  methodForm_ = new TMethodForm(bench_.analysis(), *this, this);

  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();

  connect(schemeView_, &SchemeView::keyPressed, this, &TFormMain::FormKeyDown);
  connect(schemeView_, &SchemeView::cellPressed, this, &TFormMain::CellPressed);
  connect(schemeView_, &SchemeView::cellDoubleClicked, this, &TFormMain::CellDoubleClicked);
  connect(schemeView_, &SchemeView::mouseDragged, this, &TFormMain::MouseDragged);
  connect(schemeView_, &SchemeView::mouseReleased, this, &TFormMain::MouseReleased);
  for (BankView* bank : {smallBank_, bigBank_}) {
    connect(bank, &BankView::picked, this, &TFormMain::BankPicked);
    connect(bank, &BankView::hovered, this, &TFormMain::BankHovered);
    connect(bank, &BankView::helpRequested, this, &TFormMain::BankHelp);
  }
  connect(gridForm_, &TGridForm::valuesChanged, this, [this] { editor_.Saved = false; });
  connect(Panel4_, &RunTimePanel::parameterChanged, this, [this] {
    editor_.Saved = false;
    gridForm_->Refill();
  });

  StatusTimer_ = new QTimer(this);
  StatusTimer_->setInterval(2000);
  connect(StatusTimer_, &QTimer::timeout, this, &TFormMain::StatusTimerTimer);
  Timer1_ = new QTimer(this);
  Timer1_->setInterval(1000);
  connect(Timer1_, &QTimer::timeout, this, &TFormMain::Timer1Timer);
  Timer1_->start();
  rtime_ = new QTimer(this);
  rtime_->setInterval(10);
  connect(rtime_, &QTimer::timeout, this, [this] { realTimeTicks_ += 10; });
  rtime_->start();

  bench_.scheme().FileName = "NoName.shm";
  AttachScheme();
  // The last language set to true in the settings wins; without a settings file, English.
  SwitchLanguage(config_.IniExists ? config_.Chosen : Language::English);
  InfoPanel_->setText(kInitialStatus);
  RedrawAll();
  schemeView_->setFocus();
}

TFormMain::~TFormMain() = default;

QAction* TFormMain::action(const QString& name) const {
  const auto found = actions_.find(name);
  return found == actions_.end() ? nullptr : found->second;
}

QWidget* TFormMain::button(const QString& name) const {
  const auto found = buttons_.find(name);
  return found == buttons_.end() ? nullptr : found->second;
}

QAction* TFormMain::ButtonAction(const QString& name) const {
  return qobject_cast<QToolButton*>(buttons_.at(name))->defaultAction();
}

QAction* TFormMain::Add(const QString& name, QMenu* menu, const QKeySequence& shortcut,
                        void (TFormMain::*handler)()) {
  auto* a = new QAction(this);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) {
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  if (handler) connect(a, &QAction::triggered, this, handler);
  if (menu) menu->addAction(a);
  addAction(a);  // short-cuts work even for items not shown in a menu
  actions_[name] = a;
  return a;
}

void TFormMain::CreateActions() {
  // Hidden items whose short-cuts issue the extended editor commands.
  auto command = [this](const QString& name, const QKeySequence& key, int code) {
    QAction* a = Add(name, nullptr, key, nullptr);
    connect(a, &QAction::triggered, this, [this, code] {
      if (bench_.ModeWord != Regime::Edit && bench_.ModeWord != Regime::AdvRed) return;
      editor_.Command(code);
      UpdateUndoButtons();
    });
  };
  command("MarkBegin1", QKeySequence("Ctrl+B"), kMarkBegin);
  command("MarkEnd1", QKeySequence("Ctrl+K"), kMarkEnd);
  command("Copy1", QKeySequence(), kCopyRegion);
  command("Move1", QKeySequence(), kMoveRegion);
  command("Delete1", QKeySequence(Qt::Key_Delete), kDeleteRegion);
  Add("ReadBlock1", nullptr, QKeySequence(), &TFormMain::ReadBlockFile);
  Add("Zoom1", nullptr, QKeySequence("Ctrl+M"), &TFormMain::ZoomMapClick);
  Add("WriteBlock1", nullptr, QKeySequence(), &TFormMain::WriteBlockFile);
}

void TFormMain::CreateMenus() {
  QMenuBar* bar = menuBar();
  auto menu = [&](const QString& name) {
    QMenu* m = bar->addMenu(QString());
    m->setObjectName(name);
    menus_[name] = m;
    return m;
  };
  QMenu* file = menu("File1");
  Add("New1", file, QKeySequence("Ctrl+N"), &TFormMain::New1Click);
  Add("Open1", file, QKeySequence("Ctrl+O"), &TFormMain::Open1Click);
  Add("Save1", file, QKeySequence("Ctrl+S"), nullptr);
  connect(action("Save1"), &QAction::triggered, this, [this] { Save1Click(); });
  Add("SaveAs1", file, QKeySequence(), nullptr);
  connect(action("SaveAs1"), &QAction::triggered, this, [this] { SaveAs1Click(); });
  file->addSeparator();
  print_ = new SchemePrint(*this);
  Add("PrintPreview1", file, QKeySequence(), nullptr);
  connect(action("PrintPreview1"), &QAction::triggered, print_, &SchemePrint::PrintPreview1Click);
  Add("PrinterSetup1", file, QKeySequence(), nullptr);
  connect(action("PrinterSetup1"), &QAction::triggered, print_, &SchemePrint::PrinterSetup1Click);
  Add("Print1", file, QKeySequence("Ctrl+P"), nullptr);
  connect(action("Print1"), &QAction::triggered, print_, &SchemePrint::Print1Click);
  file->addSeparator();
  Add("Exit1", file, QKeySequence("Alt+X"), nullptr);
  connect(action("Exit1"), &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menu("Edit2");
  Add("Edit1", edit, QKeySequence("Ctrl+E"), &TFormMain::Edit1Click);
  Add("Bank1", edit, QKeySequence(Qt::Key_F2), &TFormMain::Bank1Click);
  Add("AdvEditor1", edit, QKeySequence("Ctrl+A"), &TFormMain::AdvancedEditorClick);
  edit->addSeparator();
  Add("Undo1", edit, QKeySequence("Ctrl+Z"), &TFormMain::Undo1Click);
  Add("Redo1", edit, QKeySequence("Ctrl+Y"), &TFormMain::Redo1Click);
  edit->addSeparator();
  Add("Refresh1", edit, QKeySequence(Qt::Key_F3), &TFormMain::RedrawAll);
  Add("Labels1", edit, QKeySequence(Qt::Key_F4), &TFormMain::Descriptions1Click);

  QMenu* run = menu("Run1");
  Add("Run2", run, QKeySequence("Ctrl+R"), &TFormMain::Run2Click);
  Add("Solve1", run, QKeySequence(Qt::Key_F6), &TFormMain::Solve1Click);
  Add("ChangeParameters1", run, QKeySequence(), &TFormMain::ChangeParameters1Click);
  run->addSeparator();
  const std::pair<const char*, AnalysisMode> analyses[] = {
      {"Characteristics1", AnalysisMode::Character}, {"Stability1", AnalysisMode::Stability},
      {"Quality1", AnalysisMode::Quality},           {"Roots1", AnalysisMode::Root},
      {"OptimMaxAw1", AnalysisMode::OptMaxAw},       {"Other1", AnalysisMode::Other},
      {"Synthesis1", AnalysisMode::Synthesis}};
  for (const auto& [name, mode] : analyses) {
    QAction* a = Add(
        name, run, QString(name) == "Characteristics1" ? QKeySequence(Qt::Key_F9) : QKeySequence(),
        nullptr);
    const AnalysisMode chosen = mode;
    connect(a, &QAction::triggered, this, [this, chosen] { AnalysisClick(chosen); });
  }
  run->addSeparator();
  for (const char* name : {"GarmonicLinearization1", "Popov1"}) {
    QAction* a = Add(name, run, QKeySequence(), nullptr);
    connect(a, &QAction::triggered, this, [this, a] { NotAvailable(a->text()); });
  }

  QMenu* options = menu("Options1");
  for (const char* name : {"AutoArrows1", "CentreElement1", "Hints1", "Explanations1",
                           "BlockNames1", "TimeOfProgress1"}) {
    QAction* a = Add(name, options, QKeySequence(), nullptr);
    a->setCheckable(true);
  }
  action("AutoArrows1")->setChecked(true);
  action("Explanations1")->setChecked(true);
  action("BlockNames1")->setChecked(true);
  action("TimeOfProgress1")->setChecked(true);
  action("Hints1")->setChecked(true);
  connect(action("Hints1"), &QAction::toggled, this, [this] { RetranslateUi(); });
  connect(action("TimeOfProgress1"), &QAction::toggled, this,
          [this](bool on) { bench_.settings().TimeOfProgressChecked = on; });
  connect(action("AutoArrows1"), &QAction::toggled, this,
          [this](bool on) { editor_.AutomaticArrows = on; });
  for (const char* name : {"Explanations1", "BlockNames1"})
    connect(action(name), &QAction::toggled, this, [this] { RedrawAll(); });
  QMenu* step = options->addMenu(QString());
  step->setObjectName("Step1");
  menus_["Step1"] = step;
  stepGroup_ = new QActionGroup(this);
  for (const char* name : {"ConstantStep1", "VariableStep1"}) {
    QAction* a = Add(name, step, QKeySequence(), nullptr);
    a->setCheckable(true);
    stepGroup_->addAction(a);
  }
  action("ConstantStep1")->setChecked(true);
  connect(stepGroup_, &QActionGroup::triggered, this, [this] {
    bench_.settings().VariableStepChecked = action("VariableStep1")->isChecked();
    RetranslateUi();
  });
  // Machine or real time: two check items kept in step with the SimReal box of the tool bar.
  QMenu* timeMode = options->addMenu(QString());
  timeMode->setObjectName("TimeMode1");
  menus_["TimeMode1"] = timeMode;
  auto* timeGroup = new QActionGroup(this);
  for (const char* name : {"Constant2", "Variable1"}) {
    QAction* a = Add(name, timeMode, QKeySequence(), nullptr);
    a->setCheckable(true);
    timeGroup->addAction(a);
  }
  action("Constant2")->setChecked(true);
  connect(timeGroup, &QActionGroup::triggered, this,
          [this] { SimReal_->setCurrentIndex(action("Variable1")->isChecked() ? 1 : 0); });
  QMenu* language = options->addMenu(QString());
  language->setObjectName("Language1");
  menus_["Language1"] = language;
  languageGroup_ = new QActionGroup(this);
  const std::pair<const char*, Language> languages[] = {{"EnglishLang", Language::English},
                                                        {"RussianLang", Language::Russian},
                                                        {"RomanianLang", Language::Romanian}};
  for (const auto& [name, lang] : languages) {
    QAction* a = Add(name, language, QKeySequence(), nullptr);
    a->setCheckable(true);
    languageGroup_->addAction(a);
    const Language chosen = lang;
    connect(a, &QAction::triggered, this, [this, chosen] { SwitchLanguage(chosen); });
  }
  Add("Path1", options, QKeySequence(), &TFormMain::Path1Click);

  QMenu* tools = menu("Tools1");
  Add("Calculator1", tools, QKeySequence(Qt::Key_F8), &TFormMain::Calculator1Click);
  Add("Maximize1", tools, QKeySequence(Qt::Key_F5), nullptr);
  connect(action("Maximize1"), &QAction::triggered, this,
          [this] { isMaximized() ? showNormal() : showMaximized(); });

  QMenu* help = menu("Help1");
  Add("Contents1", help, QKeySequence(), nullptr);
  connect(action("Contents1"), &QAction::triggered, this, [this] { ShowHelp("index.html"); });
  Add("SearchHelp1", help, QKeySequence(), nullptr);
  connect(action("SearchHelp1"), &QAction::triggered, this, [this] {
    ShowHelp("index.html");
    help_->FocusSearch();
  });
  Add("HowToUseHelp1", help, QKeySequence(), nullptr);
  connect(action("HowToUseHelp1"), &QAction::triggered, this, [this] { ShowHelp("howto.html"); });
  Add("ContextHelp1", nullptr, QKeySequence(Qt::Key_F1), nullptr);
  connect(action("ContextHelp1"), &QAction::triggered, this, [this] {
    const auto& cursor = bench_.scheme().Cursor;
    const int code = bench_.scheme().Cell(cursor.column, cursor.row);
    ShowHelp(code > 0 ? "blocks.html" : "editor.html",
             code > 0 ? QString("code%1").arg(code) : QString());
  });
  Add("About1", help, QKeySequence(), nullptr);
  connect(action("About1"), &QAction::triggered, this, [this] {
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
  auto button = [&](const QString& name, QAction* target) {
    if (!target) {
      target = new QAction(this);
      target->setObjectName(name + "Action");
      actions_[target->objectName()] = target;
    }
    bar->addAction(target);
    QWidget* widget = bar->widgetForAction(target);
    widget->setObjectName(name);
    buttons_[name] = widget;
    return target;
  };
  button("Newbtn", action("New1"));
  button("OpenBtn", action("Open1"));
  button("Savebtn", action("Save1"));
  bar->addSeparator();
  button("Editbtn", action("Edit1"));
  button("BankBtn", action("Bank1"));
  button("editor", action("AdvEditor1"));
  button("Undobtn", action("Undo1"));
  button("Redobtn", action("Redo1"));
  bar->addSeparator();
  button("Runbtn", action("Run2"));
  button("SolveBtn", action("Solve1"));
  connect(button("Stopbuton", nullptr), &QAction::triggered, this,
          [this] { bench_.runState().StopRequested = true; });
  connect(button("pause", nullptr), &QAction::triggered, this, [this] {
    bench_.runState().PauseRequested = true;
    ButtonAction("pause")->setVisible(false);
    ButtonAction("AftPause")->setVisible(true);
  });
  connect(button("AftPause", nullptr), &QAction::triggered, this, [this] {
    bench_.runState().PauseRequested = false;
    ButtonAction("AftPause")->setVisible(false);
    ButtonAction("pause")->setVisible(true);
  });
  ButtonAction("AftPause")->setVisible(false);
  bar->addSeparator();
  connect(button("Parametrs", nullptr), &QAction::triggered, this, &TFormMain::ParametrsClick);
  button("SpeedButton1", action("Calculator1"));
  QAction* real = button("realt", nullptr);
  real->setCheckable(true);
  connect(real, &QAction::toggled, this, [this](bool down) { Panel4_->setVisible(down); });
  for (const char* name : {"Stopbuton", "pause", "AftPause"}) ButtonAction(name)->setEnabled(false);
  bar->addSeparator();
  SimReal_ = new QComboBox;
  SimReal_->setObjectName("SimReal");
  SimReal_->addItems({QString::fromUtf8("Машинное время"), QString::fromUtf8("Реальное время")});
  bar->addWidget(SimReal_);
  connect(SimReal_, &QComboBox::currentIndexChanged, this,
          [this](int index) { action(index == 1 ? "Variable1" : "Constant2")->setChecked(true); });
  // The block list: "number. name" of every listed block; choosing one moves the cursor there.
  BlockList_ = new QComboBox;
  BlockList_->setObjectName("BlockList");
  BlockList_->setMinimumContentsLength(28);
  bar->addWidget(BlockList_);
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
  }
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
  CountPaintBox_ = new ProgressStrip;
  CountPaintBox_->setObjectName("CountPaintBox");
  statusBar()->addWidget(CountPanel_);
  statusBar()->addWidget(TimePanel_);
  statusBar()->addWidget(CountPaintBox_);
  statusBar()->addWidget(InfoPanel_, 1);
  statusBar()->addPermanentWidget(LockPanel_);
}

void TFormMain::RetranslateUi() {
  auto text = [this](const char* name, const QString& caption) {
    if (QAction* a = action(name)) a->setText(caption);
  };
  menus_["File1"]->setTitle(tr("&File"));
  menus_["Edit2"]->setTitle(tr("&Edit"));
  menus_["Run1"]->setTitle(tr("&Run"));
  menus_["Options1"]->setTitle(tr("&Options"));
  menus_["Tools1"]->setTitle(tr("&Tools"));
  menus_["Help1"]->setTitle(tr("&Help"));
  menus_["Language1"]->setTitle(tr("&Language"));
  menus_["TimeMode1"]->setTitle(tr("Time"));
  menus_["Step1"]->setTitle(action("VariableStep1")->isChecked() ? tr("Step: Variable")
                                                                 : tr("Step: Constant"));
  text("New1", tr("&New"));
  text("Open1", tr("&Open..."));
  text("Save1", tr("&Save"));
  text("SaveAs1", tr("Save &As..."));
  text("PrintPreview1", tr("Print Preview"));
  text("PrinterSetup1", tr("Printer Setup"));
  text("Print1", tr("&Print..."));
  text("Exit1", tr("E&xit"));
  text("Edit1", tr("&Edit"));
  text("Bank1", tr("&Bank of Blocks"));
  text("AdvEditor1", tr("Scheme editor"));
  text("Undo1", tr("&Undo"));
  text("Redo1", tr("&Redo"));
  text("Refresh1", tr("Refresh screen"));
  text("Labels1", tr("Labels and text comments"));
  text("Run2", tr("&Run"));
  text("Solve1", tr("&Solve"));
  text("ChangeParameters1", tr("&Change Parameters"));
  text("Characteristics1", tr("C&haracteristics"));
  text("Stability1", tr("S&tability"));
  text("Quality1", tr("&Quality"));
  text("Roots1", tr("R&oots"));
  text("OptimMaxAw1", tr("Optim &Max A(w)"));
  text("Other1", tr("Oth&er"));
  text("Synthesis1", tr("S&ynthesis"));
  text("GarmonicLinearization1", tr("Garmonic &Linearization"));
  text("Popov1", tr("&Popov"));
  text("AutoArrows1", tr("Automatic arrows"));
  text("CentreElement1", tr("Element in the centre of the working area"));
  text("Hints1", tr("Hints"));
  text("Explanations1", tr("Block explanations"));
  text("BlockNames1", tr("Block names"));
  text("TimeOfProgress1", tr("Time of &Progress"));
  text("ConstantStep1", tr("&Constant"));
  text("Constant2", QString::fromUtf8("Машинное время"));
  text("Variable1", QString::fromUtf8("В реальном времини"));
  text("VariableStep1", tr("&Variable"));
  text("EnglishLang", tr("&English"));
  text("RussianLang", tr("&Russian"));
  text("RomanianLang", tr("R&omanian"));
  text("Path1", tr("&Path..."));
  text("Calculator1", tr("&Calculator"));
  text("Maximize1", tr("Maximize / restore"));
  text("Contents1", tr("&Contents"));
  text("SearchHelp1", tr("&Search for Help On..."));
  text("HowToUseHelp1", tr("&How to Use Help"));
  text("About1", tr("&About..."));
  const std::pair<const char*, std::pair<QString, QString>> buttons[] = {
      {"Newbtn", {tr("New"), tr("Create a new file (Ctrl+N)")}},
      {"OpenBtn", {tr("Open"), tr("Open a file (Ctrl+O)")}},
      {"Savebtn", {tr("Save"), tr("Save the scheme (Ctrl+S)")}},
      {"Editbtn", {tr("Edit"), tr("Edit regime (Ctrl+E)")}},
      {"BankBtn", {tr("Bank"), tr("Bank of blocks (F2)")}},
      {"editor", {tr("Editor"), tr("Scheme editor (Ctrl+A)")}},
      {"Undobtn", {tr("Undo"), tr("Undo (Ctrl+Z)")}},
      {"Redobtn", {tr("Redo"), tr("Redo (Ctrl+Y)")}},
      {"Runbtn", {tr("Run"), tr("Compile the scheme (Ctrl+R)")}},
      {"SolveBtn", {tr("Solve"), tr("Solution (F6)")}},
      {"Stopbuton", {tr("Stop"), tr("Stop the run")}},
      {"pause", {tr("Pause"), tr("Pause the run")}},
      {"AftPause", {tr("Continue"), tr("Continue the run")}},
      {"Parametrs", {tr("Parameters"), tr("Table of parameters")}},
      {"SpeedButton1", {tr("Calc"), tr("Calculator (F8)")}},
      {"realt", {tr("Real"), tr("Real-time panel")}}};
  for (const auto& [name, texts] : buttons) {
    // The button's action: the menu item it stands for, or its own.
    QAction* a = ButtonAction(name);
    a->setIconText(texts.first);
    a->setToolTip(action("Hints1")->isChecked() ? texts.second : QString());
  }
  UpdateTitle();
  UpdateModePanel();
  host_.ParameterForm().RetranslateUi();
  gridForm_->RetranslateUi();
}

void TFormMain::SwitchLanguage(Language language) {
  language_ = language;
  config_.Chosen = language;
  QCoreApplication::removeTranslator(&translator_);
  const QString code = LanguageCode();
  if (language != Language::English && translator_.load(":/i18n/veltan_" + code + ".qm"))
    QCoreApplication::installTranslator(&translator_);
  const char* names[] = {"EnglishLang", "RussianLang", "RomanianLang"};
  action(names[static_cast<int>(language)])->setChecked(true);
  gridForm_->SetLanguage(BlockNameLanguageOf(language));
  RefillBlockList();
  RetranslateUi();
  if (help_) help_->SetLanguage(code);
  RedrawAll();
}

// --- drawing ----------------------------------------------------------------------------------

PaintOptions TFormMain::Options() const {
  PaintOptions options;
  options.showNames = action("BlockNames1")->isChecked();
  options.showDescriptions = action("Explanations1")->isChecked();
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
  schemeView_->update(pixels);
}

void TFormMain::AttachScheme() {
  bench_.scheme().SetListener(this);
  const auto& cursor = bench_.scheme().Cursor;
  schemeView_->SetCursorCell(cursor.column, cursor.row);
}

Canvas& TFormMain::SchemeDrawing() { return schemeView_->Drawing(); }

void TFormMain::UpdateModePanel() {
  CountPanel_->setText(bench_.ModeWord == Regime::AdvRed ? "Editor"
                                                        : RegimeWord(bench_.ModeWord));
}

void TFormMain::UpdateTitle() {
  setWindowTitle("VELTAN For Windows : " + QString::fromStdString(bench_.scheme().FileName));
}

void TFormMain::UpdateUndoButtons() {
  action("Undo1")->setEnabled(undo_.CanUndo() && !running_);
  action("Redo1")->setEnabled(undo_.CanRedo() && !running_);
}

VisibleArea TFormMain::Visible() const {
  VisibleArea area;
  area.firstColumn = schemeScroll_->horizontalScrollBar()->value() / CellWidth;
  area.firstRow = schemeScroll_->verticalScrollBar()->value() / CellHeight;
  area.columns = std::max(1, schemeScroll_->viewport()->width() / CellWidth);
  area.rows = std::max(1, schemeScroll_->viewport()->height() / CellHeight);
  return area;
}

void TFormMain::ScrollToCursor() {
  const auto& cursor = bench_.scheme().Cursor;
  schemeView_->SetCursorCell(cursor.column, cursor.row);
  const int x = cursor.column * CellWidth + 31, y = cursor.row * CellHeight + 16;
  if (action("CentreElement1")->isChecked())
    schemeScroll_->ensureVisible(x, y, schemeScroll_->viewport()->width() / 2,
                                 schemeScroll_->viewport()->height() / 2);
  else
    schemeScroll_->ensureVisible(x, y, 40, 25);
}

void TFormMain::ZoomMapClick() {
  // The whole drawing scaled into one window: a map of the scheme.
  QDialog map(this);
  map.setWindowTitle(QString::fromUtf8("Хочешь в Масштабе? Смотри карту! ..:_Title"));
  auto* picture = new QLabel;
  const QImage& drawing = schemeView_->Image();
  picture->setPixmap(QPixmap::fromImage(
      drawing.scaled(drawing.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  auto* layout = new QVBoxLayout(&map);
  layout->addWidget(picture);
  map.exec();
}

// --- host window ------------------------------------------------------------------------------

void TFormMain::ShowStatusText(const QString& text) {
  InfoPanel_->setStyleSheet("font-weight: bold; font-size: 10pt;");
  InfoPanel_->setText(" " + text);
  StatusTimer_->start();
}

void TFormMain::StatusTimerTimer() {
  StatusTimer_->stop();
  InfoPanel_->setText(QString());
}

void TFormMain::Timer1Timer() {
  if (running_) return;
  TimePanel_->setText(QTime::currentTime().toString("hh:mm:ss"));
}

void TFormMain::SetRunControlsEnabled(bool running) {
  running_ = running;
  for (const char* name : {"Newbtn", "OpenBtn", "Savebtn", "Editbtn", "BankBtn", "Runbtn",
                           "SolveBtn", "editor", "Undobtn", "Redobtn", "SpeedButton1", "realt"})
    ButtonAction(name)->setEnabled(!running);
  for (const char* name : {"Stopbuton", "pause", "AftPause"})
    ButtonAction(name)->setEnabled(running);
  for (const char* name : {"New1", "Open1", "Save1", "SaveAs1", "Edit1", "Run2", "Solve1"})
    action(name)->setEnabled(!running);
  ButtonAction("pause")->setVisible(true);
  ButtonAction("AftPause")->setVisible(false);
  if (!running) UpdateUndoButtons();
  escapePending_ = false;
}

int TFormMain::ProgressWidth() const { return CountPaintBox_->width(); }
void TFormMain::SetProgress(int x) { CountPaintBox_->SetProgress(x); }
void TFormMain::SetCountText(const QString& text) { CountPanel_->setText(text); }
void TFormMain::SetElapsedText(const QString& text) { TimePanel_->setText(text); }

bool TFormMain::RealTimeChosen() const { return SimReal_->currentIndex() == 1; }
std::int32_t TFormMain::RealTimeTicks() const { return realTimeTicks_; }
void TFormMain::ResetRealTimeTicks() { realTimeTicks_ = 0; }

bool TFormMain::TakeEscape() {
  const bool pending = escapePending_;
  escapePending_ = false;
  return pending;
}

int TFormMain::ShowGraph(const GraphRequest& request) {
  if (!graphViewer_) graphViewer_ = new TFormGraphPg(this);
  graphViewer_->SetPointsFolder(QString::fromStdString(config_.PointsFolder));
  graphViewer_->SetVariableStep(bench_.settings().VariableStep);
  graphViewer_->SetLanguage(language_);
  graphViewer_->SetPrinter(&print_->Printer());
  const int exit = graphViewer_->Viewing(request);
  RedrawAll();
  return exit;
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (running_) {
    bench_.runState().StopRequested = true;
    event->ignore();
    return;
  }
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
