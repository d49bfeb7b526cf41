#include "host/dbus_file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QDesktopServices>

namespace {
const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kInterface = QStringLiteral("org.freedesktop.FileManager1");
}  // namespace

bool DBusFileManager::hasSessionBus() {
  return QDBusConnection::sessionBus().isConnected();
}

void DBusFileManager::showItems(const QStringList& fileUrls, Done done) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ShowItems"));
  // The second argument is a start-up notification id; none is needed.
  call << fileUrls << QString();
  // An absent service fails fast (ServiceUnknown); the call never waits on
  // the caller's thread either way.
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
  QObject::connect(
      watcher, &QDBusPendingCallWatcher::finished, watcher,
      [done = std::move(done)](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<> reply = *finished;
        finished->deleteLater();
        done(reply.isError() ? reply.error().name() + QStringLiteral(": ") + reply.error().message()
                             : QString());
      });
}

void DBusFileManager::openFolder(const QUrl& folder) {
  // The share fails all the same: the application then says where the file is.
  if (!QDesktopServices::openUrl(folder))
    qDebug().noquote() << QStringLiteral("share: cannot open ") + folder.toLocalFile();
}
