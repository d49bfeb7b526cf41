/*
 * Keeps the snapshot list on the owning thread in _snapshots, which takes each change at once, and
 * a mutex-guarded FileState that the worker's jobs update. A change is applied locally, then
 * queued with a promise. A job takes every queued change, reapplies them to what the file holds,
 * writes the whole file atomically, then either adopts the result as `held` or bumps `version`. On
 * that bump, _catchUp rebuilds the local list from `held` plus the changes still pending. load
 * reads the file on the worker and sets a copy of an unreadable file aside. Recordings freed by a
 * deletion are removed only after a successful write.
 */
#include "app/src/services/snapshot_store.h"

#include "app/src/services/snapshot_file_reader.h"
#include "app/src/services/snapshot_file_writer.h"
#include "app/src/services/store_file.h"
#include "app/src/services/unreadable_file.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPromise>
#include <QSet>
#include <QStandardPaths>

#include <string>

namespace {

void logLoadFailure(const QString& error) {
  qWarning().noquote() << QStringLiteral("快照加载失败: ") + error;
}
void logSaveFailure(const QString& error) {
  qWarning().noquote() << QStringLiteral("快照保存失败: ") + error;
}
void logRecordingDeleteFailure(const QString& error) {
  qWarning().noquote() << QStringLiteral("删除录音文件失败: ") + error;
}

using Done = std::shared_ptr<QPromise<SnapshotWrite>>;

// One requested change and the promise that reports how its write went; the same `apply` runs once
// on the owning thread and again on the worker.
struct PendingChange {
  SnapshotStore::Change apply;
  Done done;
};

// Called only after the file stopped listing these paths. A failed removal is logged and the loop
// goes on with the next path.
void removeRecordings(const QStringList& paths) {
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) continue;  // already gone
    QFile file(path);
    if (!file.remove()) logRecordingDeleteFailure(file.errorString());
  }
}

}  // namespace

// What the file holds and the changes on their way to it, shared by the
// store and the jobs on the worker.
struct SnapshotStore::FileState {
  QMutex mutex;
  QList<SoundPreset> held;        // what the file holds, as far as it could be read
  QList<PendingChange> inFlight;  // taken by the write in progress
  QList<PendingChange> queued;    // asked for, not yet taken by a write
  quint64 version = 0;            // moves on when the store must make its list again
  QString keptAs;                 // the name an unreadable file was kept under

  // Touched by the worker only (its jobs never run at the same time).
  bool moveUnreadFileAside = false;  // the file failed to load and no copy of it exists
};

SnapshotStore::SnapshotStore(QObject* parent)
    : QObject(parent), _fileState(std::make_shared<FileState>()) {}

SnapshotStore::~SnapshotStore() = default;

QString SnapshotStore::_file(QString* error) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) {
    *error = QStringLiteral("the documents folder is not available");
    return {};
  }
  return folder + QStringLiteral("/snapshots.json");
}

// Rebuilds only when a load or a failed write bumped `version`. In-flight changes are applied
// before queued ones, keeping the order they were asked in: with save A being written and save B
// queued, the list becomes held, then A prepended, then B prepended.
void SnapshotStore::_catchUp() const {
  QMutexLocker lock(&_fileState->mutex);
  if (_fileState->version == _seenVersion) return;
  _seenVersion = _fileState->version;
  _snapshots = _fileState->held;
  for (const PendingChange& change : _fileState->inFlight) change.apply(_snapshots);
  for (const PendingChange& change : _fileState->queued) change.apply(_snapshots);
}

QFuture<void> SnapshotStore::load() {
  return _fileWork.runWrite([state = _fileState] {
    QString error;
    const QString path = _file(&error);
    if (path.isEmpty()) {
      logLoadFailure(error);
      return;
    }
    const QFileInfo info(path);
    // A missing file is not an error: nothing is logged, and neither `held` nor `version` changes.
    if (!info.exists() || info.isDir()) return;

    SnapshotFileContents contents;
    QString keptAs;
    FileBytes file;
    const bool opened = file.open(path, &error);
    if (opened) {
      try {
        contents = readSnapshotFile(file.bytes());
        if (contents.unreadable > 0) {
          // For example, 3 readable entries and 1 bad one give "1 of 4 snapshots left out"
          // followed by the first problem.
          error = QStringLiteral("%1 of %2 snapshots left out: %3")
                      .arg(contents.unreadable)
                      .arg(contents.unreadable + contents.snapshots.size())
                      .arg(QString::fromStdString(contents.firstProblem));
        }
      } catch (const std::exception& e) {
        // A throw leaves `contents` default-constructed, so `held` becomes an empty list below.
        error = QString::fromUtf8(e.what());
      }
    }
    if (!error.isEmpty()) {
      logLoadFailure(error);
      // Without open bytes there is nothing to copy; the flag below then makes the next write move
      // the file aside before writing over it.
      if (opened) {
        // Kept now, while the file is still whole, so the user can be told where.
        QString keepError;
        keptAs = keepCopyAside(path, file.bytes(), &keepError);
        if (keptAs.isEmpty()) logLoadFailure(keepError);
      }
      state->moveUnreadFileAside = keptAs.isEmpty();
    }

    QMutexLocker lock(&state->mutex);
    // Replaced even after an error, with whatever part was readable.
    state->held = std::move(contents.snapshots);
    if (!keptAs.isEmpty()) state->keptAs = keptAs;
    // The bump makes the next _catchUp reapply changes queued before this load ran on top of the
    // loaded list.
    ++state->version;
  });
}

QList<SoundPreset> SnapshotStore::snapshots() const {
  _catchUp();
  return _snapshots;
}

QString SnapshotStore::unreadableFileKeptAs() const {
  QMutexLocker lock(&_fileState->mutex);
  return _fileState->keptAs;
}

QFuture<SnapshotWrite> SnapshotStore::save(const SoundPreset& preset) {
  return _change([preset](QList<SoundPreset>& snapshots) {
    // Prepending keeps the list newest first; a save frees no recording.
    snapshots.prepend(preset);
    return QStringList();
  });
}

QList<SoundPreset> SnapshotStore::filter(const QString& query,
                                         const std::optional<QString>& tag) const {
  _catchUp();
  // The query is trimmed and lowercased once, while the tag filter below stays an exact,
  // case-sensitive match. A query of " Bass " matches the name "Deep bass" or the tag "BASS".
  const QString q = query.trimmed().toLower();
  QList<SoundPreset> matches;
  for (const SoundPreset& preset : _snapshots) {
    bool textMatches = q.isEmpty() || preset.name.toLower().contains(q);
    for (qsizetype i = 0; !textMatches && i < preset.tags.size(); ++i) {
      textMatches = preset.tags[i].toLower().contains(q);
    }
    const bool tagMatches = !tag || preset.tags.contains(*tag);
    if (textMatches && tagMatches) matches.append(preset);
  }
  return matches;
}

QStringList SnapshotStore::allTags() const {
  _catchUp();
  QStringList tags;
  QSet<QString> seen;
  for (const SoundPreset& preset : _snapshots) {
    for (const QString& tag : preset.tags) {
      if (!seen.contains(tag)) {
        seen.insert(tag);
        tags.append(tag);
      }
    }
  }
  return tags;
}

QFuture<SnapshotWrite> SnapshotStore::deleteSnapshot(const QString& id) {
  return _change([id](QList<SoundPreset>& snapshots) {
    QStringList recordings;
    for (const SoundPreset& preset : snapshots) {
      // Every snapshot with this id contributes its recording, and every one of them is removed
      // below; empty paths are skipped.
      if (preset.id == id && preset.wavPath && !preset.wavPath->isEmpty())
        recordings.append(*preset.wavPath);
    }
    snapshots.removeIf([&](const SoundPreset& preset) { return preset.id == id; });
    return recordings;
  });
}

QFuture<SnapshotWrite> SnapshotStore::updateTags(const QString& id, const QStringList& tags) {
  return _change([id, tags](QList<SoundPreset>& snapshots) {
    for (SoundPreset& preset : snapshots) {
      if (preset.id == id) {
        // Only the first match is retagged. An unknown id changes nothing, yet the list is still
        // written.
        preset = preset.copyWith(tags);
        break;
      }
    }
    return QStringList();
  });
}

QFuture<SnapshotWrite> SnapshotStore::_change(Change change) {
  _catchUp();
  // Applied locally first so snapshots() shows the change at once. The worker reapplies the same
  // function to `held`, so a change must give the right result on any list it is given.
  change(_snapshots);
  auto done = std::make_shared<QPromise<SnapshotWrite>>();
  done->start();
  QFuture<SnapshotWrite> future = done->future();
  {
    QMutexLocker lock(&_fileState->mutex);
    _fileState->queued.append({std::move(change), done});
  }
  _fileWork.run([state = _fileState] {
    // The list to write: what the file holds with every change asked for so
    // far. A job that finds nothing queued had its changes written by an
    // earlier one.
    QList<SoundPreset> snapshots;
    {
      QMutexLocker lock(&state->mutex);
      // Three quick saves queue three jobs. The first job may take all three changes, and the
      // other two then find the queue empty and return here.
      if (state->queued.isEmpty()) return;
      // Moved while the lock is held, so _catchUp still sees these changes during the write and
      // the rebuilt list keeps them.
      state->inFlight = std::move(state->queued);
      state->queued.clear();
      snapshots = state->held;
    }
    QStringList freedRecordings;
    for (const PendingChange& pending : std::as_const(state->inFlight))
      freedRecordings += pending.apply(snapshots);

    QString error;
    const QString path = _file(&error);
    // An unread file is moved aside before the first write over it. If the move fails, `error`
    // skips the write and the flag stays set, so the next job tries again.
    if (!path.isEmpty() && state->moveUnreadFileAside) {
      const QString keptAs = moveAside(path, &error);
      if (error.isEmpty()) {
        state->moveUnreadFileAside = false;
        if (!keptAs.isEmpty()) {
          QMutexLocker lock(&state->mutex);
          state->keptAs = keptAs;
        }
      }
    }
    if (error.isEmpty()) {
      // Catching SnapshotFormatError turns a list the file cannot hold into a reported error
      // instead of an exception escaping the job.
      const auto make = [&snapshots](const PieceWriter& write, QString* makeError) {
        try {
          return writeSnapshotFile(snapshots, write);
        } catch (const SnapshotFormatError& e) {
          *makeError = QString::fromUtf8(e.what());
          return false;
        }
      };
      if (!writeFileAtomicallyInPieces(path, make, &error) && error.isEmpty())
        error = QStringLiteral("the file could not be written");
    }

    QList<PendingChange> finished;
    {
      QMutexLocker lock(&state->mutex);
      if (error.isEmpty()) {
        // On success the local list already includes these changes, so `version` stays put and no
        // rebuild happens.
        state->held = std::move(snapshots);
      } else {
        ++state->version;  // the list the store shows leaves these changes out
      }
      // Taken out while the lock is held; the promises are then finished after it is released.
      finished = std::move(state->inFlight);
      state->inFlight.clear();
    }
    if (error.isEmpty()) {
      // Only after a good write, so a failed one keeps the recordings that the restored list still
      // refers to.
      removeRecordings(freedRecordings);
    } else {
      logSaveFailure(error);
    }
    for (const PendingChange& pending : finished) {
      // Every change in the batch gets the same result, including changes that queued jobs never
      // wrote themselves.
      pending.done->addResult(SnapshotWrite{error});
      pending.done->finish();
    }
  });
  return future;
}
