/*
 * Holds the main screen's state and the actions QML calls on it. The sound service and tuning
 * model are created at componentComplete, and until then generate, mutate and toggle return early.
 * Generating, mutating and loading set the current graph, mark it playing and flash the waveform
 * strip. A single-shot timer hides the strip again after the hold time. Toggling pauses or replays
 * the current graph. Each setter emits its signal only on a real change.
 */
#include "explore_page_state.h"

#include <QCoreApplication>

#include <memory>

namespace {

// The schemes with a translated name: id and text key.
struct SchemeText {
  const char* id;
  const char* textKey;
};

constexpr SchemeText schemeTexts[] = {
    {"aurora", "schemeAurora"},   {"nebula", "schemeNebula"},     {"particles", "schemeParticles"},
    {"ripples", "schemeRipples"}, {"starfall", "schemeStarfall"}, {"rays", "schemeRays"},
};

}  // namespace

ExplorePageState::ExplorePageState(QObject* parent) : QObject(parent) {
  // Single-shot: one flash, one hide after the interval.
  _waveTimer.setSingleShot(true);
  _waveTimer.setInterval(3000);
  connect(&_waveTimer, &QTimer::timeout, this, [this] { _setShowWaveform(false); });
  // The window has gone and the program ends: the sound stops first, before
  // anything that takes time, as it would with the process.
  if (QCoreApplication::instance() != nullptr) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
      if (_sound) _sound->stop();
    });
  }
}

ExplorePageState::~ExplorePageState() {
  _waveTimer.stop();
}

void ExplorePageState::componentComplete() {
  // Runs once: a later completion keeps the existing service and model.
  if (_sound) return;
  _sound = _engineLibraryPaths.isEmpty() ? std::make_unique<SoundService>()
                                         : std::make_unique<SoundService>(_engineLibraryPaths);
  // The tuning model is built over the service's globals, so it can only be made after the
  // service.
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
  // Mutation needs a graph to vary, so before the first generate or load this does nothing.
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
  // Stopping first restarts the hold, so repeated flashes keep the strip shown for a full interval
  // after the last one.
  _waveTimer.stop();
  _setShowWaveform(true);
  _waveTimer.start();
}

void ExplorePageState::takeLoadedSound(const QString& graphJson) {
  // There is no play call here: the state only records the graph and marks it playing.
  _setCurrentGraph(graphJson);
  _setPlaying(true);
  _flashWaveform();
}

QString ExplorePageState::_schemeTextKey(const QString& id) {
  for (const SchemeText& scheme : schemeTexts)
    if (id == QLatin1String(scheme.id)) return QString::fromLatin1(scheme.textKey);
  return {};
}

void ExplorePageState::_setCurrentGraph(const QString& graph) {
  // The first graph always counts as a change, even an empty one equal to the initial empty
  // string.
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
