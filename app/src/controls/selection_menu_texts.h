#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The two entries of the text-selection menu (SelectableText), in the words
// of Qt's own text-field menu for each of the ten languages; English for
// any other language.
class SelectionMenuTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE static QString copy(const QString& language);
  Q_INVOKABLE static QString selectAll(const QString& language);
};
