// The main window: menus, tool bar, the scheme drawing and the bank, status panels, the
// regimes, and the two dispatchers (the editor step in Edit, the Solve dispatcher in Run).
#pragma once

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "analysis/forms/TMethodForm.h"
#include "platform/TickClock.h"
#include "platform/qt/QtHost.h"
#include "shell/Configuration.h"
#include "shell/Editor.h"
#include "shell/RegimeMachine.h"
#include "shell/SchemePainter.h"
#include "shell/UndoHistory.h"
#include "shell/Workbench.h"

namespace veltan {

class SchemeView;
class BankView;
class TGridForm;
class TPathForm;
class TDiscrip;
class HelpViewer;
class ProgressStrip;
class RunTimePanel;
class SchemePrint;
class TFormGraphPg;
class TOptimizationForm;
class TSystemParametersForm;
class TTuningTableForm;

// The main window's menu items, tool-bar buttons and menus, as typed members.
struct MainActions {
  QAction *MarkBegin1 = nullptr, *MarkEnd1 = nullptr, *Copy1 = nullptr, *Move1 = nullptr,
          *Delete1 = nullptr, *ReadBlock1 = nullptr;
  QAction *Zoom1 = nullptr, *WriteBlock1 = nullptr, *New1 = nullptr, *Open1 = nullptr,
          *Save1 = nullptr, *SaveAs1 = nullptr;
  QAction *PrintPreview1 = nullptr, *PrinterSetup1 = nullptr, *Print1 = nullptr, *Exit1 = nullptr,
          *Edit1 = nullptr, *Bank1 = nullptr;
  QAction *AdvEditor1 = nullptr, *Undo1 = nullptr, *Redo1 = nullptr, *Refresh1 = nullptr,
          *Labels1 = nullptr, *Run2 = nullptr;
  QAction *Solve1 = nullptr, *ChangeParameters1 = nullptr, *Characteristics1 = nullptr,
          *Stability1 = nullptr, *Quality1 = nullptr, *Roots1 = nullptr;
  QAction *OptimMaxAw1 = nullptr, *Other1 = nullptr, *Synthesis1 = nullptr,
          *GarmonicLinearization1 = nullptr, *Popov1 = nullptr, *AutoArrows1 = nullptr;
  QAction *CentreElement1 = nullptr, *Hints1 = nullptr, *Explanations1 = nullptr,
          *BlockNames1 = nullptr, *TimeOfProgress1 = nullptr, *ConstantStep1 = nullptr;
  QAction *VariableStep1 = nullptr, *Constant2 = nullptr, *Variable1 = nullptr,
          *EnglishLang = nullptr, *RussianLang = nullptr, *RomanianLang = nullptr;
  QAction *Path1 = nullptr, *Calculator1 = nullptr, *Maximize1 = nullptr, *Contents1 = nullptr,
          *SearchHelp1 = nullptr, *HowToUseHelp1 = nullptr;
  QAction *ContextHelp1 = nullptr, *About1 = nullptr;
  // Options: analysis results also written on the scheme's drawing surface.
  QAction* SurfaceResults1 = nullptr;
  // Options: the tool bars shown; Ctrl+T: the clock shows the time of work instead of the time.
  QAction *ToolBar1 = nullptr, *ClockMode1 = nullptr;
  // The criterion pop-up: codes 40, 41, 42, 44, 45 in this order.
  QAction* Criteria[5] = {};
};

// The tool-bar buttons: each an action of a menu item or one of its own.
struct ToolButtons {
  QAction *Newbtn = nullptr, *OpenBtn = nullptr, *Savebtn = nullptr, *Editbtn = nullptr,
          *BankBtn = nullptr, *editor = nullptr;
  QAction *Undobtn = nullptr, *Redobtn = nullptr, *Runbtn = nullptr, *SolveBtn = nullptr,
          *Stopbuton = nullptr, *pause = nullptr;
  QAction *AftPause = nullptr, *Parametrs = nullptr, *SpeedButton1 = nullptr, *realt = nullptr;
};

// Zoom of the scheme view: Ctrl+plus, Ctrl+minus, Ctrl+0.
struct ZoomActions {
  QAction *ZoomIn1 = nullptr, *ZoomOut1 = nullptr, *ActualSize1 = nullptr;
};

struct MainMenus {
  QMenu *File1 = nullptr, *Edit2 = nullptr, *Run1 = nullptr, *Options1 = nullptr, *Tools1 = nullptr,
        *Help1 = nullptr, *Language1 = nullptr, *TimeMode1 = nullptr, *Step1 = nullptr;
  QMenu* Criterion1 = nullptr;
};

class TFormMain final : public QMainWindow,
                        public HostWindow,
                        public AnalysisSurface,
                        public SchemeListener {
  Q_OBJECT
 public:
  // `programFolder` holds VELTAN.INI; empty means the folder of the running program.
  explicit TFormMain(const QString& programFolder = QString(), QWidget* parent = nullptr);
  ~TFormMain() override;

  Workbench& bench() { return bench_; }
  Editor& editor() { return editor_; }
  UndoHistory& undo() { return undo_; }
  Configuration& configuration() { return config_; }
  QtHost& host() { return host_; }
  SchemeView& schemeView() { return *schemeView_; }
  TGridForm& parameterTable() { return *gridForm_; }
  RunTimePanel& runTimePanel() { return *Panel4_; }
  Language language() const { return language_; }
  const MainActions& actions() const { return actions_; }
  const ToolButtons& buttons() const { return buttons_; }
  const ZoomActions& zoomActions() const { return zoomActions_; }
  // The status line's message, and the held element's panel.
  QString StatusText() const;
  QString HeldText() const;
  // The tool-bar widget of a button, by its object name (for the tests and the layout).
  QWidget* button(const QString& name) const;

  // The command line: joined arguments naming a ".shm" or ".sht" file are opened.
  void OpenFromCommandLine(const QStringList& arguments);
  void SwitchLanguage(Language language);
  // A key as the window receives it (its key code, Shift, lock states).
  void FormKeyDown(QKeyEvent* event);
  void RedrawAll();
  // Refills the block list with the blocks the parameter table lists.
  void RefillBlockList();
  // The options of the main window that change the drawing.
  PaintOptions Options() const;

  // Commands.
  void New1Click();
  bool OpenScheme(const QString& path);
  // A picture (BMP, PNG, ICO, SVG) under the scheme, until the next New or Open of a scheme.
  bool OpenBackground(const QString& path);
  // Brings the window up to a scheme just opened: views, lists, title, undo buttons, drawing.
  void SchemeOpened();
  void Open1Click();
  bool Save1Click();
  bool SaveAs1Click();
  bool SaveTo(const QString& path);
  void Edit1Click();
  void Bank1Click();
  void Run2Click();
  void Solve1Click();
  void ChangeParameters1Click();
  void AnalysisClick(AnalysisMode mode);
  void NotAvailable(const QString& command);
  // "Garmonic &Linearization" (harmonic balance) and "&Popov" (critical gain), in Run.
  void NonlinearClick(bool popov);
  // The criterion pop-up: the criterion of code 40, 41, 42, 44 or 45 for the next search.
  void CriterionClick(int code);
  TOptimizationForm& optimizationForm() { return *optimizationForm_; }
  // "System Parameters", opened by the synthesis mode's "Regulators" choice.
  TSystemParametersForm& systemParametersForm() { return *systemParametersForm_; }
  // The Kr(Ti) table, shown when a PI or PID tuning has made a new one.
  TTuningTableForm& tuningTableForm() { return *tuningTableForm_; }
  void Undo1Click();
  void Redo1Click();
  // Undo (back) or redo through the snapshots, leaving Run first.
  void StepHistory(bool back);
  void Calculator1Click();
  void AdvancedEditorClick();
  void ParametrsClick();
  // Ctrl+M: the whole scheme at half size.
  void ZoomMapClick();
  void Path1Click();
  void Descriptions1Click();
  void LoadTestScheme(int code);
  void ShowTestDescription();
  void ShowHelp(const QString& page = "index.html", const QString& anchor = QString());
  // The scheme view's zoom in percent (50..400), keeping the picture point under `anchor` (view
  // pixels; the centre of the visible part when null) where it is.
  void SetZoom(int percent, QPoint anchor = QPoint(-1, -1));
  void ZoomStep(int steps, QPoint anchor = QPoint(-1, -1));

  // HostWindow.
  void ShowStatusText(const QString& text) override;
  // A message that stays `milliseconds` in the status line.
  void ShowStatusText(const QString& text, int milliseconds) override;
  void SetRunControlsEnabled(bool running) override;
  int ProgressWidth() const override;
  void SetProgress(int x) override;
  void SetCountText(const QString& text) override;
  void SetElapsedText(const QString& text) override;
  bool TakeEscape() override;
  Canvas& SchemeDrawing() override;
  int ShowGraph(const GraphRequest& request) override;
  MethodsWindow& MethodsDisplay() override { return *methodForm_; }
  bool RealTimeChosen() const override;
  std::int32_t RealTimeTicks() const override;
  void ResetRealTimeTicks() override;
  // The Entry of the analysis, remembered for each scheme: asked once, changed in the Methods
  // window.
  bool AnswerFromMemory(std::vector<PromptRow>& rows) override;
  bool NoticeToResults(const QString& text) override { return methodForm_->TakeNotice(text); }
  void Answered(const std::vector<PromptRow>& rows) override;

  // AnalysisSurface: the scheme picture as the analysis writes on it.
  void ClearSurface() override;
  void FillOnSurface(int left, int top, int right, int bottom, Color color) override;
  void WriteOnSurface(int x, int y, const QString& text) override;
  void WaitForKeyOrClick() override;
  TMethodForm& methodForm() { return *methodForm_; }

  // SchemeListener.
  void CellsChanged(int left, int top, int right, int bottom) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  // Puts the lists' tool bar under the buttons' one when both do not fit in one row.
  void ArrangeToolBars();
  void RetranslateUi();
  // The optimization window and its hooks into the session (TFormMainDesign.cpp).
  void CreateDesignWindows();
  // The criterion pop-up and the nonlinear commands at the end of the Run menu.
  void CreateDesignMenus(QMenu* run);
  void RetranslateDesign();
  // The optimization window on the criterion block just opened; the scheme is refreshed after.
  void ShowOptimization();
  // Asks whether to keep the better values a search found, with an undo snapshot first.
  bool AcceptOptimized(const OptimizationOutcome& outcome);
  void AttachScheme();
  void UpdateModePanel();
  void UpdateTitle();
  void UpdateUndoButtons();
  // After anything that may have changed the scheme or the held element: title mark, undo
  // buttons, the held element's panel and ghost.
  void Edited();
  // The blocks of the scheme by place and code, to tell which ones an edit erased.
  std::vector<std::tuple<int, int, int>> BlockPlaces();
  // Says in the status line which blocks of `before` an edit erased, and how to get them back.
  void ReportErased(const std::vector<std::tuple<int, int, int>>& before);
  // A failed compilation: what is wrong at the first marked cell.
  void ReportFault();
  // A scheme file that ended early: which blocks kept their defaults.
  void ReportShortFile(const QString& path);
  QString SchemeTooltip(int column, int row);
  void ScrollToCursor();
  // Puts the cursor on a cell, kept within the cells it may reach (1..88).
  void PutCursor(int column, int row);
  // The parameter table and the block list, after the blocks may have changed.
  void RefillLists();
  // "en", "ru" or "ro": the interface language's code for translations and help pages.
  QString LanguageCode() const;
  void ShowBank(bool shown);
  bool AskToSave();
  VisibleArea Visible() const;
  void CellPressed(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void CellDoubleClicked(int column, int row);
  void MouseDragged(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void MouseReleased(QPoint pixel, Qt::MouseButton button);
  void BankPicked(int code);
  void BankHovered(int code);
  void BankHelp(int code, QPoint where);
  void BankKey(int key);
  void AdvancedPopup(QPoint where);
  void WriteBlockFile();
  void ReadBlockFile();
  void StatusTimerTimer();
  // The run settings belong to the scheme they were typed for: each scheme opened in this
  // session gets back its own, a new or newly opened scheme starts from the defaults.
  void RememberRunSettings();
  void RestoreRunSettings(bool fresh);
  // A status message of a kind ("erased", "fault") that later events take away while it shows.
  void ShowReport(const QString& kind, const QString& text, int milliseconds);
  void ClearReport(const QString& kind);
  void ClearErasedReport();
  void Timer1Timer();
  QAction* Add(QAction*& slot, const QString& name, QMenu* menu, const QKeySequence& shortcut,
               void (TFormMain::*handler)());

  struct RememberedRun {
    Real48 stepSize, endTime, accuracy;
    bool variableStep = false;
  };
  std::map<std::string, RememberedRun> runMemory_;
  std::map<std::string, int> entryMemory_;
  int viewingBlock_ = 0;     // the block whose Enter shows a graph
  QElapsedTimer workClock_;  // since the program started
  bool clockShowsWork_ = false;
  QString programFolder_;
  Configuration config_;
  QtHost host_;
  Workbench bench_;
  UndoHistory undo_;
  Editor editor_;
  RegimeMachine regime_{bench_};
  Language language_ = Language::English;
  QTranslator translator_;

  SchemeView* schemeView_;
  QScrollArea* schemeScroll_;
  QWidget* bankPanel_;
  BankView* smallBank_;
  BankView* bigBank_;
  QScrollArea* bigBankScroll_;
  QComboBox* BlockList_;
  RunTimePanel* Panel4_;
  QLabel* CountPanel_;
  QLabel* TimePanel_;
  QLabel* InfoPanel_;
  QLabel* LockPanel_;
  QLabel* HeldPanel_;
  QLabel* ZoomPanel_;
  ProgressStrip* CountPaintBox_;
  QTimer* StatusTimer_;
  QTimer* Timer1_;
  QTimer* rtime_;    // wakes the real-time wait at every tick
  TickClock ticks_;  // the real-time tick counter
  QComboBox* SimReal_;
  QToolBar* listBar_ = nullptr;
  TGridForm* gridForm_;
  TPathForm* pathForm_ = nullptr;
  TDiscrip* discrip_ = nullptr;
  HelpViewer* help_ = nullptr;
  SchemePrint* print_ = nullptr;
  TFormGraphPg* graphViewer_ = nullptr;
  TMethodForm* methodForm_ = nullptr;
  TOptimizationForm* optimizationForm_ = nullptr;
  TSystemParametersForm* systemParametersForm_ = nullptr;
  TTuningTableForm* tuningTableForm_ = nullptr;
  QActionGroup* criterionGroup_ = nullptr;
  // A key or click is awaited after texts written on the scheme picture.
  bool awaitingKeyOrClick_ = false;

  MainActions actions_;
  ToolButtons buttons_;
  ZoomActions zoomActions_;
  MainMenus menus_;
  std::map<QString, QWidget*> buttonWidgets_;
  QActionGroup* stepGroup_ = nullptr;
  QActionGroup* languageGroup_ = nullptr;

  bool numLock_ = true;
  bool scrollLock_ = false;
  bool lineStroke_ = false;
  bool escapePending_ = false;
  bool running_ = false;
  // The window was closed during a run: it closes once the run has stopped.
  bool closeAfterRun_ = false;
  // The title's text before the file name; a test scheme has a title of its own.
  QString titleOverride_;
  bool bankSelectionBig_ = true;
  QString lastTestScheme_;
  // Advanced editor dragging.
  QPoint dragStart_;
  bool selecting_ = false;
  bool draggingRegion_ = false;
};

}  // namespace veltan
