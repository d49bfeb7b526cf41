#include "app/src/controls/visualizers/sound_visualizer.h"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>

#include <cmath>

namespace {

// The node owns the frame's texture, one per painted frame.
class FrameNode : public QSGSimpleTextureNode {
 public:
  ~FrameNode() override { delete texture(); }
  void replaceTexture(QSGTexture* next) {
    QSGTexture* previous = texture();
    setTexture(next);
    if (previous != next) delete previous;
  }
};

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
  polish();
}

void SoundVisualizer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) polish();
}

void SoundVisualizer::updatePolish() {
  // Every frame is painted afresh, also when nothing changed.
  const double ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
  if (_frame.size() != pixels) _frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  _frame.setDevicePixelRatio(ratio);
  _frame.fill(Qt::transparent);
  VisualScheme* current = scheme();
  if (current != nullptr && !_frame.isNull()) {
    VisualData data;
    data.waveform = _waveform;
    data.level = _level;
    data.time = time();
    data.playing = _input.playing();
    _canvas.begin(&_frame);
    current->paint(_canvas, size(), data);
    _canvas.end();
  }
  _frameChanged = true;
  update();
}

QSGNode* SoundVisualizer::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
  auto* frameNode = static_cast<FrameNode*>(node);
  if (_frame.isNull() || width() <= 0 || height() <= 0) {
    delete frameNode;
    return nullptr;
  }
  if (frameNode == nullptr) {
    frameNode = new FrameNode;
    _frameChanged = true;
  }
  if (_frameChanged) {
    frameNode->replaceTexture(window()->createTextureFromImage(_frame));
    _frameChanged = false;
  }
  frameNode->setRect(boundingRect());
  return frameNode;
}
