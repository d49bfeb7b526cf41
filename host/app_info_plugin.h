#pragma once

#include "app/src/platform/channel_registry.h"

#include <QString>
#include <QVariantMap>

// What the program reports about itself.
struct AppInfo {
  QString name;
  QString identifier;
  QString version;
  QString buildNumber;

  // This build's values, fixed when it was configured.
  static AppInfo current();
  QVariantMap toMap() const;
};

// Answers the application's request for its own information (the about
// dialog shows the version).
class AppInfoPlugin final : public PlatformChannel {
 public:
  explicit AppInfoPlugin(AppInfo info = AppInfo::current());

  void handle(const QString& method, const QVariantMap& arguments, ChannelReply reply) override;

 private:
  AppInfo _info;
};
