/*
 * Tests an SVG canvas by drawing rectangles, lines, an ellipse, text, clip regions and a whole
 * plot, then reading Document() and checking exact attribute strings in it. Every document also
 * goes through CheckWellFormed. That checker first validates the bytes as UTF-8 with no forbidden
 * control characters. It then walks the text and tags, keeping a stack of element names that are
 * still open. Each test builds its own canvas, so no state is shared between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphs/PlotEngine.h"
#include "graphs/SvgCanvas.h"

namespace veltan {
namespace {

// A small XML checker: every element closes in order, attributes are quoted, character data and
// attribute values hold only well-formed references and no markup characters, and the text is
// valid UTF-8 without the control characters XML forbids. Returns "" or what is wrong.
std::string CheckWellFormed(const std::string& xml) {
  // First pass checks only the encoding: the lead byte gives the sequence length, and each
  // continuation byte must match 10xxxxxx. Example: 'Ж' is D0 96, D0 >= 0xC2 gives length 2, and
  // 96 & C0 == 80 passes.
  for (size_t i = 0; i < xml.size();) {
    const auto c = static_cast<unsigned char>(xml[i]);
    int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > xml.size()) return "bad UTF-8 at " + std::to_string(i);
    for (int k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(xml[i + k]) & 0xC0) != 0x80)
        return "bad UTF-8 at " + std::to_string(i);
    // A multi-byte lead is at least 0xC2, so only single-byte characters reach this test; tab,
    // newline and carriage return are the allowed controls.
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t')
      return "control character at " + std::to_string(i);
    i += length;
  }
  // Any '&' must begin one of the five predefined entity names ending at the next ';'. A numeric
  // reference such as "&#65;" is therefore reported as unknown.
  auto checkReferences = [](const std::string& text) -> std::string {
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '<' || text[i] == '>') return "markup in text: " + text;
      if (text[i] != '&') continue;
      const auto end = text.find(';', i);
      if (end == std::string::npos) return "unterminated reference: " + text;
      const std::string name = text.substr(i + 1, end - i - 1);
      if (name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos")
        return "unknown reference &" + name + ";";
    }
    return "";
  };
  // open holds the unclosed element names with the innermost last; root notes that a top-level
  // element has been seen, so a second one at depth zero fails.
  std::vector<std::string> open;
  size_t i = 0;
  bool root = false;
  while (i < xml.size()) {
    const auto lt = xml.find('<', i);
    const std::string text = xml.substr(i, lt == std::string::npos ? std::string::npos : lt - i);
    if (auto error = checkReferences(text); !error.empty()) return error;
    if (lt == std::string::npos) break;
    // The XML declaration and DOCTYPE are skipped up to their first '>' and their content is not
    // checked.
    if (xml.compare(lt, 2, "<?") == 0 || xml.compare(lt, 2, "<!") == 0) {
      i = xml.find('>', lt) + 1;
      continue;
    }
    // Walk the tag, skipping quoted attribute values.
    size_t j = lt + 1;
    std::string tag;
    while (j < xml.size() && xml[j] != '>') {
      if (xml[j] == '"') {
        const auto close = xml.find('"', j + 1);
        if (close == std::string::npos) return "unterminated attribute";
        if (auto error = checkReferences(xml.substr(j + 1, close - j - 1)); !error.empty())
          return error;
        // A value is replaced by an empty pair of quotes, so a '/' or '>' inside it can neither
        // end the tag nor make the element look self-closing.
        tag += "\"\"";
        j = close + 1;
        continue;
      }
      if (xml[j] == '<') return "'<' inside a tag";
      tag += xml[j++];
    }
    if (j >= xml.size()) return "unterminated tag";
    i = j + 1;
    if (tag[0] == '/') {
      const std::string name = tag.substr(1);
      if (open.empty() || open.back() != name) return "mismatched </" + name + ">";
      open.pop_back();
      continue;
    }
    // The name ends at the first space, newline or '/': `rect x=""/` gives "rect", and the
    // trailing '/' keeps it off the stack.
    const std::string name = tag.substr(0, tag.find_first_of(" \n/"));
    if (open.empty()) {
      if (root) return "second root element " + name;
      root = true;
    }
    if (tag.back() != '/') open.push_back(name);
  }
  if (!open.empty()) return "unclosed <" + open.back() + ">";
  return root ? "" : "no root element";
}

TEST(SvgCanvasTest, DocumentIsStandaloneSvgWithEveryKindOfShape) {
  SvgCanvas svg(120, 80);
  svg.SetBrush(0x000000);
  // Inclusive corners 0..119 and 0..79 give width 120 and height 80; without a stroke there is no
  // half-pixel shift.
  svg.FillRect(0, 0, 119, 79);
  svg.SetPen(0x808080, 1);
  svg.Rectangle(10, 10, 50, 40);
  svg.MoveTo(0, 5);
  svg.LineTo(20, 5);
  svg.SetPen(0x00FF00, 3);
  // Width 3 is odd too, so the end point 20,25 still shifts by 0.5 to 20.5,25.5.
  svg.LineTo(20, 25);
  svg.Ellipse(60, 10, 70, 20);
  svg.SetFont("DejaVu Sans", 8, true);
  svg.SetTextColor(0x00FFFF);
  svg.TextOut(5, 60, " 1");
  const std::string doc = svg.Document();
  EXPECT_EQ(CheckWellFormed(doc), "") << doc;
  // rfind with position 0 matches only when the document starts with the declaration.
  EXPECT_EQ(doc.rfind("<?xml version=\"1.0\"", 0), 0u);
  EXPECT_NE(doc.find("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\""), std::string::npos);
  EXPECT_NE(doc.find("xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"120\" "
                     "height=\"80\" viewBox=\"0 0 120 80\""),
            std::string::npos);
  // Inclusive corners; odd-width strokes sit on pixel centres so 1-px lines stay crisp.
  EXPECT_NE(doc.find("<rect x=\"0\" y=\"0\" width=\"120\" height=\"80\" fill=\"#000000\"/>"),
            std::string::npos);
  // Corners 10..50 give width 40; the fill is the brush set before FillRect, and the 1-px pen
  // shifts x and y to 10.5.
  EXPECT_NE(doc.find("<rect x=\"10.5\" y=\"10.5\" width=\"40\" height=\"30\" fill=\"#000000\" "
                     "stroke=\"#808080\" stroke-width=\"1\"/>"),
            std::string::npos);
  EXPECT_NE(doc.find("<line x1=\"0.5\" y1=\"5.5\" x2=\"20.5\" y2=\"5.5\" stroke=\"#808080\" "
                     "stroke-width=\"1\""),
            std::string::npos);
  // The line continues from where the last one ended.
  EXPECT_NE(doc.find("<line x1=\"20.5\" y1=\"5.5\" x2=\"20.5\" y2=\"25.5\" stroke=\"#00FF00\" "
                     "stroke-width=\"3\""),
            std::string::npos);
  // Corners 60..70 give centre 65 and radius (70 - 60) / 2 = 5; the odd pen width adds 0.5 to the
  // centre.
  EXPECT_NE(doc.find("<ellipse cx=\"65.5\" cy=\"15.5\" rx=\"5\" ry=\"5\""), std::string::npos);
  // Leading blanks of labels are kept.
  EXPECT_NE(doc.find("font-weight=\"bold\" fill=\"#00FFFF\" xml:space=\"preserve\"> 1</text>"),
            std::string::npos);
}

TEST(SvgCanvasTest, TextIsEscapedAndKeptWellFormed) {
  const struct {
    std::string text, written;
  } cases[] = {
      {"a<b & c>d", "a&lt;b &amp; c&gt;d"},
      {"\"Q\" 'q'", "&quot;Q&quot; &apos;q&apos;"},
      {"</text><script>", "&lt;/text&gt;&lt;script&gt;"},
      {"Переходный процесс", "Переходный процесс"},
      {"bell\x07 nul", "bell nul"},                            // controls XML forbids are dropped
      {"bad\xFF\xC3 end", "bad\xEF\xBF\xBD\xEF\xBF\xBD end"},  // malformed UTF-8 replaced
      {"cut\xD0", "cut\xEF\xBF\xBD"},
  };
  // The font name holds '&' and quotes, so every case also checks escaping inside an attribute
  // value. The invalid lead \xFF, the \xC3 cut off by a space and the trailing \xD0 each become
  // the same three-byte sequence.
  for (const auto& c : cases) {
    SvgCanvas svg(10, 10);
    svg.SetFont("Sans & \"Serif\"", 8);
    svg.TextOut(1, 1, c.text);
    const std::string doc = svg.Document();
    EXPECT_EQ(CheckWellFormed(doc), "") << c.text;
    EXPECT_NE(doc.find(">" + c.written + "</text>"), std::string::npos) << doc;
    EXPECT_NE(doc.find("font-family=\"Sans &amp; &quot;Serif&quot;\""), std::string::npos);
  }
}

TEST(SvgCanvasTest, TextWidthGrowsWithCharactersAndSize) {
  SvgCanvas svg(10, 10);
  svg.SetFont("DejaVu Sans", 8);
  const int eight = svg.TextWidth("12345");
  EXPECT_GT(eight, 0);
  // Each Cyrillic letter takes two bytes, so equal widths show the measure counts characters.
  EXPECT_EQ(svg.TextWidth("ЖЖЖЖЖ"), eight);  // characters, not bytes
  svg.SetFont("DejaVu Sans", 16);
  // Doubling the font size doubles the width, within 1 for rounding.
  EXPECT_NEAR(svg.TextWidth("12345"), 2 * eight, 1);
  EXPECT_EQ(svg.TextWidth(""), 0);
}

TEST(SvgCanvasTest, ClippingWrapsTheClippedDrawing) {
  SvgCanvas svg(50, 50);
  // Inclusive 5..14 and 5..24 give the clip rectangle 10 by 20 with id clip1; the next clip is
  // numbered clip2.
  svg.SetClip(5, 5, 14, 24);
  svg.MoveTo(0, 0);
  svg.LineTo(49, 49);
  svg.SetClip(0, 0, 9, 9);  // a new clip ends the previous one
  svg.FillRect(0, 0, 49, 49);
  const std::string doc = svg.Document();  // the open group is closed
  EXPECT_EQ(CheckWellFormed(doc), "") << doc;
  EXPECT_NE(doc.find("<clipPath id=\"clip1\"><rect x=\"5\" y=\"5\" width=\"10\" height=\"20\"/>"),
            std::string::npos);
  EXPECT_NE(doc.find("<g clip-path=\"url(#clip2)\">"), std::string::npos);
  svg.ResetClip();
  // A second ResetClip with no clip open must not add a stray closing tag.
  svg.ResetClip();
  EXPECT_EQ(CheckWellFormed(svg.Document()), "");
}

TEST(SvgCanvasTest, PlotDrawsIntoAWellFormedDocument) {
  PlotEngine engine;
  engine.normalise = true;
  engine.Slot(1).x = {0, 1, 2, 3};
  engine.Slot(1).y = {0, 1, 4, 9};
  engine.Slot(2).x = {0, 1, 2, 3};
  // A value of 1e30 under normalisation must still yield a document that passes the checker.
  engine.Slot(2).y = {-1, -2, 3, 1e30};
  SvgCanvas svg(668, 448);
  engine.Redraw(svg, 668, 448);
  const std::string doc = svg.Document();
  EXPECT_EQ(CheckWellFormed(doc), "");
  EXPECT_NE(doc.find("stroke=\"#00FF00\""), std::string::npos);  // slot 1 in lime
  EXPECT_NE(doc.find("stroke=\"#FF0000\""), std::string::npos);  // slot 2 in red
}

}  // namespace
}  // namespace veltan
