#pragma once

#include <QList>
#include <QObject>

// What the visualizers read of the live output: the smoothed level and the
// latest waveform. The sound service is one; the visualizers know only this.
class SoundFeed : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The current output level in [0, 1]; 0.0 without an engine.
  virtual double getLevel() const = 0;
  // The most recent output samples, oldest first; empty without an engine.
  virtual QList<float> getWaveform() const = 0;
};
