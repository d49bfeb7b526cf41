#pragma once

#include "app/src/platform/channel_registry.h"
#include "app/src/services/sound_service.h"

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

// What the QML tests reach as `hooks`: a fresh home folder per test, sound
// services over the real engine or a missing one, fixed clocks, files, and
// the requests that reached a fake share sheet.
class FavoritesHooks : public QObject {
  Q_OBJECT

 public:
  explicit FavoritesHooks(QObject* parent = nullptr);

  // A new empty home folder with a documents folder; returns the documents path.
  Q_INVOKABLE QString freshHome();
  // A sound service over this checkout's engine, or over a library that does not exist.
  Q_INVOKABLE SoundService* realSound();
  Q_INVOKABLE SoundService* missingSound();
  Q_INVOKABLE QString generate(SoundService* sound);
  Q_INVOKABLE double globalParam(SoundService* sound, const QString& name) const;
  Q_INVOKABLE void setGlobalParam(SoundService* sound, const QString& name, double value);

  // Fixes "now" of a SnapshotActions or RecordingJob at this local time.
  Q_INVOKABLE void fixClock(QObject* handler, int year, int month, int day, int hour, int minute,
                            int second);

  Q_INVOKABLE bool exists(const QString& path) const;
  Q_INVOKABLE QString readText(const QString& path) const;
  Q_INVOKABLE bool writeText(const QString& path, const QString& text) const;
  Q_INVOKABLE bool removeFile(const QString& path) const;
  Q_INVOKABLE QStringList listFiles(const QString& folder) const;
  // The exit code of `flac -t` on the file; -1 when the tool is missing.
  Q_INVOKABLE int flacTest(const QString& path) const;

  // Returns once the item's window has laid out all its items, as it does
  // before each frame (the keyboard's steps in a real window come frames apart).
  Q_INVOKABLE bool waitForLayout(QQuickItem* item) const;

  // {method, paths, subject, hasOrigin} per request since the last call.
  Q_INVOKABLE QVariantList takeShareCalls();

 private:
  std::unique_ptr<QTemporaryDir> _home;
  std::shared_ptr<PlatformChannel> _share;
};
