#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QSvgRenderer;

namespace icons {

// The renderer of an icon file, loaded once per process and kept; null when
// the file cannot be read as SVG.
QSvgRenderer* rendererFor(const QString& source);

// The icon in one colour: its shape rendered with grayscale antialiasing (a
// raster image has no sub-pixel mode, so there are no coloured fringes), then
// every covered pixel set to `color`, the coverage scaling its alpha.
QImage renderIcon(QSvgRenderer& renderer, QSize pixels, const QColor& color);

}  // namespace icons
