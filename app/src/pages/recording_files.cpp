/*
 * Builds the recordings folder and its file names, and writes one recording there; `store` is the
 * one write path in this code, used both by snapshot saves and by recordings made for sharing,
 * with the file name passed in as a callback.
 */
#include "app/src/pages/recording_files.h"

#include "app/src/services/store_file.h"

#include <QDebug>
#include <QStandardPaths>

namespace recording {

QString folderIn(const QString& documentsFolder) {
  return documentsFolder + QStringLiteral("/recordings");
}

QString fileStamp(const IsoDateTime& localTime) {
  // The ISO text always has a fraction, so the cut at "." leaves the seconds.
  QString text = localTime.toString();
  // Colons are not allowed in Windows file names, so T09:05:07.123 becomes T09-05-07.123 and the
  // cut below leaves T09-05-07.
  text.replace(QLatin1Char(':'), QLatin1Char('-'));
  return text.left(text.indexOf(QLatin1Char('.')));
}

QString snapshotFileName(const QString& id, const QString& format) {
  return id + QLatin1Char('.') + format;
}

QString sharedFileName(const QString& stamp, const QString& format) {
  return QStringLiteral("record_") + stamp + QLatin1Char('.') + format;
}

// `error` is written only on a failure path and must then be non-null; on success it is left
// untouched.
std::optional<QString> store(const QByteArray& bytes, const std::function<QString()>& fileName,
                             QString* error, WriteCancellation* cancellation) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) {
    *error = QStringLiteral("the documents folder is not available");
    return std::nullopt;
  }
  const QString folder = folderIn(documents);
  QString reason;
  if (!makeFolders(folder, &reason)) {
    *error = QStringLiteral("cannot create the folder ") + folder + QStringLiteral(": ") + reason;
    return std::nullopt;
  }
  const QString path = folder + QLatin1Char('/') + fileName();
  if (!writeFileAtomically(path, bytes, &reason, cancellation)) {
    *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + reason;
    return std::nullopt;
  }
  return path;
}

void logWriteFailure(const QString& error) {
  // noquote keeps the path and reason free of the quotes and escapes that qDebug would otherwise
  // add around a QString.
  qWarning().noquote() << QStringLiteral("录音写入失败: ") + error;
}

}  // namespace recording
