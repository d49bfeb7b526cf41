#pragma once

#include <QAnimationDriver>

// Drives every Qt animation of the process by a clock that moves only when
// told: the breathing, the fades and the slides then stand still between
// steps and reach the same state in every run.
class StillAnimationDriver : public QAnimationDriver {
 public:
  using QAnimationDriver::QAnimationDriver;

  // Moves the animation clock on by `ms` and lets every animation follow.
  void advanceBy(qint64 ms) {
    _elapsed += ms;
    advance();
  }

  qint64 elapsed() const override { return _elapsed; }

 protected:
  // The animation system measures from the driver's start.
  void start() override {
    _elapsed = 0;
    QAnimationDriver::start();
  }

 private:
  qint64 _elapsed = 0;
};
