// The drawing kit of the element pictures: one ink, coordinates relative to the element's
// top-left pixel, and nothing allocated while drawing (texts are short and stay in place).
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "platform/Canvas.h"

namespace veltan {

struct PicturePoint {
  int x, y;
};

// One piece of a formula: text at a font size, raised (negative) or lowered by `rise` pixels.
struct FormulaPiece {
  const char* text;
  int size;
  int rise = 0;
};

inline constexpr char kPictureFont[] = "DejaVu Sans";

class PicturePen {
 public:
  PicturePen(Canvas& canvas, int x, int y, Color ink, Color paper)
      : canvas_(canvas), x_(x), y_(y), ink_(ink), paper_(paper) {}

  void Width(int width) { canvas_.SetPen(ink_, width); }
  void Line(int x1, int y1, int x2, int y2) {
    canvas_.MoveTo(x_ + x1, y_ + y1);
    canvas_.LineTo(x_ + x2, y_ + y2);
  }
  void Polyline(std::initializer_list<PicturePoint> points) {
    bool first = true;
    for (const PicturePoint& p : points) {
      if (first)
        canvas_.MoveTo(x_ + p.x, y_ + p.y);
      else
        canvas_.LineTo(x_ + p.x, y_ + p.y);
      first = false;
    }
  }
  // A polyline that lifts the pen at each kPenUp.
  static constexpr PicturePoint kPenUp{-1000, -1000};
  void Path(std::span<const PicturePoint> points);
  void MoveTo(int x, int y) { canvas_.MoveTo(x_ + x, y_ + y); }
  void LineTo(int x, int y) { canvas_.LineTo(x_ + x, y_ + y); }
  // Outline only (the inside keeps what is there).
  void Outline(int left, int top, int right, int bottom) {
    Polyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
  }
  // Filled with the ink.
  void Fill(int left, int top, int right, int bottom) {
    canvas_.SetBrush(ink_);
    canvas_.FillRect(x_ + left, y_ + top, x_ + right, y_ + bottom);
  }
  // A circle of radius r: hollow (filled with the paper) or solid.
  void Circle(int cx, int cy, int r, bool solid) {
    canvas_.SetBrush(solid ? ink_ : paper_);
    canvas_.Ellipse(x_ + cx - r, y_ + cy - r, x_ + cx + r, y_ + cy + r);
  }
  // A solid triangle pointing right, left, up or down with its tip at (tx, ty).
  void Head(int tx, int ty, int dx, int dy, int length, int half);

  // Text with its top at `top`, centred on cx; a left-aligned variant.
  void Text(int cx, int top, const char* utf8, int size);
  void TextLeft(int left, int top, const char* utf8, int size);
  // A formula of pieces laid out in a row and centred on cx.
  void Formula(int cx, int top, std::span<const FormulaPiece> pieces);
  void Formula(int cx, int top, std::initializer_list<FormulaPiece> pieces) {
    Formula(cx, top, std::span<const FormulaPiece>(pieces.begin(), pieces.size()));
  }
  // The numerator over a fraction bar over the denominator, centred on cx.
  void Fraction(int cx, std::span<const FormulaPiece> numerator,
                std::span<const FormulaPiece> denominator);

 private:
  static constexpr std::size_t kMaxPieces = 8;
  void Font(int size);
  // Widths of the pieces into `widths` (kMaxPieces at most); their sum.
  int Measure(std::span<const FormulaPiece> pieces, int* widths);
  void Put(int left, int top, std::span<const FormulaPiece> pieces, const int* widths);

  Canvas& canvas_;
  int x_, y_;
  Color ink_, paper_;
  int fontSize_ = 0;
};

// The picture of a block (codes 22..147): its frame of 62 x 32 and the drawing inside.
void DrawBlockPicture(Canvas& canvas, int code, int x, int y, Color ink, Color paper);

}  // namespace veltan
