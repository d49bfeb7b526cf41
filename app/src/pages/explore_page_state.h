#pragma once

#include "app/src/controls/tuning_model.h"
#include "app/src/services/sound_service.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

// The main screen's state: the sound service, the current sound and its
// playback, the evolution mode, the selected scheme and the waveform strip's
// flash. Created once with the screen; the service is made when the state is
// complete (from `engineLibraryPaths` when given, else from the default
// places) and lives as long as the state.
class ExplorePageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(SoundService* sound READ sound NOTIFY soundChanged)
  // The live output's level and waveform, which the visualizers read.
  Q_PROPERTY(SoundFeed* feed READ feed NOTIFY soundChanged)
  // Whether the engine library was found and bound.
  Q_PROPERTY(bool engineReady READ engineReady NOTIFY soundChanged)
  Q_PROPERTY(QString currentGraph READ currentGraph NOTIFY currentGraphChanged)
  Q_PROPERTY(bool hasCurrentSound READ hasCurrentSound NOTIFY currentGraphChanged)
  Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
  Q_PROPERTY(
      bool openEvolution READ openEvolution WRITE setOpenEvolution NOTIFY openEvolutionChanged)
  Q_PROPERTY(int schemeIndex READ schemeIndex WRITE setSchemeIndex NOTIFY schemeIndexChanged)
  Q_PROPERTY(bool showWaveform READ showWaveform NOTIFY showWaveformChanged)
  // How long a flash keeps the strip shown, in ms (3000).
  Q_PROPERTY(
      int waveformHoldMs READ waveformHoldMs WRITE setWaveformHoldMs NOTIFY waveformHoldMsChanged)
  // The tuning panel's rows over the service's global values.
  Q_PROPERTY(TuningModel* tuning READ tuning NOTIFY soundChanged)
  // Where to look for the engine library instead of the default places; read once, on completion.
  Q_PROPERTY(QStringList engineLibraryPaths MEMBER _engineLibraryPaths)

 public:
  explicit ExplorePageState(QObject* parent = nullptr);
  ~ExplorePageState() override;

  void classBegin() override {}
  void componentComplete() override;

  SoundService* sound() const { return _sound.get(); }
  SoundFeed* feed() const { return _sound ? _sound->feed() : nullptr; }
  bool engineReady() const { return _sound && _sound->ready(); }
  QString currentGraph() const { return _currentGraph; }
  bool hasCurrentSound() const { return _hasCurrentGraph; }
  bool isPlaying() const { return _isPlaying; }
  bool openEvolution() const { return _openEvolution; }
  void setOpenEvolution(bool open);
  int schemeIndex() const { return _schemeIndex; }
  void setSchemeIndex(int index);
  bool showWaveform() const { return _showWaveform; }
  int waveformHoldMs() const { return _waveTimer.interval(); }
  void setWaveformHoldMs(int ms);
  TuningModel* tuning() const { return _tuning.get(); }

  // A new random sound in the current evolution mode, now playing.
  Q_INVOKABLE void _generateSound();
  // A variation of the current sound, now playing; nothing without one.
  Q_INVOKABLE void _mutateSound();
  // Pauses a playing sound; resumes, from its start, a paused one.
  Q_INVOKABLE void _togglePlayback();
  // Shows the waveform strip for the hold time, restarting it.
  Q_INVOKABLE void _flashWaveform();
  // A snapshot that has been loaded and started becomes the current sound.
  Q_INVOKABLE void takeLoadedSound(const QString& graphJson);

  // The text key of a scheme's translated name by the scheme's id
  // ("nebula" → "schemeNebula"); "" for a scheme without one, which shows
  // its own name.
  Q_INVOKABLE static QString _schemeTextKey(const QString& id);

 signals:
  void soundChanged();
  void currentGraphChanged();
  void isPlayingChanged();
  void openEvolutionChanged();
  void schemeIndexChanged();
  void showWaveformChanged();
  void waveformHoldMsChanged();

 private:
  void _setCurrentGraph(const QString& graph);
  void _setPlaying(bool playing);
  void _setShowWaveform(bool show);

  QStringList _engineLibraryPaths;
  std::unique_ptr<SoundService> _sound;
  std::unique_ptr<TuningModel> _tuning;
  QString _currentGraph;
  bool _hasCurrentGraph = false;
  bool _isPlaying = false;
  bool _openEvolution = false;
  int _schemeIndex = 1;  // the second scheme, nebula
  bool _showWaveform = false;
  QTimer _waveTimer;
};
