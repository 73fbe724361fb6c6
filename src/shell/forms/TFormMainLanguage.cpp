// The main window in the interface language: its texts, lists and translations, switched as a
// whole.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

#include "optimization/forms/TOptimizationForm.h"
#include "scheme/Catalogue.h"
#include "scheme/forms/TGMenu21Form.h"
#include "scheme/forms/TGridForm.h"
#include "shell/RomanianText.h"
#include "shell/forms/HelpViewer.h"
#include "shell/forms/RunTimePanel.h"
#include "shell/forms/TFormMain.h"
#include "synthesis/forms/TSynthesisForms.h"

namespace veltan {

namespace {

// QT_TRANSLATE_NOOP only marks the text for the TFormMain context; the lookup happens later,
// through tr in RetranslateUi.
const char* const kInitialStatus =
    QT_TRANSLATE_NOOP("veltan::TFormMain",
                      "F1-Help F2-Menu Spase-HoldBlock ENTER-PutBlock ESC-MainMenu   Tirvelox-95");

}  // namespace

QString TFormMain::LanguageCode() const {
  // These codes name the translation file and are passed to the help viewer.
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
    // Only blocks that have parameter rows are listed, and each item carries the block number as
    // its data.
    if (bench_.ParameterRowsOf(block->Number).empty()) continue;
    BlockList_->addItem(QString("%1. %2")
                            .arg(block->Number)
                            .arg(QString::fromStdString(ShownBlockName(block->Code, language))),
                        block->Number);
    entries << BlockList_->itemText(BlockList_->count() - 1);
    // A name the box cuts short is whole in its list and its tip.
    BlockList_->setItemData(BlockList_->count() - 1, entries.last(), Qt::ToolTipRole);
  }
  int widest = 0;
  for (const QString& entry : entries)
    widest = std::max(widest, BlockList_->fontMetrics().horizontalAdvance(entry));
  // The popup is widened to the widest entry plus 40 pixels, while the closed box keeps its own
  // width.
  BlockList_->view()->setMinimumWidth(widest + 40);
  BlockList_->setToolTip(BlockList_->currentText());
  Panel4_->Refill(entries);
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
  // The initial status is retranslated only while InfoPanel_ still has "initial" set; after
  // BankHovered the block name stays.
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
    // Tool tips are empty when Hints is unchecked; the icon texts are set either way.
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
  // The old translator is always removed. English uses the source texts, so none is installed. If
  // loading fails for another language, none is installed either, and the English texts remain.
  QCoreApplication::removeTranslator(&translator_);
  const QString code = LanguageCode();
  if (language != Language::English && translator_.load(":/i18n/veltan_" + code + ".qm"))
    QCoreApplication::installTranslator(&translator_);
  QAction* const items[] = {actions_.EnglishLang, actions_.RussianLang, actions_.RomanianLang};
  // Indexing by the enum value requires English, Russian and Romanian to be 0, 1 and 2, matching
  // this array.
  items[static_cast<int>(language)]->setChecked(true);
  gridForm_->SetLanguage(BlockNameLanguageOf(language));
  // Block names are refilled in the new language before RetranslateUi, which ends by rearranging
  // the tool bars.
  RefillBlockList();
  RetranslateUi();
  if (help_) help_->SetLanguage(code);
  RedrawAll();
}

}  // namespace veltan
