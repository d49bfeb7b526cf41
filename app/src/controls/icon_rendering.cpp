/*
 * Draws icons in one colour from SVG files. rendererFor keeps one renderer per source for the
 * whole process, and renderIcon paints with a renderer that callers have checked is not null.
 */
#include "icon_rendering.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace icons {

QSvgRenderer* rendererFor(const QString& source) {
  static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
  auto found = renderers.find(source);
  if (found == renderers.end()) {
    auto renderer = std::make_shared<QSvgRenderer>(source);
    // A file that fails to load is stored as null too, so later calls return null at once and do
    // not try to load it again.
    found = renderers.insert(source, renderer->isValid() ? renderer : nullptr);
  }
  return found.value().get();
}

QImage renderIcon(QSvgRenderer& renderer, QSize pixels, const QColor& color) {
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (pixels.isEmpty()) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), pixels));
  // SourceIn keeps each pixel's coverage from the drawn shape as alpha and takes its colour from
  // the fill.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), color);
  painter.end();
  return image;
}

}  // namespace icons
