#pragma once

#include "tools/renderer_compare/still_animation_driver.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QQuickWindow;

// The snapshot whose tags the tag dialog edits; the tour's snapshot file
// must hold it.
inline constexpr char kTaggedSnapshotId[] = "evening-drone";

// Walks the real root view through its still screens (the start screen,
// the menu, every dialog and sheet, playing and paused) and takes a picture
// of each as the window shows it. Every screen is opened from the main
// screen and closed again before the next; the animations move only by the
// still driver, so each picture is taken at the same breath and after the
// same frames in every run.
class ScreenTour {
 public:
  ScreenTour(QQuickWindow& window, StillAnimationDriver& driver);

  // The names of all screens, in the order they are visited.
  static QStringList allScreens();

  // Visits the named screens (in tour order; unknown names are an error,
  // returned as the message) and calls `take` with each picture.
  QString visit(const QStringList& names,
                const std::function<void(const QString&, const QImage&)>& take);

 private:
  struct Screen {
    QString name;
    bool needsSound;
    std::function<void()> open;
    std::function<void()> close;
  };
  std::vector<Screen> _screens();

  // Runs `script` as QML with the object named `objectName` as its scope
  // (its properties and functions are in reach); "NAME/menu" names the
  // popup of that name rather than the item.
  QVariant _run(const char* objectName, const QString& script);
  QObject* _find(const char* objectName) const;
  // Plays the animations on by `ms` frame by frame, as the window would.
  void _settle(int ms);
  // Renders and waits until the window has shown the frame.
  void _nextFrame();
  QImage _picture();
  void _startSound();

  QQuickWindow& _window;
  StillAnimationDriver& _driver;
  bool _soundStarted = false;
  // The information dialog that the menu opened last.
  QPointer<QObject> _dialog;
};
