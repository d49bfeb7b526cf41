#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The tuning panel's rules as QML reaches them (TuningPanel.qml): the row
// keys, each row's value, slider position, value text and label.
class TuningParams : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QStringList keys READ keys CONSTANT)

 public:
  using QObject::QObject;

  // The row keys in screen order.
  QStringList keys() const;
  // The value a row shows: `values[key]`, or the row's minimum when missing.
  Q_INVOKABLE double valueOf(const QVariantMap& values, const QString& key) const;
  Q_INVOKABLE double toSlider(const QString& key, double value) const;
  Q_INVOKABLE double fromSlider(const QString& key, double position) const;
  Q_INVOKABLE QString format(const QString& key, double value) const;
  // The row's label in the language (English for one without texts).
  Q_INVOKABLE QString label(const QString& language, const QString& key) const;
};
