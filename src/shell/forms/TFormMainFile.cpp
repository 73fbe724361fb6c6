// The main window's file commands: new, open (from the menu, the command line or a test
// scheme), save, and the run settings a scheme brings along.
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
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

// A true result means the caller may go on. Cancel stops. No goes on unsaved. Yes goes on only if
// the save succeeds, so a refused or cancelled save also stops.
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
  // The outgoing scheme's run settings are stored under its file name before NewScheme replaces
  // it. RestoreRunSettings(true) then applies plain defaults.
  RememberRunSettings();
  bench_.NewScheme();
  RestoreRunSettings(true);
  // The entry remembered for the new scheme's name is dropped, so the method form starts at entry
  // 0.
  entryMemory_.erase(bench_.scheme().FileName);
  methodForm_->ShowEntry(0);
  schemeView_->SetBackground({});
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
  // The snapshot is taken before loading, so a successful open can be undone. The outgoing run
  // settings are remembered under the outgoing name.
  undo_.Save(bench_);
  RememberRunSettings();
  bool opened = false;
  {
    RegimeMachine::Loading loading(regime_);
    opened = bench_.OpenScheme(path.toStdString());
  }
  if (!opened) {
    // The open scheme was kept as it was; nothing to restore beyond the regime.
    UpdateModePanel();
    return false;
  }
  // Settings are restored for the newly opened file name, taken from memory if the file was open
  // earlier in this session.
  RestoreRunSettings(false);
  SchemeOpened();
  ReportShortFile(path);
  return true;
}

bool TFormMain::OpenBackground(const QString& path) {
  // The picture goes under the scheme; the scheme, its name and its file stay as they are.
  const QImage picture = ReadBackgroundPicture(path);
  if (picture.isNull()) {
    host_.ShowError(tr("Cannot read the picture %1").arg(path).toStdString());
    return false;
  }
  schemeView_->SetBackground(picture);
  return true;
}

void TFormMain::RememberRunSettings() {
  const RunSettings& settings = bench_.settings();
  // runMemory_ is keyed by file name. Open A with step 0.01, open B, then reopen A, and 0.01 comes
  // back.
  runMemory_[bench_.scheme().FileName] = {settings.StepSize, settings.EndTime, settings.Accuracy,
                                          settings.VariableStep};
}

// Defaults are applied first, with VariableStep taken from VariableStepChecked. Remembered values
// override them only when fresh is false and the name is known.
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
  schemeView_->SetBackground({});
  const auto entry = entryMemory_.find(bench_.scheme().FileName);
  // The method form returns to the entry remembered for this file name, or to entry 0.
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
  // A notice is shown only when the reader left some blocks at their defaults.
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
  const QString path = QFileDialog::getOpenFileName(
      this, tr("Open"), QString::fromStdString(config_.SchemesFolder),
      tr("scheme (*.shm *.sht);;picture (*.bmp *.png *.ico *.svg);;all files (*)"));
  if (path.isEmpty()) return;
  // Picture names load a background, and any other name opens a scheme; the status text appears
  // only on success.
  if (IsBackgroundPictureName(path) ? OpenBackground(path) : OpenScheme(path))
    host_.ShowStatus("Открыт.");
}

bool TFormMain::Save1Click() {
  const QString name = QString::fromStdString(bench_.scheme().FileName);
  // Test schemes (.sht) are never saved in place. A .shm other than NoName.shm is saved under its
  // own name, and anything else goes through Save As.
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
  // A name typed without the suffix gets .shm, so the file always matches the filter.
  if (!path.endsWith(".shm", Qt::CaseInsensitive)) path += ".shm";
  return SaveTo(path);
}

bool TFormMain::SaveTo(const QString& path) {
  // This repeats the .sht refusal for callers that reach SaveTo directly.
  if (path.endsWith(".sht", Qt::CaseInsensitive)) return false;
  if (!bench_.SaveScheme(path.toStdString())) return false;
  editor_.Saved = true;
  titleOverride_.clear();
  UpdateTitle();
  return true;
}

// --- the drawing surface of the analyses -------------------------------------------------------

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
  // The regime is set to Edit before opening. The title override and the remembered test name are
  // set only if the open succeeds.
  regime_.EnterEdit();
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

void TFormMain::OpenFromCommandLine(const QStringList& arguments) {
  if (arguments.isEmpty()) return;
  // The arguments are joined with spaces, so a path split into several arguments is rebuilt. Only
  // SHM and SHT suffixes, in any case, are opened.
  const QString name = arguments.join(' ');
  const QString extension = QFileInfo(name).suffix().toUpper();
  if (extension != "SHM" && extension != "SHT") return;
  std::unique_ptr<Scheme> scheme;
  std::string error;
  {
    RegimeMachine::Loading loading(regime_);
    try {
      scheme = ReadSchemeFile(name.toStdString(), bench_.scheme().Factory());
      // The snapshot and the switch to the new scheme happen only after the file has been read.
      // The error is shown once the Loading guard has been released.
      undo_.Save(bench_);
      bench_.AdoptScheme(std::move(scheme));
    } catch (const SchemeFileError& fault) {
      error = OpenErrorMessage(name.toStdString(), fault);
    }
  }
  if (!error.empty()) {
    host_.ShowError(error);
    UpdateModePanel();
    return;
  }
  SchemeOpened();
  host_.ShowStatus("Opened.");
  ReportShortFile(name);
}

}  // namespace veltan
