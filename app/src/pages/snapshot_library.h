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
  QFuture<void> save(const SoundPreset& preset);
  QFuture<void> deleteSnapshot(const QString& id);
  QFuture<void> updateTags(const QString& id, const QStringList& tags);

 signals:
  void changed();

 private:
  QFuture<void> _notifyWhenDone(QFuture<void> work);

  std::unique_ptr<SnapshotStore> _store;
};
