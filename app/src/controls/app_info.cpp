/*
 * Fetches the application's version over the channel registry and keeps it in one process-wide
 * instance that C++ and QML share.
 */
#include "app_info.h"

#include "app/src/platform/channel_registry.h"

#include <QJSEngine>
#include <QVariantMap>

AppInfo::AppInfo(ChannelRegistry& registry, QObject* parent)
    : QObject(parent), _registry(registry) {}

AppInfo* AppInfo::instance() {
  static AppInfo* const info = new AppInfo(ChannelRegistry::instance());
  return info;
}

AppInfo* AppInfo::create(QQmlEngine*, QJSEngine*) {
  AppInfo* info = instance();
  // C++ ownership keeps the QML engine from deleting the shared instance.
  QJSEngine::setObjectOwnership(info, QJSEngine::CppOwnership);
  return info;
}

void AppInfo::request() {
  if (_hasAnswer) return;
  _registry.request(
      channels::appInfo, QString::fromLatin1(channels::appInfoGetInfo), {},
      [this](const QVariant& answer) {
        // Only the version text is used; an answer without one counts as a failure.
        const QVariant version = answer.toMap().value(QStringLiteral("version"));
        // Once an answer is kept, later answers are ignored. A missing or non-string version
        // leaves _hasAnswer false, so request() asks again.
        if (_hasAnswer || !version.canConvert<QString>()) return;
        _hasAnswer = true;
        _version = version.toString();
        emit versionChanged();
      },
      [](const QString&) {}, this);
}
