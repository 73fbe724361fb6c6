// The graph viewer: up to five curves from the plot engine, looked at in a key-driven viewing.
// The user switches slots, reads points with a cross-hair, zooms into a rectangle and back,
// normalises, combines two curves, writes comments on the picture, prints, and exchanges curves
// with point files. A viewing ends on Esc, Home, PgUp, End or PgDn (returned to the caller) or
// when the window is closed.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "graphs/PlotEngine.h"
#include "platform/Host.h"
#include "core/Language.h"

class QAction;
class QComboBox;
class QEventLoop;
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

// Keys of the viewing (legacy scan and character codes).
namespace ViewerKey {
constexpr int Tab = 9, Enter = 13, Esc = 27, Home = 71, Up = 72, PgUp = 73, Left = 75, ZoomIn = 76,
              Right = 77, End = 79, Down = 80, PgDn = 81, Insert = 82, Delete = 83,
              ZoomInCharacter = 108, Redraw = 111, ZoomedOut = 132;
}  // namespace ViewerKey

class TFormGraphPg final : public QMainWindow {
  Q_OBJECT
 public:
  // The picture's plot area is exactly the zoom overlay: 574 x 357 pixels from (85, 7).
  static constexpr int kPictureWidth = 664, kPictureHeight = 384;

  explicit TFormGraphPg(QWidget* parent = nullptr);
  ~TFormGraphPg() override;

  // What the workbench tells the viewer.
  void SetPointsFolder(const QString& folder) { pointsFolder_ = folder; }
  void SetVariableStep(bool variable) { variableStep_ = variable; }
  void SetLanguage(Language language);
  // The printer shared with the rest of the program (the viewer keeps its own until then).
  void SetPrinter(QPrinter* printer) { sharedPrinter_ = printer; }

  // Shows the curves and runs the viewing; returns the exit key in the high byte (Esc 0x1B00,
  // Home 0x4700, PgUp 0x4900, End 0x4F00, PgDn 0x5100).
  int Viewing(const GraphRequest& request);

  // State for the caller and the tests.
  PlotEngine& engine() { return engine_; }
  int CurrentSlot() const { return engine_.current; }
  bool IsViewing() const { return depth_ > 0; }
  // The viewing waits for a key and none is pending.
  bool WaitingForKey() const { return waitLoop_ != nullptr && pendingKey_ == 0; }
  int ZoomLevel() const { return zoomLevel_; }
  QString FileName() const { return fileName_; }
  bool PointCursorActive() const { return cursorActive_; }
  int PointCursorIndex() const { return cursorIndex_; }
  // The point cursor's readouts: X under the plot, Y at its left.
  QString CursorXText() const { return cursorX_; }
  QString CursorYText() const { return cursorY_; }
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

  // Sets the pending key (the character or legacy code) for the viewing to take.
  void PostKey(int key);

  // Commands: buttons and menu items.
  void SelectSlot(int slot);  // a slot button's single click
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  // Reads a point file into the current slot (no redraw).
  void ReadPoints(const QString& path);
  // Writes the current slot's curve; shows the reason and returns false on failure.
  bool WritePoints(const QString& path);
  void PrintPreview1Click();
  void PrinterSetup1Click();
  void Print1Click();
  // The printed page: title text, the picture in black on white, the comments, the main text.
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
  // The points table's row: the point cursor goes to that point.
  void MovePointCursorTo(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateWidgets();
  void CreateMenus();
  void RetranslateUi();
  void UpdateWindowTitle();
  int WaitForKey();
  // Acts on a key of the viewing loop; true when the viewing ends with it.
  bool HandleKey(int key);
  void RedrawPicture();
  void ShowPicture();
  void UpdateSlotButtons();
  void RefreshPointsTable();
  void RunPointCursor(int firstKey);
  void StepPointCursor(int key);
  void DrawPointCursor();
  void ZoomRectangleChosen(QRect rectangle);
  // Key 76: the extract of the zoom rectangle in a nested viewing.
  void ZoomIntoRectangle();
  void Arithmetic();
  void ShowMessage(const QString& text);
  void SelectComment(CommentLabel* label);
  void CloseViewer();
  bool KeyDown(QWidget* receiver, QKeyEvent* event);
  QPrinter& Printer();
  bool CurrentHoldsCurve() const;

  PlotEngine engine_;
  Language language_ = Language::English;
  QString pointsFolder_;
  bool variableStep_ = false;
  QPrinter* sharedPrinter_ = nullptr;
  std::unique_ptr<QPrinter> ownPrinter_;

  // The viewing.
  int depth_ = 0;  // nested viewings of zoom extracts
  int pendingKey_ = 0;
  bool closed_ = false;
  bool closingByLoop_ = false;
  QEventLoop* waitLoop_ = nullptr;
  bool arithmeticPending_ = false;

  QString fileName_;
  int zoomLevel_ = 0;
  int deepestZoomFile_ = 0;
  QRect zoomRectangle_;

  bool cursorActive_ = false;
  int cursorIndex_ = 0;
  int cursorStart_ = -1;  // a point chosen in the table before the cursor runs
  QString cursorX_, cursorY_;

  int lastComment_ = 0;
  QPointer<CommentLabel> selectedComment_;
  QFont commentFont_;

  QImage plot_;  // the engine's drawing without the cross-hair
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
};

}  // namespace veltan
