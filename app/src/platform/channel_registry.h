#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

// Names of the channels that the host program registers for the application.
namespace channels {
// Answers "getInfo" with a map of "name", "identifier", "version", "buildNumber".
inline const QString appInfo = QStringLiteral("murmel/app_info");
inline constexpr char appInfoGetInfo[] = "getInfo";
// Answers "shareFiles" {"paths": QStringList, "subject": QString, "origin": QRectF (optional,
// global coordinates)} with empty text once the desktop shows the files; fails when it could not.
inline const QString share = QStringLiteral("murmel/share");
inline constexpr char shareFiles[] = "shareFiles";
}  // namespace channels

// The two ends of one request: the handler calls exactly one of them, once.
class ChannelReply {
 public:
  using Answer = std::function<void(const QVariant&)>;
  using Failure = std::function<void(const QString&)>;

  ChannelReply(Answer answer, Failure failure);

  // Both are safe to call from any thread; the requester's callback runs on the
  // registry's thread. Calls after the first are ignored.
  void answer(const QVariant& value) const;
  void fail(const QString& error) const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};

// A platform service reachable over one named channel.
class PlatformChannel {
 public:
  virtual ~PlatformChannel() = default;
  // Handles one request; answers through `reply` now or later, never blocks the UI thread.
  virtual void handle(const QString& method, const QVariantMap& arguments, ChannelReply reply) = 0;
};

// The application's registry of named platform channels. The host registers its
// plug-ins here before the application module loads; the application sends
// asynchronous requests and gets an answer or a failure back on the UI thread.
class ChannelRegistry : public QObject {
  Q_OBJECT

 public:
  explicit ChannelRegistry(QObject* parent = nullptr);
  ~ChannelRegistry() override;

  // The process's registry, created on first use on the thread that first asks.
  static ChannelRegistry& instance();

  // Registers (or replaces) the handler of a channel.
  void registerChannel(const QString& name, std::shared_ptr<PlatformChannel> handler);
  // Channel names in the order of their first registration.
  QStringList channelNames() const;

  // Sends one request. Exactly one callback runs, always after this call has
  // returned, on this registry's thread; none runs once `context` (if given) is
  // destroyed. A channel without handler fails with "no handler for channel <name>".
  void request(const QString& channel, const QString& method, const QVariantMap& arguments,
               ChannelReply::Answer onAnswer, ChannelReply::Failure onFailure,
               QObject* context = nullptr);

 private:
  // A registered channel.
  struct Entry {
    QString name;
    std::shared_ptr<PlatformChannel> handler;
  };
  std::vector<Entry> _channels;
};
