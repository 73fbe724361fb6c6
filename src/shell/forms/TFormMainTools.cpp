// The main window's tool windows: the calculator, the parameter table, the folders, the block
// descriptions and help.
#include <QProcess>
#include <QStandardPaths>

#include "scheme/forms/TGridForm.h"
#include "shell/forms/HelpViewer.h"
#include "shell/forms/TDiscrip.h"
#include "shell/forms/TFormMain.h"
#include "shell/forms/TPathForm.h"

namespace veltan {

// Opens the main window's tool windows. The calculator is sought among known desktop programs in
// list order, and the first one that starts detached ends the search. The path, description and
// help windows are created on first use and kept in members with the main window as parent. Each
// later call refreshes, shows and raises the same window.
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
  // found tells apart two cases: no listed calculator is installed, or installed ones were found
  // but none would start.
  ShowStatusText(found ? tr("Unknown error! No calculator!") : tr("Calculator not found!"));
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
  // An empty scheme opens nothing. Otherwise Run2Click is called before the descriptions are
  // rebuilt.
  if (bench_.scheme().BlockCount() == 0) return;
  Run2Click();
  if (!discrip_) {
    discrip_ = new TDiscrip(bench_, this);
    connect(discrip_, &TDiscrip::applied, this, [this] {
      actions_.Explanations1->setChecked(discrip_->ShowDescriptions());
      actions_.BlockNames1->setChecked(discrip_->ShowNames());
      // Applied settings change the drawing, so the scheme is marked unsaved and redrawn.
      editor_.Saved = false;
      RedrawAll();
    });
  }
  discrip_->Rebuild();
  discrip_->show();
  discrip_->raise();
}

void TFormMain::ShowHelp(const QString& page, const QString& anchor) {
  if (!help_) help_ = new HelpViewer(this);
  help_->SetLanguage(LanguageCode());
  help_->ShowPage(page, anchor);
  help_->show();
  help_->raise();
}

}  // namespace veltan
