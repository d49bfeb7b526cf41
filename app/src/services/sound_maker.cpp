/*
 * Draws a fresh 32-bit seed for each new or mutated sound and passes it, with the fixed voice
 * count or mutation amount, to the engine bindings, then returns the engine's exported graph
 * document. With null bindings it returns a placeholder document carrying the seed, and play and
 * stop do nothing.
 */
#include "app/src/services/sound_maker.h"

#include "app/src/services/dsp_bindings.h"

SoundMaker::SoundMaker(const DspBindings* bindings)
    : _bindings(bindings), _random(QRandomGenerator::securelySeeded()) {}

std::uint32_t SoundMaker::_nextSeed() {
  // generate() is uniform over the whole 32-bit range.
  return _random.generate();
}

QString SoundMaker::generateRandomSound(bool openMode) {
  // The seed is drawn on every call, with or without an engine.
  const std::uint32_t seed = _nextSeed();
  if (_bindings == nullptr) return QStringLiteral("{\"seed\": %1, \"mock\": true}").arg(seed);
  _bindings->engineGenerateRandom(seed, voiceCount, openMode ? 1 : 0);
  // Gives an empty string when the export yields nothing.
  return _bindings->exportGraph().value_or(QString());
}

QString SoundMaker::mutateSound(const QString& current) {
  const std::uint32_t seed = _nextSeed();
  if (_bindings == nullptr)
    return QStringLiteral("{\"seed\": %1, \"mock\": true, \"mutated\": true}").arg(seed);
  _bindings->engineMutate(seed, mutationAmount);
  // When the export yields nothing, the caller's document comes back unchanged.
  return _bindings->exportGraph().value_or(current);
}

void SoundMaker::play(const QString& json) {
  if (_bindings == nullptr) return;
  // An empty string skips the reload, so the engine plays the graph it already holds.
  if (!json.isEmpty()) _bindings->loadGraph(json);
  _bindings->enginePlay();
}

void SoundMaker::stop() {
  if (_bindings != nullptr) _bindings->enginePause();
}
