/*
 * Converts between the tag dialog's comma-separated text and the tag list; joining and then
 * splitting gives back any tags that have no commas or outer spaces.
 */
#include "app/src/pages/tag_list.h"

QStringList splitTags(const QString& text) {
  QStringList tags;
  for (const QString& piece : text.split(QLatin1Char(','))) {
    const QString tag = piece.trimmed();
    if (!tag.isEmpty()) tags.append(tag);
  }
  return tags;
}

QString joinTags(const QStringList& tags) {
  return tags.join(QStringLiteral(", "));
}
