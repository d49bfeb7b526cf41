#pragma once

#include "app/src/pages/clock.h"
#include "app/src/pages/snapshot_library.h"
#include "app/src/services/sound_service.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QQuickItem>

// The main screen's handlers for snapshots: saving the current sound with a
// ten-second recording, and the favourites sheet's play, share, retag and
// delete. The screen binds its current sound; results that the user sees
// come back as `messageRequested`, in the program's current language
// (TextSource), a new current sound as `snapshotLoaded`. Those messages
// include where a shared file is when the desktop could not show it, for
// the recordings made for sharing as well.
class SnapshotActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(SoundService* sound READ sound WRITE setSound NOTIFY soundChanged)
  Q_PROPERTY(SnapshotLibrary* library READ library WRITE setLibrary NOTIFY libraryChanged)
  Q_PROPERTY(QString currentGraph MEMBER _currentGraph NOTIFY currentGraphChanged)
  Q_PROPERTY(bool hasCurrentSound MEMBER _hasCurrentSound NOTIFY currentGraphChanged)
  Q_PROPERTY(bool flacSupported READ flacSupported NOTIFY soundChanged)

 public:
  explicit SnapshotActions(QObject* parent = nullptr);

  SoundService* sound() const { return _sound; }
  void setSound(SoundService* sound);
  SnapshotLibrary* library() const { return _library; }
  void setLibrary(SnapshotLibrary* library);
  bool flacSupported() const { return _sound && _sound->flacSupported(); }
  // The source of the snapshot ids and dates.
  void setClock(MicrosClock clock) { _clock = std::move(clock); }

  // Saves the current sound as the save dialog's result gave it: a name
  // that is blank once trimmed saves nothing. The message follows once the
  // store has written the file; when it could not, the message says why and
  // the snapshot's recording is removed.
  Q_INVOKABLE void saveFavorite(const QString& format, const QString& name, const QString& tags);
  // Makes the snapshot the current sound: its global values reach the engine
  // before its graph is loaded and started.
  Q_INVOKABLE void loadSnapshot(const QString& id);
  // Hands the snapshot's recording to the share sheet, anchored at the
  // window's overlay layer.
  Q_INVOKABLE void shareSnapshot(const QString& id, QQuickItem* overlay);
  // The snapshot's tags as the tag dialog prefills them.
  Q_INVOKABLE QString tagsText(const QString& id) const;
  // The tag dialog's text becomes the snapshot's tags. A change that could
  // not be written is told of, with the reason, as for the delete below.
  Q_INVOKABLE void editTags(const QString& id, const QString& text);
  // No confirmation: the snapshot and its recording go at once.
  Q_INVOKABLE void deleteSnapshot(const QString& id);

 signals:
  void soundChanged();
  void libraryChanged();
  void currentGraphChanged();
  // A short message for the bottom of the window.
  void messageRequested(const QString& text);
  // The screen takes this as its current sound, now playing.
  void snapshotLoaded(const QString& graphJson);

 private:
  QString _nameOf(const QString& id) const;
  void _tellIfNotWritten(const QString& name, QFuture<SnapshotWrite> write);

  QPointer<SoundService> _sound;
  QPointer<SnapshotLibrary> _library;
  QString _currentGraph;
  bool _hasCurrentSound = false;
  MicrosClock _clock = systemMicrosNow;
};
