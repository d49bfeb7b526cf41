#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>

// The two entries of the text-selection menu (SelectableText) in the
// program's current language (TextSource), in the words of Qt's own
// text-field menu for each of the ten languages; a language without texts
// of its own gets English's, as every text does.
class SelectionMenuTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString copy READ copy NOTIFY changed)
  Q_PROPERTY(QString selectAll READ selectAll NOTIFY changed)

 public:
  explicit SelectionMenuTexts(QObject* parent = nullptr);

  QString copy() const;
  QString selectAll() const;

  // The languages the menu has words for, in table order.
  static QStringList languages();

 signals:
  void changed();
};
