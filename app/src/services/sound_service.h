#pragma once

#include "app/src/services/global_values.h"

#include "app/src/services/dsp_bindings.h"
#include "app/src/services/sound_feed.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The application's one object for sound. Without a usable engine library
// it stays not ready and answers with placeholders, so the interface keeps
// working. The visualizers poll it through its SoundFeed face.
class SoundService : public SoundFeed {
  Q_OBJECT

 public:
  // Binds the engine from its default places and initialises it.
  explicit SoundService(QObject* parent = nullptr);
  // Binds the engine from the given library paths, tried in order.
  explicit SoundService(const QStringList& libraryPaths, QObject* parent = nullptr);

  bool ready() const { return _ready && _bindings != nullptr; }

  QString generateRandomSound(bool openMode);
  QString mutateSound(const QString& current);
  void play(const QString& json);
  void stop();
  std::optional<QByteArray> renderWav(double seconds);
  std::optional<QByteArray> renderFlac(double seconds);
  bool flacSupported() const;
  double getLevel() const override;
  QList<float> getWaveform() const override;

  // Non-finite values are neither kept nor sent: the snapshot file cannot
  // hold one (every later save would fail) and the engine refuses them.
  GlobalValues globalParams() const { return _params; }
  void setGlobalParam(const QString& name, double value);
  // The same for one of the seven controls, named by the engine's table.
  void setGlobalParam(tonalith::GlobalId id, double value);
  // The stored value of a control (always present: the defaults fill in).
  double globalValue(tonalith::GlobalId id) const;
  // Defaults overlaid with the finite `values`, then all of them sent in order.
  void applyGlobalParams(const GlobalValues& values);

  static const GlobalValues& defaultParams();

  static constexpr std::uint32_t voiceCount = 4;
  static constexpr double mutationAmount = 0.3;

 signals:
  // One control's stored value changed (its GlobalId as a number).
  void globalValueChanged(int id);
  // All values were replaced (a reset, or a snapshot's values).
  void globalValuesReplaced();

 private:
  void _tryInitNative(const std::optional<QStringList>& libraryPaths);
  std::uint32_t _nextSeed();

  QRandomGenerator _random;
  std::unique_ptr<DspBindings> _bindings;
  bool _ready = false;
  GlobalValues _params;
};
