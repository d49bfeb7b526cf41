/*
 * Compares two pictures of the same size and reports how they differ, both in colour and in edges.
 * compare converts both pictures to RGB32 and marks every pixel where some channel differs by more
 * than the pixel threshold. The largest joined patch of those pixels becomes the largest
 * difference. It then builds an edge mask for each picture and keeps, for each side, the edge
 * pixels with no edge of the other side nearby; AreaCount makes each of those nearby checks cost
 * constant time. Patches of the kept pixels are counted, and an overlay is painted from the first
 * picture.
 */
#include "tools/renderer_compare/picture_difference.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace picture_difference {

namespace {

// A yes/no value per pixel.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bits;

  // Bits are stored row by row at y * width + x and start cleared; at and set do no bounds check,
  // so callers must keep x and y inside the mask.
  Mask(int w, int h) : width(w), height(h), bits(static_cast<size_t>(w) * h, 0) {}
  bool at(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
  void set(int x, int y) { bits[static_cast<size_t>(y) * width + x] = 1; }
};

int brightness(QRgb pixel) {
  // Integer weights that sum to 1000, so the result stays in 0..255: white gives 255, and pure red
  // gives 255 * 299 / 1000 = 76.
  return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

Mask edgesOf(const QImage& picture, int step) {
  const int w = picture.width();
  const int h = picture.height();
  std::vector<int> light(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < w; ++x) light[static_cast<size_t>(y) * w + x] = brightness(row[x]);
  }
  Mask edges(w, h);
  auto lightAt = [&](int x, int y) { return light[static_cast<size_t>(y) * w + x]; };
  // Every pixel of a step counts: a line one pixel wide is an edge on each
  // side. A step is taken over one pixel and over two, since an
  // antialiased edge spreads it over two.
  auto mark = [&](int x0, int y0, int x1, int y1) {
    // A difference of exactly `step` still counts; with step 20, brightness 100 against 120 marks
    // both ends and, for a span of two, the pixel between them as well.
    if (std::abs(lightAt(x0, y0) - lightAt(x1, y1)) < step) return;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) edges.set(x, y);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int span = 1; span <= 2; ++span) {
        if (x + span < w) mark(x, y, x + span, y);
        if (y + span < h) mark(x, y, x, y + span);
      }
    }
  }
  return edges;
}

// Counts of set pixels over rectangles in constant time.
class AreaCount {
 public:
  // The table is one larger on each axis, and its row 0 and column 0 stay zero, so entry (x, y)
  // holds the set pixels in [0, x) × [0, y).
  explicit AreaCount(const Mask& mask)
      : _w(mask.width + 1), _sums(static_cast<size_t>(_w) * (mask.height + 1), 0) {
    for (int y = 0; y < mask.height; ++y)
      for (int x = 0; x < mask.width; ++x)
        _sums[index(x + 1, y + 1)] =
            mask.at(x, y) + _sums[index(x, y + 1)] + _sums[index(x + 1, y)] - _sums[index(x, y)];
    _maskWidth = mask.width;
    _maskHeight = mask.height;
  }

  // Set pixels within `reach` of (x, y) on both axes.
  int around(int x, int y, int reach) const {
    const int x0 = std::max(0, x - reach);
    const int y0 = std::max(0, y - reach);
    const int x1 = std::min(_maskWidth, x + reach + 1);
    const int y1 = std::min(_maskHeight, y + reach + 1);
    // Inclusion–exclusion over the clamped window: with reach 2 at (0, 0), x0 = y0 = 0 and x1 = y1
    // = 3, so this counts the 3×3 corner block.
    return _sums[index(x1, y1)] - _sums[index(x0, y1)] - _sums[index(x1, y0)] +
           _sums[index(x0, y0)];
  }

 private:
  size_t index(int x, int y) const { return static_cast<size_t>(y) * _w + x; }
  int _w;
  int _maskWidth = 0;
  int _maskHeight = 0;
  std::vector<int> _sums;
};

Mask unmatched(const Mask& edges, const Mask& others, int reach) {
  const AreaCount count(others);
  Mask result(edges.width, edges.height);
  for (int y = 0; y < edges.height; ++y)
    for (int x = 0; x < edges.width; ++x)
      if (edges.at(x, y) && count.around(x, y, reach) == 0) result.set(x, y);
  return result;
}

// The patches of a mask, pixels up to two apart joined (a gap of one pixel
// does not split a line), of at least `least` pixels; returns the largest
// and sets `count` to how many there are.
Patch patchesOf(const Mask& mask, int least, int* count) {
  // A pixel is marked as soon as it is pushed, so it enters the stack once and belongs to one
  // patch only.
  Mask seen(mask.width, mask.height);
  Patch largest;
  int found = 0;
  std::vector<QPoint> stack;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (!mask.at(x, y) || seen.at(x, y)) continue;
      Patch patch;
      int left = x, right = x, top = y, bottom = y;
      stack.assign(1, QPoint(x, y));
      seen.set(x, y);
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        ++patch.pixels;
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        // The 5×5 neighbourhood joins pixels up to two apart on each axis, which bridges a gap of
        // one pixel.
        for (int dy = -2; dy <= 2; ++dy) {
          for (int dx = -2; dx <= 2; ++dx) {
            const int nx = p.x() + dx;
            const int ny = p.y() + dy;
            if (nx < 0 || ny < 0 || nx >= mask.width || ny >= mask.height) continue;
            if (!mask.at(nx, ny) || seen.at(nx, ny)) continue;
            seen.set(nx, ny);
            stack.emplace_back(nx, ny);
          }
        }
      }
      patch.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
      if (patch.pixels >= least) ++found;
      // Patches smaller than `least` can still be the largest. Because the test is strict, a tie
      // keeps the patch found first in row order.
      if (patch.pixels > largest.pixels) largest = patch;
    }
  }
  if (count != nullptr) *count = found;
  return largest;
}

Mask differing(const QImage& first, const QImage& second, int threshold) {
  Mask result(first.width(), first.height());
  for (int y = 0; y < first.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(first.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(second.constScanLine(y));
    for (int x = 0; x < first.width(); ++x) {
      const int d =
          std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                    std::abs(qBlue(a[x]) - qBlue(b[x]))});
      // Strictly greater: with the default 48, a channel step of exactly 48 does not count.
      if (d > threshold) result.set(x, y);
    }
  }
  return result;
}

QImage overlayOf(const QImage& first, const Mask& onlyFirst, const Mask& onlySecond,
                 const QRect& largest) {
  QImage overlay(first.size(), QImage::Format_RGB32);
  for (int y = 0; y < first.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(first.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(overlay.scanLine(y));
    for (int x = 0; x < first.width(); ++x) {
      // Unmarked pixels are dimmed to a third of their brightness so the coloured marks stand out;
      // onlyFirst is tested first.
      const int dim = brightness(in[x]) / 3;
      out[x] = onlyFirst.at(x, y)    ? qRgb(255, 40, 40)
               : onlySecond.at(x, y) ? qRgb(40, 230, 255)
                                     : qRgb(dim, dim, dim);
    }
  }
  if (!largest.isEmpty()) {
    QPainter painter(&overlay);
    painter.setPen(QColor(255, 220, 0));
    // The frame is drawn two pixels outside the patch bounds so it does not cover the patch
    // itself.
    painter.drawRect(largest.adjusted(-2, -2, 2, 2));
  }
  return overlay;
}

}  // namespace

Report compare(const QImage& firstPicture, const QImage& secondPicture,
               const Thresholds& thresholds) {
  const QImage first = firstPicture.convertToFormat(QImage::Format_RGB32);
  const QImage second = secondPicture.convertToFormat(QImage::Format_RGB32);
  Report report;
  // Converting first means every scan line is read as QRgb. Pictures of different sizes, or a null
  // picture, give a default Report: empty patches, zero counts and a null overlay.
  if (first.size() != second.size() || first.isNull()) return report;

  // A minimum of 1 and no count pointer, since only the largest patch is used here.
  report.largestDifference = patchesOf(differing(first, second, thresholds.pixel), 1, nullptr);

  const Mask firstEdges = edgesOf(first, thresholds.edge);
  const Mask secondEdges = edgesOf(second, thresholds.edge);
  const Mask onlyFirst = unmatched(firstEdges, secondEdges, thresholds.reach);
  const Mask onlySecond = unmatched(secondEdges, firstEdges, thresholds.reach);
  report.onlyInFirst = patchesOf(onlyFirst, thresholds.structure, &report.structuresOnlyInFirst);
  report.onlyInSecond = patchesOf(onlySecond, thresholds.structure, &report.structuresOnlyInSecond);
  report.overlay = overlayOf(first, onlyFirst, onlySecond, report.largestDifference.bounds);
  return report;
}

}  // namespace picture_difference
