/*
 * Records Canvas drawing calls as SVG 1.1 elements in a string stream, and wraps them in a
 * document of the constructor's size only when Document is called. Pen, brush, font and text
 * colour are state set beforehand and read by each shape or text call. The current point from
 * MoveTo and LineTo, together with a running dash offset, lets a patterned polyline drawn segment
 * by segment keep its pattern. SetClip opens a clipped group that ResetClip, the next SetClip or
 * Document closes, so groups never nest.
 */
#include "graphs/SvgCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace veltan {

namespace {

// Font sizes are points; the document's unit is the pixel at 96 per inch.
double PixelSize(int points) { return std::max(1, points) * 4.0 / 3.0; }
// Ascent and average advance of the sans fonts used, in ems.
constexpr double kAscent = 0.93, kAdvance = 0.6;

// Only the low 24 bits are printed, so any bits above the RGB value are dropped; 0x00FFFF gives
// "#00FFFF".
std::string Hex(Color color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", color & 0xFFFFFF);
  return text;
}

// Ten significant digits write half-pixel coordinates such as 10.5 without trailing zeros.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// A stroke of odd width is centred on pixel centres, so it covers whole pixels.
double Offset(int penWidth) { return penWidth % 2 ? 0.5 : 0.0; }

// UTF-8 text as XML character data: markup characters escaped, characters XML forbids (C0
// controls other than tab, line feed and carriage return) dropped, malformed sequences replaced
// with U+FFFD so the document stays well-formed whatever the text held.
std::string XmlText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  const size_t size = utf8.size();
  for (size_t i = 0; i < size;) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&apos;";
          break;
        default:
          if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // Length and smallest code point of a well-formed sequence led by c.
    int length = 0;
    char32_t code = 0, least = 0;
    // Lead bytes C0 and C1 could only start overlong two-byte forms and F5..FF would exceed
    // U+10FFFF, so they keep length 0 and are replaced, as are stray continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2, code = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, code = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, code = c & 0x07, least = 0x10000;
    }
    // A sequence cut off by the end of the string fails here.
    bool valid = length > 0 && i + length <= size;
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms fail the least check: E0 80 80 decodes to 0, below 0x800. Surrogates and the
    // noncharacters U+FFFE and U+FFFF are refused as well.
    valid = valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
            code != 0xFFFE && code != 0xFFFF;
    if (valid) {
      out.append(utf8, i, length);
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      // Only the lead byte is consumed, so the bytes after it are examined again on their own.
      ++i;
    }
  }
  return out;
}

}  // namespace

SvgCanvas::SvgCanvas(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)) {}

void SvgCanvas::SetPen(Color color, int width) {
  pen_ = color;
  // A zero or negative width is drawn as 1.
  penWidth_ = std::max(1, width);
}

void SvgCanvas::SetPenStyle(PenStyle style) { style_ = style; }

std::string SvgCanvas::Dashes() const {
  // Lengths in multiples of the pen width, as the desktop draws them.
  const int w = penWidth_;
  // The offset is rounded to two decimals and left out at zero, so the first segment after MoveTo
  // starts its pattern fresh.
  const std::string offset =
      dashOffset_ > 0 ? " stroke-dashoffset=\"" + Number(std::round(dashOffset_ * 100) / 100) + "\""
                      : "";
  switch (style_) {
    case PenStyle::Dash:
      return " stroke-dasharray=\"" + std::to_string(4 * w) + " " + std::to_string(2 * w) + "\"" +
             offset;
    case PenStyle::Dot:
      return " stroke-dasharray=\"" + std::to_string(w) + " " + std::to_string(2 * w) + "\"" +
             offset;
    case PenStyle::DashDot:
      return " stroke-dasharray=\"" + std::to_string(4 * w) + " " + std::to_string(2 * w) + " " +
             std::to_string(w) + " " + std::to_string(2 * w) + "\"" + offset;
    default:
      return "";
  }
}

void SvgCanvas::SetBrush(Color color) { brush_ = color; }

void SvgCanvas::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
  // A new start point begins a new pattern.
  dashOffset_ = 0;
}

void SvgCanvas::LineTo(int x, int y) {
  // Each LineTo becomes its own line element; square caps extend both ends by half the pen width,
  // so consecutive segments meet without gaps.
  const double o = Offset(penWidth_);
  body_ << "<line x1=\"" << Number(x_ + o) << "\" y1=\"" << Number(y_ + o) << "\" x2=\""
        << Number(x + o) << "\" y2=\"" << Number(y + o) << "\" stroke=\"" << Hex(pen_)
        << "\" stroke-width=\"" << penWidth_ << "\" stroke-linecap=\"square\"" << Dashes()
        << "/>\n";
  // A patterned line drawn in short pieces goes on with its pattern where the last piece ended.
  if (style_ != PenStyle::Solid) dashOffset_ += std::hypot(x - x_, y - y_);
  x_ = x;
  y_ = y;
}

void SvgCanvas::Rectangle(int left, int top, int right, int bottom) {
  // Corners may come in either order. Width is right - left here, with the stroke centred by the
  // offset, while FillRect below counts both edge pixels.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const double o = Offset(penWidth_);
  body_ << "<rect x=\"" << Number(left + o) << "\" y=\"" << Number(top + o) << "\" width=\""
        << right - left << "\" height=\"" << bottom - top << "\" fill=\"" << Hex(brush_)
        << "\" stroke=\"" << Hex(pen_) << "\" stroke-width=\"" << penWidth_ << "\"/>\n";
}

void SvgCanvas::FillRect(int left, int top, int right, int bottom) {
  if (right < left || bottom < top) return;
  // Right and bottom are inclusive: FillRect(0, 0, 9, 9) fills 10 x 10 pixels, with no stroke.
  body_ << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << right - left + 1
        << "\" height=\"" << bottom - top + 1 << "\" fill=\"" << Hex(brush_) << "\"/>\n";
}

void SvgCanvas::Ellipse(int left, int top, int right, int bottom) {
  const double o = Offset(penWidth_);
  // The bounding box's centre and half its sides give cx, cy, rx and ry; abs keeps the radii
  // positive for reversed corners.
  body_ << "<ellipse cx=\"" << Number((left + right) / 2.0 + o) << "\" cy=\""
        << Number((top + bottom) / 2.0 + o) << "\" rx=\"" << Number(std::abs(right - left) / 2.0)
        << "\" ry=\"" << Number(std::abs(bottom - top) / 2.0) << "\" fill=\"" << Hex(brush_)
        << "\" stroke=\"" << Hex(pen_) << "\" stroke-width=\"" << penWidth_ << "\"/>\n";
}

void SvgCanvas::SetFont(const std::string& family, int size, bool bold) {
  font_ = family;
  fontSize_ = size;
  bold_ = bold;
}

void SvgCanvas::SetTextColor(Color color) { text_ = color; }

void SvgCanvas::TextOut(int x, int y, const std::string& utf8) {
  // At 12 points px is 16, so the baseline lands at y + 14.88.
  const double px = PixelSize(fontSize_);
  // SVG places text by its baseline; the canvas by the top-left corner.
  body_ << "<text x=\"" << x << "\" y=\"" << Number(std::round((y + kAscent * px) * 100) / 100)
        << "\" font-family=\"" << XmlText(font_) << "\" font-size=\"" << Number(px) << "\""
        << (bold_ ? " font-weight=\"bold\"" : "") << " fill=\"" << Hex(text_)
        << "\" xml:space=\"preserve\">" << XmlText(utf8) << "</text>\n";
}

int SvgCanvas::TextWidth(const std::string& utf8) {
  // Counting the bytes that are not UTF-8 continuation bytes counts code points. "abc" at 12
  // points is 3 * 0.6 * 16 = 28.8, returned as 29.
  int characters = 0;
  for (unsigned char c : utf8) characters += (c & 0xC0) != 0x80;
  return static_cast<int>(std::lround(characters * kAdvance * PixelSize(fontSize_)));
}

void SvgCanvas::SetClip(int left, int top, int right, int bottom) {
  // Closing any open group first keeps clip groups flat; each clip takes a fresh id, so no
  // clipPath id is defined twice.
  ResetClip();
  const int id = ++clips_;
  // Right and bottom are inclusive as in FillRect; an inverted rectangle gives zero size and hides
  // everything drawn until the clip is reset.
  body_ << "<clipPath id=\"clip" << id << "\"><rect x=\"" << left << "\" y=\"" << top
        << "\" width=\"" << std::max(0, right - left + 1) << "\" height=\""
        << std::max(0, bottom - top + 1) << "\"/></clipPath>\n<g clip-path=\"url(#clip" << id
        << ")\">\n";
  clipped_ = true;
}

void SvgCanvas::ResetClip() {
  // Without an open group there is nothing to close, so repeated calls add no stray closing tag.
  if (!clipped_) return;
  body_ << "</g>\n";
  clipped_ = false;
}

std::string SvgCanvas::Document() const {
  std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
      "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
  // The viewBox matches the width and height, so one user unit is one canvas pixel; crispEdges
  // asks renderers to favour sharp edges over antialiasing.
  document += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
              std::to_string(width_) + "\" height=\"" + std::to_string(height_) +
              "\" viewBox=\"0 0 " + std::to_string(width_) + " " + std::to_string(height_) +
              "\" shape-rendering=\"crispEdges\">\n";
  document += body_.str();
  // An open clip is closed only in the returned text; body_ and clipped_ stay as they were, so
  // drawing may go on and Document may be called again.
  if (clipped_) document += "</g>\n";
  document += "</svg>\n";
  return document;
}

}  // namespace veltan
