#pragma once

#include <QAbstractAnimation>

#include <functional>

// Calls back once per display frame while running: an endless animation,
// which the window's render loop advances with every frame it draws.
class FrameTicker : public QAbstractAnimation {
  Q_OBJECT

 public:
  explicit FrameTicker(std::function<void()> onTick, QObject* parent = nullptr)
      : QAbstractAnimation(parent), _onTick(std::move(onTick)) {}

  int duration() const override { return -1; }
  bool running() const { return state() == QAbstractAnimation::Running; }

  // Starts ticking from the next frame on (starting an animation moves it to
  // its time 0 at once, which is not a frame).
  void begin() {
    _starting = true;
    start();
    _starting = false;
  }

 protected:
  // The elapsed time is not used: the visualizers keep their own clock.
  void updateCurrentTime(int) override {
    if (!_starting) _onTick();
  }

 private:
  std::function<void()> _onTick;
  bool _starting = false;
};
