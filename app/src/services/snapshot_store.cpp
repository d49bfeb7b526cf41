#include "app/src/services/snapshot_store.h"

#include "app/src/services/snapshot_file_reader.h"
#include "app/src/services/snapshot_file_writer.h"
#include "app/src/services/store_file.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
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

// What a load found: no file, a list, or an error.
struct LoadResult {
  bool found = false;
  QList<SoundPreset> snapshots;
  QString error;
};

// Renames a file that failed to load out of the way, under a name no file
// has, so that writing the list cannot destroy it.
bool moveAside(const QString& path, QString* error) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  const QString stem = info.absolutePath() + QStringLiteral("/snapshots-unreadable-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const QString target = stem + (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString()) +
                           QStringLiteral(".json");
    if (QFileInfo::exists(target)) continue;
    QFile file(path);
    if (file.rename(target)) return true;
    if (QFileInfo::exists(target)) continue;  // taken meanwhile
    *error =
        QStringLiteral("cannot move the unreadable snapshots.json aside: ") + file.errorString();
    return false;
  }
  *error = QStringLiteral("cannot find a free name to move the unreadable snapshots.json aside");
  return false;
}

}  // namespace

// The state the file jobs share with the store: the list to write and what the file holds.
struct SnapshotStore::FileState {
  QMutex mutex;
  QList<SoundPreset> latest;  // the list as of the newest write request
  quint64 latestRequest = 0;  // numbers the write requests

  // Touched by the worker only (its jobs never run at the same time).
  quint64 writtenRequest = 0;   // newest request the file is known to hold
  bool keepUnreadFile = false;  // the file on disk failed to load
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

QFuture<void> SnapshotStore::load() {
  return _fileWork
      .run([state = _fileState] {
        LoadResult result;
        const QString path = _file(&result.error);
        if (path.isEmpty()) return result;
        const QFileInfo info(path);
        if (!info.exists() || info.isDir()) return result;
        result.found = true;
        FileBytes file;
        if (file.open(path, &result.error)) {
          try {
            result.snapshots = readSnapshotFile(file.bytes());
          } catch (const std::exception& e) {
            result.error = QString::fromUtf8(e.what());
          }
        }
        if (!result.error.isEmpty()) state->keepUnreadFile = true;
        return result;
      })
      .then(this, [this](const LoadResult& result) {
        if (!result.error.isEmpty()) {
          logLoadFailure(result.error);
          _snapshots.clear();
        } else if (result.found) {
          _snapshots = result.snapshots;
        }
      });
}

QFuture<void> SnapshotStore::save(const SoundPreset& preset) {
  _snapshots.prepend(preset);
  return _persist();
}

QList<SoundPreset> SnapshotStore::filter(const QString& query,
                                         const std::optional<QString>& tag) const {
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

QFuture<void> SnapshotStore::deleteSnapshot(const QString& id) {
  QStringList recordings;
  for (const SoundPreset& preset : _snapshots) {
    if (preset.id == id && preset.wavPath && !preset.wavPath->isEmpty())
      recordings.append(*preset.wavPath);
  }
  return _fileWork
      .run([recordings] {
        for (const QString& path : recordings) {
          const QFileInfo info(path);
          if (!info.exists() || info.isDir()) continue;  // already gone
          QFile file(path);
          if (!file.remove()) logRecordingDeleteFailure(file.errorString());
        }
      })
      .then(this,
            [this, id] {
              _snapshots.removeIf([&](const SoundPreset& preset) { return preset.id == id; });
              return _persist();
            })
      .unwrap();
}

QFuture<void> SnapshotStore::updateTags(const QString& id, const QStringList& tags) {
  for (SoundPreset& preset : _snapshots) {
    if (preset.id == id) {
      preset = preset.copyWith(tags);
      break;
    }
  }
  return _persist();
}

QFuture<void> SnapshotStore::_persist() {
  {
    QMutexLocker lock(&_fileState->mutex);
    _fileState->latest = _snapshots;
    ++_fileState->latestRequest;
  }
  return _fileWork.runWrite([state = _fileState] {
    QList<SoundPreset> snapshots;
    quint64 request = 0;
    {
      QMutexLocker lock(&state->mutex);
      request = state->latestRequest;
      if (request <= state->writtenRequest) return;  // an earlier job already wrote this list
      snapshots = state->latest;
    }
    QString error;
    const QString path = _file(&error);
    if (path.isEmpty()) {
      logSaveFailure(error);
      return;
    }
    if (state->keepUnreadFile) {
      if (!moveAside(path, &error)) {
        logSaveFailure(error);
        return;
      }
      state->keepUnreadFile = false;
    }
    const auto make = [&snapshots](const PieceWriter& write, QString* makeError) {
      try {
        return writeSnapshotFile(snapshots, write);
      } catch (const SnapshotFormatError& e) {
        *makeError = QString::fromUtf8(e.what());
        return false;
      }
    };
    if (!writeFileAtomicallyInPieces(path, make, &error)) {
      logSaveFailure(error);
      return;
    }
    state->writtenRequest = request;
  });
}
