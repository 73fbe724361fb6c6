// The drawing surface: the scheme window, a print image or an SVG file draw through this.
#pragma once

#include <cstdint>
#include <string>

namespace veltan {

// 0xRRGGBB.
using Color = std::uint32_t;

enum class PenStyle { Solid, Dash, Dot, DashDot };

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void SetPen(Color color, int width = 1) = 0;
  // The pattern of the lines drawn from now on (surfaces without patterns draw them solid).
  virtual void SetPenStyle(PenStyle /*style*/) {}
  virtual void SetBrush(Color color) = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // Inclusive corners, outline with the pen and fill with the brush.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  // Inclusive corners, filled with the brush, no outline.
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  // Inclusive bounding box, outline with the pen and fill with the brush.
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  virtual void SetFont(const std::string& family, int size, bool bold = false) = 0;
  virtual void SetTextColor(Color color) = 0;
  // Text with its top-left corner at (x, y), transparent background.
  virtual void TextOut(int x, int y, const std::string& utf8) = 0;
  // Width in pixels of the text in the current font.
  virtual int TextWidth(const std::string& utf8) = 0;
  // Limits drawing to the inclusive rectangle until ResetClip (surfaces without clipping ignore
  // it).
  virtual void SetClip(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
  virtual void ResetClip() {}
  // The inclusive rectangle was drawn anew: a surface shown on the screen repaints it at the next
  // event processing (others ignore it).
  virtual void Invalidate(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
};

// The scheme palette: colour i of the drawing (pens of recording pictures and lines).
Color SchemePaletteColor(int index);

}  // namespace veltan
