// A stand-in for the host's application-information plug-in, registered on
// the process's channel registry before the first QML engine; tests drive
// it from QML as the singleton MurmelTest.FakeAppInfo.
#include "app/src/platform/channel_registry.h"
#include "quick_test_setup.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>
#include <vector>

namespace {

class FakeAppInfo : public QObject, public PlatformChannel {
  Q_OBJECT
  Q_PROPERTY(int requests READ requests NOTIFY requestsChanged)

 public:
  int requests() const { return _requests; }
  void handle(const QString&, const QVariantMap&, ChannelReply reply) override {
    _pending.push_back(reply);
    ++_requests;
    emit requestsChanged();
  }
  Q_INVOKABLE void answerAll(const QString& version) {
    for (const ChannelReply& reply : std::exchange(_pending, {})) {
      reply.answer(QVariantMap{{"version", version}, {"name", "Murmel"}});
    }
  }
  Q_INVOKABLE void failAll() {
    for (const ChannelReply& reply : std::exchange(_pending, {})) reply.fail("unavailable");
  }

 signals:
  void requestsChanged();

 private:
  int _requests = 0;
  std::vector<ChannelReply> _pending;
};

std::shared_ptr<FakeAppInfo> fake;

}  // namespace

void murmelQuickTestApplicationAvailable() {
  fake = std::make_shared<FakeAppInfo>();
  ChannelRegistry::instance().registerChannel(channels::appInfo, fake);
  qmlRegisterSingletonInstance("MurmelTest", 1, 0, "FakeAppInfo", fake.get());
}

void murmelQuickTestEngineAvailable(QQmlEngine*) {}

#include "fake_app_info_channel.moc"
