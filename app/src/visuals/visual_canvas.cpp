/*
 * Paints shapes onto a premultiplied ARGB image between begin() and end(), while _drawn collects
 * the device rectangle each shape may have changed. Sharp shapes go through QPainter, or through
 * RadialFill for a disc with a plain radial gradient. Soft-edged shapes take another path: their
 * coverage is rasterised into SoftCoverage over a padded region, and a colour source is chosen for
 * the brush. The coverage is then blurred along x band by band, blurred along y in 32-column
 * strips, and blended source-over straight into the image's bits. The scratch buffers persist
 * across shapes, and the coverage and _columns they read are zeroed again after use, so each shape
 * starts from zero.
 */
#include "app/src/visuals/visual_canvas.h"

#include "app/src/visuals/premultiplied_pixel.h"
#include "app/src/visuals/radial_fill.h"
#include "app/src/visuals/soft_edge_blur.h"
#include "app/src/visuals/vector_clones.h"

#include <QLinearGradient>
#include <QRadialGradient>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Soft edges are blurred along x over the intervals that hold coverage (and
// their reach), then along y in strips of this many columns over the rows
// that hold something (and their reach): everywhere else the blur is zero.
constexpr int stripWidth = 32;

}  // namespace

// Ends any open frame so the painter is not left active on the target image.
VisualCanvas::~VisualCanvas() {
  end();
}

// Calls end() first, so beginning a new frame while one is still open releases the previous
// painter; the drawn rectangle restarts empty for each frame.
void VisualCanvas::begin(QImage* target) {
  end();
  Q_ASSERT(target->format() == QImage::Format_ARGB32_Premultiplied);
  _target = target;
  _drawn = QRect();
  _scale = target->devicePixelRatio();
  // Taken before the painter starts, so that both write the same pixels.
  _bits = reinterpret_cast<std::uint32_t*>(target->bits());
  // The stride is counted in 32-bit pixels, as bytesPerLine is in bytes.
  _stride = target->bytesPerLine() / 4;
  _painter.begin(target);
  _painter.setRenderHint(QPainter::Antialiasing);
}

// With _target null, the drawing calls return at once until the next begin().
void VisualCanvas::end() {
  if (_painter.isActive()) _painter.end();
  _target = nullptr;
  _bits = nullptr;
}

QSizeF VisualCanvas::size() const {
  return _target != nullptr ? _target->deviceIndependentSize() : QSizeF();
}

// Rounds outward to whole pixels and clips to the image; (1.5, 2.2)–(3.1, 4.0) becomes the
// inclusive rectangle (1, 2)–(4, 4).
void VisualCanvas::_touch(const QRectF& pixels) {
  const QRect whole(QPoint(static_cast<int>(std::floor(pixels.left())),
                           static_cast<int>(std::floor(pixels.top()))),
                    QPoint(static_cast<int>(std::ceil(pixels.right())),
                           static_cast<int>(std::ceil(pixels.bottom()))));
  _drawn |= whole & _target->rect();
}

QPen VisualCanvas::_pen(const VisualPaint& paint) const {
  return QPen(paint.brush, paint.strokeWidth, Qt::SolidLine, paint.cap, Qt::RoundJoin);
}

// Logical coordinates are scaled by the device pixel ratio only for the dirty rectangle; QPainter
// applies the image's own ratio. Radius 10, stroke 4 and scale 2 give a reach of (10 + 2)·2 + 2 =
// 26 pixels.
void VisualCanvas::drawCircle(QPointF centre, double radius, const VisualPaint& paint) {
  if (_target == nullptr) return;
  const bool stroke = paint.style == VisualPaint::Style::stroke;
  if (paint.softEdge > 0.0) {
    _drawSoft(stroke ? Shape::ring : Shape::disc, QPolygonF({centre}), radius, false, paint);
    return;
  }
  if (!stroke && _fillRadialDisc(centre, radius, paint.brush)) return;
  if (stroke) {
    _painter.setPen(_pen(paint));
    _painter.setBrush(Qt::NoBrush);
  } else {
    _painter.setPen(Qt::NoPen);
    _painter.setBrush(paint.brush);
  }
  // Antialiasing reaches a pixel beyond the outline.
  const double reach = (radius + (stroke ? paint.strokeWidth / 2.0 : 0.0)) * _scale + 2.0;
  _touch(QRectF(centre * _scale, QSizeF()).adjusted(-reach, -reach, reach, reach));
  _painter.drawEllipse(centre, radius, radius);
}

// Accepts only a logical-mode, pad-spread gradient whose focal point is its centre with zero focal
// radius and no brush transform; anything else falls back to QPainter.
bool VisualCanvas::_fillRadialDisc(QPointF centre, double radius, const QBrush& brush) {
  if (brush.style() != Qt::RadialGradientPattern || !brush.transform().isIdentity()) return false;
  const auto* gradient = static_cast<const QRadialGradient*>(brush.gradient());
  if (gradient->coordinateMode() != QGradient::LogicalMode ||
      gradient->spread() != QGradient::PadSpread || gradient->focalPoint() != gradient->center() ||
      gradient->focalRadius() != 0.0)
    return false;
  const auto table = RadialFill::colourTable(*gradient);
  _touch(RadialFill::fillDisc(*_target, centre * _scale, radius * _scale,
                              gradient->center() * _scale, gradient->radius() * _scale, table));
  return true;
}

void VisualCanvas::drawLine(QPointF from, QPointF to, const VisualPaint& paint) {
  drawPolyline(QPolygonF({from, to}), false, paint);
}

void VisualCanvas::drawPolyline(const QPolygonF& points, bool closed, const VisualPaint& paint) {
  if (_target == nullptr || points.isEmpty()) return;
  if (paint.softEdge > 0.0) {
    _drawSoft(Shape::segments, points, 0.0, closed, paint);
    return;
  }
  _painter.setPen(_pen(paint));
  _painter.setBrush(Qt::NoBrush);
  // Square caps reach √½ of the width beyond an end; antialiasing a pixel.
  const double reach = paint.strokeWidth * _scale + 2.0;
  // Converts the bounding box to device pixels before it is grown.
  QRectF bounds = points.boundingRect();
  bounds = QRectF(bounds.topLeft() * _scale, bounds.size() * _scale);
  _touch(bounds.adjusted(-reach, -reach, reach, reach));
  // Because the brush is NoBrush, a closed path draws only its outline.
  if (closed) {
    _painter.drawPolygon(points);
  } else {
    _painter.drawPolyline(points);
  }
}

void VisualCanvas::_drawSoft(Shape shape, const QPolygonF& points, double radius, bool closed,
                             const VisualPaint& paint) {
  // All geometry from here on is in device pixels.
  const double sigma = paint.softEdge * _scale;
  const int reach = SoftEdgeKernel::forSigma(sigma).support;
  const double r = radius * _scale;
  const double halfWidth = 0.5 * paint.strokeWidth * _scale;
  QPolygonF device(points.size());
  for (qsizetype i = 0; i < points.size(); ++i) device[i] = points[i] * _scale;

  // The pixels the blurred shape can touch: its outline grown by the blur's
  // reach, within the reach of the target.
  QRectF bounds = device.boundingRect();
  const double outline = shape == Shape::segments ? halfWidth
                         : shape == Shape::ring   ? r + halfWidth
                                                  : r;
  // Pads the outline by the blur's reach plus two pixels. With σ = 2 at scale 1, forSigma gives
  // radius 1 per pass and support 6, so a disc of radius 10 gets a margin of 18.
  const double margin = outline + 2.0 + reach;
  bounds.adjust(-margin, -margin, margin, margin);
  // Coverage up to the reach outside the image can still blur into it, so the region is clipped to
  // the image grown by the reach, not to the image itself.
  const QRect limit =
      QRect(0, 0, _target->width(), _target->height()).adjusted(-reach, -reach, reach, reach);
  const QRect region = QRect(QPoint(static_cast<int>(std::floor(bounds.left())),
                                    static_cast<int>(std::floor(bounds.top()))),
                             QPoint(static_cast<int>(std::ceil(bounds.right())),
                                    static_cast<int>(std::ceil(bounds.bottom())))) &
                       limit;
  if (region.isEmpty()) return;
  _touch(region);

  _coverage.start(region.width(), region.height());
  const QPointF origin(region.left(), region.top());
  switch (shape) {
    case Shape::disc:
      _coverage.disc(device[0] - origin, r);
      break;
    case Shape::ring:
      _coverage.ring(device[0] - origin, r, halfWidth);
      break;
    case Shape::segments: {
      const bool roundCaps = paint.cap != Qt::FlatCap;
      const qsizetype count = device.size();
      // A single point becomes a zero-length segment, and only its caps give it any coverage.
      if (count == 1) {
        _coverage.segment(device[0] - origin, device[0] - origin, halfWidth, roundCaps, roundCaps);
        break;
      }
      // Joints are round; only the two ends of an open path take the caps.
      for (qsizetype i = 0; i + 1 < count; ++i)
        _coverage.segment(device[i] - origin, device[i + 1] - origin, halfWidth,
                          closed || i > 0 || roundCaps, closed || i + 2 < count || roundCaps);
      if (closed)
        _coverage.segment(device[count - 1] - origin, device[0] - origin, halfWidth, true, true);
      break;
    }
  }
  _prepareSource(paint.brush, region);
  _blurAndComposite(sigma, region);
}

// Solid brushes keep one premultiplied colour. A linear gradient in logical mode with equal start
// and stop y is rendered into a single row. Any other brush is rendered over the whole region.
// toRegion maps logical coordinates onto region pixels, and filling its inverse image of the layer
// rectangle covers every layer pixel exactly.
void VisualCanvas::_prepareSource(const QBrush& brush, const QRect& region) {
  if (brush.style() == Qt::SolidPattern) {
    _solid = qPremultiply(brush.color().rgba());
    _source = Source::solid;
    return;
  }
  const QTransform toRegion = QTransform::fromScale(_scale, _scale) *
                              QTransform::fromTranslate(-region.left(), -region.top());
  const QGradient* gradient = brush.gradient();
  const bool alongX = brush.style() == Qt::LinearGradientPattern &&
                      brush.transform().isIdentity() &&
                      gradient->coordinateMode() == QGradient::LogicalMode &&
                      static_cast<const QLinearGradient*>(gradient)->start().y() ==
                          static_cast<const QLinearGradient*>(gradient)->finalStop().y();
  // A gradient that varies along x only is evaluated once per column.
  const int rows = alongX ? 1 : region.height();
  QImage layer(region.width(), rows, QImage::Format_ARGB32_Premultiplied);
  layer.fill(0);
  {
    QPainter painter(&layer);
    // Source mode stores the brush's premultiplied colour as is, so its alpha is applied once when
    // blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setTransform(toRegion);
    painter.fillRect(toRegion.inverted().mapRect(QRectF(0, 0, region.width(), rows)), brush);
  }
  if (alongX) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(layer.constScanLine(0));
    _columnColours.assign(row, row + region.width());
    _source = Source::columns;
  } else {
    _layer = std::move(layer);
    _source = Source::layer;
  }
}

// Runs two separable passes. The x pass writes into _columns only within spans that it records per
// band. The y pass reads just those spans and the rows near them, and zeroes them after reading.
// _columns only ever grows and relies on this clearing to stay zero between shapes.
VISUALS_VECTOR_CLONES void VisualCanvas::_blurAndComposite(double sigma, const QRect& region) {
  const SoftEdgeKernel kernel = SoftEdgeKernel::forSigma(sigma);
  const int reach = kernel.support;
  const int width = region.width();
  const int height = region.height();
  const int bands = _coverage.bandCount();
  constexpr int bandHeight = SoftCoverage::bandHeight;

  const size_t area = static_cast<size_t>(width) * height;
  if (_columns.size() < area) _columns.resize(area, 0.0f);
  const size_t blockCapacity =
      static_cast<size_t>(std::max(width, height) + 2 * reach) * stripWidth;
  if (_block.size() < blockCapacity) {
    _block.resize(blockCapacity);
    _scratchA.resize(blockCapacity);
    _scratchB.resize(blockCapacity);
  }
  _rowScratch.resize(2 * static_cast<size_t>(stripWidth));
  float* coverage = _coverage.data();
  float* blurred = _columns.data();  // kept all zero outside the shape being drawn

  // Horizontal blur, band by band over the merged intervals of coverage: each
  // pixel column of the band a line. Coverage read is cleared again.
  _bandSpans.resize(static_cast<size_t>(bands));
  for (int j = 0; j < bands; ++j) {
    std::vector<SoftCoverage::Interval>& spans = _bandSpans[static_cast<size_t>(j)];
    spans.clear();
    const SoftCoverage::Band& band = _coverage.band(j);
    if (band.intervals.empty()) continue;
    // Sorts a copy so that the band's own interval list stays unchanged.
    _merged = band.intervals;
    std::sort(_merged.begin(), _merged.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const int y0 = j * bandHeight;
    const int rows = std::min(bandHeight, height - y0);
    for (size_t k = 0; k < _merged.size();) {
      // Intervals closer than twice the reach blur into each other.
      int first = _merged[k].first;
      int last = _merged[k].last;
      // Spans closer than 2·reach + 1 merge, so the widened ranges [lo, hi] of separate spans
      // never overlap, which lets the results be stored rather than added. With reach 6, [10, 20]
      // and [30, 40] merge because 30 ≤ 33, giving lo 4 and hi 46.
      for (++k; k < _merged.size() && _merged[k].first <= last + 2 * reach + 1; ++k)
        last = std::max(last, _merged[k].last);
      const int lo = std::max(0, first - reach);
      const int hi = std::min(width - 1, last + reach);
      const int lines = hi - lo + 1;
      float* block = _block.data();
      std::fill(block, block + static_cast<size_t>(lines) * rows, 0.0f);
      // Transposes the band so that each pixel column x becomes one line of `rows` floats;
      // blurring across lines then blurs along x.
      for (int y = 0; y < rows; ++y) {
        float* src = coverage + static_cast<size_t>(y0 + y) * width;
        for (int x = first; x <= last; ++x) {
          block[static_cast<size_t>(x - lo) * rows + y] = src[x];
          src[x] = 0.0f;
        }
      }
      blurAcrossLines(block, rows, block, rows, _scratchA.data(), _scratchB.data(),
                      _rowScratch.data(), lines, rows, kernel);
      for (int y = 0; y < rows; ++y) {
        float* dst = blurred + static_cast<size_t>(y0 + y) * width;
        for (int x = lo; x <= hi; ++x) dst[x] = block[static_cast<size_t>(x - lo) * rows + y];
      }
      spans.push_back({lo, hi});
    }
  }

  // Vertical blur, strip by strip of columns over the runs of rows that hold
  // something, then straight onto the target; what was read is cleared.
  for (int x0 = 0; x0 < width; x0 += stripWidth) {
    const int columns = std::min(stripWidth, width - x0);
    const int x1 = x0 + columns - 1;
    for (int j = 0; j < bands;) {
      const auto inStrip = [&](int band) {
        for (const auto& span : _bandSpans[static_cast<size_t>(band)])
          if (span.first <= x1 && span.last >= x0) return true;
        return false;
      };
      if (!inStrip(j)) {
        ++j;
        continue;
      }
      // Merges following bands that touch the strip while their rows lie within 2·reach + 1 of
      // each other; the rows between them are blurred in the same run.
      const int firstRow = _coverage.band(j).firstRow;
      int lastRow = _coverage.band(j).lastRow;
      int next = j + 1;
      for (; next < bands && inStrip(next); ++next) {
        if (_coverage.band(next).firstRow > lastRow + 2 * reach + 1) break;
        lastRow = _coverage.band(next).lastRow;
      }
      const int top = std::max(0, firstRow - reach);
      const int bottom = std::min(height - 1, lastRow + reach);
      const int lines = bottom - top + 1;
      // Reads the strip in place from _columns with row stride `width` and writes a compact
      // columns-wide block.
      float* source = blurred + static_cast<size_t>(top) * width + x0;
      blurAcrossLines(source, width, _block.data(), columns, _scratchA.data(), _scratchB.data(),
                      _rowScratch.data(), lines, columns, kernel);
      for (int y = firstRow; y <= lastRow; ++y)
        std::fill(blurred + static_cast<size_t>(y) * width + x0,
                  blurred + static_cast<size_t>(y) * width + x0 + columns, 0.0f);
      // The block starts `top` rows into the region, covering the reach above the shape as well as
      // below it.
      _composite(_block.data(), x0, columns, top, lines, region);
      j = next;
    }
  }
}

namespace {

// Source-over of one colour per pixel, at the coverage of each pixel, along
// a row. `colourAt(x)` gives the premultiplied colour of pixel x.
template <typename ColourAt>
VISUALS_INLINE void blendRow(std::uint32_t* pixels, const float* coverage, int begin, int end,
                             ColourAt&& colourAt) {
  int x = begin;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes.
  const __m128i zero = _mm_setzero_si128();
  const __m128 to255 = _mm_set1_ps(255.0f);
  for (; x + 4 <= end; x += 4) {
    __m128 m = _mm_loadu_ps(coverage + x);
    m = _mm_min_ps(_mm_max_ps(m, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    const __m128i alphas = _mm_cvtps_epi32(_mm_mul_ps(m, to255));  // nearest
    // Skips groups whose four alphas round to zero without calling colourAt, leaving the target
    // pixels untouched; the blurred zeros outside a shape cost only this test.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
    const __m128i colours =
        _mm_set_epi32(static_cast<int>(colourAt(x + 3)), static_cast<int>(colourAt(x + 2)),
                      static_cast<int>(colourAt(x + 1)), static_cast<int>(colourAt(x)));
    // Each pixel's coverage alpha in all four of its 16-bit channel lanes.
    const __m128i a16 = _mm_packs_epi32(alphas, alphas);      // a0 a1 a2 a3 a0 a1 a2 a3
    const __m128i aLow = _mm_unpacklo_epi16(a16, a16);        // a0 a0 a1 a1 a2 a2 a3 a3
    const __m128i aPixel01 = _mm_unpacklo_epi32(aLow, aLow);  // a0×4 a1×4
    const __m128i aPixel23 = _mm_unpackhi_epi32(aLow, aLow);  // a2×4 a3×4
    const __m128i src01 = divide255(_mm_mullo_epi16(_mm_unpacklo_epi8(colours, zero), aPixel01));
    const __m128i src23 = divide255(_mm_mullo_epi16(_mm_unpackhi_epi8(colours, zero), aPixel23));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
    const __m128i result = sourceOver4(dst, src01, src23);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), result);
  }
#endif
  // Handles the pixels left over from the groups of four, or every pixel when SSE2 is unavailable.
  // Coverage 0.2 becomes alpha 51.
  for (; x < end; ++x) {
    const int alpha = static_cast<int>(std::lround(std::clamp(coverage[x], 0.0f, 1.0f) * 255.0f));
    if (alpha <= 0) continue;
    pixels[x] = sourceOver(pixels[x], byteMul(colourAt(x), static_cast<std::uint32_t>(alpha)));
  }
}

}  // namespace

VISUALS_VECTOR_CLONES void VisualCanvas::_composite(const float* coverage, int x0, int columns,
                                                    int y0, int rows, const QRect& region) {
  // The region may extend up to the reach beyond the image on each side, so only columns [xBegin,
  // xEnd) and rows [yBegin, yEnd) are blended; with left = −5, blending starts at column 5.
  const int left = region.left() + x0;
  const int top = region.top() + y0;
  const int xBegin = std::max(0, -left);
  const int xEnd = std::min(columns, _target->width() - left);
  const int yBegin = std::max(0, -top);
  const int yEnd = std::min(rows, _target->height() - top);
  for (int y = yBegin; y < yEnd; ++y) {
    const float* line = coverage + static_cast<size_t>(y) * columns;
    std::uint32_t* pixels = _bits + static_cast<qsizetype>(top + y) * _stride + left;
    switch (_source) {
      case Source::solid:
        blendRow(pixels, line, xBegin, xEnd, [this](int) { return _solid; });
        break;
      case Source::columns: {
        // Column colours are indexed by the region's x, so the strip's x0 is added to the offset.
        const std::uint32_t* colours = _columnColours.data() + x0;
        blendRow(pixels, line, xBegin, xEnd, [colours](int x) { return colours[x]; });
        break;
      }
      case Source::layer: {
        // The layer has one row per region row; the block's rows begin at region row y0.
        const auto* colours =
            reinterpret_cast<const std::uint32_t*>(_layer.constScanLine(y0 + y)) + x0;
        blendRow(pixels, line, xBegin, xEnd, [colours](int x) { return colours[x]; });
        break;
      }
    }
  }
}
