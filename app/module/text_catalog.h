#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The translated texts as QML reaches them; the singleton Texts builds on it.
// Stateless: every call names the language, so a binding that passes the
// active language re-evaluates when it changes. Every text comes with the
// base direction of its language (see base_direction.h).
class TextCatalog : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // Every text without arguments of the language, by key. A language without
  // texts of its own gets English.
  Q_INVOKABLE QVariantMap plainTexts(const QString& language) const;
  // The text of a key that takes arguments, given in the accessor's order
  // (integers as numbers, texts as strings). An unknown key, or a wrong
  // number of arguments, gives an empty text.
  Q_INVOKABLE QString compose(const QString& language, const QString& key,
                              const QVariantList& arguments) const;
  // Whether the language has texts of its own.
  Q_INVOKABLE bool isSupported(const QString& language) const;
  // Whether the language is written right to left (Arabic).
  Q_INVOKABLE bool isRightToLeft(const QString& language) const;
};
