// A picture kept as its drawing calls, so it can be shown at any scale and printed at any
// resolution: the scheme drawing. What a later opaque fill covers is forgotten, so redrawing a
// part over and over does not make the picture grow.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Canvas.h"

namespace veltan {

class PictureCanvas final : public Canvas {
 public:
  PictureCanvas() = default;

  void SetPen(Color color, int width = 1) override;
  void SetPenStyle(PenStyle style) override;
  void SetBrush(Color color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void SetFont(const std::string& family, int size, bool bold = false) override;
  void SetTextColor(Color color) override;
  void TextOut(int x, int y, const std::string& utf8) override;
  int TextWidth(const std::string& utf8) override;
  void SetClip(int left, int top, int right, int bottom) override;
  void ResetClip() override;
  // Tells whoever shows the picture that the area was drawn anew.
  void Invalidate(int left, int top, int right, int bottom) override {
    if (onInvalidate) onInvalidate(QRect(QPoint(left, top), QPoint(right, bottom)));
  }
  std::function<void(const QRect&)> onInvalidate;

  // Forgets everything drawn.
  void Clear();
  // Draws every call that reaches into `area` (picture pixels) through `painter`, whose
  // transform takes picture pixels to its device.
  void Replay(QPainter& painter, const QRect& area) const;
  // Calls kept.
  int Size() const { return static_cast<int>(calls_.size()); }

 private:
  struct State {
    Color pen = 0;
    int penWidth = 1;
    PenStyle penStyle = PenStyle::Solid;
    Color brush = 0xFFFFFF;
    std::string family = "DejaVu Sans";
    int fontSize = 8;
    bool bold = false;
    Color text = 0;
    bool clipped = false;
    QRect clip;
    auto Key() const {
      return std::tuple(pen, penWidth, static_cast<int>(penStyle), brush, family, fontSize, bold,
                        text, clipped, clip.x(), clip.y(), clip.width(), clip.height());
    }
    bool operator<(const State& other) const { return Key() < other.Key(); }
  };
  enum class Kind { Line, Rectangle, Fill, Ellipse, Text };
  struct Call {
    Kind kind;
    int state;
    QRect box;  // the pixels it may touch
    int x1, y1, x2, y2;
    std::string text;
  };

  void Add(Kind kind, QRect box, int x1, int y1, int x2, int y2, std::string text = {});
  int StateIndex();

  State current_;
  QPoint position_;
  std::vector<State> states_;
  std::map<State, int> stateIndex_;
  std::vector<Call> calls_;
};

}  // namespace veltan
