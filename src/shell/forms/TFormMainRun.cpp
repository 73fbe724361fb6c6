// The main window's Run regime: entering and leaving it, Solve, parameter changes, the
// analyses with their Entry memory, the surface texts and the graph viewer.
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <map>

#include "blocks/RecordingBlocks.h"
#include "graphs/forms/TFormGraphPg.h"
#include "platform/qt/WindowPlacement.h"
#include "scheme/Catalogue.h"
#include "scheme/Parameters.h"
#include "scheme/SchemeFile.h"
#include "scheme/forms/TGMenu21Form.h"
#include "shell/RomanianText.h"
#include "shell/forms/SchemePrint.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"

namespace veltan {

namespace {

bool IsEntryQuestion(const std::vector<PromptRow>& rows) {
  return rows.size() == 1 && rows[0].label == "Entry";
}

}  // namespace

void TFormMain::Edit1Click() {
  if (running_) return;
  if (bench_.ModeWord == Regime::AdvRed) AdvancedEditorClick();
  regime_.EnterEdit();
  // The bank belongs to the Edit regime: entering it brings the bank back.
  ShowBank(true);
  UpdateModePanel();
  schemeView_->setFocus();
}

void TFormMain::Bank1Click() {
  if (running_) return;
  regime_.LeaveBank();
  ShowBank(!bankPanel_->isVisible());
  UpdateModePanel();
}

void TFormMain::Run2Click() {
  if (running_) return;
  // The advanced editor's menu state goes with it.
  if (bench_.ModeWord == Regime::AdvRed) AdvancedEditorClick();
  ShowBank(false);
  const bool hadErrors = !bench_.scheme().ErrorList.empty();
  // The compiler's general box is held back: the fault report says where and what instead.
  host_.HoldCompileError(true);
  const RunEntry entry = regime_.EnterRun();
  host_.HoldCompileError(false);
  if (entry != RunEntry::Empty) {
    if (entry == RunEntry::Faulty || hadErrors) {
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
              ShownBlockName(bench_.scheme().Block(number)->Code, BlockNameLanguageOf(language_))));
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
                      ShownBlockName(source->Code, BlockNameLanguageOf(language_))))
            : tr("Recorder %1: %2").arg(recorder->Number).arg(QString::fromStdString(description));
    names[curve.caption] = name.toStdString();
  }
  if (!graphViewer_) graphViewer_ = new TFormGraphPg(this);
  graphViewer_->SetPointsFolder(QString::fromStdString(config_.PointsFolder));
  graphViewer_->SetVariableStep(bench_.settings().VariableStep);
  graphViewer_->SetLanguage(language_);
  graphViewer_->SetCurveNames(names);
  graphViewer_->SetPrinter(&print_->Printer());
  // A viewer opened from the Methods window goes beside it, not over it, narrowed where the
  // screen has not room enough for its whole width.
  if (methodForm_->isVisible()) {
    constexpr int kNarrowest = 480;
    const QSize frameExtra = graphViewer_->frameGeometry().size() - graphViewer_->size();
    const QSize wanted = graphViewer_->size().expandedTo(QSize(700, 555)) + frameExtra;
    const QRect frame = PlaceBeside(methodForm_->frameGeometry(), wanted, kNarrowest,
                                    methodForm_->screen()->availableGeometry());
    graphViewer_->resize(frame.size() - frameExtra);
    graphViewer_->move(frame.topLeft());
  }
  const int exit = graphViewer_->Viewing(request);
  RedrawAll();
  return exit;
}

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

}  // namespace veltan
