/*
 * Drives the waveform strip. A frame ticker, started only once the item is complete, in a window
 * and playing, stores a fresh sample array on each frame. _rebuild folds samples, the playing flag
 * and the colour into a new WaveformPainter. It asks for a repaint only when shouldRepaint says
 * so, and marks it _stale instead while the item is hidden.
 */
#include "app/src/controls/visualizers/waveform_visualizer.h"

WaveformVisualizer::WaveformVisualizer(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setImplicitHeight(200);
  setAntialiasing(true);
  _painter = WaveformPainter{_samples, playing(), _color};
}

WaveformVisualizer::~WaveformVisualizer() {
  // The ticker's callback captures this, and as the first-declared member it would otherwise be
  // destroyed last; resetting it here stops it before the rest goes.
  _ticker.reset();
}

void WaveformVisualizer::setService(SoundFeed* service) {
  if (_input.setService(service)) emit serviceChanged();
}

void WaveformVisualizer::setPlaying(bool playing) {
  if (!_input.setPlaying(playing)) return;
  // Before completion or without a window only the flag changes; componentComplete or a scene
  // change starts the ticker later.
  if (_attached()) {
    if (playing) {
      _startTicker();
    } else {
      _stopTicker();
    }
  }
  _rebuild();
  emit playingChanged();
}

void WaveformVisualizer::setColor(const QColor& color) {
  if (_color == color) return;
  _color = color;
  // The colour is stored, but shouldRepaint ignores it, so a new colour shows only at the next
  // tick or playing change.
  _rebuild();
  emit colorChanged();
}

void WaveformVisualizer::componentComplete() {
  QQuickPaintedItem::componentComplete();
  if (window() != nullptr && playing()) _startTicker();
}

void WaveformVisualizer::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemVisibleHasChanged && value.boolValue && _stale) {
    _stale = false;
    update();
  }
  if (change != ItemSceneChange || !isComponentComplete()) return;
  if (value.window == nullptr) {
    _stopTicker();
  } else if (playing()) {
    _startTicker();
  }
}

void WaveformVisualizer::_startTicker() {
  // Made on first use, then reused.
  if (_ticker == nullptr) _ticker = std::make_unique<FrameTicker>([this] { _tick(); });
  if (!_ticker->running()) _ticker->begin();
}

void WaveformVisualizer::_stopTicker() {
  if (_ticker != nullptr) _ticker->stop();
}

void WaveformVisualizer::_tick() {
  if (window() == nullptr) return;
  // A new shared array each tick, so shouldRepaint sees a change even when the values are equal.
  _samples = std::make_shared<const QList<float>>(_input.waveform());
  _rebuild();
}

void WaveformVisualizer::_rebuild() {
  WaveformPainter next{_samples, playing(), _color};
  const bool repaint = next.shouldRepaint(_painter);
  _painter = std::move(next);
  // A strip that is not shown (faded out) is painted once it shows again.
  if (repaint && isVisible()) {
    _stale = false;
    update();
  } else if (repaint) {
    _stale = true;
  }
}

void WaveformVisualizer::paint(QPainter* painter) {
  _painter.paint(*painter, size());
}
