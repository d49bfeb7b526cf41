#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <semaphore>
#include <thread>

// A named pipe in place of a file, so that the worker reading it is held
// there: the pipe's writer sends `contents` a little after the reader opened
// it, then closes it.
class HeldReadFile {
 public:
  HeldReadFile(const QString& path, const QByteArray& contents) : _path(path.toLocal8Bit()) {
    if (::mkfifo(_path.constData(), 0600) != 0) return;
    _writer = std::thread([this, contents] {
      const int fd = ::open(_path.constData(), O_WRONLY);  // returns once the reader opened it
      _opened.release();
      if (fd < 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      [[maybe_unused]] const auto written =
          ::write(fd, contents.constData(), static_cast<size_t>(contents.size()));
      ::close(fd);
    });
  }

  ~HeldReadFile() {
    if (!_writer.joinable()) return;
    if (!_wasOpened) {  // nobody read it: let the writer go
      const int fd = ::open(_path.constData(), O_RDONLY | O_NONBLOCK);
      _opened.acquire();
      if (fd >= 0) ::close(fd);
    }
    _writer.join();
  }

  bool made() const { return _writer.joinable(); }
  // True once a reader has the pipe open.
  bool waitUntilRead() {
    _wasOpened = _opened.try_acquire_for(std::chrono::seconds(10));
    return _wasOpened;
  }

 private:
  QByteArray _path;
  std::binary_semaphore _opened{0};
  bool _wasOpened = false;
  std::thread _writer;
};

// Every test gets its own empty home folder (documents and application data
// below it) and a record of the debug lines written meanwhile.
class TempHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_home.isValid());
    qputenv("HOME", _home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (_home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (_home.path() + QStringLiteral("/.local/share")).toUtf8());
    ASSERT_TRUE(QDir(_home.path()).mkpath(QStringLiteral("Documents")));
    clearLogs();
    _previousHandler = qInstallMessageHandler(&captureLog);
  }

  void TearDown() override { qInstallMessageHandler(_previousHandler); }

  QString home() const { return _home.path(); }
  QString documents() const { return _home.path() + QStringLiteral("/Documents"); }

  static void clearLogs() {
    QMutexLocker lock(&logMutex());
    logLines().clear();
  }

  static QStringList logs() {
    QMutexLocker lock(&logMutex());
    return logLines();
  }

  // Runs the event loop until the future is done: results arrive through it.
  static void await(const QFuture<void>& future) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
  }
  template <typename Result>
  static void await(const QFuture<Result>& future) {
    await(QFuture<void>(future));
  }

  static QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

 private:
  static QMutex& logMutex() {
    static QMutex mutex;
    return mutex;
  }
  static QStringList& logLines() {
    static QStringList lines;
    return lines;
  }
  static void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    QMutexLocker lock(&logMutex());
    logLines().append(message);
  }

  QTemporaryDir _home;
  QtMessageHandler _previousHandler = nullptr;
};
