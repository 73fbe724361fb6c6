// The graph viewing: what the graph viewer does, without its window. A caller starts a viewing
// with up to five curves; the window (or a script) hands it key codes, clicks and the
// answers of its dialogs, and shows what it holds: the plot drawn through a Canvas, the slots, the
// point cursor, the zoom level and the comments. A viewing ends on Esc, Home, PgUp, End or PgDn,
// which the caller receives, or when the window is closed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "graphs/CurveArithmetic.h"
#include "graphs/PlotEngine.h"
#include "graphs/StepCharacteristics.h"
#include "platform/KeyCodes.h"

namespace veltan {

// Keys of the viewing: the common key codes and the viewer's own commands.
namespace ViewerKey {
using namespace KeyCode;
constexpr int ZoomIn = KeyCode::Center, ZoomInCharacter = 108, Redraw = 111, ZoomedOut = 132;
}  // namespace ViewerKey

// What the window does after the viewing has acted: ask for a point file and hand the name to
// Open or SaveAs, and show a message.
enum class FileQuestion { None, Open, SaveAs };

struct ViewerReply {
  FileQuestion ask = FileQuestion::None;
  std::string message;  // a plain message box with this system text (empty: none)
  // A point file that could not be written, and why (empty: none).
  std::string unwrittenFile, writeError;
};

// The point cursor's cross-hair in picture pixels. The window draws a hair only where it crosses
// the plot area.
struct PointCursorMark {
  bool shown = false;
  int x = 0, y = 0;
  std::string xText, yText;  // the readouts: X under the plot, Y at its left
};

// A point the step-response characteristics mark on their curve, in the curve's own units.
struct CharacteristicMark {
  double x = 0, y = 0;
  std::string label;
};

// A comment written on the picture.
struct ViewerComment {
  int number = 0;  // the label is "Label<number>"
  std::string text;
  int x = 0, y = 0;           // top-left corner on the picture
  int width = 0, height = 0;  // the text's size as the window measures it
};

class GraphViewing {
 public:
  // The picture at its smallest, which is its size until the window grows: its plot area from
  // (85, 7) is then exactly the zoom overlay of 574 x 357 pixels.
  static constexpr int kPictureWidth = 664, kPictureHeight = 384;
  static constexpr int kCommentStart = 30;  // where a new comment appears (x and y)

  // The zoom files go into `tempFolder`, the user's private temporary folder.
  explicit GraphViewing(std::string tempFolder);
  ~GraphViewing();
  GraphViewing(const GraphViewing&) = delete;
  GraphViewing& operator=(const GraphViewing&) = delete;

  // What the workbench tells the viewer.
  void SetLanguage(Language language);
  void SetVariableStep(bool variable) { variableStep_ = variable; }
  void SetPointsFolder(std::string folder) { pointsFolder_ = std::move(folder); }
  // The picture grows with the window (never below its smallest size); the plot is laid out
  // anew for it.
  void SetPictureSize(int width, int height);
  int PictureWidth() const { return width_; }
  int PictureHeight() const { return height_; }
  int PlotRight() const { return width_ - 5; }
  int PlotBottom() const { return height_ - 20; }
  // "Label axes with values" (on unless chosen off): ticks labelled with their values instead of
  // multiples of the step the scale captions state.
  void SetValueLabels(bool on);
  bool ValueLabels() const { return engine_.valueLabels; }
  // View > "Phase in degrees": the phase characteristic's axis and readouts in degrees.
  void SetPhaseInDegrees(bool on);
  bool PhaseInDegrees() const { return engine_.phaseInDegrees; }

  // --- the viewing ----------------------------------------------------------------------------
  // Loads the curves with slot 1 current and starts a viewing (a running one ends first, as if
  // closed). Curves a 6-byte real cannot hold are not shown; the reply says why.
  ViewerReply Start(const GraphRequest& request);
  bool IsViewing() const { return viewing_; }
  // A key of the viewing: a scan code, or a typed character as its own code.
  ViewerReply Press(int key);
  // The window was closed: the viewing ends as with Esc.
  void Close();
  // The key that ended the last viewing in the high byte: Esc 0x1B00, Home 0x4700, PgUp 0x4900,
  // End 0x4F00, PgDn 0x5100.
  int ExitCode() const { return exitKey_ << 8; }
  // Zoomed views shown over the caller's curves; an exit key leaves the top one.
  int ZoomDepth() const { return static_cast<int>(frames_.size()); }

  // --- buttons and menus ----------------------------------------------------------------------
  // A slot button's click.
  void SelectSlot(int slot);
  // "&Open...": reads the chosen point file into the current slot (a name not ending in ".pnt"
  // is ignored).
  ViewerReply Open(const std::string& path);
  // "&Save": writes to the current file, or asks for a name when there is none (or it is a zoom
  // file, which only zoom-out reads).
  ViewerReply Save();
  // "Save &As...": writes to the chosen name (".pnt" added when it has no extension), which
  // becomes the current file.
  ViewerReply SaveAs(std::string path);
  // Where the file dialogs start: the folder of point files (made on first use); for saving the
  // current file when it is the user's.
  std::string OpenStart() const;
  std::string SaveStart() const;
  // The zoom button: while it is down a rectangle dragged over the plot zooms into it.
  void SetZoomTool(bool down) { zoomTool_ = down; }
  bool ZoomToolDown() const { return zoomTool_; }
  // A zoom rectangle in picture pixels: the current curve is kept in the zoom file of the next
  // level and its extract inside the rectangle is shown alone, clipped at the rectangle (nothing
  // happens when the rectangle holds two points or fewer). An active point cursor ends first. An
  // exit key leaves the view and the levels made in it. A grown picture's rectangle is read as the
  // same part of the plot at the smallest size.
  ViewerReply ZoomInto(int x1, int y1, int x2, int y2);
  // Goes back to the curves of the level before: the zoomed view the last zoom made is left (so
  // the caller's view is reached without an Esc per level); without that view, the level's file
  // is read back into the current slot.
  ViewerReply ZoomOut();
  bool ZoomOutEnabled() const { return zoomLevel_ > 0; }
  // "&Solve": slot a op slot b into the last empty slot. An active point cursor ends first.
  ViewerReply Solve(int a, CurveOperator op, int b);
  // "&Normalis" and the axes dialog; an active point cursor ends.
  void SetNormalise(bool on);
  void SetAxes(const AxisSettings& x, const AxisSettings& y);
  // A row of the points table: the point cursor goes to that point, starting when it is off.
  void MoveCursorTo(int index);
  // A click on the picture: the point cursor goes to the current curve's point nearest to it.
  void MoveCursorNear(int x, int y);

  // --- step-response characteristics -------------------------------------------------------
  // "Characteristics": the current curve's rise, settling, overshoot, undershoot, peak and final
  // value (and, for a curve after the first of a transient process, its steady-state error
  // against curve 1's final level), as lines to list; the rise, peak and settling points are
  // marked on the plot until the curves change. `band` is the settling band's fraction.
  std::vector<std::string> Characteristics(double band = 0.02);
  const std::vector<CharacteristicMark>& Marks() const { return marks_; }
  // The marks as picture pixels, while their curve is shown as it was measured.
  std::vector<std::pair<int, int>> MarkPixels() const;

  // --- comments -------------------------------------------------------------------------------
  int NextCommentNumber() const { return lastComment_ + 1; }
  // A new comment at (30, 30), selected; returns its number.
  int CreateComment(std::string text);
  void SelectComment(int number);
  int SelectedComment() const { return selectedComment_; }
  // The selected comment's text.
  void SetCommentText(std::string text);
  // The window measured a comment's text; it is moved back inside the picture if need be.
  void SetCommentSize(int number, int width, int height);
  // Moves a comment, never beyond the picture's edges.
  void MoveComment(int number, int x, int y);
  // Removes the selected comment.
  void DestroyComment();
  const std::vector<ViewerComment>& Comments() const { return comments_; }
  // The texts above ("&Title") and below ("&Main Comments") the graph on the printed page.
  std::string titleText, mainText;

  // --- what the window shows ------------------------------------------------------------------
  PlotEngine& engine() { return engine_; }
  const PlotEngine& engine() const { return engine_; }
  int CurrentSlot() const { return engine_.current; }
  bool CurrentHoldsCurve() const { return !engine_.Slot(engine_.current).Empty(); }
  int ZoomLevel() const { return zoomLevel_; }
  std::string ZoomFile(int level) const { return ZoomFileIn(tempFolder_, level); }
  static std::string ZoomFileIn(const std::string& folder, int level);
  const std::string& FileName() const { return fileName_; }
  // The up-down control of the point cursor is usable.
  bool CursorEnabled() const { return cursorEnabled_; }
  bool CursorActive() const { return cursorActive_; }
  int CursorIndex() const { return cursorIndex_; }
  PointCursorMark CursorMark() const;
  // "Scale(X) = X * 1" and so on; "Scale(X) " while no slot holds a curve; empty while the ticks
  // carry their values.
  std::string ScaleText(Axis axis) const;
  std::string Title() const { return engine_.Title(); }
  // Draws the plot, without the cross-hair, into a picture of PictureWidth x PictureHeight.
  void Draw(Canvas& canvas);
  // Grows whenever the plot or a slot changes, so a window redraws only then.
  unsigned long Revision() const { return revision_; }

 private:
  // The curves and drawing state put aside while a zoomed view is shown.
  struct Frame {
    std::array<Curve, kCurveSlots> curves;
    int current, plotKind, drawingMode;
    AxisSettings xAxis, yAxis;
    bool normalise;
    int levelBefore;  // the zoom level before the view was entered
  };
  struct Rectangle {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };

  void Act(int key);
  void End(int key);
  void Changed();
  void StartCursor(int firstKey, int startIndex);
  void StepCursor(int key);
  // Puts the curves aside and shows the extract (more than two points) alone in the window.
  void ShowZoomed(Curve extract, const PlotEngine::ZoomWindow& window, int levelBefore);
  void LeaveZoomedView();
  ViewerReply Read(const std::string& path);
  ViewerReply Write(const std::string& path);
  bool IsZoomFile(const std::string& path) const;
  void RemoveZoomFiles();
  ViewerComment* Comment(int number);

  PlotEngine engine_;
  std::string tempFolder_;
  std::string pointsFolder_;
  Language language_ = Language::English;
  bool variableStep_ = false;
  int width_ = kPictureWidth, height_ = kPictureHeight;

  bool viewing_ = false;
  int exitKey_ = ViewerKey::Esc;
  unsigned long revision_ = 0;
  std::string fileName_;

  std::vector<Frame> frames_;
  int zoomLevel_ = 0;
  int deepestZoomFile_ = 0;
  bool zoomTool_ = false;
  Rectangle zoomRectangle_;

  bool cursorEnabled_ = false;
  bool cursorActive_ = false;
  int cursorIndex_ = 0;

  void DrawMarks(Canvas& canvas) const;
  std::vector<CharacteristicMark> marks_;
  int marksSlot_ = 0;
  size_t marksDepth_ = 0;
  Curve marked_;  // the curve as it was measured

  std::vector<ViewerComment> comments_;
  int lastComment_ = 0;
  int selectedComment_ = 0;
};

}  // namespace veltan
