#pragma once

#include "app/src/pages/clock.h"
#include "app/src/services/sound_service.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <optional>

#include <QQuickItem>

// Records the current sound for sharing: renders it, writes
// recordings/record_<stamp>.<format> and hands the file to the share sheet.
// A recording runs up to 600 s of audio, so the render and the write run on
// a worker thread while the progress dialog shows; the window keeps drawing.
// The steps keep their order: progress shown, a short wait, render, write,
// progress closed, then the message and the share sheet. Its texts are in
// the program's language (TextSource) as it was when the recording started.
class RecordingJob : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(SoundService* sound READ sound WRITE setSound NOTIFY soundChanged)
  Q_PROPERTY(bool hasCurrentSound MEMBER _hasCurrentSound NOTIFY hasCurrentSoundChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  explicit RecordingJob(QObject* parent = nullptr);
  // Waits for a render in progress: it uses the sound service.
  ~RecordingJob() override;

  SoundService* sound() const { return _sound; }
  void setSound(SoundService* sound);
  bool busy() const { return _busy; }
  // The source of the time in the file's name.
  void setClock(MicrosClock clock) { _clock = std::move(clock); }

  // Records `seconds` (clamped to 1..600) as "wav" or "flac" and shares the
  // file, anchored at the window's overlay layer. Ignored while a recording
  // runs: the progress dialog stands in front of every control meanwhile.
  Q_INVOKABLE void recordAndShare(const QString& format, double seconds, QQuickItem* overlay);

  // Blocks until the render in progress, if any, has finished.
  void waitForRender();

 signals:
  void soundChanged();
  void hasCurrentSoundChanged();
  void busyChanged();
  // Show the progress dialog with this text; it closes on progressClosed.
  void progressShown(const QString& text);
  void progressClosed();
  // A short message for the bottom of the window.
  void messageRequested(const QString& text);

 private:
  struct Request;
  void _render(const Request& request);
  static void _finish(QPointer<RecordingJob> job, const Request& request,
                      const std::optional<QString>& path);
  void _setBusy(bool busy);

  QPointer<SoundService> _sound;
  bool _hasCurrentSound = false;
  bool _busy = false;
  MicrosClock _clock = systemMicrosNow;
  QThreadPool _worker;  // one render at a time
};
