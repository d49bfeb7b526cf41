/*
 * Paints the arc as one texture in a reused image node. Each setter stores its value, emits its
 * signal and calls update(); so do geometry and device pixel ratio changes. updatePaintNode then
 * renders afresh through arcs::renderArc at the window's effective device pixel ratio.
 */
#include "progress_arc.h"

#include "arc_rendering.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>

ProgressArc::ProgressArc(QQuickItem* parent) : QQuickItem(parent) {
  // Without this flag, updatePaintNode is never called.
  setFlag(ItemHasContents);
}

void ProgressArc::setColor(const QColor& color) {
  if (color == _color) return;
  _color = color;
  emit colorChanged();
  update();
}

void ProgressArc::setStrokeWidth(qreal width) {
  if (width == _strokeWidth) return;
  _strokeWidth = width;
  emit strokeWidthChanged();
  update();
}

void ProgressArc::setAngle(qreal angle) {
  if (angle == _angle) return;
  _angle = angle;
  emit angleChanged();
  update();
}

void ProgressArc::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  update();
}

void ProgressArc::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // A new ratio changes the image's size in device pixels.
  if (change == ItemDevicePixelRatioHasChanged) update();
}

QSGNode* ProgressArc::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
  const qreal ratio = window()->effectiveDevicePixelRatio();
  // For example, a width of 10.3 at ratio 2 gives ceil(20.6) = 21 pixels.
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
  if (pixels.isEmpty()) {
    // Returning null drops the node; the next non-empty size creates a fresh one.
    delete node;
    return nullptr;
  }
  auto* image = static_cast<QSGImageNode*>(node);
  if (image == nullptr) {
    image = window()->createImageNode();
    image->setOwnsTexture(true);
    // Each image pixel lands on one device pixel, so no interpolation is needed.
    image->setFiltering(QSGTexture::Nearest);
  }
  image->setTexture(window()->createTextureFromImage(
      arcs::renderArc(pixels, _strokeWidth * ratio, _color, _angle)));
  // One image pixel on one device pixel: the item's place in the window
  // rounded to whole device pixels, so that nothing is resampled.
  const QPointF atScene = mapToScene(QPointF(0, 0)) * ratio;
  // For example, a scene x of 10.3 at ratio 2 is 20.6 device pixels, which rounds to 21; the shift
  // is 0.4 / 2 = 0.2 item units.
  const QPointF shift((std::round(atScene.x()) - atScene.x()) / ratio,
                      (std::round(atScene.y()) - atScene.y()) / ratio);
  image->setRect(QRectF(shift, QSizeF(pixels) / ratio));
  return image;
}
