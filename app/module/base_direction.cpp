#include "base_direction.h"

namespace {

// The direction of the first strong character: +1 left to right, -1 right
// to left, 0 when there is none.
int firstStrongDirection(const QString& text) {
  for (const QChar c : text) {
    switch (c.direction()) {
      case QChar::DirL:
      case QChar::DirLRE:
      case QChar::DirLRO:
        return 1;
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
        return -1;
      default:
        break;
    }
  }
  return 0;
}

}  // namespace

QString withBaseDirection(const QString& text, bool rightToLeft) {
  if (text.isEmpty()) return text;
  const int direction = firstStrongDirection(text);
  if (rightToLeft && direction != -1) return QChar(0x200F) + text;   // right-to-left mark
  if (!rightToLeft && direction == -1) return QChar(0x200E) + text;  // left-to-right mark
  return text;
}
