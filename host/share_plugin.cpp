#include "host/share_plugin.h"

#include <QDebug>
#include <QFileInfo>

namespace {

QStringList foldersOf(const QStringList& paths) {
  QStringList folders;
  for (const QString& path : paths) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!folders.contains(folder)) folders << folder;
  }
  return folders;
}

// The next best thing to showing the files: their folders, each once. Whether
// a folder really opened cannot be known (the opener runs on its own), so
// the share fails all the same and the application says where the files are.
void openFolders(FileManagerLink& link, const QStringList& paths) {
  for (const QString& folder : foldersOf(paths)) link.openFolder(QUrl::fromLocalFile(folder));
}

}  // namespace

SharePlugin::SharePlugin(std::shared_ptr<FileManagerLink> link) : _link(std::move(link)) {}

void SharePlugin::handle(const QString& method, const QVariantMap& arguments, ChannelReply reply) {
  if (method != QLatin1String(channels::shareFiles)) {
    reply.fail(QStringLiteral("unknown method %1").arg(method));
    return;
  }
  const QStringList paths = arguments.value(QStringLiteral("paths")).toStringList();
  if (paths.isEmpty()) {
    reply.fail(QStringLiteral("no files to share"));
    return;
  }
  if (!_link->hasSessionBus()) {
    qDebug().noquote() << QStringLiteral("share: no session bus, cannot show ") +
                              paths.join(QStringLiteral(", "));
    openFolders(*_link, paths);
    reply.fail(QStringLiteral("no session bus"));
    return;
  }

  QStringList urls;
  for (const QString& path : paths)
    urls << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
  // The link keeps the callback until it runs; a weak reference back to it
  // keeps that from being a cycle.
  std::weak_ptr<FileManagerLink> weakLink = _link;
  _link->showItems(urls, [weakLink, paths, reply](const QString& error) {
    if (error.isEmpty()) {
      reply.answer(QString());
      return;
    }
    if (const auto link = weakLink.lock()) openFolders(*link, paths);
    reply.fail(error);
  });
}
