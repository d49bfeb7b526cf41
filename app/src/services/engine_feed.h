#pragma once

#include "app/src/services/sound_feed.h"

class DspBindings;

// The live output's level and waveform as the engine's taps give them; a
// level of 0.0 and no waveform without an engine (null bindings).
class EngineFeed : public SoundFeed {
  Q_OBJECT

 public:
  explicit EngineFeed(const DspBindings* bindings, QObject* parent = nullptr)
      : SoundFeed(parent), _bindings(bindings) {}

  double getLevel() const override;
  QList<float> getWaveform() const override;

 private:
  const DspBindings* _bindings;
};
