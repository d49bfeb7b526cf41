/*
 * Keeps an unreadable snapshots file from being lost. keepCopyAside writes the file's bytes under
 * a new time-stamped name beside it, or reuses an earlier copy with identical bytes. moveAside
 * renames the file itself when its bytes could not be read. Both try the bare stamp first, then
 * suffixes -2 to -100, and never write over a name that is taken.
 */
#include "app/src/services/unreadable_file.h"

#include "app/src/services/store_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

const QString keptPrefix = QStringLiteral("snapshots-unreadable-");

// The names to try in turn: the time now, then with -2, -3, … after it.
QString keptName(const QString& stamp, int attempt) {
  // Attempt 1 gives prefix, stamp and ".json"; attempt 3 adds "-3" before ".json".
  return keptPrefix + stamp + (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString()) +
         QStringLiteral(".json");
}

QString stampNow() {
  // Local time to the second, so copies made within one second differ only by their suffix.
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// A copy kept before with exactly these bytes.
QString earlierCopy(const QDir& folder, QByteArrayView bytes) {
  // Sizes are compared first, so only files that could match are read.
  const QFileInfoList kept =
      folder.entryInfoList({keptPrefix + QStringLiteral("*.json")}, QDir::Files, QDir::Name);
  for (const QFileInfo& info : kept) {
    if (info.size() != bytes.size()) continue;
    QFile file(info.absoluteFilePath());
    // A kept file that cannot be opened simply does not match.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes) return info.fileName();
  }
  return {};
}

}  // namespace

QString keepCopyAside(const QString& path, QByteArrayView bytes, QString* error) {
  const QFileInfo info(path);
  const QDir folder = info.absoluteDir();
  if (QString earlier = earlierCopy(folder, bytes); !earlier.isEmpty()) return earlier;

  struct stat original {};
  // The copy keeps the original's permission bits but is always readable and writable by its
  // owner, so 0444 becomes 0644. If stat fails, the mode is 0600, and open still applies the
  // umask.
  const mode_t mode = ::stat(QFile::encodeName(path).constData(), &original) == 0
                          ? (original.st_mode & 0777) | S_IRUSR | S_IWUSR
                          : 0600;
  const QString stamp = stampNow();
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const QString name = keptName(stamp, attempt);
    const QByteArray target = QFile::encodeName(folder.filePath(name));
    // O_EXCL: a name that is taken is never written over.
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // A taken name moves on to the next suffix; any other open error ends the attempt.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *error =
          QStringLiteral("cannot keep the unreadable snapshots.json: ") + systemErrorText(errno);
      return {};
    }
    int failure = 0;
    // The bytes are flushed so the copy is whole on disk before the list is rewritten, and a
    // failed copy is unlinked rather than left partial.
    if (!writeAllTo(fd, bytes) || ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
      ::unlink(target.constData());
      *error =
          QStringLiteral("cannot keep the unreadable snapshots.json: ") + systemErrorText(failure);
      return {};
    }
    // The copy's name reaches the disk before any later write of the list.
    const int dir = ::open(QFile::encodeName(folder.absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return name;
  }
  *error = QStringLiteral("cannot find a free name to keep the unreadable snapshots.json");
  return {};
}

QString moveAside(const QString& path, QString* error) {
  const QFileInfo info(path);
  // A dangling link does not exist by QFileInfo::exists, yet it is still moved aside.
  if (!info.exists() && !info.isSymLink()) return {};
  const QDir folder = info.absoluteDir();
  const QString stamp = stampNow();
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const QString name = keptName(stamp, attempt);
    const QString target = folder.filePath(name);
    if (QFileInfo::exists(target)) continue;
    QFile file(path);
    if (file.rename(target)) return name;
    // QFile::rename refuses an existing target, so a second check separates a name taken between
    // the checks from a real failure.
    if (QFileInfo::exists(target)) continue;  // taken meanwhile
    *error =
        QStringLiteral("cannot move the unreadable snapshots.json aside: ") + file.errorString();
    return {};
  }
  *error = QStringLiteral("cannot find a free name to move the unreadable snapshots.json aside");
  return {};
}
