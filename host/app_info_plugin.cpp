/*
 * Builds the program's name, identifier, version and build number from values fixed at
 * configuration and serves them as a map to the app-info channel request.
 */
#include "host/app_info_plugin.h"

AppInfo AppInfo::current() {
  return {QStringLiteral(MURMEL_APP_NAME), QStringLiteral(MURMEL_APP_IDENTIFIER),
          QStringLiteral(MURMEL_APP_VERSION), QStringLiteral(MURMEL_APP_BUILD_NUMBER)};
}

QVariantMap AppInfo::toMap() const {
  return {{QStringLiteral("name"), name},
          {QStringLiteral("identifier"), identifier},
          {QStringLiteral("version"), version},
          {QStringLiteral("buildNumber"), buildNumber}};
}

AppInfoPlugin::AppInfoPlugin(AppInfo info) : _info(std::move(info)) {}

void AppInfoPlugin::handle(const QString& method, const QVariantMap&, ChannelReply reply) {
  // Any other method gets a failure naming it; either way the reply is answered once.
  if (method != QLatin1String(channels::appInfoGetInfo)) {
    reply.fail(QStringLiteral("unknown method %1").arg(method));
    return;
  }
  reply.answer(_info.toMap());
}
