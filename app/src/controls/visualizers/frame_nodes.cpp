#include "app/src/controls/visualizers/frame_nodes.h"

#include "app/src/visuals/premultiplied_blend.h"

#include <QPaintEngine>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSGTexture>

#include <cmath>
#include <cstdint>

TextureFrameNode::~TextureFrameNode() {
  delete texture();
}

void TextureFrameNode::showFrame(QQuickWindow& window, const QImage& frame) {
  QSGTexture* previous = texture();
  setTexture(window.createTextureFromImage(frame));
  delete previous;
}

void PaintedFrameNode::showFrame(const QImage& frame, const QRectF& changed) {
  _frame = frame;
  _changed = changed;
  markDirty(DirtyMaterial);
}

void PaintedFrameNode::render(const RenderState* state) {
  auto* painter = static_cast<QPainter*>(
      _window.rendererInterface()->getResource(&_window, QSGRendererInterface::PainterResource));
  if (painter == nullptr || _frame.isNull() || _changed.isEmpty()) return;
  const QTransform transform = matrix()->toTransform();
  // The renderer repaints its dirty region, which it gives as the clip.
  const QRegion* clip = state->clipRegion();
  if (_blendOnto(*painter, transform, clip)) return;
  // The clip first: it is given in the window's coordinates.
  if (clip != nullptr && !clip->isEmpty()) painter->setClipRegion(*clip, Qt::ReplaceClip);
  painter->setTransform(transform);
  painter->setOpacity(inheritedOpacity());
  const qreal ratio = _frame.devicePixelRatio();
  const QRectF source(_changed.topLeft() * ratio, _changed.size() * ratio);
  painter->drawImage(_changed, _frame, source);
}

bool PaintedFrameNode::_blendOnto(QPainter& painter, const QTransform& transform,
                                  const QRegion* clip) const {
  // The common case, the window's own image at the frame's scale with the
  // item moved by whole pixels, is blended row by row here: QPainter would
  // hand a large blend to its thread pool in slices of 64 rows, and the
  // hand-overs cost more than the blend.
  if (painter.paintEngine() == nullptr || painter.paintEngine()->type() != QPaintEngine::Raster ||
      painter.device()->devType() != QInternal::Image)
    return false;
  auto* target = static_cast<QImage*>(painter.device());
  const bool targetFormat = target->format() == QImage::Format_RGB32 ||
                            target->format() == QImage::Format_ARGB32_Premultiplied;
  const double dx = transform.dx();
  const double dy = transform.dy();
  if (!targetFormat || transform.type() > QTransform::TxTranslate ||
      _frame.devicePixelRatio() != 1.0 || target->devicePixelRatio() != 1.0 ||
      inheritedOpacity() < 1.0 || dx != std::round(dx) || dy != std::round(dy))
    return false;
  const QPoint offset(static_cast<int>(dx), static_cast<int>(dy));
  QRegion area(_changed.toAlignedRect().translated(offset) & target->rect());
  if (clip != nullptr && !clip->isEmpty()) area &= *clip;
  for (const QRect& rect : area) {
    const QRect from = rect.translated(-offset) & _frame.rect();
    for (int y = from.top(); y <= from.bottom(); ++y) {
      const auto* source =
          reinterpret_cast<const std::uint32_t*>(_frame.constScanLine(y)) + from.left();
      auto* row = reinterpret_cast<std::uint32_t*>(target->scanLine(y + offset.y())) + from.left() +
                  offset.x();
      blendOver(row, source, from.width());
    }
  }
  return true;
}
