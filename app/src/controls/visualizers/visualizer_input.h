#pragma once

#include "app/src/services/sound_feed.h"

#include <QList>
#include <QPointer>

// What both visualizers are given by the main screen: the feed they read
// (`service`, which may go away before them) and whether the sound plays.
// The setters answer whether the value changed, so that the item reacts and
// signals only then.
class VisualizerInput {
 public:
  SoundFeed* service() const { return _service; }
  bool setService(SoundFeed* service) { return _replace(_service, service); }
  bool playing() const { return _playing; }
  bool setPlaying(bool playing) { return _replace(_playing, playing); }

  // The latest waveform, oldest first; empty without a feed.
  QList<float> waveform() const {
    return _service != nullptr ? _service->getWaveform() : QList<float>();
  }
  // The current level; 0.0 without a feed.
  double level() const { return _service != nullptr ? _service->getLevel() : 0.0; }

 private:
  template <typename T, typename V>
  static bool _replace(T& field, V value) {
    if (field == value) return false;
    field = value;
    return true;
  }

  QPointer<SoundFeed> _service;
  bool _playing = false;
};
