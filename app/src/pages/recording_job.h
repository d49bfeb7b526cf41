#pragma once

#include "app/src/pages/clock.h"
#include "app/src/services/sound_service.h"
#include "app/src/services/store_file.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include <QQuickItem>

// Records the current sound for sharing: renders it, writes
// recordings/record_<stamp>.<format> and hands the file to the share sheet.
// A recording runs up to 600 s of audio, so the render and the write run on
// a worker thread while the progress dialog shows; the window keeps drawing.
// The steps keep their order: progress shown, a short wait, render, write,
// progress closed, then the message and the share sheet. Its texts are in
// the program's language (TextSource) as it was when the recording started.
// A recording still running when the program ends is given up, not waited
// for; one whose job goes meanwhile (the screen is taken down) still ends in
// the share sheet.
class RecordingJob : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(SoundService* sound READ sound WRITE setSound NOTIFY soundChanged)
  Q_PROPERTY(bool hasCurrentSound MEMBER _hasCurrentSound NOTIFY hasCurrentSoundChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  explicit RecordingJob(QObject* parent = nullptr);

  SoundService* sound() const { return _sound; }
  void setSound(SoundService* sound);
  bool busy() const { return _busy; }
  // The source of the time in the file's name.
  void setClock(MicrosClock clock) { _clock = std::move(clock); }

  // Records `seconds` (clamped to 1..600) as "wav" or "flac" and shares the
  // file, anchored at the window's overlay layer. Ignored while a recording
  // runs: the progress dialog stands in front of every control meanwhile.
  Q_INVOKABLE void recordAndShare(const QString& format, double seconds, QQuickItem* overlay);

  // Gives up the recording in progress, if any, at once: its file, whole or
  // half written, is removed, nothing of it is shown or shared, and its
  // render runs out unseen on the worker, which holds nothing of the job or
  // the sound service. The program's end does this: closing the window
  // never waits for a render.
  void giveUp();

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
  void _render(const Request& request, const std::shared_ptr<WriteCancellation>& run);
  static void _finish(QPointer<RecordingJob> job, const Request& request,
                      const std::optional<QString>& path);
  void _setBusy(bool busy);

  QPointer<SoundService> _sound;
  bool _hasCurrentSound = false;
  bool _busy = false;
  MicrosClock _clock = systemMicrosNow;
  // The recording in progress, shared with its worker; null when there is none.
  std::shared_ptr<WriteCancellation> _run;
};
