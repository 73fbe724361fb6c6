/*
 * Turns each drawing call into one text line in `calls`, so a test can compare what was drawn as
 * plain strings. Colors are written as six uppercase hex digits and coordinates as decimals
 * separated by spaces, so MoveTo(3, 4) records "move 3 4". TextWidth records nothing: it measures
 * text by counting characters.
 */
#include "platform/scripted/RecordingCanvas.h"

#include <cstdio>

namespace veltan {

namespace {
// Puts one space before each value, so ("rect", {1, 2, 3, 4}) gives "rect 1 2 3 4".
std::string Format(const char* name, std::initializer_list<long> values) {
  std::string s = name;
  for (long v : values) s += " " + std::to_string(v);
  return s;
}
}  // namespace

void RecordingCanvas::SetPen(Color color, int width) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "pen %06X %d", color, width);
  calls.push_back(buffer);
}
void RecordingCanvas::SetBrush(Color color) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "brush %06X", color);
  calls.push_back(buffer);
}
void RecordingCanvas::MoveTo(int x, int y) { calls.push_back(Format("move", {x, y})); }
void RecordingCanvas::LineTo(int x, int y) { calls.push_back(Format("line", {x, y})); }
void RecordingCanvas::Rectangle(int l, int t, int r, int b) {
  calls.push_back(Format("rect", {l, t, r, b}));
}
void RecordingCanvas::FillRect(int l, int t, int r, int b) {
  calls.push_back(Format("fill", {l, t, r, b}));
}
void RecordingCanvas::Ellipse(int l, int t, int r, int b) {
  calls.push_back(Format("ellipse", {l, t, r, b}));
}
void RecordingCanvas::SetTextColor(Color color) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "textcolor %06X", color);
  calls.push_back(buffer);
}
int RecordingCanvas::TextWidth(const std::string& utf8) {
  int characters = 0;
  // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted, so "aé" (three bytes)
  // counts as 2 characters and measures 12.
  for (unsigned char c : utf8) characters += (c & 0xC0) != 0x80;
  return 6 * characters;
}
void RecordingCanvas::SetFont(const std::string& family, int size, bool bold) {
  calls.push_back("font " + family + " " + std::to_string(size) + (bold ? " bold" : ""));
}
void RecordingCanvas::TextOut(int x, int y, const std::string& utf8) {
  calls.push_back(Format("text", {x, y}) + " " + utf8);
}

}  // namespace veltan
