/*
 * Forwards level and waveform queries to the engine bindings, answering 0.0 and an empty list when
 * the bindings are null.
 */
#include "app/src/services/engine_feed.h"

#include "app/src/services/dsp_bindings.h"

double EngineFeed::getLevel() const {
  return _bindings != nullptr ? _bindings->getLevel() : 0.0;
}

QList<float> EngineFeed::getWaveform() const {
  return _bindings != nullptr ? _bindings->getWaveform() : QList<float>();
}
