/*
 * Splits a cleaned path into its folder and name. It then replaces a leading home folder with "~",
 * but only at a whole folder boundary.
 */
#include "app/src/pages/file_place.h"

#include <QDir>

FilePlace filePlace(const QString& path, const QString& home) {
  const QString clean = QDir::cleanPath(path);
  const qsizetype slash = clean.lastIndexOf(u'/');
  FilePlace place;
  place.name = clean.mid(slash + 1);
  // Example: "/a.txt" has its slash at 0, giving folder "/" and name "a.txt"; "/x/a.txt" gives
  // folder "/x".
  place.folder = slash > 0 ? clean.left(slash) : clean.left(slash + 1);

  const QString homeFolder = home.isEmpty() ? QString() : QDir::cleanPath(home);
  if (homeFolder.isEmpty() || homeFolder == QStringLiteral("/")) return place;
  if (place.folder == homeFolder) {
    place.folder = QStringLiteral("~");
  } else if (place.folder.startsWith(homeFolder + u'/')) {
    // Example: "/home/u/docs" with home "/home/u" becomes "~/docs".
    place.folder = u'~' + place.folder.mid(homeFolder.size());
  }
  return place;
}

QString asLeftToRight(const QString& text) {
  // Left-to-right marks on both sides: the neutral characters at its ends
  // ("~", "/") then take its direction.
  return QChar(0x200E) + text + QChar(0x200E);
}
