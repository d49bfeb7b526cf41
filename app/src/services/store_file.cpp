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

// The system's text for an error number, as strerror gives it.
QString systemError(int error) {
  return QString::fromStdString(std::generic_category().message(error));
}

bool fail(QString* error, int errorNumber) {
  *error = systemError(errorNumber);
  return false;
}

// Writes all of `bytes` to `fd`, going on after a short write or a signal.
bool writeAll(int fd, QByteArrayView bytes, QString* error) {
  const char* data = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(error, errno);
    }
    data += written;
    left -= written;
  }
  return true;
}

// Opens a new file beside `path` that no other file has taken.
int openTemporaryBeside(const QByteArray& path, QByteArray* temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = path + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
    const int fd = ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A device cannot be replaced by a rename: it is written in place.
bool writeInPlace(const QByteArray& path, QByteArrayView bytes, QString* error) {
  const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return fail(error, errno);
  const bool written = writeAll(fd, bytes, error);
  if (::close(fd) != 0 && written) return fail(error, errno);
  return written;
}

}  // namespace

bool readWholeFile(const QString& path, QByteArray* bytes, QString* error) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) *bytes = file.readAll();
  if (file.isOpen() && file.error() == QFileDevice::NoError) return true;
  *error = file.errorString();
  return false;
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error) {
  // A link is followed: the file it names is the one replaced.
  const QFileInfo info(path);
  const QByteArray target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);

  struct stat existing {};
  const bool exists = ::stat(target.constData(), &existing) == 0;
  if (exists && (S_ISCHR(existing.st_mode) || S_ISBLK(existing.st_mode)))
    return writeInPlace(target, bytes, error);

  QByteArray temporary;
  const int fd = openTemporaryBeside(target, &temporary);
  if (fd < 0) return fail(error, errno);
  int failure = 0;
  QString writeError;
  if (!writeAll(fd, bytes, &writeError)) {
    failure = -1;
  } else if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    failure = errno;
  } else if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    // A file system may report a full disk only once the data goes out.
    failure = errno;
  }
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temporary.constData(), target.constData()) != 0) failure = errno;
  if (failure == 0) return true;
  ::unlink(temporary.constData());
  *error = failure < 0 ? writeError : systemError(failure);
  return false;
}

bool makeFolders(const QString& path, QString* error) {
  std::error_code failure;
  std::filesystem::create_directories(QFile::encodeName(path).toStdString(), failure);
  if (!failure) return true;
  *error = QString::fromStdString(failure.message());
  return false;
}
