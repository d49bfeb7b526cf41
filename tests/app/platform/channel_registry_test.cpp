// The named channels between the application and the host's plug-ins.
#include "app/src/platform/channel_registry.h"

#include <QCoreApplication>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Answers every request at once, twice, to show that only the first counts.
class EchoChannel final : public PlatformChannel {
 public:
  int calls = 0;
  void handle(const QString& method, const QVariantMap& arguments, ChannelReply reply) override {
    ++calls;
    reply.answer(method + arguments.value("word").toString());
    reply.fail("too late");
  }
};

// Keeps the reply so a test decides when it answers.
class HeldChannel final : public PlatformChannel {
 public:
  std::optional<ChannelReply> held;
  void handle(const QString&, const QVariantMap&, ChannelReply reply) override { held = reply; }
};

struct Outcome {
  int answers = 0;
  int failures = 0;
  QVariant value;
  QString error;
};

void send(ChannelRegistry& registry, const QString& channel, Outcome& out,
          QObject* context = nullptr) {
  registry.request(
      channel, "get", {{"word", "!"}},
      [&out](const QVariant& v) {
        ++out.answers;
        out.value = v;
      },
      [&out](const QString& e) {
        ++out.failures;
        out.error = e;
      },
      context);
}

TEST(ChannelRegistry, AnswersArriveOnceAndOnlyAfterTheRequestReturns) {
  ChannelRegistry registry;
  auto echo = std::make_shared<EchoChannel>();
  registry.registerChannel("echo", echo);
  Outcome out;
  send(registry, "echo", out);
  EXPECT_EQ(out.answers, 0) << "a synchronous handler must not call back inside request()";
  QCoreApplication::processEvents();
  EXPECT_EQ(out.answers, 1);
  EXPECT_EQ(out.failures, 0);
  EXPECT_EQ(out.value.toString(), "get!");
}

TEST(ChannelRegistry, UnknownChannelFailsLater) {
  ChannelRegistry registry;
  Outcome out;
  send(registry, "nowhere", out);
  EXPECT_EQ(out.failures, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(out.failures, 1);
  EXPECT_EQ(out.error, "no handler for channel nowhere");
}

TEST(ChannelRegistry, KeepsFirstRegistrationOrderAndReplacesHandlers) {
  ChannelRegistry registry;
  registry.registerChannel(channels::appInfo, std::make_shared<HeldChannel>());
  registry.registerChannel(channels::share, std::make_shared<HeldChannel>());
  auto echo = std::make_shared<EchoChannel>();
  registry.registerChannel(channels::appInfo, echo);
  EXPECT_EQ(registry.channelNames(), QStringList({channels::appInfo, channels::share}));
  Outcome out;
  send(registry, channels::appInfo, out);
  QCoreApplication::processEvents();
  EXPECT_EQ(echo->calls, 1);
  EXPECT_EQ(out.answers, 1);
}

TEST(ChannelRegistry, LateAnswerFromAnotherThreadAndDestroyedRequester) {
  ChannelRegistry registry;
  auto held = std::make_shared<HeldChannel>();
  registry.registerChannel("held", held);

  Outcome pending;
  send(registry, "held", pending);
  QCoreApplication::processEvents();
  EXPECT_EQ(pending.answers + pending.failures, 0) << "no answer yet";
  std::thread([reply = *held->held] { reply.fail("gone"); }).join();
  QCoreApplication::processEvents();
  EXPECT_EQ(pending.failures, 1);
  EXPECT_EQ(pending.error, "gone");

  Outcome orphan;
  auto* requester = new QObject;
  send(registry, "held", orphan, requester);
  delete requester;
  held->held->answer(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(orphan.answers + orphan.failures, 0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
