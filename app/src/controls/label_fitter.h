#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The label-fitting rule (label_fit.h) as QML reaches it:
//   readonly property var fit: LabelFit.fit(text, Theme.bodyMedium, 84)
//   Text { text: fit.text; font.pixelSize: fit.pixelSize; wrapMode: Text.NoWrap }
//   readonly property real labelWidth: LabelFit.columnWidth([a, b], Theme.bodyMedium, width)
class LabelFitter : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(LabelFit)
  QML_SINGLETON

 public:
  using QObject::QObject;

  // { text: the lines joined by "\n", pixelSize, wordsFit }.
  Q_INVOKABLE QVariantMap fit(const QString& text, const QFont& font, double width) const;
  // The width of a column of these labels in rows `rowWidth` wide.
  Q_INVOKABLE double columnWidth(const QStringList& labels, const QFont& font,
                                 double rowWidth) const;
};
