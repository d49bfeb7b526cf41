/*
 * Writes through QSaveFile, which replaces the target only when commit succeeds; a short write
 * also fails. On failure error is dereferenced, so it must not be null.
 */
#include "app/src/services/atomic_file.h"

#include <QSaveFile>

bool writeFileAtomically(const QString& path, const std::string& text, QString* error) {
  QSaveFile file(path);
  const auto size = static_cast<qint64>(text.size());
  if (file.open(QIODevice::WriteOnly) && file.write(text.data(), size) == size && file.commit())
    return true;
  *error = file.errorString();
  return false;
}
