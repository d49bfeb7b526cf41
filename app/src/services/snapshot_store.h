#pragma once

#include "app/src/services/sound_preset.h"
#include "app/src/services/store_file.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The saved snapshots, newest first, mirrored whole into snapshots.json in
// the user's documents folder after every change.
//
// The list lives on the owning thread. File work runs on one worker thread,
// one job at a time in the order asked for; every write encodes the list as
// it is when that write starts, so the file ends up holding the newest list.
// The futures finish once the file work is done (and, for load, once the
// list is replaced on the owning thread); failures go to the debug log only.
// Waiting on load() or deleteSnapshot() from the owning thread must keep its
// event loop running; save() and updateTags() may also be waited on by blocking.
class SnapshotStore : public QObject {
 public:
  explicit SnapshotStore(QObject* parent = nullptr);
  ~SnapshotStore() override;  // waits for pending file work

  QFuture<void> load();

  QList<SoundPreset> snapshots() const { return _snapshots; }
  QFuture<void> save(const SoundPreset& preset);
  // Case-insensitive substring match of the trimmed query against the name
  // and the tags, and, when given, an exact match of one tag.
  QList<SoundPreset> filter(const QString& query, const std::optional<QString>& tag) const;
  // Every tag once, in the order first met.
  QStringList allTags() const;
  // Deletes the recordings of the snapshots with this id, then removes them.
  QFuture<void> deleteSnapshot(const QString& id);
  // Retags the first snapshot with this id.
  QFuture<void> updateTags(const QString& id, const QStringList& tags);

  struct FileState;  // shared with the jobs on the worker

 private:
  QFuture<void> _persist();
  // The file's path, or empty with `error` set when there is no documents folder.
  static QString _file(QString* error);

  QList<SoundPreset> _snapshots;
  std::shared_ptr<FileState> _fileState;
  FileWorker _fileWork;  // destroyed first, so jobs never outlive the state
};
