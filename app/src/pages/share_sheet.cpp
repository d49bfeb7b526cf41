/*
 * Hands files to the host's share channel and turns a failed share into one process-wide notice
 * built from the file's location.
 */
#include "app/src/pages/share_sheet.h"

#include "app/module/text_source.h"
#include "app/src/pages/file_place.h"
#include "app/src/platform/channel_registry.h"

#include <QDebug>
#include <QDir>
#include <QQuickItem>
#include <QVariantMap>

namespace shareSheet {

Notices& Notices::instance() {
  // A function-local static is created on first use, and C++ makes that creation happen once even
  // across threads.
  static Notices notices;
  return notices;
}

std::optional<QRectF> originOf(const QQuickItem* overlay) {
  if (overlay == nullptr || overlay->window() == nullptr) return std::nullopt;
  return QRectF(overlay->mapToGlobal(QPointF(0, 0)), overlay->size());
}

void shareFile(const QString& path, const QString& subject, const std::optional<QRectF>& origin) {
  QVariantMap arguments{{QStringLiteral("paths"), QStringList{path}},
                        {QStringLiteral("subject"), subject}};
  // The key is left out, rather than sent empty, when there is no overlay rectangle.
  if (origin) arguments.insert(QStringLiteral("origin"), *origin);
  ChannelRegistry::instance().request(
      channels::share, QString::fromLatin1(channels::shareFiles), arguments, [](const QVariant&) {},
      [path](const QString& error) {
        // The path is captured by value because this callback runs after shareFile has returned.
        qDebug().noquote() << QStringLiteral("share: ") + error;
        const FilePlace place = filePlace(QDir(path).absolutePath(), QDir::homePath());
        emit Notices::instance().notShown(TextSource::instance().texts()->sharedFilePlace(
            asLeftToRight(place.folder), asLeftToRight(place.name)));
      });
}

}  // namespace shareSheet
