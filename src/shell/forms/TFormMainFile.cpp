// The main window's commands: files, regimes, Run and Solve, analyses, undo and redo, tools,
// paths, descriptions, test schemes and help.
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <algorithm>

#include "blocks/RecordingBlocks.h"
#include "scheme/Catalogue.h"
#include "scheme/SchemeFile.h"
#include "scheme/forms/TGMenu21Form.h"
#include "scheme/forms/TGridForm.h"
#include "shell/forms/HelpViewer.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TDiscrip.h"
#include "shell/forms/TFormMain.h"
#include "shell/forms/TPathForm.h"
#include "shell/forms/TestSchemes.h"

namespace veltan {

// --- commands ---------------------------------------------------------------------------------

bool TFormMain::AskToSave() {
  if (editor_.Saved) return true;
  const auto answer =
      QMessageBox::warning(this, tr("Warning"), tr("The scheme has not been saved. Save it?"),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) return Save1Click();
  return true;
}

void TFormMain::New1Click() {
  if (running_) return;
  if (!AskToSave()) return;
  RememberRunSettings();
  bench_.NewScheme();
  RestoreRunSettings(true);
  entryMemory_.erase(bench_.scheme().FileName);
  methodForm_->ShowEntry(0);
  AttachScheme();
  ShowBank(bench_.ModeWord == Regime::Edit);
  editor_.Saved = true;
  titleOverride_.clear();
  RefillLists();
  UpdateModePanel();
  UpdateTitle();
  RedrawAll();
  Edited();
  host_.ShowStatus("Создан.");
}

bool TFormMain::OpenScheme(const QString& path) {
  undo_.Save(bench_);
  RememberRunSettings();
  bench_.ModeWord = Regime::File;
  const bool opened = bench_.OpenScheme(path.toStdString());
  bench_.ModeWord = Regime::Edit;
  if (!opened) {
    // The open scheme was kept as it was; nothing to restore beyond the regime.
    UpdateModePanel();
    return false;
  }
  RestoreRunSettings(false);
  SchemeOpened();
  ReportShortFile(path);
  return true;
}

void TFormMain::RememberRunSettings() {
  const RunSettings& settings = bench_.settings();
  runMemory_[bench_.scheme().FileName] = {settings.StepSize, settings.EndTime, settings.Accuracy,
                                          settings.VariableStep};
}

void TFormMain::RestoreRunSettings(bool fresh) {
  RunSettings& settings = bench_.settings();
  const RunSettings defaults;
  settings.StepSize = defaults.StepSize;
  settings.EndTime = defaults.EndTime;
  settings.Accuracy = defaults.Accuracy;
  settings.VariableStep = settings.VariableStepChecked;
  if (fresh) return;
  const auto found = runMemory_.find(bench_.scheme().FileName);
  if (found == runMemory_.end()) return;
  settings.StepSize = found->second.stepSize;
  settings.EndTime = found->second.endTime;
  settings.Accuracy = found->second.accuracy;
  settings.VariableStep = found->second.variableStep;
}

void TFormMain::SchemeOpened() {
  AttachScheme();
  const auto entry = entryMemory_.find(bench_.scheme().FileName);
  methodForm_->ShowEntry(entry == entryMemory_.end() ? 0 : entry->second);
  ShowBank(bench_.ModeWord == Regime::Edit);
  editor_.Saved = true;
  titleOverride_.clear();
  if (discrip_) discrip_->Rebuild();
  RefillLists();
  UpdateTitle();
  UpdateModePanel();
  UpdateUndoButtons();
  RedrawAll();
  Edited();
}

void TFormMain::ReportShortFile(const QString& path) {
  const int left = bench_.scheme().BlocksLeftAtDefaults;
  if (left == 0) return;
  host_.ShowNotice(tr("The file %1 ends early: blocks whose parameters it lacks keep their "
                      "defaults (%2 of them). Saving the scheme writes these defaults into the "
                      "file.")
                       .arg(QFileInfo(path).fileName())
                       .arg(left)
                       .toStdString());
}

void TFormMain::Open1Click() {
  if (running_ || !AskToSave()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, tr("Open"), QString::fromStdString(config_.SchemesFolder),
                                   tr("scheme (*.shm *.sht);;all files (*)"));
  if (path.isEmpty()) return;
  if (OpenScheme(path)) host_.ShowStatus("Открыт.");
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
  titleOverride_.clear();
  UpdateTitle();
  return true;
}

void TFormMain::Edit1Click() {
  if (running_) return;
  if (bench_.ModeWord == Regime::AdvRed) AdvancedEditorClick();
  bench_.EditCommand();
  // The bank belongs to the Edit regime: entering it brings the bank back.
  ShowBank(true);
  UpdateModePanel();
  schemeView_->setFocus();
}

void TFormMain::Bank1Click() {
  if (running_) return;
  if (bench_.ModeWord == Regime::Bank) bench_.ModeWord = Regime::Edit;
  ShowBank(!bankPanel_->isVisible());
  UpdateModePanel();
}

void TFormMain::Run2Click() {
  if (running_) return;
  if (bench_.ModeWord == Regime::AdvRed) AdvancedEditorClick();
  if (bench_.ModeWord == Regime::Bank) bench_.ModeWord = Regime::Edit;
  ShowBank(false);
  const bool hadErrors = !bench_.scheme().ErrorList.empty();
  if (bench_.scheme().BlockCount() == 0) {
    bench_.ModeWord = Regime::Run;  // an empty scheme enters Run with nothing compiled
  } else {
    // The compiler's general box is held back: the fault report says where and what instead.
    host_.HoldCompileError(true);
    const bool compiled = bench_.RunCommand();
    host_.HoldCompileError(false);
    if (!compiled || hadErrors) {
      RedrawAll();  // the faulty cells in the error colour, or back out of it
      if (!bench_.scheme().ErrorList.empty())
        ReportFault();
      else if (host_.CompileErrorHeld())
        host_.ShowCompileError(QString());
    }
    // An error reported before is mended: its report goes.
    if (bench_.scheme().ErrorList.empty()) ClearReport("fault");
  }
  RefillLists();
  UpdateModePanel();
}

void TFormMain::Solve1Click() {
  if (running_) return;
  if (bench_.ModeWord != Regime::Run) Run2Click();
  // A scheme that did not compile has said why; an empty one has nothing to solve.
  if (bench_.ModeWord != Regime::Run || !bench_.scheme().Compiled) return;
  bench_.SolveCommand();
  AttachScheme();
  UpdateModePanel();
  schemeView_->update();
  const RunState& state = bench_.runState();
  if (state.context.hasResults && !state.RunAborted && !closeAfterRun_)
    ShowStatusText(
        tr("Run finished: %1 steps, %2 s").arg(state.context.N).arg(state.RunSeconds, 0, 'f', 2),
        6000);
}

void TFormMain::ChangeParameters1Click() {
  if (running_ || bench_.ModeWord != Regime::Run) return;
  const auto& cursor = bench_.scheme().Cursor;
  const int number = bench_.scheme().BlockNumberAt(cursor.column, cursor.row);
  if (number == 0) return;
  if (bench_.scheme().Block(number)->Code == kFrequencyProbe)
    bench_.analysis().SetMode(AnalysisMode::Character);
  // A recorder that no line feeds recorded nothing: an empty plot would say nothing of why.
  const BlockObject* opened = bench_.scheme().Block(number);
  if (dynamic_cast<const RecordingBlock*>(opened) && bench_.runState().context.hasResults &&
      std::all_of(opened->Inputs.begin(), opened->Inputs.end(),
                  [](const BlockObject* input) { return input == nullptr; })) {
    QMessageBox::information(
        this, QtHost::NoticeCaption(),
        tr("Nothing reached block %1: none of its inputs is connected, so it recorded no curve. "
           "Draw a line into it and solve again.")
            .arg(number));
    return;
  }
  // Viewing a recorder's curves or confirming a dialog unchanged leaves the scheme as it was:
  // only a change in what the file would hold marks it modified.
  const std::vector<std::uint8_t> before = SchemeBytes(bench_.scheme());
  // The dialogs and the status line name the block being opened, wherever the mouse rests.
  const QString subject =
      tr("Block %1: %2")
          .arg(number)
          .arg(QString::fromStdString(
              BlockName(bench_.scheme().Block(number)->Code, BlockNameLanguageOf(language_))));
  host_.ParameterForm().SetSubject(subject);
  ShowStatusText(subject, 600000);
  viewingBlock_ = number;
  bench_.OpenBlock(number);
  viewingBlock_ = 0;
  host_.ParameterForm().SetSubject(QString());
  if (StatusText() == subject) StatusTimerTimer();
  if (SchemeBytes(bench_.scheme()) != before) editor_.Saved = false;
  RefillLists();
  RedrawAll();
  Edited();
}

void TFormMain::AnalysisClick(AnalysisMode mode) {
  if (running_) return;
  if (bench_.ModeWord != Regime::Run) Run2Click();
  if (bench_.ModeWord != Regime::Run) return;
  bench_.AnalysisCommand(mode);
  RedrawAll();
}

void TFormMain::NotAvailable(const QString& command) {
  QString name = command;
  name.remove('&');
  host_.ShowNotice((name + ": " + tr("not available in this version.")).toStdString());
}

void TFormMain::Undo1Click() { StepHistory(true); }

void TFormMain::Redo1Click() { StepHistory(false); }

void TFormMain::StepHistory(bool back) {
  if (running_) return;
  bench_.EditCommand();
  bench_.ModeWord = Regime::File;
  back ? editor_.Undo() : editor_.Redo();
  bench_.ModeWord = Regime::Edit;
  AttachScheme();
  RefillLists();
  UpdateUndoButtons();
  UpdateModePanel();
  RedrawAll();
  Edited();
}

// --- the drawing surface of the analyses -------------------------------------------------------

void TFormMain::ClearSurface() {
  Canvas& canvas = schemeView_->Drawing();
  canvas.SetBrush(0xFFFFFF);
  canvas.FillRect(0, 0, SchemeView::kWidth - 1, SchemeView::kHeight - 1);
  schemeView_->update();
}

void TFormMain::FillOnSurface(int left, int top, int right, int bottom, Color color) {
  Canvas& canvas = schemeView_->Drawing();
  // Places on the visible part of the drawing, in picture pixels whatever the zoom.
  const double s = schemeView_->Scale();
  const QPoint origin(int(schemeScroll_->horizontalScrollBar()->value() / s),
                      int(schemeScroll_->verticalScrollBar()->value() / s));
  const int width = int(schemeScroll_->viewport()->width() / s),
            height = int(schemeScroll_->viewport()->height() / s);
  canvas.SetPen(color);
  canvas.SetBrush(color);
  canvas.FillRect(origin.x() + left, origin.y() + top, origin.x() + (right < 0 ? width - 1 : right),
                  origin.y() + (bottom < 0 ? height - 1 : bottom));
  schemeView_->update();
}

void TFormMain::WriteOnSurface(int x, int y, const QString& text) {
  Canvas& canvas = schemeView_->Drawing();
  const double s = schemeView_->Scale();
  const QPoint origin(int(schemeScroll_->horizontalScrollBar()->value() / s),
                      int(schemeScroll_->verticalScrollBar()->value() / s));
  canvas.SetFont("Fixedsys", 9);
  canvas.SetTextColor(0x000000);
  canvas.TextOut(origin.x() + x, origin.y() + y, text.toStdString());
  schemeView_->update();
}

void TFormMain::WaitForKeyOrClick() {
  awaitingKeyOrClick_ = true;
  while (awaitingKeyOrClick_ && isVisible()) host_.WaitForEvents();
  awaitingKeyOrClick_ = false;
  RedrawAll();
}

void TFormMain::Calculator1Click() {
  // The desktop's calculator, whichever is installed.
  const char* const calculators[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc",
                                     "qalculate-gtk",    "xcalc", "speedcrunch"};
  bool found = false;
  for (const char* program : calculators) {
    if (QStandardPaths::findExecutable(program).isEmpty()) continue;
    found = true;
    if (QProcess::startDetached(program, {})) return;
  }
  ShowStatusText(found ? tr("Unknown error! No calculator!") : tr("Calculator not found!"));
}

void TFormMain::AdvancedEditorClick() {
  if (running_) return;
  Scheme& scheme = bench_.scheme();
  scheme.Marked.Clear();
  const bool entering = bench_.ModeWord != Regime::AdvRed;
  if (entering) {
    previousMode_ = bench_.ModeWord;
    if (bench_.ModeWord == Regime::Run) bench_.EditCommand();
    bench_.ModeWord = Regime::AdvRed;
  } else {
    bench_.ModeWord = previousMode_ == Regime::Bank || previousMode_ == Regime::Run ? Regime::Edit
                                                                                    : previousMode_;
  }
  for (QAction* a : {actions_.Edit1, actions_.Bank1, actions_.Run2, actions_.Solve1})
    a->setEnabled(!entering);
  for (QAction* a : {buttons_.Editbtn, buttons_.BankBtn, buttons_.Runbtn, buttons_.SolveBtn})
    a->setEnabled(!entering);
  UpdateModePanel();
  RedrawAll();
}

void TFormMain::ParametrsClick() {
  RefillLists();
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
      actions_.Explanations1->setChecked(discrip_->ShowDescriptions());
      actions_.BlockNames1->setChecked(discrip_->ShowNames());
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
      this, QtHost::NoticeCaption(),
      tr("  Attention! When the test scheme is loaded\nthe current scheme will be lost.   "
         "Continue?"),
      QMessageBox::Ok | QMessageBox::Cancel);
  if (answer != QMessageBox::Ok) return;
  bench_.EditCommand();
  if (!OpenScheme(path)) return;
  lastTestScheme_ = name;
  titleOverride_ = "VELTAN For Windows : Test scheme.";
  UpdateTitle();
  host_.ShowStatus("Test scheme loaded.");
}

void TFormMain::ShowTestDescription() {
  ShowTestSchemeDescription(this, QString::fromStdString(config_.TestsFolder), lastTestScheme_,
                            language_ == Language::Romanian, host_);
}

void TFormMain::ShowHelp(const QString& page, const QString& anchor) {
  if (!help_) help_ = new HelpViewer(this);
  help_->SetLanguage(LanguageCode());
  help_->ShowPage(page, anchor);
  help_->show();
  help_->raise();
}

void TFormMain::OpenFromCommandLine(const QStringList& arguments) {
  if (arguments.isEmpty()) return;
  const QString name = arguments.join(' ');
  const QString extension = QFileInfo(name).suffix().toUpper();
  if (extension != "SHM" && extension != "SHT") return;
  bench_.ModeWord = Regime::File;
  std::unique_ptr<Scheme> scheme;
  try {
    scheme = ReadSchemeFile(name.toStdString());
  } catch (const SchemeFileError& error) {
    bench_.ModeWord = Regime::Edit;
    host_.ShowError(OpenErrorMessage(name.toStdString(), error));
    UpdateModePanel();
    return;
  }
  undo_.Save(bench_);
  bench_.AdoptScheme(std::move(scheme));
  bench_.ModeWord = Regime::Edit;
  SchemeOpened();
  host_.ShowStatus("Opened.");
  ReportShortFile(name);
}

}  // namespace veltan
