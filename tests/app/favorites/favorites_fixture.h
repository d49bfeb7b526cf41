#pragma once

#include "app/module/text_source.h"
#include "app/src/pages/snapshot_library.h"
#include "app/src/platform/channel_registry.h"
#include "tests/app/services_store/test_support.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Stands in for the host's share sheet: keeps every request and answers at
// once, or fails as the host does where no file manager shows the file.
class FakeShareSheet : public PlatformChannel {
 public:
  struct Call {
    QString method;
    QVariantMap arguments;
  };
  void handle(const QString& method, const QVariantMap& arguments, ChannelReply reply) override {
    calls.push_back({method, arguments});
    if (showsFiles) {
      reply.answer(QString());
    } else {
      reply.fail(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"));
    }
  }
  std::vector<Call> calls;
  bool showsFiles = true;
};

// Every test gets the temporary home of the store tests (documents folder and
// a record of the debug lines), plus a fake share sheet, and starts with the
// program's texts in English.
class FavoritesTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    if (HasFatalFailure()) return;
    TextSource::instance().setLanguage(QStringLiteral("en"));
    share = std::make_shared<FakeShareSheet>();
    ChannelRegistry::instance().registerChannel(channels::share, share);
  }

  QString recordings() const { return documents() + QStringLiteral("/recordings"); }

  // Runs the event loop until `done` holds (results arrive through it). The
  // work waited for is real rendering, which under a sanitizer on a busy
  // machine takes what it takes; a hang is ended by the test's own timeout.
  template <typename Predicate>
  static bool waitFor(Predicate done) {
    while (!done()) QTest::qWait(5);
    return true;
  }
  static void await(const QFuture<void>& future) {
    ASSERT_TRUE(waitFor([&] { return future.isFinished(); }));
  }
  template <typename Result>
  static void await(const QFuture<Result>& future) {
    await(QFuture<void>(future));
  }
  // Runs the event loop for a while, for checks that nothing happens.
  static void settle() { QTest::qWait(100); }

  static QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  std::shared_ptr<FakeShareSheet> share;
};
