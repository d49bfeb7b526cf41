#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace l10nDetail {

// Joins the pieces of a text with one allocation; arguments are inserted
// as they are, never reinterpreted as patterns.
inline QString composeText(std::initializer_list<QStringView> pieces) {
  qsizetype length = 0;
  for (QStringView piece : pieces) length += piece.size();
  QString text;
  text.reserve(length);
  for (QStringView piece : pieces) text.append(piece);
  return text;
}

}  // namespace l10nDetail
