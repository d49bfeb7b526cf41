#pragma once

#include "app/src/services/global_params.h"

#include "app/src/services/dsp_bindings.h"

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
// working. A QObject so that the interface can hand it to the elements that
// poll it (the visualizers).
class SoundService : public QObject {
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
  double getLevel() const;
  QList<float> getWaveform() const;

  // Non-finite values are neither kept nor sent: the snapshot file cannot
  // hold one (every later save would fail) and the engine refuses them.
  GlobalParams globalParams() const { return _params; }
  void setGlobalParam(const QString& name, double value);
  // Defaults overlaid with the finite `values`, then all of them sent in order.
  void applyGlobalParams(const GlobalParams& values);

  static const GlobalParams& defaultParams();

  static constexpr std::uint32_t voiceCount = 4;
  static constexpr double mutationAmount = 0.3;

 private:
  void _tryInitNative(const std::optional<QStringList>& libraryPaths);
  std::uint32_t _nextSeed();

  QRandomGenerator _random;
  std::unique_ptr<DspBindings> _bindings;
  bool _ready = false;
  GlobalParams _params;
};
