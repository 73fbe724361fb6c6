/*
 * Builds the main window: the scheme view in a scroll area, a bank panel holding a small and a
 * large bank view, a hidden run-time panel, and the parameter and Methods forms, then wires their
 * signals to the window's handlers. The member initializers run in declaration order, so the
 * configuration is loaded from the program folder before the host, workbench, undo history and
 * editor that depend on it are built. A one-second clock timer and a single-shot precise tick
 * timer are started, and a two-second status timer is only connected. Closing during a run stops
 * the run and defers the close until the run has ended. Otherwise the window closes only after the
 * save question is answered.
 */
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

// An empty folder argument falls back to the folder of the running program.
QString FolderOr(const QString& folder) {
  return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

// The text is only marked for translation here. tr() in the constructor translates it after
// SwitchLanguage has loaded the chosen language.
const char* const kInitialStatus =
    QT_TRANSLATE_NOOP("veltan::TFormMain",
                      "F1-Help F2-Menu Spase-HoldBlock ENTER-PutBlock ESC-MainMenu   Tirvelox-95");

}  // namespace

// config_ reads programFolder_ in its initializer, which works because programFolder_ is declared
// earlier. host_ receives this window twice: once as the Qt parent and once as the HostWindow it
// reports to.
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

  // The argument tells the two bank views apart. Only the big one scrolls, inside a fixed
  // 250-pixel area within the 256-pixel panel.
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
  // The serial ports come from the settings file the configuration names. They are set before the
  // panel adds its serial page for that link.
  host_.Serial()->SetPorts(PortMap::FromSettingsFile(config_.IniPath()));
  Panel4_->AddSerialPage(*host_.Serial(), host_);
  Panel4_->hide();
  layout->addWidget(Panel4_);
  layout->addWidget(schemeScroll_, 1);
  setCentralWidget(central);

  gridForm_ = new TGridForm(bench_, this);
  methodForm_ = new TMethodForm(bench_.analysis(), *this, this);
  // The Entry chosen in the Methods window is stored under the current scheme's file name, so
  // AnswerFromMemory can give it back for that scheme.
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
  // A table edit marks the scheme unsaved, and Edited updates the title mark and the undo buttons.
  connect(gridForm_, &TGridForm::valuesChanged, this, [this] {
    editor_.Saved = false;
    Edited();
  });
  connect(Panel4_, &RunTimePanel::parameterChanged, this, [this] {
    editor_.Saved = false;
    // A change made on the run-time panel is copied into the parameter table by refilling it, so
    // the table keeps showing the current value.
    gridForm_->Refill();
    Edited();
  });

  // A run of more than 10^8 constant steps is confirmed before it starts: a step typed too small
  // would otherwise start a run of hours without a word.
  host_.ParameterForm().SetConfirmation(
      [this](const QStringList& labels, const QStringList& texts) -> QString {
        // Only the step-and-time form is checked. Any other form, and any unparsable, zero or
        // negative value, returns an empty string, which means no question is asked.
        if (labels != QStringList{"Step(s)", "Time(s)"} || texts.size() != 2) return {};
        const auto step = ParseParameterText(texts[0].toStdString());
        const auto time = ParseParameterText(texts[1].toStdString());
        if (!step || !time || *step <= 0 || *time <= 0) return {};
        constexpr long double kManySteps = 1e8L;
        // For example, a step of 1e-6 and a time of 1000 give 1e9 steps. That is above 1e8, so the
        // question reads "This run takes 1000000000 steps".
        const long double steps = *time / *step;
        if (steps <= kManySteps) return {};
        return tr("This run takes %1 steps (Time(s) / Step(s)) and may last very long. Start it?")
            .arg(static_cast<qlonglong>(steps));
      });
  StatusTimer_ = new QTimer(this);
  StatusTimer_->setInterval(2000);
  connect(StatusTimer_, &QTimer::timeout, this, &TFormMain::StatusTimerTimer);
  // Time of work is measured from construction; ClockMode1 shows it instead of the time of day.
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
  // This first arming starts the chain; every timeout then re-arms the timer for the following
  // tick.
  rtime_->start(ticks_.MillisecondsToNextTick());

  // A new window starts on an unnamed scheme. AttachScheme then makes this window the scheme's
  // listener and puts the view's cursor where the scheme's cursor is.
  bench_.scheme().FileName = "NoName.shm";
  AttachScheme();
  // The last language set to true in the settings wins; without a settings file, English.
  SwitchLanguage(config_.IniExists ? config_.Chosen : Language::English);
  InfoPanel_->setText(tr(kInitialStatus));
  // The "initial" property marks the status line as still showing the start-up text.
  InfoPanel_->setProperty("initial", true);
  RedrawAll();
  Edited();
  schemeView_->setFocus();
}

TFormMain::~TFormMain() {
  // The run-time panel's serial page refers to the host's serial link, a member that goes before
  // the base class deletes the child widgets: the panel goes first.
  delete Panel4_;
}

// This is called again after an optimization, so the listener and cursor follow the scheme as it
// stands afterwards.
void TFormMain::AttachScheme() {
  bench_.scheme().SetListener(this);
  const auto& cursor = bench_.scheme().Cursor;
  schemeView_->SetCursorCell(cursor.column, cursor.row);
}

Canvas& TFormMain::SchemeDrawing() { return schemeView_->Drawing(); }

void TFormMain::closeEvent(QCloseEvent* event) {
  if (running_) {
    // The run stops as with Stop, quietly, and the window closes after it.
    bench_.runState().StopRequested = true;
    escapePending_ = true;
    // The close event is refused for now. closeAfterRun_ makes the end of the run close the
    // window, and escapePending_ is what TakeEscape will find.
    closeAfterRun_ = true;
    host_.SetQuiet(true);
    event->ignore();
    return;
  }
  closeAfterRun_ = false;
  // A close that finds no run clears any deferred-close flag and quiet setting left over from an
  // earlier one.
  host_.SetQuiet(false);
  // If the save question is refused, the window stays open with its timers running.
  if (!AskToSave()) {
    event->ignore();
    return;
  }
  Timer1_->stop();
  // A failure to write the language setting is shown to the user, but the window still closes.
  try {
    config_.SaveLanguage();
  } catch (const std::exception& error) {
    host_.ShowError(error.what());
  }
  // The undo snapshot files are deleted only once the close is certain.
  undo_.DeleteFiles();
  if (gridForm_) gridForm_->close();
  if (help_) help_->close();
  event->accept();
}

}  // namespace veltan
