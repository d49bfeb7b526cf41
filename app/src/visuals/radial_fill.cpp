/*
 * Paints radial-gradient discs without QPainter. colourTable renders a gradient once into a
 * 1024-entry table of premultiplied colours by letting QPainter fill a one-row strip. fillDisc
 * then walks the disc row by row: it turns each pixel's distance from the gradient centre into a
 * table index, fades the one-pixel rim by coverage, and hands the row to blendOver. Pixels are
 * read and written as raw 32-bit words, so the image must be premultiplied ARGB32 as the header
 * states.
 */
#include "app/src/visuals/radial_fill.h"

#include "app/src/visuals/premultiplied_blend.h"
#include "app/src/visuals/premultiplied_pixel.h"
#include "app/src/visuals/vector_clones.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

std::array<std::uint32_t, RadialFill::tableSize> RadialFill::colourTable(
    const QGradient& gradient) {
  // Pixel i of a linear gradient from x = 0.5 to x = size − 0.5 is sampled
  // at its centre, t = i / (size − 1).
  QLinearGradient line(QPointF(0.5, 0.0), QPointF(tableSize - 0.5, 0.0));
  // Only the stops and the interpolation mode are carried over. The table always spans t from 0 to
  // 1, whatever the source gradient's geometry.
  line.setStops(gradient.stops());
  line.setInterpolationMode(gradient.interpolationMode());
  QImage strip(tableSize, 1, QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  {
    QPainter painter(&strip);
    // Source mode stores the gradient's pixels as they are instead of blending them over the
    // transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(strip.rect(), line);
  }
  std::array<std::uint32_t, tableSize> table{};
  const auto* row = reinterpret_cast<const std::uint32_t*>(strip.constScanLine(0));
  std::copy(row, row + tableSize, table.begin());
  return table;
}

VISUALS_VECTOR_CLONES QRect
RadialFill::fillDisc(QImage& image, QPointF centre, double radius, QPointF gradientCentre,
                     double gradientRadius, const std::array<std::uint32_t, tableSize>& table) {
  // Non-positive radii return an empty rect. This also keeps toIndex from dividing by zero.
  if (radius <= 0.0 || gradientRadius <= 0.0) return {};
  // The rim is antialiased over one pixel: coverage 1 − (d − r + ½).
  const double reach = radius + 0.5;
  // Rows are clipped to the image here, and columns per row below.
  const int top = std::max(0, static_cast<int>(std::floor(centre.y() - reach)));
  const int bottom = std::min(image.height() - 1, static_cast<int>(std::ceil(centre.y() + reach)));
  // Turns a distance into a table index. At gradientRadius 100, a pixel 50 away maps to 511.5 +
  // 0.5, which is entry 512. Anything at 100 or more clamps to entry 1023, giving the pad.
  const float toIndex = static_cast<float>((tableSize - 1) / gradientRadius);
  // When the centres coincide, the rim distances also serve as gradient distances, which saves a
  // second square root per pixel.
  const bool concentric = gradientCentre == centre;
  const float cx = static_cast<float>(centre.x());
  const float gx = static_cast<float>(gradientCentre.x());
  const float edge = static_cast<float>(reach);
  std::vector<float> distances;
  std::vector<float> positions;
  std::vector<std::uint32_t> colours;
  QRect changed;
  for (int y = top; y <= bottom; ++y) {
    const double py = y + 0.5;
    const double dy = py - centre.y();
    // The half chord of the disc widened by the rim, taken at this row's pixel centres. Rows that
    // miss it are skipped.
    const double span = reach * reach - dy * dy;
    if (span <= 0.0) continue;
    const double half = std::sqrt(span);
    const int left = std::max(0, static_cast<int>(std::floor(centre.x() - half)));
    const int right = std::min(image.width() - 1, static_cast<int>(std::ceil(centre.x() + half)));
    if (left > right) continue;
    const int count = right - left + 1;
    distances.resize(static_cast<size_t>(count));
    positions.resize(static_cast<size_t>(count));
    // Distances first, in a loop the compiler vectorises; then the colours.
    const float dy2 = static_cast<float>(dy * dy);
    for (int i = 0; i < count; ++i) {
      const float dx = static_cast<float>(left + i) + 0.5f - cx;
      distances[static_cast<size_t>(i)] = std::sqrt(dx * dx + dy2);
    }
    // Adding 0.5 before truncating picks the nearest table entry.
    if (concentric) {
      for (int i = 0; i < count; ++i)
        positions[static_cast<size_t>(i)] = distances[static_cast<size_t>(i)] * toIndex + 0.5f;
    } else {
      const float gy = static_cast<float>(py - gradientCentre.y());
      const float gy2 = gy * gy;
      for (int i = 0; i < count; ++i) {
        const float dx = static_cast<float>(left + i) + 0.5f - gx;
        positions[static_cast<size_t>(i)] = std::sqrt(dx * dx + gy2) * toIndex + 0.5f;
      }
    }
    colours.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int index =
          std::min(static_cast<int>(positions[static_cast<size_t>(i)]), tableSize - 1);
      colours[static_cast<size_t>(i)] = table[static_cast<size_t>(index)];
    }
    // Only the rim is partly covered.
    for (int i = 0; i < count; ++i) {
      // coverage is r + ½ − d. A pixel centred on the radius gets 0.5, and one half a pixel
      // further in gets full colour and is skipped.
      const float coverage = edge - distances[static_cast<size_t>(i)];
      if (coverage >= 1.0f) continue;
      std::uint32_t& colour = colours[static_cast<size_t>(i)];
      // Scaling the premultiplied colour scales its alpha too. A colour set to 0 is then left out
      // by blendOver.
      colour = coverage <= 0.0f
                   ? 0u
                   : byteMul(colour, static_cast<std::uint32_t>(coverage * 255.0f + 0.5f));
    }
    blendOver(reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + left, colours.data(), count);
    // The bounding box of every row span written, returned to the caller.
    changed |= QRect(left, y, count, 1);
  }
  return changed;
}
