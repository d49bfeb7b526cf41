#include "svg_icon.h"

#include "icon_rendering.h"

#include <QPainter>
#include <QQuickWindow>
#include <QUrl>

#include <cmath>

namespace {

// "qrc:/x.svg" and "file:…" URLs as the file names QSvgRenderer reads.
QString fileNameOf(const QString& source) {
  const QUrl url(source);
  if (url.scheme() == QLatin1String("qrc")) return QLatin1Char(':') + url.path();
  if (url.isLocalFile()) return url.toLocalFile();
  return source;
}

}  // namespace

SvgIcon::SvgIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &QQuickItem::widthChanged, this, [this] { _image = {}; });
  connect(this, &QQuickItem::heightChanged, this, [this] { _image = {}; });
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

void SvgIcon::paint(QPainter* painter) {
  if (_source.isEmpty()) return;
  QSvgRenderer* renderer = icons::rendererFor(fileNameOf(_source));
  if (!renderer) return;
  const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
  if (_image.size() != pixels || _imageSource != _source || _imageColor != _color) {
    _image = icons::renderIcon(*renderer, pixels, _color);
    _imageSource = _source;
    _imageColor = _color;
  }
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(QRectF(0, 0, width(), height()), _image);
}
