// A Canvas that writes an SVG document: the graphs of the batch tool.
#pragma once

#include <sstream>
#include <string>

#include "platform/Canvas.h"

namespace veltan {

class SvgCanvas final : public Canvas {
 public:
  SvgCanvas(int width, int height);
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
  // The finished document.
  std::string Document() const;

 private:
  // The stroke-dasharray attribute of the pen's pattern ("" when solid).
  std::string Dashes() const;
  int width_, height_;
  PenStyle style_ = PenStyle::Solid;
  double dashOffset_ = 0;  // length drawn since the last MoveTo
  std::ostringstream body_;
  Color pen_ = 0, brush_ = 0xFFFFFF, text_ = 0;
  int penWidth_ = 1, fontSize_ = 8, x_ = 0, y_ = 0;
  bool bold_ = false;
  int clips_ = 0;  // clip paths defined so far
  bool clipped_ = false;
  std::string font_ = "DejaVu Sans";
};

}  // namespace veltan
