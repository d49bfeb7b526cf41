/*
 * Draws the progress indicator's arc into a transparent image. The arc is centred in the image's
 * largest square and inset by half the stroke, so the whole stroke stays inside.
 */
#include "arc_rendering.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace arcs {

QImage renderArc(QSize pixels, double strokeWidth, const QColor& color, double turnDegrees) {
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const double side = std::min(pixels.width(), pixels.height());
  // A zero-sized image or a non-positive stroke width gives the transparent image unpainted.
  if (side <= 0 || strokeWidth <= 0) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, strokeWidth);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  const double inset = strokeWidth / 2;
  const QRectF circle((pixels.width() - side) / 2 + inset, (pixels.height() - side) / 2 + inset,
                      side - strokeWidth, side - strokeWidth);
  // QPainter counts sixteenths of a degree, anticlockwise from three o'clock.
  const double start = 90 - std::fmod(turnDegrees, 360.0);
  // With turnDegrees 30, start is 60: the arc begins at one o'clock, and the span of -4320
  // sixteenths runs clockwise through 270 degrees.
  painter.drawArc(circle, static_cast<int>(std::lround(start * 16)),
                  static_cast<int>(std::lround(-sweepDegrees * 16)));
  painter.end();
  return image;
}

}  // namespace arcs
