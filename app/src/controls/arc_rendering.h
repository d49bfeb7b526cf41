#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace arcs {

// The share of a full circle that the progress indicator's arc covers, and
// where it starts (degrees, clockwise from twelve o'clock) before it turns.
inline constexpr double sweepDegrees = 270;

// The progress indicator's arc drawn into an image of `pixels` device pixels:
// a round-capped stroke of `strokeWidth` device pixels inside the image's
// square, its start turned clockwise by `turnDegrees` from twelve o'clock,
// antialiased. Drawn afresh for each angle, it keeps the same thickness and
// smooth edges at every point of its turn.
QImage renderArc(QSize pixels, double strokeWidth, const QColor& color, double turnDegrees);

}  // namespace arcs
