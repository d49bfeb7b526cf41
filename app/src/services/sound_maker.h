#pragma once

#include <QRandomGenerator>
#include <QString>

#include <cstdint>

class DspBindings;

// Makes the engine's sound and starts and pauses it: draws a fresh seed for
// every new or mutated sound and hands back the engine's document. Without
// an engine (null bindings) it answers with placeholder documents and does
// nothing else.
class SoundMaker {
 public:
  explicit SoundMaker(const DspBindings* bindings);

  QString generateRandomSound(bool openMode);
  // The engine mutates the graph it holds; `current` is only the fallback.
  QString mutateSound(const QString& current);
  // Reloads `json` unless it is empty (which restarts the sound), then plays.
  void play(const QString& json);
  void stop();

  static constexpr std::uint32_t voiceCount = 4;
  static constexpr double mutationAmount = 0.3;

 private:
  std::uint32_t _nextSeed();

  const DspBindings* _bindings;
  QRandomGenerator _random;
};
