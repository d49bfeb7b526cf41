/*
 * Implements the store's whole-file reads and writes. An atomic write opens a uniquely named
 * temporary beside the target and lets the caller's PieceMaker feed it through writeAll. It then
 * copies the old file's permission bits, flushes, and renames the temporary over the target; any
 * failure removes the temporary. Devices are truncated and written in place instead.
 * WriteCancellation keeps the temporary and placed names under a mutex shared with the writing
 * thread, so cancel() can unlink whichever exists while _begin and _place check the flag under the
 * same lock.
 */
#include "app/src/services/store_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

// Stores the reason and returns false, so callers can end with `return fail(...)` or `||
// fail(...)`.
bool fail(QString* error, int errorNumber) {
  *error = systemErrorText(errorNumber);
  return false;
}

// Writes one piece; after an earlier piece failed, nothing more.
bool writeAll(int fd, QByteArrayView bytes, QString* error) {
  // The error text doubles as the failed flag: once a piece fails, later pieces are dropped and
  // the first reason is the one kept.
  if (!error->isEmpty()) return false;
  return writeAllTo(fd, bytes) || fail(error, errno);
}

// Opens a new file beside `path` that no other file has taken.
int openTemporaryBeside(const QByteArray& path, QByteArray* temporary) {
  // The name is the target plus ".tmp-" and a random number in hex. O_EXCL makes open fail with
  // EEXIST on a taken name, so a collision draws again, while any other error ends the search at
  // once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = path + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
    const int fd = ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  // Set by hand so the caller, which reads errno through fail, reports a name clash after 100
  // collisions.
  errno = EEXIST;
  return -1;
}

// Makes the pieces of a file and writes them to `fd`.
bool writePieces(int fd, const PieceMaker& make, QString* error) {
  QString writeError;
  // A write failure is kept apart from the maker's own error, and it takes precedence even when
  // make still returns true.
  const PieceWriter write = [&](QByteArrayView bytes) { return writeAll(fd, bytes, &writeError); };
  QString makeError;
  const bool made = make(write, &makeError);
  if (!writeError.isEmpty()) {
    *error = writeError;
    return false;
  }
  // A maker may fail without giving a reason, so a generic one fills in.
  if (!made)
    *error =
        makeError.isEmpty() ? QStringLiteral("the file's contents could not be made") : makeError;
  return made;
}

// A device cannot be replaced by a rename: it is written in place.
bool writeInPlace(const QByteArray& path, const PieceMaker& make, QString* error) {
  // No O_CREAT: the device must already exist. With no temporary and no rename, a failed write
  // leaves the device partly written.
  const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return fail(error, errno);
  const bool written = writePieces(fd, make, error);
  // A close error is reported only when the write itself succeeded, so an earlier reason is not
  // replaced.
  if (::close(fd) != 0 && written) return fail(error, errno);
  return written;
}

}  // namespace

QString systemErrorText(int errorNumber) {
  return QString::fromStdString(std::generic_category().message(errorNumber));
}

bool writeAllTo(int fd, QByteArrayView bytes) {
  const char* data = bytes.data();
  qsizetype left = bytes.size();
  // A short write advances past what was written and tries again, and EINTR retries the same
  // piece; any other error stops with errno set.
  while (left > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= written;
  }
  return true;
}

bool readWholeFile(const QString& path, QByteArray* bytes, QString* error) {
  QFile file(path);
  // A failed open leaves the file closed, so the same errorString path covers both a failed open
  // and a failed read.
  if (file.open(QIODevice::ReadOnly)) *bytes = file.readAll();
  if (file.isOpen() && file.error() == QFileDevice::NoError) return true;
  *error = file.errorString();
  return false;
}

bool FileBytes::open(const QString& path, QString* error) {
  _file.setFileName(path);
  if (!_file.open(QIODevice::ReadOnly)) {
    *error = _file.errorString();
    return false;
  }
  const qint64 size = _file.size();
  // Pipes and empty files are not mapped; a zero-size map is not attempted. Both are read into
  // _read instead. The view points into the mapping or into _read, so bytes() is valid only while
  // this FileBytes lives.
  if (!_file.isSequential() && size > 0) {
    if (const uchar* mapped = _file.map(0, size)) {
      _bytes = QByteArrayView(reinterpret_cast<const char*>(mapped), size);
      return true;
    }
  }
  _read = _file.readAll();
  if (_file.error() != QFileDevice::NoError) {
    *error = _file.errorString();
    return false;
  }
  _bytes = _read;
  return true;
}

void WriteCancellation::cancel() {
  const std::lock_guard lock(_mutex);
  _cancelled = true;
  // The writer may still hold the file open: it goes on into a file that no
  // longer has a name, and the system frees it when the writer closes it.
  if (!_temporary.isEmpty()) ::unlink(_temporary.constData());
  // A file already renamed into place goes too; both names are cleared, so a second cancel unlinks
  // nothing.
  if (!_placed.isEmpty()) ::unlink(_placed.constData());
  _temporary.clear();
  _placed.clear();
}

bool WriteCancellation::cancelled() const {
  const std::lock_guard lock(_mutex);
  return _cancelled;
}

bool WriteCancellation::_begin(const QByteArray& temporary) {
  const std::lock_guard lock(_mutex);
  // When cancel came first, the caller unlinks the temporary itself and fails with ECANCELED.
  if (_cancelled) return false;
  _temporary = temporary;
  return true;
}

int WriteCancellation::_place(const QByteArray& temporary, const QByteArray& target) {
  const std::lock_guard lock(_mutex);
  // The rename happens under the lock, so a concurrent cancel sees either the temporary name or
  // the placed one and removes whichever exists.
  if (_cancelled) return ECANCELED;
  if (::rename(temporary.constData(), target.constData()) != 0) return errno;
  _temporary.clear();
  _placed = target;
  return 0;
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error,
                         WriteCancellation* cancellation) {
  return writeFileAtomicallyInPieces(
      path, [bytes](const PieceWriter& write, QString*) { return write(bytes); }, error,
      cancellation);
}

bool writeFileAtomicallyInPieces(const QString& path, const PieceMaker& make, QString* error,
                                 WriteCancellation* cancellation) {
  // A link is followed: the file it names is the one replaced.
  const QFileInfo info(path);
  // The temporary is made beside the link's target rather than the link, so the final rename
  // replaces the target and the link stays.
  const QByteArray target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);

  struct stat existing {};
  const bool exists = ::stat(target.constData(), &existing) == 0;
  // Character and block devices are written in place; regular and new files take the
  // temporary-and-rename path.
  if (exists && (S_ISCHR(existing.st_mode) || S_ISBLK(existing.st_mode)))
    return writeInPlace(target, make, error);

  QByteArray temporary;
  const int fd = openTemporaryBeside(target, &temporary);
  if (fd < 0) return fail(error, errno);
  int failure = 0;
  QString writeError;
  // Each step runs only when every earlier one succeeded. A failure of -1 means the text is in
  // writeError, and a positive value is an errno.
  if (cancellation != nullptr && !cancellation->_begin(temporary)) {
    failure = ECANCELED;
  } else if (!writePieces(fd, make, &writeError)) {
    failure = -1;
  } else if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    failure = errno;
  } else if (cancellation != nullptr && cancellation->cancelled()) {
    failure = ECANCELED;  // no flush of a file already removed
  } else if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    // A file system may report a full disk only once the data goes out.
    failure = errno;
  }
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0) {
    // Without a cancellation the rename is a plain one, and its errno becomes the failure.
    failure = cancellation != nullptr ? cancellation->_place(temporary, target)
              : ::rename(temporary.constData(), target.constData()) != 0 ? errno
                                                                         : 0;
  }
  if (failure == 0) return true;
  ::unlink(temporary.constData());
  *error = failure < 0 ? writeError : systemErrorText(failure);
  return false;
}

bool makeFolders(const QString& path, QString* error) {
  std::error_code failure;
  // The error_code overload reports failures instead of throwing, and a folder that already exists
  // is not an error.
  std::filesystem::create_directories(QFile::encodeName(path).toStdString(), failure);
  if (!failure) return true;
  *error = QString::fromStdString(failure.message());
  return false;
}
