#include "explore_page_state.h"

#include "app/l10n/generated/app_localizations.h"

#include <memory>

ExplorePageState::ExplorePageState(QObject* parent) : QObject(parent) {
  _waveTimer.setSingleShot(true);
  _waveTimer.setInterval(3000);
  connect(&_waveTimer, &QTimer::timeout, this, [this] { _setShowWaveform(false); });
}

ExplorePageState::~ExplorePageState() {
  _waveTimer.stop();
}

void ExplorePageState::componentComplete() {
  if (_sound) return;
  _sound = _engineLibraryPaths.isEmpty() ? std::make_unique<SoundService>()
                                         : std::make_unique<SoundService>(_engineLibraryPaths);
  _tuning = std::make_unique<TuningModel>(_sound->globals());
  emit soundChanged();
}

void ExplorePageState::setOpenEvolution(bool open) {
  if (open == _openEvolution) return;
  _openEvolution = open;
  emit openEvolutionChanged();
}

void ExplorePageState::setSchemeIndex(int index) {
  if (index == _schemeIndex) return;
  _schemeIndex = index;
  emit schemeIndexChanged();
}

void ExplorePageState::setWaveformHoldMs(int ms) {
  if (ms == _waveTimer.interval()) return;
  _waveTimer.setInterval(ms);
  emit waveformHoldMsChanged();
}

void ExplorePageState::_generateSound() {
  if (!_sound) return;
  _setCurrentGraph(_sound->generateRandomSound(_openEvolution));
  _setPlaying(true);
  _sound->play(_currentGraph);
  _flashWaveform();
}

void ExplorePageState::_mutateSound() {
  if (!_sound || !_hasCurrentGraph) return;
  _setCurrentGraph(_sound->mutateSound(_currentGraph));
  _setPlaying(true);
  _sound->play(_currentGraph);
  _flashWaveform();
}

void ExplorePageState::_togglePlayback() {
  if (!_sound) return;
  if (_isPlaying) {
    _sound->stop();
    _setPlaying(false);
  } else if (_hasCurrentGraph) {
    _sound->play(_currentGraph);
    _setPlaying(true);
  }
  // Pausing leaves the strip as it is.
  if (_isPlaying) _flashWaveform();
}

void ExplorePageState::_flashWaveform() {
  _waveTimer.stop();
  _setShowWaveform(true);
  _waveTimer.start();
}

void ExplorePageState::takeLoadedSound(const QString& graphJson) {
  _setCurrentGraph(graphJson);
  _setPlaying(true);
  _flashWaveform();
}

QString ExplorePageState::_schemeName(const QString& id, const QString& ownName,
                                      const QString& language) {
  const bool supported = AppLocalizations::supportedLanguageCodes().contains(language);
  const auto texts = lookupAppLocalizations(supported ? language : QStringLiteral("en"));
  if (id == QLatin1String("aurora")) return texts->schemeAurora();
  if (id == QLatin1String("nebula")) return texts->schemeNebula();
  if (id == QLatin1String("particles")) return texts->schemeParticles();
  if (id == QLatin1String("ripples")) return texts->schemeRipples();
  if (id == QLatin1String("starfall")) return texts->schemeStarfall();
  if (id == QLatin1String("rays")) return texts->schemeRays();
  return ownName;
}

void ExplorePageState::_setCurrentGraph(const QString& graph) {
  const bool changed = !_hasCurrentGraph || graph != _currentGraph;
  _currentGraph = graph;
  _hasCurrentGraph = true;
  if (changed) emit currentGraphChanged();
}

void ExplorePageState::_setPlaying(bool playing) {
  if (playing == _isPlaying) return;
  _isPlaying = playing;
  emit isPlayingChanged();
}

void ExplorePageState::_setShowWaveform(bool show) {
  if (show == _showWaveform) return;
  _showWaveform = show;
  emit showWaveformChanged();
}
