#pragma once

#include "app/src/pages/snapshot_library.h"
#include "app/src/platform/channel_registry.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Stands in for the host's share sheet: keeps every request and answers at once.
class FakeShareSheet : public PlatformChannel {
 public:
  struct Call {
    QString method;
    QVariantMap arguments;
  };
  void handle(const QString& method, const QVariantMap& arguments, ChannelReply reply) override {
    calls.push_back({method, arguments});
    reply.answer(QString());
  }
  std::vector<Call> calls;
};

// Every test gets its own empty home folder with a documents folder, a fake
// share sheet, and a record of the debug lines written meanwhile.
class FavoritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_home.isValid());
    qputenv("HOME", _home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (_home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (_home.path() + QStringLiteral("/.local/share")).toUtf8());
    ASSERT_TRUE(QDir(_home.path()).mkpath(QStringLiteral("Documents")));
    share = std::make_shared<FakeShareSheet>();
    ChannelRegistry::instance().registerChannel(channels::kShare, share);
    {
      QMutexLocker lock(&logMutex());
      logLines().clear();
    }
    _previousHandler = qInstallMessageHandler(&captureLog);
  }

  void TearDown() override { qInstallMessageHandler(_previousHandler); }

  QString documents() const { return _home.path() + QStringLiteral("/Documents"); }
  QString recordings() const { return documents() + QStringLiteral("/recordings"); }

  static QStringList logs() {
    QMutexLocker lock(&logMutex());
    return logLines();
  }

  // Runs the event loop until `done` holds (results arrive through it).
  template <typename Predicate>
  static bool waitFor(Predicate done, int timeoutMs = 20000) {
    return QTest::qWaitFor(done, timeoutMs);
  }
  static void await(const QFuture<void>& future) {
    ASSERT_TRUE(waitFor([&] { return future.isFinished(); }));
  }
  // Runs the event loop for a while, for checks that nothing happens.
  static void settle() { QTest::qWait(100); }

  static QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  std::shared_ptr<FakeShareSheet> share;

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
