#include "shell/forms/TFormMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "blocks/RecordingBlocks.h"
#include "graphs/forms/TFormGraphPg.h"
#include "platform/Folders.h"
#include "scheme/AtomicFile.h"
#include "scheme/Catalogue.h"
#include "scheme/SchemeCompiler.h"
#include "scheme/SchemeFile.h"
#include "scheme/forms/TGMenu21Form.h"
#include "scheme/forms/TGridForm.h"
#include "shell/forms/HelpViewer.h"
#include "shell/forms/ProgressStrip.h"
#include "shell/forms/SchemePrint.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TDiscrip.h"
#include "shell/forms/TPathForm.h"
#include "shell/forms/TestSchemes.h"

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
      config_(Configuration::Load(ProgramFolderFor(
          (programFolder_ + "/veltan").toStdString()))),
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
  layout->addWidget(schemeScroll_, 1);
  setCentralWidget(central);

  gridForm_ = new TGridForm(bench_, this);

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

  StatusTimer_ = new QTimer(this);
  StatusTimer_->setInterval(2000);
  connect(StatusTimer_, &QTimer::timeout, this, &TFormMain::StatusTimerTimer);
  Timer1_ = new QTimer(this);
  Timer1_->setInterval(1000);
  connect(Timer1_, &QTimer::timeout, this, &TFormMain::Timer1Timer);
  Timer1_->start();
  workClock_.start();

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
      if (bench_.ModeWord != "Edit" && bench_.ModeWord != "AdvRed") return;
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
  const std::pair<const char*, const char*> analyses[] = {
      {"Characteristics1", "character"}, {"Stability1", "stability"}, {"Quality1", "quality"},
      {"Roots1", "root"},           {"OptimMaxAw1", "optmaxaw"},  {"Other1", "other"},
      {"Synthesis1", "sintez"}};
  for (const auto& [name, word] : analyses) {
    QAction* a = Add(name, run, QString(name) == "Characteristics1" ? QKeySequence(Qt::Key_F9)
                                                                     : QKeySequence(),
                     nullptr);
    const QString analysisWord = word;
    connect(a, &QAction::triggered, this, [this, analysisWord] { AnalysisClick(analysisWord); });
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
  connect(action("AutoArrows1"), &QAction::toggled, this,
          [this](bool on) { editor_.AutomaticArrows = on; });
  for (const char* name : {"Explanations1", "BlockNames1"})
    connect(action(name), &QAction::toggled, this, [this] { RedrawAll(); });
  QMenu* step = options->addMenu(QString());
  step->setObjectName("Step1");
  menus_["Step1"] = step;
  stepGroup_ = new QActionGroup(this);
  for (const char* name : {"Constant1", "Variable1"}) {
    QAction* a = Add(name, step, QKeySequence(), nullptr);
    a->setCheckable(true);
    stepGroup_->addAction(a);
  }
  action("Constant1")->setChecked(true);
  connect(stepGroup_, &QActionGroup::triggered, this, [this] {
    bench_.settings().VariableStepChecked = action("Variable1")->isChecked();
    RetranslateUi();
  });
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
  connect(button("pause", nullptr), &QAction::triggered, this,
          [this] { bench_.runState().PauseRequested = true; });
  connect(button("AftPause", nullptr), &QAction::triggered, this,
          [this] { bench_.runState().PauseRequested = false; });
  bar->addSeparator();
  connect(button("Parametrs", nullptr), &QAction::triggered, this, &TFormMain::ParametrsClick);
  button("SpeedButton1", action("Calculator1"));
  connect(button("realt", nullptr), &QAction::triggered, this,
          [this] { NotAvailable(tr("Real time")); });
  for (const char* name : {"Stopbuton", "pause", "AftPause"}) ButtonAction(name)->setEnabled(false);
  bar->addSeparator();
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

void TFormMain::RefillBlockList() {
  BlockList_->clear();
  const auto language = BlockNameLanguageOf(language_);
  for (const auto& block : bench_.scheme().BlockList()) {
    if (block->Code <= 21 || block->Parameters().empty()) continue;
    BlockList_->addItem(QString("%1. %2").arg(block->Number).arg(
                            QString::fromStdString(BlockName(block->Code, language))),
                        block->Number);
  }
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
  menus_["Step1"]->setTitle(action("Variable1")->isChecked() ? tr("Step: Variable")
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
  text("Constant1", tr("&Constant"));
  text("Variable1", tr("&Variable"));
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
    a->setToolTip(texts.second);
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
  const QString code = language == Language::Russian    ? "ru"
                       : language == Language::Romanian ? "ro"
                                                        : QString();
  if (!code.isEmpty() && translator_.load(":/i18n/veltan_" + code + ".qm"))
    QCoreApplication::installTranslator(&translator_);
  const char* names[] = {"EnglishLang", "RussianLang", "RomanianLang"};
  action(names[static_cast<int>(language)])->setChecked(true);
  gridForm_->SetLanguage(BlockNameLanguageOf(language));
  RefillBlockList();
  RetranslateUi();
  if (help_) help_->SetLanguage(code.isEmpty() ? "en" : code);
  RedrawAll();
}

// --- drawing ----------------------------------------------------------------------------------

PaintOptions TFormMain::Options() const {
  PaintOptions options;
  options.showNames = action("BlockNames1")->isChecked();
  options.showDescriptions = action("Explanations1")->isChecked();
  options.language = BlockNameLanguageOf(language_);
  options.advancedEditor = bench_.ModeWord == "AdvRed";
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
  const QString& mode = QString::fromStdString(bench_.ModeWord);
  CountPanel_->setText(mode == "AdvRed" ? "Editor" : mode);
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
  schemeScroll_->ensureVisible(cursor.column * CellWidth + 31, cursor.row * CellHeight + 16, 40,
                               25);
}

// --- keys -------------------------------------------------------------------------------------

void TFormMain::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

void TFormMain::FormKeyDown(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  int code = 0;
  switch (event->key()) {
    case Qt::Key_NumLock:
      numLock_ = !numLock_;
      break;
    case Qt::Key_ScrollLock:
      scrollLock_ = !scrollLock_;
      break;
    case Qt::Key_Left: code = ctrl ? LegacyKey::CtrlLeft : LegacyKey::Left; break;
    case Qt::Key_Right: code = ctrl ? LegacyKey::CtrlRight : LegacyKey::Right; break;
    case Qt::Key_Up: code = ctrl ? LegacyKey::CtrlUp : LegacyKey::Up; break;
    case Qt::Key_Down: code = ctrl ? LegacyKey::CtrlDown : LegacyKey::Down; break;
    case Qt::Key_PageUp: code = LegacyKey::PgUp; break;
    case Qt::Key_PageDown: code = LegacyKey::PgDn; break;
    case Qt::Key_Home: code = LegacyKey::Home; break;
    case Qt::Key_End: code = LegacyKey::End; break;
    case Qt::Key_Space: code = LegacyKey::Space; break;
    case Qt::Key_Escape: code = LegacyKey::Esc; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: code = LegacyKey::Enter; break;
    case Qt::Key_Tab: code = 9; break;
    default: break;
  }
  LockPanel_->setText(QString("%1 %2").arg(numLock_ ? "NUM" : "   ", scrollLock_ ? "SCRL" : ""));
  if (code == 0) return;
  if (running_) {
    if (code == LegacyKey::Esc) escapePending_ = true;
    return;
  }
  const std::string& mode = bench_.ModeWord;
  if (code == 9) {  // Tab: into the bank, and between its two parts
    if (mode == "Edit") {
      bench_.ModeWord = "Bank";
      bankSelectionBig_ = true;
      ShowBank(true);
      if (bigBank_->Selected() < 22) bigBank_->SetSelected(22);
    } else if (mode == "Bank") {
      if (bankSelectionBig_) {
        bankSelectionBig_ = false;
        if (smallBank_->Selected() < 0) smallBank_->SetSelected(0);
      } else {
        bench_.ModeWord = "Edit";
      }
    }
    UpdateModePanel();
    return;
  }
  if (mode == "Bank") {
    BankKey(code);
    return;
  }
  const VisibleArea view = Visible();
  if (mode == "Run") {
    if (code == LegacyKey::Enter) {
      ChangeParameters1Click();
      return;
    }
    editor_.MoveCursor(code, view);
    ScrollToCursor();
    return;
  }
  if (mode != "Edit" && mode != "AdvRed") return;
  const bool drawing = shift && (code == LegacyKey::Left || code == LegacyKey::Right ||
                                 code == LegacyKey::Up || code == LegacyKey::Down);
  // A snapshot before each placement and at the start of each line stroke.
  if (code == LegacyKey::Enter || (drawing && !lineStroke_)) undo_.Save(bench_);
  lineStroke_ = drawing;
  KeyFlags flags;
  flags.shift = shift;
  flags.numLock = numLock_;
  flags.scrollLock = scrollLock_;
  if (editor_.Step(code, flags, view)) UpdateUndoButtons();
  ScrollToCursor();
}

void TFormMain::BankKey(int key) {
  BankView* bank = bankSelectionBig_ ? bigBank_ : smallBank_;
  int code = bank->Selected();
  const int first = bankSelectionBig_ ? 22 : 0, last = bankSelectionBig_ ? 147 : 21;
  const int perRow = bankSelectionBig_ ? 3 : 9;
  if (code < first) code = first;
  if (key == LegacyKey::Left) code -= 1;
  if (key == LegacyKey::Right) code += 1;
  if (key == LegacyKey::Up) code -= perRow;
  if (key == LegacyKey::Down) code += perRow;
  code = std::clamp(code, first, last);
  bank->SetSelected(code);
  if (bankSelectionBig_)
    bigBankScroll_->ensureVisible(100, ((code - 22) / 3) * 40 + 30, 10, 40);
  BankHovered(code);
  if (key == LegacyKey::Enter || key == LegacyKey::Space) BankPicked(code);
}

// --- mouse ------------------------------------------------------------------------------------

void TFormMain::CellPressed(int column, int row, Qt::MouseButton button,
                            Qt::KeyboardModifiers modifiers) {
  if (running_) return;
  Scheme& scheme = bench_.scheme();
  if (bench_.ModeWord == "AdvRed") {
    if (button == Qt::RightButton) {
      AdvancedPopup(QCursor::pos());
      return;
    }
    dragStart_ = QPoint(column, row);
    draggingRegion_ = scheme.Marked.Contains(column, row);
    selecting_ = !draggingRegion_;
    scheme.Cursor = {static_cast<std::uint8_t>(std::clamp(column, 1, 88)),
                     static_cast<std::uint8_t>(std::clamp(row, 1, 88))};
    ScrollToCursor();
    return;
  }
  if (bench_.ModeWord != "Edit" && bench_.ModeWord != "Run") return;
  if (button == Qt::RightButton && (modifiers & Qt::ShiftModifier)) {
    editor_.PickAt(column, row);
    return;
  }
  if (bench_.ModeWord == "Edit" && (modifiers & Qt::ControlModifier)) {
    if (button == Qt::LeftButton) editor_.PlaceHeldAt(column, row);
    if (button == Qt::RightButton) editor_.EraseAt(column, row);
    UpdateUndoButtons();
    return;
  }
  if (button == Qt::RightButton) {
    if (const BlockObject* block = scheme.BlockAt(column, row)) {
      BankHelp(block->Code, QCursor::pos());
      return;
    }
  }
  scheme.Cursor = {static_cast<std::uint8_t>(std::clamp(column, 1, 88)),
                   static_cast<std::uint8_t>(std::clamp(row, 1, 88))};
  ScrollToCursor();
}

void TFormMain::CellDoubleClicked(int column, int row) {
  if (running_ || bench_.ModeWord != "Edit") return;
  editor_.PlaceHeldAt(column, row);
  UpdateUndoButtons();
}

void TFormMain::MouseDragged(QPoint pixel, Qt::MouseButtons buttons,
                             Qt::KeyboardModifiers) {
  if (!(buttons & Qt::LeftButton) || running_) return;
  const QPoint cell = schemeView_->CellAt(pixel);
  Scheme& scheme = bench_.scheme();
  if (bench_.ModeWord == "AdvRed") {
    if (selecting_) {
      const QRect cells = QRect(dragStart_, cell).normalized();
      schemeView_->SetOverlay(QRect(cells.left() * CellWidth, cells.top() * CellHeight,
                                    cells.width() * CellWidth - 1,
                                    cells.height() * CellHeight - 1),
                              {});
    } else if (draggingRegion_) {
      // Outlines of the region's blocks and cells follow the mouse.
      const QPoint offset = cell - dragStart_;
      std::vector<QRect> outlines;
      const auto& m = scheme.Marked;
      for (int c = m.MarkLeft; c <= m.MarkRight; ++c)
        for (int r = m.MarkTop; r <= m.MarkBottom; ++r) {
          const int code = scheme.Cell(c, r);
          if (code == 0) continue;
          const BlockObject* block = code > 21 ? scheme.BlockAt(c, r) : nullptr;
          if (block && (block->Column != c || block->Row != r)) continue;
          const int w = block ? 62 : 21, h = block ? 32 : 11;
          outlines.emplace_back((c + offset.x()) * CellWidth, (r + offset.y()) * CellHeight, w, h);
        }
      schemeView_->SetOverlay(QRect(), outlines);
    }
    return;
  }
  if (bench_.ModeWord == "Edit" || bench_.ModeWord == "Run") {
    scheme.Cursor = {static_cast<std::uint8_t>(std::clamp(cell.x(), 1, 88)),
                     static_cast<std::uint8_t>(std::clamp(cell.y(), 1, 88))};
    ScrollToCursor();
  }
}

void TFormMain::MouseReleased(QPoint pixel, Qt::MouseButton button) {
  if (bench_.ModeWord != "AdvRed" || button != Qt::LeftButton) return;
  const QPoint cell = schemeView_->CellAt(pixel);
  Scheme& scheme = bench_.scheme();
  if (selecting_) {
    selecting_ = false;
    const QRect cells = QRect(dragStart_, cell).normalized();
    scheme.Marked.MarkLeft = static_cast<std::uint8_t>(cells.left());
    scheme.Marked.MarkTop = static_cast<std::uint8_t>(cells.top());
    scheme.Marked.MarkRight = static_cast<std::uint8_t>(cells.right());
    scheme.Marked.MarkBottom = static_cast<std::uint8_t>(cells.bottom());
    schemeView_->SetOverlay(QRect(), {});
    RedrawAll();
    return;
  }
  if (draggingRegion_) {
    draggingRegion_ = false;
    schemeView_->SetOverlay(QRect(), {});
    if (cell == dragStart_) return;
    const QPoint offset = cell - dragStart_;
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("Copy"));
    QAction* move = menu.addAction(tr("Move"));
    menu.addAction(tr("Cancel"));
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen != copy && chosen != move) return;
    scheme.Cursor = {static_cast<std::uint8_t>(std::clamp(scheme.Marked.MarkLeft + offset.x(), 1, 88)),
                     static_cast<std::uint8_t>(std::clamp(scheme.Marked.MarkTop + offset.y(), 1, 88))};
    undo_.Save(bench_);
    editor_.Command(chosen == copy ? kCopyRegion : kMoveRegion);
    RedrawAll();
    ScrollToCursor();
    UpdateUndoButtons();
  }
}

void TFormMain::AdvancedPopup(QPoint where) {
  QMenu menu(this);
  Scheme& scheme = bench_.scheme();
  const std::string clipboard = undo_.Folder() + "/~VelTmpC.tmp";
  QAction* cut = menu.addAction(tr("Cut"));
  QAction* copy = menu.addAction(tr("Copy"));
  QAction* paste = menu.addAction(tr("Paste"));
  QAction* remove = menu.addAction(tr("Delete"));
  menu.addSeparator();
  QAction* write = menu.addAction(tr("Write to file..."));
  QAction* read = menu.addAction(tr("Read from file..."));
  menu.addSeparator();
  QAction* clear = menu.addAction(tr("Clear screen"));
  QAction* chosen = menu.exec(where);
  if (!chosen) return;
  try {
    if (chosen == cut || chosen == copy) {
      if (scheme.Marked.Empty()) return;
      WriteFileAtomically(clipboard, BlockFileBytes(scheme, scheme.Marked));
      if (chosen == cut) {
        undo_.Save(bench_);
        editor_.Command(kDeleteRegion);
      }
    } else if (chosen == paste) {
      const auto bytes = ReadWholeFile(clipboard, 1 << 20);
      if (!bytes) return;
      undo_.Save(bench_);
      PasteBlockBytes(*bytes, scheme);
      editor_.Saved = false;
    } else if (chosen == remove) {
      editor_.Command(kDeleteRegion);
    } else if (chosen == write) {
      WriteBlockFile();
    } else if (chosen == read) {
      ReadBlockFile();
    } else if (chosen == clear) {
      undo_.Save(bench_);
      for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r)
          if (scheme.Cell(c, r)) scheme.PlaceElement(c, r, 0);
      editor_.Saved = false;
    }
  } catch (const std::exception& error) {
    host_.ShowError(error.what());
  }
  RedrawAll();
  UpdateUndoButtons();
}

void TFormMain::WriteBlockFile() {
  Scheme& scheme = bench_.scheme();
  if (scheme.Marked.Empty()) return;
  const QString path = QFileDialog::getSaveFileName(
      this, tr("Write Block To..."), QString::fromStdString(config_.SchemesFolder));
  if (path.isEmpty()) return;
  try {
    WriteFileAtomically(path.toStdString(), BlockFileBytes(scheme, scheme.Marked));
    ShowStatusText("Saved.");
  } catch (const std::exception& error) {
    host_.ShowError(std::string(error.what()) + ", try again.");
  }
}

void TFormMain::ReadBlockFile() {
  const QString path = QFileDialog::getOpenFileName(
      this, tr("Read block from ..."), QString::fromStdString(config_.SchemesFolder));
  if (path.isEmpty()) return;
  const auto bytes = ReadWholeFile(path.toStdString(), 1 << 20);
  try {
    if (!bytes) throw SchemeFileError("cannot read");
    undo_.Save(bench_);
    PasteBlockBytes(*bytes, bench_.scheme());
    editor_.Saved = false;
    ShowStatusText("Opened.");
  } catch (const SchemeFileError& error) {
    host_.ShowError(OpenErrorMessage(path.toStdString(), error));
  }
  RedrawAll();
  UpdateUndoButtons();
}

// --- bank -------------------------------------------------------------------------------------

void TFormMain::ShowBank(bool shown) { bankPanel_->setVisible(shown); }

void TFormMain::BankPicked(int code) {
  editor_.PickFromBank(static_cast<std::uint8_t>(code));
  (code >= 22 ? smallBank_ : bigBank_)->SetSelected(-1);
  if (bench_.ModeWord == "Bank") {
    bench_.ModeWord = "Edit";
    UpdateModePanel();
  }
  BankHovered(code);
  schemeView_->setFocus();
}

void TFormMain::BankHovered(int code) {
  InfoPanel_->setText(QString::fromUtf8(" Блок : ") +
                      QString::fromStdString(BlockName(code, BlockNameLanguageOf(language_))));
  InfoPanel_->setStyleSheet("font-weight: bold; font-size: 12pt; color: #008B8B;");
}

void TFormMain::BankHelp(int code, QPoint where) {
  QMenu menu(this);
  QAction* name = menu.addAction(QString::fromStdString(BlockName(code, BlockNameLanguageOf(language_))));
  QAction* test = menu.addAction(QString::fromUtf8("&Загрузить тестовую схему"));
  test->setEnabled(!TestSchemeFor(code).isEmpty());
  QAction* description = menu.addAction(QString::fromUtf8("&Описание"));
  QAction* about = menu.addAction("&About Help");
  QAction* chosen = menu.exec(where);
  if (chosen == name || chosen == about)
    ShowHelp("blocks.html", QString("code%1").arg(code));
  else if (chosen == test)
    LoadTestScheme(code);
  else if (chosen == description)
    ShowTestDescription();
}

// --- commands ---------------------------------------------------------------------------------

bool TFormMain::AskToSave() {
  if (editor_.Saved) return true;
  const auto answer = QMessageBox::warning(
      this, QString::fromUtf8("Предупреждение"),
      QString::fromUtf8("Схема не была сохранена. Сохранить схему?"),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) return Save1Click();
  return true;
}

void TFormMain::New1Click() {
  if (running_) return;
  if (!AskToSave()) return;
  bench_.NewScheme();
  AttachScheme();
  editor_.Saved = true;
  gridForm_->Refill();
  RefillBlockList();
  UpdateModePanel();
  UpdateTitle();
  RedrawAll();
  ShowStatusText(QString::fromUtf8("Создан."));
}

bool TFormMain::OpenScheme(const QString& path) {
  undo_.Save(bench_);
  bench_.ModeWord = "File";
  const bool opened = bench_.OpenScheme(path.toStdString());
  bench_.ModeWord = "Edit";
  if (!opened) {
    // The open scheme was kept as it was; nothing to restore beyond the regime.
    UpdateModePanel();
    return false;
  }
  AttachScheme();
  editor_.Saved = true;
  if (discrip_) discrip_->Rebuild();
  gridForm_->Refill();
  RefillBlockList();
  UpdateTitle();
  UpdateModePanel();
  UpdateUndoButtons();
  RedrawAll();
  return true;
}

void TFormMain::Open1Click() {
  if (running_ || !AskToSave()) return;
  const QString path = QFileDialog::getOpenFileName(
      this, tr("Open"), QString::fromStdString(config_.SchemesFolder),
      tr("scheme (*.shm *.sht);;all files (*)"));
  if (path.isEmpty()) return;
  if (OpenScheme(path)) ShowStatusText(QString::fromUtf8("Открыт."));
}

bool TFormMain::Save1Click() {
  const QString name = QString::fromStdString(bench_.scheme().FileName);
  if (name.endsWith(".sht", Qt::CaseInsensitive)) {
    host_.ShowNotice(
        "Это тестовая схема, ее изменять нельзя. Для редактирования запомните ее под другим "
        "именем");
    return false;
  }
  if (name.endsWith(".shm", Qt::CaseInsensitive) && QFileInfo(name).fileName() != "NoName.shm")
    return SaveTo(name);
  return SaveAs1Click();
}

bool TFormMain::SaveAs1Click() {
  QString path = QFileDialog::getSaveFileName(
      this, tr("Save As"), QString::fromStdString(config_.SchemesFolder) + "/NoName.shm",
      tr("scheme (*.shm)"));
  if (path.isEmpty()) return false;
  if (!path.endsWith(".shm", Qt::CaseInsensitive)) path += ".shm";
  return SaveTo(path);
}

bool TFormMain::SaveTo(const QString& path) {
  if (path.endsWith(".sht", Qt::CaseInsensitive)) return false;
  if (!bench_.SaveScheme(path.toStdString())) return false;
  editor_.Saved = true;
  UpdateTitle();
  return true;
}

void TFormMain::Edit1Click() {
  if (running_) return;
  if (bench_.ModeWord == "AdvRed") AdvancedEditorClick();
  bench_.EditCommand();
  UpdateModePanel();
  schemeView_->setFocus();
}

void TFormMain::Bank1Click() {
  if (running_) return;
  if (bench_.ModeWord == "Bank") bench_.ModeWord = "Edit";
  ShowBank(!bankPanel_->isVisible());
  UpdateModePanel();
}

void TFormMain::Run2Click() {
  if (running_) return;
  if (bench_.ModeWord == "AdvRed") AdvancedEditorClick();
  if (bench_.ModeWord == "Bank") bench_.ModeWord = "Edit";
  ShowBank(false);
  const bool hadErrors = !bench_.scheme().ErrorList.empty();
  if (bench_.scheme().BlockCount() == 0) {
    bench_.ModeWord = "Run";  // an empty scheme enters Run with nothing compiled
  } else if (!bench_.RunCommand()) {
    RedrawAll();  // the faulty cells in the error colour
  } else if (hadErrors) {
    RedrawAll();
  }
  gridForm_->Refill();
  RefillBlockList();
  UpdateModePanel();
}

void TFormMain::Solve1Click() {
  if (running_) return;
  if (bench_.ModeWord != "Run") Run2Click();
  if (bench_.ModeWord != "Run" || !bench_.scheme().Compiled) {
    if (bench_.ModeWord != "Run") bench_.SolveCommand();  // says why
    return;
  }
  bench_.SolveCommand();
  AttachScheme();
  UpdateModePanel();
  schemeView_->update();
}

void TFormMain::ChangeParameters1Click() {
  if (running_ || bench_.ModeWord != "Run") return;
  const auto& cursor = bench_.scheme().Cursor;
  const int number = bench_.scheme().BlockNumberAt(cursor.column, cursor.row);
  if (number == 0) return;
  if (bench_.scheme().Block(number)->Code == 60) bench_.AnalysisWord = "character";
  bench_.OpenBlock(number);
  editor_.Saved = false;
  gridForm_->Refill();
  RefillBlockList();
  RedrawAll();
}

void TFormMain::AnalysisClick(const QString& word) {
  if (running_) return;
  if (bench_.ModeWord != "Run") Run2Click();
  if (bench_.ModeWord != "Run") return;
  const std::string before = bench_.AnalysisWord;
  bench_.AnalysisCommand(word.toStdString());
  // The methods windows come later: show the composed transfer function.
  for (const auto& block : bench_.scheme().BlockList()) {
    auto* probe = dynamic_cast<FrequencyBlock*>(block.get());
    if (!probe) continue;
    auto polynomial = [](const Polynomial& p) {
      QStringList terms;
      for (size_t i = 0; i < p.coef.size(); ++i) {
        const double c = p.coef[i].ToDouble();
        if (c == 0 && p.coef.size() > 1) continue;
        QString term = QString::number(c, 'g', 6);
        if (i == 1) term += "·s";
        if (i > 1) term += QString("·s^%1").arg(i);
        terms << term;
      }
      return terms.isEmpty() ? QString("0") : terms.join(" + ");
    };
    host_.ShowNotice(QString("%1 %2\nN(s) = %3\nD(s) = %4\n\n%5")
                         .arg(tr("Transfer function at block"))
                         .arg(probe->Number)
                         .arg(polynomial(probe->AnalysedNumerator))
                         .arg(polynomial(probe->AnalysedDenominator))
                         .arg(tr("The analysis methods are not available in this version."))
                         .toStdString());
  }
}

void TFormMain::NotAvailable(const QString& command) {
  QString name = command;
  name.remove('&');
  host_.ShowNotice((name + ": " + tr("not available in this version.")).toStdString());
}

void TFormMain::Undo1Click() {
  if (running_) return;
  bench_.EditCommand();
  bench_.ModeWord = "File";
  editor_.Undo();
  bench_.ModeWord = "Edit";
  AttachScheme();
  gridForm_->Refill();
  RefillBlockList();
  UpdateUndoButtons();
  UpdateModePanel();
  RedrawAll();
}

void TFormMain::Redo1Click() {
  if (running_) return;
  bench_.EditCommand();
  bench_.ModeWord = "File";
  editor_.Redo();
  bench_.ModeWord = "Edit";
  AttachScheme();
  gridForm_->Refill();
  RefillBlockList();
  UpdateUndoButtons();
  UpdateModePanel();
  RedrawAll();
}

void TFormMain::Calculator1Click() {
  // The desktop's calculator, whichever is installed.
  const char* const calculators[] = {"gnome-calculator", "kcalc",   "galculator", "mate-calc",
                                     "qalculate-gtk",    "xcalc",   "speedcrunch"};
  bool found = false;
  for (const char* program : calculators) {
    if (QStandardPaths::findExecutable(program).isEmpty()) continue;
    found = true;
    if (QProcess::startDetached(program, {})) return;
  }
  ShowStatusText(found ? "Unknown error! No calculator!" : "Calculator not found!");
}

void TFormMain::AdvancedEditorClick() {
  if (running_) return;
  Scheme& scheme = bench_.scheme();
  scheme.Marked.Clear();
  const bool entering = bench_.ModeWord != "AdvRed";
  if (entering) {
    previousMode_ = QString::fromStdString(bench_.ModeWord);
    if (bench_.ModeWord == "Run") bench_.EditCommand();
    bench_.ModeWord = "AdvRed";
  } else {
    bench_.ModeWord = previousMode_ == "Bank" || previousMode_.isEmpty() || previousMode_ == "Run"
                          ? "Edit"
                          : previousMode_.toStdString();
  }
  for (const char* name : {"Edit1", "Bank1", "Run2", "Solve1"}) action(name)->setEnabled(!entering);
  for (const char* name : {"Editbtn", "BankBtn", "Runbtn", "SolveBtn"})
    ButtonAction(name)->setEnabled(!entering);
  UpdateModePanel();
  RedrawAll();
}

void TFormMain::ParametrsClick() {
  gridForm_->Refill();
  RefillBlockList();
  gridForm_->show();
  gridForm_->raise();
}

void TFormMain::Path1Click() {
  if (!pathForm_) pathForm_ = new TPathForm(config_, this);
  pathForm_->Load();
  pathForm_->exec();
}

void TFormMain::Descriptions1Click() {
  if (bench_.scheme().BlockCount() == 0) return;
  Run2Click();
  if (!discrip_) {
    discrip_ = new TDiscrip(bench_, this);
    connect(discrip_, &TDiscrip::applied, this, [this] {
      action("Explanations1")->setChecked(discrip_->ShowDescriptions());
      action("BlockNames1")->setChecked(discrip_->ShowNames());
      editor_.Saved = false;
      RedrawAll();
    });
  }
  discrip_->Rebuild();
  discrip_->show();
  discrip_->raise();
}

void TFormMain::LoadTestScheme(int code) {
  const QString name = TestSchemeFor(code);
  if (name.isEmpty()) return;
  const QString path = QString::fromStdString(config_.TestsFolder) + "/" + name;
  if (!QFileInfo::exists(path)) {
    host_.ShowError("Файл не найден !");
    return;
  }
  const auto answer = QMessageBox::question(
      this, QString::fromUtf8("Сообщение"),
      QString::fromUtf8("  Внимание! При загрузке тестовой схемы\nтекущая схема будет утеряна.   "
                        "Продолжить?"),
      QMessageBox::Ok | QMessageBox::Cancel);
  if (answer != QMessageBox::Ok) return;
  bench_.EditCommand();
  if (!OpenScheme(path)) return;
  lastTestScheme_ = name;
  setWindowTitle("VELTAN For Windows : Test scheme.");
  ShowStatusText("Test scheme loaded.");
}

void TFormMain::ShowTestDescription() {
  ShowTestSchemeDescription(this, QString::fromStdString(config_.TestsFolder), lastTestScheme_,
                            language_ == Language::Romanian, host_);
}

void TFormMain::ShowHelp(const QString& page, const QString& anchor) {
  if (!help_) help_ = new HelpViewer(this);
  help_->SetLanguage(language_ == Language::Russian    ? "ru"
                     : language_ == Language::Romanian ? "ro"
                                                       : "en");
  help_->ShowPage(page, anchor);
  help_->show();
  help_->raise();
}

void TFormMain::OpenFromCommandLine(const QStringList& arguments) {
  if (arguments.isEmpty()) return;
  const QString name = arguments.join(' ');
  const QString extension = QFileInfo(name).suffix().toUpper();
  if (extension != "SHM" && extension != "SHT") return;
  bench_.ModeWord = "File";
  try {
    auto scheme = ReadSchemeFile(name.toStdString());
    bench_.ModeWord = "Edit";
    if (!OpenScheme(name)) return;
    ShowStatusText("Opened.");
  } catch (const SchemeFileError& error) {
    bench_.ModeWord = "Edit";
    host_.ShowError(std::string(error.what()) + ", try again.");
  }
  UpdateModePanel();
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
  for (const char* name : {"Stopbuton", "pause", "AftPause"}) ButtonAction(name)->setEnabled(running);
  for (const char* name : {"New1", "Open1", "Save1", "SaveAs1", "Edit1", "Run2", "Solve1"})
    action(name)->setEnabled(!running);
  if (!running) UpdateUndoButtons();
  escapePending_ = false;
}

int TFormMain::ProgressWidth() const { return CountPaintBox_->width(); }
void TFormMain::SetProgress(int x) { CountPaintBox_->SetProgress(x); }
void TFormMain::SetCountText(const QString& text) { CountPanel_->setText(text); }
void TFormMain::SetElapsedText(const QString& text) { TimePanel_->setText(text); }
bool TFormMain::TimeOfProgress() const { return action("TimeOfProgress1")->isChecked(); }

bool TFormMain::TakeEscape() {
  const bool pending = escapePending_;
  escapePending_ = false;
  return pending;
}

void TFormMain::ShowGraph(const GraphRequest& request) {
  if (!graphViewer_) graphViewer_ = new TFormGraphPg(this);
  graphViewer_->SetPointsFolder(QString::fromStdString(config_.PointsFolder));
  graphViewer_->SetVariableStep(bench_.settings().VariableStep);
  graphViewer_->SetLanguage(language_);
  graphViewer_->SetPrinter(&print_->Printer());
  graphViewer_->Viewing(request);
  RedrawAll();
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
