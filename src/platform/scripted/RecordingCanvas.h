// A canvas that keeps every drawing call as text, so tests see what would be drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace veltan {

class RecordingCanvas final : public Canvas {
 public:
  std::vector<std::string> calls;

  void SetPen(Color color, int width) override;
  void SetBrush(Color color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void SetFont(const std::string& family, int size, bool bold) override;
  void SetTextColor(Color color) override;
  // Approximates a text as six pixels a character.
  int TextWidth(const std::string& utf8) override;
  void TextOut(int x, int y, const std::string& utf8) override;
  void Clear() { calls.clear(); }
};

}  // namespace veltan
