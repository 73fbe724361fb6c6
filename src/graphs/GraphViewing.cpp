/*
 * Holds the viewer's whole state without a window: the loaded curves in the PlotEngine, the point
 * cursor, a stack of zoomed views with their zoom files, the open point file, the comments and the
 * step-response marks. A viewing starts with Start, and keys then arrive through Press, which
 * hands them to Act. Every change that affects the picture ends in Changed, which bumps the
 * revision, lays the plot out again and keeps the cursor index valid. ZoomInto saves the current
 * curve to the next level's file and pushes a Frame. LeaveZoomedView and ZoomOut pop a Frame or
 * read the level's file back, and End unwinds every Frame and deletes the files.
 */
#include "graphs/GraphViewing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "graphs/PointFile.h"

namespace veltan {

namespace {

namespace fs = std::filesystem;
using namespace ViewerKey;

// These keys end a viewing, or leave the top zoomed view while one is shown; see Act's default
// case.
bool IsExitKey(int key) {
  return key == Esc || key == Home || key == PgUp || key == End || key == PgDn;
}

// The folder a path lies in, spelled so two spellings of one folder compare equal.
fs::path FolderOf(const fs::path& path) {
  // lexically_normal drops "." and ".." parts, so "tmp/./a" and "tmp/sub/../a" both give the
  // folder "tmp".
  std::error_code ignored;
  return fs::absolute(path, ignored).lexically_normal().parent_path();
}

}  // namespace

// Changed lays out the engine at the smallest picture size before any Start, so the revision is
// already 1.
GraphViewing::GraphViewing(std::string tempFolder) : tempFolder_(std::move(tempFolder)) {
  // A viewer's ticks carry the values they stand for; multiples of a captioned step are a choice.
  engine_.valueLabels = true;
  engine_.readableFrames = true;
  Changed();
}

// Only files of levels up to the deepest one written are deleted; see RemoveZoomFiles.
GraphViewing::~GraphViewing() { RemoveZoomFiles(); }

void GraphViewing::SetPictureSize(int width, int height) {
  // A request for 500 x 300 becomes 664 x 384; an unchanged size returns without bumping the
  // revision.
  width = std::max(width, kPictureWidth);
  height = std::max(height, kPictureHeight);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Moving each comment to its own position clamps it to the new size: at 700 wide, a 50-wide
  // comment at x 900 goes back to 650.
  for (ViewerComment& comment : comments_) MoveComment(comment.number, comment.x, comment.y);
  Changed();
}

void GraphViewing::SetPhaseInDegrees(bool on) {
  engine_.phaseInDegrees = on;
  Changed();
}

void GraphViewing::SetValueLabels(bool on) {
  engine_.valueLabels = on;
  Changed();
}

void GraphViewing::SetLanguage(Language language) {
  language_ = language;
  engine_.language = language;
  Changed();
}

// --- the viewing --------------------------------------------------------------------------------

ViewerReply GraphViewing::Start(const GraphRequest& request) {
  // The marks are cleared first so that old characteristics never lie over new curves.
  marks_.clear();
  // Ending the running viewing unwinds its zooms, deletes its zoom files and drops its comments
  // and axis settings.
  if (viewing_) End(Esc);
  ViewerReply reply;
  engine_.language = language_;
  try {
    engine_.Load(request);
  } catch (const std::exception& error) {
    // A value beyond the 6-byte range: nothing of the request is shown.
    engine_.Load(GraphRequest{request.plotKind, request.drawingMode, {}});
    reply.message = error.what();
  }
  // The exit key starts as Esc again; selecting slot 1 also sets whether the cursor control is
  // usable.
  viewing_ = true;
  exitKey_ = Esc;
  SelectSlot(1);
  Changed();
  return reply;
}

ViewerReply GraphViewing::Press(int key) {
  // Without a viewing, or for key 0, the reply is empty and nothing changes.
  if (!viewing_ || key == 0) return {};
  ViewerReply reply;
  try {
    // Outside cursor mode, Enter does not act: the window asks for a file to save when the current
    // slot holds a curve, or to open otherwise, and then calls SaveAs or Open.
    if (key == Enter && !cursorActive_) {
      reply.ask = CurrentHoldsCurve() ? FileQuestion::SaveAs : FileQuestion::Open;
      return reply;
    }
    Act(key);
  } catch (const std::exception& error) {
    reply.message = error.what();
  }
  return reply;
}

void GraphViewing::Act(int key) {
  if (cursorActive_) {
    // The cross-hair takes the keys until Enter leaves it; Esc (sent by an axes or normalise
    // change) leaves it too.
    if (key == Enter || key == Esc)
      cursorActive_ = false;
    else
      StepCursor(key);
    return;
  }
  switch (key) {
    case Redraw:
      Changed();
      break;
    // ZoomOut sends this code itself, re-enabling the cursor control after a level is left.
    case ZoomedOut:
      cursorEnabled_ = true;
      Changed();
      break;
    case Tab:
    case Up:
    case Down:
      // With index -1 the cursor starts on point 0 and the key is applied as its first step, so Up
      // lands on point 1.
      if (CurrentHoldsCurve()) StartCursor(key, -1);
      break;
    case Left:
      // Slots wrap around: Left from slot 1 goes to the last slot, and Right from the last slot
      // goes to slot 1.
      SelectSlot(engine_.current == 1 ? kCurveSlots : engine_.current - 1);
      break;
    case Right:
      SelectSlot(engine_.current == kCurveSlots ? 1 : engine_.current + 1);
      break;
    case ZoomIn:
    case ZoomInCharacter:
      if (CurrentHoldsCurve()) {
        // The ZoomIn key reuses the rectangle ZoomInto last stored, but it writes no zoom file and
        // keeps the level, so only an exit key leaves this view.
        const Rectangle& r = zoomRectangle_;
        if (auto extract = engine_.ZoomExtract(r.x1, r.y1, r.x2, r.y2))
          ShowZoomed(std::move(*extract), engine_.ZoomBounds(r.x1, r.y1, r.x2, r.y2), zoomLevel_);
      }
      break;
    case Delete:
      if (CurrentHoldsCurve()) {
        engine_.Slot(engine_.current).Clear();
        cursorEnabled_ = false;
        Changed();
      }
      break;
    default:
      // Other keys are ignored; an exit key ends the viewing only when no zoomed view is shown,
      // otherwise it leaves the top view.
      if (!IsExitKey(key)) break;
      if (frames_.empty())
        End(key);
      else
        LeaveZoomedView();
      break;
  }
}

void GraphViewing::Close() {
  if (viewing_) End(Esc);
}

void GraphViewing::End(int key) {
  // The caller gets its own curves back, however deep the zoom went.
  while (!frames_.empty()) LeaveZoomedView();
  viewing_ = false;
  exitKey_ = key;
  cursorActive_ = false;
  // The axes and normalise setting go back to their defaults so the next Start begins unscaled.
  engine_.xAxis = {};
  engine_.yAxis = {};
  engine_.normalise = false;
  zoomTool_ = false;
  zoomLevel_ = 0;
  RemoveZoomFiles();
  comments_.clear();
  lastComment_ = 0;
  selectedComment_ = 0;
  Changed();
}

void GraphViewing::Changed() {
  // The revision grows on every call, so the window redraws even when only the layout was redone.
  ++revision_;
  engine_.Layout(width_, height_);
  // If the current curve shrinks to 10 points with the index at 40, the index becomes 9; an
  // emptied curve turns the cursor off.
  if (cursorActive_) {
    const int n = engine_.Slot(engine_.current).Count();
    if (n == 0)
      cursorActive_ = false;
    else
      cursorIndex_ = std::clamp(cursorIndex_, 0, n - 1);
  }
}

void GraphViewing::Draw(Canvas& canvas) {
  // The marks are drawn after the engine so they lie on top of the curves.
  engine_.Redraw(canvas, width_, height_);
  DrawMarks(canvas);
}

std::string GraphViewing::ScaleText(Axis axis) const {
  const bool anyCurve = std::any_of(engine_.curves.begin(), engine_.curves.end(),
                                    [](const Curve& c) { return !c.Empty(); });
  // Value labels are tested first: with them on there is no caption, even when no slot holds a
  // curve.
  if (engine_.valueLabels) return {};
  if (!anyCurve) return axis == Axis::X ? "Scale(X) " : "Scale(Y) ";
  return engine_.ScaleCaption(axis);
}

// --- slots --------------------------------------------------------------------------------------

void GraphViewing::SelectSlot(int slot) {
  // Slot numbers outside 1 to kCurveSlots are ignored.
  if (slot < 1 || slot > kCurveSlots) return;
  // The cross-hair belongs to the curve it was started on.
  if (slot != engine_.current) cursorActive_ = false;
  engine_.current = slot;
  // The cursor control follows the slot's caption, not its point count.
  cursorEnabled_ = !engine_.Slot(slot).caption.empty();
}

// --- point cursor -------------------------------------------------------------------------------

void GraphViewing::StartCursor(int firstKey, int startIndex) {
  // Callers check CurrentHoldsCurve first, so n is at least 1 here.
  const int n = engine_.Slot(engine_.current).Count();
  cursorActive_ = true;
  if (startIndex >= 0) {
    cursorIndex_ = std::min(startIndex, n - 1);
  } else {
    cursorIndex_ = 0;
    StepCursor(firstKey);
  }
}

void GraphViewing::StepCursor(int key) {
  const int n = engine_.Slot(engine_.current).Count();
  // Tab jumps a tenth of the curve ahead, only while a whole jump still fits.
  const int jump = static_cast<int>(std::lround(n / 10.0));
  if (key == Up)
    cursorIndex_ = std::min(cursorIndex_ + 1, n - 1);
  else if (key == Down)
    cursorIndex_ = std::max(cursorIndex_ - 1, 0);
  else if (key == Tab && cursorIndex_ < n - 1 - jump)
    cursorIndex_ += jump;
  else if (key == PgUp)
    cursorIndex_ = std::min(cursorIndex_ + std::max(jump, 1), n - 1);
  else if (key == PgDn)
    cursorIndex_ = std::max(cursorIndex_ - std::max(jump, 1), 0);
}

void GraphViewing::MoveCursorNear(int x, int y) {
  if (!viewing_ || !CurrentHoldsCurve()) return;
  const Curve& curve = engine_.Slot(engine_.current);
  // A best of -1 means no point has been measured yet. Squared pixel distances are kept in long
  // long, and the strict < keeps the first of equally near points.
  int nearest = 0;
  long long best = -1;
  for (int i = 0; i < curve.Count(); ++i) {
    const long long dx =
        engine_.PixelX(engine_.Transform(curve.x[i].ToDouble(), Axis::X, engine_.current)) - x;
    const long long dy =
        engine_.PixelY(engine_.Transform(curve.y[i].ToDouble(), Axis::Y, engine_.current)) - y;
    const long long distance = dx * dx + dy * dy;
    if (best < 0 || distance < best) {
      best = distance;
      nearest = i;
    }
  }
  // MoveCursorTo starts the cursor when it is off.
  MoveCursorTo(nearest);
}

void GraphViewing::MoveCursorTo(int index) {
  if (!viewing_ || !CurrentHoldsCurve() || index < 0) return;
  if (cursorActive_)
    cursorIndex_ = std::min(index, engine_.Slot(engine_.current).Count() - 1);
  else
    StartCursor(Up, index);
}

PointCursorMark GraphViewing::CursorMark() const {
  PointCursorMark mark;
  const Curve& curve = engine_.Slot(engine_.current);
  // The mark is not shown while the cursor is off or the current slot is empty.
  if (!cursorActive_ || curve.Empty()) return mark;
  const int i = std::clamp(cursorIndex_, 0, curve.Count() - 1);
  const double x = curve.x[i].ToDouble(), y = curve.y[i].ToDouble();
  mark.shown = true;
  mark.x = engine_.PixelX(engine_.Transform(x, Axis::X, engine_.current));
  mark.y = engine_.PixelY(engine_.Transform(y, Axis::Y, engine_.current));
  mark.xText = SignificantNumber(x, 6);
  // Only the Y readout is scaled by the phase factor; the pixel position uses the unscaled y.
  mark.yText = SignificantNumber(y * engine_.PhaseFactor(), 6);
  return mark;
}

// --- zoom ---------------------------------------------------------------------------------------

std::string GraphViewing::ZoomFileIn(const std::string& folder, int level) {
  // Level 2 in folder "v" gives "v/mpoint2.pnt".
  return (fs::path(folder) / ("mpoint" + std::to_string(level) + ".pnt")).string();
}

bool GraphViewing::IsZoomFile(const std::string& path) const {
  // A zoom file lives only in the private temporary folder; a name there is never a user's file.
  if (FolderOf(path) != FolderOf(fs::path(tempFolder_) / "x")) return false;
  const std::string name = fs::path(path).filename().string();
  static constexpr char kPrefix[] = "mpoint";
  // sizeof includes the terminating null, so the six prefix letters are compared. OR with 0x20
  // lowers ASCII capitals, so "MPoint3.PNT" matches, and so does any name starting with the
  // prefix.
  if (name.size() < sizeof kPrefix - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kPrefix; ++i)
    if ((name[i] | 0x20) != kPrefix[i]) return false;
  return true;
}

void GraphViewing::RemoveZoomFiles() {
  std::error_code ignored;
  // Removal errors such as an already deleted file are ignored; files of levels above
  // deepestZoomFile_ are not touched.
  for (int level = 1; level <= deepestZoomFile_; ++level) fs::remove(ZoomFile(level), ignored);
  deepestZoomFile_ = 0;
}

ViewerReply GraphViewing::ZoomInto(int x1, int y1, int x2, int y2) {
  if (!viewing_) return {};
  // The extract reads rectangles against the plot area of the smallest picture.
  const auto scaleX = [this](int x) {
    const int plotWidth = PlotRight() - PlotEngine::kLeft;
    return PlotEngine::kLeft +
           static_cast<int>(std::lround(double(x - PlotEngine::kLeft) *
                                        PlotEngine::kZoomOverlayWidth / plotWidth));
  };
  const auto scaleY = [this](int y) {
    const int plotHeight = PlotBottom() - PlotEngine::kTop;
    return PlotEngine::kTop +
           static_cast<int>(std::lround(double(y - PlotEngine::kTop) *
                                        PlotEngine::kZoomOverlayHeight / plotHeight));
  };
  x1 = scaleX(x1);
  x2 = scaleX(x2);
  y1 = scaleY(y1);
  y2 = scaleY(y2);
  // The rectangle is stored even when the slot is empty, so a later ZoomIn key reads it.
  zoomRectangle_ = {x1, y1, x2, y2};
  if (!CurrentHoldsCurve()) return {};
  // A rectangle with too few points makes no level: zoom-out would only read the same curve
  // back, into whatever slot is current by then.
  std::optional<Curve> extract = engine_.ZoomExtract(x1, y1, x2, y2);
  if (!extract) return {};
  const PlotEngine::ZoomWindow window = engine_.ZoomBounds(x1, y1, x2, y2);
  // The point cursor ends: its curve is put aside with the level.
  cursorActive_ = false;
  // The curve of this level comes back from its file on zoom-out.
  const int before = zoomLevel_;
  const std::string file = ZoomFile(zoomLevel_ + 1);
  // If the write fails, the reply carries the file name and error, and the level, frames and
  // current file stay as they were.
  ViewerReply reply = Write(file);
  if (!reply.unwrittenFile.empty()) return reply;
  ++zoomLevel_;
  deepestZoomFile_ = std::max(deepestZoomFile_, zoomLevel_);
  fileName_ = file;
  // The level from before the increment is stored so that ZoomOut recognises this view as the one
  // the last zoom made.
  ShowZoomed(std::move(*extract), window, before);
  return reply;
}

void GraphViewing::ShowZoomed(Curve extract, const PlotEngine::ZoomWindow& window,
                              int levelBefore) {
  // The slots are moved into the Frame and the engine's array is then reset, so the caller's
  // curves exist only in the Frame while the view is shown.
  frames_.push_back({std::move(engine_.curves), engine_.current, engine_.plotKind,
                     engine_.drawingMode, engine_.xAxis, engine_.yAxis, engine_.normalise,
                     levelBefore});
  // The extract alone. It is in plotted units already: a second logarithm or normalisation, or
  // the typed limits of the whole curve, would misplace it.
  engine_.curves = {};
  engine_.Slot(1) = std::move(extract);
  // The view is the rectangle: the curve is clipped at its edges.
  engine_.xAxis = {};
  engine_.yAxis = {};
  engine_.xAxis.minimum = window.fromX;
  engine_.xAxis.maximum = window.toX;
  engine_.yAxis.minimum = window.fromY;
  engine_.yAxis.maximum = window.toY;
  engine_.normalise = false;
  SelectSlot(1);
  Changed();
}

void GraphViewing::LeaveZoomedView() {
  // Callers check that frames_ is not empty first.
  Frame frame = std::move(frames_.back());
  frames_.pop_back();
  engine_.curves = std::move(frame.curves);
  engine_.plotKind = frame.plotKind;
  engine_.drawingMode = frame.drawingMode;
  engine_.xAxis = frame.xAxis;
  engine_.yAxis = frame.yAxis;
  engine_.normalise = frame.normalise;
  // The levels made inside the view go with it: their files hold curves of the view, and
  // zoom-out would write them over a slot of the caller's curves.
  zoomLevel_ = std::min(zoomLevel_, frame.levelBefore);
  SelectSlot(frame.current);
  Changed();
}

ViewerReply GraphViewing::ZoomOut() {
  if (!viewing_ || zoomLevel_ <= 0) return {};
  ViewerReply reply;
  // A ZoomInto from level 0 pushes a Frame with levelBefore 0 and sets level 1; here 0 == 1 - 1,
  // so the Frame is popped and the level drops to 0 inside LeaveZoomedView.
  if (!frames_.empty() && frames_.back().levelBefore == zoomLevel_ - 1) {
    // The view the last zoom made is left, every slot as it was before: the level's file holds
    // the same curve, and one Esc fewer is needed to get back.
    LeaveZoomedView();
  } else {
    // Otherwise the level's file is read into whatever slot is current, and the level goes down by
    // one.
    reply = Read(ZoomFile(zoomLevel_));
    --zoomLevel_;
  }
  // The zoom tool button is released once no level is left.
  if (zoomLevel_ == 0) zoomTool_ = false;
  Act(ZoomedOut);
  return reply;
}

// --- point files --------------------------------------------------------------------------------

ViewerReply GraphViewing::Read(const std::string& path) {
  ViewerReply reply;
  const PointFileResult result = ReadPointFile(path);
  Curve& slot = engine_.Slot(engine_.current);
  switch (result.status) {
    // A name the point-file reader rejects as not ".pnt" changes nothing and shows no message.
    case PointFileStatus::NotPntName:
      return reply;
    case PointFileStatus::Read:
      slot = result.curve;
      fileName_ = path;
      break;
    // The slot keeps its points but loses its caption, so the cursor control turns off and the
    // current file is not changed.
    case PointFileStatus::NotOurs:
      slot.caption.clear();
      break;
    default:
      // A damaged file leaves the slot as it was.
      reply.message = PointFileMessage(result.status);
      return reply;
  }
  cursorEnabled_ = !slot.caption.empty();
  Changed();
  return reply;
}

ViewerReply GraphViewing::Write(const std::string& path) {
  ViewerReply reply;
  try {
    // A failure is reported through unwrittenFile and writeError, not as a plain message.
    WritePointFile(path, engine_.Slot(engine_.current), engine_.Title(), variableStep_);
  } catch (const std::exception& error) {
    reply.unwrittenFile = path;
    reply.writeError = error.what();
  }
  return reply;
}

ViewerReply GraphViewing::Open(const std::string& path) {
  if (path.empty()) return {};
  return Read(path);
}

ViewerReply GraphViewing::Save() {
  // A zoom file is never a Save target; the window is asked for a name instead.
  if (!fileName_.empty() && !IsZoomFile(fileName_)) return Write(fileName_);
  ViewerReply reply;
  reply.ask = FileQuestion::SaveAs;
  return reply;
}

ViewerReply GraphViewing::SaveAs(std::string path) {
  if (path.empty()) return {};
  // The default extension, for a name that has none.
  const std::string name = fs::path(path).filename().string();
  // "run" becomes "run.pnt", "run." becomes "run.pnt" and "run.txt" stays as it is; only the file
  // name is checked, so a dot in a folder name does not count.
  if (name.find('.') == std::string::npos)
    path += ".pnt";
  else if (name.back() == '.')
    path += "pnt";
  ViewerReply reply = Write(path);
  // The current file changes only after a successful write.
  if (reply.unwrittenFile.empty()) fileName_ = path;
  return reply;
}

std::string GraphViewing::OpenStart() const {
  if (!pointsFolder_.empty()) {
    std::error_code ignored;
    // The folder is created on every call; a failure is ignored and the path is returned anyway.
    fs::create_directories(pointsFolder_, ignored);
  }
  return pointsFolder_;
}

std::string GraphViewing::SaveStart() const {
  // The save dialog starts at the user's current file; otherwise it starts in the points folder.
  return !fileName_.empty() && !IsZoomFile(fileName_) ? fileName_ : OpenStart();
}

// --- arithmetic, axes, normalise ----------------------------------------------------------------

ViewerReply GraphViewing::Solve(int a, CurveOperator op, int b) {
  if (!viewing_) return {};
  // The cross-hair is dropped before any slot can change, and it stays off even when the
  // combination fails.
  cursorActive_ = false;
  ViewerReply reply;
  const ArithmeticResult result = CombineCurves(engine_, a, op, b, language_);
  if (!result.ok)
    reply.message = result.message;
  else
    Changed();
  return reply;
}

void GraphViewing::SetNormalise(bool on) {
  engine_.normalise = on;
  cursorActive_ = false;
  Changed();
}

void GraphViewing::SetAxes(const AxisSettings& x, const AxisSettings& y) {
  engine_.xAxis = x;
  engine_.yAxis = y;
  cursorActive_ = false;
  Changed();
}

// --- comments -----------------------------------------------------------------------------------

ViewerComment* GraphViewing::Comment(int number) {
  for (ViewerComment& comment : comments_)
    if (comment.number == number) return &comment;
  return nullptr;
}

int GraphViewing::CreateComment(std::string text) {
  ViewerComment comment;
  // Numbers start at 1 and grow by one; destroying a comment does not lower lastComment_, so
  // numbers are reused only after End resets it.
  comment.number = ++lastComment_;
  comment.text = std::move(text);
  // The new comment's size is zero until SetCommentSize, so its position is not clamped yet.
  comment.x = comment.y = kCommentStart;
  comments_.push_back(std::move(comment));
  selectedComment_ = lastComment_;
  return lastComment_;
}

void GraphViewing::SelectComment(int number) {
  if (Comment(number)) selectedComment_ = number;
}

void GraphViewing::SetCommentText(std::string text) {
  if (ViewerComment* comment = Comment(selectedComment_)) comment->text = std::move(text);
}

void GraphViewing::SetCommentSize(int number, int width, int height) {
  ViewerComment* comment = Comment(number);
  if (!comment) return;
  comment->width = std::max(0, width);
  comment->height = std::max(0, height);
  // Moving the comment to its own position applies the new size to the clamp.
  MoveComment(number, comment->x, comment->y);
}

void GraphViewing::MoveComment(int number, int x, int y) {
  ViewerComment* comment = Comment(number);
  if (!comment) return;
  // On a 664-wide picture, a 100-wide comment at x 600 moves to 564; a comment wider than the
  // picture goes to x 0.
  comment->x = std::clamp(x, 0, std::max(0, width_ - comment->width));
  comment->y = std::clamp(y, 0, std::max(0, height_ - comment->height));
}

void GraphViewing::DestroyComment() {
  std::erase_if(comments_, [this](const ViewerComment& comment) {
    return comment.number == selectedComment_;
  });
  // A selection of 0 matches no comment, because numbers start at 1.
  selectedComment_ = 0;
}

// --- step-response characteristics ---------------------------------------------------------------

namespace {

// y of a curve at x, read on the straight line between the samples around it.
double ValueAt(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
  // xs must be ascending for lower_bound. With xs {0, 1, 2}, ys {0, 10, 20} and x 1.5, the result
  // is 10 + 10 * 0.5 = 15; an x outside the range gives the end value.
  const auto upper = std::lower_bound(xs.begin(), xs.end(), x);
  if (upper == xs.begin()) return ys.front();
  if (upper == xs.end()) return ys.back();
  const size_t i = size_t(upper - xs.begin());
  // Two samples at the same x would divide by zero, so the right one's y is returned.
  if (xs[i] == xs[i - 1]) return ys[i];
  return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
}

std::vector<double> Values(const std::vector<Real48>& values, int count) {
  std::vector<double> out;
  // Only the first count values are converted to double.
  for (int i = 0; i < count; ++i) out.push_back(values[size_t(i)].ToDouble());
  return out;
}

}  // namespace

std::vector<std::string> GraphViewing::Characteristics(double band) {
  marks_.clear();
  const Curve& curve = engine_.Slot(engine_.current);
  // An empty slot yields a single line and leaves no marks.
  if (curve.Empty()) return {"The current slot holds no curve"};
  const std::vector<double> xs = Values(curve.x, curve.Count()),
                            ys = Values(curve.y, curve.Count());
  StepInfoOptions options;
  options.band = band;
  const Curve& first = engine_.Slot(1);
  // For plotKind 1 and a current slot other than 1, slot 1's last y becomes the input level
  // against which the current curve is measured.
  if (engine_.plotKind == 1 && engine_.current != 1 && !first.Empty())
    options.inputLevel = first.y[size_t(first.Count() - 1)].ToDouble();
  const StepInfo info = ComputeStepInfo(xs, ys, options);
  if (info.error.empty()) {
    const std::pair<std::optional<double>, const char*> points[] = {
        {info.riseStart, "10%"}, {info.riseEnd, "90%"}, {info.settlingTime, "ts"}};
    // Points are marked only when there is no error, and each only if it was found; the peak is
    // marked in every case.
    for (const auto& [at, label] : points)
      if (at) marks_.push_back({*at, ValueAt(xs, ys, *at), label});
  }
  marks_.push_back({info.peakTime, info.peak, "peak"});
  marksSlot_ = engine_.current;
  marksDepth_ = frames_.size();
  // The slot, the zoom depth and a copy of the curve let MarkPixels hide the marks once any of
  // them changes.
  marked_ = curve;
  Changed();
  return StepInfoLines(info, band);
}

std::vector<std::pair<int, int>> GraphViewing::MarkPixels() const {
  std::vector<std::pair<int, int>> pixels;
  if (marks_.empty() || frames_.size() != marksDepth_) return pixels;
  const Curve& curve = engine_.Slot(marksSlot_);
  // The points are compared by value, so a curve changed by Solve or Read hides the marks;
  // captions are not compared.
  if (curve.x != marked_.x || curve.y != marked_.y) return pixels;
  for (const CharacteristicMark& mark : marks_)
    pixels.emplace_back(engine_.PixelX(engine_.Transform(mark.x, Axis::X, marksSlot_)),
                        engine_.PixelY(engine_.Transform(mark.y, Axis::Y, marksSlot_)));
  return pixels;
}

void GraphViewing::DrawMarks(Canvas& canvas) const {
  const auto pixels = MarkPixels();
  if (pixels.empty()) return;
  const Color color = GraphColor(15);
  canvas.SetPen(color);
  canvas.SetBrush(engine_.style.background);
  canvas.SetTextColor(color);
  canvas.SetFont("Tahoma", 8);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const auto [x, y] = pixels[i];
    // Marks outside the plot area are skipped so they are not drawn over the margins.
    if (x < PlotEngine::kLeft || x > PlotRight() || y < PlotEngine::kTop || y > PlotBottom())
      continue;
    // Each mark is a 9-pixel circle, with its label to its upper right.
    canvas.Ellipse(x - 4, y - 4, x + 5, y + 5);
    canvas.TextOut(x + 6, y - 14, marks_[i].label);
  }
}

}  // namespace veltan
