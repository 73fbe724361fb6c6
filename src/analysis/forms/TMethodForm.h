// The Methods window: the formula box with W(s), the coefficient memos of N and D, the method
// lists (one shown at a time), the result memo and, in synthesis mode, the choice of the next
// window. Choosing an item hands it to the analysis session, which runs the method.
#pragma once

#include <QDialog>
#include <map>
#include <set>

#include "methods/AnalysisSession.h"
#include "analysis/ResultValues.h"
#include "core/Language.h"
#include "platform/MethodsWindow.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace veltan {

class FormulaBox;
class TDCompositionForm;
class TRootsForm;
class TSquareFunctionalForm;

// The main window's drawing surface as the analysis writes on it.
class AnalysisSurface {
 public:
  virtual ~AnalysisSurface() = default;
  virtual void ClearSurface() = 0;
  virtual void FillOnSurface(int left, int top, int right, int bottom, Color color) = 0;
  virtual void WriteOnSurface(int x, int y, const QString& text) = 0;
  virtual void WaitForKeyOrClick() = 0;
};

class TMethodForm final : public QDialog, public MethodsWindow, public ResultValuesView {
  Q_OBJECT
 public:
  TMethodForm(AnalysisSession& session, AnalysisSurface& surface, QWidget* parent = nullptr);

  // The list shown and its widget, for the tests.
  MethodList ListShown() const { return shown_; }
  QListWidget* List(MethodList list) const;
  QPlainTextEdit* NumeratorMemo() const { return numeratorMemo_; }
  QPlainTextEdit* DenominatorMemo() const { return denominatorMemo_; }
  QPlainTextEdit* ResultMemo() const { return resultMemo_; }
  // The interface language the engine's memo lines, surface texts, progress captions and
  // questions are shown in.
  void SetLanguage(Language language) { language_ = language; }
  // Whether results are also written on the main window's drawing surface (off: the results
  // panel alone shows them, and nothing waits for a key after them).
  void SetSurfaceTexts(bool on) { surfaceTexts_ = on; }
  bool SurfaceTexts() const { return surfaceTexts_; }
  // The results panel: each method's results under its name, selectable, kept until the next
  // method of a top-level list.
  QPlainTextEdit* ResultsPanel() const { return resultMemo_; }
  // The Entry the next method composes from (0: none remembered yet, the method asks).
  void ShowEntry(int entry);
  // While a method runs, its verdict goes to the results panel (once: a verdict its memo already
  // ends with is not repeated); true when taken.
  bool TakeNotice(const QString& text);
  QLineEdit* EntryField() const { return entry_; }

  // MethodsWindow.
  void ShowMethods(MethodList list, bool synthesisChoice) override;
  void ShowMethodList(MethodList list) override;
  void RelabelList(MethodList list, const std::vector<std::string>& captions) override;
  void CloseMethods() override;
  void ShowTransferFunction(const Polynomial& n, const Polynomial& d) override;
  void ShowCoefficients(const std::vector<std::string>& numerator,
                        const std::vector<std::string>& denominator) override;
  void ClearResults() override;
  void AddResult(const std::string& line) override;
  void ShowResultValues(const std::vector<std::string>& values) override;
  void OpenProgressWindow(const std::string& caption, int maximum) override;
  bool ProgressWindowAt(int position) override;
  void CloseProgressWindow() override;
  void ClearSurface() override;
  void FillOnSurface(int left, int top, int right, int bottom, Color color) override;
  void WriteOnSurface(int x, int y, const std::string& text) override;
  void WaitForKeyOrClick() override;
  bool AskYesNo(const std::string& question) override;
  void OpenDecompositionMap(const DecompositionMap& map) override;
  void RefreshDecompositionMap() override;
  void HoldDecompositionMap() override;
  void CloseDecompositionMap() override;

  // The windows the synthesis choice opens, and the "D Composition" window (made on first use).
  TRootsForm& RootsForm();
  TSquareFunctionalForm& SquareFunctionalForm();
  TDCompositionForm& DCompositionForm();

 signals:
  // The synthesis choice's OK for the regulator window (the roots and functionals windows open
  // here): 2.
  void synthesisWindowChosen(int which);
  // The Entry typed in the window's Entry field (the block the transfer function starts at).
  void entryChosen(int entry);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ItemChosen(QListWidgetItem* item);
  void RetranslateUi();
  // An engine text in the interface language.
  QString Shown(const std::string& text) const;

  AnalysisSession& session_;
  AnalysisSurface& surface_;
  MethodList shown_ = MethodList::None;
  Language language_ = Language::English;
  bool surfaceTexts_ = false;
  // The result being presented listed its values: its rounded surface texts stay off the panel.
  bool valuesListed_ = false;
  QString heading_;
  bool methodRunning_ = false;  // the name of the method last chosen, above its results
  FormulaBox* formula_;
  QPlainTextEdit* numeratorMemo_;
  QPlainTextEdit* denominatorMemo_;
  QPlainTextEdit* resultMemo_;
  QStackedWidget* lists_;
  std::map<MethodList, QListWidget*> listWidgets_;
  std::set<MethodList> relabelled_;
  QWidget* synthesisChoice_;
  QButtonGroup* synthesisButtons_;
  QPushButton* okButton_;
  QPushButton* closeButton_;
  QLabel* entryLabel_;
  QLineEdit* entry_;
  QProgressDialog* progress_ = nullptr;
  TRootsForm* rootsForm_ = nullptr;
  TSquareFunctionalForm* squareFunctionalForm_ = nullptr;
  TDCompositionForm* dcompositionForm_ = nullptr;
};

}  // namespace veltan
