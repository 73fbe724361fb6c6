// Where a window opens beside another without covering it.
#pragma once

#include <QRect>
#include <QSize>

namespace veltan {

// The frame for a window of `wanted` frame size beside `anchor` on `screen`: on the right when it
// fits there, else on the left when it fits there, else on the side with more room, narrowed to
// that room (never below `minimumWidth`, where it covers the anchor as little as the screen
// allows). Top aligned with the anchor, kept on the screen.
QRect PlaceBeside(const QRect& anchor, QSize wanted, int minimumWidth, const QRect& screen);

}  // namespace veltan
