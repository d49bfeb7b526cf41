#include "app/src/controls/visualizers/sound_visualizer.h"

#include "app/src/controls/visualizers/frame_nodes.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Makes the pixels of `area` transparent.
void clear(QImage& image, const QRect& area) {
  const QRect rows = area & image.rect();
  if (rows.isEmpty()) return;
  const size_t bytes = static_cast<size_t>(rows.width()) * 4;
  for (int y = rows.top(); y <= rows.bottom(); ++y)
    std::memset(image.scanLine(y) + static_cast<size_t>(rows.left()) * 4, 0, bytes);
}

// A developer's hook for pictures that can be compared from run to run
// (tools/renderer_compare): MURMEL_PICTURE_TIME=SECONDS paints every frame
// at that time. Unset, time runs.
std::optional<double> heldPictureTime() {
  bool ok = false;
  const double seconds = qEnvironmentVariable("MURMEL_PICTURE_TIME").toDouble(&ok);
  return ok ? std::optional<double>(seconds) : std::nullopt;
}

// The logical pixels that hold the given image pixels.
QRectF logical(const QRect& pixels, qreal ratio) {
  if (pixels.isEmpty()) return {};
  const QPointF topLeft(std::floor(pixels.left() / ratio), std::floor(pixels.top() / ratio));
  const QPointF bottomRight(std::ceil((pixels.right() + 1) / ratio),
                            std::ceil((pixels.bottom() + 1) / ratio));
  return QRectF(topLeft, bottomRight);
}

}  // namespace

SoundVisualizer::SoundVisualizer(QQuickItem* parent) : QQuickItem(parent) {
  _stopwatch.start();
  setFlag(ItemHasContents);
}

SoundVisualizer::~SoundVisualizer() {
  // The ticker goes first, so no tick reaches a half-destroyed item.
  _ticker.reset();
}

void SoundVisualizer::setService(SoundFeed* service) {
  if (_input.setService(service)) emit serviceChanged();
}

void SoundVisualizer::setSchemes(VisualSchemeList* schemes) {
  if (_schemes == schemes) return;
  _schemes = schemes;
  _configurationChanged();
  emit schemesChanged();
}

void SoundVisualizer::setSchemeIndex(int index) {
  if (_schemeIndex == index) return;
  _schemeIndex = index;
  _configurationChanged();
  emit schemeIndexChanged();
}

void SoundVisualizer::setPlaying(bool playing) {
  if (_input.setPlaying(playing)) emit playingChanged();
}

VisualScheme* SoundVisualizer::scheme() const {
  return _schemes != nullptr ? _schemes->at(_schemeIndex) : nullptr;
}

double SoundVisualizer::time() const {
  static const std::optional<double> held = heldPictureTime();
  if (held) return *held;
  return static_cast<double>(_stopwatch.nsecsElapsed() / 1000) / 1e6;
}

void SoundVisualizer::_configurationChanged() {
  VisualScheme* current = scheme();
  const QString id = current != nullptr ? current->id() : QString();
  // A scheme selected after another one starts afresh; the first one (before
  // the configuration is complete, or after none) is taken as it is.
  if (isComponentComplete() && !_schemeId.isEmpty() && id != _schemeId && current != nullptr)
    current->reset();
  _schemeId = id;
  polish();
}

void SoundVisualizer::componentComplete() {
  QQuickItem::componentComplete();
  VisualScheme* current = scheme();
  _schemeId = current != nullptr ? current->id() : QString();
  if (window() != nullptr) _attach();
}

void SoundVisualizer::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change != ItemSceneChange || !isComponentComplete()) return;
  if (value.window != nullptr) {
    _attach();
  } else {
    _detach();
  }
}

void SoundVisualizer::_attach() {
  if (_ticker == nullptr) _ticker = std::make_unique<FrameTicker>([this] { _tick(); });
  if (!_ticker->running()) _ticker->begin();
  polish();
}

void SoundVisualizer::_detach() {
  if (_ticker != nullptr) _ticker->stop();
}

void SoundVisualizer::_tick() {
  // A tick that was on its way when the item left its window does nothing.
  if (window() == nullptr) return;
  if (_input.service() != nullptr) {
    _waveform = _input.waveform();
    _level = _input.level();
  }
  // Painted here rather than in a polish pass: an update asked for while the
  // window polishes its items would make it draw one more, empty, frame.
  _paintFrame();
}

void SoundVisualizer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) polish();
}

void SoundVisualizer::updatePolish() {
  _paintFrame();
}

void SoundVisualizer::_paintFrame() {
  // Every frame is painted afresh, also when nothing changed, into the frame
  // that the renderer is not showing. Only what that frame drew last time
  // is cleared: the rest of it is still transparent.
  const double ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
  _current ^= 1;
  Frame& frame = _frames[_current];
  // A frame the renderer still holds would be copied by the first write.
  if (frame.image.size() != pixels || !frame.image.isDetached()) {
    frame.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    frame.image.fill(Qt::transparent);
  } else {
    clear(frame.image, frame.drawn);
  }
  frame.drawn = QRect();
  frame.image.setDevicePixelRatio(ratio);
  VisualScheme* current = scheme();
  if (current != nullptr && !frame.image.isNull()) {
    VisualData data;
    data.waveform = _waveform;
    data.level = _level;
    data.time = time();
    data.playing = _input.playing();
    _canvas.begin(&frame.image);
    current->paint(_canvas, size(), data);
    frame.drawn = _canvas.drawn();
    _canvas.end();
  }
  _frameChanged = true;
  update();
}

QSGNode* SoundVisualizer::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
  const Frame& frame = _frames[_current];
  if (frame.image.isNull() || width() <= 0 || height() <= 0) {
    delete node;
    _shownDrawn = QRect();
    return nullptr;
  }
  if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
    auto* painted = static_cast<PaintedFrameNode*>(node);
    if (painted == nullptr) {
      painted = new PaintedFrameNode(*window());
      _shownDrawn = frame.image.rect();
      _frameChanged = true;
    }
    if (_frameChanged) {
      // What the frame on screen drew must go, what this one drew must come.
      painted->showFrame(frame.image,
                         logical(_shownDrawn | frame.drawn, frame.image.devicePixelRatio()));
      _shownDrawn = frame.drawn;
      _frameChanged = false;
    }
    return painted;
  }
  auto* textured = static_cast<TextureFrameNode*>(node);
  if (textured == nullptr) {
    textured = new TextureFrameNode;
    _frameChanged = true;
  }
  if (_frameChanged) {
    textured->showFrame(*window(), frame.image);
    _frameChanged = false;
  }
  textured->setRect(boundingRect());
  return textured;
}
