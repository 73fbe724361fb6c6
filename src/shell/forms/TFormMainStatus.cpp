// The main window's status line: the regime, what Enter does, the reports and their timers,
// the clock, progress and the title.
#include <QStatusBar>
#include <QTime>
#include <cstring>

#include "scheme/Catalogue.h"
#include "shell/RomanianText.h"
#include "shell/forms/ProgressStrip.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"

namespace veltan {

// The unnamed widgets (count, time, progress and info) sit on the left, with the info panel's
// stretch of 1 taking the spare width. The held, zoom and lock panels are permanent widgets on the
// right, where temporary status messages cannot cover them.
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

void TFormMain::UpdateModePanel() {
  // The regime word in the interface language.
  static constexpr const char* kRegimeWords[] = {QT_TR_NOOP("Edit"),   QT_TR_NOOP("Run"),
                                                 QT_TR_NOOP("Bank"),   QT_TR_NOOP("ToEdit"),
                                                 QT_TR_NOOP("Editor"), QT_TR_NOOP("File")};
  // AdvRed is shown as "Editor". Any other regime word missing from kRegimeWords is shown
  // untranslated.
  const char* word = bench_.ModeWord == Regime::AdvRed ? "Editor" : RegimeWord(bench_.ModeWord);
  QString shown = word;
  for (const char* known : kRegimeWords)
    if (std::strcmp(known, word) == 0) shown = tr(known);
  CountPanel_->setText(shown);
  // What Enter does now; the ghost of the held element shows only where Enter places it.
  const bool placing = bench_.ModeWord == Regime::Edit || bench_.ModeWord == Regime::AdvRed;
  // A ghost value of -1 hides it outside the placing regimes.
  schemeView_->SetGhost(placing ? editor_.HeldElement : -1);
  const int held = editor_.HeldElement;
  if (placing) {
    const QString name =
        held == 0 ? tr("eraser")
                  : QString::fromStdString(ShownBlockName(held, BlockNameLanguageOf(language_)));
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
  // During a run both are disabled, whatever the undo history holds.
  actions_.Undo1->setEnabled(undo_.CanUndo() && !running_);
  actions_.Redo1->setEnabled(undo_.CanRedo() && !running_);
}

void TFormMain::ShowStatusText(const QString& text) { ShowStatusText(text, 2000); }

void TFormMain::ShowStatusText(const QString& text, int milliseconds) {
  InfoPanel_->setStyleSheet("font-weight: bold; font-size: 10pt;");
  // Clearing "report" makes a plain message immune to ClearReport, whatever kind of report it
  // replaced.
  InfoPanel_->setProperty("initial", false);
  InfoPanel_->setProperty("report", QString());
  InfoPanel_->setText(" " + text);
  // start() restarts a running timer, so the newest message gets its full time.
  StatusTimer_->start(milliseconds);
}

// trimmed drops the leading space that ShowStatusText adds, so callers can compare the result with
// their own text.
QString TFormMain::StatusText() const { return InfoPanel_->text().trimmed(); }

QString TFormMain::HeldText() const { return HeldPanel_->text(); }

void TFormMain::StatusTimerTimer() {
  StatusTimer_->stop();
  InfoPanel_->setText(QString());
  InfoPanel_->setProperty("report", QString());
}

void TFormMain::ShowReport(const QString& kind, const QString& text, int milliseconds) {
  ShowStatusText(text, milliseconds);
  // The kind is set after ShowStatusText, because that call resets it.
  InfoPanel_->setProperty("report", kind);
}

void TFormMain::ClearReport(const QString& kind) {
  // The panel is cleared only if the report shown is of this kind. For example, ClearErasedReport
  // leaves a "fault" report in place.
  if (InfoPanel_->property("report").toString() == kind) StatusTimerTimer();
}

void TFormMain::ClearErasedReport() { ClearReport("erased"); }

void TFormMain::Timer1Timer() {
  // During a run the time panel shows the elapsed time from SetElapsedText, so the clock does not
  // overwrite it.
  if (running_) return;
  if (clockShowsWork_) {
    // The time of work: how long the program has been running.
    const qint64 seconds = workClock_.elapsed() / 1000;
    // The elapsed time is shown as hours, minutes and seconds, each padded to two digits. For
    // example, 3725 s shows as 01:02:05.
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
  // The loops above enable Undo and Redo unconditionally when a run stops; UpdateUndoButtons then
  // sets them from the actual history.
  if (!running) UpdateUndoButtons();
  // An Esc or Stop pressed during one run must not carry over to stop the next one.
  escapePending_ = false;
  // A close asked for during the run goes ahead once the run has stopped.
  if (!running && closeAfterRun_) QTimer::singleShot(0, this, [this] { close(); });
}

int TFormMain::ProgressWidth() const { return CountPaintBox_->width(); }

void TFormMain::SetProgress(int x) { CountPaintBox_->SetProgress(x); }

void TFormMain::SetCountText(const QString& text) { CountPanel_->setText(text); }

void TFormMain::SetElapsedText(const QString& text) { TimePanel_->setText(text); }

}  // namespace veltan
