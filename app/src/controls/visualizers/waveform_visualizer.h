#pragma once

#include "app/src/controls/visualizers/frame_ticker.h"
#include "app/src/controls/visualizers/sound_feed_type.h"
#include "app/src/controls/visualizers/visualizer_input.h"
#include "app/src/controls/visualizers/waveform_painter.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

#include <memory>

// The waveform strip: a line graph of the latest waveform. It reads the
// waveform from `service` on every display frame while `playing` (never the
// level); paused, it neither reads nor repaints, and the last wave stays,
// dimmed. Its implicit height is 200; the parent decides its size. It takes
// no pointer input. While it is not visible it reads on but does not paint.
class WaveformVisualizer : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(SoundFeed* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

 public:
  explicit WaveformVisualizer(QQuickItem* parent = nullptr);
  ~WaveformVisualizer() override;

  SoundFeed* service() const { return _input.service(); }
  void setService(SoundFeed* service);
  bool playing() const { return _input.playing(); }
  void setPlaying(bool playing);
  QColor color() const { return _color; }
  void setColor(const QColor& color);

  // Whether the ticker exists and runs.
  bool ticking() const { return _ticker != nullptr && _ticker->running(); }

  void paint(QPainter* painter) override;

 signals:
  void serviceChanged();
  void playingChanged();
  void colorChanged();

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  bool _attached() const { return isComponentComplete() && window() != nullptr; }
  void _startTicker();
  void _stopTicker();
  void _tick();
  void _rebuild();

  std::unique_ptr<FrameTicker> _ticker;
  std::shared_ptr<const QList<float>> _samples = std::make_shared<const QList<float>>();
  VisualizerInput _input;
  QColor _color = QColor::fromRgba(0xFF00BCD4);
  WaveformPainter _painter;
  bool _stale = false;  // a repaint is due once the strip is visible
};
