/*
 * Implements three display blocks: a dial, a number and three lamps. Step copies the first input
 * to the output (dial and number) or sets lamp states, records that something is there to show,
 * and draws when the run gives a picture and marks a display frame. Refresh redraws from that kept
 * state, and ResetState clears it. PlaceOf and ClearPlace give the dial and the number the same
 * framed rectangle; the lamps paint only their own circles.
 */
#include "blocks/Visualizers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "blocks/ParameterDialogs.h"
#include "platform/Canvas.h"
#include "scheme/Scheme.h"

namespace veltan {

namespace {

constexpr ParameterDeclaration kPointer[] = {{"Min", "Min", 0}, {"Max", "Max", 1}};
constexpr ParameterDeclaration kDiode[] = {
    {"LevUp 1", "LevUp 1", 1}, {"LevUp 2", "LevUp 2", 1}, {"LevUp 3", "LevUp 3", 1}};

constexpr Extended kPi = 3.14159265358979323846L;
constexpr Color kInk = 0x000000, kPaper = 0xFFFFFF, kNeedle = 0xC00000;
constexpr Color kLampColors[] = {0xFF0000, 0x00C000, 0xFFFF00};
constexpr Color kLampBelow = 0x800080;
// Lamp centres in the block's picture, and their radius.
constexpr int kLampX[] = {14, 31, 48};
constexpr int kLampY = 18, kLampRadius = 5;

struct Place {
  int left, top, right, bottom;
};

// The place is a 60 by 30 pixel rectangle, inset one pixel from the corner of the block's top-left
// cell.
Place PlaceOf(const BlockObject& block) {
  const int x = CellWidth * block.Column, y = CellHeight * block.Row;
  return {x + 1, y + 1, x + 61, y + 31};
}

// Clears the block's place and frames it.
void ClearPlace(Canvas& canvas, const Place& place) {
  canvas.SetPen(kInk);
  canvas.SetBrush(kPaper);
  canvas.Rectangle(place.left, place.top, place.right, place.bottom);
}

static_assert(std::string_view(kPointer[PointerVisualizer::kMax].name) == "Max");

}  // namespace

// --- 145 --------------------------------------------------------------------------------------

PointerVisualizer::PointerVisualizer() : BlockObject(kPointer) {}

void PointerVisualizer::Open(OpenContext& context) {
  // The dialog asks for Max before Min.
  EditParametersInOrder(context, *this, {kMax, kMin});
}

Extended PointerVisualizer::NeedleAngle(Extended v) const {
  const Extended min = Param(kMin), max = Param(kMax);
  // With Min = 0 and Max = 10, v = 5 gives pi/2 (needle straight up); v = -3 gives a negative
  // angle, which is clamped to 0. Step makes Max differ from Min before its own draw.
  const Extended angle = (v - min) * kPi / (max - min);
  return std::clamp<Extended>(angle, 0, kPi);
}

void PointerVisualizer::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  Output = Inputs[0]->Output;
  // Writes into the stored parameter, so the change outlasts the step. Min = Max = 5 becomes Min =
  // 4.
  if (Param(kMax) == Param(kMin)) Parameters()[kMin].value = Param(kMax) - 1;
  shown_ = true;
  if (run.picture && run.displayFrame) Draw(*run.picture);
}

void PointerVisualizer::ResetState(const RunContext&) {
  Output = 0;
  shown_ = false;
}

void PointerVisualizer::Refresh(Canvas& canvas, const RunContext&) {
  if (shown_) Draw(canvas);
}

void PointerVisualizer::Draw(Canvas& canvas) const {
  const Place place = PlaceOf(*this);
  ClearPlace(canvas, place);
  // The centre sits at the bottom middle of the place, so the dial is an upper half circle. The
  // lambdas subtract because angle 0 points left and screen y grows downward.
  const int cx = CellWidth * Column + 31, cy = CellHeight * Row + 31;
  auto x = [&](Extended r, Extended angle) {
    return cx - static_cast<int>(std::lround(r * std::cos(angle)));
  };
  auto y = [&](Extended r, Extended angle) {
    return cy - static_cast<int>(std::lround(r * std::sin(angle)));
  };
  // Eleven ticks at multiples of pi/10, each from radius 31 in to radius 25.
  for (int i = 0; i <= 10; ++i) {
    const Extended angle = 0.1L * i * kPi;
    canvas.MoveTo(x(31, angle), y(31, angle));
    canvas.LineTo(x(25, angle), y(25, angle));
  }
  const Extended needle = NeedleAngle(Output);
  canvas.SetPen(kNeedle);
  canvas.MoveTo(cx, cy);
  // The needle runs out to radius 26 and then back to one pixel left of the centre, which draws it
  // as a narrow wedge.
  canvas.LineTo(x(26, needle), y(26, needle));
  canvas.LineTo(CellWidth * Column + 30, cy);
  canvas.Invalidate(place.left, place.top, place.right, place.bottom);
}

// --- 146 --------------------------------------------------------------------------------------

std::string DigitalVisualizer::DisplayText(Extended v) {
  constexpr size_t kWidth = 7;
  // Rounds to 5 decimals: 3.14159265 becomes 314159.265, rounds to 314159 and scales back to
  // 3.14159.
  Extended rounded = std::round(v * 100000) * 1e-5L;
  if (rounded == 0) rounded = 0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15Lg", rounded);
  std::string text = buffer;
  // The length of the part before any '.', 'e' or 'E'; for "-12.5" it is 3. The sign counts, so
  // -1234567 goes to exponent form.
  const size_t whole = std::min(text.find_first_of(".eE"), text.size());
  if (whole <= kWidth && text.find_first_of("eE") == std::string::npos) {
    // Plain text is cut to 7 characters. "123456.7" is cut to "123456.", and the trailing dot is
    // then dropped.
    text.resize(std::min(text.size(), kWidth));
    if (text.back() == '.') text.pop_back();
    return text;
  }
  // As many decimals as fit, down to none.
  for (int decimals = 5; decimals >= 0; --decimals) {
    std::snprintf(buffer, sizeof buffer, "%.*LE", decimals, rounded);
    if (std::string(buffer).size() <= kWidth || decimals == 0) return buffer;
  }
  return buffer;
}

void DigitalVisualizer::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  Output = Inputs[0]->Output;
  shown_ = true;
  if (run.picture && run.displayFrame) Draw(*run.picture);
}

void DigitalVisualizer::ResetState(const RunContext&) {
  Output = 0;
  shown_ = false;
}

void DigitalVisualizer::Refresh(Canvas& canvas, const RunContext&) {
  if (shown_) Draw(canvas);
}

void DigitalVisualizer::Draw(Canvas& canvas) const {
  const Place place = PlaceOf(*this);
  ClearPlace(canvas, place);
  canvas.SetFont("Tahoma", 8);
  canvas.SetTextColor(kInk);
  canvas.TextOut(CellWidth * Column + 3, CellHeight * Row + 9, DisplayText(Output));
  canvas.Invalidate(place.left, place.top, place.right, place.bottom);
}

// --- 147 --------------------------------------------------------------------------------------

DiodeVisualizer::DiodeVisualizer() : BlockObject(kDiode) {}

void DiodeVisualizer::Step(const RunContext& run) {
  bool driven = false;
  for (int j = 0; j < 3; ++j) {
    const BlockObject* input = Inputs[j];
    if (!input) continue;
    const int code = input->Code;
    // A plain input or the first selector maps to lamp 0, the next two selectors to lamps 1 and 2,
    // and any other selector to -1.
    const int lamp = !IsSelector(code) || code == kFirstSelector ? 0
                     : code == kFirstSelector + 1                ? 1
                     : code == kFirstSelector + 2                ? 2
                                                                 : -1;
    if (lamp < 0) continue;  // a selector this block does not use
    // The lamp index is also the index of its LevUp parameter. With LevUp 1 = 1, an input of 0.5
    // shows lamp 0 purple. If two inputs map to the same lamp, the later one decides.
    lamps_[lamp] = Extended(input->Output) >= Param(lamp) ? kLit : kBelow;
    driven = true;
  }
  // Draws only when at least one input drove a lamp this step.
  if (driven && run.picture && run.displayFrame) Draw(*run.picture);
}

void DiodeVisualizer::ResetState(const RunContext&) {
  Output = 0;
  lamps_.fill(kDark);
}

// Needs no shown flag, because Draw skips every dark lamp.
void DiodeVisualizer::Refresh(Canvas& canvas, const RunContext&) { Draw(canvas); }

void DiodeVisualizer::Draw(Canvas& canvas) const {
  const int x = CellWidth * Column, y = CellHeight * Row;
  canvas.SetPen(kInk);
  for (int i = 0; i < 3; ++i) {
    // A dark lamp is skipped and its area is left as it is, not painted over.
    if (lamps_[i] == kDark) continue;
    canvas.SetBrush(lamps_[i] == kLit ? kLampColors[i] : kLampBelow);
    const int cx = x + kLampX[i], cy = y + kLampY;
    canvas.Ellipse(cx - kLampRadius, cy - kLampRadius, cx + kLampRadius, cy + kLampRadius);
    canvas.Invalidate(cx - kLampRadius, cy - kLampRadius, cx + kLampRadius, cy + kLampRadius);
  }
}

}  // namespace veltan
