#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class ChannelRegistry;
class QJSEngine;
class QQmlEngine;

// The application's version for the about dialog, asked of the host's
// application-information plug-in. A successful answer is kept for the rest
// of the process, so later requests do not ask again; after a failure the
// next request asks again.
class AppInfo : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The reported version; empty until an answer has arrived.
  Q_PROPERTY(QString version READ version NOTIFY versionChanged)

 public:
  explicit AppInfo(ChannelRegistry& registry, QObject* parent = nullptr);

  // The process's one instance, on the process's channel registry.
  static AppInfo* instance();
  static AppInfo* create(QQmlEngine*, QJSEngine*);

  QString version() const { return _version; }

  // Asks the plug-in for the application's information, unless an answer is kept.
  Q_INVOKABLE void request();

 signals:
  void versionChanged();

 private:
  ChannelRegistry& _registry;
  QString _version;
  bool _hasAnswer = false;
};
