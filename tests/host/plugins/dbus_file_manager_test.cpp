// The share channel's D-Bus side: a file manager on a private session bus
// gets the files; without one the folder opens; without a bus at all the
// request is still answered.
#include "host/dbus_file_manager.h"
#include "app/src/platform/channel_registry.h"
#include "host/share_plugin.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A stand-in for the desktop's file manager, on its own connection.
class FakeFileManagerService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  // Each ShowItems call appends its whole list, so one entry here means exactly one D-Bus call,
  // and its strings are the URLs exactly as they were sent.
  QList<QStringList> shown;

 public slots:
  // Q_SCRIPTABLE, together with ExportScriptableSlots at registration, is what puts this slot on
  // the bus; the second string argument is ignored.
  Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

// The folder opener of the real link, kept from opening anything.
class RecordingDBusFileManager final : public FileManagerLink {
 public:
  QList<QUrl> opened;
  // Whether a session bus exists and the ShowItems call both go to a real DBusFileManager, so the
  // request really crosses the bus; only openFolder is intercepted.
  bool hasSessionBus() override { return _real.hasSessionBus(); }
  void showItems(const QStringList& fileUrls, Done done) override {
    _real.showItems(fileUrls, std::move(done));
  }
  // Records the folder instead of opening it, so a test can check which folders would have been
  // shown.
  void openFolder(const QUrl& folder) override { opened << folder; }

 private:
  DBusFileManager _real;
};

// Success and failure replies are counted apart, so a test can check that exactly one of the two
// callbacks ran, and how often.
struct Answer {
  int count = 0;
  QVariant value;
  int failures = 0;
  QString error;
};

// The callbacks capture answer by reference, so answer must outlive the reply; each test waits for
// the reply before its Answer goes out of scope.
void share(ChannelRegistry& registry, const QString& path, Answer& answer) {
  registry.request(
      channels::share, channels::shareFiles, {{"paths", QStringList{path}}},
      [&answer](const QVariant& v) {
        ++answer.count;
        answer.value = v;
      },
      [&answer](const QString& error) {
        ++answer.failures;
        answer.error = error;
      });
}

TEST(PrivateBus, TheFileManagerGetsTheFileUrls) {
  // A named connection separate from QDBusConnection::sessionBus() owns the file manager's name,
  // so the service and the code under test are different peers on the same bus.
  QDBusConnection service =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-file-manager");
  // Fails when no session bus is reachable; dbus-run-session gives the test a private one.
  ASSERT_TRUE(service.isConnected()) << "run under dbus-run-session";
  FakeFileManagerService fileManager;
  ASSERT_TRUE(service.registerObject("/org/freedesktop/FileManager1", &fileManager,
                                     QDBusConnection::ExportScriptableSlots));
  // Claims the well-known name that the real link calls; without it the call ends in
  // ServiceUnknown, as in the next test.
  ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));

  auto link = std::make_shared<RecordingDBusFileManager>();
  ChannelRegistry registry;
  registry.registerChannel(channels::share, std::make_shared<SharePlugin>(link));
  Answer answer;
  share(registry, "/tmp/murmel test/take 1.wav", answer);
  // The reply is asynchronous and arrives only once the event loop runs; qWaitFor spins that loop
  // for up to 10 seconds.
  EXPECT_EQ(answer.count, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return answer.count == 1; }, 10000));
  EXPECT_EQ(answer.value.toString(), QString());
  ASSERT_EQ(fileManager.shown.size(), 1);
  // The local path becomes a file URL with each space encoded, so "murmel test" arrives as
  // murmel%20test.
  EXPECT_EQ(fileManager.shown.front(), QStringList({"file:///tmp/murmel%20test/take%201.wav"}));
  EXPECT_TRUE(link->opened.isEmpty());

  // Releasing the name and the connection is required here, because the next test asserts that the
  // name is no longer registered.
  service.unregisterService("org.freedesktop.FileManager1");
  QDBusConnection::disconnectFromBus("fake-file-manager");
}

TEST(PrivateBus, WithoutFileManagerTheFolderOpensAndTheShareFails) {
  // Precondition: this holds only once the previous test has given the name back.
  ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
      "org.freedesktop.FileManager1"));
  auto link = std::make_shared<RecordingDBusFileManager>();
  ChannelRegistry registry;
  registry.registerChannel(channels::share, std::make_shared<SharePlugin>(link));
  Answer answer;
  share(registry, "/tmp/murmel/take.wav", answer);
  EXPECT_TRUE(QTest::qWaitFor([&] { return answer.failures == 1; }, 10000));
  EXPECT_TRUE(answer.error.startsWith("org.freedesktop.DBus.Error.ServiceUnknown"))
      << answer.error.toStdString();
  EXPECT_EQ(answer.count, 0);
  // The folder holding the file is opened, here /tmp/murmel for /tmp/murmel/take.wav.
  EXPECT_EQ(link->opened, QList<QUrl>({QUrl::fromLocalFile("/tmp/murmel")}));
}

TEST(NoBus, TheFolderIsOfferedAndTheShareFails) {
  auto link = std::make_shared<RecordingDBusFileManager>();
  // Passes only when the process has no session bus, while the PrivateBus tests require one, so
  // the two groups pass in different environments.
  EXPECT_FALSE(link->hasSessionBus());
  ChannelRegistry registry;
  registry.registerChannel(channels::share, std::make_shared<SharePlugin>(link));
  Answer answer;
  share(registry, "/tmp/murmel/take.wav", answer);
  EXPECT_TRUE(QTest::qWaitFor([&] { return answer.failures == 1; }, 10000));
  EXPECT_EQ(answer.error, "no session bus");
  EXPECT_EQ(link->opened, QList<QUrl>({QUrl::fromLocalFile("/tmp/murmel")}));
}

}  // namespace

int main(int argc, char** argv) {
  // The QCoreApplication gives D-Bus replies and qWaitFor an event loop to run on.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "dbus_file_manager_test.moc"
