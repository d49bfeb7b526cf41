#pragma once

#include "app/src/controls/visualizers/frame_ticker.h"
#include "app/src/controls/visualizers/sound_feed_type.h"
#include "app/src/controls/visualizers/visual_scheme_list.h"
#include "app/src/controls/visualizers/visualizer_input.h"
#include "app/src/visuals/visual_canvas.h"

#include <QtQml/qqmlregistration.h>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <memory>

// The full-window picture behind the main screen's controls. On every
// display frame while it is in a window it reads the waveform, then the
// level, from `service` and has the selected scheme paint a whole frame of
// the item's size: the scheme at `schemeIndex` of `schemes` (a
// VisualSchemeList that the main screen owns and that outlives this item).
// Time runs from the item's creation and is never reset. A newly selected
// scheme (a different id than before) is reset before it paints again.
// The item takes no pointer input: taps reach whatever lies below it.
class SoundVisualizer : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(SoundFeed* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(VisualSchemeList* schemes READ schemes WRITE setSchemes NOTIFY schemesChanged)
  Q_PROPERTY(int schemeIndex READ schemeIndex WRITE setSchemeIndex NOTIFY schemeIndexChanged)
  Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)

 public:
  explicit SoundVisualizer(QQuickItem* parent = nullptr);
  ~SoundVisualizer() override;

  SoundFeed* service() const { return _input.service(); }
  void setService(SoundFeed* service);
  VisualSchemeList* schemes() const { return _schemes; }
  void setSchemes(VisualSchemeList* schemes);
  int schemeIndex() const { return _schemeIndex; }
  void setSchemeIndex(int index);
  bool playing() const { return _input.playing(); }
  void setPlaying(bool playing);

  // The selected scheme, or none.
  VisualScheme* scheme() const;
  // Seconds since the item was created, in whole microseconds.
  double time() const;

 signals:
  void serviceChanged();
  void schemesChanged();
  void schemeIndexChanged();
  void playingChanged();

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void updatePolish() override;
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;

 private:
  void _tick();
  // Paints the next frame and asks the window to show it.
  void _paintFrame();
  void _attach();
  void _detach();
  void _configurationChanged();

  QElapsedTimer _stopwatch;
  std::unique_ptr<FrameTicker> _ticker;
  QList<float> _waveform;
  double _level = 0.0;

  VisualizerInput _input;
  QPointer<VisualSchemeList> _schemes;
  int _schemeIndex = 0;
  QString _schemeId;  // of the scheme of the previous configuration

  // Two frames, painted in turn, so that the one the renderer may still
  // read is never the one being painted. Each keeps what it last drew, which
  // is all that needs clearing before it is painted again.
  struct Frame {
    QImage image;
    QRect drawn;  // in the image's pixels
  };
  Frame _frames[2];
  int _current = 0;   // the frame painted last
  QRect _shownDrawn;  // what the frame last handed to the renderer drew
  VisualCanvas _canvas;
  bool _frameChanged = false;
};
