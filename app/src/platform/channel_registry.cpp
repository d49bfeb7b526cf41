/*
 * Routes asynchronous requests to named platform handlers and carries each outcome back as a
 * queued callback. registerChannel keeps one entry per name. request looks the name up, wraps the
 * caller's callbacks in a ChannelReply whose copies share one State, and hands that reply to the
 * handler. Whichever of answer or fail runs first claims the shared flag. Each callback is then
 * posted to the registry's thread, and dropped there if the given context has died.
 */
#include "app/src/platform/channel_registry.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>

// Shared by the copies of one reply, so that only the first answer counts.
struct ChannelReply::State {
  Answer answer;
  Failure failure;
  std::atomic<bool> done{false};
};

ChannelReply::ChannelReply(Answer answer, Failure failure) : _state(std::make_shared<State>()) {
  _state->answer = std::move(answer);
  _state->failure = std::move(failure);
}

void ChannelReply::answer(const QVariant& value) const {
  // exchange reads and sets the flag in one atomic step, so when two threads race to answer and
  // fail, only one of them proceeds.
  if (_state->done.exchange(true)) return;
  if (_state->answer) _state->answer(value);
}

void ChannelReply::fail(const QString& error) const {
  if (_state->done.exchange(true)) return;
  if (_state->failure) _state->failure(error);
}

ChannelRegistry::ChannelRegistry(QObject* parent) : QObject(parent) {}
ChannelRegistry::~ChannelRegistry() = default;

ChannelRegistry& ChannelRegistry::instance() {
  static ChannelRegistry registry;
  return registry;
}

void ChannelRegistry::registerChannel(const QString& name,
                                      std::shared_ptr<PlatformChannel> handler) {
  for (Entry& entry : _channels) {
    if (entry.name == name) {
      entry.handler = std::move(handler);
      return;
    }
  }
  _channels.push_back({name, std::move(handler)});
}

QStringList ChannelRegistry::channelNames() const {
  QStringList names;
  for (const Entry& entry : _channels) names << entry.name;
  return names;
}

void ChannelRegistry::request(const QString& channel, const QString& method,
                              const QVariantMap& arguments, ChannelReply::Answer onAnswer,
                              ChannelReply::Failure onFailure, QObject* context) {
  // Callbacks are queued back to this registry's thread, so a requester never
  // sees its answer inside its own call, and a destroyed requester sees none.
  const bool guarded = context != nullptr;
  QPointer<QObject> alive(context);
  QPointer<ChannelRegistry> self(this);
  // If the registry is gone by the time the handler replies, the outcome is dropped instead of
  // posted.
  auto deliver = [self, alive, guarded](std::function<void()> call) {
    if (!self) return;
    QMetaObject::invokeMethod(
        self.data(),
        [alive, guarded, call = std::move(call)] {
          // A null QPointer means either no context or a destroyed one; guarded tells them apart,
          // so only a destroyed context suppresses the call.
          if (guarded && !alive) return;
          call();
        },
        Qt::QueuedConnection);
  };
  ChannelReply reply(
      [deliver, onAnswer](const QVariant& value) {
        deliver([onAnswer, value] {
          if (onAnswer) onAnswer(value);
        });
      },
      [deliver, onFailure](const QString& error) {
        deliver([onFailure, error] {
          if (onFailure) onFailure(error);
        });
      });

  std::shared_ptr<PlatformChannel> handler;
  for (const Entry& entry : _channels)
    if (entry.name == channel) handler = entry.handler;
  if (!handler) {
    // This goes through the same queued path, so even this immediate failure arrives after request
    // has returned.
    reply.fail(QStringLiteral("no handler for channel %1").arg(channel));
    return;
  }
  handler->handle(method, arguments, reply);
}
