/*
 * Records drawing calls as a picture and replays them onto a painter later. Each call keeps its
 * kind, coordinates, text and an index into a table of distinct drawing states, so calls that
 * share a pen, brush, font, text colour and clip share one entry; the setters change only the
 * current state. Each call also keeps a box, the clipped area it may touch. Calls whose box is
 * empty are dropped, a large fill drops earlier calls it hides, and Replay skips calls outside the
 * area being painted.
 */
#include "platform/qt/PictureCanvas.h"

#include <QFontMetrics>
#include <algorithm>

#include "platform/VectorState.h"
#include "platform/qt/QtCanvas.h"

namespace veltan {

// The engine calls a canvas outside any event, so each call that reaches the toolkit's
// text or raster routines returns with the vector state cleared.
namespace {

// A fill at least this large (in pixels) is worth looking for the calls it covers.
constexpr int kCoveringArea = 200;

// Corners may come in either order: (10, 5, 2, 8) gives the rectangle from (2, 5) to (10, 8).
QRect Inclusive(int left, int top, int right, int bottom) {
  return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
               QPoint(std::max(left, right), std::max(top, bottom)));
}

}  // namespace

// Appends the current state on its first use, so each index stays valid until Clear empties both
// tables together.
int PictureCanvas::StateIndex() {
  const auto found = stateIndex_.find(current_);
  if (found != stateIndex_.end()) return found->second;
  const int index = static_cast<int>(states_.size());
  states_.push_back(current_);
  stateIndex_.emplace(current_, index);
  return index;
}

void PictureCanvas::Add(Kind kind, QRect box, int x1, int y1, int x2, int y2, std::string text) {
  // A call that lies wholly outside the clip, or whose box is empty, is not recorded.
  if (current_.clipped) box &= current_.clip;
  if (box.isEmpty()) return;
  calls_.push_back({kind, StateIndex(), box, x1, y1, x2, y2, std::move(text)});
}

void PictureCanvas::SetPen(Color color, int width) {
  current_.pen = color;
  current_.penWidth = width;
}

void PictureCanvas::SetPenStyle(PenStyle style) { current_.penStyle = style; }

void PictureCanvas::SetBrush(Color color) { current_.brush = color; }

void PictureCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void PictureCanvas::LineTo(int x, int y) {
  // The box grows by the pen width on each side so a wide pen's strokes stay inside it.
  const int margin = current_.penWidth;
  Add(Kind::Line,
      Inclusive(position_.x(), position_.y(), x, y).adjusted(-margin, -margin, margin, margin),
      position_.x(), position_.y(), x, y);
  position_ = QPoint(x, y);
}

void PictureCanvas::Rectangle(int left, int top, int right, int bottom) {
  const int margin = current_.penWidth;
  Add(Kind::Rectangle,
      Inclusive(left, top, right, bottom).adjusted(-margin, -margin, margin, margin), left, top,
      right, bottom);
}

void PictureCanvas::FillRect(int left, int top, int right, int bottom) {
  QRect covered = Inclusive(left, top, right, bottom);
  if (current_.clipped) covered &= current_.clip;
  if (covered.isEmpty()) return;
  // A fill of at least 200 pixels erases recorded calls whose boxes lie wholly inside it, since it
  // is drawn over them; a 10 by 20 fill does this, a 10 by 10 fill does not.
  if (covered.width() * covered.height() >= kCoveringArea)
    std::erase_if(calls_, [&](const Call& call) { return covered.contains(call.box); });
  Add(Kind::Fill, covered, left, top, right, bottom);
}

void PictureCanvas::Ellipse(int left, int top, int right, int bottom) {
  const int margin = current_.penWidth;
  Add(Kind::Ellipse, Inclusive(left, top, right, bottom).adjusted(-margin, -margin, margin, margin),
      left, top, right, bottom);
}

void PictureCanvas::SetFont(const std::string& family, int size, bool bold) {
  current_.family = family;
  current_.fontSize = size;
  current_.bold = bold;
}

void PictureCanvas::SetTextColor(Color color) { current_.text = color; }

void PictureCanvas::TextOut(int x, int y, const std::string& utf8) {
  VectorStateGuard guard;
  // The box is measured with the font's metrics when the text is recorded, which reaches the
  // toolkit.
  const QFontMetrics metrics(CanvasFont(current_.family, current_.fontSize, current_.bold));
  const QString text = QString::fromStdString(utf8);
  // Glyphs may reach a little beyond the advance and the line height.
  const QRect box(x - 2, y - 2, metrics.horizontalAdvance(text) + 5, metrics.height() + 4);
  Add(Kind::Text, box, x, y, 0, 0, utf8);
}

int PictureCanvas::TextWidth(const std::string& utf8) {
  VectorStateGuard guard;
  return QFontMetrics(CanvasFont(current_.family, current_.fontSize, current_.bold))
      .horizontalAdvance(QString::fromStdString(utf8));
}

void PictureCanvas::SetClip(int left, int top, int right, int bottom) {
  current_.clipped = true;
  current_.clip = Inclusive(left, top, right, bottom);
}

void PictureCanvas::ResetClip() { current_.clipped = false; }

// The current state and pen position survive, so later calls draw with the state set before.
void PictureCanvas::Clear() {
  calls_.clear();
  states_.clear();
  stateIndex_.clear();
}

void PictureCanvas::Replay(QPainter& painter, const QRect& area) const {
  VectorStateGuard guard;
  painter.save();
  QtCanvas canvas(painter);
  // -1 matches no state index, so the first call drawn applies its state.
  int applied = -1;
  bool clipped = false;
  for (const Call& call : calls_) {
    if (!call.box.intersects(area)) continue;
    if (call.state != applied) {
      const State& state = states_[call.state];
      // A clip of the picture narrows whatever clip the caller has set.
      if (clipped) painter.restore();
      clipped = state.clipped;
      if (clipped) {
        painter.save();
        painter.setClipRect(QRectF(state.clip), Qt::IntersectClip);
      }
      canvas.SetPenStyle(state.penStyle);
      canvas.SetPen(state.pen, state.penWidth);
      canvas.SetBrush(state.brush);
      canvas.SetFont(state.family, state.fontSize, state.bold);
      canvas.SetTextColor(state.text);
      applied = call.state;
    }
    switch (call.kind) {
      case Kind::Line:
        canvas.MoveTo(call.x1, call.y1);
        canvas.LineTo(call.x2, call.y2);
        break;
      case Kind::Rectangle:
        canvas.Rectangle(call.x1, call.y1, call.x2, call.y2);
        break;
      case Kind::Fill:
        canvas.FillRect(call.x1, call.y1, call.x2, call.y2);
        break;
      case Kind::Ellipse:
        canvas.Ellipse(call.x1, call.y1, call.x2, call.y2);
        break;
      case Kind::Text:
        canvas.TextOut(call.x1, call.y1, call.text);
        break;
    }
  }
  if (clipped) painter.restore();
  // Returns the painter to the caller's pen, brush, font and clip.
  painter.restore();
}

}  // namespace veltan
