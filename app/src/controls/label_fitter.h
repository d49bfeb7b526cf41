#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The label-fitting rule (label_fit.h) as QML reaches it:
//   readonly property var fit: LabelFit.fit(text, Theme.bodyMedium, 84)
//   Text { text: fit.text; font.pixelSize: fit.pixelSize; wrapMode: Text.NoWrap }
class LabelFitter : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(LabelFit)
  QML_SINGLETON

 public:
  using QObject::QObject;

  // { text: the lines joined by "\n", pixelSize, wordsFit }.
  Q_INVOKABLE QVariantMap fit(const QString& text, const QFont& font, double width) const;
};
