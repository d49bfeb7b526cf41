/*
 * Draws one SVG file in one colour as a linearly filtered texture sized to the item's device
 * pixels. The setters and the size and pixel-ratio handlers only ask for a new frame.
 * updatePaintNode finds the renderer through icons::rendererFor, renders with icons::renderIcon
 * and keeps that image together with the source and colour it was made for. It renders again only
 * when the size, source or colour differs or the node has no texture yet.
 */
#include "svg_icon.h"

#include "icon_rendering.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QUrl>

#include <cmath>

namespace {

// "qrc:/x.svg" and "file:…" URLs as the file names QSvgRenderer reads.
QString fileNameOf(const QString& source) {
  const QUrl url(source);
  // "qrc:/icons/a.svg" has the path "/icons/a.svg", which is read as the resource ":/icons/a.svg";
  // any other scheme is passed on unchanged.
  if (url.scheme() == QLatin1String("qrc")) return QLatin1Char(':') + url.path();
  if (url.isLocalFile()) return url.toLocalFile();
  return source;
}

}  // namespace

SvgIcon::SvgIcon(QQuickItem* parent) : QQuickItem(parent) {
  // Without this flag updatePaintNode is never called.
  setFlag(ItemHasContents);
}

void SvgIcon::setSource(const QString& source) {
  if (source == _source) return;
  _source = source;
  emit sourceChanged();
  update();
}

void SvgIcon::setColor(const QColor& color) {
  if (color == _color) return;
  _color = color;
  emit colorChanged();
  update();
}

bool SvgIcon::valid() const {
  return !_source.isEmpty() && icons::rendererFor(fileNameOf(_source)) != nullptr;
}

void SvgIcon::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) update();
}

void SvgIcon::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // A screen with another ratio changes the device pixel count, so the image must be rendered
  // again.
  if (change == ItemDevicePixelRatioHasChanged) update();
}

QSGNode* SvgIcon::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
  QSvgRenderer* renderer = _source.isEmpty() ? nullptr : icons::rendererFor(fileNameOf(_source));
  const qreal ratio = window()->effectiveDevicePixelRatio();
  // Rounding up covers the whole item: a width of 24.2 at ratio 1.5 gives ceil(36.3), which is 37
  // pixels.
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
  // Deleting the node and returning nullptr removes the icon from the scene; the next drawable
  // frame creates a fresh node.
  if (renderer == nullptr || pixels.isEmpty()) {
    delete node;
    return nullptr;
  }
  auto* image = static_cast<QSGImageNode*>(node);
  if (image == nullptr) {
    image = window()->createImageNode();
    // The node takes ownership of each texture set on it.
    image->setOwnsTexture(true);
    image->setFiltering(QSGTexture::Linear);
  }
  // The texture check catches a freshly created node whose cached image still matches.
  if (image->texture() == nullptr || _image.size() != pixels || _imageSource != _source ||
      _imageColor != _color) {
    _image = icons::renderIcon(*renderer, pixels, _color);
    _imageSource = _source;
    _imageColor = _color;
    image->setTexture(window()->createTextureFromImage(_image));
  }
  // The texture holds device pixels but is shown over the item's logical rectangle.
  image->setRect(boundingRect());
  return image;
}
