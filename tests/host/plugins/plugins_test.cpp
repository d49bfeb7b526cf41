// The host's plug-ins: registration order, the application information, and
// the share channel against a fake desktop.
#include "app/src/platform/channel_registry.h"
#include "host/app_info_plugin.h"
#include "host/platform_plugins.h"
#include "host/share_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QRectF>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Records what the share channel asks of the desktop; the test decides when
// the file manager answers.
class FakeFileManager final : public FileManagerLink {
 public:
  // Decides what hasSessionBus answers; a test sets it to false to take the path where the file
  // manager is never asked.
  bool bus = true;
  QList<QStringList> shown;
  QList<QUrl> opened;
  // Holds the completion of the latest showItems call, so the test chooses when the file manager
  // answers: an empty string for success, or an error text for failure.
  std::optional<Done> pending;

  bool hasSessionBus() override { return bus; }
  void showItems(const QStringList& fileUrls, Done done) override {
    shown << fileUrls;
    pending = std::move(done);
  }
  void openFolder(const QUrl& folder) override { opened << folder; }
};

struct Outcome {
  int answers = 0;
  int failures = 0;
  QVariant value;
  QString error;
};

// The method name arrives as a Latin-1 C string, and out is captured by reference, so out must
// outlive the reply.
void send(ChannelRegistry& registry, const QString& channel, const char* method,
          const QVariantMap& arguments, Outcome& out) {
  registry.request(
      channel, QString::fromLatin1(method), arguments,
      [&out](const QVariant& v) {
        ++out.answers;
        out.value = v;
      },
      [&out](const QString& e) {
        ++out.failures;
        out.error = e;
      });
}

QStringList loggedLines;
// Every Qt message of any type lands here, so a test can count exactly how many lines the plugin
// logged.
void recordLog(QtMsgType, const QMessageLogContext&, const QString& message) {
  loggedLines << message;
}

class SharePluginTest : public ::testing::Test {
 protected:
  // Clears the lines left by earlier tests and keeps the previous handler so TearDown can restore
  // it; the share channel is registered around this fixture's desktop.
  void SetUp() override {
    loggedLines.clear();
    _previousHandler = qInstallMessageHandler(recordLog);
    registry.registerChannel(channels::share, std::make_shared<SharePlugin>(desktop));
  }
  void TearDown() override { qInstallMessageHandler(_previousHandler); }

  // One processEvents pass delivers whatever the request queued, so the steps that do not wait on
  // the file manager are visible as soon as this returns.
  void share(const QStringList& paths, Outcome& out) {
    send(registry, channels::share, channels::shareFiles,
         {{"paths", paths}, {"subject", "Murmel"}, {"origin", QRectF(10, 20, 300, 200)}}, out);
    QCoreApplication::processEvents();
  }

  // The fixture and the plugin share this object, so the test sees every call the plugin makes.
  std::shared_ptr<FakeFileManager> desktop = std::make_shared<FakeFileManager>();
  ChannelRegistry registry;

 private:
  QtMessageHandler _previousHandler = nullptr;
};

TEST(PlatformPlugins, RegistersApplicationInformationThenShareSheet) {
  ChannelRegistry registry;
  registerPlatformPlugins(registry, std::make_shared<FakeFileManager>());
  // Channel names come back in registration order: application information first, then share.
  EXPECT_EQ(registry.channelNames(), QStringList({channels::appInfo, channels::share}));
}

TEST(AppInfoPlugin, AnswersNameIdentifierVersionAndBuildNumber) {
  ChannelRegistry registry;
  registerPlatformPlugins(registry, std::make_shared<FakeFileManager>());
  Outcome out;
  send(registry, channels::appInfo, channels::appInfoGetInfo, {}, out);
  QCoreApplication::processEvents();
  ASSERT_EQ(out.answers, 1);
  const QVariantMap info = out.value.toMap();
  EXPECT_EQ(info.value("name").toString(), "Murmel");
  EXPECT_EQ(info.value("identifier").toString(), "app.murmel.Murmel");
  EXPECT_EQ(info.value("version").toString(), MURMEL_EXPECTED_VERSION);
  // The build number is only checked to be non-empty.
  EXPECT_FALSE(info.value("buildNumber").toString().isEmpty());

  Outcome wrong;
  // An unknown method fails with its own name in the error text.
  send(registry, channels::appInfo, "getVersion", {}, wrong);
  QCoreApplication::processEvents();
  EXPECT_EQ(wrong.failures, 1);
  EXPECT_EQ(wrong.error, "unknown method getVersion");
}

TEST_F(SharePluginTest, ShowsTheFilesInTheFileManagerAndAnswersOnceItHasThem) {
  Outcome out;
  share({"/home/user/Murmel recordings/Klang #1.wav"}, out);
  ASSERT_EQ(desktop->shown.size(), 1);
  // The space becomes %20 and '#' becomes %23; left unencoded, '#' would start a URL fragment.
  EXPECT_EQ(desktop->shown.front(),
            QStringList({"file:///home/user/Murmel%20recordings/Klang%20%231.wav"}));
  EXPECT_EQ(out.answers, 0) << "the answer waits for the file manager";

  (*desktop->pending)(QString());
  // Calling the pending completion with an empty string reports success; this event pass then lets
  // the queued answer through.
  QCoreApplication::processEvents();
  EXPECT_EQ(out.answers, 1);
  EXPECT_EQ(out.value.toString(), QString());
  EXPECT_TRUE(desktop->opened.isEmpty());
  EXPECT_TRUE(loggedLines.isEmpty());
}

TEST_F(SharePluginTest, WithoutFileManagerOpensEachFolderOnceAndFails) {
  Outcome out;
  // Three files in two folders: /data/a comes twice but is opened once, and folders are opened in
  // the order they are first seen.
  share({"/data/a/one.flac", "/data/b/two.wav", "/data/a/three.wav"}, out);
  // The completion being set shows that the file manager was tried before any folder was opened.
  ASSERT_TRUE(desktop->pending);
  (*desktop->pending)("org.freedesktop.DBus.Error.ServiceUnknown: no such name");
  QCoreApplication::processEvents();
  EXPECT_EQ(desktop->opened,
            QList<QUrl>({QUrl::fromLocalFile("/data/a"), QUrl::fromLocalFile("/data/b")}));
  EXPECT_EQ(out.answers, 0);
  EXPECT_EQ(out.failures, 1);
  // The file manager's error text reaches the caller unchanged.
  EXPECT_EQ(out.error, "org.freedesktop.DBus.Error.ServiceUnknown: no such name");
}

TEST_F(SharePluginTest, RelativePathsBecomeAbsoluteUrls) {
  Outcome out;
  share({"take.wav"}, out);
  ASSERT_EQ(desktop->shown.size(), 1);
  // A relative path is resolved against the current directory and fully encoded, the same way the
  // plugin builds its URLs.
  EXPECT_EQ(desktop->shown.front(),
            QStringList({QUrl::fromLocalFile(QDir::current().absoluteFilePath("take.wav"))
                             .toString(QUrl::FullyEncoded)}));
}

TEST_F(SharePluginTest, WithoutSessionBusOpensTheFolderFailsAndLogsOneLine) {
  // With no bus, showItems is never called, so the failure and the opened folder are expected at
  // once, without calling any completion.
  desktop->bus = false;
  Outcome out;
  share({"/tmp/take.wav"}, out);
  EXPECT_EQ(out.failures, 1);
  EXPECT_EQ(out.error, "no session bus");
  EXPECT_TRUE(desktop->shown.isEmpty());
  EXPECT_EQ(desktop->opened, QList<QUrl>({QUrl::fromLocalFile("/tmp")}));
  // Exactly one log line is written, and it names the file that could not be shared.
  ASSERT_EQ(loggedLines.size(), 1);
  EXPECT_TRUE(loggedLines.front().contains("/tmp/take.wav")) << loggedLines.front().toStdString();
}

TEST_F(SharePluginTest, RefusesUnknownMethodsAndEmptyRequests) {
  Outcome wrongMethod;
  send(registry, channels::share, "shareText", {{"paths", QStringList{"/tmp/a.wav"}}}, wrongMethod);
  Outcome noPaths;
  // An empty path list is refused before the desktop is asked anything, as is an unknown method.
  share({}, noPaths);
  EXPECT_EQ(wrongMethod.failures, 1);
  EXPECT_EQ(wrongMethod.error, "unknown method shareText");
  EXPECT_EQ(noPaths.failures, 1);
  EXPECT_EQ(noPaths.error, "no files to share");
  EXPECT_TRUE(desktop->shown.isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
