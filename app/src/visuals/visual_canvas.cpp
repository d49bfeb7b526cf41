#include "app/src/visuals/visual_canvas.h"

#include "app/src/visuals/soft_edge_blur.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Soft edges are blurred tile by tile; tiles further than the blur's reach
// from any coverage stay exactly zero and are skipped.
constexpr int tileSize = SoftCoverage::tileSize;

// x·a/255 for the four 8-bit channels of x at once, rounded.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = x + ((x >> 8) & 0xff00ff) + 0x800080;
  x &= 0xff00ff00;
  return x | t;
}

inline std::uint32_t sourceOver(std::uint32_t dst, std::uint32_t src) {
  return src + byteMul(dst, 255 - (src >> 24));
}

}  // namespace

VisualCanvas::~VisualCanvas() {
  end();
}

void VisualCanvas::begin(QImage* target) {
  end();
  Q_ASSERT(target->format() == QImage::Format_ARGB32_Premultiplied);
  _target = target;
  _scale = target->devicePixelRatio();
  // Taken before the painter starts, so that both write the same pixels.
  _bits = reinterpret_cast<std::uint32_t*>(target->bits());
  _stride = target->bytesPerLine() / 4;
  _painter.begin(target);
  _painter.setRenderHint(QPainter::Antialiasing);
}

void VisualCanvas::end() {
  if (_painter.isActive()) _painter.end();
  _target = nullptr;
  _bits = nullptr;
}

QSizeF VisualCanvas::size() const {
  return _target != nullptr ? _target->deviceIndependentSize() : QSizeF();
}

QPen VisualCanvas::_pen(const VisualPaint& paint) const {
  return QPen(paint.brush, paint.strokeWidth, Qt::SolidLine, paint.cap, Qt::RoundJoin);
}

void VisualCanvas::drawCircle(QPointF centre, double radius, const VisualPaint& paint) {
  if (_target == nullptr) return;
  const bool stroke = paint.style == VisualPaint::Style::stroke;
  if (paint.softEdge > 0.0) {
    _drawSoft(stroke ? Shape::ring : Shape::disc, QPolygonF({centre}), radius, false, paint);
    return;
  }
  if (stroke) {
    _painter.setPen(_pen(paint));
    _painter.setBrush(Qt::NoBrush);
  } else {
    _painter.setPen(Qt::NoPen);
    _painter.setBrush(paint.brush);
  }
  _painter.drawEllipse(centre, radius, radius);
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
  if (closed) {
    _painter.drawPolygon(points);
  } else {
    _painter.drawPolyline(points);
  }
}

void VisualCanvas::_drawSoft(Shape shape, const QPolygonF& points, double radius, bool closed,
                             const VisualPaint& paint) {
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
  const double margin = outline + 2.0 + reach;
  bounds.adjust(-margin, -margin, margin, margin);
  const QRect limit =
      QRect(0, 0, _target->width(), _target->height()).adjusted(-reach, -reach, reach, reach);
  const QRect region = QRect(QPoint(static_cast<int>(std::floor(bounds.left())),
                                    static_cast<int>(std::floor(bounds.top()))),
                             QPoint(static_cast<int>(std::ceil(bounds.right())),
                                    static_cast<int>(std::ceil(bounds.bottom())))) &
                       limit;
  if (region.isEmpty()) return;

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

void VisualCanvas::_blurAndComposite(double sigma, const QRect& region) {
  const SoftEdgeKernel kernel = SoftEdgeKernel::forSigma(sigma);
  const int width = region.width();
  const int height = region.height();
  const int tilesX = _coverage.tilesX();
  const int tilesY = _coverage.tilesY();
  const int reachTiles = (kernel.support + tileSize - 1) / tileSize;

  // Which tiles the vertical blur reaches from the coverage, and which the
  // horizontal blur then reaches.
  const std::vector<std::uint8_t>& touched = _coverage.tilesTouched();
  _activeY.assign(touched.size(), 0);
  _activeX.assign(touched.size(), 0);
  const auto index = [tilesX](int c, int j) { return static_cast<size_t>(j) * tilesX + c; };
  for (int j = 0; j < tilesY; ++j)
    for (int c = 0; c < tilesX; ++c)
      if (touched[index(c, j)] != 0)
        for (int k = std::max(0, j - reachTiles); k <= std::min(tilesY - 1, j + reachTiles); ++k)
          _activeY[index(c, k)] = 1;
  for (int j = 0; j < tilesY; ++j)
    for (int c = 0; c < tilesX; ++c)
      if (_activeY[index(c, j)] != 0)
        for (int k = std::max(0, c - reachTiles); k <= std::min(tilesX - 1, c + reachTiles); ++k)
          _activeX[index(k, j)] = 1;

  _columns.resize(static_cast<size_t>(width) * height);
  const size_t blockCapacity = static_cast<size_t>(std::max(width, height)) * tileSize;
  if (_block.size() < blockCapacity) {
    _block.resize(blockCapacity);
    _scratchA.resize(blockCapacity);
    _scratchB.resize(blockCapacity);
  }
  _rowScratch.resize(2 * static_cast<size_t>(tileSize));
  float* coverage = _coverage.data();

  // Vertical blur: one tile column at a time over each run of active tiles,
  // from the coverage into _columns; the coverage read is cleared again.
  for (int c = 0; c < tilesX; ++c) {
    const int x0 = c * tileSize;
    const int columns = std::min(tileSize, width - x0);
    for (int j = 0; j < tilesY;) {
      if (_activeY[index(c, j)] == 0) {
        ++j;
        continue;
      }
      int last = j;
      while (last + 1 < tilesY && _activeY[index(c, last + 1)] != 0) ++last;
      const int y0 = j * tileSize;
      const int lines = std::min((last + 1) * tileSize, height) - y0;
      float* source = coverage + static_cast<size_t>(y0) * width + x0;
      blurAcrossLines(source, width, _columns.data() + static_cast<size_t>(y0) * width + x0, width,
                      _scratchA.data(), _scratchB.data(), _rowScratch.data(), lines, columns,
                      kernel);
      for (int l = 0; l < lines; ++l)
        std::fill(source + l * width, source + l * width + columns, 0.0f);
      j = last + 1;
    }
  }

  // Horizontal blur: one tile row at a time, each pixel column of it a line,
  // then straight onto the target.
  for (int j = 0; j < tilesY; ++j) {
    const int y0 = j * tileSize;
    const int rows = std::min(tileSize, height - y0);
    for (int c = 0; c < tilesX;) {
      if (_activeX[index(c, j)] == 0) {
        ++c;
        continue;
      }
      int last = c;
      while (last + 1 < tilesX && _activeX[index(last + 1, j)] != 0) ++last;
      const int x0 = c * tileSize;
      const int lines = std::min((last + 1) * tileSize, width) - x0;
      for (int t = c; t <= last; ++t) {
        const int tx0 = t * tileSize;
        const int columns = std::min(tileSize, width - tx0);
        float* dst = _block.data() + static_cast<size_t>(tx0 - x0) * rows;
        if (_activeY[index(t, j)] == 0) {
          std::fill(dst, dst + static_cast<size_t>(columns) * rows, 0.0f);
          continue;
        }
        for (int y = 0; y < rows; ++y) {
          const float* src = _columns.data() + static_cast<size_t>(y0 + y) * width + tx0;
          for (int i = 0; i < columns; ++i) dst[static_cast<size_t>(i) * rows + y] = src[i];
        }
      }
      blurAcrossLines(_block.data(), rows, _block.data(), rows, _scratchA.data(), _scratchB.data(),
                      _rowScratch.data(), lines, rows, kernel);
      _composite(_block.data(), x0, lines, y0, rows, region);
      c = last + 1;
    }
  }
}

void VisualCanvas::_composite(const float* coverage, int x0, int lines, int y0, int rows,
                              const QRect& region) {
  const int top = region.top() + y0;
  const int yBegin = std::max(0, -top);
  const int yEnd = std::min(rows, _target->height() - top);
  if (yBegin >= yEnd) return;
  for (int l = 0; l < lines; ++l) {
    const int x = x0 + l;
    const int targetX = region.left() + x;
    if (targetX < 0 || targetX >= _target->width()) continue;
    const float* line = coverage + static_cast<size_t>(l) * rows;
    std::uint32_t colour =
        _source == Source::columns ? _columnColours[static_cast<size_t>(x)] : _solid;
    std::uint32_t* pixel = _bits + static_cast<qsizetype>(top + yBegin) * _stride + targetX;
    for (int y = yBegin; y < yEnd; ++y, pixel += _stride) {
      const int alpha = static_cast<int>(line[y] * 255.0f + 0.5f);
      if (alpha <= 0) continue;
      if (_source == Source::layer)
        colour = reinterpret_cast<const std::uint32_t*>(_layer.constScanLine(y0 + y))[x];
      *pixel =
          sourceOver(*pixel, byteMul(colour, static_cast<std::uint32_t>(std::min(alpha, 255))));
    }
  }
}
