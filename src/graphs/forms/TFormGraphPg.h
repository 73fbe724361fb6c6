// The graph viewer's window: it shows what its viewing model holds (the plot, the slots, the point
// cursor, the zoom level, the comments) and hands the model the user's keys, clicks and dialog
// answers. A viewing ends on Esc, Home, PgUp, End or PgDn (returned to the caller) or when the
// window is closed.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Language.h"
#include "graphs/GraphViewing.h"
#include "platform/Host.h"

class QAction;
class QComboBox;
class QEventLoop;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace veltan {

class PlotPicture;
class ZoomOverlay;
class SlotButton;
class CommentLabel;
class CursorUpDown;
class TextPad;
class TPntGridForm;
struct PrintSource;

class TFormGraphPg final : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kPictureWidth = GraphViewing::kPictureWidth;
  static constexpr int kPictureHeight = GraphViewing::kPictureHeight;

  explicit TFormGraphPg(QWidget* parent = nullptr);
  ~TFormGraphPg() override;

  // What the workbench tells the viewer.
  void SetPointsFolder(const QString& folder);
  void SetVariableStep(bool variable) { model_.SetVariableStep(variable); }
  void SetLanguage(Language language) {
    language_ = language;
    model_.SetLanguage(language);
  }
  // Names shown on the slot buttons for curve captions ("Number:4" -> "Block 4: closed loop").
  void SetCurveNames(std::map<std::string, std::string> names) { curveNames_ = std::move(names); }
  // The printer shared with the rest of the program (the viewer keeps its own until then).
  void SetPrinter(QPrinter* printer) { sharedPrinter_ = printer; }

  // Shows the curves and waits until the viewing ends; returns the exit key in the high byte
  // (Esc 0x1B00, Home 0x4700, PgUp 0x4900, End 0x4F00, PgDn 0x5100).
  int Viewing(const GraphRequest& request);
  // Shows the curves and starts the viewing without waiting for its end.
  void Start(const GraphRequest& request);

  // State for the caller and the tests.
  GraphViewing& model() { return model_; }
  PlotEngine& engine() { return model_.engine(); }
  int CurrentSlot() const { return model_.CurrentSlot(); }
  bool IsViewing() const { return model_.IsViewing(); }
  int ExitCode() const { return model_.ExitCode(); }
  int ZoomLevel() const { return model_.ZoomLevel(); }
  QString FileName() const { return QString::fromStdString(model_.FileName()); }
  bool PointCursorActive() const { return model_.CursorActive(); }
  int PointCursorIndex() const { return model_.CursorIndex(); }
  // The point cursor's readouts: X under the plot, Y at its left.
  QString CursorXText() const { return QString::fromStdString(model_.CursorMark().xText); }
  QString CursorYText() const { return QString::fromStdString(model_.CursorMark().yText); }
  const QImage& Picture() const;
  QWidget* PictureWidget() const;
  ZoomOverlay* Overlay() const { return overlay_; }
  SlotButton* Button(int slot) const { return slotButtons_[slot - 1]; }
  TPntGridForm& PointsTable() const { return *pointsTable_; }
  QLabel* ScaleXLabel() const { return scaleX_; }
  QLabel* ScaleYLabel() const { return scaleY_; }
  QComboBox* FirstOperand() const { return firstOperand_; }
  QComboBox* Operator() const { return operator_; }
  QComboBox* SecondOperand() const { return secondOperand_; }
  QLineEdit* CommentEdit() const { return commentEdit_; }
  std::vector<CommentLabel*> Comments() const;
  TextPad& TitlePad() const { return *titlePad_; }
  TextPad& MainTextPad() const { return *mainPad_; }
  QAction* MenuAction(const QString& name) const;
  // The zoom file of a level in the private temporary folder.
  static QString ZoomFile(int level);

  // A key of the viewing (a scan code or a typed character).
  void PressKey(int key);

  // Commands: buttons and menu items.
  void SelectSlot(int slot);  // a slot button's single click
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  // "Save P&icture...": the plot as a PNG picture or an SVG drawing (by the name's extension).
  void SavePicture1Click();
  bool SavePicture(const QString& path);
  void PrintPreview1Click();
  void PrinterSetup1Click();
  void Print1Click();
  // The printed page: the title text, the graph on paper with its title, scale captions and
  // curve captions, the comments, the main text.
  PrintSource PrintPage();
  // That page as a picture at screen resolution.
  QImage PrintImage();
  void ScaleClick();
  void NormalisClick(bool on);
  void ZoomOutClick();
  void SolveClick();
  void CreateClick();
  void DestroyClick();
  void FontClick();
  void ArithmeticClick(bool shown);
  void CommentsClick(bool shown);
  void PointsClick();
  // "C&haracteristics...": asks the settling band, lists the current curve's step-response
  // characteristics and marks them on the plot.
  void CharacteristicsClick();
  // The points table's row: the point cursor goes to that point.
  void MovePointCursorTo(int index);
  // A comment dragged (or placed) with its top-left corner at `topLeft`; it stays on the picture.
  void MoveComment(CommentLabel* label, QPoint topLeft);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateWidgets();
  void CreateMenus();
  void RetranslateUi();
  void UpdateWindowTitle();
  // Carries out what the model asks (file dialogs, messages), shows its state and closes the
  // window when the viewing has ended.
  void Apply(ViewerReply reply);
  // Brings every widget in line with the model.
  void Sync();
  void ShowPicture();
  void UpdateSlotButtons();
  void RefreshPointsTable();
  void SyncComments();
  void SelectComment(CommentLabel* label);
  void ZoomRectangleChosen(QRect rectangle);
  void ShowMessage(const QString& text);
  QString AskOpenName();
  QString AskSaveName();
  // The viewing is over: the window's own parts are put away.
  void WindUp();
  bool KeyDown(QWidget* receiver, QKeyEvent* event);
  QPrinter& Printer();

  GraphViewing model_;
  Language language_ = Language::English;
  std::map<std::string, std::string> curveNames_;
  QPrinter* sharedPrinter_ = nullptr;
  std::unique_ptr<QPrinter> ownPrinter_;

  bool shown_ = false;          // a viewing shows the window
  QEventLoop* loop_ = nullptr;  // the wait of Viewing()
  unsigned long drawnRevision_ = ~0UL;
  unsigned long tableRevision_ = ~0UL;
  int tableSlot_ = 0;

  QFont commentFont_;

  QImage plot_;  // the model's drawing without the cross-hair
  PlotPicture* picture_ = nullptr;
  ZoomOverlay* overlay_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  std::vector<SlotButton*> slotButtons_;
  QPushButton* zoomButton_ = nullptr;
  QPushButton* zoomOutButton_ = nullptr;
  QLabel* scaleX_ = nullptr;
  QLabel* scaleY_ = nullptr;
  QWidget* additionalPanel_ = nullptr;
  QWidget* arithmeticPanel_ = nullptr;
  QWidget* commentsPanel_ = nullptr;
  QComboBox* firstOperand_ = nullptr;
  QComboBox* operator_ = nullptr;
  QComboBox* secondOperand_ = nullptr;
  QPushButton* solveButton_ = nullptr;
  QLineEdit* commentEdit_ = nullptr;
  QPushButton* arithmeticButton_ = nullptr;
  QPushButton* commentsButton_ = nullptr;
  QPushButton* normaliseButton_ = nullptr;
  CursorUpDown* upDown_ = nullptr;
  TPntGridForm* pointsTable_ = nullptr;
  TextPad* titlePad_ = nullptr;
  TextPad* mainPad_ = nullptr;
  std::vector<QAction*> actions_;
  double settlingBand_ = 2;  // %, offered again
};

}  // namespace veltan
