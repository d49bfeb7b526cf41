#include "app/src/visuals/visual_canvas.h"

#include "app/src/visuals/soft_edge_blur.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Soft edges are blurred tile by tile; tiles further than the blur's reach
// from any coverage stay exactly zero and are skipped.
constexpr int tileSize = 16;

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

bool rowIsEmpty(const std::uint8_t* bytes, int count) {
  if (count == tileSize) {
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, bytes, 8);
    std::memcpy(&b, bytes + 8, 8);
    return (a | b) == 0;
  }
  for (int i = 0; i < count; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

}  // namespace

VisualCanvas::~VisualCanvas() {
  end();
  if (_maskPainter.isActive()) _maskPainter.end();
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
  QPen pen(paint.brush, paint.strokeWidth, Qt::SolidLine, paint.cap, Qt::SvgMiterJoin);
  pen.setMiterLimit(miterLimit);
  return pen;
}

void VisualCanvas::drawPath(const QPainterPath& path, const VisualPaint& paint) {
  if (_target == nullptr) return;
  if (paint.softEdge > 0.0) {
    _drawSoft(path, paint);
  } else if (paint.style == VisualPaint::Style::stroke) {
    _painter.strokePath(path, _pen(paint));
  } else {
    _painter.fillPath(path, paint.brush);
  }
}

void VisualCanvas::drawCircle(QPointF centre, double radius, const VisualPaint& paint) {
  if (_target == nullptr) return;
  if (paint.softEdge > 0.0) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    _drawSoft(path, paint);
    return;
  }
  if (paint.style == VisualPaint::Style::stroke) {
    _painter.setPen(_pen(paint));
    _painter.setBrush(Qt::NoBrush);
  } else {
    _painter.setPen(Qt::NoPen);
    _painter.setBrush(paint.brush);
  }
  _painter.drawEllipse(centre, radius, radius);
}

void VisualCanvas::drawLine(QPointF from, QPointF to, const VisualPaint& paint) {
  if (_target == nullptr) return;
  VisualPaint stroke = paint;
  stroke.style = VisualPaint::Style::stroke;
  if (stroke.softEdge > 0.0) {
    QPainterPath path(from);
    path.lineTo(to);
    _drawSoft(path, stroke);
    return;
  }
  _painter.setPen(_pen(stroke));
  _painter.drawLine(QLineF(from, to));
}

void VisualCanvas::_prepareMask(int width, int height) {
  if (_mask.width() < width || _mask.height() < height) {
    if (_maskPainter.isActive()) _maskPainter.end();
    _mask = QImage(std::max(width, _mask.width()), std::max(height, _mask.height()),
                   QImage::Format_Alpha8);
    _mask.fill(0);
    _maskPainter.begin(&_mask);
    _maskPainter.setRenderHint(QPainter::Antialiasing);
    _maskPainter.setPen(Qt::NoPen);
    return;
  }
  // The painter stays active on the mask; its pixels are cleared in place.
  std::uint8_t* bits = _mask.bits();
  const qsizetype stride = _mask.bytesPerLine();
  for (int y = 0; y < height; ++y) std::memset(bits + y * stride, 0, static_cast<size_t>(width));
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

void VisualCanvas::_drawSoft(const QPainterPath& path, const VisualPaint& paint) {
  const SoftEdgeKernel kernel = SoftEdgeKernel::forSigma(paint.softEdge * _scale);
  const bool stroke = paint.style == VisualPaint::Style::stroke;
  const int reach = kernel.support;

  // The pixels the blurred shape can touch: its outline (with the stroke and
  // its miters) grown by the blur's reach, within the reach of the target.
  const QTransform toDevice = QTransform::fromScale(_scale, _scale);
  QRectF bounds = toDevice.mapRect(path.controlPointRect());
  const double margin = (stroke ? miterLimit * paint.strokeWidth * _scale : 0.0) + 1.0 + reach;
  bounds.adjust(-margin, -margin, margin, margin);
  const QRect limit =
      QRect(0, 0, _target->width(), _target->height()).adjusted(-reach, -reach, reach, reach);
  const QRect region = QRect(QPoint(static_cast<int>(std::floor(bounds.left())),
                                    static_cast<int>(std::floor(bounds.top()))),
                             QPoint(static_cast<int>(std::ceil(bounds.right())) - 1,
                                    static_cast<int>(std::ceil(bounds.bottom())) - 1)) &
                       limit;
  if (region.isEmpty()) return;
  const int width = region.width();
  const int height = region.height();

  // Coverage of the sharp shape.
  _prepareMask(width, height);
  _maskPainter.setTransform(toDevice * QTransform::fromTranslate(-region.left(), -region.top()));
  const QBrush opaque(Qt::black);
  if (stroke) {
    VisualPaint coverage = paint;
    coverage.brush = opaque;
    _maskPainter.strokePath(path, _pen(coverage));
  } else {
    _maskPainter.fillPath(path, opaque);
  }
  _prepareSource(paint.brush, region);

  // Which tiles hold coverage, which the vertical blur reaches, and which the
  // horizontal blur then reaches.
  const int tilesX = (width + tileSize - 1) / tileSize;
  const int tilesY = (height + tileSize - 1) / tileSize;
  const int reachTiles = (reach + tileSize - 1) / tileSize;
  _occupied.assign(static_cast<size_t>(tilesX) * tilesY, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = _mask.constScanLine(y);
    std::uint8_t* occupied = _occupied.data() + static_cast<size_t>(y / tileSize) * tilesX;
    for (int c = 0; c < tilesX; ++c) {
      if (occupied[c] != 0) continue;
      const int x0 = c * tileSize;
      occupied[c] = rowIsEmpty(row + x0, std::min(tileSize, width - x0)) ? 0 : 1;
    }
  }
  const auto at = [tilesX](std::vector<std::uint8_t>& tiles, int c, int j) -> std::uint8_t& {
    return tiles[static_cast<size_t>(j) * tilesX + c];
  };
  _activeY.assign(_occupied.size(), 0);
  _activeX.assign(_occupied.size(), 0);
  for (int j = 0; j < tilesY; ++j)
    for (int c = 0; c < tilesX; ++c)
      if (at(_occupied, c, j) != 0)
        for (int k = std::max(0, j - reachTiles); k <= std::min(tilesY - 1, j + reachTiles); ++k)
          at(_activeY, c, k) = 1;
  for (int j = 0; j < tilesY; ++j)
    for (int c = 0; c < tilesX; ++c)
      if (at(_activeY, c, j) != 0)
        for (int k = std::max(0, c - reachTiles); k <= std::min(tilesX - 1, c + reachTiles); ++k)
          at(_activeX, k, j) = 1;

  _columns.resize(static_cast<size_t>(width) * height);
  const size_t blockCapacity = static_cast<size_t>(std::max(width, height)) * tileSize;
  if (_block.size() < blockCapacity) {
    _block.resize(blockCapacity);
    _blockScratch.resize(blockCapacity);
  }
  _rowScratch.resize(2 * static_cast<size_t>(tileSize));

  // Vertical blur: one tile column at a time, over each run of active tiles.
  for (int c = 0; c < tilesX; ++c) {
    const int x0 = c * tileSize;
    const int columns = std::min(tileSize, width - x0);
    for (int j = 0; j < tilesY;) {
      if (at(_activeY, c, j) == 0) {
        ++j;
        continue;
      }
      int last = j;
      while (last + 1 < tilesY && at(_activeY, c, last + 1) != 0) ++last;
      const int y0 = j * tileSize;
      const int lines = std::min((last + 1) * tileSize, height) - y0;
      for (int l = 0; l < lines; ++l) {
        const std::uint8_t* src = _mask.constScanLine(y0 + l) + x0;
        float* dst = _block.data() + static_cast<size_t>(l) * columns;
        for (int i = 0; i < columns; ++i) dst[i] = static_cast<float>(src[i]) * (1.0f / 255.0f);
      }
      const float* blurred = blurAcrossLines(_block.data(), _blockScratch.data(),
                                             _rowScratch.data(), lines, columns, kernel);
      for (int l = 0; l < lines; ++l)
        std::memcpy(_columns.data() + static_cast<size_t>(y0 + l) * width + x0,
                    blurred + static_cast<size_t>(l) * columns, sizeof(float) * columns);
      j = last + 1;
    }
  }

  // Horizontal blur: one tile row at a time, each column of it a line, then
  // straight onto the target.
  for (int j = 0; j < tilesY; ++j) {
    const int y0 = j * tileSize;
    const int rows = std::min(tileSize, height - y0);
    for (int c = 0; c < tilesX;) {
      if (at(_activeX, c, j) == 0) {
        ++c;
        continue;
      }
      int last = c;
      while (last + 1 < tilesX && at(_activeX, last + 1, j) != 0) ++last;
      const int x0 = c * tileSize;
      const int lines = std::min((last + 1) * tileSize, width) - x0;
      for (int t = c; t <= last; ++t) {
        const int tx0 = t * tileSize;
        const int columns = std::min(tileSize, width - tx0);
        float* dst = _block.data() + static_cast<size_t>(tx0 - x0) * rows;
        if (at(_activeY, t, j) == 0) {
          std::fill(dst, dst + static_cast<size_t>(columns) * rows, 0.0f);
          continue;
        }
        for (int y = 0; y < rows; ++y) {
          const float* src = _columns.data() + static_cast<size_t>(y0 + y) * width + tx0;
          for (int i = 0; i < columns; ++i) dst[static_cast<size_t>(i) * rows + y] = src[i];
        }
      }
      const float* blurred = blurAcrossLines(_block.data(), _blockScratch.data(),
                                             _rowScratch.data(), lines, rows, kernel);
      _composite(blurred, x0, lines, y0, rows, region);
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
