#pragma once

#include "app/src/services/snapshot_store.h"

#include <QtQml/qqmlregistration.h>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The main screen's snapshots for the interface: the store, and one signal
// after each of its operations has completed, so that the screen and the
// favourites sheet rebuild from the store as it then is.
class SnapshotLibrary : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count NOTIFY changed)

 public:
  explicit SnapshotLibrary(QObject* parent = nullptr);
  ~SnapshotLibrary() override;

  SnapshotStore& store() { return *_store; }
  const SnapshotStore& store() const { return *_store; }
  int count() const;
  // The first snapshot with this id.
  std::optional<SoundPreset> find(const QString& id) const;

  // Reads the snapshot file; `changed` follows once the list is in.
  Q_INVOKABLE void load();
  QFuture<SnapshotWrite> save(const SoundPreset& preset);
  QFuture<SnapshotWrite> deleteSnapshot(const QString& id);
  QFuture<SnapshotWrite> updateTags(const QString& id, const QStringList& tags);

  // Once the snapshot file could not be read in full and was kept under a
  // name of its own: the message that says so, in the program's current
  // language, the first time it is asked for; empty otherwise.
  Q_INVOKABLE QString takeUnreadableFileNotice();

 signals:
  void changed();

 private:
  template <typename Result>
  QFuture<Result> _notifyWhenDone(QFuture<Result> work);

  QString _noticeGivenFor;  // the kept name already told of

  std::unique_ptr<SnapshotStore> _store;
};
