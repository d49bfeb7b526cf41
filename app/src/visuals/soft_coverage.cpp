/*
 * Rasterises soft-edged discs, rings and segments into a reusable coverage buffer. start sizes the
 * buffer and empties the band records. Each shape call then walks the rows its outline can reach
 * and asks _claim for the clipped span, which _claim also records in the row's band. It then
 * raises each pixel to the larger of its stored value and the new coverage. Coverage is a
 * one-pixel ramp on the signed distance to the outline: strokes thinner than a pixel are widened
 * to one and weakened in proportion, and discs under radius 2 use a 4×4 sample count instead.
 * Nothing here clears the values, so the zeros rely on the reader.
 */
#include "app/src/visuals/soft_coverage.h"

#include "app/src/visuals/vector_clones.h"

#include <algorithm>
#include <cmath>

namespace {

// Coverage of a pixel whose centre lies at signed distance d from the
// outline (negative inside).
VISUALS_INLINE float rampCoverage(double d) {
  // A ramp centred on the outline: d = −0.5 gives 1, d = 0 gives 0.5, and d ≥ 0.5 gives 0.
  return static_cast<float>(std::clamp(0.5 - d, 0.0, 1.0));
}

// Signed distance to a box corner region: q holds the distances beyond the
// two sides.
VISUALS_INLINE double boxDistance(double qx, double qy) {
  // Outside, this is the Euclidean distance beyond the corner; inside, it is the larger of the two
  // negative overshoots. For example, qx 3, qy 4 gives 5, and qx −2, qy −1 gives −1.
  const double ox = std::max(qx, 0.0);
  const double oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0);
}

}  // namespace

void SoftCoverage::start(int width, int height) {
  _width = width;
  _height = height;
  // The buffer only grows, so a smaller region reuses its front part with the new width as the row
  // stride.
  const size_t needed = static_cast<size_t>(width) * height;
  if (_values.size() < needed) _values.resize(needed, 0.0f);
  // Ceiling division: height 40 gives 3 bands, the last covering rows 32 to 47, of which only 32
  // to 39 lie inside.
  _bandCount = (height + bandHeight - 1) / bandHeight;
  if (_bands.size() < static_cast<size_t>(_bandCount))
    _bands.resize(static_cast<size_t>(_bandCount));
  for (int j = 0; j < _bandCount; ++j) {
    Band& band = _bands[static_cast<size_t>(j)];
    band.intervals.clear();
    // firstRow 0 with lastRow −1 is an empty row range, so a band with no intervals reads as
    // empty.
    band.firstRow = 0;
    band.lastRow = -1;
  }
}

float* SoftCoverage::_claim(int y, double left, double right, int& x0, int& x1) {
  // Rows outside the region are dropped here, so the shape loops may run past its edges.
  if (y < 0 || y >= _height) return nullptr;
  // Bounds round outward to whole pixels (left down, right up) and are then clipped.
  x0 = std::max(0, static_cast<int>(std::floor(left)));
  x1 = std::min(_width - 1, static_cast<int>(std::ceil(right)));
  if (x0 > x1) return nullptr;
  Band& band = _bands[static_cast<size_t>(y / bandHeight)];
  if (band.intervals.empty()) {
    band.firstRow = y;
    band.lastRow = y;
  } else {
    band.firstRow = std::min(band.firstRow, y);
    band.lastRow = std::max(band.lastRow, y);
  }
  // Rows of one shape mostly continue the interval before.
  if (!band.intervals.empty() && band.intervals.back().first <= x1 + 1 &&
      x0 <= band.intervals.back().last + 1) {
    band.intervals.back().first = std::min(band.intervals.back().first, x0);
    band.intervals.back().last = std::max(band.intervals.back().last, x1);
  } else {
    band.intervals.push_back({x0, x1});
  }
  // Points at the row's start, not the span's, so callers index it by x directly.
  return _values.data() + static_cast<size_t>(y) * _width;
}

VISUALS_VECTOR_CLONES void SoftCoverage::disc(QPointF centre, double radius) {
  // Written as !(r > 0) so that a NaN radius is rejected too.
  if (!(radius > 0.0)) return;
  // A pixel more than half a pixel outside gets no coverage from the ramp, so one pixel beyond the
  // radius bounds every pixel that can be touched.
  const double reach = radius + 1.0;
  const int top = static_cast<int>(std::floor(centre.y() - reach));
  const int bottom = static_cast<int>(std::ceil(centre.y() + reach));
  const bool small = radius < 2.0;
  for (int y = top; y <= bottom; ++y) {
    const double dy = y + 0.5 - centre.y();
    if (std::abs(dy) > reach) continue;
    const double half = std::sqrt(reach * reach - dy * dy);
    int x0 = 0;
    int x1 = -1;
    // A pixel whose centre x + 0.5 lies within the chord has x in these bounds less 0.5, and
    // _claim's outward rounding keeps it.
    float* row = _claim(y, centre.x() - half - 0.5, centre.x() + half - 0.5, x0, x1);
    if (row == nullptr) continue;
    if (small) {
      // Too small for a distance ramp: count 4×4 samples inside.
      for (int x = x0; x <= x1; ++x) {
        int inside = 0;
        for (int j = 0; j < 4; ++j) {
          const double sy = y + (j + 0.5) / 4.0 - centre.y();
          for (int i = 0; i < 4; ++i) {
            const double sx = x + (i + 0.5) / 4.0 - centre.x();
            // A disc of radius 1 centred on a pixel centre holds all 16 samples of that pixel,
            // which gives 1.0.
            if (sx * sx + sy * sy < radius * radius) ++inside;
          }
        }
        // Taking the maximum rather than a sum means overlapping parts of one shape count once.
        row[x] = std::max(row[x], static_cast<float>(inside) / 16.0f);
      }
      continue;
    }
    for (int x = x0; x <= x1; ++x) {
      const double dx = x + 0.5 - centre.x();
      row[x] = std::max(row[x], rampCoverage(std::sqrt(dx * dx + dy * dy) - radius));
    }
  }
}

VISUALS_VECTOR_CLONES void SoftCoverage::ring(QPointF centre, double radius, double halfWidth) {
  if (!(radius > 0.0) || !(halfWidth > 0.0)) return;
  // A stroke thinner than a pixel is drawn one pixel wide at its share of
  // the coverage.
  const float weight = static_cast<float>(std::min(1.0, 2.0 * halfWidth));
  const double hw = std::max(halfWidth, 0.5);
  const double outer = radius + hw + 1.0;
  // Pixels inside inner cannot reach the stroke's ramp. Rows crossing that hole get two spans, one
  // on each side of it.
  const double inner = std::max(radius - hw - 1.0, 0.0);
  const int top = static_cast<int>(std::floor(centre.y() - outer));
  const int bottom = static_cast<int>(std::ceil(centre.y() + outer));
  for (int y = top; y <= bottom; ++y) {
    const double dy = y + 0.5 - centre.y();
    if (std::abs(dy) > outer) continue;
    const double outerHalf = std::sqrt(outer * outer - dy * dy);
    const auto cover = [&](double left, double right) {
      int x0 = 0;
      int x1 = -1;
      float* row = _claim(y, left, right, x0, x1);
      if (row == nullptr) return;
      for (int x = x0; x <= x1; ++x) {
        const double dx = x + 0.5 - centre.x();
        // The distance to the ring's centre line less the half width makes the ramp fall off on
        // both sides of the stroke.
        const float c = rampCoverage(std::abs(std::sqrt(dx * dx + dy * dy) - radius) - hw);
        row[x] = std::max(row[x], c * weight);
      }
    };
    if (std::abs(dy) < inner) {
      const double innerHalf = std::sqrt(inner * inner - dy * dy);
      cover(centre.x() - outerHalf - 0.5, centre.x() - innerHalf + 0.5);
      cover(centre.x() + innerHalf - 0.5, centre.x() + outerHalf + 0.5);
    } else {
      cover(centre.x() - outerHalf - 0.5, centre.x() + outerHalf + 0.5);
    }
  }
}

VISUALS_VECTOR_CLONES void SoftCoverage::segment(QPointF from, QPointF to, double halfWidth,
                                                 bool roundFrom, bool roundTo) {
  if (!(halfWidth > 0.0)) return;
  const double dx = to.x() - from.x();
  const double dy = to.y() - from.y();
  const double length = std::sqrt(dx * dx + dy * dy);
  // A segment this short has no usable direction.
  if (length < 1e-9) {
    // A point: round caps make a dot, flat caps nothing.
    if (roundFrom && roundTo) disc(from, halfWidth);
    return;
  }
  const float weight = static_cast<float>(std::min(1.0, 2.0 * halfWidth));
  const double hw = std::max(halfWidth, 0.5);
  const double ux = dx / length;
  const double uy = dy / length;
  const double reach = hw + 1.0;
  const double fromRound = roundFrom ? 1.0 : 0.0;
  const double toRound = roundTo ? 1.0 : 0.0;
  const int top = static_cast<int>(std::floor(std::min(from.y(), to.y()) - reach));
  const int bottom = static_cast<int>(std::ceil(std::max(from.y(), to.y()) + reach));
  for (int y = top; y <= bottom; ++y) {
    // The part of the segment within reach of this row, widened by the reach.
    double t0 = 0.0;
    double t1 = 1.0;
    // Keeps the part of the segment whose y lies between row y − reach and row y + 1 + reach.
    // Example: from y 0 to y 10 with reach 2, row 5 gives a = 0.3 and b = 0.8, so only x between
    // 30% and 80% along is claimed.
    if (std::abs(dy) > 1e-12) {
      const double a = (y - reach - from.y()) / dy;
      const double b = (y + 1.0 + reach - from.y()) / dy;
      t0 = std::max(0.0, std::min(a, b));
      t1 = std::min(1.0, std::max(a, b));
      if (t0 > t1) continue;
    } else if (from.y() < y - reach || from.y() > y + 1.0 + reach) {
      continue;
    }
    const double xa = from.x() + t0 * dx;
    const double xb = from.x() + t1 * dx;
    int x0 = 0;
    int x1 = -1;
    float* row = _claim(y, std::min(xa, xb) - reach - 0.5, std::max(xa, xb) + reach - 0.5, x0, x1);
    if (row == nullptr) continue;
    const double py = y + 0.5 - from.y();
    // All three distances are computed and one is chosen, which keeps the
    // loop free of branches; the caps' kinds are numbers (1 round, 0 flat)
    // for the same reason.
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5 - from.x();
      // along is the pixel's position along the segment from `from`; across is its unsigned
      // distance from the segment's line.
      const double along = px * ux + py * uy;
      const double across = std::abs(px * uy - py * ux);
      const bool before = along < 0.0;
      // How far the pixel lies beyond the nearer end; positive only past it.
      const double beyond = before ? -along : along - length;
      // Round caps measure to the endpoint, and flat caps to a box ending at it. For a pixel 0.5
      // past the end on the line with hw 2, a round cap gives −1.5 (full cover) and a flat cap
      // gives 0.5 (none).
      const double capped = (before ? fromRound : toRound) > 0.0
                                ? std::sqrt(beyond * beyond + across * across) - hw
                                : boxDistance(beyond, across - hw);
      // Between the ends, only the distance across the segment counts.
      const double d = before || along > length ? capped : across - hw;
      row[x] = std::max(row[x], rampCoverage(d) * weight);
    }
  }
}
