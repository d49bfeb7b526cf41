#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QFile>

#include <functional>
#include <mutex>
#include <utility>

// The file work of the services that mirror their state into one small file
// (the settings and the snapshots): a file is read whole and written whole,
// on one thread of the service's own.

// One worker thread for one file: jobs run one at a time, in the order they
// were queued, so that writes land in the order they were asked for. The
// destructor waits for every queued job.
class FileWorker {
 public:
  FileWorker() { _pool.setMaxThreadCount(1); }
  ~FileWorker() { _pool.waitForDone(); }

  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;

  // Queues a job; the future carries its result.
  template <typename Job>
  auto run(Job job) {
    return QtConcurrent::run(&_pool, std::move(job));
  }

  // Queues a job whose future a caller may also wait on by blocking. Callers
  // get a continuation, not the job's own future: waiting on that one runs a
  // job still queued on the waiting thread, beside the job in progress on
  // the worker.
  template <typename Job>
  QFuture<void> runWrite(Job job) {
    return run(std::move(job)).then([] {});
  }

 private:
  QThreadPool _pool;
};

// The system's text for an error number, as strerror gives it.
QString systemErrorText(int errorNumber);

// Writes all of `bytes` to `fd`, going on after a short write or a signal.
// On failure returns false with errno set.
bool writeAllTo(int fd, QByteArrayView bytes);

// Reads the whole file at `path`. On failure returns false with `error` set
// to the reason.
bool readWholeFile(const QString& path, QByteArray* bytes, QString* error);

// A whole file's bytes, to read in place: a regular file is mapped into
// memory (no copy of it is made, and its pages come from the system's file
// cache), anything else is read.
class FileBytes {
 public:
  // On failure returns false with `error` set to the reason.
  bool open(const QString& path, QString* error);
  QByteArrayView bytes() const { return _bytes; }

 private:
  QFile _file;
  QByteArray _read;
  QByteArrayView _bytes;
};

// Takes the next piece of a file's bytes; false when it could not be written.
using PieceWriter = std::function<bool(QByteArrayView)>;
// Hands a file's bytes, in order, to the writer it is given; false, with
// `error` set unless the writer failed, when it cannot make them.
using PieceMaker = std::function<bool(const PieceWriter& write, QString* error)>;

// Calls off an atomic write that runs on another thread, at any moment and
// without waiting for it: what the write has made so far goes at once, the
// temporary file or, once renamed, the file in its place, and the write
// makes nothing more. Meant for a new file: one that the write replaced is
// not brought back.
class WriteCancellation {
 public:
  void cancel();
  bool cancelled() const;

 private:
  friend bool writeFileAtomicallyInPieces(const QString&, const PieceMaker&, QString*,
                                          WriteCancellation*);
  // The write's temporary file exists; false when called off already.
  bool _begin(const QByteArray& temporary);
  // Renames the temporary file into place unless called off meanwhile; the
  // error number of the failure, or 0.
  int _place(const QByteArray& temporary, const QByteArray& target);

  mutable std::mutex _mutex;
  bool _cancelled = false;
  QByteArray _temporary;
  QByteArray _placed;
};

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk
// and renames it into place, so that a crash or a full disk mid-write leaves
// the previous file whole; a link is followed, and a device is written in
// place. On failure returns false with `error` set to the
// system's text for the reason ("No space left on device"). A write that
// `cancellation` calls off fails with the text of ECANCELED.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error,
                         WriteCancellation* cancellation = nullptr);
// The same for a file made piece by piece, so that a large file is never
// held whole in memory. When `make` fails, the file stays as it was.
bool writeFileAtomicallyInPieces(const QString& path, const PieceMaker& make, QString* error,
                                 WriteCancellation* cancellation = nullptr);

// Creates the folder at `path` with any missing parents. On failure returns
// false with `error` set to the system's text for the reason.
bool makeFolders(const QString& path, QString* error);
