#pragma once

#include "app/src/services/dsp_bindings.h"
#include "app/src/services/engine_feed.h"
#include "app/src/services/global_values.h"
#include "app/src/services/sound_globals.h"
#include "app/src/services/sound_maker.h"
#include "app/src/services/sound_renderer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The application's one object for sound, as the screens see it: the engine
// binding, started once, and the four parts that use it: the sound maker
// (seeds, generation, mutation, play and pause), the global controls, the
// renderer of files and the feed of level and waveform that the visualizers
// read. Without a usable engine library it stays not ready and the
// parts answer with placeholders, so the interface keeps working.
class SoundService : public QObject {
  Q_OBJECT

 public:
  // Binds the engine from its default places and initialises it.
  explicit SoundService(QObject* parent = nullptr);
  // Binds the engine from the given library paths, tried in order.
  explicit SoundService(const QStringList& libraryPaths, QObject* parent = nullptr);

  bool ready() const { return _bindings != nullptr; }

  QString generateRandomSound(bool openMode) { return _maker.generateRandomSound(openMode); }
  QString mutateSound(const QString& current) { return _maker.mutateSound(current); }
  void play(const QString& json) { _maker.play(json); }
  void stop() { _maker.stop(); }

  std::optional<QByteArray> renderWav(double seconds) const { return _renderer.renderWav(seconds); }
  std::optional<QByteArray> renderFlac(double seconds) const {
    return _renderer.renderFlac(seconds);
  }
  bool flacSupported() const { return _renderer.flacSupported(); }
  // A renderer of its own for a render that may outlast the service (one
  // on a worker thread when the program ends).
  SoundRenderer renderer() const { return _renderer; }

  // What the visualizers read; it lives as long as the service.
  SoundFeed* feed() { return &_feed; }
  double getLevel() const { return _feed.getLevel(); }
  QList<float> getWaveform() const { return _feed.getWaveform(); }

  SoundGlobals* globals() { return &_globals; }
  GlobalValues globalParams() const { return _globals.values(); }
  void setGlobalParam(const QString& name, double value) { _globals.set(name, value); }
  void setGlobalParam(tonalith::GlobalId id, double value) { _globals.set(id, value); }
  double globalValue(tonalith::GlobalId id) const { return _globals.value(id); }
  void applyGlobalParams(const GlobalValues& values) { _globals.apply(values); }

  static const GlobalValues& defaultParams() { return defaultGlobalValues(); }

  static constexpr std::uint32_t voiceCount = SoundMaker::voiceCount;
  static constexpr double mutationAmount = SoundMaker::mutationAmount;

 signals:
  // One control's stored value changed (its GlobalId as a number).
  void globalValueChanged(int id);
  // All values were replaced (a reset, or a snapshot's values).
  void globalValuesReplaced();

 private:
  explicit SoundService(std::unique_ptr<const DspBindings> bindings, QObject* parent);

  // Set once, before the parts that share it; null without an engine. The
  // two QObject parts are children too, so QML never takes them over.
  const std::shared_ptr<const DspBindings> _bindings;
  SoundMaker _maker;
  SoundGlobals _globals;
  SoundRenderer _renderer;
  EngineFeed _feed;
};
