/*
 * Paints the button face, then a blue bar `filled_` pixels wide (cut at the widget width, none
 * when `filled_` ≤ 0), then a one-pixel border.
 */
#include "shell/forms/ProgressStrip.h"

#include <QPainter>
#include <algorithm>

namespace veltan {

void ProgressStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  if (filled_ > 0) painter.fillRect(0, 0, std::min(filled_, width()), height(), QColor(0, 0, 255));
  painter.setPen(palette().mid().color());
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace veltan
