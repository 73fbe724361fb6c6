/*
 * Draws every curve of the request into one rectangle with a shared scale. The range is found over
 * all points, a dotted 10 x 10 grid and the four end values are drawn, and each curve is drawn as
 * a polyline with its caption along the bottom edge.
 */
#include "shell/forms/GraphDialog.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace veltan {

GraphDialog::GraphDialog(const GraphRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
  setWindowTitle(tr("Graph viewer"));
  resize(720, 480);
}

void GraphDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Qt::white);
  // The margins leave room for the y values on the left, and for the x values and captions below.
  const QRect area = rect().adjusted(60, 20, -20, -50);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  for (const auto& curve : request_.curves)
    for (size_t i = 0; i < curve.x.size(); ++i) {
      // The first point seeds all four bounds, so the range never has to include zero.
      if (!any) minX = maxX = curve.x[i], minY = maxY = curve.y[i], any = true;
      minX = std::min(minX, curve.x[i]);
      maxX = std::max(maxX, curve.x[i]);
      minY = std::min(minY, curve.y[i]);
      maxY = std::max(maxY, curve.y[i]);
    }
  if (!any) return;
  // A range of zero width is widened by one so the scaling does not divide by zero: every y equal
  // to 3 gives 3..4, and the curve lies along the bottom edge.
  if (maxX == minX) maxX = minX + 1;
  if (maxY == minY) maxY = minY + 1;
  auto px = [&](double x) { return area.left() + (x - minX) / (maxX - minX) * area.width(); };
  // Screen y grows downwards, so minY maps to the bottom of the area and maxY to its top.
  auto py = [&](double y) { return area.bottom() - (y - minY) / (maxY - minY) * area.height(); };
  painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
  // Eleven lines in each direction, at tenths of the area, the first and last lying on its border.
  for (int i = 0; i <= 10; ++i) {
    const double gx = area.left() + area.width() * i / 10.0;
    const double gy = area.top() + area.height() * i / 10.0;
    painter.drawLine(QPointF(gx, area.top()), QPointF(gx, area.bottom()));
    painter.drawLine(QPointF(area.left(), gy), QPointF(area.right(), gy));
  }
  painter.setPen(Qt::black);
  painter.drawRect(area);
  painter.drawText(QRect(0, area.bottom() + 4, area.left() - 4, 16), Qt::AlignRight,
                   QString::number(minY, 'g', 4));
  painter.drawText(QRect(0, area.top() - 8, area.left() - 4, 16), Qt::AlignRight,
                   QString::number(maxY, 'g', 4));
  painter.drawText(QRect(area.left() - 30, area.bottom() + 4, 60, 16), Qt::AlignCenter,
                   QString::number(minX, 'g', 4));
  painter.drawText(QRect(area.right() - 30, area.bottom() + 4, 60, 16), Qt::AlignCenter,
                   QString::number(maxX, 'g', 4));
  const QColor colors[] = {QColor(0, 0, 200), QColor(200, 0, 0), QColor(0, 140, 0)};
  int legend = area.left();
  for (size_t c = 0; c < request_.curves.size(); ++c) {
    const auto& curve = request_.curves[c];
    if (curve.x.empty()) continue;
    QPainterPath path(QPointF(px(curve.x[0]), py(curve.y[0])));
    for (size_t i = 1; i < curve.x.size(); ++i) path.lineTo(px(curve.x[i]), py(curve.y[i]));
    // Colours repeat by index modulo three: the fourth curve is drawn blue like the first.
    painter.setPen(QPen(colors[c % 3], 1.5));
    painter.drawPath(path);
    // Captions are placed 140 pixels apart. A curve without points is skipped and takes no caption
    // slot.
    painter.drawText(legend, height() - 12, QString::fromStdString(curve.caption));
    legend += 140;
  }
}

}  // namespace veltan
