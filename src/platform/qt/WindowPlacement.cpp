/*
 * Computes a window frame beside an anchor. It picks a side by the free room there, then clamps
 * width, height and position to the screen.
 */
#include "platform/qt/WindowPlacement.h"

#include <algorithm>

namespace veltan {

QRect PlaceBeside(const QRect& anchor, QSize wanted, int minimumWidth, const QRect& screen) {
  const int roomRight = screen.right() - anchor.right();
  const int roomLeft = anchor.left() - screen.left();
  const bool fitsRight = roomRight >= wanted.width();
  // Left is chosen when the window does not fit on the right but fits on the left, or when it fits
  // on neither side and the left has more room.
  const bool right = fitsRight || (roomLeft < wanted.width() && roomRight >= roomLeft);
  const int room = right ? roomRight : roomLeft;
  // E.g. wanted 600, room 300, minimum 400 gives max(300, 400) = 400, wider than the room, so the
  // frame overlaps the anchor.
  const int width =
      std::min(wanted.width(), std::max(room, std::min(minimumWidth, wanted.width())));
  QRect frame(0, 0, std::min(width, screen.width()), std::min(wanted.height(), screen.height()));
  frame.moveLeft(right ? std::min(anchor.right() + 1, screen.right() - frame.width() + 1)
                       : std::max(screen.left(), anchor.left() - frame.width()));
  frame.moveTop(std::clamp(anchor.top(), screen.top(), screen.bottom() - frame.height() + 1));
  return frame;
}

}  // namespace veltan
