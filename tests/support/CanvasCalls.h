// The calls a RecordingCanvas kept, turned back into what they draw: every line segment, box and
// text with the pen, brush or text colour it is drawn in.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/scripted/RecordingCanvas.h"

namespace veltan::testing {

struct DrawnSegment {
  int x1, y1, x2, y2;
  Color pen;
  int width;
};

struct DrawnBox {  // rect, fill and ellipse
  std::string kind;
  int left, top, right, bottom;
  Color pen, brush;
};

struct DrawnText {
  int x, y;
  std::string text;
  Color color;
};

struct CanvasCalls {
  std::vector<DrawnSegment> segments;
  std::vector<DrawnBox> boxes;
  std::vector<DrawnText> texts;

  explicit CanvasCalls(const RecordingCanvas& canvas) {
    Color pen = 0, brush = 0, text = 0;
    int width = 1, x = 0, y = 0;
    for (const std::string& call : canvas.calls) {
      std::istringstream in(call);
      std::string name;
      in >> name;
      if (name == "pen") {
        in >> std::hex >> pen >> std::dec >> width;
      } else if (name == "brush") {
        in >> std::hex >> brush;
      } else if (name == "textcolor") {
        in >> std::hex >> text;
      } else if (name == "move") {
        in >> x >> y;
      } else if (name == "line") {
        int x2, y2;
        in >> x2 >> y2;
        segments.push_back({x, y, x2, y2, pen, width});
        x = x2;
        y = y2;
      } else if (name == "rect" || name == "fill" || name == "ellipse") {
        DrawnBox b{name, 0, 0, 0, 0, pen, brush};
        in >> b.left >> b.top >> b.right >> b.bottom;
        boxes.push_back(b);
      } else if (name == "text") {
        DrawnText t{0, 0, "", text};
        in >> t.x >> t.y;
        std::getline(in, t.text);
        t.text.erase(0, 1);
        texts.push_back(t);
      }
    }
  }
};

}  // namespace veltan::testing
