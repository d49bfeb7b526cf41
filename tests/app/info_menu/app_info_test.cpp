// The about dialog's version: asked of the plug-in until one answer succeeds.
#include "app_info.h"

#include "app/src/platform/channel_registry.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Holds every reply until the test calls answer or fail, so the test decides when AppInfo sees a
// result; requests counts how often AppInfo asked.
class FakeAppInfoChannel final : public PlatformChannel {
 public:
  std::vector<ChannelReply> pending;
  int requests = 0;
  void handle(const QString& method, const QVariantMap&, ChannelReply reply) override {
    EXPECT_EQ(method, channels::appInfoGetInfo);
    ++requests;
    pending.push_back(reply);
  }
  void answer(const QVariant& value) {
    // std::exchange takes the pending replies and leaves the list empty before answering.
    // processEvents then delivers the results to AppInfo.
    for (const ChannelReply& reply : std::exchange(pending, {})) reply.answer(value);
    QCoreApplication::processEvents();
  }
  void fail() {
    for (const ChannelReply& reply : std::exchange(pending, {})) reply.fail("no plug-in");
    QCoreApplication::processEvents();
  }
};

class AppInfoTest : public ::testing::Test {
 protected:
  // Each test gets its own registry with the fake registered under the app-info channel, separate
  // from the process-wide instance.
  AppInfoTest() { registry.registerChannel(channels::appInfo, channel); }
  ChannelRegistry registry;
  std::shared_ptr<FakeAppInfoChannel> channel = std::make_shared<FakeAppInfoChannel>();
  AppInfo info{registry};
};

TEST_F(AppInfoTest, EmptyWhileUnanswered) {
  info.request();
  QCoreApplication::processEvents();
  EXPECT_EQ(channel->requests, 1);
  EXPECT_EQ(info.version(), "");
}

// After a successful answer the version is kept: a second request sends nothing, and
// versionChanged fires only once.
TEST_F(AppInfoTest, OneRequestForTwoOpeningsAfterSuccess) {
  QSignalSpy changed(&info, &AppInfo::versionChanged);
  info.request();
  channel->answer(QVariantMap{{"version", "1.0.0"}, {"buildNumber", "7"}});
  EXPECT_EQ(info.version(), "1.0.0");
  EXPECT_EQ(changed.count(), 1);
  info.request();
  QCoreApplication::processEvents();
  EXPECT_EQ(channel->requests, 1);
  EXPECT_EQ(info.version(), "1.0.0");
}

// A failure leaves the version empty and lets the next request ask the channel again.
TEST_F(AppInfoTest, TwoRequestsAfterAFailure) {
  info.request();
  channel->fail();
  EXPECT_EQ(info.version(), "");
  info.request();
  EXPECT_EQ(channel->requests, 2);
  channel->answer(QVariantMap{{"version", "2.1"}});
  EXPECT_EQ(info.version(), "2.1");
}

// An answer that is not a map carrying a version is treated like a failure, so the next request
// asks again.
TEST_F(AppInfoTest, AnswerWithoutVersionCountsAsFailure) {
  info.request();
  channel->answer(QStringLiteral("not a map"));
  EXPECT_EQ(info.version(), "");
  info.request();
  EXPECT_EQ(channel->requests, 2);
}

// With nothing registered, a request ends with an empty version and no error.
TEST(AppInfoWithoutPlugin, StaysEmpty) {
  ChannelRegistry registry;
  AppInfo info(registry);
  info.request();
  QCoreApplication::processEvents();
  EXPECT_EQ(info.version(), "");
}

}  // namespace

// A QCoreApplication must exist for the processEvents calls that deliver replies.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
