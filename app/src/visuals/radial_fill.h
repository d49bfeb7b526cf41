#pragma once

#include <QGradient>
#include <QImage>
#include <QPointF>
#include <QRect>

#include <array>
#include <cstdint>

// A disc filled with a radial gradient, painted straight into an ARGB32
// premultiplied image, source-over, with an antialiased rim. QPainter does
// the same fill through its generic span functions and hands large ones to a
// thread pool in slices of 64 rows; the nebula's two discs a frame are then
// most of the picture's cost.
class RadialFill {
 public:
  static constexpr int tableSize = 1024;

  // The gradient's colours at t = i / (tableSize − 1), premultiplied, as
  // QPainter interpolates them.
  static std::array<std::uint32_t, tableSize> colourTable(const QGradient& gradient);

  // Fills the disc of `radius` about `centre` (in the image's pixels) with
  // the gradient of `table` centred on `gradientCentre` and reaching its last
  // colour at `gradientRadius` (pad beyond). Returns the pixels it changed.
  static QRect fillDisc(QImage& image, QPointF centre, double radius, QPointF gradientCentre,
                        double gradientRadius, const std::array<std::uint32_t, tableSize>& table);
};
