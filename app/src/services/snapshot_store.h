#pragma once

#include "app/src/services/sound_preset.h"
#include "app/src/services/store_file.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// How one change reached snapshots.json.
struct SnapshotWrite {
  QString error;  // why the file could not be written; empty when it holds the change
  bool written() const { return error.isEmpty(); }
};

// The saved snapshots, newest first, mirrored whole into snapshots.json in
// the user's documents folder after every change.
//
// The list lives on the owning thread. File work runs on one worker thread,
// one job at a time in the order asked for; every write makes the list from
// what the file holds and the changes asked for until it starts, so the file
// ends up holding the newest list. A change that could not be written is
// dropped: its future says why, and from then on the list is again what the
// file holds, with the changes still waiting. A file that could not be read
// in full is kept, byte for byte, under a name of its own before the list is
// first written over it. The futures finish once the file work is done and
// may be waited on by blocking; failures also go to the debug log.
class SnapshotStore : public QObject {
 public:
  explicit SnapshotStore(QObject* parent = nullptr);
  ~SnapshotStore() override;  // waits for pending file work

  QFuture<void> load();

  QList<SoundPreset> snapshots() const;
  QFuture<SnapshotWrite> save(const SoundPreset& preset);
  // Case-insensitive substring match of the trimmed query against the name
  // and the tags, and, when given, an exact match of one tag.
  QList<SoundPreset> filter(const QString& query, const std::optional<QString>& tag) const;
  // Every tag once, in the order first met.
  QStringList allTags() const;
  // Removes the snapshots with this id, then, once the file no longer holds
  // them, deletes their recordings.
  QFuture<SnapshotWrite> deleteSnapshot(const QString& id);
  // Retags the first snapshot with this id.
  QFuture<SnapshotWrite> updateTags(const QString& id, const QStringList& tags);

  // The name, in the documents folder, under which a snapshots.json that
  // could not be read in full was kept; empty until it was.
  QString unreadableFileKeptAs() const;

  // One change of the list; gives the recordings that go once it is written.
  using Change = std::function<QStringList(QList<SoundPreset>& snapshots)>;
  struct FileState;  // shared with the jobs on the worker

 private:
  QFuture<SnapshotWrite> _change(Change change);
  // Makes the list again from what the file holds when a write failed or a load came in.
  void _catchUp() const;
  // The file's path, or empty with `error` set when there is no documents folder.
  static QString _file(QString* error);

  mutable QList<SoundPreset> _snapshots;
  mutable quint64 _seenVersion = 0;
  std::shared_ptr<FileState> _fileState;
  FileWorker _fileWork;  // destroyed first, so jobs never outlive the state
};
