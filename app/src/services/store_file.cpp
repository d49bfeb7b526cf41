#include "app/src/services/store_file.h"

#include <QFile>
#include <QSaveFile>

bool readWholeFile(const QString& path, QByteArray* bytes, QString* error) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) *bytes = file.readAll();
  if (file.isOpen() && file.error() == QFileDevice::NoError) return true;
  *error = file.errorString();
  return false;
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() &&
      file.commit())
    return true;
  *error = file.errorString();
  return false;
}
